#include "wire_line_reader.h"

#include <cstring>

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
  return true;
}

ReadStatus WireLineReader::Next(WireLine* line) {
  line->length = 0;
  bool any = false;  // a byte of this line has been taken (CR aside)
  for (;;) {
    if (pos_ == filled_ && !Fill()) break;
    // Take the bytes up to the line end in one step where the stretch holds
    // no CR and no Ctrl-Z, which is nearly always.
    const char* start = buffer_ + pos_;
    const std::size_t avail = filled_ - pos_;
    const char* lf = static_cast<const char*>(std::memchr(start, '\n', avail));
    const std::size_t span = lf != nullptr ? static_cast<std::size_t>(lf - start) : avail;
    const char* stop = static_cast<const char*>(std::memchr(start, kCtrlZ, span));
    const std::size_t take = stop != nullptr ? static_cast<std::size_t>(stop - start) : span;
    for (std::size_t i = 0; i < take;) {
      const char* cr = static_cast<const char*>(std::memchr(start + i, '\r', take - i));
      const std::size_t run = cr != nullptr ? static_cast<std::size_t>(cr - start) - i : take - i;
      if (run > 0) {
        any = true;
        const std::size_t room = static_cast<std::size_t>(kMaxLineChars - line->length);
        const std::size_t keep = run < room ? run : room;
        std::memcpy(line->text + line->length, start + i, keep);
        line->length += static_cast<int>(keep);
      }
      i += run + (cr != nullptr ? 1 : 0);
    }
    if (stop != nullptr) {
      ended_ = true;
      pos_ = filled_;
      break;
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
