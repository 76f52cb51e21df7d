#include "netlist_reader.h"

#include <cstring>

namespace fenmark {

namespace {
constexpr char kCtrlZ = 26;
}  // namespace

ReadStatus NetlistReader::Next(NetlistBlock* block) {
  // What followed the last line feed of the block before begins this one.
  if (taken_ > 0) {
    buffer_[taken_] = saved_;
    std::memmove(buffer_, buffer_ + taken_, filled_ - taken_);
    filled_ -= taken_;
    taken_ = 0;
  }
  const std::size_t kept = filled_;  // holds no line feed
  if (!ended_ && filled_ < kBlockBytes) {
    const long got = source_->Read(buffer_ + filled_, kBlockBytes - filled_);
    if (got < 0) return ReadStatus::kError;
    if (got == 0) {
      ended_ = true;
    } else {
      // A Ctrl-Z ends the input: the bytes from it on are never looked at.
      const std::size_t size = static_cast<std::size_t>(got);
      const void* stop = std::memchr(buffer_ + filled_, kCtrlZ, size);
      if (stop != nullptr) {
        filled_ = static_cast<std::size_t>(static_cast<const char*>(stop) - buffer_);
        ended_ = true;
      } else {
        filled_ += size;
      }
    }
  }
  if (filled_ == 0) return ReadStatus::kEnd;
  // Up to the last line feed; the whole buffer where the input has ended
  // or where a line fills it.
  std::size_t cut = filled_;
  if (!ended_) {
    while (cut > kept && buffer_[cut - 1] != '\n') --cut;
    if (cut == kept) cut = filled_;
  }
  taken_ = cut;
  // Scans read a few bytes past the line feed: past what was read they
  // find zeros. The rest of the buffer is kept for the next block, and the
  // byte under the line feed is put back then.
  std::memset(buffer_ + filled_, 0, kBlockSlack);
  saved_ = buffer_[cut];
  buffer_[cut] = '\n';
  block->begin = buffer_;
  block->end = buffer_ + cut;
  return ReadStatus::kBlock;
}

}  // namespace fenmark
