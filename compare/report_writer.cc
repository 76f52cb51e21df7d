#include "report_writer.h"

#include <cerrno>
#include <cstring>

namespace brax {

void ReportWriter::Put(const char* text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    if (text[i] == '\n') PutByte('\r');
    PutByte(text[i]);
  }
}

void ReportWriter::Put(const char* text) { Put(text, std::strlen(text)); }

void ReportWriter::PutField(const unsigned char* field) {
  Put(reinterpret_cast<const char*>(field));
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
