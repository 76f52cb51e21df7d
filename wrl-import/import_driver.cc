#include "import_driver.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "fenmark_options.h"
#include "kicad_netlist.h"
#include "legacy_netlist.h"
#include "text_io.h"

namespace wrl_import {

namespace {

const char kBanner[] = "Wrl-import  ver 1.0  KiCad or IPC-D-356 netlist to PCAD wire list \n";
const char kUsage[] = " Usage : wrl-import FileName <output.wrl>\n";
const char kOptionsUsage[] = " Usage : wrl-import [options] FileName <output.wrl>\n";
const char kHelp[] =
    "Usage: wrl-import [options] FileName <output.wrl>\n"
    "Converts a KiCad or IPC-D-356 netlist into a PCAD wire list (by default the netlist's stem and .wrl).\n"
    "Options come before the file names; -- ends them (a file named -x: ./-x or -- -x).\n"
    "  -q, --quiet          print no warnings\n"
    "  --help               show this text and exit\n"
    "  --version            show the program's name and version and exit\n";

enum FailCode { kInputFailure = 1, kOutputFailure = 2, kProcessingFailure = 3 };

/// What FailExit must clean up: the new wire list of this run.
struct OpenFiles {
  std::FILE* netlist = nullptr;
  fenmark::WireListWriter* wire_list = nullptr;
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

const char kHeaderStart[] = "% Wrl-import converter   ";

/// True when `name` begins with the header comment that this program
/// writes, that is when an earlier run of it wrote the file.
bool WrittenByWrlImport(const std::string& name) {
  fenmark::FileIdentity identity;
  std::string error;
  std::FILE* file = fenmark::OpenInputFile(name, &identity, &error);
  if (file == nullptr) return false;
  char start[sizeof kHeaderStart - 1];
  const std::size_t got = std::fread(start, 1, sizeof start, file);
  std::fclose(file);
  return got == sizeof start && std::memcmp(start, kHeaderStart, sizeof start) == 0;
}

}  // namespace

std::string HeaderComment(NetlistFormat format) {
  return std::string(kHeaderStart) + FormatName(format) +
         " to PCAD wire list \n\n\n";
}

bool ImportNetlist(NetlistFormat format, TextInput* input, IpcStorage* ipc,
                   fenmark::WireListWriter* out, const NetSink::Warn& warn,
                   ImportFailure* failure, bool quiet) {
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

std::string InputStem(const std::string& path) {
  std::size_t cut = path.find_last_of("\\/:");
  std::string component = cut == std::string::npos ? path : path.substr(cut + 1);
  std::size_t dot = component.rfind('.');
  return dot == std::string::npos ? component : component.substr(0, dot);
}

/// Takes -q and --quiet out of the options of `argv` (those before "--" and
/// before the first argument that is not an option); true when one was there.
bool TakeQuiet(std::vector<char*>* args) {
  bool quiet = false;
  for (std::size_t k = 1; k < args->size();) {
    const std::string arg = (*args)[k];
    if (arg == "--" || arg == "-" || arg.empty() || arg[0] != '-') break;
    if (arg == "-q" || arg == "--quiet") {
      quiet = true;
      args->erase(args->begin() + static_cast<std::ptrdiff_t>(k));
    } else {
      ++k;
    }
  }
  return quiet;
}

int RunWrlImport(int argc, char** argv) {
  // The converter's command-line rules: options before the file names.
  std::vector<char*> args(argv, argv + argc);
  const bool quiet = TakeQuiet(&args);
  args.push_back(nullptr);
  const fenmark::FenmarkCommandLine command =
      fenmark::ParseFenmarkCommandLine(static_cast<int>(args.size() - 1), args.data());
  const fenmark::ConverterTexts texts = {kHelp,   "wrl-import",  CORVANE_VERSION,
                                         kBanner, kOptionsUsage, kUsage};
  const int early = fenmark::StartConverterRun(command, texts);
  if (early >= 0) return early;
  const std::vector<std::string>& files = command.files;

  const std::string netlist_name = files[0];
  fenmark::FileIdentity netlist_id;
  std::string open_error;
  g_files.netlist = fenmark::OpenInputFile(netlist_name, &netlist_id, &open_error);
  if (g_files.netlist == nullptr) FailExit(kInputFailure, open_error);

  // The format is told from the first bytes, before any output is made.
  char start[kDetectBytes];
  errno = 0;
  const std::size_t got = std::fread(start, 1, sizeof start, g_files.netlist);
  if (std::ferror(g_files.netlist) || std::fseek(g_files.netlist, 0, SEEK_SET) != 0)
    FailExit(kProcessingFailure, "can't read " + netlist_name + ": " + ErrnoText());
  const NetlistFormat format = DetectFormat(start, got);
  if (format == NetlistFormat::kUnknown)
    FailExit(kProcessingFailure,
             netlist_name + ": neither a KiCad netlist nor an IPC-D-356 netlist");

  // The storage for an IPC-D-356 file is taken whole, before the output is made.
  std::unique_ptr<IpcStorage> ipc;
  if (format == NetlistFormat::kIpcD356 || format == NetlistFormat::kKicadLegacy) {
    try {
      ipc.reset(new IpcStorage);
    } catch (const std::bad_alloc&) {
      errno = ENOMEM;
      FailExit(kProcessingFailure, ErrnoText());
    }
  }

  const bool named = files.size() == 2;  // the wire list given by name
  const std::string wire_list_name = named ? files[1] : InputStem(netlist_name) + ".wrl";
  fenmark::FileIdentity wire_list_id;
  const bool existed = fenmark::IdentifyFile(wire_list_name, &wire_list_id);
  if (wire_list_id.SameFileAs(netlist_id))
    FailExit(kOutputFailure, wire_list_name + " is the netlist " + netlist_name +
                                 " itself; it is left as it is");
  // A name that was not given is not trusted with a file of someone else's:
  // board.d356 must not replace the layout's own board.wrl.
  if (!named && existed && !WrittenByWrlImport(wire_list_name))
    FailExit(kOutputFailure, wire_list_name +
                                 " exists and was not written by wrl-import; it is left as it is "
                                 "(name the wire list as the second argument to replace it)");

  // Written beside its name and moved over it once complete: a run that
  // fails or is killed leaves an earlier file of the name whole.
  fenmark::WireListWriter out;
  if (!out.Open(wire_list_name)) FailExit(kOutputFailure, out.error());
  g_files.wire_list = &out;
  out.Put(HeaderComment(format).c_str());
  fenmark::FileByteSource bytes(g_files.netlist);
  TextInput input(&bytes);
  auto warn = [&netlist_name](long line, const std::string& text) {
    std::fflush(stdout);
    if (line > 0)
      std::fprintf(stderr, "Warning: %s:%ld: %s\n", netlist_name.c_str(), line, text.c_str());
    else
      std::fprintf(stderr, "Warning: %s: %s\n", netlist_name.c_str(), text.c_str());
  };
  ImportFailure failure;
  if (!ImportNetlist(format, &input, ipc.get(), &out, warn, &failure, quiet)) {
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

}  // namespace wrl_import
