// Reads the lines of a wire list under the text conventions: every CR is
// dropped, a Ctrl-Z byte ends the input, a line ends at its LF, and at most
// 79 characters of a line are kept.
#ifndef BRAX_WIRE_LINE_READER_H_
#define BRAX_WIRE_LINE_READER_H_

#include <cstddef>

#include "text_io.h"

namespace brax {

constexpr int kMaxLineChars = 79;

/// Blanks put after the characters of a padded line, so that fixed windows
/// can be copied from a short line as if it were filled out with spaces.
constexpr int kLinePadding = 24;

/// One line as read: `length` characters without the LF. A line that stood
/// whole in the reader's block, without a CR but the one before its LF, is
/// left there (`text` points into the block, valid until the next read);
/// any other line is put together in `copy` and padded.
struct WireLine {
  const unsigned char* text = nullptr;
  int length = 0;
  bool padded = false;  ///< at least kLinePadding blanks follow the characters
  unsigned char copy[kMaxLineChars + kLinePadding];

  /// Makes the line padded: copies it out of the block where it is there.
  void Pad();
};

enum class ReadStatus { kLine, kEnd, kError };

class WireLineReader {
 public:
  explicit WireLineReader(ByteSource* source) : source_(source) {}

  /// The next line, in the reader's block where it can be, padded where
  /// it had to be put together. A line longer than 79 characters keeps its first 79;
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
