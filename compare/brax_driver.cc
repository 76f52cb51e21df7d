#include "brax_driver.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <string>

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

/// Everything the run works in, taken once at start.
struct CompareStorage {
  NetTable file1;
  NetTable file2;
  SortScratch scratch;
  MatchIndexes indexes;
};

[[noreturn]] void FatalError(const std::string& message) {
  std::printf("ERROR: %s\n", message.c_str());
  std::exit(1);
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
void LoadInput(const char* name, NetTable* table, SortScratch* scratch,
               FileIdentity* identity) {
  std::string open_error;
  std::FILE* file = OpenInputFile(name, identity, &open_error);
  if (file == nullptr) {
    std::printf("Can't find file %s\n", name);
    std::exit(1);
  }
  FileByteSource source(file);
  std::string err;
  WarningPrinter warnings(name);
  int count = LoadWireList(&source, name, table, scratch, &err, &warnings);
  std::fclose(file);
  if (count < 0) FatalError(err);
}

void WriteHeader(ReportWriter* report, const char* file1, int count1, const char* file2,
                 int count2) {
  report->Put("Wire list compare:\n     File1 = ");
  report->Put(file1);
  report->Put("  (");
  report->PutInt(count1);
  report->Put(" nets)\n     File2 = ");
  report->Put(file2);
  report->Put("  (");
  report->PutInt(count2);
  report->Put(" nets)\n"
              "\nInstructions follow to convert File1 to File2\n"
              " (+ means to add the node, - means delete it)\n"
              "----------------------------------------------\n\n");
}

}  // namespace

int RunBrax(int argc, char** argv) {
  const std::time_t start_time = std::time(nullptr);
  std::fputs(kBanner, stdout);

  // Held for the whole process and never released before it ends.
  static CompareStorage* storage = nullptr;
  try {
    storage = new CompareStorage;
    storage->file1.Allocate();
    storage->file2.Allocate();
    storage->scratch.Allocate();
    storage->indexes.Allocate();
  } catch (const std::bad_alloc&) {
    FatalError("malloc failed");
  }
  if (argc < 3) FatalError(kUsage);

  const char* file1_name = argv[1];
  const char* file2_name = argv[2];
  FileIdentity file1_id, file2_id;
  LoadInput(file1_name, &storage->file1, &storage->scratch, &file1_id);
  LoadInput(file2_name, &storage->file2, &storage->scratch, &file2_id);

  // The name is held whole, however long: nothing is cut or overrun.
  std::string report_name = argc == 4 ? argv[3] : kDefaultReport;

  FileIdentity report_id;
  IdentifyFile(report_name, &report_id);
  if (report_id.SameFileAs(file1_id) || report_id.SameFileAs(file2_id)) {
    FatalError("Report file " + report_name + " would overwrite input file " +
               (report_id.SameFileAs(file1_id) ? file1_name : file2_name));
  }

  // The report is written beside its name and replaces an earlier one only
  // once it is complete: a run that fails or is killed leaves that whole.
  ReportWriter report;
  if (!report.Open(report_name))
    FatalError("Can't create report file " + report_name + ": " + report.error());
  WriteHeader(&report, file1_name, storage->file1.count, file2_name, storage->file2.count);
  WriteReportBody(&report, &storage->file1, &storage->file2, &storage->indexes);
  report.Put("\n\nEnd of compare : ");
  report.Put(FormatTimeStamp(*std::localtime(&start_time)));
  report.Put("\n");
  if (!report.Commit()) FatalError("Can't write report file " + report_name + ": " + report.error());

  std::printf(" Done ..  Output : %s \n", report_name.c_str());
  return 0;
}

}  // namespace brax
