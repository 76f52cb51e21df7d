// Reads the lines of a wire list under the text conventions: every CR is
// dropped, a Ctrl-Z byte ends the input, a line ends at its LF, and at most
// 79 characters of a line are kept.
#ifndef BRAX_WIRE_LINE_READER_H_
#define BRAX_WIRE_LINE_READER_H_

#include <cstddef>

#include "text_io.h"

namespace brax {

constexpr int kMaxLineChars = 79;

/// Blanks kept after the characters of every line, so that fixed windows
/// can be copied from a short line as if it were filled out with spaces.
constexpr int kLinePadding = 24;

/// One line as read: its characters without the LF, then at least
/// kLinePadding blanks.
struct WireLine {
  unsigned char text[kMaxLineChars + kLinePadding];
  int length = 0;
};

enum class ReadStatus { kLine, kEnd, kError };

class WireLineReader {
 public:
  explicit WireLineReader(ByteSource* source) : source_(source) {}

  /// The next line. A line longer than 79 characters keeps its first 79;
  /// the rest of it, up to its LF, is passed over, so that it is never taken
  /// for a line of its own. A last line without LF is a line.
  ReadStatus Next(WireLine* line);

 private:
  bool Fill();
  ReadStatus Assemble(WireLine* line);

  ByteSource* source_;
  char buffer_[1 << 16];
  std::size_t pos_ = 0;
  std::size_t filled_ = 0;
  bool ended_ = false;
  bool failed_ = false;
};

}  // namespace brax

#endif  // BRAX_WIRE_LINE_READER_H_
