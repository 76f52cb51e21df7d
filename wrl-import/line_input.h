// The lines of an input, as the IPC-D-356 record reader takes them: every CR
// dropped, a Ctrl-Z ending the input. wrl-import hands its byte sources
// through an adapter (text_input.h); a program that holds the whole text
// takes StringLineInput.
#ifndef WRL_IMPORT_LINE_INPUT_H_
#define WRL_IMPORT_LINE_INPUT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace wrl_import {

class LineInput {
 public:
  virtual ~LineInput() = default;
  /// Reads the next line into `out` without its CRs and LF, keeping at most
  /// `cap` characters in `*size` and setting `*cut` when more stood on it;
  /// false at the end of the input. A Ctrl-Z ends the line and the input.
  virtual bool ReadLine(char* out, std::size_t cap, std::size_t* size, bool* cut) = 0;
  /// True once a read has failed; ErrorText says why.
  virtual bool failed() const = 0;
  virtual std::string ErrorText() const = 0;
};

/// The lines of a text held in memory; it must outlive the input.
class StringLineInput : public LineInput {
 public:
  explicit StringLineInput(std::string_view text);

  bool ReadLine(char* out, std::size_t cap, std::size_t* size, bool* cut) override;
  bool failed() const override { return false; }
  std::string ErrorText() const override { return std::string(); }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace wrl_import

#endif  // WRL_IMPORT_LINE_INPUT_H_
