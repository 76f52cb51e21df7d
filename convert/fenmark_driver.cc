#include "fenmark_driver.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "fenmark_options.h"
#include "file_system.h"
#include "net_section.h"
#include "netlist_reader.h"
#include "wire_list_writer.h"

namespace fenmark {

namespace {

const char kBanner[] = "Fenmark  ver 1.4  Orcad netlist to PCAD wire list \n";
const char kUsage[] = " Usage : Fenmark FileName[.alt] <output.wrl>\n";
const char kHeaderComment[] = "% Fenmark converter   Orcad netlist to PCAD wire list \n\n\n";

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
  if (line.error.empty() && line.help) {
    std::fputs(kFenmarkHelp, stdout);
    return 0;
  }
  if (line.error.empty() && line.version) {
    std::printf("fenmark %s\n", CORVANE_VERSION);
    return 0;
  }
  std::fputs(kBanner, stdout);
  if (!line.error.empty()) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", line.error.c_str());
    std::fputs(kOptionsUsage, stdout);
    return 1;
  }
  const std::vector<std::string>& files = line.files;
  if (files.empty()) {
    std::fputs(kUsage, stdout);
    return 1;
  }

  const std::string netlist_name = files[0];
  FileIdentity netlist_id;
  std::string open_error;
  g_files.netlist = OpenNetlist(netlist_name, &netlist_id, &open_error);
  if (g_files.netlist == nullptr) FailExit(kInputFailure, open_error);

  // Names are held whole, however long.
  g_files.wire_list_name = files.size() == 2 ? files[1] : InputStem(netlist_name) + ".wrl";
  const std::string& wire_list_name = g_files.wire_list_name;

  FileIdentity wire_list_id;
  const bool existed = IdentifyFile(wire_list_name, &wire_list_id);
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
    WireListWriter out(g_files.wire_list);
    out.Put(kHeaderComment);
    FileByteSource source(g_files.netlist);
    ConvertFailure failure;
    if (!ConvertNetSection(&source, &out, storage, &failure)) {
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

}  // namespace fenmark
