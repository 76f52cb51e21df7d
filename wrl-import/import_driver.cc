#include "import_driver.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "file_system.h"
#include "kicad_netlist.h"

namespace wrl_import {

namespace {

const char kBanner[] = "Wrl-import  ver 1.0  KiCad or IPC-D-356 netlist to PCAD wire list \n";
const char kUsage[] = " Usage : wrl-import FileName <output.wrl>\n";

enum FailCode { kInputFailure = 1, kOutputFailure = 2, kProcessingFailure = 3 };

/// What FailExit must clean up: the wire list of this run, if it created one.
struct OpenFiles {
  std::FILE* netlist = nullptr;
  std::FILE* wire_list = nullptr;
  std::string wire_list_name;
  bool created_wire_list = false;
};

OpenFiles g_files;

/// Writes the message of `code`, ": " and `reason` on the standard error
/// stream, removes the wire list that this run created (codes 2 and 3) and
/// ends the process with `code`.
[[noreturn]] void FailExit(int code, const std::string& reason) {
  static const char* const kMessages[] = {"", "Can't open input file \n",
                                          "Can't open output file \n",
                                          "Error processing file \n"};
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", kMessages[code], reason.c_str());
  if (code != kInputFailure) {
    if (g_files.netlist != nullptr) std::fclose(g_files.netlist);
    if (g_files.wire_list != nullptr) std::fclose(g_files.wire_list);
    if (g_files.created_wire_list) std::remove(g_files.wire_list_name.c_str());
  }
  std::exit(code);
}

std::string ErrnoText() { return std::strerror(errno != 0 ? errno : EIO); }

}  // namespace

std::string HeaderComment(NetlistFormat format) {
  return std::string("% Wrl-import converter   ") + FormatName(format) +
         " to PCAD wire list \n\n\n";
}

bool ImportNetlist(NetlistFormat format, TextInput* input, IpcStorage* ipc,
                   fenmark::WireListWriter* out, const NetSink::Warn& warn,
                   ImportFailure* failure) {
  NetSink sink(out, warn);
  if (format == NetlistFormat::kKicad) return ReadKicadNetlist(input, &sink, failure);
  return ReadIpcD356(input, ipc, &sink, failure);
}

std::string InputStem(const std::string& path) {
  std::size_t cut = path.find_last_of("\\/:");
  std::string component = cut == std::string::npos ? path : path.substr(cut + 1);
  std::size_t dot = component.rfind('.');
  return dot == std::string::npos ? component : component.substr(0, dot);
}

int RunWrlImport(int argc, char** argv) {
  std::fputs(kBanner, stdout);
  if (argc < 2) {
    std::fputs(kUsage, stdout);
    return 1;
  }

  const std::string netlist_name = argv[1];
  fenmark::FileIdentity netlist_id;
  std::string open_error;
  g_files.netlist = fenmark::OpenNetlist(netlist_name, &netlist_id, &open_error);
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
  if (format == NetlistFormat::kIpcD356) {
    try {
      ipc.reset(new IpcStorage);
    } catch (const std::bad_alloc&) {
      errno = ENOMEM;
      FailExit(kProcessingFailure, ErrnoText());
    }
  }

  g_files.wire_list_name = argc == 3 ? argv[2] : InputStem(netlist_name) + ".wrl";
  const std::string& wire_list_name = g_files.wire_list_name;

  fenmark::FileIdentity wire_list_id;
  const bool existed = fenmark::IdentifyFile(wire_list_name, &wire_list_id);
  if (wire_list_id.SameFileAs(netlist_id))
    FailExit(kOutputFailure, wire_list_name + " is the netlist " + netlist_name +
                                 " itself; it is left as it is");

  errno = 0;
  g_files.wire_list = std::fopen(wire_list_name.c_str(), "wb");
  if (g_files.wire_list == nullptr) FailExit(kOutputFailure, ErrnoText());
  g_files.created_wire_list = !existed;
  std::setvbuf(g_files.wire_list, nullptr, _IONBF, 0);

  std::string write_error;
  {
    fenmark::WireListWriter out(g_files.wire_list);
    out.Put(HeaderComment(format).c_str());
    FileInput bytes(g_files.netlist);
    TextInput input(&bytes);
    auto warn = [&netlist_name](long line, const std::string& text) {
      std::fflush(stdout);
      std::fprintf(stderr, "%s:%ld: warning: %s\n", netlist_name.c_str(), line, text.c_str());
    };
    ImportFailure failure;
    if (!ImportNetlist(format, &input, ipc.get(), &out, warn, &failure)) {
      if (failure.read_error)
        FailExit(kProcessingFailure, "can't read " + netlist_name + ": " + failure.reason);
      FailExit(kProcessingFailure,
               netlist_name + ":" + std::to_string(failure.line) + ": " + failure.reason);
    }
    if (!out.Flush()) write_error = out.error();
  }
  std::fclose(g_files.netlist);
  g_files.netlist = nullptr;
  errno = 0;
  std::FILE* wire_list = g_files.wire_list;
  g_files.wire_list = nullptr;
  if (std::fclose(wire_list) != 0 && write_error.empty()) write_error = ErrnoText();
  if (!write_error.empty())
    FailExit(kProcessingFailure, "can't write " + wire_list_name + ": " + write_error);

  std::printf("\n... Wire List saved as %s \n", wire_list_name.c_str());
  return 0;
}

}  // namespace wrl_import
