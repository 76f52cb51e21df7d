#include "wire_line_reader.h"

#include <cerrno>
#include <cstring>

namespace brax {

namespace {
constexpr char kCtrlZ = 26;
}  // namespace

long FileByteSource::Read(char* buffer, std::size_t size) {
  errno = 0;
  std::size_t got = std::fread(buffer, 1, size, file_);
  if (got == 0 && std::ferror(file_)) {
    error_ = std::strerror(errno != 0 ? errno : EIO);
    return -1;
  }
  return static_cast<long>(got);
}

long TextByteSource::Read(char* buffer, std::size_t size) {
  std::size_t n = text_.size() - pos_;
  if (n > size) n = size;
  std::memcpy(buffer, text_.data() + pos_, n);
  pos_ += n;
  return static_cast<long>(n);
}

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
    char c = buffer_[pos_++];
    if (c == kCtrlZ) {
      ended_ = true;
      pos_ = filled_;
      break;
    }
    if (c == '\r') continue;
    if (c == '\n') return ReadStatus::kLine;
    any = true;
    if (line->length < kMaxLineChars)
      line->text[line->length++] = static_cast<unsigned char>(c);
  }
  if (failed_) return ReadStatus::kError;
  return any ? ReadStatus::kLine : ReadStatus::kEnd;
}

}  // namespace brax
