#include "brax_driver.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "acceptance.h"
#include "acceptance_file.h"
#include "big_pages.h"
#include "brax_options.h"
#include "comparison.h"
#include "input_check.h"
#include "json_document.h"
#include "net_matching.h"
#include "net_table.h"
#include "output_lock.h"
#include "report_writer.h"
#include "text_io.h"
#include "time_stamp.h"
#include "wire_line_reader.h"
#include "wire_list_loader.h"

namespace brax {

namespace {

const char kBanner[] = "\nBRAX ver 2.3 "
                       "\nCompares two PCAD Wire lists and reports the differences\n"
                       "Written by the Brax authors, version 2.3 by its maintainers, 2000\n";
const char kReportFormat[] = "2.3";
const char kDefaultReport[] = "brax.rep";
const char kStandardInput[] = "-";

/// The status of every failure: 1, or 2 under --exit-code.
int g_failure_status = 1;
/// Where the console's lines go: the standard output, or the error stream
/// when the standard output carries the JSON document; null under -q.
std::FILE* g_console = stdout;
/// Where failure messages go: the console, or the error stream under -q.
std::FILE* g_messages = stdout;

/// Writes on `stream`, after whatever the standard output holds.
void Say(std::FILE* stream, const std::string& text) {
  if (stream == nullptr) return;
  if (stream != stdout) std::fflush(stdout);
  std::fputs(text.c_str(), stream);
}

[[noreturn]] void Fail(const std::string& text) {
  Say(g_messages, text);
  std::exit(g_failure_status);
}

[[noreturn]] void FatalError(const std::string& message) { Fail("ERROR: " + message + "\n"); }

void Warn(const std::string& text) { Say(stderr, "Warning: " + text + "\n"); }

/// Prints the warnings of a load on the error stream, with the file's name.
class WarningPrinter : public LoadWarnings {
 public:
  explicit WarningPrinter(const char* name) : name_(name) {}
  void NameIntoNodeColumn(long line) override {
    Warn(std::string(name_) + ":" + std::to_string(line) +
         ": the net name runs into the node column; the nodes of this line may be misread");
  }

