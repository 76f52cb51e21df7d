// One run of a converter, from the command line to the exit status: the
// input opened (a file, or the standard input as "-"), the wire list named
// (the input stem rule), the checks that no file is lost (the input itself,
// a file of the derived name that this program did not write), the output
// opened, converted by the program's own step, and committed; the failure
// exits with their clean-up. fenmark and wrl-import each give their texts
// and their step.
#ifndef FENMARK_CONVERSION_RUN_H_
#define FENMARK_CONVERSION_RUN_H_

#include <cstddef>
#include <cstdio>
#include <string>

#include "fenmark_options.h"
#include "text_io.h"
#include "wire_list_writer.h"

namespace fenmark {

/// The exit statuses of the failure exits.
enum FailCode { kInputFailure = 1, kOutputFailure = 2, kProcessingFailure = 3 };

/// The bounds of an input that is not a regular file (a device, a pipe, the
/// standard input from either): a line (the bytes up to a line feed) longer
/// than kMaxLineBytes, or more than kMaxStreamBytes in all, is taken for an
/// endless input such as /dev/zero, and the run stops. A regular file ends,
/// and is read whole whatever its size and its lines.
constexpr long long kMaxLineBytes = 1LL << 20;
constexpr long long kMaxStreamBytes = 1LL << 30;

/// The last path component of `path` (after its last backslash, slash or
/// drive colon) without the part from its last "." on.
std::string InputStem(const std::string& path);

/// Writes the message of `code` ("Can't open input file " and so on, each
/// on a line of its own), ": " and `reason` on the standard error stream and
/// ends the process with `code`. Nothing is cleaned up: for failures before
/// any file is open.
[[noreturn]] void FailExit(int code, const std::string& reason);

/// Why a step stopped the run: its failure code and the text after ": ".
struct StepFailure {
  int code = kProcessingFailure;
  std::string reason;
};

/// What a program does between opening its two files and committing.
class ConversionStep {
 public:
  virtual ~ConversionStep() = default;
  /// Looks at the input before any output is made (it may read from it: the
  /// bytes read are its own to hand on). False, with `*failure`, ends the run.
  virtual bool Prepare(ByteSource* input, const std::string& name, StepFailure* failure) {
    (void)input;
    (void)name;
    (void)failure;
    return true;
  }
  /// The header comment of the wire list, with its two empty lines.
  virtual std::string HeaderComment() const = 0;
  /// Converts the rest of `input` into wire list lines after the header.
  /// False, with `*failure`, ends the run; the wire list is then discarded.
  virtual bool Convert(ByteSource* input, WireListWriter* out, const std::string& name,
                       StepFailure* failure) = 0;
};

/// The texts of a converting program.
struct ConversionTexts {
  ConverterTexts command;  ///< --help, --version, banner and usage lines
  const char* program;     ///< the program's name in the refusal to replace a file
  /// The start of the header comment that this program writes: a file of the
  /// derived name that does not begin with it is not replaced.
  const char* written_mark;
  /// True when the mark is the whole first line (a line end must follow it).
  bool mark_is_line;
};

/// Runs the converter on the command line `line` (parsed already) and
/// returns the exit status, or ends the process through a failure exit.
int RunConversion(const FenmarkCommandLine& line, const ConversionTexts& texts,
                  ConversionStep* step);

/// A byte source that stops with an error once a line runs past
/// kMaxLineBytes or the whole past kMaxStreamBytes: what an endless input
/// (a device, /dev/zero) gives.
class InputBound : public ByteSource {
 public:
  /// Bounds `source` where `bounded`, else passes it through.
  InputBound(ByteSource* source, bool bounded) : source_(source), bounded_(bounded) {}
  long Read(char* buffer, std::size_t size) override;
  /// The reason of the last read error: the bound passed, or the system's text.
  std::string ErrorText() const override;
  /// True once a bound has stopped the input.
  bool overrun() const { return !overrun_.empty(); }

 private:
  ByteSource* source_;
  bool bounded_;
  long long line_bytes_ = 0;
  long long total_bytes_ = 0;
  std::string overrun_;
};

/// The system call behind the bound, one implementation per platform.
namespace conversion_run_platform {

/// True when `file` is open on a regular file (not a device or a pipe).
bool IsRegularFile(std::FILE* file);

}  // namespace conversion_run_platform

}  // namespace fenmark

#endif  // FENMARK_CONVERSION_RUN_H_
