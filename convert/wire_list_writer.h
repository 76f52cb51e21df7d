// Lays out nets as wire list lines: two nodes to a line, the net name on the
// first line only. Every LF written becomes CR LF on disk.
#ifndef FENMARK_WIRE_LIST_WRITER_H_
#define FENMARK_WIRE_LIST_WRITER_H_

#include <cstddef>
#include <cstdio>
#include <string>

namespace fenmark {

/// Minimum widths of the wire list columns; longer values are written whole.
constexpr std::size_t kNameColumn = 23;
constexpr std::size_t kFirstNodeColumn = 19;
constexpr std::size_t kSecondNodeColumn = 20;

/// Buffered output that keeps the first failure of the file.
class WireListWriter {
 public:
  explicit WireListWriter(std::string* text) : text_(text) {}
  explicit WireListWriter(std::FILE* file) : file_(file) {}
  ~WireListWriter() { Flush(); }
  WireListWriter(const WireListWriter&) = delete;
  WireListWriter& operator=(const WireListWriter&) = delete;

  void Put(const char* text, std::size_t size);
  void Put(const char* text);
  /// `text` left-aligned in a field of at least `width` characters.
  void PutPadded(const char* text, std::size_t size, std::size_t width);
  bool Flush();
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

/// Room for a net name: at most 127 characters and a terminating zero byte.
struct NetName {
  static constexpr std::size_t kMaxChars = 127;
  char text[kMaxChars + 1] = {};
  std::size_t length = 0;  ///< names may hold any byte, a zero byte too

  void Clear() {
    length = 0;
    text[0] = '\0';
  }
};

/// Writes one completed net and leaves `name` empty, as it is after the first
/// line. `nodes` is the node text: nodes separated by runs of blanks.
void WriteNet(WireListWriter* out, NetName* name, const char* nodes, std::size_t size);

}  // namespace fenmark

#endif  // FENMARK_WIRE_LIST_WRITER_H_
