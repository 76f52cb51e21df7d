#include "ipc_records.h"

#include <algorithm>
#include <cstring>

namespace wrl_import {

namespace {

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
    if (v < 100000000L) v = v * 10 + (line[k] - '0');  // nine digits: more than any board has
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
    if (Number(line.substr(0, std::min<std::size_t>(line.size(), 37)), &k, &drill))
      r->drill = drill;
    r->plated = at(37) == 'P';
  }
  // Columns 39-41: "A" and the access code's number.
  std::size_t k = 41;
  if (at(38) == 'A' && IsDigit(at(39)) && IsDigit(at(40)))
    r->access = (at(39) - '0') * 10 + (at(40) - '0');
  if (!(r->access >= 0 && at(41) == 'X')) {
    // A record whose columns have slipped: the first "A" and two digits
    // from column 32 on with the position's "X" right after them.
    for (std::size_t a = line.find('A', 31); a != std::string_view::npos; a = line.find('A', a + 1))
      if (a + 3 < line.size() && IsDigit(line[a + 1]) && IsDigit(line[a + 2]) &&
          line[a + 3] == 'X') {
        r->access = (line[a + 1] - '0') * 10 + (line[a + 2] - '0');
        k = a + 3;
        break;
      }
  }
  if (r->access == 0)
    r->side = IpcSide::kBoth;
  else if (r->access == 1)
    r->side = IpcSide::kTop;
  else if (r->access > 1)
    r->side = IpcSide::kBottom;
  else
    r->side = r->code == 317 ? IpcSide::kBoth : IpcSide::kTop;
  // Columns 42-57 the position, then the feature's size and rotation.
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

/// Adds the points of an outline's line, from `from` on: each word of "X"
/// and "Y" values (words apart by blanks or "*") is one point, and a value
/// that a word leaves out keeps the last one. Stops at anything else.
void ReadOutlinePoints(std::string_view line, std::size_t from, IpcRecordStorage* s, bool* cut,
                       IpcPoint* last) {
  bool in_word = false;
  auto flush = [s, cut, last, &in_word]() {
    if (!in_word) return;
    in_word = false;
    if (s->outline.size() < kMaxIpcOutlinePoints)
      s->outline.push_back(*last);
    else
      *cut = true;
  };
  std::size_t k = from;
  while (k < line.size()) {
    const char c = line[k];
    if (c == ' ' || c == '*') {
      flush();
      ++k;
      continue;
    }
    long value = 0;
    if ((c == 'X' || c == 'Y') && Tagged(line, c, &k, &value)) {
      (c == 'X' ? last->x : last->y) = value;
      in_word = true;
      continue;
    }
    break;
  }
  flush();
}

/// The short key that Allegro and KiCad use in records for "NNAMEm0000":
/// one letter and digits.
bool IsShortKey(std::string_view name) {
  if (name.size() < 2 ||
      !((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z')))
    return false;
  for (std::size_t k = 1; k < name.size(); ++k)
    if (!IsDigit(name[k])) return false;
  return true;
}

/// A record name that is most likely such a key: "m" or "M" and four digits or more.
bool LooksLikeShortKey(std::string_view name) {
  return name.size() >= 5 && (name[0] == 'm' || name[0] == 'M') && IsShortKey(name);
}

/// Reads the alias of a "P  NNAME..." line, or of a comment line in that
/// form (`comment`), which is left out, with a warning, where it cannot be
/// taken.
bool DefineAlias(std::string_view line, long number, bool cut, bool comment,
                 IpcRecordStorage* storage, IpcRecordHandler* handler, ImportFailure* failure) {
  auto fail = [failure, number](const std::string& reason) {
    failure->line = number;
    failure->reason = reason;
    return false;
  };
  auto leave_out = [handler, number](const std::string& why) {
    handler->OnWarning(IpcWarning::kIgnoredAlias, number, why);
    return true;
  };
  const std::size_t blank = line.find(' ', 3);
  const std::string_view key = Field(line, 3, blank);
  if (cut) {
    if (comment) return leave_out("a comment line longer than 1024 characters, left out");
    return fail("an alias line longer than 1024 characters");
  }
  const std::string_view text =
      blank == std::string_view::npos ? std::string_view() : Field(line, blank, line.size());
  if (text.empty()) {
    if (comment) return true;  // a comment after all
    return fail("the alias " + std::string(key) + " stands for no name");
  }
  const long existing = storage->aliases.Find(key);
  if (existing >= 0) {
    const std::string_view held =
        storage->texts.Name(storage->defined[storage->aliases.Value(existing)].text);
    if (held == text) return true;
    if (comment)
      return leave_out("the alias " + std::string(key) + " in this comment line is left out: it " +
                       "already stands for \"" + Printable(std::string(held)) + "\"");
    return fail("the alias " + std::string(key) + " is defined twice");
  }
  std::string_view short_key = key.substr(5);
  if (!IsShortKey(short_key) || storage->aliases.Find(short_key) >= 0)
    short_key = std::string_view();
  if (storage->unresolved.Find(key) >= 0 ||
      (!short_key.empty() && storage->unresolved.Find(short_key) >= 0))
    return fail("the alias " + std::string(key) + " is defined after records use it");
  bool added = false;
  const long t = storage->texts.FindOrAdd(text, 0, &added);
  const std::uint32_t index = static_cast<std::uint32_t>(storage->defined.size());
  const long k = t < 0 ? -1 : storage->aliases.Add(key, index);
  if (k < 0 || (!short_key.empty() && storage->aliases.Add(short_key, index) < 0))
    return fail("more aliases than the converter holds (49999, 2 MB of names)");
  IpcRecordStorage::Alias a;
  a.text = static_cast<std::uint32_t>(t);
  a.key = static_cast<std::uint32_t>(k);
  a.line = number;
  storage->defined.push_back(a);
  IpcAlias alias;
  alias.line = number;
  alias.key = key;
  alias.name = storage->texts.Name(t);
  handler->OnAlias(alias);
  return true;
}

}  // namespace

IpcRecordStorage::IpcRecordStorage() {
  defined.reserve(kMaxIpcNames);
  outline.reserve(1024);
}

bool ReadIpcRecords(LineInput* input, IpcRecordStorage* storage, IpcRecordHandler* handler,
                    ImportFailure* failure) {
  storage->aliases.Clear();
  storage->texts.Clear();
  storage->unresolved.Clear();
  storage->defined.clear();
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
  bool outline_cut = false;
  IpcPoint last = {0, 0};
  auto end_outline = [&]() {
    if (outline_line == 0) return;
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

  const bool wants_pads = handler->WantsPads();
  IpcTestRecord record;
  while (!ended && input->ReadLine(storage->line, kIpcLineChars, &size, &cut)) {
    ++number;
    const std::string_view line(storage->line, size);
    if (line.empty()) continue;
    if (line[0] == 'C') {
      // A comment, or an alias that a layout tool wrote as one.
      if (line.size() > 9 && line.compare(1, 7, "  NNAME") == 0 && line[8] != ' ') {
        if (!DefineAlias(line, number, cut, true, storage, handler, failure)) return false;
      }
      continue;
    }
    if (line[0] == 'P') {
      const std::size_t blank = line.find(' ', 3);
      const std::string_view key = Field(line, 3, blank);
      if (key == "UNITS") {
        IpcUnits units;
        units.text =
            blank == std::string_view::npos ? std::string_view() : Field(line, blank, line.size());
        if (units.text == "SI" || StartsWith(units.text, "CUST 1")) {
          units.system = IpcUnits::System::kMillimetre;
          units.step = 0.001;
        }
        units.radians = StartsWith(units.text, "CUST 2");
        handler->OnUnits(units);
        continue;
      }
      if (!StartsWith(key, "NNAME")) continue;  // other parameters say nothing of nets
      if (!DefineAlias(line, number, cut, false, storage, handler, failure)) return false;
      continue;
    }
    if (StartsWith(line, "089")) {
      if (outline_line != 0) ReadOutlinePoints(line, 3, storage, &outline_cut, &last);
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
      outline_cut = false;
      last = {0, 0};
      ReadOutlinePoints(line, k, storage, &outline_cut, &last);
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
      if (StartsWith(record.net, "NNAME") || IsShortKey(record.net)) {
        const long alias = storage->aliases.Find(record.net);
        if (alias >= 0) {
          IpcRecordStorage::Alias& a = storage->defined[storage->aliases.Value(alias)];
          a.used = true;
          record.net = storage->texts.Name(a.text);
        } else {
          bool added = false;
          storage->unresolved.FindOrAdd(record.net, static_cast<std::uint32_t>(number), &added);
        }
      }
    }
    if (wants_pads) ReadPad(line, &record);
    if (!handler->OnTestRecord(record, failure)) return false;
  }
  end_outline();
  if (input->failed()) {
    failure->read_error = true;
    failure->reason = input->ErrorText();
    return false;
  }
  if (!ended) return fail("the file ends without its 999 record");
  for (const IpcRecordStorage::Alias& a : storage->defined)
    if (!a.used)
      handler->OnWarning(IpcWarning::kUnusedAlias, a.line,
                         "the alias " + std::string(storage->aliases.Name(a.key)) + " (\"" +
                             Printable(std::string(storage->texts.Name(a.text))) +
                             "\") is used by no record");
  for (std::size_t k = 0; k < storage->unresolved.size(); ++k) {
    const std::string_view name = storage->unresolved.Name(static_cast<long>(k));
    if (StartsWith(name, "NNAME") || LooksLikeShortKey(name))
      handler->OnWarning(IpcWarning::kUndefinedAlias,
                         static_cast<long>(storage->unresolved.Value(static_cast<long>(k))),
                         "net \"" + Printable(std::string(name)) +
                             "\" has the form of an alias, but no alias of that name is defined");
  }
  return true;
}

}  // namespace wrl_import
