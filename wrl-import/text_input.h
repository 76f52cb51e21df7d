// Reads an input netlist under the text conventions, from the converter's
// byte sources: every CR is dropped and a Ctrl-Z byte ends the input. Counts
// lines for messages.
#ifndef WRL_IMPORT_TEXT_INPUT_H_
#define WRL_IMPORT_TEXT_INPUT_H_

#include <cstddef>
#include <string>

#include "convert/text_io.h"
#include "line_input.h"

namespace wrl_import {

/// The characters of the input, one at a time, through a fixed buffer.
class TextInput {
 public:
  static constexpr int kEnd = -1;

  explicit TextInput(fenmark::ByteSource* source) : source_(source) {}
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
  /// Appends to `*out`, while it holds fewer than `limit` characters, the
  /// characters from here on that are not in `stops`, a table of 256 flags;
  /// CR, LF and Ctrl-Z always stop, for Get to handle. Returns the next
  /// character, as Peek.
  int AppendRun(const bool* stops, std::string* out, std::size_t limit) {
    for (;;) {
      const std::size_t start = pos_;
      while (pos_ < filled_ && out->size() + (pos_ - start) < limit &&
             !stops[static_cast<unsigned char>(buffer_[pos_])])
        ++pos_;
      out->append(buffer_ + start, pos_ - start);
      if (pos_ < filled_ || out->size() >= limit) return Peek();
      if (!Fill()) return kEnd;
    }
  }
  /// Passes over the characters from here on that are in `skip`, a table
  /// of 256 flags (CR among them, as Get drops it; never Ctrl-Z), counting
  /// lines; returns the next character, as Peek.
  int SkipRun(const bool* skip) {
    for (;;) {
      while (pos_ < filled_ && skip[static_cast<unsigned char>(buffer_[pos_])]) {
        if (buffer_[pos_] == '\n') ++line_;
        ++pos_;
      }
      if (pos_ < filled_) return Peek();
      if (!Fill()) return kEnd;
    }
  }
  /// Reads the next line into `out` without its CRs and LF, keeping at most
  /// `cap` characters in `*size` and setting `*cut` when more stood on it;
  /// false at the end of the input. A Ctrl-Z ends the line and the input.
  bool ReadLine(char* out, std::size_t cap, std::size_t* size, bool* cut);
  /// Reads up to `cap` characters from here on into `out`, every CR dropped
  /// and nothing from a Ctrl-Z on; 0 at the end of the input (or after a
  /// read error). Lines are not counted: the reader that takes whole blocks
  /// counts its own.
  std::size_t ReadBlock(char* out, std::size_t cap);
  /// The line of the next character, counted from 1.
  long line() const { return line_; }
  bool failed() const { return failed_; }
  std::string ErrorText() const { return source_->ErrorText(); }

 private:
  bool Fill();

  fenmark::ByteSource* source_;
  char buffer_[1 << 16];
  std::size_t pos_ = 0;
  std::size_t filled_ = 0;
  long line_ = 1;
  bool ended_ = false;
  bool failed_ = false;
};

/// The lines of a TextInput, for the IPC-D-356 record reader.
class TextLines : public LineInput {
 public:
  explicit TextLines(TextInput* input) : input_(input) {}

  bool ReadLine(char* out, std::size_t cap, std::size_t* size, bool* cut) override {
    return input_->ReadLine(out, cap, size, cut);
  }
  bool failed() const override { return input_->failed(); }
  std::string ErrorText() const override { return input_->ErrorText(); }

 private:
  TextInput* input_;
};

}  // namespace wrl_import

#endif  // WRL_IMPORT_TEXT_INPUT_H_
