// Applies the lines of a waiver file to a pairing: each accepted difference
// leaves the body (an accepted entry or rename is hidden, an accepted net to
// add or delete is marked as taken care of), and each line is told as
// matched or stale.
#ifndef BRAX_ACCEPTANCE_H_
#define BRAX_ACCEPTANCE_H_

#include <vector>

#include "acceptance_file.h"
#include "brax_options.h"
#include "net_matching.h"

namespace brax {

/// One accepted difference: what one line matched in one net or pair.
struct AcceptedDifference {
  const Acceptance* by = nullptr;
  int net1 = -1;                              ///< the File1 net, or -1
  int net2 = -1;                              ///< the File2 net, or -1
  std::vector<const unsigned char*> deleted;  ///< "-" entries, or the nodes of a net to delete
  std::vector<const unsigned char*> added;    ///< "+" entries, or the nodes of a net to add
  bool rename = false;                        ///< the pair's rename line
};

struct AcceptanceResult {
  std::vector<AcceptedDifference> accepted;  ///< in the file's order, then File1's
  std::vector<const Acceptance*> stale;      ///< lines that matched no difference
};

/// Matches `acceptances` against what the body of `lists` and `*pairing`
/// would hold, in the file's order (a difference accepted by one line is no
/// longer there for a later one), and takes the accepted ones out of it.
/// Names are matched over the 22 characters a wire list keeps, nodes over
/// their last 12; under --ignore-case without regard to letter case.
AcceptanceResult ApplyAcceptances(const ComparedLists& lists, Pairing* pairing,
                                  const std::vector<Acceptance>& acceptances,
                                  const MatchOptions& options);

}  // namespace brax

#endif  // BRAX_ACCEPTANCE_H_
