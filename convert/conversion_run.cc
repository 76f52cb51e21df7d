#include "conversion_run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace fenmark {

namespace {

/// True when `name` begins with `mark` (followed by a line end where
/// `mark_is_line`): a file that an earlier run of this program wrote.
bool WrittenBy(const std::string& name, const char* mark, bool mark_is_line) {
  FileIdentity identity;
  std::string error;
  std::FILE* file = OpenInputFile(name, &identity, &error);
  if (file == nullptr) return false;
  const std::size_t size = std::strlen(mark);
  std::vector<char> start(size + 2);
  const std::size_t got = std::fread(start.data(), 1, start.size(), file);
  std::fclose(file);
  if (got < size || std::memcmp(start.data(), mark, size) != 0) return false;
  if (!mark_is_line) return true;
  return (got > size && start[size] == '\n') ||
         (got > size + 1 && start[size] == '\r' && start[size + 1] == '\n');
}

/// The files of the run that a failure exit must clean up.
class Run {
 public:
  /// Closes the input and, for codes 2 and 3, discards the new wire list so
  /// that an earlier file of its name stays as it was; then FailExit.
  [[noreturn]] void Fail(int code, const std::string& reason) {
    if (code != kInputFailure) {
      if (input_ != nullptr && input_ != stdin) std::fclose(input_);
      if (wire_list_ != nullptr) wire_list_->Discard();
    }
    FailExit(code, reason);
  }

  std::FILE* input_ = nullptr;
  WireListWriter* wire_list_ = nullptr;
};

}  // namespace

std::string InputStem(const std::string& path) {
  std::size_t cut = path.find_last_of("\\/:");
  std::string component = cut == std::string::npos ? path : path.substr(cut + 1);
  std::size_t dot = component.rfind('.');
  return dot == std::string::npos ? component : component.substr(0, dot);
}

void FailExit(int code, const std::string& reason) {
  static const char* const kMessages[] = {"", "Can't open input file \n",
                                          "Can't open output file \n", "Error processing file \n"};
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", kMessages[code], reason.c_str());
  std::exit(code);
}

long InputBound::Read(char* buffer, std::size_t size) {
  if (overrun()) return -1;
  const long got = source_->Read(buffer, size);
  if (got <= 0 || !bounded_) return got;
  total_bytes_ += got;
  const char* first_lf = static_cast<const char*>(std::memchr(buffer, '\n', got));
  if (first_lf == nullptr) {
    line_bytes_ += got;
  } else {
    // The line that the block ends, then the start of the next.
    line_bytes_ += first_lf - buffer;
    if (line_bytes_ <= kMaxLineBytes) {
      long last_lf = got - 1;
      while (buffer[last_lf] != '\n') --last_lf;
      line_bytes_ = got - 1 - last_lf;
    }
  }
  if (line_bytes_ > kMaxLineBytes)
    overrun_ = "a line runs past " + std::to_string(kMaxLineBytes) + " bytes without a line feed";
  else if (total_bytes_ > kMaxStreamBytes)
    overrun_ = "the input runs past " + std::to_string(kMaxStreamBytes) + " bytes";
  return overrun() ? -1 : got;
}

std::string InputBound::ErrorText() const { return overrun() ? overrun_ : source_->ErrorText(); }

int RunConversion(const FenmarkCommandLine& line, const ConversionTexts& texts,
                  ConversionStep* step) {
  const int early = StartConverterRun(line, texts.command);
  if (early >= 0) return early;
  const std::vector<std::string>& files = line.files;
  Run run;

  // "-" is the standard input; the wire list must then be named.
  const std::string& input_name = files[0];
  const bool from_stdin = input_name == "-";
  if (from_stdin && files.size() != 2) {
    std::fflush(stdout);
    std::fprintf(stderr, "Reading the standard input (-) needs the wire list's name after it\n");
    std::fputs(texts.command.options_usage, stdout);
    return 1;
  }
  FileIdentity input_id;
  std::string open_error;
  run.input_ = from_stdin ? OpenStandardInput(&input_id, &open_error)
                          : OpenInputFile(input_name, &input_id, &open_error);
  if (run.input_ == nullptr) run.Fail(kInputFailure, open_error);

  FileByteSource file_bytes(run.input_);
  InputBound bytes(&file_bytes, !conversion_run_platform::IsRegularFile(run.input_));
  StepFailure failure;
  auto fail_step = [&]() {
    if (bytes.overrun())
      run.Fail(kProcessingFailure,
               input_name + ": " + bytes.ErrorText() + ": taken for an endless input");
    run.Fail(failure.code, failure.reason);
  };
  if (!step->Prepare(&bytes, input_name, &failure)) fail_step();

  // Names are held whole, however long.
  const bool named = files.size() == 2;
  const std::string wire_list_name = named ? files[1] : InputStem(input_name) + ".wrl";
  FileIdentity wire_list_id;
  const bool existed = IdentifyFile(wire_list_name, &wire_list_id);
  if (wire_list_id.SameFileAs(input_id))
    run.Fail(kOutputFailure,
             wire_list_name + " is the netlist " + input_name + " itself; it is left as it is");
  // A name that was not given is not trusted with a file of someone else's
  // (board.d356 must not replace the layout's own board.wrl).
  if (!named && existed && !WrittenBy(wire_list_name, texts.written_mark, texts.mark_is_line))
    run.Fail(kOutputFailure, wire_list_name + " exists and was not written by " + texts.program +
                                 "; it is left as it is "
                                 "(name the wire list as the second argument to replace it)");

  // Written beside its name and moved over it once complete: a run that
  // fails or is killed leaves an earlier file of the name whole.
  WireListWriter out;
  if (!out.Open(wire_list_name)) run.Fail(kOutputFailure, out.error());
  run.wire_list_ = &out;
  out.Put(step->HeaderComment());
  if (!step->Convert(&bytes, &out, input_name, &failure)) fail_step();
  if (!from_stdin) std::fclose(run.input_);
  run.input_ = nullptr;
  run.wire_list_ = nullptr;
  if (!out.Commit())
    run.Fail(kProcessingFailure, "can't write " + wire_list_name + ": " + out.error());

  std::printf("\n... Wire List saved as %s \n", wire_list_name.c_str());
  return 0;
}

}  // namespace fenmark
