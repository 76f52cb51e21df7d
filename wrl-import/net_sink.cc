#include "net_sink.h"

#include <algorithm>
#include <cstring>

namespace wrl_import {

namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

bool IsWordChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::uint32_t Fnv32(const std::string& text, unsigned round) {
  std::uint32_t h = 2166136261u;
  auto mix = [&h](unsigned char c) {
    h ^= c;
    h *= 16777619u;
  };
  for (char c : text) mix(static_cast<unsigned char>(c));
  if (round > 0) {
    mix(0);
    for (unsigned r = round; r > 0; r >>= 8) mix(static_cast<unsigned char>(r & 0xff));
  }
  return h;
}

std::uint64_t Fnv64(const std::string& text) {
  std::uint64_t h = 14695981039346656037ull;
  for (char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

bool Fits(const std::string& name) {
  if (name.empty() || name.size() > kNameChars || name[0] == ' ') return false;
  for (char c : name)
    if (IsControl(static_cast<unsigned char>(c))) return false;
  return true;
}

/// Names that a shortened name could equal: "~" first, or "~" five from the end.
bool HasFittedForm(const std::string& name) {
  return !name.empty() && (name[0] == '~' || (name.size() >= 5 && name[name.size() - 5] == '~'));
}

}  // namespace

std::string NameCode(const std::string& original, unsigned round) {
  // Crockford's letters: no I, L, O or U to misread.
  static const char kDigits[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
  std::uint32_t h = Fnv32(original, round);
  std::string code(4, ' ');
  for (int k = 3; k >= 0; --k) {
    code[static_cast<std::size_t>(k)] = kDigits[h & 31];
    h >>= 5;
  }
  return code;
}

std::string FitNetName(const std::string& original, const std::string& first_node, unsigned round) {
  if (round == 0 && Fits(original)) return original;
  std::string clean;
  for (char c : original) {
    if (clean.empty() && c == ' ') continue;
    clean += IsControl(static_cast<unsigned char>(c)) ? '?' : c;
  }
  if (clean.empty()) {
    // A net without a name is named after its first node.
    std::string name = "~" + first_node;
    return round == 0 ? name : name + "~" + NameCode(first_node, round);
  }
  // KiCad names a net that has no name of its own after what it joins:
  // "Net-(R1-Pad2)", "unconnected-(U1-VAA-Pad1)". The part in brackets is
  // what tells it apart, written "~U1-VAA-Pad1" where it fits.
  std::string_view inner;
  for (std::string_view form : {"Net-(", "unconnected-("})
    if (clean.size() > form.size() + 1 && clean.compare(0, form.size(), form) == 0 &&
        clean.back() == ')')
      inner = std::string_view(clean).substr(form.size(), clean.size() - form.size() - 1);
  if (!inner.empty()) {
    if (round == 0 && inner.size() + 1 <= kNameChars) return "~" + std::string(inner);
    clean = std::string(inner);
  }
  std::string end = clean;
  if (end.size() > kKeptEndChars) {
    const std::size_t cut = end.size() - kKeptEndChars;
    const bool whole = end[cut - 1] == '/';
    const bool in_word = IsWordChar(end[cut - 1]) && IsWordChar(end[cut]);
    end = end.substr(cut);
    // Of a hierarchical name, keep whole components: start at a "/" inside.
    std::size_t slash = end.find('/');
    if (!whole && slash != std::string::npos && slash + 1 < end.size()) {
      end = end.substr(slash);
    } else if (!whole && in_word) {
      // Else keep whole words: start after a separator inside.
      std::size_t sep = end.find_first_of("_-.:()[]{}<> ");
      if (sep != std::string::npos && sep + 1 < end.size()) end = end.substr(sep + 1);
    }
    std::size_t start = end.find_first_not_of(' ');
    end.erase(0, start == std::string::npos ? end.size() : start);
  }
  return end + "~" + NameCode(original, round);
}

NetSink::NetSink(fenmark::WireListWriter* out, Warnings* warnings)
    : out_(out), warnings_(warnings) {}

void NetSink::BeginNet(const std::string& name, long line) {
  name_ = name;
  line_ = line;
  nodes_.clear();
}

bool NetSink::CheckNode(const char* node, std::size_t size, std::string_view net, long line,
                        ImportFailure* failure) {
  const char* why = nullptr;
  if (size > kNodeChars) {
    why = " is longer than 12 characters, the most a wire list keeps";
  } else {
    for (std::size_t k = 0; k < size && why == nullptr; ++k) {
      unsigned char c = static_cast<unsigned char>(node[k]);
      if (c == ' ' || IsControl(c)) why = " holds a blank or a control character";
    }
  }
  if (why == nullptr) return true;
  failure->line = line;
  failure->reason = "node \"" + Printable(std::string(node, size)) + "\" of net \"" +
                    Printable(std::string(net)) + "\"" + why;
  return false;
}

bool NetSink::AddNode(const char* node, std::size_t size, long line, ImportFailure* failure) {
  if (!CheckNode(node, size, name_, line, failure)) return false;
  Node n;
  std::memcpy(n.text, node, size);
  n.size = static_cast<std::uint8_t>(size);
  nodes_.push_back(n);
  return true;
}

bool NetSink::AddNode(std::string_view ref, std::string_view pin, long line,
                      ImportFailure* failure) {
  const std::size_t size = ref.size() + 1 + pin.size();
  if (size > kNodeChars) {  // refused, with the whole node in the message
    std::string node(ref);
    node.append(1, '-').append(pin);
    return AddNode(node.data(), node.size(), line, failure);
  }
  Node n;
  // An empty view may hold no pointer at all: copy only what is there.
  if (!ref.empty()) std::memcpy(n.text, ref.data(), ref.size());
  n.text[ref.size()] = '-';
  if (!pin.empty()) std::memcpy(n.text + ref.size() + 1, pin.data(), pin.size());
  n.size = static_cast<std::uint8_t>(size);
  for (std::size_t k = 0; k < size; ++k) {
    const unsigned char c = static_cast<unsigned char>(n.text[k]);
    if (c <= ' ' || c == 0x7f) return AddNode(n.text, size, line, failure);  // refused there
  }
  nodes_.push_back(n);
  return true;
}

std::size_t NetSink::Slot(const std::string& name) const {
  std::size_t k = static_cast<std::size_t>(Fnv64(name) % fitted_.size());
  while (fitted_[k].used && !(fitted_[k].size == name.size() &&
                              std::memcmp(fitted_[k].text, name.data(), name.size()) == 0))
    k = (k + 1) % fitted_.size();
  return k;
}

bool NetSink::Claim(const std::string& written, const std::string& original, bool* taken,
                    ImportFailure* failure) {
  *taken = false;
  if (!HasFittedForm(written)) return true;
  // Taken whole at the first name of the shortened form; most boards need none.
  if (fitted_.empty()) fitted_.resize(2 * kMaxFittedNames + 1);
  Fitted& slot = fitted_[Slot(written)];
  const std::uint64_t code = Fnv64(original);
  if (slot.used) {
    *taken = slot.original != code;
    return true;
  }
  if (fitted_count_ == kMaxFittedNames) {
    failure->line = line_;
    failure->reason = "more than 49999 net names of the shortened form";
    return false;
  }
  ++fitted_count_;
  slot.used = true;
  slot.size = static_cast<std::uint8_t>(written.size());
  std::memcpy(slot.text, written.data(), written.size());
  slot.original = code;
  return true;
}

bool NetSink::EndNet(ImportFailure* failure) {
  if (nodes_.empty()) return true;
  // A repeated node keeps its first place; later copies are marked by size 0xff.
  auto same = [](const Node& x, const Node& y) {
    return x.size == y.size && std::memcmp(x.text, y.text, x.size) == 0;
  };
  if (nodes_.size() <= kFewNodes) {
    for (std::size_t k = 1; k < nodes_.size(); ++k)
      for (std::size_t j = 0; j < k; ++j)
        if (nodes_[j].size != 0xff && same(nodes_[j], nodes_[k])) {
          nodes_[k].size = 0xff;
          break;
        }
  } else {
    auto less = [this](std::size_t a, std::size_t b) {
      const Node& x = nodes_[a];
      const Node& y = nodes_[b];
      int c = std::memcmp(x.text, y.text, std::min(x.size, y.size));
      if (c != 0) return c < 0;
      if (x.size != y.size) return x.size < y.size;
      return a < b;
    };
    order_.resize(nodes_.size());
    for (std::size_t k = 0; k < order_.size(); ++k) order_[k] = k;
    std::sort(order_.begin(), order_.end(), less);
    std::size_t kept = order_[0];
    for (std::size_t k = 1; k < order_.size(); ++k) {
      Node& cur = nodes_[order_[k]];
      if (same(nodes_[kept], cur))
        cur.size = 0xff;
      else
        kept = order_[k];
    }
  }
  // Most names are written as they are: no copy of the name or the nodes.
  if (Fits(name_) && !HasFittedForm(name_)) {
    std::memcpy(written_.text, name_.data(), name_.size());
    written_.length = name_.size();
    WriteNodes();
    return true;
  }
  text_.clear();
  for (const Node& n : nodes_) {
    if (n.size == 0xff) continue;
    if (!text_.empty()) text_ += ' ';
    text_.append(n.text, n.size);
  }
  const std::string first(text_, 0, text_.find(' '));

  std::string written;
  bool taken = true;
  unsigned round = 0;
  for (; taken; ++round) {
    if (round == 100) {
      failure->line = line_;
      failure->reason = "no free name for net \"" + Printable(name_) + "\"";
      return false;
    }
    written = FitNetName(name_, first, round);
    if (!Claim(written, name_, &taken, failure)) return false;
  }
  if (written != name_) {
    std::string text =
        name_.empty() ? "net without a name" : "net name \"" + Printable(name_) + "\"";
    text += " written as \"" + written + "\"";
    if (round > 1) text += " to keep it apart from another net";
    warnings_->Warn(WarningKind::kNetName, line_, text);
  }
  std::memcpy(written_.text, written.data(), written.size());
  written_.length = written.size();
  WriteNodes();
  return true;
}

void NetSink::WriteNodes() {
  // The lines that fenmark::WriteNet lays out, from the nodes themselves.
  written_.text[written_.length] = '\0';
  const Node* first = nullptr;
  for (const Node& n : nodes_) {
    if (n.size == 0xff) continue;
    if (first == nullptr) {
      first = &n;
      continue;
    }
    fenmark::WriteNetLine(out_, written_, first->text, first->size, n.text, n.size);
    written_.Clear();
    first = nullptr;
  }
  if (first != nullptr) fenmark::WriteNetLine(out_, written_, first->text, first->size, nullptr, 0);
  written_.Clear();
}

}  // namespace wrl_import
