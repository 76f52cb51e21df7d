// Reads a netlist in blocks of whole lines: 1 MB at a time, cut after the
// last line feed, so that a line is split only where it is longer than a
// block or where the input ends without a line feed. A Ctrl-Z byte ends the
// input. Carriage returns are left in place: the scanner passes over them.
#ifndef FENMARK_NETLIST_READER_H_
#define FENMARK_NETLIST_READER_H_

#include <cstddef>
#include <memory>

#include "text_io.h"

namespace fenmark {

/// One block of the netlist: bytes [begin, end). Past `end` stand at least
/// kBlockSlack readable bytes, the first of them a line feed that belongs
/// to no line: a scan that looks for a line feed stops there at the latest.
struct NetlistBlock {
  const char* begin = nullptr;
  const char* end = nullptr;
};

enum class ReadStatus { kBlock, kEnd, kError };

class NetlistReader {
 public:
  static constexpr std::size_t kBlockBytes = 1 << 20;
  static constexpr std::size_t kBlockSlack = 64;

  /// `buffer` holds kBlockBytes + kBlockSlack bytes and outlives the reader.
  NetlistReader(ByteSource* source, char* buffer) : source_(source), buffer_(buffer) {}
  /// The next block; the one before it is no longer valid then.
  ReadStatus Next(NetlistBlock* block);

 private:
  ByteSource* source_;
  char* buffer_;
  std::size_t filled_ = 0;  ///< bytes in the buffer
  std::size_t taken_ = 0;   ///< of them, those handed out in the last block
  char saved_ = 0;          ///< the byte under the line feed past the end
  bool ended_ = false;
};

}  // namespace fenmark

#endif  // FENMARK_NETLIST_READER_H_
