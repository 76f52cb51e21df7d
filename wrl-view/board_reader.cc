#include "board_reader.h"

#include <cstdlib>
#include <unordered_map>

namespace wrl_view {

namespace {

/// The characters of `line` from `from` up to `to`, without the blanks around them.
std::string Field(const std::string& line, std::size_t from, std::size_t to) {
  if (from >= line.size()) return std::string();
  if (to > line.size()) to = line.size();
  while (from < to && line[from] == ' ') ++from;
  while (to > from && line[to - 1] == ' ') --to;
  return line.substr(from, to - from);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// Reads a signed number that may have blanks between its sign and digits,
/// as the fixed columns pad them, starting at `*at`; moves `*at` past it.
bool ReadNumber(const std::string& line, std::size_t* at, long* value) {
  std::size_t k = *at;
  while (k < line.size() && line[k] == ' ') ++k;
  bool negative = false;
  if (k < line.size() && (line[k] == '-' || line[k] == '+')) {
    negative = line[k] == '-';
    ++k;
    while (k < line.size() && line[k] == ' ') ++k;
  }
  if (k >= line.size() || !IsDigit(line[k])) return false;
  long v = 0;
  for (; k < line.size() && IsDigit(line[k]); ++k) {
    if (v > 99999999) return false;  // no board is a kilometre wide
    v = v * 10 + (line[k] - '0');
  }
  *value = negative ? -v : v;
  *at = k;
  return true;
}

/// The side and position of a test record: its access code (columns 39-41,
/// "A00" through every layer, "A01" the top, any other the bottom) and the
/// X and Y after it.
bool ReadPlace(const std::string& line, char* side, long* x, long* y) {
  std::size_t a = 38;
  if (line.size() < 45 || line[a] != 'A' || !IsDigit(line[a + 1]) || !IsDigit(line[a + 2]) ||
      line[a + 3] != 'X') {
    // Tolerate a record whose columns have slipped: the first "Ann" followed by X.
    a = line.find('A', 31);
    while (a != std::string::npos && !(a + 3 < line.size() && IsDigit(line[a + 1]) &&
                                       IsDigit(line[a + 2]) && line[a + 3] == 'X'))
      a = line.find('A', a + 1);
    if (a == std::string::npos) return false;
  }
  const int layer = (line[a + 1] - '0') * 10 + (line[a + 2] - '0');
  *side = layer == 0 ? 'a' : layer == 1 ? 't' : 'b';
  std::size_t at = a + 4;
  if (!ReadNumber(line, &at, x)) return false;
  if (at >= line.size() || line[at] != 'Y') return false;
  ++at;
  return ReadNumber(line, &at, y);
}

/// The points of an outline record ("X0Y0 X22500 Y15000"): a coordinate that
/// is not given keeps the one before.
bool ReadOutline(const std::string& line, std::vector<BoardPoint>* points) {
  BoardPoint p = points->empty() ? BoardPoint() : points->back();
  std::size_t at = 20;
  bool any = false;
  while (at < line.size()) {
    const char c = line[at];
    if (c == ' ') {
      if (any) points->push_back(p);
      any = false;
      ++at;
      continue;
    }
    if (c != 'X' && c != 'Y') break;  // the rest of the record says nothing of the edge
    ++at;
    long v;
    if (!ReadNumber(line, &at, &v)) return false;
    (c == 'X' ? p.x : p.y) = v;
    any = true;
  }
  if (any) points->push_back(p);
  return true;
}

}  // namespace

bool ReadBoard(const std::string& text, Board* board, long* number, std::string* error) {
  *board = Board();
  std::unordered_map<std::string, std::string> aliases;
  std::unordered_map<std::string, std::size_t> nodes;  // "REF-PIN" to its pin
  std::unordered_map<std::string, bool> names;
  std::size_t pos = 0;
  *number = 0;
  bool ended = false, in_edge = false;
  auto fail = [error](const std::string& reason) {
    *error = reason;
    return false;
  };
  std::string line;
  while (!ended && pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    line.clear();
    for (std::size_t k = pos; k < end; ++k) {
      if (text[k] == 26) {  // Ctrl-Z ends the text
        end = text.size();
        break;
      }
      if (text[k] != '\r') line += text[k];
    }
    pos = end + 1;
    ++*number;
    if (line.empty() || line[0] == 'C') continue;  // comments
    if (line[0] == 'P') {
      const std::size_t space = line.find(' ', 3);
      const std::string key = Field(line, 3, space);
      const std::string value = space == std::string::npos ? "" : Field(line, space, line.size());
      if (key.compare(0, 5, "NNAME") == 0 && !value.empty()) {
        aliases[key] = value;
      } else if (key == "UNITS") {
        if (value == "CUST 1" || value == "SI") {
          board->mm_per_unit = 0.001;
          board->units = "0.001 mm";
        }
      }
      continue;
    }
    if (line.compare(0, 3, "999") == 0) {
      ended = true;
      continue;
    }
    if (line.size() < 3 || !IsDigit(line[0]) || !IsDigit(line[1]) || !IsDigit(line[2]))
      return fail("not an IPC-D-356 record: \"" + line.substr(0, 20) + "\"");
    const std::string type = line.substr(0, 3);
    if (type == "389") {
      in_edge = Field(line, 3, 17) == "BOARD_EDGE";
      if (in_edge) board->outline.emplace_back();
    }
    if ((type == "389" || type == "089") && in_edge) {
      if (board->outline.back().size() > kMaxOutlinePoints) continue;  // the rest left out
      if (!ReadOutline(line, &board->outline.back()))
        return fail("a board edge whose points cannot be read");
      continue;
    }
    if (type[0] != '0') in_edge = false;
    if (type != "317" && type != "327") continue;
    const std::string ref = Field(line, 20, 26);
    if (ref.empty() || ref == "VIA") continue;
    std::string net = Field(line, 3, 17);
    auto alias = aliases.find(net);
    if (alias != aliases.end()) net = alias->second;
    if (net == "N/C") net.clear();
    BoardPin pin;
    pin.net = net;
    pin.ref = ref;
    pin.pin = Field(line, 27, 31);
    pin.line = *number;
    if (!ReadPlace(line, &pin.side, &pin.x, &pin.y))
      return fail("a " + type + " record of " + ref + "-" + pin.pin + " without a position");
    const std::string node = ref + "-" + pin.pin;
    auto seen = nodes.find(node);
    if (seen != nodes.end()) {
      BoardPin& first = board->pins[seen->second];
      if (first.side != pin.side) first.side = 'a';
      if (first.net.empty()) first.net = pin.net;
      continue;
    }
    if (board->pins.size() == kMaxBoardPins) return fail("more than 200000 pins");
    if (!net.empty() && names.emplace(net, true).second && names.size() > kMaxBoardNames)
      return fail("more than 49999 nets");
    nodes.emplace(node, board->pins.size());
    board->pins.push_back(std::move(pin));
  }
  if (!ended) return fail("the file ends without its 999 record");
  std::vector<std::vector<BoardPoint>> kept;
  for (auto& polyline : board->outline)
    if (polyline.size() >= 2) kept.push_back(std::move(polyline));
  board->outline.swap(kept);
  return true;
}

}  // namespace wrl_view
