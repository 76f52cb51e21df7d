#include "view_io.h"

#include <cerrno>
#include <cstring>

namespace wrl_view {

namespace {
std::string ErrnoText() { return std::strerror(errno != 0 ? errno : EIO); }
}  // namespace

long FileByteSource::Read(char* buffer, std::size_t size) {
  errno = 0;
  std::size_t got = std::fread(buffer, 1, size, file_);
  if (got == 0 && std::ferror(file_)) {
    error_ = ErrnoText();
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

BlockWriter::~BlockWriter() {
  if (owns_file_) {
    Discard();
  } else {
    Flush();
  }
}

bool BlockWriter::Open(const std::string& target) {
  std::string reason;
  if (!text_io_platform::PlanOutput(target, &replace_, &reason)) {
    Fail(reason);
    return false;
  }
  if (replace_.empty()) {
    errno = 0;
    file_ = std::fopen(target.c_str(), "wb");
    if (file_ == nullptr) reason = ErrnoText();
  } else {
    file_ = text_io_platform::CreateBeside(replace_, &temp_, &reason);
  }
  if (file_ == nullptr) {
    Fail(reason);
    return false;
  }
  owns_file_ = true;
  // The writer buffers; the stream passes each block straight on.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  return true;
}

void BlockWriter::Put(const char* text, std::size_t size) {
  while (size > 0) {
    const char* lf = static_cast<const char*>(std::memchr(text, '\n', size));
    std::size_t run = lf != nullptr ? static_cast<std::size_t>(lf - text) : size;
    PutRun(text, run);
    if (lf == nullptr) return;
    if (kBlockBytes - used_ < 2) Flush();
    buffer_[used_++] = '\r';
    buffer_[used_++] = '\n';
    text += run + 1;
    size -= run + 1;
  }
}

void BlockWriter::Put(const char* text) { Put(text, std::strlen(text)); }

void BlockWriter::PutRun(const char* text, std::size_t size) {
  if (size <= kBlockBytes - used_) {
    std::memcpy(buffer_ + used_, text, size);
    used_ += size;
    return;
  }
  while (size > 0) {
    if (used_ == kBlockBytes) Flush();
    std::size_t room = kBlockBytes - used_;
    std::size_t n = size < room ? size : room;
    std::memcpy(buffer_ + used_, text, n);
    used_ += n;
    text += n;
    size -= n;
  }
}

bool BlockWriter::Flush() {
  if (used_ > 0) {
    if (text_ != nullptr) {
      text_->append(buffer_, used_);
    } else if (file_ == nullptr) {
      Fail(std::strerror(EBADF));
    } else if (error_.empty()) {
      errno = 0;
      if (std::fwrite(buffer_, 1, used_, file_) != used_) Fail(ErrnoText());
    }
    used_ = 0;
  }
  return error_.empty();
}

bool BlockWriter::Commit() {
  Flush();
  if (!owns_file_) return error_.empty();
  errno = 0;
  const bool closed = std::fclose(file_) == 0;
  if (!closed) Fail(ErrnoText());
  file_ = nullptr;
  owns_file_ = false;
  if (temp_.empty()) return error_.empty();
  std::string reason;
  if (error_.empty() && !text_io_platform::MoveOver(temp_, replace_, &reason)) Fail(reason);
  if (!error_.empty()) std::remove(temp_.c_str());
  temp_.clear();
  return error_.empty();
}

void BlockWriter::Discard() {
  used_ = 0;
  if (!owns_file_) return;
  std::fclose(file_);
  file_ = nullptr;
  owns_file_ = false;
  if (!temp_.empty()) std::remove(temp_.c_str());
  temp_.clear();
}

}  // namespace wrl_view
