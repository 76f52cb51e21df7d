#include "net_matching.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

#include "fixed_compare.h"
#include "name_pattern.h"
#include "prefetch.h"

namespace brax {

namespace {

bool SameName(const unsigned char* a, const unsigned char* b) {
  return CompareFixed<kNameChars>(a, b) == 0;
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

unsigned char FoldByte(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

/// A field as far as its NUL, without the fill spaces after it.
std::string Trimmed(const unsigned char* field, int width) {
  int n = 0;
  while (n < width && field[n] != '\0') ++n;
  while (n > 0 && field[n - 1] == ' ') --n;
  return std::string(reinterpret_cast<const char*>(field), static_cast<std::size_t>(n));
}

/// How many nets ahead the passes ask for the slot that a lookup reads, and
/// then for the key that the slot points to.
constexpr int kAhead = 16;
constexpr int kKeyAhead = 8;

/// How many nets ahead the report asks for a pair's File2 record: where
/// File2 comes in another order, each partner is elsewhere in its arena.
constexpr int kPartnerAhead = 8;

void PrefetchRecord(const NetTable& table, int k) {
  const unsigned char* record = table.Name(k);
  PrefetchLine(record);
  PrefetchLine(record + kNameField + kNodeField);  // a record of two nodes may cross a line
}

/// Asks for the records that CompareNets reads of File1 net `a`'s partner.
void PrefetchPartner(const ComparedLists& lists, const Pairing& pairing, int a) {
  const int b = static_cast<int>(pairing.partner[a]);
  PrefetchRecord(*lists.keys2, b);
  if (lists.shown2 != lists.keys2) PrefetchRecord(*lists.shown2, b);
}

/// The keys and tags of the items that a pass looks up next, each worked
/// out once though the pass asks for it three times: for its slot, for its
/// key, and to look it up.
template <typename Groups>
class LookAhead {
 public:
  struct Entry {
    const unsigned char* key;  ///< null for an item without one
    std::uint32_t tag;
  };
  /// The entry of `item`, whose key is `key_of(item)`.
  template <typename KeyOf>
  Entry Of(std::uint32_t item, KeyOf key_of) {
    Slot& slot = ring_[item % kRing];
    if (slot.item != item) {
      slot.item = item;
      slot.entry.key = key_of(item);
      slot.entry.tag = slot.entry.key != nullptr ? Groups::TagOf(slot.entry.key) : 0;
    }
    return slot.entry;
  }

 private:
  static constexpr std::uint32_t kRing = 32;  // more than kAhead
  struct Slot {
    std::uint32_t item = 0xffffffffu;
    Entry entry{nullptr, 0};
  };
  Slot ring_[kRing];
};

void Pair(const ComparedLists& lists, Pairing* pairing, int a, int b, PairedBy by) {
  lists.keys1->matched[a] = 1;
  lists.keys2->matched[b] = 1;
  pairing->partner[a] = static_cast<std::uint32_t>(b);
  pairing->paired_by[a] = by;
}

void MarkAnonymous(const NetTable& keys, const std::vector<std::string>& patterns,
                   unsigned char* marks) {
  for (int k = 0; k < keys.count; ++k) {
    marks[k] = 0;
    if (patterns.empty()) continue;
    const std::string name = Trimmed(keys.Name(k), kNameChars);
    for (const std::string& p : patterns)
      if (MatchesPattern(p, name)) marks[k] = 1;
  }
}

void MatchByName(const ComparedLists& lists, MatchIndexes* indexes, Pairing* pairing) {
  NetTable* file1 = lists.keys1;
  NetTable* file2 = lists.keys2;
  FieldGroups<kNameChars>& groups = indexes->by_name;
  const int n2 = file2->count;
  groups.Reset(static_cast<std::size_t>(n2), file2->arena.data());
  unsigned char* first_of_name = indexes->first_of_name.data();
  using Ahead = LookAhead<FieldGroups<kNameChars>>;
  Ahead added;
  auto name2 = [file2](std::uint32_t k) { return file2->Name(static_cast<int>(k)); };
  // Machine-made names are never paired by name.
  for (int k = 0; k < n2; ++k) {
    const std::uint32_t item = static_cast<std::uint32_t>(k);
    if (k + kAhead < n2) groups.PrefetchSlot(added.Of(item + kAhead, name2).tag);
    first_of_name[k] =
        !pairing->anonymous2[k] && groups.Add(file2->starts[k], added.Of(item, name2).tag, item)
            ? 1
            : 0;
  }
  const unsigned char* matched2 = file2->matched.data();
  auto taken = [matched2](std::uint32_t net) { return matched2[net] != 0; };

  const int n1 = file1->count;
  Ahead looked_up;
  auto name1 = [file1](std::uint32_t a) { return file1->Name(static_cast<int>(a)); };
  int guess = 0;         // the File2 net after the last partner
  bool in_order = true;  // the last partner was the File2 net guessed for it
  for (int a = 0; a < n1; ++a) {
    if (pairing->anonymous1[a]) continue;
    // Lists that come in the same order pair net after net: where the File2
    // net after the last partner has the name and comes first with it, and
    // is still free, it is the partner that the table would give. (A rule
    // that compares names otherwise must compare them the same way here.)
    // Where the last lookup found another net, File2 is likely in another
    // order, and the guess, a record away from the last, is not read.
    if (in_order && guess < n2 && first_of_name[guess] && !matched2[guess] &&
        SameName(file2->Name(guess), file1->Name(a))) {
      Pair(lists, pairing, a, guess, kPairedByName);
      ++guess;
      continue;
    }
    const std::uint32_t item = static_cast<std::uint32_t>(a);
    if (a + kAhead < n1) groups.PrefetchSlot(looked_up.Of(item + kAhead, name1).tag);
    if (a + kKeyAhead < n1) groups.PrefetchKey(looked_up.Of(item + kKeyAhead, name1).tag);
    const Ahead::Entry entry = looked_up.Of(item, name1);
    const std::uint32_t group = groups.Find(entry.key, entry.tag);
    if (group == groups.kNone) continue;
    // Nets of one name are taken in file order.
    const std::uint32_t partner = groups.FirstFree(group, taken);
    if (partner == groups.kNone) continue;
    Pair(lists, pairing, a, static_cast<int>(partner), kPairedByName);
    in_order = static_cast<int>(partner) == guess;
    guess = static_cast<int>(partner) + 1;
  }
}

/// --ignore-single, after the name pass: a pair of two one-node nets and
/// every one-node net still alone are set aside; they take no further part.
void SetAsideSingleNodeNets(const ComparedLists& lists, Pairing* pairing) {
  NetTable* file1 = lists.keys1;
  NetTable* file2 = lists.keys2;
  for (int a = 0; a < file1->count; ++a) {
    if (pairing->paired_by[a] != kPairedByName) continue;
    const int b = static_cast<int>(pairing->partner[a]);
    if (file1->NodeCount(a) == 1 && file2->NodeCount(b) == 1) {
      pairing->paired_by[a] = kUnpaired;
      pairing->left_out1[a] = 1;
      pairing->left_out2[b] = 1;
    }
  }
  for (int a = 0; a < file1->count; ++a)
    if (!file1->matched[a] && file1->NodeCount(a) == 1)
      file1->matched[a] = pairing->left_out1[a] = 1;
  for (int b = 0; b < file2->count; ++b)
    if (!file2->matched[b] && file2->NodeCount(b) == 1)
      file2->matched[b] = pairing->left_out2[b] = 1;
  pairing->left_out_count1 = static_cast<int>(
      std::count(pairing->left_out1.data(), pairing->left_out1.data() + file1->count, 1));
  pairing->left_out_count2 = static_cast<int>(
      std::count(pairing->left_out2.data(), pairing->left_out2.data() + file2->count, 1));
}

void MatchByNode(const ComparedLists& lists, MatchIndexes* indexes, Pairing* pairing) {
  NetTable* file1 = lists.keys1;
  NetTable* file2 = lists.keys2;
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
  groups.Reset(total, arena2);
  using Ahead = LookAhead<FieldGroups<kNodeChars>>;
  Ahead added;
  auto node2 = [arena2, node_of](std::uint32_t e) { return arena2 + node_of[e]; };
  for (std::uint32_t e = 0; e < total; ++e) {
    if (e + kAhead < total) groups.PrefetchSlot(added.Of(e + kAhead, node2).tag);
    groups.Add(node_of[e], added.Of(e, node2).tag, e);
  }
  const unsigned char* matched2 = file2->matched.data();
  auto taken = [matched2, net_of](std::uint32_t entry) { return matched2[net_of[entry]] != 0; };

  const int n1 = file1->count;
  Ahead looked_up;
  auto key1 = [file1](std::uint32_t a) { return KeyNode(*file1, static_cast<int>(a)); };
  for (int a = 0; a < n1; ++a) {
    const std::uint32_t item = static_cast<std::uint32_t>(a);
    if (a + kAhead < n1 && !file1->matched[a + kAhead]) {
      const Ahead::Entry ahead = looked_up.Of(item + kAhead, key1);
      if (ahead.key != nullptr) groups.PrefetchSlot(ahead.tag);
    }
    if (a + kKeyAhead < n1 && !file1->matched[a + kKeyAhead]) {
      const Ahead::Entry ahead = looked_up.Of(item + kKeyAhead, key1);
      if (ahead.key != nullptr) {
        const std::uint32_t first = groups.PrefetchKey(ahead.tag);
        if (first != groups.kNone) PrefetchLine(&net_of[first]);  // read to see if it is taken
      }
    }
    if (file1->matched[a]) continue;
    const Ahead::Entry looked = looked_up.Of(item, key1);
    if (looked.key == nullptr) continue;
    const std::uint32_t group = groups.Find(looked.key, looked.tag);
    if (group == groups.kNone) continue;
    // Entries of one node stand in File2's file order.
    const std::uint32_t entry = groups.FirstFree(group, taken);
    if (entry == groups.kNone) continue;
    Pair(lists, pairing, a, static_cast<int>(net_of[entry]), kPairedByNode);
  }
}

/// The part of a node and its pin: split at the last "-" that is neither
/// the first nor the last character (TA-101-1 is pin 1 of TA-101, BAT1-- pin
/// "-" of BAT1). False for a node without such a "-".
bool SplitPart(const std::string& node, std::string* part) {
  if (node.size() < 3) return false;
  const std::size_t dash = node.rfind('-', node.size() - 2);
  if (dash == std::string::npos || dash == 0) return false;
  *part = node.substr(0, dash);
  return true;
}

/// --pin-swaps: a part with exactly two distinct pins over both lists, each
/// pin once in each list, on two different File1 nets whose partners hold
/// the pins the other way round.
void FindPinSwaps(const ComparedLists& lists, Pairing* pairing) {
  struct Pin {
    std::string node;
    int count[2] = {0, 0};
    int net[2] = {-1, -1};
    int index[2] = {-1, -1};
  };
  struct Part {
    Pin pins[2];
    int distinct = 0;
  };
  std::unordered_map<std::string, Part> parts;
  const NetTable* keys[2] = {lists.keys1, lists.keys2};
  for (int f = 0; f < 2; ++f) {
    for (int k = 0; k < keys[f]->count; ++k) {
      for (int i = 0; i < keys[f]->NodeCount(k); ++i) {
        const std::string node = Trimmed(keys[f]->Node(k, i), kNodeChars);
        std::string name;
        if (!SplitPart(node, &name)) continue;
        Part& part = parts[name];
        Pin* pin = nullptr;
        for (int p = 0; p < part.distinct && p < 2; ++p)
          if (part.pins[p].node == node) pin = &part.pins[p];
        if (pin == nullptr) {
          if (part.distinct++ >= 2) continue;  // a third pin: never a swap
          pin = &part.pins[part.distinct - 1];
          pin->node = node;
        }
        ++pin->count[f];
        pin->net[f] = k;
        pin->index[f] = i;
      }
    }
  }
  pairing->swapped_node1.assign(lists.keys1->starts[lists.keys1->count], 0);
  pairing->swapped_node2.assign(lists.keys2->starts[lists.keys2->count], 0);
  auto offset = [](const NetTable& t, int k, int i) {
    return t.starts[k] + kNameField + static_cast<std::size_t>(i) * kNodeField;
  };
  for (const auto& entry : parts) {
    const Part& part = entry.second;
    if (part.distinct != 2) continue;
    const Pin* p = &part.pins[0];
    const Pin* q = &part.pins[1];
    if (p->count[0] != 1 || p->count[1] != 1 || q->count[0] != 1 || q->count[1] != 1) continue;
    const int a = p->net[0], c = q->net[0];
    if (a == c || pairing->paired_by[a] == kUnpaired || pairing->paired_by[c] == kUnpaired)
      continue;
    if (static_cast<int>(pairing->partner[a]) != q->net[1] ||
        static_cast<int>(pairing->partner[c]) != p->net[1])
      continue;
    PinSwap swap{a, p->index[0], c, q->index[0]};
    if (std::make_pair(swap.net2, swap.node2) < std::make_pair(swap.net1, swap.node1)) {
      std::swap(swap.net1, swap.net2);
      std::swap(swap.node1, swap.node2);
    }
    pairing->swaps.push_back(swap);
    pairing->swapped_node1[offset(*lists.keys1, a, p->index[0])] = 1;
    pairing->swapped_node1[offset(*lists.keys1, c, q->index[0])] = 1;
    pairing->swapped_node2[offset(*lists.keys2, p->net[1], p->index[1])] = 1;
    pairing->swapped_node2[offset(*lists.keys2, q->net[1], q->index[1])] = 1;
  }
  std::sort(pairing->swaps.begin(), pairing->swaps.end(), [](const PinSwap& x, const PinSwap& y) {
    return std::make_pair(x.net1, x.node1) < std::make_pair(y.net1, y.node1);
  });
}

void WriteSwaps(ReportWriter* report, const ComparedLists& lists, const Pairing& pairing) {
  report->Put("\nSwapped pins: ------------------------------------\n");
  const NetTable& shown = *lists.shown1;
  for (const PinSwap& s : pairing.swaps) {
    std::string part;
    SplitPart(Trimmed(shown.Node(s.net1, s.node1), kNodeChars), &part);
    report->Put("\n");
    report->Put(part);
    if (part.size() < kNameChars) report->PutSpaces(kNameChars - part.size());
    report->Put("   ");
    report->PutField<kNodeChars>(shown.Node(s.net1, s.node1));
    report->Put(" on ");
    report->PutField<kNameChars>(shown.Name(s.net1));
    report->Put("   ");
    report->PutField<kNodeChars>(shown.Node(s.net2, s.node2));
    report->Put(" on ");
    report->PutField<kNameChars>(shown.Name(s.net2));
  }
}

}  // namespace

void FoldLetterCase(NetTable* shown, NetTable* keys) {
  const std::uint32_t used = shown->starts[shown->count];
  keys->count = shown->count;
  std::memcpy(keys->starts.data(), shown->starts.data(),
              (static_cast<std::size_t>(shown->count) + 1) * sizeof(std::uint32_t));
  for (std::uint32_t i = 0; i < used; ++i) keys->arena[i] = FoldByte(shown->arena[i]);
  std::memcpy(keys->matched.data(), shown->matched.data(), static_cast<std::size_t>(shown->count));
  // Reorder each net's nodes by their folded bytes, the same way in both.
  std::vector<int> order;
  std::vector<unsigned char> moved;
  for (int k = 0; k < shown->count; ++k) {
    const int n = shown->NodeCount(k);
    if (n < 2) continue;
    order.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
      const int c = CompareFixed<kNodeChars>(keys->Node(k, x), keys->Node(k, y));
      if (c != 0) return c < 0;
      return CompareFixed<kNodeChars>(shown->Node(k, x), shown->Node(k, y)) < 0;
    });
    const std::size_t bytes = static_cast<std::size_t>(n) * kNodeField;
    for (NetTable* t : {shown, keys}) {
      unsigned char* first = &t->arena[t->starts[k] + kNameField];
      moved.assign(first, first + bytes);
      for (int i = 0; i < n; ++i)
        std::memcpy(first + static_cast<std::size_t>(i) * kNodeField,
                    moved.data() +
                        static_cast<std::size_t>(order[static_cast<std::size_t>(i)]) * kNodeField,
                    kNodeField);
    }
  }
}

void PairNets(const ComparedLists& lists, const MatchOptions& options, MatchIndexes* indexes,
              Pairing* pairing) {
  const int n1 = lists.keys1->count, n2 = lists.keys2->count;
  std::memset(pairing->paired_by.data(), kUnpaired, static_cast<std::size_t>(n1));
  std::memset(pairing->left_out1.data(), 0, static_cast<std::size_t>(n1));
  std::memset(pairing->left_out2.data(), 0, static_cast<std::size_t>(n2));
  pairing->left_out_count1 = pairing->left_out_count2 = 0;
  pairing->swaps.clear();
  std::vector<std::string> patterns = options.anonymous;
  if (options.ignore_case)
    for (std::string& p : patterns)
      for (char& c : p) c = static_cast<char>(FoldByte(static_cast<unsigned char>(c)));
  MarkAnonymous(*lists.keys1, patterns, pairing->anonymous1.data());
  MarkAnonymous(*lists.keys2, patterns, pairing->anonymous2.data());

  MatchByName(lists, indexes, pairing);
  if (options.ignore_single) SetAsideSingleNodeNets(lists, pairing);
  MatchByNode(lists, indexes, pairing);
  if (options.pin_swaps) FindPinSwaps(lists, pairing);
}

bool RenameShown(const ComparedLists& lists, const Pairing& pairing, int a) {
  const int b = static_cast<int>(pairing.partner[a]);
  if (SameName(lists.keys1->Name(a), lists.keys2->Name(b))) return false;
  return !(pairing.anonymous1[a] && pairing.anonymous2[b]);
}

bool RenameReported(const ComparedLists& lists, const Pairing& pairing, int a) {
  if (pairing.renames_ignored) return false;
  if (!pairing.rename_hidden.empty() && pairing.rename_hidden[static_cast<std::size_t>(a)])
    return false;
  return RenameShown(lists, pairing, a);
}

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

bool CompareNets(ReportWriter* report, const ComparedLists& lists, const Pairing& pairing, int a) {
  const unsigned char* name = lists.shown1->Name(a);
  int line_state = 0;
  ForEachDifference(lists, pairing, a, [&](char sign, const unsigned char* node) {
    if (EntryReported(lists, pairing, sign, node))
      PrintNodeDifference(report, &line_state, sign, node, name);
  });
  if (line_state != 0) report->PutLineEnd();
  if (!RenameReported(lists, pairing, a)) return line_state != 0;
  report->PutRun("\r\nRename net : ", 15);
  report->PutField<kNameChars>(name);
  report->PutRun(" to ", 4);
  report->PutField<kNameChars>(lists.shown2->Name(static_cast<int>(pairing.partner[a])));
  report->PutLineEnd();
  return true;
}

void ListUnmatchedNets(ReportWriter* report, const NetTable& shown, const NetTable& keys) {
  for (int k = 0; k < shown.count; ++k) {
    if (keys.matched[k]) continue;
    report->PutLineEnd();
    report->PutField<kNameChars>(shown.Name(k));
    const int nodes = shown.NodeCount(k);
    for (int i = 0; i < nodes; ++i) {
      if (i > 0 && i % 3 == 0) {
        report->PutLineEnd();
        report->PutSpaces(kNameChars);
      }
      report->PutRun("   ", 3);
      report->PutField<kNodeChars>(shown.Node(k, i));
    }
  }
}

bool WriteDifferences(ReportWriter* report, const ComparedLists& lists, const Pairing& pairing) {
  bool wrote = false;
  const int n1 = lists.keys1->count;
  for (PairedBy pass : {kPairedByName, kPairedByNode})
    for (int a = 0; a < n1; ++a) {
      if (a + kPartnerAhead < n1 && pairing.paired_by[a + kPartnerAhead] == pass)
        PrefetchPartner(lists, pairing, a + kPartnerAhead);
      if (pairing.paired_by[a] == pass && CompareNets(report, lists, pairing, a)) wrote = true;
    }
  if (!pairing.swaps.empty()) {
    WriteSwaps(report, lists, pairing);
    wrote = true;
  }
  if (AnyUnmatched(*lists.keys2)) {
    report->Put("\nAdd the following nets: --------------------------\n");
    ListUnmatchedNets(report, *lists.shown2, *lists.keys2);
    wrote = true;
  }
  if (AnyUnmatched(*lists.keys1)) {
    report->Put("\n\nDelete the following nets: -----------------------\n");
    ListUnmatchedNets(report, *lists.shown1, *lists.keys1);
    wrote = true;
  }
  return wrote;
}

void WriteReportBody(ReportWriter* report, NetTable* file1, NetTable* file2,
                     MatchIndexes* indexes) {
  static Pairing* pairing = nullptr;  // taken once, like the tables
  if (pairing == nullptr) {
    pairing = new Pairing;
    pairing->Allocate();
  }
  const ComparedLists lists{file1, file2, file1, file2};
  PairNets(lists, MatchOptions(), indexes, pairing);
  WriteDifferences(report, lists, *pairing);
}

}  // namespace brax
