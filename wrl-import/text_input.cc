#include "text_input.h"

#include <cerrno>
#include <cstring>

namespace wrl_import {

long FileInput::Read(char* buffer, std::size_t size) {
  errno = 0;
  std::size_t n = std::fread(buffer, 1, size, file_);
  if (n == 0 && std::ferror(file_)) {
    error_ = std::strerror(errno != 0 ? errno : EIO);
    return -1;
  }
  return static_cast<long>(n);
}

long StringInput::Read(char* buffer, std::size_t size) {
  std::size_t n = text_.size() - pos_ < size ? text_.size() - pos_ : size;
  std::memcpy(buffer, text_.data() + pos_, n);
  pos_ += n;
  return static_cast<long>(n);
}

bool TextInput::Fill() {
  if (ended_) return false;
  long n = source_->Read(buffer_, sizeof buffer_);
  if (n <= 0) {
    ended_ = true;
    failed_ = n < 0;
    pos_ = filled_ = 0;
    return false;
  }
  pos_ = 0;
  filled_ = static_cast<std::size_t>(n);
  return true;
}

}  // namespace wrl_import
