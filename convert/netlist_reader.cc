#include "netlist_reader.h"

#include <cerrno>
#include <cstring>

namespace fenmark {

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

ReadStatus NetlistReader::Next(Piece* piece) {
  piece->length = 0;
  while (piece->length < kMaxPieceChars) {
    if (pos_ == filled_) {
      if (ended_) break;
      long got = source_->Read(buffer_, sizeof buffer_);
      if (got <= 0) {
        ended_ = true;
        failed_ = got < 0;
        break;
      }
      pos_ = 0;
      filled_ = static_cast<std::size_t>(got);
    }
    char c = buffer_[pos_++];
    if (c == kCtrlZ) {
      ended_ = true;
      pos_ = filled_;
      break;
    }
    if (c == '\r') continue;
    piece->text[piece->length++] = c;
    if (c == '\n') break;
  }
  piece->text[piece->length] = '\0';
  if (failed_) return ReadStatus::kError;
  return piece->length > 0 ? ReadStatus::kPiece : ReadStatus::kEnd;
}

}  // namespace fenmark
