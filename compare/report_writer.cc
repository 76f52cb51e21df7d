#include "report_writer.h"

#include <cerrno>
#include <cstring>

namespace brax {

void ReportWriter::Put(const char* text, std::size_t size) {
  while (size > 0) {
    const char* lf = static_cast<const char*>(std::memchr(text, '\n', size));
    std::size_t run = lf != nullptr ? static_cast<std::size_t>(lf - text) : size;
    PutRun(text, run);
    if (lf == nullptr) return;
    PutByte('\r');
    PutByte('\n');
    text += run + 1;
    size -= run + 1;
  }
}

void ReportWriter::PutRun(const char* text, std::size_t size) {
  while (size > 0) {
    if (used_ == sizeof buffer_) Flush();
    std::size_t room = sizeof buffer_ - used_;
    std::size_t n = size < room ? size : room;
    std::memcpy(buffer_ + used_, text, n);
    used_ += n;
    text += n;
    size -= n;
  }
}

void ReportWriter::Put(const char* text) { Put(text, std::strlen(text)); }

void ReportWriter::PutField(const unsigned char* field) {
  // Fields come from single lines, so they hold no LF to translate.
  const char* text = reinterpret_cast<const char*>(field);
  PutRun(text, std::strlen(text));
}

void ReportWriter::PutSpaces(std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) PutByte(' ');
}

void ReportWriter::PutInt(long value) { Put(std::to_string(value)); }

bool ReportWriter::Flush() {
  if (used_ > 0) {
    if (text_ != nullptr) {
      text_->append(buffer_, used_);
    } else if (error_.empty()) {
      errno = 0;
      if (std::fwrite(buffer_, 1, used_, file_) != used_)
        error_ = std::strerror(errno != 0 ? errno : EIO);
    }
    used_ = 0;
  }
  return error_.empty();
}

}  // namespace brax
