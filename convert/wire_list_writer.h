// Lays out nets as wire list lines: two nodes to a line, the net name on the
// first line only, every line ended by CR LF. The layout is made of the
// pieces below, which the converter's scanner also uses to write each node
// straight into its output block.
#ifndef FENMARK_WIRE_LIST_WRITER_H_
#define FENMARK_WIRE_LIST_WRITER_H_

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "text_io.h"

namespace fenmark {

/// Minimum widths of the wire list columns; longer values are written whole.
constexpr std::size_t kNameColumn = 23;
constexpr std::size_t kFirstNodeColumn = 19;
constexpr std::size_t kSecondNodeColumn = 20;
/// The longest node the writer takes, and the blanks laid under each node
/// field before its characters: the field, its fill and the blank after it.
constexpr std::size_t kMaxNodeChars = 39;
constexpr std::size_t kFieldBlanks = 40;

/// Wire list output: the block writer of text_io (LF written as CR LF, the
/// first failure kept, an opened target replaced only once complete).
class WireListWriter : public BlockWriter {
 public:
  /// Into `text`, as the tests write: nothing is written in place.
  explicit WireListWriter(std::string* text) : BlockWriter(text) {}
  /// Into an open stream, which is written in place.
  explicit WireListWriter(std::FILE* file) : BlockWriter(file), in_place_(true) {}
  WireListWriter() = default;

  /// Opens as BlockWriter::Open does, and tells whether a target that
  /// exists and is no regular file (a device, a pipe) is written in place.
  bool Open(const std::string& target) {
    std::string replace, error;
    in_place_ = text_io_platform::PlanOutput(target, &replace, &error) && replace.empty();
    return BlockWriter::Open(target);
  }

  /// True where what is handed on reaches a device or stream as it goes,
  /// so that its order among the run's other output shows.
  bool in_place() const { return in_place_; }

 private:
  bool in_place_ = false;
};

/// Room for a net name: at most 127 characters and a terminating zero byte.
struct NetName {
  static constexpr std::size_t kMaxChars = 127;
  char text[kMaxChars + 1] = {};
  std::size_t length = 0;  ///< names may hold any byte, a zero byte too

  void Clear() {
    length = 0;
    text[0] = '\0';
  }
};

/// The longest line: a name and two nodes of their longest, with the blanks
/// laid under the last field.
constexpr std::size_t kMaxWireLineBytes =
    2 + NetName::kMaxChars + 1 + kMaxNodeChars + 1 + kMaxNodeChars + kFieldBlanks + 4;

namespace layout {

extern const char kBlanks[64];

/// The start of a line at `line`: two blanks, the `length` characters of
/// `name` in the name column, one blank. Returns the first node's field.
inline char* LineStart(char* line, const char* name, std::size_t length) {
  std::memcpy(line, kBlanks, 2 + kNameColumn + 1);
  if (length > 0) std::memcpy(line + 2, name, length);
  const std::size_t width = length > kNameColumn ? length : kNameColumn;
  line[2 + width] = ' ';
  return line + 2 + width + 1;
}

/// Lays blanks under a node field, for its fill and the blank after it.
inline void BlankField(char* field) { std::memcpy(field, kBlanks, kFieldBlanks); }

/// After a first node of `length` characters in `field`: its fill and one
/// blank. Returns the second node's field.
inline char* FirstNodeEnd(char* field, std::size_t length) {
  return field + (length > kFirstNodeColumn ? length : kFirstNodeColumn) + 1;
}

/// After a second node of `length` characters: its fill, two blanks and the
/// line end. Returns the end of the line.
inline char* SecondNodeEnd(char* field, std::size_t length) {
  char* at = field + (length > kSecondNodeColumn ? length : kSecondNodeColumn);
  std::memcpy(at, "  \r\n", 4);
  return at + 4;
}

/// The end of a line of one node, at what FirstNodeEnd returned.
inline char* OneNodeLineEnd(char* at) {
  std::memcpy(at, "\r\n", 2);
  return at + 2;
}

}  // namespace layout

/// Writes one wire list line: the name (blank after a net's first line),
/// the first node and, where `second` is not null, the second. Names are
/// at most NetName::kMaxChars and nodes kMaxNodeChars characters long.
void WriteNetLine(WireListWriter* out, const NetName& name, const char* first,
                  std::size_t first_length, const char* second, std::size_t second_length);

}  // namespace fenmark

#endif  // FENMARK_WIRE_LIST_WRITER_H_
