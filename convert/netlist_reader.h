// Reads a netlist under the text conventions: every CR is dropped, a Ctrl-Z
// byte ends the input, and each read takes at most 126 characters, the line
// feed included, so that a longer line comes in pieces.
#ifndef FENMARK_NETLIST_READER_H_
#define FENMARK_NETLIST_READER_H_

#include <cstddef>

#include "text_io.h"

namespace fenmark {

/// Characters of one read, the line feed included.
constexpr int kMaxPieceChars = 126;

/// One read: up to 126 characters; only the last piece of a line ends in LF.
struct Piece {
  char text[kMaxPieceChars + 2];  // the characters and a terminating zero byte
  int length = 0;
  bool ends_line() const { return length > 0 && text[length - 1] == '\n'; }
};

enum class ReadStatus { kPiece, kEnd, kError };

class NetlistReader {
 public:
  explicit NetlistReader(ByteSource* source) : source_(source) {}
  ReadStatus Next(Piece* piece);

 private:
  bool Fill();

  ByteSource* source_;
  char buffer_[1 << 16];
  std::size_t pos_ = 0;
  std::size_t filled_ = 0;
  bool ended_ = false;
  bool failed_ = false;
};

}  // namespace fenmark

#endif  // FENMARK_NETLIST_READER_H_