 private:
  const char* name_;
};

/// True when `file` holds 1 MB or more: its tables are then worth large pages.
bool IsLargeInput(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return false;
  const long size = std::ftell(file);
  std::rewind(file);
  return size >= static_cast<long>(kBigPageThreshold);
}

/// Opens and loads one list ("-" is the standard input); a file that cannot
/// be opened ends the run. Returns true when its file holds 1 MB or more.
bool LoadInput(const char* name, NetTable* table, SortScratch* scratch, FileIdentity* identity) {
  std::string open_error;
  const bool standard_input = std::strcmp(name, kStandardInput) == 0;
  std::FILE* file = standard_input ? OpenStandardInput(identity, &open_error)
                                   : OpenInputFile(name, identity, &open_error);
  if (file == nullptr) Fail(std::string("Can't find file ") + name + "\n");
  // The standard input may stand anywhere in its file: it is read from there.
  const bool large = !standard_input && IsLargeInput(file);
  if (large) {
    table->arena.PreferBigPages();
    scratch->keys.PreferBigPages();
    scratch->spare.PreferBigPages();
  }
  FileByteSource file_source(file);
  WatchedSource source(&file_source);
  std::string err;
  WarningPrinter warnings(name);
  int count = LoadWireList(&source, name, table, scratch, &err, &warnings);
  if (!standard_input) std::fclose(file);
  if (count < 0) FatalError(err);
  if (const char* format = ForeignFormat(source.head())) {
    Warn(std::string(name) + " looks like " + format + ", not a wire list; " +
         (std::strcmp(format, "an Orcad netlist") == 0 ? "fenmark converts it into one"
                                                       : "wrl-import converts it into one"));
  } else if (count == 0) {
    const std::string cause = NoNetCause(source);
    if (!cause.empty()) Warn(std::string(name) + " holds no net: " + cause);
  }
  return large;
}

/// Reads the waiver file of --accept; a file that cannot be opened, read or
/// understood ends the run.
std::vector<Acceptance> ReadAcceptances(const std::string& name, FileIdentity* identity) {
  std::string error;
  std::FILE* file = OpenInputFile(name, identity, &error);
  if (file == nullptr) Fail("Can't find file " + name + "\n");
  FileByteSource file_source(file);
  WatchedSource source(&file_source);
  std::string text;
  char block[1 << 14];
  for (;;) {
    const long got = source.Read(block, sizeof block);
    if (got == 0) break;
    if (got < 0) {
      std::fclose(file);
      FatalError("Can't read file " + name + ": " + source.ErrorText());
    }
    text.append(block, static_cast<std::size_t>(got));
  }
  std::fclose(file);
  std::vector<Acceptance> acceptances;
  if (!ParseAcceptances(text, name, &acceptances, &error)) FatalError(error);
  return acceptances;
}

/// The folder part of a name ("." for none) and the rest.
void SplitName(const std::string& name, std::string* folder, std::string* base) {
  const std::size_t slash = name.find_last_of("/\\");
  *folder = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
  *base = slash == std::string::npos ? name : name.substr(slash + 1);
}

/// True when two output names lead to one file: the same file, or, where
/// neither exists yet, the same name in the same folder.
bool SameTarget(const std::string& a, const std::string& b) {
  if (a == b) return true;
  FileIdentity ia, ib;
  const bool a_exists = IdentifyFile(a, &ia), b_exists = IdentifyFile(b, &ib);
  if (a_exists || b_exists) return ia.SameFileAs(ib);
  std::string folder_a, base_a, folder_b, base_b;
  SplitName(a, &folder_a, &base_a);
  SplitName(b, &folder_b, &base_b);
  FileIdentity fa, fb;
  return base_a == base_b && IdentifyFile(folder_a, &fa) && IdentifyFile(folder_b, &fb) &&
         fa.SameFileAs(fb);
}

/// The closing line's date: none under --no-date, SOURCE_DATE_EPOCH in UTC
/// where it is set, else the start time in local time.
std::string ClosingDate(const BraxOptions& options, std::time_t start_time) {
  if (options.no_date) return std::string();
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  std::string date;
  if (epoch != nullptr && epoch[0] != '\0') {
    long long seconds = 0;
    if (!ParseEpochSeconds(epoch, &seconds))
      FatalError(std::string("SOURCE_DATE_EPOCH is not a count of seconds from 0 to ") +
                 std::to_string(kLastEpochSecond) + ": " + epoch);
    date = FormatTimeStamp(UtcTime(seconds));
  } else {
    date = FormatTimeStamp(*std::localtime(&start_time));
  }
  date.pop_back();  // the stamp's line feed
  return date;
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
    std::printf("brax %s (report format %s)\n", CORVANE_VERSION, kReportFormat);
    return 0;
  }
  const bool json_to_stdout = options.json_file == kStandardInput;
  if (options.quiet) {
    g_console = nullptr;
    g_messages = stderr;
  } else if (json_to_stdout) {
    g_console = g_messages = stderr;
  }
  Say(g_console, kBanner);

  // Held for the whole process and never released before it ends.
  static ComparisonStorage* storage = nullptr;
  try {
    storage = new ComparisonStorage;
    storage->Allocate(options.match.ignore_case);
  } catch (const std::bad_alloc&) {
    FatalError("malloc failed");
  }
  if (!line.error.empty()) Fail("ERROR: " + line.error + "\n" + kOptionsUsage + "\n");
  const std::vector<std::string>& files = line.files;
  if (files.size() < 2) FatalError(kOptionsUsage);
  if (files[0] == kStandardInput && files[1] == kStandardInput)
    FatalError("The standard input (-) can be File1 or File2, not both");
  ReportFrame frame;
  frame.file1 = files[0];
  frame.file2 = files[1];
  frame.date = ClosingDate(options, start_time);
  frame.accept_file = options.accept_file;

  const char* file1_name = files[0].c_str();
  const char* file2_name = files[1].c_str();
  FileIdentity file1_id, file2_id;
  const bool large1 = LoadInput(file1_name, &storage->file1, &storage->scratch, &file1_id);
  const bool large2 = LoadInput(file2_name, &storage->file2, &storage->scratch, &file2_id);
  if (large1 || large2) storage->indexes.tables.PreferBigPages();

  FileIdentity accept_id;
  std::vector<Acceptance> acceptances;
  if (!options.accept_file.empty()) acceptances = ReadAcceptances(options.accept_file, &accept_id);

