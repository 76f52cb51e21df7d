#include "acceptance.h"

#include <string>

namespace brax {

namespace {

/// A field as far as its NUL, without the fill spaces after it.
std::string Trimmed(const unsigned char* field, int width) {
  int n = 0;
  while (n < width && field[n] != '\0') ++n;
  while (n > 0 && field[n - 1] == ' ') --n;
  return std::string(reinterpret_cast<const char*>(field), static_cast<std::size_t>(n));
}

/// A name or node of the file as the tables keep it: a name's first 22
/// characters, a node's last 12, in capitals where case is ignored.
std::string Kept(std::string text, bool is_node, bool fold) {
  if (is_node && text.size() > static_cast<std::size_t>(kNodeChars))
    text = text.substr(text.size() - kNodeChars);
  if (!is_node && text.size() > static_cast<std::size_t>(kNameChars)) text.resize(kNameChars);
  if (fold)
    for (char& c : text)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

class Matcher {
 public:
  Matcher(const ComparedLists& lists, Pairing* pairing, bool fold)
      : lists_(lists), pairing_(pairing), fold_(fold) {}

  void Apply(const Acceptance& a, AcceptanceResult* result) {
    const std::size_t before = result->accepted.size();
    const std::string name = Kept(a.name, false, fold_);
    const NetTable& k1 = *lists_.keys1;
    const NetTable& k2 = *lists_.keys2;
    switch (a.kind) {
      case AcceptKind::kRename: {
        const std::string other = Kept(a.other, false, fold_);
        for (int n = 0; n < k1.count; ++n) {
          if (!Paired(n) || !RenameReported(lists_, *pairing_, n)) continue;
          if (Trimmed(k1.Name(n), kNameChars) != name ||
              Trimmed(k2.Name(Partner(n)), kNameChars) != other)
            continue;
          AcceptedDifference d = Difference(a, n, Partner(n));
          HideRename(n);
          d.rename = true;
          result->accepted.push_back(d);
        }
        break;
      }
      case AcceptKind::kAdd:
        for (int n = 0; n < k2.count; ++n)
          if (!k2.matched[n] && Trimmed(k2.Name(n), kNameChars) == name)
            result->accepted.push_back(TakeUnmatched(a, 2, n));
        break;
      case AcceptKind::kDelete:
        for (int n = 0; n < k1.count; ++n)
          if (!k1.matched[n] && Trimmed(k1.Name(n), kNameChars) == name)
            result->accepted.push_back(TakeUnmatched(a, 1, n));
        break;
      case AcceptKind::kNode: {
        const std::string node = Kept(a.node, true, fold_);
        for (int n = 0; n < k1.count; ++n) {
          if (!Paired(n) || Trimmed(k1.Name(n), kNameChars) != name) continue;
          AcceptedDifference d = Difference(a, n, Partner(n));
          TakeEntries(n, &d, [&](char sign, const std::string& key) {
            return sign == a.sign && key == node;
          });
          if (!d.deleted.empty() || !d.added.empty()) result->accepted.push_back(d);
        }
        break;
      }
      case AcceptKind::kNet:
        for (int n = 0; n < k1.count; ++n) {
          if (Paired(n)) {
            if (Trimmed(k1.Name(n), kNameChars) != name &&
                Trimmed(k2.Name(Partner(n)), kNameChars) != name)
              continue;
            AcceptedDifference d = Difference(a, n, Partner(n));
            TakeEntries(n, &d, [](char, const std::string&) { return true; });
            if (RenameReported(lists_, *pairing_, n)) {
              HideRename(n);
              d.rename = true;
            }
            if (d.rename || !d.deleted.empty() || !d.added.empty()) result->accepted.push_back(d);
          } else if (!k1.matched[n] && Trimmed(k1.Name(n), kNameChars) == name) {
            result->accepted.push_back(TakeUnmatched(a, 1, n));
          }
        }
        for (int n = 0; n < k2.count; ++n)
          if (!k2.matched[n] && Trimmed(k2.Name(n), kNameChars) == name)
            result->accepted.push_back(TakeUnmatched(a, 2, n));
        break;
    }
    if (result->accepted.size() == before) result->stale.push_back(&a);
  }

 private:
  bool Paired(int n) const { return pairing_->paired_by[n] != kUnpaired; }
  int Partner(int n) const { return static_cast<int>(pairing_->partner[n]); }

  static AcceptedDifference Difference(const Acceptance& a, int net1, int net2) {
    AcceptedDifference d;
    d.by = &a;
    d.net1 = net1;
    d.net2 = net2;
    return d;
  }

  void HideRename(int n) {
    if (pairing_->rename_hidden.empty())
      pairing_->rename_hidden.assign(static_cast<std::size_t>(lists_.keys1->count), 0);
    pairing_->rename_hidden[static_cast<std::size_t>(n)] = 1;
  }

  /// Hides the entries of pair `n` still in the body that `wanted` picks.
  template <typename Wanted>
  void TakeEntries(int n, AcceptedDifference* d, Wanted wanted) {
    if (pairing_->accepted_node1.empty()) {
      pairing_->accepted_node1.assign(lists_.keys1->starts[lists_.keys1->count], 0);
      pairing_->accepted_node2.assign(lists_.keys2->starts[lists_.keys2->count], 0);
    }
    ForEachDifference(lists_, *pairing_, n, [&](char sign, const unsigned char* node) {
      if (!EntryReported(lists_, *pairing_, sign, node)) return;
      const NetTable& shown = sign == '-' ? *lists_.shown1 : *lists_.shown2;
      const NetTable& keys = sign == '-' ? *lists_.keys1 : *lists_.keys2;
      const std::size_t at = static_cast<std::size_t>(node - shown.arena.data());
      if (!wanted(sign, Trimmed(&keys.arena[at], kNodeChars))) return;
      (sign == '-' ? pairing_->accepted_node1 : pairing_->accepted_node2)[at] = 1;
      (sign == '-' ? d->deleted : d->added).push_back(node);
    });
  }

  /// Takes net `n` of File1 (`side` 1) or File2 out of its list.
  AcceptedDifference TakeUnmatched(const Acceptance& a, int side, int n) {
    AcceptedDifference d = Difference(a, side == 1 ? n : -1, side == 2 ? n : -1);
    NetTable* keys = side == 1 ? lists_.keys1 : lists_.keys2;
    const NetTable& shown = side == 1 ? *lists_.shown1 : *lists_.shown2;
    keys->matched[n] = 1;
    for (int i = 0; i < shown.NodeCount(n); ++i)
      (side == 1 ? d.deleted : d.added).push_back(shown.Node(n, i));
    return d;
  }

  const ComparedLists& lists_;
  Pairing* pairing_;
  bool fold_;
};

}  // namespace

AcceptanceResult ApplyAcceptances(const ComparedLists& lists, Pairing* pairing,
                                  const std::vector<Acceptance>& acceptances,
                                  const MatchOptions& options) {
  AcceptanceResult result;
  Matcher matcher(lists, pairing, options.ignore_case);
  for (const Acceptance& a : acceptances) matcher.Apply(a, &result);
  return result;
}

}  // namespace brax
