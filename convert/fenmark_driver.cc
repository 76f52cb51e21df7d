#include "fenmark_driver.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "conversion_run.h"
#include "fenmark_options.h"
#include "net_section.h"

namespace fenmark {

namespace {

const char kBanner[] = "Fenmark  ver 1.4  Orcad netlist to PCAD wire list \n";
const char kHeaderComment[] = "% Fenmark converter   Orcad netlist to PCAD wire list \n\n\n";

/// The first bytes of the netlist, kept to tell, when no net section is
/// found, whether the input is plainly of another format.
class StartKeeper : public ByteSource {
 public:
  static constexpr std::size_t kKeep = 4096;
  explicit StartKeeper(ByteSource* source) : source_(source) {}
  long Read(char* buffer, std::size_t size) override {
    const long got = source_->Read(buffer, size);
    if (got > 0 && start_.size() < kKeep)
      start_.append(buffer, std::min(static_cast<std::size_t>(got), kKeep - start_.size()));
    return got;
  }
  std::string ErrorText() const override { return source_->ErrorText(); }
  const std::string& start() const { return start_; }

 private:
  ByteSource* source_;
  std::string start_;
};

/// Where the warnings of a conversion go: the error stream, with the
/// netlist's name.
class WarningPrinter : public ConvertWarnings {
 public:
  WarningPrinter(const std::string& netlist, const StartKeeper* start)
      : netlist_(netlist), start_(start) {}
  void WideName(long line, const NetName& name) override {
    std::fflush(stdout);
    std::fprintf(stderr,
                 "Warning: %s:%ld: net name %.*s is %zu characters wide, wider than its "
                 "column of %zu; its nodes are out of their columns\n",
                 netlist_.c_str(), line, static_cast<int>(name.length), name.text, name.length,
                 kNameColumn);
  }
  void NoNetSection() override {
    std::fflush(stdout);
    std::fprintf(stderr, "Warning: %s: no line NETS found; the wire list holds no nets\n",
                 netlist_.c_str());
    const char* format = ForeignFormat(start_->start());
    if (format == nullptr) return;
    // A wire list is read as it is; the netlists of other tools are converted.
    const bool wire_list = std::strcmp(format, "a wire list") == 0;
    std::fprintf(stderr, "Warning: %s looks like %s, not an Orcad netlist; %s\n", netlist_.c_str(),
                 format, wire_list ? "brax reads it as it is" : "wrl-import converts it");
  }

 private:
  const std::string& netlist_;
  const StartKeeper* start_;
};

/// The conversion of an Orcad netlist's net section.
class FenmarkStep : public ConversionStep {
 public:
  explicit FenmarkStep(ConvertStorage* storage) : storage_(storage) {}
  std::string HeaderComment() const override { return kHeaderComment; }
  bool Convert(ByteSource* input, WireListWriter* out, const std::string& name,
               StepFailure* failure) override {
    StartKeeper source(input);
    WarningPrinter warnings(name, &source);
    ConvertFailure convert_failure;
    if (ConvertNetSection(&source, out, storage_, &convert_failure, &warnings)) return true;
    failure->code = kProcessingFailure;
    failure->reason =
        convert_failure.read_error
            ? "can't read " + name + ": " + convert_failure.reason
            : name + ":" + std::to_string(convert_failure.line) + ": " + convert_failure.reason;
    return false;
  }

 private:
  ConvertStorage* storage_;
};

}  // namespace

const char* ForeignFormat(const std::string& start) {
  std::size_t k = start.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;  // a UTF-8 mark
  const std::size_t text_start = k;
  while (k < start.size() &&
         (start[k] == ' ' || start[k] == '\t' || start[k] == '\r' || start[k] == '\n'))
    ++k;
  if (start.compare(k, 7, "(export") == 0) return "a KiCad netlist";
  // The lines of the start, CRs dropped and empty lines passed over.
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = text_start; i < start.size() && start[i] != 26; ++i) {
    if (start[i] == '\r') continue;
    if (start[i] != '\n') {
      line += start[i];
    } else if (!line.empty()) {
      lines.push_back(line);
      line.clear();
    }
  }
  if (!line.empty()) lines.push_back(line);  // the last line, or the start of one
  for (const std::string& l : lines)
    if (l.compare(0, 6, "P  JOB") == 0 || l.compare(0, 3, "317") == 0)
      return "an IPC-D-356 netlist";
  // A wire list opens with a comment line or a net header line in its
  // columns: the name from index 2, a node from index 26.
  if (!lines.empty()) {
    const std::string& first = lines[0];
    if (first[0] == '%' || (first.size() > 26 && first.compare(0, 2, "  ") == 0 &&
                            first[2] != ' ' && first[25] == ' ' && first[26] != ' '))
      return "a wire list";
  }
  return nullptr;
}

int RunFenmark(int argc, char** argv) {
  static ConvertStorage* storage = nullptr;  // held until the process ends
  try {
    storage = new ConvertStorage;
  } catch (const std::bad_alloc&) {
    FailExit(kProcessingFailure, std::strerror(ENOMEM));
  }
  const FenmarkCommandLine line = ParseFenmarkCommandLine(argc, argv);
  const ConversionTexts texts = {
      {kFenmarkHelp, "fenmark", CORVANE_VERSION, "1.4", kBanner, kOptionsUsage},
      "fenmark",
      "% Fenmark converter   Orcad netlist to PCAD wire list ",
      true};
  FenmarkStep step(storage);
  return RunConversion(line, texts, &step);
}

}  // namespace fenmark
