#include "fenmark_driver.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "fenmark_options.h"
#include "net_section.h"
#include "netlist_reader.h"
#include "text_io.h"
#include "wire_list_writer.h"

namespace fenmark {

namespace {

const char kBanner[] = "Fenmark  ver 1.4  Orcad netlist to PCAD wire list \n";
const char kUsage[] = " Usage : Fenmark FileName[.alt] <output.wrl>\n";
const char kHeaderComment[] = "% Fenmark converter   Orcad netlist to PCAD wire list \n\n\n";

enum FailCode { kInputFailure = 1, kOutputFailure = 2, kProcessingFailure = 3 };

/// What FailExit must clean up: the new wire list of this run.
struct OpenFiles {
  std::FILE* netlist = nullptr;
  WireListWriter* wire_list = nullptr;
  std::string wire_list_name;
};

OpenFiles g_files;

/// Writes the message of `code`, ": " and `reason` on the standard error
/// stream, removes the new wire list of this run, so that an earlier file of
/// its name stays as it was (codes 2 and 3), and ends the process with `code`.
[[noreturn]] void FailExit(int code, const std::string& reason) {
  static const char* const kMessages[] = {"", "Can't open input file \n",
                                          "Can't open output file \n",
                                          "Error processing file \n"};
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", kMessages[code], reason.c_str());
  if (code != kInputFailure) {
    if (g_files.netlist != nullptr) std::fclose(g_files.netlist);
    if (g_files.wire_list != nullptr) g_files.wire_list->Discard();
  }
  std::exit(code);
}

std::string ErrnoText() { return std::strerror(errno != 0 ? errno : EIO); }

/// True when the first line of `name` is the header comment that this
/// program writes, that is when an earlier run of it wrote the file.
bool WrittenByFenmark(const std::string& name) {
  FileIdentity identity;
  std::string error;
  std::FILE* file = OpenInputFile(name, &identity, &error);
  if (file == nullptr) return false;
  static const char kFirstLine[] = "% Fenmark converter   Orcad netlist to PCAD wire list ";
  char start[sizeof kFirstLine + 2];
  const std::size_t got = std::fread(start, 1, sizeof start, file);
  std::fclose(file);
  const std::size_t size = sizeof kFirstLine - 1;
  if (got < size + 1 || std::memcmp(start, kFirstLine, size) != 0) return false;
  return start[size] == '\n' || (start[size] == '\r' && got > size + 1 && start[size + 1] == '\n');
}

/// Where the warnings of a conversion go: the error stream, with the
/// netlist's name.
class WarningPrinter : public ConvertWarnings {
 public:
  explicit WarningPrinter(const std::string& netlist) : netlist_(netlist) {}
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
  }

 private:
  const std::string& netlist_;
};

}  // namespace

std::string InputStem(const std::string& path) {
  std::size_t cut = path.find_last_of("\\/:");
  std::string component = cut == std::string::npos ? path : path.substr(cut + 1);
  std::size_t dot = component.rfind('.');
  return dot == std::string::npos ? component : component.substr(0, dot);
}

int RunFenmark(int argc, char** argv) {
  static ConvertStorage* storage = nullptr;  // held until the process ends
  try {
    storage = new ConvertStorage;
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    FailExit(kProcessingFailure, ErrnoText());
  }
  const FenmarkCommandLine line = ParseFenmarkCommandLine(argc, argv);
  const ConverterTexts texts = {kFenmarkHelp, "fenmark", CORVANE_VERSION,
                                kBanner,      kOptionsUsage, kUsage};
  const int early = StartConverterRun(line, texts);
  if (early >= 0) return early;
  const std::vector<std::string>& files = line.files;

  const std::string netlist_name = files[0];
  FileIdentity netlist_id;
  std::string open_error;
  g_files.netlist = OpenInputFile(netlist_name, &netlist_id, &open_error);
  if (g_files.netlist == nullptr) FailExit(kInputFailure, open_error);

  // Names are held whole, however long.
  g_files.wire_list_name = files.size() == 2 ? files[1] : InputStem(netlist_name) + ".wrl";
  const std::string& wire_list_name = g_files.wire_list_name;

  FileIdentity wire_list_id;
  const bool existed = IdentifyFile(wire_list_name, &wire_list_id);
  if (wire_list_id.SameFileAs(netlist_id))
    FailExit(kOutputFailure, wire_list_name + " is the netlist " + netlist_name +
                                 " itself; it is left as it is");
  // A name that was not given is not trusted with a file of someone else's.
  if (files.size() != 2 && existed && !WrittenByFenmark(wire_list_name))
    FailExit(kOutputFailure, wire_list_name +
                                 " exists and was not written by fenmark; it is left as it is "
                                 "(name the wire list as the second argument to replace it)");

  // Written beside its name and moved over it once complete: a run that
  // fails or is killed leaves an earlier file of the name whole.
  WireListWriter out;
  if (!out.Open(wire_list_name)) FailExit(kOutputFailure, out.error());
  g_files.wire_list = &out;
  out.Put(kHeaderComment);
  FileByteSource source(g_files.netlist);
  ConvertFailure failure;
  WarningPrinter warnings(netlist_name);
  if (!ConvertNetSection(&source, &out, storage, &failure, &warnings)) {
    if (failure.read_error)
      FailExit(kProcessingFailure, "can't read " + netlist_name + ": " + failure.reason);
    FailExit(kProcessingFailure,
             netlist_name + ":" + std::to_string(failure.line) + ": " + failure.reason);
  }
  std::fclose(g_files.netlist);
  g_files.netlist = nullptr;
  g_files.wire_list = nullptr;
  if (!out.Commit())
    FailExit(kProcessingFailure, "can't write " + wire_list_name + ": " + out.error());

  std::printf("\n... Wire List saved as %s \n", wire_list_name.c_str());
  return 0;
}

}  // namespace fenmark
