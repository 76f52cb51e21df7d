// Reads an input netlist under the text conventions: every CR is dropped and
// a Ctrl-Z byte ends the input. Counts lines for messages.
#ifndef WRL_IMPORT_TEXT_INPUT_H_
#define WRL_IMPORT_TEXT_INPUT_H_

#include <cstddef>
#include <cstdio>
#include <string>

namespace wrl_import {

/// Where the bytes come from: a file opened in binary mode, or a string.
class ByteInput {
 public:
  virtual ~ByteInput() = default;
  /// Fills up to `size` bytes; returns the count, 0 at the end, -1 on a read error.
  virtual long Read(char* buffer, std::size_t size) = 0;
  /// The system's text for the last read error.
  virtual std::string ErrorText() const { return std::string(); }
};

class FileInput : public ByteInput {
 public:
  explicit FileInput(std::FILE* file) : file_(file) {}
  long Read(char* buffer, std::size_t size) override;
  std::string ErrorText() const override { return error_; }

 private:
  std::FILE* file_;
  std::string error_;
};

class StringInput : public ByteInput {
 public:
  explicit StringInput(const std::string& text) : text_(text) {}
  long Read(char* buffer, std::size_t size) override;

 private:
  const std::string& text_;
  std::size_t pos_ = 0;
};

/// The characters of the input, one at a time, through a fixed buffer.
class TextInput {
 public:
  static constexpr int kEnd = -1;

  explicit TextInput(ByteInput* source) : source_(source) {}
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;

  /// The next character (0 to 255), or kEnd at the end of the input, at a
  /// Ctrl-Z or after a read error.
  int Get() {
    int c = Peek();
    if (c != kEnd) {
      ++pos_;
      if (c == '\n') ++line_;
    }
    return c;
  }
  int Peek() {
    for (;;) {
      if (pos_ == filled_ && !Fill()) return kEnd;
      unsigned char c = static_cast<unsigned char>(buffer_[pos_]);
      if (c == '\r') {
        ++pos_;
        continue;
      }
      if (c == 26) {
        ended_ = true;
        filled_ = pos_;
        return kEnd;
      }
      return c;
    }
  }
  /// The line of the next character, counted from 1.
  long line() const { return line_; }
  bool failed() const { return failed_; }
  std::string ErrorText() const { return source_->ErrorText(); }

 private:
  bool Fill();

  ByteInput* source_;
  char buffer_[1 << 16];
  std::size_t pos_ = 0;
  std::size_t filled_ = 0;
  long line_ = 1;
  bool ended_ = false;
  bool failed_ = false;
};

}  // namespace wrl_import

#endif  // WRL_IMPORT_TEXT_INPUT_H_
