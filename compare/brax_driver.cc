#include "brax_driver.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "big_pages.h"
#include "brax_options.h"
#include "comparison.h"
#include "json_document.h"
#include "net_matching.h"
#include "net_table.h"
#include "report_writer.h"
#include "text_io.h"
#include "time_stamp.h"
#include "wire_line_reader.h"
#include "wire_list_loader.h"

namespace brax {

namespace {

const char kBanner[] =
    "\nBRAX ver 2.3 "
    "\nCompares two PCAD Wire lists and reports the differences\n"
    "Written by the Brax authors, version 2.3 by its maintainers, 2000\n";
const char kUsage[] = "Usage: brax netlist1.wrl netlist2.wrl  <output.rep>";
const char kDefaultReport[] = "brax.rep";

/// The status of every failure: 1, or 2 under --exit-code.
int g_failure_status = 1;

[[noreturn]] void FatalError(const std::string& message) {
  std::printf("ERROR: %s\n", message.c_str());
  std::exit(g_failure_status);
}

/// Prints the warnings of a load on the error stream, with the file's name.
class WarningPrinter : public LoadWarnings {
 public:
  explicit WarningPrinter(const char* name) : name_(name) {}
  void NameIntoNodeColumn(long line) override {
    std::fflush(stdout);
    std::fprintf(stderr,
                 "Warning: %s:%ld: the net name runs into the node column; the nodes of this "
                 "line may be misread\n",
                 name_, line);
  }

 private:
  const char* name_;
};

/// Opens and loads one wire list; a file that cannot be opened ends the run.
/// True when `file` holds 1 MB or more: its tables are then worth large pages.
bool IsLargeInput(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return false;
  const long size = std::ftell(file);
  std::rewind(file);
  return size >= static_cast<long>(kBigPageThreshold);
}

/// Loads one list; returns true when its file holds 1 MB or more.
bool LoadInput(const char* name, NetTable* table, SortScratch* scratch,
               FileIdentity* identity) {
  std::string open_error;
  std::FILE* file = OpenInputFile(name, identity, &open_error);
  if (file == nullptr) {
    std::printf("Can't find file %s\n", name);
    std::exit(g_failure_status);
  }
  const bool large = IsLargeInput(file);
  if (large) {
    table->arena.PreferBigPages();
    scratch->keys.PreferBigPages();
    scratch->spare.PreferBigPages();
  }
  FileByteSource source(file);
  std::string err;
  WarningPrinter warnings(name);
  int count = LoadWireList(&source, name, table, scratch, &err, &warnings);
  std::fclose(file);
  if (count < 0) FatalError(err);
  return large;
}

}  // namespace

int RunBrax(int argc, char** argv) {
  const std::time_t start_time = std::time(nullptr);
  const BraxCommandLine line = ParseBraxCommandLine(argc, argv);
  const BraxOptions& options = line.options;
  if (options.exit_code) g_failure_status = 2;
  if (line.error.empty() && options.help) {
    std::fputs(kBraxHelp, stdout);
    return 0;
  }
  if (line.error.empty() && options.version) {
    std::printf("brax %s\n", CORVANE_VERSION);
    return 0;
  }
  if (!options.quiet) std::fputs(kBanner, stdout);

  // Held for the whole process and never released before it ends.
  static ComparisonStorage* storage = nullptr;
  try {
    storage = new ComparisonStorage;
    storage->Allocate(options.match.ignore_case);
  } catch (const std::bad_alloc&) {
    FatalError("malloc failed");
  }
  if (!line.error.empty()) {
    std::printf("ERROR: %s\n%s\n", line.error.c_str(), kOptionsUsage);
    std::exit(g_failure_status);
  }
  const std::vector<std::string>& files = line.files;
  if (files.size() < 2) FatalError(kUsage);

  const char* file1_name = files[0].c_str();
  const char* file2_name = files[1].c_str();
  FileIdentity file1_id, file2_id;
  const bool large1 = LoadInput(file1_name, &storage->file1, &storage->scratch, &file1_id);
  const bool large2 = LoadInput(file2_name, &storage->file2, &storage->scratch, &file2_id);
  if (large1 || large2) storage->indexes.tables.PreferBigPages();

  // The name is held whole, however long: nothing is cut or overrun.
  std::string report_name = files.size() == 3 ? files[2] : kDefaultReport;

  FileIdentity report_id;
  IdentifyFile(report_name, &report_id);
  if (report_id.SameFileAs(file1_id) || report_id.SameFileAs(file2_id)) {
    FatalError("Report file " + report_name + " would overwrite input file " +
               (report_id.SameFileAs(file1_id) ? file1_name : file2_name));
  }
  const std::string& json_name = options.json_file;
  if (!json_name.empty()) {
    FileIdentity json_id;
    IdentifyFile(json_name, &json_id);
    if (json_id.SameFileAs(file1_id) || json_id.SameFileAs(file2_id))
      FatalError("JSON file " + json_name + " would overwrite input file " +
                 (json_id.SameFileAs(file1_id) ? file1_name : file2_name));
    if (json_name == report_name || json_id.SameFileAs(report_id))
      FatalError("JSON file " + json_name + " would overwrite report file " + report_name);
  }

  const ComparedLists lists = PairLoadedLists(storage, options.match);
  const DifferenceCounts counts = CountDifferences(lists, storage->pairing);
  ReportFrame frame;
  frame.file1 = file1_name;
  frame.file2 = file2_name;
  frame.date = FormatTimeStamp(*std::localtime(&start_time));
  frame.date.pop_back();  // the stamp's line feed

  // The report is written beside its name and replaces an earlier one only
  // once it is complete: a run that fails or is killed leaves that whole.
  ReportWriter report;
  if (!report.Open(report_name))
    FatalError("Can't create report file " + report_name + ": " + report.error());
  const bool differ = WriteReport(&report, frame, lists, options.match, storage->pairing, counts);
  if (!report.Commit()) FatalError("Can't write report file " + report_name + ": " + report.error());

  if (!json_name.empty()) {
    FileIdentity json_id, written_id;
    IdentifyFile(json_name, &json_id);
    IdentifyFile(report_name, &written_id);
    if (json_id.SameFileAs(written_id))
      FatalError("JSON file " + json_name + " would overwrite report file " + report_name);
    const JsonInputs inputs{file1_name, file2_name, &options.match};
    std::string error;
    if (!WriteJsonFile(json_name, BuildJsonDocument(inputs, lists, storage->pairing), &error))
      FatalError("Can't write JSON file " + json_name + ": " + error);
  }

  if (!options.quiet) std::printf(" Done ..  Output : %s \n", report_name.c_str());
  return options.exit_code && differ ? 1 : 0;
}

}  // namespace brax
