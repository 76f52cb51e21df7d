#include "import_driver.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "convert/conversion_run.h"
#include "convert/fenmark_options.h"
#include "kicad_netlist.h"
#include "legacy_netlist.h"

namespace wrl_import {

namespace {

const char kBanner[] = "Wrl-import  ver 1.0  KiCad or IPC-D-356 netlist to PCAD wire list \n";
const char kOptionsUsage[] = " Usage : wrl-import [options] FileName <output.wrl>\n";
const char kHelp[] =
    "Usage: wrl-import [options] FileName <output.wrl>\n"
    "Converts a KiCad or IPC-D-356 netlist into a PCAD wire list (by default the netlist's stem and .wrl).\n"
    "FileName - reads the standard input; the wire list must then be named.\n"
    "Options may stand anywhere; -- ends them (a file named -x: ./-x or -- -x).\n"
    "  -q, --quiet          print no warnings\n"
    "  --help               show this text and exit\n"
    "  --version            show the program's version and the wire list format's, and exit\n";

const char kHeaderStart[] = "% Wrl-import converter   ";

/// The bytes that telling the format took from the input, handed on again
/// before the rest of it: a pipe cannot be read twice.
class ReplaySource : public fenmark::ByteSource {
 public:
  ReplaySource(const std::string& start, fenmark::ByteSource* rest) : start_(start), rest_(rest) {}
  long Read(char* buffer, std::size_t size) override {
    if (pos_ == start_.size()) return rest_->Read(buffer, size);
    const std::size_t n = std::min(size, start_.size() - pos_);
    std::memcpy(buffer, start_.data() + pos_, n);
    pos_ += n;
    return static_cast<long>(n);
  }
  std::string ErrorText() const override { return rest_->ErrorText(); }

 private:
  const std::string& start_;
  fenmark::ByteSource* rest_;
  std::size_t pos_ = 0;
};

/// The conversion of a KiCad or IPC-D-356 netlist, its format told from its
/// first bytes before any output is made.
class ImportStep : public fenmark::ConversionStep {
 public:
  explicit ImportStep(bool quiet) : quiet_(quiet) {}

  bool Prepare(fenmark::ByteSource* input, const std::string& name,
               fenmark::StepFailure* failure) override {
    char buffer[kDetectBytes];
    while (start_.size() < kDetectBytes) {
      const long got = input->Read(buffer, kDetectBytes - start_.size());
      if (got < 0) {
        failure->reason = "can't read " + name + ": " + input->ErrorText();
        return false;
      }
      if (got == 0) break;
      start_.append(buffer, static_cast<std::size_t>(got));
    }
    format_ = DetectFormat(start_.data(), start_.size());
    if (format_ == NetlistFormat::kUnknown) {
      failure->reason = name + ": neither a KiCad netlist nor an IPC-D-356 netlist";
      return false;
    }
    // The storage for an IPC-D-356 file is taken whole, before the output is made.
    if (format_ == NetlistFormat::kIpcD356 || format_ == NetlistFormat::kKicadLegacy) {
      try {
        ipc_.reset(new IpcStorage);
      } catch (const std::bad_alloc&) {
        failure->reason = std::strerror(ENOMEM);
        return false;
      }
    }
    return true;
  }

  std::string HeaderComment() const override { return wrl_import::HeaderComment(format_); }

  bool Convert(fenmark::ByteSource* input, fenmark::WireListWriter* out, const std::string& name,
               fenmark::StepFailure* failure) override {
    ReplaySource bytes(start_, input);
    TextInput text(&bytes);
    auto warn = [&name](long line, const std::string& message) {
      std::fflush(stdout);
      if (line > 0)
        std::fprintf(stderr, "Warning: %s:%ld: %s\n", name.c_str(), line, message.c_str());
      else
        std::fprintf(stderr, "Warning: %s: %s\n", name.c_str(), message.c_str());
    };
    ImportFailure import_failure;
    if (ImportNetlist(format_, &text, ipc_.get(), out, warn, &import_failure, quiet_)) return true;
    failure->reason =
        import_failure.read_error
            ? "can't read " + name + ": " + import_failure.reason
            : name + ":" + std::to_string(import_failure.line) + ": " + import_failure.reason;
    return false;
  }

 private:
  std::string start_;
  bool quiet_ = false;
  NetlistFormat format_ = NetlistFormat::kUnknown;
  std::unique_ptr<IpcStorage> ipc_;
};

}  // namespace

std::string HeaderComment(NetlistFormat format) {
  return std::string(kHeaderStart) + FormatName(format) + " to PCAD wire list \n\n\n";
}

bool ImportNetlist(NetlistFormat format, TextInput* input, IpcStorage* ipc,
                   fenmark::WireListWriter* out, const NetSink::Warn& warn, ImportFailure* failure,
                   bool quiet) {
  Warnings warnings(warn, quiet);
  NetSink sink(out, &warnings);
  bool ok;
  if (format == NetlistFormat::kKicad)
    ok = ReadKicadNetlist(input, &sink, failure);
  else if (format == NetlistFormat::kKicadLegacy)
    ok = ReadLegacyNetlist(input, &ipc->gathered, &sink, failure);
  else
    ok = ReadIpcD356(input, ipc, &sink, failure);
  warnings.Finish();
  return ok;
}

int RunWrlImport(int argc, char** argv) {
  // The converter's command line and run.
  static const char* const kFlags[] = {"-q", "--quiet", nullptr};
  const fenmark::FenmarkCommandLine line = fenmark::ParseFenmarkCommandLine(argc, argv, kFlags);
  const fenmark::ConversionTexts texts = {
      {kHelp, "wrl-import", CORVANE_VERSION, "1.4", kBanner, kOptionsUsage},
      "wrl-import",
      kHeaderStart,
      false};
  ImportStep step(line.HasFlag("-q") || line.HasFlag("--quiet"));
  return fenmark::RunConversion(line, texts, &step);
}

}  // namespace wrl_import
