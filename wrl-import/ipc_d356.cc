#include "ipc_d356.h"

#include <algorithm>
#include <cstring>

namespace wrl_import {

namespace {

std::uint64_t HashOf(const char* text, std::size_t size) {
  std::uint64_t h = 14695981039346656037ull;
  for (std::size_t k = 0; k < size; ++k) {
    h ^= static_cast<unsigned char>(text[k]);
    h *= 1099511628211ull;
  }
  return h;
}

/// The characters of `line` from `from` up to `to`, without the blanks around them.
std::string Field(const std::string& line, std::size_t from, std::size_t to) {
  if (from >= line.size()) return std::string();
  to = std::min(to, line.size());
  while (from < to && line[from] == ' ') ++from;
  while (to > from && line[to - 1] == ' ') --to;
  return line.substr(from, to - from);
}

/// Reads one line into `*line`, keeping at most kIpcLineChars characters and
/// noting whether more stood on it; false at the end of the input.
bool ReadLine(TextInput* input, std::string* line, bool* cut) {
  line->clear();
  *cut = false;
  int c = input->Get();
  if (c == TextInput::kEnd) return false;
  for (; c != TextInput::kEnd && c != '\n'; c = input->Get()) {
    if (line->size() < kIpcLineChars)
      *line += static_cast<char>(c);
    else
      *cut = true;
  }
  return true;
}

}  // namespace

NameTable::NameTable() : slots_(2 * kMaxIpcNames + 1, -1) {
  text_.reserve(kIpcNameBytes);
  entries_.reserve(kMaxIpcNames);
}

void NameTable::Clear() {
  for (const Entry& e : entries_) slots_[e.slot] = -1;
  text_.clear();
  entries_.clear();
}

std::size_t NameTable::SlotOf(const std::string& name) const {
  std::size_t k = static_cast<std::size_t>(HashOf(name.data(), name.size()) % slots_.size());
  for (;; k = (k + 1) % slots_.size()) {
    std::int32_t e = slots_[k];
    if (e < 0) return k;
    const Entry& entry = entries_[static_cast<std::size_t>(e)];
    if (entry.size == name.size() && std::memcmp(text_.data() + entry.start, name.data(), name.size()) == 0)
      return k;
  }
}

long NameTable::Find(const std::string& name) const { return slots_[SlotOf(name)]; }

long NameTable::Add(const std::string& name, std::uint32_t value) {
  if (entries_.size() == kMaxIpcNames || text_.size() + name.size() > kIpcNameBytes) return -1;
  std::size_t slot = SlotOf(name);
  entries_.push_back({static_cast<std::uint32_t>(text_.size()),
                      static_cast<std::uint32_t>(name.size()), value,
                      static_cast<std::uint32_t>(slot)});
  text_ += name;
  slots_[slot] = static_cast<std::int32_t>(entries_.size() - 1);
  return static_cast<long>(entries_.size() - 1);
}

std::string NameTable::Name(long index) const {
  const Entry& e = entries_[static_cast<std::size_t>(index)];
  return text_.substr(e.start, e.size);
}

IpcStorage::IpcStorage() {
  pins.reserve(kMaxIpcPins);
  line.reserve(kIpcLineChars);
}

bool ReadIpcD356(TextInput* input, IpcStorage* storage, NetSink* sink, ImportFailure* failure) {
  storage->pins.clear();
  storage->nets.Clear();
  storage->aliases.Clear();
  storage->texts.Clear();
  std::string& line = storage->line;
  long number = 0;
  bool cut = false, ended = false;
  auto fail = [failure, &number](const std::string& reason) {
    failure->line = number;
    failure->reason = reason;
    return false;
  };

  while (!ended && ReadLine(input, &line, &cut)) {
    ++number;
    if (line.empty() || line[0] == 'C') continue;  // comments
    if (line[0] == 'P') {
      const std::string key = Field(line, 3, line.find(' ', 3));
      if (key.compare(0, 5, "NNAME") != 0) continue;  // other parameters say nothing of nets
      if (cut) return fail("an alias line longer than 1024 characters");
      std::size_t value_at = line.find(' ', 3);
      const std::string text = value_at == std::string::npos ? "" : Field(line, value_at, line.size());
      if (text.empty()) return fail("the alias " + key + " stands for no name");
      long existing = storage->aliases.Find(key);
      if (existing >= 0) {
        if (storage->texts.Name(storage->aliases.Value(existing)) != text)
          return fail("the alias " + key + " is defined twice");
        continue;
      }
      if (storage->nets.Find(key) >= 0)
        return fail("the alias " + key + " is defined after records use it");
      long t = storage->texts.Find(text);
      if (t < 0) t = storage->texts.Add(text, 0);
      if (t < 0 || storage->aliases.Add(key, static_cast<std::uint32_t>(t)) < 0)
        return fail("more aliases than the converter holds (49999, 2 MB of names)");
      continue;
    }
    if (line.compare(0, 3, "999") == 0) {
      ended = true;
      continue;
    }
    if (line[0] < '0' || line[0] > '9' || line.size() < 3 || line[1] < '0' || line[1] > '9' ||
        line[2] < '0' || line[2] > '9')
      return fail("not an IPC-D-356 record: \"" + Printable(line.substr(0, 20)) + "\"");
    if (line.compare(0, 3, "317") != 0 && line.compare(0, 3, "327") != 0) continue;

    // Columns 4-17 the net, 21-26 the reference, 27 "-", 28-31 the pin.
    if (line.size() < 21) return fail("a " + line.substr(0, 3) + " record without its reference");
    std::string net = Field(line, 3, 17);
    const std::string ref = Field(line, 20, 26);
    const std::string pin = Field(line, 27, 31);
    if (ref.empty() || ref == "VIA" || net.empty() || net == "N/C") continue;
    long alias = storage->aliases.Find(net);
    if (alias >= 0) net = storage->texts.Name(storage->aliases.Value(alias));
    long index = storage->nets.Find(net);
    if (index < 0) index = storage->nets.Add(net, static_cast<std::uint32_t>(number));
    if (index < 0) return fail("more nets than the converter holds (49999, 2 MB of names)");
    const std::string node = ref + "-" + pin;
    // The sink checks the node as it will write it.
    if (!NetSink::CheckNode(node.data(), node.size(), net, number, failure)) return false;
    if (storage->pins.size() == kMaxIpcPins) return fail("more than 200000 pins");
    IpcStorage::Pin p;
    p.net = static_cast<std::uint32_t>(index);
    p.order = static_cast<std::uint32_t>(storage->pins.size());
    p.size = static_cast<std::uint8_t>(node.size());
    std::memcpy(p.node, node.data(), node.size());
    storage->pins.push_back(p);
  }
  if (input->failed()) {
    failure->read_error = true;
    failure->reason = input->ErrorText();
    return false;
  }
  if (!ended) return fail("the file ends without its 999 record");

  // Net by net in the order of first appearance, each net's pins in file order.
  std::vector<IpcStorage::Pin>& pins = storage->pins;
  std::sort(pins.begin(), pins.end(), [](const IpcStorage::Pin& a, const IpcStorage::Pin& b) {
    return a.net != b.net ? a.net < b.net : a.order < b.order;
  });
  for (std::size_t k = 0; k < pins.size();) {
    const long net = static_cast<long>(pins[k].net);
    sink->BeginNet(storage->nets.Name(net), static_cast<long>(storage->nets.Value(net)));
    for (; k < pins.size() && static_cast<long>(pins[k].net) == net; ++k)
      if (!sink->AddNode(pins[k].node, pins[k].size, 0, failure)) return false;
    if (!sink->EndNet(failure)) return false;
  }
  return true;
}

}  // namespace wrl_import
