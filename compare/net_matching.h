// Pairs the nets of File1 with those of File2 (by name, then by a key node),
// writes the difference lines of every pair and lists the nets left alone.
// The pairing is made first and kept, so that the report and the JSON
// document are both written from the same pairs.
#ifndef BRAX_NET_MATCHING_H_
#define BRAX_NET_MATCHING_H_

#include <cstdint>
#include <string>
#include <vector>

#include "brax_options.h"
#include "field_groups.h"
#include "net_table.h"
#include "report_writer.h"

namespace brax {

/// The lookup tables of the two passes, taken once at full size. They only
/// speed the search up: the partner is always the first unmatched File2 net
/// in file order, as a plain scan would find it.
struct MatchIndexes {
  FieldGroups<kNameChars> by_name;  ///< File2 nets by name
  FieldGroups<kNodeChars> by_node;  ///< File2 node entries by node
  SharedTableStorage tables;        ///< the storage that both share, one pass after the other
  FixedBuffer<unsigned char> first_of_name;  ///< File2 nets that come first with their name
  FixedBuffer<std::uint32_t> net_of_entry;   ///< the File2 net of each node entry
  FixedBuffer<std::uint32_t> node_of_entry;  ///< its node's offset in File2's arena

  void Allocate() {
    const std::size_t names = FieldGroups<kNameChars>::StorageBytes(MAXNETS);
    const std::size_t nodes = FieldGroups<kNodeChars>::StorageBytes(kMaxNodes);
    tables.Allocate(names > nodes ? names : nodes);
    by_name.Use(&tables, MAXNETS);
    by_node.Use(&tables, kMaxNodes);
    first_of_name.Allocate(MAXNETS);
    net_of_entry.Allocate(kMaxNodes);
    node_of_entry.Allocate(kMaxNodes);
  }
};

/// How a File1 net found its partner.
enum PairedBy : unsigned char { kUnpaired = 0, kPairedByName = 1, kPairedByNode = 2 };

/// A two-pin part whose pins exchanged nets: in File1 pin `node1` is on net
/// `net1` and pin `node2` on `net2`; in File2 each is on the other's partner.
struct PinSwap {
  int net1, node1;  ///< File1 net and node index of the first pin (the lower node)
  int net2, node2;  ///< File1 net and node index of the second pin
};

/// The two lists as the comparison sees them. `shown` are the tables as
/// loaded, whose spelling the report and the document use; `keys` are what
/// names and nodes are compared by: the same tables, or under --ignore-case
/// copies with the letters folded. Node i of net k is the same node in both.
struct ComparedLists {
  const NetTable* shown1 = nullptr;
  const NetTable* shown2 = nullptr;
  NetTable* keys1 = nullptr;
  NetTable* keys2 = nullptr;
};

/// What the pairing found, for the report and the document alike.
struct Pairing {
  FixedBuffer<std::uint32_t> partner;    ///< File1 net: its File2 partner
  FixedBuffer<unsigned char> paired_by;  ///< File1 net: PairedBy
  FixedBuffer<unsigned char> left_out1;  ///< a one-node net set aside (--ignore-single)
  FixedBuffer<unsigned char> left_out2;
  FixedBuffer<unsigned char> anonymous1;  ///< a machine-made name (--anonymous)
  FixedBuffer<unsigned char> anonymous2;
  int left_out_count1 = 0;
  int left_out_count2 = 0;
  std::vector<PinSwap> swaps;                ///< in File1's order of the first pin
  std::vector<unsigned char> swapped_node1;  ///< by File1 arena offset: a swap's entry
  std::vector<unsigned char> swapped_node2;  ///< by File2 arena offset
  // What the body leaves out beside the swaps; set after the pairing
  // (--ignore-renames, --accept), and empty when nothing is left out.
  bool renames_ignored = false;               ///< no rename line for any pair
  std::vector<unsigned char> rename_hidden;   ///< by File1 net: its rename is accepted
  std::vector<unsigned char> accepted_node1;  ///< by File1 arena offset: an accepted "-" entry
  std::vector<unsigned char> accepted_node2;  ///< by File2 arena offset: an accepted "+" entry

