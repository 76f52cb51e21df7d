// Lays out nets as wire list lines: two nodes to a line, the net name on the
// first line only. Every LF written becomes CR LF on disk.
#ifndef FENMARK_WIRE_LIST_WRITER_H_
#define FENMARK_WIRE_LIST_WRITER_H_

#include <cstddef>

#include "text_io.h"

namespace fenmark {

/// Minimum widths of the wire list columns; longer values are written whole.
constexpr std::size_t kNameColumn = 23;
constexpr std::size_t kFirstNodeColumn = 19;
constexpr std::size_t kSecondNodeColumn = 20;

/// Wire list output: the block writer of text_io (LF written as CR LF, the
/// first failure kept, an opened target replaced only once complete) with
/// the padded fields the columns are made of.
class WireListWriter : public BlockWriter {
 public:
  using BlockWriter::BlockWriter;

  /// `text` left-aligned in a field of at least `width` characters.
  void PutPadded(const char* text, std::size_t size, std::size_t width);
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

/// Writes one wire list line: the name (blank after a net's first line),
/// the first node and, where `second` is not null, the second.
void WriteNetLine(WireListWriter* out, const NetName& name, const char* first,
                  std::size_t first_length, const char* second, std::size_t second_length);

}  // namespace fenmark

#endif  // FENMARK_WIRE_LIST_WRITER_H_