  // The name is held whole, however long: nothing is cut or overrun.
  std::string report_name = files.size() == 3 ? files[2] : kDefaultReport;

  FileIdentity report_id;
  IdentifyFile(report_name, &report_id);
  if (report_id.SameFileAs(file1_id) || report_id.SameFileAs(file2_id)) {
    FatalError("Report file " + report_name + " would overwrite input file " +
               (report_id.SameFileAs(file1_id) ? file1_name : file2_name));
  }
  if (report_id.SameFileAs(accept_id))
    FatalError("Report file " + report_name + " would overwrite input file " + options.accept_file);
  const std::string& json_name = options.json_file;
  const bool json_to_file = !json_name.empty() && !json_to_stdout;
  if (json_to_file) {
    FileIdentity json_id;
    IdentifyFile(json_name, &json_id);
    if (json_id.SameFileAs(file1_id) || json_id.SameFileAs(file2_id))
      FatalError("JSON file " + json_name + " would overwrite input file " +
                 (json_id.SameFileAs(file1_id) ? file1_name : file2_name));
    if (json_id.SameFileAs(accept_id))
      FatalError("JSON file " + json_name + " would overwrite input file " + options.accept_file);
    if (SameTarget(json_name, report_name))
      FatalError("JSON file " + json_name + " would overwrite report file " + report_name);
  }

  const ComparedLists lists = PairLoadedLists(storage, options.match);
  const AcceptanceResult acceptance =
      ApplyAcceptances(lists, &storage->pairing, acceptances, options.match);
  for (const Acceptance* a : acceptance.stale)
    Warn(options.accept_file + ":" + std::to_string(a->line) + ": " + a->text +
         " matches no difference");
  DifferenceCounts counts = CountDifferences(lists, storage->pairing);
  counts.accepted = static_cast<long>(acceptance.accepted.size());
  counts.stale = static_cast<long>(acceptance.stale.size());

  // The report and the document are written beside their names and replace
  // earlier files only once both are complete: a run that fails or is killed
  // leaves both as they were. Both names are tried before anything is written.
  ReportWriter report;
  if (!report.Open(report_name))
    FatalError("Can't create report file " + report_name + ": " + report.error());
  BlockWriter json;
  if (json_to_file && !json.Open(json_name)) {
    report.Discard();
    FatalError("Can't write JSON file " + json_name + ": " + json.error());
  }
  const bool differ = WriteReport(&report, frame, lists, options.match, storage->pairing, counts);
  std::string document;
  if (!json_name.empty()) {
    JsonInputs inputs;
    inputs.file1 = file1_name;
    inputs.file2 = file2_name;
    inputs.options = &options.match;
    inputs.report = report_name;
    inputs.dated = !frame.date.empty();
    inputs.date = frame.date;
    inputs.accept_file = options.accept_file;
    inputs.acceptance = &acceptance;
    document = BuildJsonDocument(inputs, lists, storage->pairing);
    if (json_to_file) json.Put(document);
  }
  if (!report.Close()) {
    json.Discard();
    FatalError("Can't write report file " + report_name + ": " + report.error());
  }
  if (json_to_file && !json.Close()) {
    report.Discard();
    FatalError("Can't write JSON file " + json_name + ": " + json.error());
  }
  // Two runs on the same names put their pairs in place one after the other.
  OutputLock lock;
  if (json_to_file && !IsSpecialFile(report_name) && !IsSpecialFile(json_name))
    lock.Take(report_name);
  if (!report.Commit()) {
    json.Discard();
    FatalError("Can't write report file " + report_name + ": " + report.error());
  }
  if (json_to_file && !json.Commit()) {
    lock.Release();
    FatalError("Can't write JSON file " + json_name + ": " + json.error() +
               " (the report is written)");
  }
  lock.Release();
  if (json_to_stdout) {
    std::fwrite(document.data(), 1, document.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
      FatalError(std::string("Can't write the JSON document to the standard output: ") +
                 std::strerror(errno));
  }

  Say(g_console,
      " Summary : " + SummaryText(counts, options.match, !options.accept_file.empty()) + "\n");
  Say(g_console, " Done ..  Output : " + report_name + " \n");
  return options.exit_code && differ ? 1 : 0;
}

}  // namespace brax
