// Reads the lines of a wire list under the text conventions: every CR is
// dropped, a Ctrl-Z byte ends the input, a line ends at its LF, and at most
// 79 characters of a line are kept.
#ifndef BRAX_WIRE_LINE_READER_H_
#define BRAX_WIRE_LINE_READER_H_

#include <cstddef>
#include <cstdio>
#include <string>

namespace brax {

constexpr int kMaxLineChars = 79;

/// Where the bytes of a wire list come from: a file, or text in a test.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  /// Fills up to `size` bytes; returns the count, 0 at the end, -1 on a read error.
  virtual long Read(char* buffer, std::size_t size) = 0;
  /// The system's text for the last read error.
  virtual std::string ErrorText() const { return std::string(); }
};

/// Bytes from an open stream (opened in binary mode).
class FileByteSource : public ByteSource {
 public:
  explicit FileByteSource(std::FILE* file) : file_(file) {}
  long Read(char* buffer, std::size_t size) override;
  std::string ErrorText() const override { return error_; }

 private:
  std::FILE* file_;
  std::string error_;
};

/// Bytes from a string: what the unit tests and the fuzzer feed.
class TextByteSource : public ByteSource {
 public:
  explicit TextByteSource(const std::string& text) : text_(text) {}
  long Read(char* buffer, std::size_t size) override;

 private:
  const std::string& text_;
  std::size_t pos_ = 0;
};

/// One line as read: its characters without the LF.
struct WireLine {
  unsigned char text[kMaxLineChars];
  int length = 0;
};

enum class ReadStatus { kLine, kEnd, kError };

class WireLineReader {
 public:
  explicit WireLineReader(ByteSource* source) : source_(source) {}

  /// The next line. A line longer than 79 characters keeps its first 79;
  /// the rest of it, up to its LF, is passed over, so that it is never taken
  /// for a line of its own. A last line without LF is a line.
  ReadStatus Next(WireLine* line);

 private:
  bool Fill();

  ByteSource* source_;
  char buffer_[1 << 16];
  std::size_t pos_ = 0;
  std::size_t filled_ = 0;
  bool ended_ = false;
  bool failed_ = false;
};

}  // namespace brax

#endif  // BRAX_WIRE_LINE_READER_H_
