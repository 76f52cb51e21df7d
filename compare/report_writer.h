// Buffered report output. Every LF written becomes CR LF on disk; the first
// failure of the file is kept so that the run can report it.
#ifndef BRAX_REPORT_WRITER_H_
#define BRAX_REPORT_WRITER_H_

#include <cstddef>
#include <cstdio>
#include <string>

namespace brax {

class ReportWriter {
 public:
  /// Writes into `text` (the tests' form); nothing can fail.
  explicit ReportWriter(std::string* text) : text_(text) {}
  /// Writes into a stream opened in binary mode; the writer does not own it.
  explicit ReportWriter(std::FILE* file) : file_(file) {}
  ~ReportWriter() { Flush(); }
  ReportWriter(const ReportWriter&) = delete;
  ReportWriter& operator=(const ReportWriter&) = delete;

  void Put(const char* text, std::size_t size);
  void Put(const char* text);
  void Put(const std::string& text) { Put(text.data(), text.size()); }
  /// A NUL-terminated field, as far as its first NUL.
  void PutField(const unsigned char* field);
  void PutSpaces(std::size_t count);
  void PutInt(long value);

  /// Hands the buffer to the stream; false once any write has failed.
  bool Flush();
  /// The system's text for the first failure, empty while none happened.
  const std::string& error() const { return error_; }

 private:
  /// Bytes that hold no LF, copied as they are.
  void PutRun(const char* text, std::size_t size);
  void PutByte(char c) {
    if (used_ == sizeof buffer_) Flush();
    buffer_[used_++] = c;
  }

  std::string* text_ = nullptr;
  std::FILE* file_ = nullptr;
  char buffer_[1 << 16];
  std::size_t used_ = 0;
  std::string error_;
};

}  // namespace brax

#endif  // BRAX_REPORT_WRITER_H_
