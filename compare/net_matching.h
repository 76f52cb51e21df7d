// Pairs the nets of File1 with those of File2 (by name, then by a key node),
// writes the difference lines of every pair and lists the nets left alone.
#ifndef BRAX_NET_MATCHING_H_
#define BRAX_NET_MATCHING_H_

#include <cstdint>

#include "field_groups.h"
#include "net_table.h"
#include "report_writer.h"

namespace brax {

/// The lookup tables of the two passes, taken once at full size. They only
/// speed the search up: the partner is always the first unmatched File2 net
/// in file order, as a plain scan would find it.
struct MatchIndexes {
  FieldGroups<kNameChars> by_name;           ///< File2 nets by name
  FieldGroups<kNodeChars> by_node;           ///< File2 node entries by node
  FixedBuffer<std::uint64_t> tables;         ///< the storage that both share, one pass after the other
  FixedBuffer<unsigned char> first_of_name;  ///< File2 nets that come first with their name
  FixedBuffer<std::uint32_t> net_of_entry;   ///< the File2 net of each node entry
  FixedBuffer<std::uint32_t> node_of_entry;  ///< its node's offset in File2's arena

  void Allocate() {
    const std::size_t names = FieldGroups<kNameChars>::StorageBytes(MAXNETS);
    const std::size_t nodes = FieldGroups<kNodeChars>::StorageBytes(kMaxNodes);
    tables.Allocate((names > nodes ? names : nodes) / sizeof(std::uint64_t) + 1);
    by_name.Use(tables.data(), MAXNETS);
    by_node.Use(tables.data(), kMaxNodes);
    first_of_name.Allocate(MAXNETS);
    net_of_entry.Allocate(kMaxNodes);
    node_of_entry.Allocate(kMaxNodes);
  }
};

/// One difference entry of a pair, wrapping after every third.
void PrintNodeDifference(ReportWriter* report, int* line_state, char sign,
                         const unsigned char* node, const unsigned char* file1_name);

/// Writes the differences of File1 net `a` and File2 net `b`, their rename
/// line when the names differ, and marks both matched.
void CompareNets(ReportWriter* report, NetTable* file1, int a, NetTable* file2, int b);

/// First pass: pairs by equal name, in File1's order.
void MatchByName(ReportWriter* report, NetTable* file1, NetTable* file2,
                 MatchIndexes* indexes);

/// Second pass: pairs each unmatched File1 net with the first unmatched File2
/// net that holds its key node.
void MatchByNode(ReportWriter* report, NetTable* file1, NetTable* file2,
                 MatchIndexes* indexes);

/// Lists every unmatched net of `table` with its nodes.
void ListUnmatchedNets(ReportWriter* report, const NetTable& table);

/// The whole body: both passes, then the add list and the delete list.
void WriteReportBody(ReportWriter* report, NetTable* file1, NetTable* file2,
                     MatchIndexes* indexes);

}  // namespace brax

#endif  // BRAX_NET_MATCHING_H_
