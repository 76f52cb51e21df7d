#include "wire_line_reader.h"

#include <cstring>

#include "line_scan.h"

namespace brax {

namespace {
constexpr char kCtrlZ = 26;
}  // namespace

bool WireLineReader::Fill() {
  if (ended_) return false;
  long got = source_->Read(buffer_, sizeof buffer_);
  if (got <= 0) {
    ended_ = true;
    failed_ = got < 0;
    return false;
  }
  pos_ = 0;
  filled_ = static_cast<std::size_t>(got);
  // A Ctrl-Z ends the input: the bytes from it on are never looked at.
  const void* stop = std::memchr(buffer_, kCtrlZ, filled_);
  if (stop != nullptr) {
    filled_ = static_cast<std::size_t>(static_cast<const char*>(stop) - buffer_);
    ended_ = true;
  }
  return true;
}

void WireLine::Pad() {
  if (padded) return;
  std::memmove(copy, text, static_cast<std::size_t>(length));
  std::memset(copy + length, ' ', kLinePadding);
  text = copy;
  padded = true;
}

ReadStatus WireLineReader::Next(WireLine* line) {
  // The common case: the whole line in the block, at most one CR and that
  // just before its LF. One search finds its end, and the line stays where
  // it is.
  const char* start = buffer_ + pos_;
  const char* end = buffer_ + filled_;
  const char* stop = FindLineBreak(start, end);
  if (stop != end && (*stop == '\n' || (stop + 1 != end && stop[1] == '\n'))) {
    const std::size_t size = static_cast<std::size_t>(stop - start);
    line->text = reinterpret_cast<const unsigned char*>(start);
    line->length = static_cast<int>(size < kMaxLineChars ? size : kMaxLineChars);
    line->padded = false;
    pos_ = static_cast<std::size_t>(stop - buffer_) + (*stop == '\n' ? 1 : 2);
    return ReadStatus::kLine;
  }
  const ReadStatus status = Assemble(line);
  std::memset(line->copy + line->length, ' ', kLinePadding);
  line->text = line->copy;
  line->padded = true;
  return status;
}

ReadStatus WireLineReader::Assemble(WireLine* line) {
  line->length = 0;
  bool any = false;  // a byte of this line has been taken (CR aside)
  for (;;) {
    if (pos_ == filled_ && !Fill()) break;
    const char* start = buffer_ + pos_;
    const std::size_t avail = filled_ - pos_;
    const char* lf = static_cast<const char*>(std::memchr(start, '\n', avail));
    const std::size_t take = lf != nullptr ? static_cast<std::size_t>(lf - start) : avail;
    for (std::size_t i = 0; i < take;) {
      const char* cr = static_cast<const char*>(std::memchr(start + i, '\r', take - i));
      const std::size_t run = cr != nullptr ? static_cast<std::size_t>(cr - start) - i : take - i;
      if (run > 0) {
        any = true;
        const std::size_t room = static_cast<std::size_t>(kMaxLineChars - line->length);
        const std::size_t keep = run < room ? run : room;
        std::memcpy(line->copy + line->length, start + i, keep);
        line->length += static_cast<int>(keep);
      }
      i += run + (cr != nullptr ? 1 : 0);
    }
    pos_ += take;
    if (lf != nullptr) {
      ++pos_;
      return ReadStatus::kLine;
    }
  }
  if (failed_) return ReadStatus::kError;
  return any ? ReadStatus::kLine : ReadStatus::kEnd;
}

}  // namespace brax
