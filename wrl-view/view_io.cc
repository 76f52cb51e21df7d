#include "view_io.h"

#include <cerrno>
#include <cstdlib>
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
  if (owns_file_ || !temp_.empty()) {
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
  if (!replace_.empty()) {
    // Runs that were killed while writing this name left their new files
    // beside it; those of ended processes go now.
    leftovers_removed_ = text_io_platform::RemoveLeftovers(replace_);
    for (const std::string& name : leftovers_removed_)
      std::fprintf(stderr, "Warning: removed %s, left unfinished by a run that has ended\n",
                   name.c_str());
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
  if (size >= kBlockBytes) {
    // A block of the caller's own goes out as it is, after what is buffered.
    Flush();
    Hand(text, size);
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

void BlockWriter::Hand(const char* bytes, std::size_t size) {
  if (text_ != nullptr) {
    text_->append(bytes, size);
  } else if (file_ == nullptr) {
    Fail(std::strerror(EBADF));
  } else if (error_.empty()) {
    errno = 0;
    if (std::fwrite(bytes, 1, size, file_) != size) Fail(ErrnoText());
  }
}

bool BlockWriter::Flush() {
  if (used_ > 0) {
    Hand(buffer_, used_);
    used_ = 0;
  }
  return error_.empty();
}

bool BlockWriter::Close() {
  Flush();
  if (owns_file_) {
    errno = 0;
    if (std::fclose(file_) != 0) Fail(ErrnoText());
    file_ = nullptr;
    owns_file_ = false;
  }
  if (!error_.empty() && !temp_.empty()) {
    std::remove(temp_.c_str());
    temp_.clear();
  }
  return error_.empty();
}

bool BlockWriter::Commit() {
  if (!Close() || temp_.empty()) return error_.empty();
  std::string reason;
  if (!text_io_platform::MoveOver(temp_, replace_, &reason)) {
    Fail(reason);
    std::remove(temp_.c_str());
  }
  temp_.clear();
  return error_.empty();
}

void BlockWriter::Discard() {
  used_ = 0;
  if (owns_file_) {
    std::fclose(file_);
    file_ = nullptr;
    owns_file_ = false;
  }
  if (!temp_.empty()) std::remove(temp_.c_str());
  temp_.clear();
}

namespace text_io_platform {

unsigned long LeftoverProcess(const std::string& file_name, const std::string& stem) {
  // STEM "." PROCESS "-" COUNT ".tmp", both numbers written as to_string writes them.
  const std::string tail = ".tmp";
  if (file_name.size() < stem.size() + 1 + 3 + tail.size() ||
      file_name.compare(0, stem.size(), stem) != 0 || file_name[stem.size()] != '.' ||
      file_name.compare(file_name.size() - tail.size(), tail.size(), tail) != 0)
    return 0;
  const std::string numbers =
      file_name.substr(stem.size() + 1, file_name.size() - stem.size() - 1 - tail.size());
  const std::size_t dash = numbers.find('-');
  if (dash == std::string::npos) return 0;
  const auto canonical = [](const std::string& digits, std::size_t most) {
    if (digits.empty() || digits.size() > most || (digits.size() > 1 && digits[0] == '0'))
      return false;
    for (char c : digits)
      if (c < '0' || c > '9') return false;
    return true;
  };
  const std::string process = numbers.substr(0, dash);
  if (!canonical(process, 10) || !canonical(numbers.substr(dash + 1), 3)) return 0;
  const unsigned long long number = std::strtoull(process.c_str(), nullptr, 10);
  if (number == 0 || number > 0xFFFFFFFFull) return 0;
  return static_cast<unsigned long>(number);
}

}  // namespace text_io_platform

}  // namespace wrl_view
