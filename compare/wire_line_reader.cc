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
  // A Ctrl-Z ends the input: the bytes from it on are never looked at.
  const void* stop = std::memchr(buffer_, kCtrlZ, filled_);
  if (stop != nullptr) {
    filled_ = static_cast<std::size_t>(static_cast<const char*>(stop) - buffer_);
    ended_ = true;
  }
  return true;
}

ReadStatus WireLineReader::Next(WireLine* line) {
  // The common case: the whole line in the buffer, at most one CR and that
  // just before its LF. It is copied in one step.
  const char* start = buffer_ + pos_;
  const std::size_t avail = filled_ - pos_;
  const char* lf = static_cast<const char*>(std::memchr(start, '\n', avail));
  if (lf != nullptr) {
    std::size_t size = static_cast<std::size_t>(lf - start);
    if (size > 0 && lf[-1] == '\r') --size;
    if (std::memchr(start, '\r', size) == nullptr) {
      const std::size_t keep = size < kMaxLineChars ? size : kMaxLineChars;
      std::memcpy(line->text, start, keep);
      std::memset(line->text + keep, ' ', kLinePadding);
      line->length = static_cast<int>(keep);
      pos_ += static_cast<std::size_t>(lf - start) + 1;
      return ReadStatus::kLine;
    }
  }
  const ReadStatus status = Assemble(line);
  std::memset(line->text + line->length, ' ', kLinePadding);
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
        std::memcpy(line->text + line->length, start + i, keep);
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
