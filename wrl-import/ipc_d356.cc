#include "ipc_d356.h"

#include <algorithm>
#include <cstring>

namespace wrl_import {

namespace {

/// A hash of `size` bytes taken eight at a time.
std::uint64_t HashOf(const char* text, std::size_t size) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ size;
  std::size_t k = 0;
  for (; k + 8 <= size; k += 8) {
    std::uint64_t w;
    std::memcpy(&w, text + k, 8);
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  std::uint64_t w = 0;
  for (std::size_t j = 0; k + j < size; ++j)
    w |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[k + j])) << (8 * j);
  h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 29);
}

/// The characters of `line` from `from` up to `to`, without the blanks around them.
std::string_view Field(std::string_view line, std::size_t from, std::size_t to) {
  if (from >= line.size()) return std::string_view();
  to = std::min(to, line.size());
  while (from < to && line[from] == ' ') ++from;
  while (to > from && line[to - 1] == ' ') --to;
  return line.substr(from, to - from);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool StartsWith(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
}

/// Reads a number at `*at` of `line`: blanks, an optional sign, blanks and
/// digits. False, with `*at` unchanged, when no digit stands there.
bool Number(std::string_view line, std::size_t* at, long* value) {
  std::size_t k = *at;
  while (k < line.size() && line[k] == ' ') ++k;
  bool negative = false;
  if (k < line.size() && (line[k] == '+' || line[k] == '-')) negative = line[k++] == '-';
  while (k < line.size() && line[k] == ' ') ++k;
  if (k == line.size() || !IsDigit(line[k])) return false;
  long v = 0;
  for (; k < line.size() && IsDigit(line[k]); ++k)
    if (v < 100000000000L) v = v * 10 + (line[k] - '0');  // more digits than any board has
  *value = negative ? -v : v;
  *at = k;
  return true;
}

/// A letter and the number after it at `*at`.
bool Tagged(std::string_view line, char tag, std::size_t* at, long* value) {
  if (*at >= line.size() || line[*at] != tag) return false;
  std::size_t k = *at + 1;
  if (!Number(line, &k, value)) return false;
  *at = k;
  return true;
}

/// The fields of a 317 or 327 record after its name columns.
void ReadPad(std::string_view line, IpcTestRecord* r) {
  auto at = [line](std::size_t k) { return k < line.size() ? line[k] : ' '; };
  // Columns 33-38: "D", the diameter, "P" or "U".
  if (at(32) == 'D') {
    r->hole = true;
    std::size_t k = 33;
    long drill = 0;
    if (Number(line.substr(0, std::min<std::size_t>(line.size(), 37)), &k, &drill)) r->drill = drill;
    r->plated = at(37) == 'P';
  }
  // Columns 39-41: "A" and the access code's number.
  if (at(38) == 'A' && IsDigit(at(39)) && IsDigit(at(40))) r->access = (at(39) - '0') * 10 + (at(40) - '0');
  if (r->access == 0)
    r->side = IpcSide::kBoth;
  else if (r->access == 1)
    r->side = IpcSide::kTop;
  else if (r->access > 1)
    r->side = IpcSide::kBottom;
  else
    r->side = r->code == 317 ? IpcSide::kBoth : IpcSide::kTop;
  // Columns 42-57 the position, then the feature's size and rotation.
  std::size_t k = 41;
  long x = 0, y = 0;
  if (!Tagged(line, 'X', &k, &x) || !Tagged(line, 'Y', &k, &y)) return;
  r->has_position = true;
  r->x = x;
  r->y = y;
  long w = 0, h = 0, rot = 0;
  if (!Tagged(line, 'X', &k, &w)) return;
  r->width = w;
  if (!Tagged(line, 'Y', &k, &h)) return;
  r->height = h;
  if (Tagged(line, 'R', &k, &rot)) r->rotation = static_cast<int>(rot);
}

/// Adds the points of an outline's line, from `from` on: "X" and "Y" values
/// apart by blanks or "*"; a value left out keeps the last one. Stops at
/// anything else.
void ReadOutlinePoints(std::string_view line, std::size_t from, IpcRecordStorage* s, bool* cut,
                       IpcPoint* last, bool* has_x, bool* has_y) {
  std::size_t k = from;
  auto flush = [s, cut, last]() {
    if (s->outline.size() < kMaxIpcOutlinePoints)
      s->outline.push_back(*last);
    else
      *cut = true;
  };
  while (k < line.size()) {
    const char c = line[k];
    if (c == ' ' || c == '*') {
      ++k;
      continue;
    }
    long value = 0;
    if (c == 'X' && Tagged(line, 'X', &k, &value)) {
      if (*has_x) {
        flush();
        *has_y = false;
      }
      last->x = value;
      *has_x = true;
      continue;
    }
    if (c == 'Y' && Tagged(line, 'Y', &k, &value)) {
      if (*has_y) {
        flush();
        *has_x = false;
      }
      last->y = value;
      *has_y = true;
      continue;
    }
    break;
  }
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

std::size_t NameTable::SlotOf(std::string_view name) const {
  std::size_t k = static_cast<std::size_t>(HashOf(name.data(), name.size()) % slots_.size());
  for (;; k = (k + 1) % slots_.size()) {
    std::int32_t e = slots_[k];
    if (e < 0) return k;
    const Entry& entry = entries_[static_cast<std::size_t>(e)];
    if (entry.size == name.size() && std::memcmp(text_.data() + entry.start, name.data(), name.size()) == 0)
      return k;
  }
}

long NameTable::Find(std::string_view name) const { return slots_[SlotOf(name)]; }

long NameTable::FindOrAdd(std::string_view name, std::uint32_t value, bool* added) {
  const std::size_t slot = SlotOf(name);
  *added = false;
  if (slots_[slot] >= 0) return slots_[slot];
  if (entries_.size() == kMaxIpcNames || text_.size() + name.size() > kIpcNameBytes) return -1;
  entries_.push_back({static_cast<std::uint32_t>(text_.size()),
                      static_cast<std::uint32_t>(name.size()), value,
                      static_cast<std::uint32_t>(slot)});
  text_.append(name.data(), name.size());
  slots_[slot] = static_cast<std::int32_t>(entries_.size() - 1);
  *added = true;
  return static_cast<long>(entries_.size() - 1);
}

long NameTable::Add(std::string_view name, std::uint32_t value) {
  bool added = false;
  return FindOrAdd(name, value, &added);
}

std::string_view NameTable::Name(long index) const {
  const Entry& e = entries_[static_cast<std::size_t>(index)];
  return std::string_view(text_.data() + e.start, e.size);
}

IpcRecordStorage::IpcRecordStorage() {
  alias_used.reserve(kMaxIpcNames);
  outline.reserve(1024);
}

bool ReadIpcRecords(TextInput* input, IpcRecordStorage* storage, IpcRecordHandler* handler,
                    ImportFailure* failure) {
  storage->aliases.Clear();
  storage->texts.Clear();
  storage->unresolved.Clear();
  storage->alias_used.clear();
  storage->outline.clear();
  long number = 0;
  std::size_t size = 0;
  bool cut = false, ended = false;
  auto fail = [failure, &number](const std::string& reason) {
    failure->line = number;
    failure->reason = reason;
    return false;
  };

  // The outline being read: its 389 record and the 089 records after it.
  long outline_line = 0;
  bool outline_cut = false, has_x = false, has_y = false;
  IpcPoint last = {0, 0};
  auto end_outline = [&]() {
    if (outline_line == 0) return;
    if (has_x || has_y) {
      if (storage->outline.size() < kMaxIpcOutlinePoints)
        storage->outline.push_back(last);
      else
        outline_cut = true;
    }
    IpcOutline o;
    o.line = outline_line;
    o.kind = storage->outline_kind;
    o.points = storage->outline.data();
    o.count = storage->outline.size();
    o.cut = outline_cut;
    handler->OnOutline(o);
    outline_line = 0;
    storage->outline.clear();
  };

  IpcTestRecord record;
  while (!ended && input->ReadLine(storage->line, kIpcLineChars, &size, &cut)) {
    ++number;
    const std::string_view line(storage->line, size);
    if (line.empty() || line[0] == 'C') continue;  // comments
    if (line[0] == 'P') {
      const std::size_t blank = line.find(' ', 3);
      const std::string_view key = Field(line, 3, blank);
      if (key == "UNITS") {
        IpcUnits units;
        units.text = blank == std::string_view::npos ? std::string_view() : Field(line, blank, line.size());
        if (units.text == "SI" || StartsWith(units.text, "CUST 1")) {
          units.system = IpcUnits::System::kMillimetre;
          units.step = 0.001;
        }
        units.radians = StartsWith(units.text, "CUST 2");
        handler->OnUnits(units);
        continue;
      }
      if (!StartsWith(key, "NNAME")) continue;  // other parameters say nothing of nets
      if (cut) return fail("an alias line longer than 1024 characters");
      const std::string_view text =
          blank == std::string_view::npos ? std::string_view() : Field(line, blank, line.size());
      if (text.empty()) return fail("the alias " + std::string(key) + " stands for no name");
      long existing = storage->aliases.Find(key);
      if (existing >= 0) {
        if (storage->texts.Name(storage->aliases.Value(existing)) != text)
          return fail("the alias " + std::string(key) + " is defined twice");
        continue;
      }
      if (storage->unresolved.Find(key) >= 0)
        return fail("the alias " + std::string(key) + " is defined after records use it");
      bool added = false;
      long t = storage->texts.FindOrAdd(text, 0, &added);
      if (t < 0 || storage->aliases.Add(key, static_cast<std::uint32_t>(t)) < 0)
        return fail("more aliases than the converter holds (49999, 2 MB of names)");
      storage->alias_used.push_back(0);
      IpcAlias alias;
      alias.line = number;
      alias.key = key;
      alias.name = storage->texts.Name(t);
      handler->OnAlias(alias);
      continue;
    }
    if (StartsWith(line, "089")) {
      if (outline_line != 0) ReadOutlinePoints(line, 3, storage, &outline_cut, &last, &has_x, &has_y);
      continue;
    }
    end_outline();
    if (StartsWith(line, "999")) {
      ended = true;
      continue;
    }
    if (line.size() < 3 || !IsDigit(line[0]) || !IsDigit(line[1]) || !IsDigit(line[2]))
      return fail("not an IPC-D-356 record: \"" +
                  Printable(std::string(line.substr(0, std::min<std::size_t>(20, line.size())))) +
                  "\"");
    if (StartsWith(line, "389")) {
      std::size_t k = 3;
      while (k < line.size() && line[k] != ' ' && line[k] != 'X' && line[k] != 'Y') ++k;
      storage->outline_kind.assign(line.data() + 3, k - 3);
      outline_line = number;
      outline_cut = has_x = has_y = false;
      last = {0, 0};
      ReadOutlinePoints(line, k, storage, &outline_cut, &last, &has_x, &has_y);
      continue;
    }
    const bool through = StartsWith(line, "317");
    if (!through && !StartsWith(line, "327")) continue;

    // Columns 4-17 the net, 21-26 the reference, 27 "-", 28-31 the pin.
    if (line.size() < 21)
      return fail("a " + std::string(line.substr(0, 3)) + " record without its reference");
    record = IpcTestRecord();
    record.line = number;
    record.code = through ? 317 : 327;
    record.written_net = Field(line, 3, 17);
    record.reference = Field(line, 20, 26);
    record.pin = Field(line, 27, 31);
    record.net = record.written_net == "N/C" ? std::string_view() : record.written_net;
    if (!record.net.empty()) {
      if (StartsWith(record.net, "NNAME")) {
        long alias = storage->aliases.Find(record.net);
        if (alias >= 0) {
          storage->alias_used[static_cast<std::size_t>(alias)] = 1;
          record.net = storage->texts.Name(storage->aliases.Value(alias));
        } else {
          bool added = false;
          storage->unresolved.FindOrAdd(record.net, static_cast<std::uint32_t>(number), &added);
        }
      }
    }
    ReadPad(line, &record);
    if (!handler->OnTestRecord(record, failure)) return false;
  }
  end_outline();
  if (input->failed()) {
    failure->read_error = true;
    failure->reason = input->ErrorText();
    return false;
  }
  if (!ended) return fail("the file ends without its 999 record");
  return true;
}

IpcStorage::IpcStorage() { pins.reserve(kMaxIpcPins); }

namespace {

/// Gathers the pins of the test records, net by net.
class PinGatherer : public IpcRecordHandler {
 public:
  explicit PinGatherer(IpcStorage* storage) : storage_(storage) {}

  bool OnTestRecord(const IpcTestRecord& r, ImportFailure* failure) override {
    if (r.reference.empty() || r.reference == "VIA" || r.net.empty()) return true;
    bool added = false;
    const long index = storage_->nets.FindOrAdd(r.net, static_cast<std::uint32_t>(r.line), &added);
    if (index < 0) return Fail(r.line, "more nets than the converter holds (49999, 2 MB of names)", failure);
    char node[kIpcLineChars];
    const std::size_t size = r.reference.size() + 1 + r.pin.size();
    std::memcpy(node, r.reference.data(), r.reference.size());
    node[r.reference.size()] = '-';
    std::memcpy(node + r.reference.size() + 1, r.pin.data(), r.pin.size());
    // The sink checks the node as it will write it.
    if (!NetSink::CheckNode(node, size, storage_->nets.Name(index), r.line, failure))
      return false;
    if (storage_->pins.size() == kMaxIpcPins) return Fail(r.line, "more than 200000 pins", failure);
    IpcStorage::Pin p;
    p.net = static_cast<std::uint32_t>(index);
    p.order = static_cast<std::uint32_t>(storage_->pins.size());
    p.size = static_cast<std::uint8_t>(size);
    std::memcpy(p.node, node, size);
    storage_->pins.push_back(p);
    return true;
  }

 private:
  static bool Fail(long line, const char* reason, ImportFailure* failure) {
    failure->line = line;
    failure->reason = reason;
    return false;
  }
  IpcStorage* storage_;
};

}  // namespace

bool ReadIpcD356(TextInput* input, IpcStorage* storage, NetSink* sink, ImportFailure* failure) {
  storage->pins.clear();
  storage->nets.Clear();
  PinGatherer gatherer(storage);
  if (!ReadIpcRecords(input, &storage->records, &gatherer, failure)) return false;

  // Net by net in the order of first appearance, each net's pins in file order.
  std::vector<IpcStorage::Pin>& pins = storage->pins;
  std::sort(pins.begin(), pins.end(), [](const IpcStorage::Pin& a, const IpcStorage::Pin& b) {
    return a.net != b.net ? a.net < b.net : a.order < b.order;
  });
  for (std::size_t k = 0; k < pins.size();) {
    const long net = static_cast<long>(pins[k].net);
    sink->BeginNet(std::string(storage->nets.Name(net)), static_cast<long>(storage->nets.Value(net)));
    for (; k < pins.size() && static_cast<long>(pins[k].net) == net; ++k)
      if (!sink->AddNode(pins[k].node, pins[k].size, 0, failure)) return false;
    if (!sink->EndNet(failure)) return false;
  }
  return true;
}

}  // namespace wrl_import
