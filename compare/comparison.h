// One comparison of two loaded wire lists: the storage it works in, the
// pairing (with the letters folded first where case is ignored), and the
// report written from it, header, body and closing line. The driver opens
// the files and prints; the fuzzer and the tests call the same steps.
#ifndef BRAX_COMPARISON_H_
#define BRAX_COMPARISON_H_

#include <string>

#include "brax_options.h"
#include "net_matching.h"
#include "net_table.h"
#include "report_writer.h"
#include "wire_list_loader.h"

namespace brax {

/// Everything a comparison works in, taken once.
struct ComparisonStorage {
  NetTable file1;
  NetTable file2;
  SortScratch scratch;
  MatchIndexes indexes;
  Pairing pairing;
  NetTable folded1;  ///< taken for --ignore-case only
  NetTable folded2;

  /// Takes the full storage (the folded copies only when `ignore_case`);
  /// throws std::bad_alloc when memory cannot be had.
  void Allocate(bool ignore_case);
};

/// What the report's frame shows beside the lists.
struct ReportFrame {
  std::string file1;  ///< names as typed on the command line
  std::string file2;
  /// The closing line's date ("Mon Mar 06 09:15:42 2000"), or empty for a
  /// closing line without a date.
  std::string date;
  std::string accept_file;  ///< the waiver file's name as typed; empty when none
};

/// The counts of a comparison, as the console's summary line gives them.
struct DifferenceCounts {
  long changed = 0;          ///< pairs with a node entry in the body
  long renamed = 0;          ///< rename lines in the body
  long to_add = 0;           ///< nets listed to add
  long to_delete = 0;        ///< nets listed to delete
  long swaps = 0;            ///< swapped two-pin parts
  long left_out = 0;         ///< one-node nets set aside, both lists
  long renames_ignored = 0;  ///< renames left out by --ignore-renames
  long accepted = 0;         ///< differences accepted by the waiver file
  long stale = 0;            ///< waiver lines that matched nothing
};

/// The closing line's text when it carries no date.
extern const char kUndatedClosing[];

/// Folds the letters (under --ignore-case) and pairs the two loaded lists of
/// `storage`; returns the lists as they were compared.
ComparedLists PairLoadedLists(ComparisonStorage* storage, const MatchOptions& options);

/// Writes the report header: names, counts and what the options changed.
void WriteReportHeader(ReportWriter* report, const ReportFrame& frame, const ComparedLists& lists,
                       const MatchOptions& options, const Pairing& pairing,
                       const DifferenceCounts& counts);

/// Counts what the body of `lists` and `pairing` holds.
DifferenceCounts CountDifferences(const ComparedLists& lists, const Pairing& pairing);

/// Writes the whole report: header, body and closing line. Returns true when
/// the body lists any difference.
bool WriteReport(ReportWriter* report, const ReportFrame& frame, const ComparedLists& lists,
                 const MatchOptions& options, const Pairing& pairing,
                 const DifferenceCounts& counts);

/// The console's summary line, without its line end:
/// "2 changed, 1 renamed, 1 to add, 1 to delete" and the counts of the options on.
std::string SummaryText(const DifferenceCounts& counts, const MatchOptions& options,
                        bool accepting);

}  // namespace brax

#endif  // BRAX_COMPARISON_H_
