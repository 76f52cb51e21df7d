#include "net_matching.h"

#include <algorithm>

#include "fixed_compare.h"

namespace brax {

namespace {

int CompareNames(const unsigned char* a, const unsigned char* b) {
  return CompareFixed<kNameChars>(a, b);
}

bool SameName(const unsigned char* a, const unsigned char* b) { return CompareNames(a, b) == 0; }

int CompareNodes(const unsigned char* a, const unsigned char* b) {
  return CompareFixed<kNodeChars>(a, b);
}

bool AnyUnmatched(const NetTable& table) {
  for (int k = 0; k < table.count; ++k)
    if (!table.matched[k]) return true;
  return false;
}

/// The node that the second pass looks for: the first that begins with a
/// capital U, else the last. A net without nodes has none.
const unsigned char* KeyNode(const NetTable& table, int k) {
  int nodes = table.NodeCount(k);
  if (nodes == 0) return nullptr;
  for (int i = 0; i < nodes; ++i)
    if (table.Node(k, i)[0] == 'U') return table.Node(k, i);
  return table.Node(k, nodes - 1);
}

}  // namespace

void PrintNodeDifference(ReportWriter* report, int* line_state, char sign,
                         const unsigned char* node, const unsigned char* file1_name) {
  if (*line_state == 0) report->PutField(file1_name);
  if (*line_state == 3) {
    *line_state = 0;
    report->Put("\n");
    report->PutSpaces(kNameChars);
  }
  ++*line_state;
  const char entry[4] = {' ', ' ', sign, ' '};
  report->Put(entry, sizeof entry);
  report->PutField(node);
}

void CompareNets(ReportWriter* report, NetTable* file1, int a, NetTable* file2, int b) {
  const unsigned char* name = file1->Name(a);
  int line_state = 0;
  int i = 0, j = 0;
  const int n1 = file1->NodeCount(a), n2 = file2->NodeCount(b);
  while (i < n1 && j < n2) {
    int order = CompareNodes(file1->Node(a, i), file2->Node(b, j));
    if (order < 0) {
      PrintNodeDifference(report, &line_state, '-', file1->Node(a, i++), name);
    } else if (order > 0) {
      PrintNodeDifference(report, &line_state, '+', file2->Node(b, j++), name);
    } else {
      ++i;
      ++j;
    }
  }
  while (i < n1) PrintNodeDifference(report, &line_state, '-', file1->Node(a, i++), name);
  while (j < n2) PrintNodeDifference(report, &line_state, '+', file2->Node(b, j++), name);
  if (line_state != 0) report->Put("\n");
  if (!SameName(name, file2->Name(b))) {
    report->Put("\nRename net : ");
    report->PutField(name);
    report->Put(" to ");
    report->PutField(file2->Name(b));
    report->Put("\n");
  }
  file1->matched[a] = 1;
  file2->matched[b] = 1;
}

void MatchByName(ReportWriter* report, NetTable* file1, NetTable* file2,
                 MatchIndexes* indexes) {
  std::uint32_t* order = indexes->by_name.data();
  const int n2 = file2->count;
  for (int k = 0; k < n2; ++k) order[k] = static_cast<std::uint32_t>(k);
  auto name_less = [file2](std::uint32_t x, std::uint32_t y) {
    int c = CompareNames(file2->Name(static_cast<int>(x)), file2->Name(static_cast<int>(y)));
    return c != 0 ? c < 0 : x < y;
  };
  std::sort(order, order + n2, name_less);
  std::uint32_t* cursor = indexes->name_cursor.data();
  for (int k = 0; k < n2; ++k) cursor[k] = static_cast<std::uint32_t>(k);

  for (int a = 0; a < file1->count; ++a) {
    const unsigned char* name = file1->Name(a);
    std::uint32_t* group = std::lower_bound(
        order, order + n2, name, [file2](std::uint32_t x, const unsigned char* key) {
          return CompareNames(file2->Name(static_cast<int>(x)), key) < 0;
        });
    if (group == order + n2 || !SameName(file2->Name(static_cast<int>(*group)), name))
      continue;
    // Nets of one name are taken in file order; skip those already paired.
    std::uint32_t& next = cursor[group - order];
    while (next < static_cast<std::uint32_t>(n2) &&
           SameName(file2->Name(static_cast<int>(order[next])), name) &&
           file2->matched[order[next]])
      ++next;
    if (next == static_cast<std::uint32_t>(n2) ||
        !SameName(file2->Name(static_cast<int>(order[next])), name))
      continue;
    CompareNets(report, file1, a, file2, static_cast<int>(order[next]));
  }
}

void MatchByNode(ReportWriter* report, NetTable* file1, NetTable* file2,
                 MatchIndexes* indexes) {
  MatchIndexes::NodeRef* refs = indexes->by_node.data();
  std::size_t total = 0;
  for (int k = 0; k < file2->count; ++k) {
    if (file2->matched[k]) continue;  // matched nets are never partners again
    const int nodes = file2->NodeCount(k);
    for (int i = 0; i < nodes; ++i)
      refs[total++] = {static_cast<std::uint32_t>(k),
                       static_cast<std::uint32_t>(file2->Node(k, i) - file2->arena.data())};
  }
  const unsigned char* arena2 = file2->arena.data();
  std::sort(refs, refs + total,
            [arena2](const MatchIndexes::NodeRef& x, const MatchIndexes::NodeRef& y) {
              int c = CompareNodes(arena2 + x.offset, arena2 + y.offset);
              return c != 0 ? c < 0 : x.net < y.net;
            });
  std::uint32_t* cursor = indexes->node_cursor.data();
  for (std::size_t i = 0; i < total; ++i) cursor[i] = static_cast<std::uint32_t>(i);

  for (int a = 0; a < file1->count; ++a) {
    if (file1->matched[a]) continue;
    const unsigned char* key = KeyNode(*file1, a);
    if (key == nullptr) continue;
    MatchIndexes::NodeRef* group = std::lower_bound(
        refs, refs + total, key,
        [arena2](const MatchIndexes::NodeRef& x, const unsigned char* k) {
          return CompareNodes(arena2 + x.offset, k) < 0;
        });
    if (group == refs + total || CompareNodes(arena2 + group->offset, key) != 0) continue;
    // Entries of one node stand in File2's file order; skip nets paired since.
    std::uint32_t& next = cursor[group - refs];
    while (next < total && CompareNodes(arena2 + refs[next].offset, key) == 0 &&
           file2->matched[refs[next].net])
      ++next;
    if (next == total || CompareNodes(arena2 + refs[next].offset, key) != 0) continue;
    CompareNets(report, file1, a, file2, static_cast<int>(refs[next].net));
  }
}

void ListUnmatchedNets(ReportWriter* report, const NetTable& table) {
  for (int k = 0; k < table.count; ++k) {
    if (table.matched[k]) continue;
    report->Put("\n");
    report->PutField(table.Name(k));
    const int nodes = table.NodeCount(k);
    for (int i = 0; i < nodes; ++i) {
      if (i > 0 && i % 3 == 0) {
        report->Put("\n");
        report->PutSpaces(kNameChars);
      }
      report->Put("   ");
      report->PutField(table.Node(k, i));
    }
  }
}

void WriteReportBody(ReportWriter* report, NetTable* file1, NetTable* file2,
                     MatchIndexes* indexes) {
  MatchByName(report, file1, file2, indexes);
  MatchByNode(report, file1, file2, indexes);
  if (AnyUnmatched(*file2)) {
    report->Put("\nAdd the following nets: --------------------------\n");
    ListUnmatchedNets(report, *file2);
  }
  if (AnyUnmatched(*file1)) {
    report->Put("\n\nDelete the following nets: -----------------------\n");
    ListUnmatchedNets(report, *file1);
  }
}

}  // namespace brax
