#include "net_matching.h"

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
  if (*line_state == 0) report->PutField<kNameChars>(file1_name);
  if (*line_state == 3) {
    *line_state = 0;
    report->Put("\n");
    report->PutSpaces(kNameChars);
  }
  ++*line_state;
  const char entry[4] = {' ', ' ', sign, ' '};
  report->Put(entry, sizeof entry);
  report->PutField<kNodeChars>(node);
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
    report->PutField<kNameChars>(name);
    report->Put(" to ");
    report->PutField<kNameChars>(file2->Name(b));
    report->Put("\n");
  }
  file1->matched[a] = 1;
  file2->matched[b] = 1;
}

void MatchByName(ReportWriter* report, NetTable* file1, NetTable* file2,
                 MatchIndexes* indexes) {
  FieldGroups<kNameChars>& groups = indexes->by_name;
  const int n2 = file2->count;
  groups.Reset(static_cast<std::size_t>(n2));
  for (int k = 0; k < n2; ++k) groups.Add(file2->Name(k), static_cast<std::uint32_t>(k));
  const unsigned char* matched2 = file2->matched.data();
  auto taken = [matched2](std::uint32_t net) { return matched2[net] != 0; };

  for (int a = 0; a < file1->count; ++a) {
    const std::uint32_t group = groups.Find(file1->Name(a));
    if (group == groups.kNone) continue;
    // Nets of one name are taken in file order.
    const std::uint32_t partner = groups.FirstFree(group, taken);
    if (partner == groups.kNone) continue;
    CompareNets(report, file1, a, file2, static_cast<int>(partner));
  }
}

void MatchByNode(ReportWriter* report, NetTable* file1, NetTable* file2,
                 MatchIndexes* indexes) {
  FieldGroups<kNodeChars>& groups = indexes->by_node;
  std::uint32_t* net_of = indexes->net_of_entry.data();
  // The arena's size in node fields bounds the number of entries.
  groups.Reset(file2->starts[file2->count] / kNodeField);
  std::uint32_t total = 0;
  for (int k = 0; k < file2->count; ++k) {
    if (file2->matched[k]) continue;  // matched nets are never partners again
    const int nodes = file2->NodeCount(k);
    for (int i = 0; i < nodes; ++i) {
      net_of[total] = static_cast<std::uint32_t>(k);
      groups.Add(file2->Node(k, i), total++);
    }
  }
  const unsigned char* matched2 = file2->matched.data();
  auto taken = [matched2, net_of](std::uint32_t entry) { return matched2[net_of[entry]] != 0; };

  for (int a = 0; a < file1->count; ++a) {
    if (file1->matched[a]) continue;
    const unsigned char* key = KeyNode(*file1, a);
    if (key == nullptr) continue;
    const std::uint32_t group = groups.Find(key);
    if (group == groups.kNone) continue;
    // Entries of one node stand in File2's file order.
    const std::uint32_t entry = groups.FirstFree(group, taken);
    if (entry == groups.kNone) continue;
    CompareNets(report, file1, a, file2, static_cast<int>(net_of[entry]));
  }
}

void ListUnmatchedNets(ReportWriter* report, const NetTable& table) {
  for (int k = 0; k < table.count; ++k) {
    if (table.matched[k]) continue;
    report->Put("\n");
    report->PutField<kNameChars>(table.Name(k));
    const int nodes = table.NodeCount(k);
    for (int i = 0; i < nodes; ++i) {
      if (i > 0 && i % 3 == 0) {
        report->Put("\n");
        report->PutSpaces(kNameChars);
      }
      report->Put("   ");
      report->PutField<kNodeChars>(table.Node(k, i));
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
