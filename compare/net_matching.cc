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
    report->PutLineEnd();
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
  if (line_state != 0) report->PutLineEnd();
  if (!SameName(name, file2->Name(b))) {
    report->PutRun("\r\nRename net : ", 15);
    report->PutField<kNameChars>(name);
    report->PutRun(" to ", 4);
    report->PutField<kNameChars>(file2->Name(b));
    report->PutLineEnd();
  }
  file1->matched[a] = 1;
  file2->matched[b] = 1;
}

namespace {

/// How many nets ahead the passes ask for the slot that a lookup reads.
constexpr int kAhead = 16;

}  // namespace

void MatchByName(ReportWriter* report, NetTable* file1, NetTable* file2,
                 MatchIndexes* indexes) {
  FieldGroups<kNameChars>& groups = indexes->by_name;
  const int n2 = file2->count;
  groups.Reset(static_cast<std::size_t>(n2));
  unsigned char* first_of_name = indexes->first_of_name.data();
  for (int k = 0; k < n2; ++k) {
    if (k + kAhead < n2) groups.PrefetchSlot(file2->Name(k + kAhead));
    first_of_name[k] = groups.Add(file2->Name(k), static_cast<std::uint32_t>(k)) ? 1 : 0;
  }
  const unsigned char* matched2 = file2->matched.data();
  auto taken = [matched2](std::uint32_t net) { return matched2[net] != 0; };

  const int n1 = file1->count;
  int guess = 0;  // the File2 net after the last partner
  for (int a = 0; a < n1; ++a) {
    // Lists that come in the same order pair net after net: where the File2
    // net after the last partner has the name and comes first with it, and
    // is still free, it is the partner that the table would give. (A rule
    // that compares names otherwise must compare them the same way here.)
    if (guess < n2 && first_of_name[guess] && !matched2[guess] &&
        SameName(file2->Name(guess), file1->Name(a))) {
      CompareNets(report, file1, a, file2, guess);
      ++guess;
      continue;
    }
    if (a + kAhead < n1) groups.PrefetchSlot(file1->Name(a + kAhead));
    const std::uint32_t group = groups.Find(file1->Name(a));
    if (group == groups.kNone) continue;
    // Nets of one name are taken in file order.
    const std::uint32_t partner = groups.FirstFree(group, taken);
    if (partner == groups.kNone) continue;
    CompareNets(report, file1, a, file2, static_cast<int>(partner));
    guess = static_cast<int>(partner) + 1;
  }
}

void MatchByNode(ReportWriter* report, NetTable* file1, NetTable* file2,
                 MatchIndexes* indexes) {
  FieldGroups<kNodeChars>& groups = indexes->by_node;
  std::uint32_t* net_of = indexes->net_of_entry.data();
  std::uint32_t* node_of = indexes->node_of_entry.data();
  const unsigned char* arena2 = file2->arena.data();
  std::uint32_t total = 0;
  for (int k = 0; k < file2->count; ++k) {
    if (file2->matched[k]) continue;  // matched nets are never partners again
    const int nodes = file2->NodeCount(k);
    for (int i = 0; i < nodes; ++i) {
      net_of[total] = static_cast<std::uint32_t>(k);
      node_of[total++] = static_cast<std::uint32_t>(file2->Node(k, i) - arena2);
    }
  }
  groups.Reset(total);
  for (std::uint32_t e = 0; e < total; ++e) {
    if (e + kAhead < total) groups.PrefetchSlot(arena2 + node_of[e + kAhead]);
    groups.Add(arena2 + node_of[e], e);
  }
  const unsigned char* matched2 = file2->matched.data();
  auto taken = [matched2, net_of](std::uint32_t entry) { return matched2[net_of[entry]] != 0; };

  const int n1 = file1->count;
  for (int a = 0; a < n1; ++a) {
    if (a + kAhead < n1 && !file1->matched[a + kAhead]) {
      const unsigned char* key = KeyNode(*file1, a + kAhead);
      if (key != nullptr) groups.PrefetchSlot(key);
    }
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
    report->PutLineEnd();
    report->PutField<kNameChars>(table.Name(k));
    const int nodes = table.NodeCount(k);
    for (int i = 0; i < nodes; ++i) {
      if (i > 0 && i % 3 == 0) {
        report->PutLineEnd();
        report->PutSpaces(kNameChars);
      }
      report->PutRun("   ", 3);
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