  void Allocate() {
    partner.Allocate(MAXNETS);
    paired_by.Allocate(MAXNETS);
    left_out1.Allocate(MAXNETS);
    left_out2.Allocate(MAXNETS);
    anonymous1.Allocate(MAXNETS);
    anonymous2.Allocate(MAXNETS);
  }
};

/// Turns `keys` into the case-blind form of `shown`: the same records with
/// ASCII letters in capitals, and each net's nodes in both tables ordered by
/// their folded bytes (then by their own), so that node i stays the same
/// node in both. `keys` must have its storage.
void FoldLetterCase(NetTable* shown, NetTable* keys);

/// Both passes, with the rules of `options`; marks the paired nets of the
/// key tables matched and fills `pairing` (which must have its storage).
void PairNets(const ComparedLists& lists, const MatchOptions& options, MatchIndexes* indexes,
              Pairing* pairing);

/// The difference entries of File1 net `a` and its partner, in report order,
/// without the entries of swapped pins: `entry(sign, node)` is called with
/// "-" for a File1 node and "+" for a File2 node, spelled as its file does.
template <typename Entry>
void ForEachDifference(const ComparedLists& lists, const Pairing& pairing, int a, Entry entry);

/// True when a pair is a rename: the names differ, and not both are
/// machine-made.
bool RenameShown(const ComparedLists& lists, const Pairing& pairing, int a);

/// True when the body carries the pair's rename line: a rename neither
/// ignored nor accepted.
bool RenameReported(const ComparedLists& lists, const Pairing& pairing, int a);

/// True when a difference entry from ForEachDifference is written: not accepted.
inline bool EntryReported(const ComparedLists& lists, const Pairing& pairing, char sign,
                          const unsigned char* node) {
  if (sign == '-')
    return pairing.accepted_node1.empty() ||
           !pairing.accepted_node1[static_cast<std::size_t>(node - lists.shown1->arena.data())];
  return pairing.accepted_node2.empty() ||
         !pairing.accepted_node2[static_cast<std::size_t>(node - lists.shown2->arena.data())];
}

/// Writes the difference lines of File1 net `a` and its partner and their
/// rename line, if shown; the pass marked both matched when it paired them.
/// Returns true when it wrote anything.
bool CompareNets(ReportWriter* report, const ComparedLists& lists, const Pairing& pairing, int a);

/// One difference entry of a pair, wrapping after every third.
void PrintNodeDifference(ReportWriter* report, int* line_state, char sign,
                         const unsigned char* node, const unsigned char* file1_name);

/// Writes the body from `pairing`: the pairs of the name pass, those of the
/// key-node pass, the swapped pins, the add list and the delete list.
/// Returns true when it wrote anything, that is when the lists differ.
bool WriteDifferences(ReportWriter* report, const ComparedLists& lists, const Pairing& pairing);

/// Lists every unmatched net of `shown` (by the marks of `keys`) with its nodes.
void ListUnmatchedNets(ReportWriter* report, const NetTable& shown, const NetTable& keys);

/// The whole body of a plain comparison: both passes, then the lists.
void WriteReportBody(ReportWriter* report, NetTable* file1, NetTable* file2, MatchIndexes* indexes);

// ---------------------------------------------------------------------------

template <typename Entry>
void ForEachDifference(const ComparedLists& lists, const Pairing& pairing, int a, Entry entry) {
  const NetTable& k1 = *lists.keys1;
  const NetTable& k2 = *lists.keys2;
  const int b = static_cast<int>(pairing.partner[a]);
  const bool swaps = !pairing.swaps.empty();
  auto shown1 = [&](int i) { return lists.shown1->Node(a, i); };
  auto shown2 = [&](int j) { return lists.shown2->Node(b, j); };
  auto skip1 = [&](int i) {
    return swaps && pairing.swapped_node1[k1.starts[a] + kNameField + i * kNodeField];
  };
  auto skip2 = [&](int j) {
    return swaps && pairing.swapped_node2[k2.starts[b] + kNameField + j * kNodeField];
  };
  int i = 0, j = 0;
  const int n1 = k1.NodeCount(a), n2 = k2.NodeCount(b);
  while (i < n1 && j < n2) {
    const int order = CompareFixed<kNodeChars>(k1.Node(a, i), k2.Node(b, j));
    if (order < 0) {
      if (!skip1(i)) entry('-', shown1(i));
      ++i;
    } else if (order > 0) {
      if (!skip2(j)) entry('+', shown2(j));
      ++j;
    } else {
      ++i;
      ++j;
    }
  }
  for (; i < n1; ++i)
    if (!skip1(i)) entry('-', shown1(i));
  for (; j < n2; ++j)
    if (!skip2(j)) entry('+', shown2(j));
}

}  // namespace brax

#endif  // BRAX_NET_MATCHING_H_
