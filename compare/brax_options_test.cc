// The options of the brax command line, run as a script or CI job runs
// them: the whole console text and the status of each command line, which
// files exist afterwards, and the JSON document read back with the library.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <thread>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "testsupport/cli_harness.h"
#include "json_body_check.h"
#include "testsupport/test_text.h"

namespace {

using testsupport::Exists;
using testsupport::MaskStamp;
using testsupport::ReadFile;
using testsupport::RunResult;
using testsupport::TempDir;
using testsupport::WriteFile;

const std::string kBanner =
    "\nBRAX ver 2.3 "
    "\nCompares two PCAD Wire lists and reports the differences\n"
    "Written by the Brax authors, version 2.3 by its maintainers, 2000\n";
const std::string kOptionsUsage = "Usage: brax [options] netlist1.wrl netlist2.wrl  <output.rep>\n";
const std::string kHelp =
    "Usage: brax [options] netlist1.wrl netlist2.wrl  <output.rep>\n"
    "Compares two PCAD wire lists and writes the steps that turn the first into the second.\n"
    "Options may stand anywhere; after -- every argument is a file name (a file named -x:\n"
    "./-x or -- -x). A lone - as netlist1.wrl or netlist2.wrl reads the standard input.\n"
    "  --help               show this text and exit\n"
    "  --version            show the program's version and its report format's, and exit\n"
    "  --exit-code          exit 0 when the lists agree, 1 when they differ, 2 on a failure\n"
    "  -q, --quiet          nothing on the standard output, errors on the error stream;\n"
    "                       implies --exit-code\n"
    "  --no-date            end the report with \"End of compare\" and no date\n"
    "  --ignore-case        compare names and nodes without regard to ASCII letter case\n"
    "  --ignore-renames     a net paired by a shared node under another name is no difference\n"
    "  --accept FILE        leave out the differences that FILE accepts, one a line\n"
    "  --json FILE          also write the difference as a JSON document to FILE (-: standard output)\n"
    "  --pin-swaps          list two-pin parts whose pins exchanged nets in a section of their own\n"
    "  --ignore-single      leave nets of one node out of pairing and out of the lists\n"
    "  --anonymous PATTERN  names matching PATTERN (* ? [..]) are machine-made; may repeat\n"
    "A value may also follow its option after \"=\" (--json=FILE).\n"
    "SOURCE_DATE_EPOCH (seconds since 1970) gives the closing line's date, in UTC.\n";

std::string Brax() { return testsupport::EnvOr("BRAX_EXE", DEFAULT_BRAX_EXE); }
std::string TestData(const std::string& name) { return std::string(BRAX_TESTDATA) + "/" + name; }
std::string Done(const std::string& report) { return " Done ..  Output : " + report + " \n"; }
/// The console's summary lines of a.wrl against b.wrl, and of two lists alike.
const std::string kSummary = " Summary : 2 changed, 2 renamed, 1 to add, 1 to delete\n";
const std::string kNoDifference = " Summary : 0 changed, 0 renamed, 0 to add, 0 to delete\n";

class BraxOptions : public testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir_ / "a.wrl", ReadFile(TestData("a.wrl")));
    WriteFile(dir_ / "b.wrl", ReadFile(TestData("b.wrl")));
  }
  RunResult Run(const std::vector<std::string>& args) {
    return testsupport::RunTool(Brax(), args, dir_.path());
  }
  TempDir dir_;
};

TEST_F(BraxOptions, CommandLineTable) {
  const std::string usage = "ERROR: " + kOptionsUsage;
  struct Row {
    const char* reason;
    std::vector<std::string> args;
    std::string out;
    std::string err;
    int status;
    std::vector<std::string> written;  ///< the files the run leaves, beside the inputs
    const char* input;                 ///< the standard input: a file of the folder, or none
  };
  // clang-format off
  const Row rows[] = {
      {"help", {"--help"}, kHelp, "", 0, {}, nullptr},
      {"help wins over the files", {"--help", "a.wrl", "b.wrl"}, kHelp, "", 0, {}, nullptr},
      {"version", {"--version"}, "brax " EXPECTED_VERSION " (report format 2.3)\n", "", 0, {},
       nullptr},
      {"help and version", {"--version", "--help"}, kHelp, "", 0, {}, nullptr},
      {"help after the files", {"a.wrl", "b.wrl", "--help"}, kHelp, "", 0, {}, nullptr},
      {"exit code: lists differ", {"--exit-code", "a.wrl", "b.wrl"}, kBanner + kSummary + Done("brax.rep"),
       "", 1, {"brax.rep"}, nullptr},
      {"exit code: lists agree", {"--exit-code", "a.wrl", "a.wrl", "same.rep"},
       kBanner + kNoDifference + Done("same.rep"), "", 0, {"same.rep"}, nullptr},
      {"exit code: a missing file", {"--exit-code", "a.wrl", "missing.wrl"},
       kBanner + "Can't find file missing.wrl\n", "", 2, {}, nullptr},
      {"exit code: usage", {"--exit-code", "a.wrl"}, kBanner + usage, "", 2, {}, nullptr},
      {"usage without options shows them", {"a.wrl"}, kBanner + usage, "", 1, {}, nullptr},
      {"without exit code differing lists give 0", {"a.wrl", "b.wrl"},
       kBanner + kSummary + Done("brax.rep"), "", 0, {"brax.rep"}, nullptr},
      // -q: --exit-code's statuses, nothing on the standard output, errors on the error stream.
      {"quiet: lists differ", {"-q", "a.wrl", "b.wrl"}, "", "", 1, {"brax.rep"}, nullptr},
      {"quiet: lists agree", {"--quiet", "a.wrl", "a.wrl", "q.rep"}, "", "", 0, {"q.rep"}, nullptr},
      {"quiet: a missing file", {"--quiet", "a.wrl", "missing.wrl"}, "",
       "Can't find file missing.wrl\n", 2, {}, nullptr},
      {"quiet: usage", {"-q"}, "", usage, 2, {}, nullptr},
      {"quiet: an unknown option", {"-q", "-x", "a.wrl", "b.wrl"}, "",
       "ERROR: Unknown option -x\n" + kOptionsUsage, 2, {}, nullptr},
      {"quiet: a report that cannot be made", {"-q", "a.wrl", "b.wrl", "no/such/r.rep"}, "",
       "ERROR: Can't create report file no/such/r.rep: No such file or directory\n", 2, {}, nullptr},
      {"quiet with exit code", {"-q", "--exit-code", "a.wrl", "b.wrl"}, "", "", 1, {"brax.rep"},
       nullptr},
      {"unknown option", {"-x", "a.wrl", "b.wrl"},
       kBanner + "ERROR: Unknown option -x\n" + kOptionsUsage, "", 1, {}, nullptr},
      {"unknown option under exit code", {"-x", "--exit-code", "a.wrl", "b.wrl"},
       kBanner + "ERROR: Unknown option -x\n" + kOptionsUsage, "", 2, {}, nullptr},
      {"names are exact", {"--Help"}, kBanner + "ERROR: Unknown option --Help\n" + kOptionsUsage, "",
       1, {}, nullptr},
      {"a flag takes no value", {"--exit-code=yes", "a.wrl", "b.wrl"},
       kBanner + "ERROR: Option --exit-code takes no value\n" + kOptionsUsage, "", 2, {}, nullptr},
      {"a value after =", {"--json=x.json", "a.wrl", "b.wrl"}, kBanner + kSummary + Done("brax.rep"),
       "", 0, {"brax.rep", "x.json"}, nullptr},
      {"an empty value after =", {"--json=", "a.wrl", "b.wrl"},
       kBanner + "ERROR: Option --json needs a file name\n" + kOptionsUsage, "", 1, {}, nullptr},
      {"json without a value", {"--json"},
       kBanner + "ERROR: Option --json needs a file name\n" + kOptionsUsage, "", 1, {}, nullptr},
      {"json with an empty value", {"--json", "", "a.wrl", "b.wrl"},
       kBanner + "ERROR: Option --json needs a file name\n" + kOptionsUsage, "", 1, {}, nullptr},
      {"anonymous without a value", {"-q", "--anonymous"}, "",
       "ERROR: Option --anonymous needs a pattern\n" + kOptionsUsage, 2, {}, nullptr},
      // Options anywhere until --; the argument counts hold for the file names.
      {"an option after the files", {"a.wrl", "b.wrl", "--exit-code"},
       kBanner + kSummary + Done("brax.rep"), "", 1, {"brax.rep"}, nullptr},
      {"options before, between and after", {"--exit-code", "a.wrl", "-q", "b.wrl", "q.rep", "--ignore-case"},
       "", "", 1, {"q.rep"}, nullptr},
      {"a value after the files", {"a.wrl", "b.wrl", "q.rep", "--json", "x.json"},
       kBanner + kSummary + Done("q.rep"), "", 0, {"q.rep", "x.json"}, nullptr},
      {"four names and an option: the third is ignored", {"a.wrl", "-q", "b.wrl", "x.rep", "y"},
       "", "", 1, {"brax.rep"}, nullptr},
      {"one name and options is a usage failure", {"--ignore-case", "a.wrl", "--pin-swaps"},
       kBanner + usage, "", 1, {}, nullptr},
      {"-- ends the options", {"--", "-x", "b.wrl"}, kBanner + kSummary + Done("brax.rep"), "", 0,
       {"brax.rep"}, nullptr},
      {"a dashed name through ./", {"./-x", "b.wrl"}, kBanner + kSummary + Done("brax.rep"), "", 0,
       {"brax.rep"}, nullptr},
      {"-- then an option's name is a file", {"--", "--version", "b.wrl"},
       kBanner + "Can't find file --version\n", "", 1, {}, nullptr},
      {"a report named -q after --", {"a.wrl", "b.wrl", "--", "-q"}, kBanner + kSummary + Done("-q"),
       "", 0, {"-q"}, nullptr},
      {"an option's value may begin with -", {"--anonymous", "-q", "a.wrl", "b.wrl"},
       kBanner + kSummary + Done("brax.rep"), "", 0, {"brax.rep"}, nullptr},
      // A lone - is the standard input.
      {"- as File1", {"-", "b.wrl", "q.rep"}, kBanner + kSummary + Done("q.rep"), "", 0, {"q.rep"},
       "a.wrl"},
      {"- as File2", {"-q", "b.wrl", "-", "q.rep"}, "", "", 1, {"q.rep"}, "a.wrl"},
      {"- as both", {"-", "-"},
       kBanner + "ERROR: The standard input (-) can be File1 or File2, not both\n", "", 1, {},
       "a.wrl"},
      {"- with nothing on the standard input", {"a.wrl", "-", "q.rep"},
       kBanner + " Summary : 0 changed, 0 renamed, 0 to add, 5 to delete\n" + Done("q.rep"), "", 0,
       {"q.rep"}, nullptr},
      // The options of the comparison, each alone: their summary counts.
      {"ignore case alone", {"--ignore-case", "a.wrl", "b.wrl"}, kBanner + kSummary + Done("brax.rep"),
       "", 0, {"brax.rep"}, nullptr},
      {"ignore single alone", {"--ignore-single", "a.wrl", "b.wrl"},
       kBanner + " Summary : 2 changed, 2 renamed, 1 to add, 1 to delete, 0 single-node nets left out\n" +
           Done("brax.rep"), "", 0, {"brax.rep"}, nullptr},
      {"pin swaps alone", {"--pin-swaps", "a.wrl", "b.wrl"},
       kBanner + " Summary : 2 changed, 2 renamed, 1 to add, 1 to delete, 0 swapped\n" +
           Done("brax.rep"), "", 0, {"brax.rep"}, nullptr},
      {"ignore renames alone", {"--ignore-renames", "a.wrl", "b.wrl"},
       kBanner + " Summary : 2 changed, 0 renamed, 1 to add, 1 to delete, 2 renames ignored\n" +
           Done("brax.rep"), "", 0, {"brax.rep"}, nullptr},
      {"anonymous alone", {"--anonymous", "NET*", "a.wrl", "b.wrl"},
       kBanner + kSummary + Done("brax.rep"), "", 0, {"brax.rep"}, nullptr},
      {"json alone", {"--json", "x.json", "a.wrl", "b.wrl"}, kBanner + kSummary + Done("brax.rep"),
       "", 0, {"brax.rep", "x.json"}, nullptr},
      {"everything at once",
       {"--ignore-case", "--ignore-single", "--pin-swaps", "--anonymous", "N*", "--anonymous",
        "OLD*", "--json", "all.json", "-q", "--exit-code", "a.wrl", "b.wrl", "all.rep"},
       "", "", 1, {"all.json", "all.rep"}, nullptr},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    TempDir dir;
    WriteFile(dir / "a.wrl", ReadFile(TestData("a.wrl")));
    WriteFile(dir / "b.wrl", ReadFile(TestData("b.wrl")));
    WriteFile(dir / "-x", ReadFile(TestData("a.wrl")));
    RunResult r = row.input != nullptr
                      ? testsupport::RunToolWithInput(Brax(), row.args, dir.path(), dir / row.input)
                      : testsupport::RunTool(Brax(), row.args, dir.path());
    EXPECT_EQ(row.status, r.status);
    EXPECT_EQ(row.out, r.out);
    EXPECT_EQ(row.err, r.err);
    // Exactly the inputs and the files the row names are there afterwards.
    std::vector<std::string> present;
    for (const char* name : {"brax.rep", "same.rep", "q.rep", "-q", "all.rep", "all.json",
                             "x.json", "x.rep"})
      if (Exists(dir / name)) present.push_back(name);
    std::vector<std::string> expected = row.written;
    std::sort(present.begin(), present.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, present);
  }
}

TEST_F(BraxOptions, ReportWithJsonIsTheReportWithout) {
  ASSERT_EQ(0, Run({"a.wrl", "b.wrl", "plain.rep"}).status);
  RunResult r = Run({"--json", "d.json", "a.wrl", "b.wrl", "with.rep"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(kBanner + kSummary + Done("with.rep"), r.out);
  EXPECT_EQ(MaskStamp(ReadFile(dir_ / "plain.rep")), MaskStamp(ReadFile(dir_ / "with.rep")));
  EXPECT_EQ(MaskStamp(ReadFile(TestData("worked_example.rep"))),
            MaskStamp(ReadFile(dir_ / "with.rep")));
}

TEST_F(BraxOptions, JsonOfTheWorkedExampleReadsBackAsTheReport) {
  ASSERT_EQ(0, Run({"--json", "d.json", "a.wrl", "b.wrl", "d.rep"}).status);
  const nlohmann::json doc = nlohmann::json::parse(ReadFile(dir_ / "d.json"));
  EXPECT_EQ(brax::BodyOfReport(ReadFile(dir_ / "d.rep")), brax::BodyFromJson(doc));
  EXPECT_EQ("a.wrl", doc["file1"]["name"]);
  EXPECT_EQ(5, doc["file1"]["nets"]);
  EXPECT_EQ("b.wrl", doc["file2"]["name"]);
  EXPECT_EQ(5, doc["file2"]["nets"]);
  const nlohmann::json counts = {{"pairs", 4},       {"pairs_with_differences", 3},
                                 {"renames", 2},     {"nodes_to_delete", 3},
                                 {"nodes_to_add", 5}, {"swapped_pins", 0},
                                 {"nets_to_add", 1}, {"nets_to_delete", 1},
                                 {"accepted", 0},    {"stale_acceptances", 0},
                                 {"renames_ignored", 0}, {"single_node_nets_left_out", 0}};
  EXPECT_EQ(counts, doc["counts"]);
  const nlohmann::json clk = {{"file1", "CLK"},
                              {"file2", "CLOCK"},
                              {"paired_by", "node"},
                              {"renamed", true},
                              {"rename_reported", true},
                              {"file1_machine_made", false},
                              {"file2_machine_made", false},
                              {"delete", {"U2-3"}},
                              {"add", {"U3-1"}}};
  EXPECT_EQ(clk, doc["pairs"][2]);
  const nlohmann::json add = {
      {{"name", "NEWNET"}, {"machine_made", false}, {"nodes", {"R7-1", "R8-2", "R9-1", "U5-3"}}}};
  EXPECT_EQ(add, doc["add"]);
}

TEST_F(BraxOptions, JsonFollowsTheReportsRules) {
  ASSERT_EQ(0, mkdir((dir_ / "folder.json").c_str(), 0755));
  WriteFile(dir_ / "old.json", "earlier\n");
  struct Row {
    const char* reason;
    std::vector<std::string> args;
    std::string out;
    int status;
  };
  const Row rows[] = {
      {"names File1", {"--json", "a.wrl", "a.wrl", "b.wrl", "r.rep"},
       kBanner + "ERROR: JSON file a.wrl would overwrite input file a.wrl\n", 1},
      {"names File2 another way", {"--json", "./b.wrl", "a.wrl", "b.wrl", "r.rep"},
       kBanner + "ERROR: JSON file ./b.wrl would overwrite input file b.wrl\n", 1},
      {"names the report", {"--json", "r.rep", "a.wrl", "b.wrl", "r.rep"},
       kBanner + "ERROR: JSON file r.rep would overwrite report file r.rep\n", 1},
      {"names the default report", {"--exit-code", "--json", "brax.rep", "a.wrl", "b.wrl"},
       kBanner + "ERROR: JSON file brax.rep would overwrite report file brax.rep\n", 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    RunResult r = Run(row.args);
    EXPECT_EQ(row.status, r.status);
    EXPECT_EQ(row.out, r.out);
    EXPECT_FALSE(Exists(dir_ / "r.rep"));
    EXPECT_FALSE(Exists(dir_ / "brax.rep"));
  }
  EXPECT_EQ(ReadFile(TestData("a.wrl")), ReadFile(dir_ / "a.wrl"));

  // A document that cannot be made or finished: the report is not replaced
  // either, and nothing else is left in the folder.
  WriteFile(dir_ / "r.rep", "earlier report\r\n");
  struct Failure {
    const char* json;
    std::string out;
  };
  std::vector<Failure> failures = {
      {"no/such/d.json",
       kBanner + "ERROR: Can't write JSON file no/such/d.json: No such file or directory\n"},
      // The platform's own text: Windows refuses a folder as any file it cannot replace.
      {"folder.json", kBanner + "ERROR: Can't write JSON file folder.json: " +
                          (testsupport::TargetIsWindows() ? "Permission denied" : "Is a directory") +
                          "\n"},
  };
  if (!testsupport::TargetIsWindows())
    failures.push_back(
        {"/dev/full", kBanner + "ERROR: Can't write JSON file /dev/full: No space left on device\n"});
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.json);
    RunResult r = Run({"--json", f.json, "a.wrl", "b.wrl", "r.rep"});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(f.out, r.out);
    EXPECT_EQ("earlier report\r\n", ReadFile(dir_ / "r.rep"));
    std::vector<std::string> names;
    if (DIR* d = opendir(dir_.path().c_str())) {
      while (const dirent* e = readdir(d))
        if (e->d_name[0] != '.') names.push_back(e->d_name);
      closedir(d);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::vector<std::string>({"a.wrl", "b.wrl", "folder.json", "old.json", "r.rep"}),
              names);
    EXPECT_EQ("earlier\n", ReadFile(dir_ / "old.json"));
  }
  // Two names of one file that is not there yet.
  RunResult r = Run({"--json", "./new.rep", "a.wrl", "b.wrl", "new.rep"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(kBanner + "ERROR: JSON file ./new.rep would overwrite report file new.rep\n", r.out);
  EXPECT_FALSE(Exists(dir_ / "new.rep"));
  // A complete run replaces both.
  r = Run({"--json", "old.json", "a.wrl", "b.wrl", "r.rep"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(4, nlohmann::json::parse(ReadFile(dir_ / "old.json"))["counts"]["pairs"]);
  EXPECT_EQ(MaskStamp(ReadFile(TestData("worked_example.rep"))), MaskStamp(ReadFile(dir_ / "r.rep")));
  EXPECT_FALSE(Exists(dir_ / "r.rep.brax-lock"));
  // A file of the lock's name that holds anything is no lock: left as it is.
  WriteFile(dir_ / "r.rep.brax-lock", "mine\n");
  r = Run({"--json", "old.json", "a.wrl", "b.wrl", "r.rep"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("mine\n", ReadFile(dir_ / "r.rep.brax-lock"));
}

TEST_F(BraxOptions, RacingRunsLeaveOneRunsPair) {
  // Two runs of other inputs write the same report and document names at
  // once: afterwards both files are whole and come from the same run.
  WriteFile(dir_ / "c.wrl", ReadFile(dir_ / "b.wrl"));
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    RunResult first, second;
    std::thread one([&] { first = Run({"--json", "d.json", "a.wrl", "b.wrl", "d.rep"}); });
    std::thread two([&] { second = Run({"--json", "d.json", "c.wrl", "a.wrl", "d.rep"}); });
    one.join();
    two.join();
    ASSERT_EQ(0, first.status) << first.out;
    ASSERT_EQ(0, second.status) << second.out;
    const std::string report = ReadFile(dir_ / "d.rep");
    const nlohmann::json doc = nlohmann::json::parse(ReadFile(dir_ / "d.json"));
    const std::string file1 = doc["file1"]["name"];
    EXPECT_NE(std::string::npos, report.find("File1 = " + file1 + "  (5 nets)"));
    EXPECT_EQ(brax::BodyOfReport(report), brax::BodyFromJson(doc));
    EXPECT_FALSE(Exists(dir_ / "d.rep.brax-lock"));
  }
}

TEST_F(BraxOptions, JsonStaysValidForBytesThatAreNotUtf8) {
  // Latin-1 é (0xE9), a well-formed UTF-8 é, a lone continuation byte, a
  // control character and a quote: the rule keeps UTF-8 as it is and takes
  // every other byte as the Latin-1 character of its value.
  auto line = [](const std::string& name, const std::string& node1, const std::string& node2) {
    return "  " + brax::Padded(name, 23) + " " + brax::Padded(node1, 19) + " " +
           brax::Padded(node2, 20) + "  \r\n";
  };
  WriteFile(dir_ / "x1.wrl", line("R\xe9SEAU", "U1-1", "U2-\x01") + line("caf\xc3\xa9", "U3-1", "R1-1"));
  WriteFile(dir_ / "x2.wrl", line("\"Q\x80", "U1-1", "R2-1"));
  RunResult r = Run({"--json", "x.json", "x1.wrl", "x2.wrl", "x.rep"});
  ASSERT_EQ(0, r.status);
  const std::string text = ReadFile(dir_ / "x.json");
  const nlohmann::json doc = nlohmann::json::parse(text);
  ASSERT_EQ(1u, doc["pairs"].size());
  EXPECT_EQ("R\xc3\xa9SEAU", doc["pairs"][0]["file1"]);
  EXPECT_EQ("\"Q\xc2\x80", doc["pairs"][0]["file2"]);
  EXPECT_EQ(nlohmann::json({"U2-\x01"}), doc["pairs"][0]["delete"]);
  EXPECT_EQ("caf\xc3\xa9", doc["delete"][0]["name"]);
  EXPECT_NE(std::string::npos, text.find("\"U2-\\u0001\""));
}

}  // namespace

namespace {

/// A wire-list line in the writer's columns: one node or two.
std::string Net(const std::string& name, const std::string& node1, const std::string& node2 = "") {
  if (node2.empty()) return "  " + brax::Padded(name, 23) + " " + brax::Padded(node1, 19) + " \r\n";
  return "  " + brax::Padded(name, 23) + " " + brax::Padded(node1, 19) + " " +
         brax::Padded(node2, 20) + "  \r\n";
}

/// A whole report of x1.wrl against x2.wrl (LF line ends, stamp masked).
std::string Report(int nets1, int nets2, const std::string& header_lines, const std::string& body) {
  return "Wire list compare:\n"
         "     File1 = x1.wrl  (" + std::to_string(nets1) + " nets)\n"
         "     File2 = x2.wrl  (" + std::to_string(nets2) + " nets)\n" + header_lines +
         "\n"
         "Instructions follow to convert File1 to File2\n"
         " (+ means to add the node, - means delete it)\n"
         "----------------------------------------------\n"
         "\n" + body + "\n\nEnd of compare : STAMP\n\n";
}

std::string WithCRLF(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// The body of the worked example, a.wrl against b.wrl, in its parts.
const std::string kGnd =
    "GND                     - C2-2          + C3-2          + C4-2        \n"
    "                        - U2-7          + U3-7          + U4-7        \n";
const std::string kClk = "CLK                     - U2-3          + U3-1        \n";
const std::string kClkRename = "\nRename net : CLK                    to CLOCK                 \n";
const std::string kNet7Rename = "\nRename net : NET7                   to RESET                 \n";
const std::string kAddNewnet =
    "\nAdd the following nets: --------------------------\n"
    "\n"
    "NEWNET                   R7-1           R8-2           R9-1        \n"
    "                         U5-3        ";
const std::string kDeleteOldnet =
    "\n\nDelete the following nets: -----------------------\n"
    "\n"
    "OLDNET                   R5-1           R6-2        ";

TEST_F(BraxOptions, AcceptedDifferencesWholeReports) {
  WriteFile(dir_ / "x1.wrl", ReadFile(dir_ / "a.wrl"));
  WriteFile(dir_ / "x2.wrl", ReadFile(dir_ / "b.wrl"));
  const std::string worked = kGnd + kClk + kClkRename + kNet7Rename + kAddNewnet + kDeleteOldnet;
  auto accepted = [](int n) {
    return "     Differences accepted by w.acc: " + std::to_string(n) + "\n";
  };
  auto summary = [](const std::string& counts) { return " Summary : " + counts + "\n"; };
  struct Row {
    const char* reason;
    std::string waivers;
    std::vector<std::string> options;
    std::string report;
    std::string summary;
    std::string err;
    int status;
  };
  // clang-format off
  const Row rows[] = {
      {"a rename", "rename CLK CLOCK\n", {},
       Report(5, 5, accepted(1), kGnd + kClk + kNet7Rename + kAddNewnet + kDeleteOldnet),
       "2 changed, 1 renamed, 1 to add, 1 to delete, 1 accepted", "", 1},
      {"a net to add", "add NEWNET   # a test point\n", {},
       Report(5, 5, accepted(1), kGnd + kClk + kClkRename + kNet7Rename + kDeleteOldnet),
       "2 changed, 2 renamed, 0 to add, 1 to delete, 1 accepted", "", 1},
      {"a net to delete", "\n# reviewed\ndelete OLDNET\n", {},
       Report(5, 5, accepted(1), kGnd + kClk + kClkRename + kNet7Rename + kAddNewnet),
       "2 changed, 2 renamed, 1 to add, 0 to delete, 1 accepted", "", 1},
      {"nodes of a pair, each sign", "node GND -C2-2\nnode GND +C4-2\n", {},
       Report(5, 5, accepted(2),
              "GND                     + C3-2          - U2-7          + U3-7        \n"
              "                        + U4-7        \n" +
              kClk + kClkRename + kNet7Rename + kAddNewnet + kDeleteOldnet),
       "2 changed, 2 renamed, 1 to add, 1 to delete, 2 accepted", "", 1},
      {"a whole pair by File2's name: entries and rename", "net CLOCK\n", {},
       Report(5, 5, accepted(1), kGnd + kNet7Rename + kAddNewnet + kDeleteOldnet),
       "1 changed, 1 renamed, 1 to add, 1 to delete, 1 accepted", "", 1},
      {"a whole net to add", "net NEWNET\n", {},
       Report(5, 5, accepted(1), kGnd + kClk + kClkRename + kNet7Rename + kDeleteOldnet),
       "2 changed, 2 renamed, 0 to add, 1 to delete, 1 accepted", "", 1},
      {"everything accepted: no body, status 0",
       "net GND\nnet CLK\nrename NET7 RESET\nadd NEWNET\ndelete OLDNET\n", {},
       Report(5, 5, accepted(5), ""),
       "0 changed, 0 renamed, 0 to add, 0 to delete, 5 accepted", "", 0},
      {"stale lines of each kind warn with file and line",
       "rename CLK CLK2\nnode VCC +U9-9\n\nadd OLDNET\ndelete NEWNET\nnet NOSUCH\nnode GND +C2-2\n",
       {}, Report(5, 5, accepted(0), worked),
       "2 changed, 2 renamed, 1 to add, 1 to delete, 0 accepted",
       "Warning: w.acc:1: rename CLK CLK2 matches no difference\n"
       "Warning: w.acc:2: node VCC +U9-9 matches no difference\n"
       "Warning: w.acc:4: add OLDNET matches no difference\n"
       "Warning: w.acc:5: delete NEWNET matches no difference\n"
       "Warning: w.acc:6: net NOSUCH matches no difference\n"
       "Warning: w.acc:7: node GND +C2-2 matches no difference\n", 1},
      {"a line given twice: the second finds nothing left", "add NEWNET\n add  NEWNET \n", {},
       Report(5, 5, accepted(1), kGnd + kClk + kClkRename + kNet7Rename + kDeleteOldnet),
       "2 changed, 2 renamed, 0 to add, 1 to delete, 1 accepted",
       "Warning: w.acc:2: add  NEWNET matches no difference\n", 1},
      {"comments only", "# nothing yet\n\n", {}, Report(5, 5, accepted(0), worked),
       "2 changed, 2 renamed, 1 to add, 1 to delete, 0 accepted", "", 1},
      {"letter case ignored", "node gnd -c2-2\nRENAME clk clock\n", {"--ignore-case"},
       "", "", "ERROR: w.acc:2: \"RENAME\" is no kind of acceptance (rename OLD NEW, add NET, "
       "delete NET, node NET +NODE, node NET -NODE or net NET)\n", 2},
      {"letter case ignored in names and nodes", "node gnd -c2-2\nrename clk clock\n", {"--ignore-case"},
       Report(5, 5, "     Letter case ignored in names and nodes\n" + accepted(2),
              "GND                     + C3-2          + C4-2          - U2-7        \n"
              "                        + U3-7          + U4-7        \n" +
              kClk + kNet7Rename + kAddNewnet + kDeleteOldnet),
       "2 changed, 1 renamed, 1 to add, 1 to delete, 2 accepted", "", 1},
      {"a rename under --ignore-renames is no difference to accept", "rename CLK CLOCK\n",
       {"--ignore-renames"},
       Report(5, 5, "     Renames of nets paired by a node not reported: 2\n" + accepted(0),
              kGnd + kClk + kAddNewnet + kDeleteOldnet),
       "2 changed, 0 renamed, 1 to add, 1 to delete, 2 renames ignored, 0 accepted",
       "Warning: w.acc:1: rename CLK CLOCK matches no difference\n", 1},
      {"a line that cannot be read", "add NEWNET\nnode GND C2-2\n", {}, "", "",
       "ERROR: w.acc:2: node takes a net name and a node with its sign: node NET +NODE or "
       "node NET -NODE\n", 2},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    WriteFile(dir_ / "w.acc", row.waivers);
    WriteFile(dir_ / "x.rep", "earlier\r\n");
    std::vector<std::string> args = row.options;
    args.insert(args.end(), {"--exit-code", "--accept", "w.acc", "x1.wrl", "x2.wrl", "x.rep"});
    RunResult r = Run(args);
    EXPECT_EQ(row.status, r.status);
    if (row.report.empty()) {
      EXPECT_EQ(kBanner + row.err, r.out);
      EXPECT_EQ("", r.err);
      EXPECT_EQ("earlier\r\n", ReadFile(dir_ / "x.rep"));
      continue;
    }
    EXPECT_EQ(kBanner + summary(row.summary) + Done("x.rep"), r.out);
    EXPECT_EQ(row.err, r.err);
    EXPECT_EQ(WithCRLF(row.report), MaskStamp(ReadFile(dir_ / "x.rep")));
  }
  // A waiver file that is not there; one that names the report.
  RunResult r = Run({"-q", "--accept", "nosuch.acc", "x1.wrl", "x2.wrl", "x.rep"});
  EXPECT_EQ(2, r.status);
  EXPECT_EQ("Can't find file nosuch.acc\n", r.err);
  WriteFile(dir_ / "w.acc", "add NEWNET\n");
  r = Run({"--accept", "w.acc", "x1.wrl", "x2.wrl", "w.acc"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(kBanner + "ERROR: Report file w.acc would overwrite input file w.acc\n", r.out);
}

TEST_F(BraxOptions, EveryDifferenceButOneAcceptedOnTheExampleBoard) {
  WriteFile(dir_ / "cpu.wrl", ReadFile(TestData("../../examples/cpu.wrl")));
  WriteFile(dir_ / "cpu-schematic.wrl", ReadFile(TestData("cpu-schematic.wrl")));
  WriteFile(dir_ / "cpu.acc",
            "# reviewed: all but RESET_N\n"
            "node GND +C4-2\nnode GND -C6-2\nnode GND -C7-2\nnode GND -C8-2\n"
            "rename CLK CLOCK\nadd SPARE_IO\ndelete LED_A\n");
  RunResult r = Run({"--no-date", "--accept", "cpu.acc", "--json", "cpu.json", "cpu.wrl",
                     "cpu-schematic.wrl", "cpu.rep"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(kBanner + " Summary : 1 changed, 0 renamed, 0 to add, 0 to delete, 7 accepted\n" +
                Done("cpu.rep"),
            r.out);
  EXPECT_EQ("", r.err);
  EXPECT_EQ("Wire list compare:\r\n"
            "     File1 = cpu.wrl  (8 nets)\r\n"
            "     File2 = cpu-schematic.wrl  (8 nets)\r\n"
            "     Differences accepted by cpu.acc: 7\r\n"
            "\r\n"
            "Instructions follow to convert File1 to File2\r\n"
            " (+ means to add the node, - means delete it)\r\n"
            "----------------------------------------------\r\n"
            "\r\n"
            "RESET_N                 + U2-5          - U3-9        \r\n"
            "\r\n"
            "\r\n"
            "End of compare\r\n"
            "\r\n",
            ReadFile(dir_ / "cpu.rep"));
  const nlohmann::json doc = nlohmann::json::parse(ReadFile(dir_ / "cpu.json"));
  EXPECT_EQ(brax::BodyOfReport(ReadFile(dir_ / "cpu.rep")), brax::BodyFromJson(doc));
  EXPECT_EQ(nullptr, doc["date"]);
  EXPECT_EQ("cpu.rep", doc["report"]);
  EXPECT_EQ("cpu.acc", doc["options"]["accept"]);
  EXPECT_EQ(false, doc["options"]["ignore_renames"]);
  const nlohmann::json accepted = nlohmann::json::parse(R"([
    {"file":"cpu.acc","line":2,"text":"node GND +C4-2","kind":"node","net":"GND","delete":[],"add":["C4-2"]},
    {"file":"cpu.acc","line":3,"text":"node GND -C6-2","kind":"node","net":"GND","delete":["C6-2"],"add":[]},
    {"file":"cpu.acc","line":4,"text":"node GND -C7-2","kind":"node","net":"GND","delete":["C7-2"],"add":[]},
    {"file":"cpu.acc","line":5,"text":"node GND -C8-2","kind":"node","net":"GND","delete":["C8-2"],"add":[]},
    {"file":"cpu.acc","line":6,"text":"rename CLK CLOCK","kind":"rename","file1":"CLK","file2":"CLOCK"},
    {"file":"cpu.acc","line":7,"text":"add SPARE_IO","kind":"add","name":"SPARE_IO","nodes":["TP1-1","U3-5","U3-6","U3-7"]},
    {"file":"cpu.acc","line":8,"text":"delete LED_A","kind":"delete","name":"LED_A","nodes":["D1-1","R3-2"]}
  ])");
  EXPECT_EQ(accepted, doc["accepted"]);
  const nlohmann::json clk = {{"file1", "CLK"},          {"file2", "CLOCK"},
                              {"paired_by", "node"},     {"renamed", true},
                              {"rename_reported", false}, {"file1_machine_made", false},
                              {"file2_machine_made", false}, {"delete", nlohmann::json::array()},
                              {"add", nlohmann::json::array()}};
  EXPECT_EQ(clk, doc["pairs"][6]);
  const nlohmann::json counts = {{"pairs", 7},
                                 {"pairs_with_differences", 1},
                                 {"renames", 0},
                                 {"nodes_to_delete", 1},
                                 {"nodes_to_add", 1},
                                 {"swapped_pins", 0},
                                 {"nets_to_add", 0},
                                 {"nets_to_delete", 0},
                                 {"accepted", 7},
                                 {"stale_acceptances", 0},
                                 {"renames_ignored", 0},
                                 {"single_node_nets_left_out", 0}};
  EXPECT_EQ(counts, doc["counts"]);
}

TEST_F(BraxOptions, IgnoredRenamesLeaveTheNodeChanges) {
  WriteFile(dir_ / "x1.wrl", ReadFile(dir_ / "a.wrl"));
  WriteFile(dir_ / "x2.wrl", ReadFile(dir_ / "b.wrl"));
  RunResult r =
      Run({"--ignore-renames", "--exit-code", "--json", "d.json", "x1.wrl", "x2.wrl", "x.rep"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(kBanner + " Summary : 2 changed, 0 renamed, 1 to add, 1 to delete, 2 renames ignored\n" +
                Done("x.rep"),
            r.out);
  const std::string report = ReadFile(dir_ / "x.rep");
  EXPECT_EQ(WithCRLF(Report(5, 5, "     Renames of nets paired by a node not reported: 2\n",
                            kGnd + kClk + kAddNewnet + kDeleteOldnet)),
            MaskStamp(report));
  const nlohmann::json doc = nlohmann::json::parse(ReadFile(dir_ / "d.json"));
  EXPECT_EQ(brax::BodyOfReport(report), brax::BodyFromJson(doc));
  EXPECT_EQ(true, doc["options"]["ignore_renames"]);
  // Both names of every pair are still there, and the truth of the names.
  EXPECT_EQ("NET7", doc["pairs"][3]["file1"]);
  EXPECT_EQ("RESET", doc["pairs"][3]["file2"]);
  EXPECT_EQ(true, doc["pairs"][3]["renamed"]);
  EXPECT_EQ(false, doc["pairs"][3]["rename_reported"]);
  EXPECT_EQ(2, doc["counts"]["renames_ignored"]);
  EXPECT_EQ(0, doc["counts"]["renames"]);
  // Lists whose only difference is a rename agree under the option.
  WriteFile(dir_ / "r1.wrl", Net("CLK", "U1-1", "R3-1") + Net("GND", "U1-7"));
  WriteFile(dir_ / "r2.wrl", Net("CLOCK", "U1-1", "R3-1") + Net("GND", "U1-7"));
  r = Run({"-q", "--ignore-renames", "r1.wrl", "r2.wrl", "r.rep"});
  EXPECT_EQ(0, r.status);
  r = Run({"-q", "r1.wrl", "r2.wrl", "r.rep"});
  EXPECT_EQ(1, r.status);
  // A board against its schematic as KiCad writes them: names in capitals and
  // cut to their last 14 characters, pins on no net only in the schematic.
  WriteFile(dir_ / "sch.wrl", Net("/mcu/usb/USB_DP", "U1-12", "J1-3") + Net("/mcu/usb/USB_DM", "U1-13", "J1-2") +
                                  Net("Net-(U1-Pad5)", "U1-5") + Net("GND", "U1-7", "J1-5"));
  WriteFile(dir_ / "brd.wrl", Net("MCU/USB/USB_DP", "U1-12", "J1-3") + Net("MCU/USB/USB_DM", "U1-13", "J1-2") +
                                  Net("GND", "U1-7", "J1-5"));
  r = Run({"-q", "--ignore-renames", "--ignore-single", "brd.wrl", "sch.wrl", "k.rep"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.err);
  EXPECT_EQ("", brax::BodyOfReport(ReadFile(dir_ / "k.rep")));
  r = Run({"-q", "--ignore-single", "brd.wrl", "sch.wrl", "k.rep"});
  EXPECT_EQ(1, r.status);
}

TEST_F(BraxOptions, ConstructedCasesWholeReports) {
  const std::string swap1 = Net("A", "R5-1", "U1-1") + Net("", "C9-1") + Net("B", "R5-2", "U1-2");
  const std::string swap2 = Net("A", "R5-2", "U1-1") + Net("B", "R5-1", "U1-2");
  const std::string three1 =
      Net("A", "Q1-1", "U1-1") + Net("B", "Q1-2", "U1-2") + Net("C", "Q1-3", "U1-3");
  const std::string three2 =
      Net("A", "Q1-2", "U1-1") + Net("B", "Q1-1", "U1-2") + Net("C", "Q1-3", "U1-3");
  const std::string single1 = Net("GND", "U1-1", "U2-1") + Net("SIG", "U3-1") + Net("NC", "X1-1");
  const std::string single2 = Net("GND", "U1-1", "U2-1") + Net("SIG", "U3-1", "U4-1") +
                              Net("NC", "X2-1") + Net("NC1", "X3-1");
  const std::string anon1 = Net("N-001", "U1-1", "U2-1") + Net("N-002", "U3-1", "U4-1") +
                            Net("N-005", "U5-1", "U6-1") + Net("N-007", "U8-1", "U9-1");
  const std::string anon2 = Net("N-001", "U3-1", "U4-1") + Net("N-002", "U1-1", "U2-1") +
                            Net("N-009", "U5-1", "U7-1") + Net("CLK", "U8-1", "U9-1");
  const std::string case1 = Net("clk", "u1-1", "R2-1") + Net("Gnd", "C1-1", "u1-7");
  const std::string case2 = Net("CLK", "U1-1", "r2-1") + Net("GND", "C1-1", "U1-7") + Net("", "U9-7");
  struct Row {
    const char* reason;
    std::string file1, file2;
    std::vector<std::string> options;
    std::string report;
    int status;  ///< under -q: 1 when the body lists a difference
  };
  // clang-format off
  const Row rows[] = {
      {"two-pin part swapped; the other entry stays", swap1, swap2, {"--pin-swaps"},
       Report(2, 2, "",
              "A                       - C9-1        \n"
              "\n"
              "Swapped pins: ------------------------------------\n"
              "\n"
              "R5                       R5-1         on A                        R5-2         on B                     "), 1},
      {"the same without the option", swap1, swap2, {},
       Report(2, 2, "",
              "A                       - C9-1          - R5-1          + R5-2        \n"
              "B                       + R5-1          - R5-2        \n"), 1},
      {"a three-pin part is never swapped", three1, three2, {"--pin-swaps"},
       Report(3, 3, "",
              "A                       - Q1-1          + Q1-2        \n"
              "B                       + Q1-1          - Q1-2        \n"), 1},
      {"one-node nets: one side only, both sides, one against two", single1, single2,
       {"--ignore-single"},
       Report(3, 4, "     Nets of one node left out: 1 of File1, 2 of File2\n",
              "SIG                     + U4-1        \n"), 1},
      {"the same without the option", single1, single2, {},
       Report(3, 4, "",
              "SIG                     + U4-1        \n"
              "NC                      - X1-1          + X2-1        \n"
              "\n"
              "Add the following nets: --------------------------\n"
              "\n"
              "NC1                      X3-1        "), 1},
      {"machine-made names that collide, differ, and turn real", anon1, anon2,
       {"--anonymous", "N-0*"},
       Report(4, 4, "     Machine-made names: N-0*\n",
              "N-005                   - U6-1          + U7-1        \n"
              "\n"
              "Rename net : N-007                  to CLK                   \n"), 1},
      {"the same without the option", anon1, anon2, {},
       Report(4, 4, "",
              "N-001                   - U1-1          - U2-1          + U3-1        \n"
              "                        + U4-1        \n"
              "N-002                   + U1-1          + U2-1          - U3-1        \n"
              "                        - U4-1        \n"
              "N-005                   - U6-1          + U7-1        \n"
              "\n"
              "Rename net : N-005                  to N-009                 \n"
              "\n"
              "Rename net : N-007                  to CLK                   \n"), 1},
      {"letter case: spelled as each file does", case1, case2, {"--ignore-case"},
       Report(2, 2, "     Letter case ignored in names and nodes\n",
              "Gnd                     + U9-7        \n"), 1},
      {"lists that differ only in case", case1, Net("CLK", "U1-1", "r2-1") + Net("GND", "c1-1", "U1-7"),
       {"--ignore-case", "--exit-code"},
       Report(2, 2, "     Letter case ignored in names and nodes\n", ""), 0},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    WriteFile(dir_ / "x1.wrl", row.file1);
    WriteFile(dir_ / "x2.wrl", row.file2);
    std::vector<std::string> args = row.options;
    args.insert(args.end(), {"-q", "x1.wrl", "x2.wrl", "x.rep"});
    RunResult r = Run(args);
    EXPECT_EQ(row.status, r.status);
    EXPECT_EQ("", r.out);
    EXPECT_EQ(WithCRLF(row.report), MaskStamp(ReadFile(dir_ / "x.rep")));
  }
}

}  // namespace

namespace {

TEST_F(BraxOptions, StandardInputAndTheDocumentOnTheStandardOutput) {
  const std::vector<std::string> epoch = {"SOURCE_DATE_EPOCH=951830142"};
  ASSERT_EQ(0, testsupport::RunTool(Brax(), {"--json", "d.json", "a.wrl", "b.wrl", "f.rep"},
                                    dir_.path(), epoch)
                   .status);
  const std::string document = testsupport::WithoutCR(ReadFile(dir_ / "d.json"));
  // The document alone on the standard output; the console's lines go to the error stream.
  RunResult r = testsupport::RunTool(Brax(), {"--json", "-", "a.wrl", "b.wrl", "f.rep"},
                                     dir_.path(), epoch);
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(document, r.out);
  EXPECT_EQ(kBanner + kSummary + Done("f.rep"), r.err);
  r = testsupport::RunTool(Brax(), {"-q", "a.wrl", "--json", "-", "b.wrl", "f.rep"}, dir_.path(),
                           epoch);
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(document, r.out);
  EXPECT_EQ("", r.err);
  // A failure under --json -: the message goes to the error stream too.
  r = testsupport::RunTool(Brax(), {"--json", "-", "a.wrl", "missing.wrl"}, dir_.path());
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("", r.out);
  EXPECT_EQ(kBanner + "Can't find file missing.wrl\n", r.err);

  // File1 from the standard input: the header names it "-".
  r = testsupport::RunToolWithInput(Brax(), {"-", "b.wrl", "s.rep"}, dir_.path(), dir_ / "a.wrl");
  EXPECT_EQ(0, r.status);
  std::string expected = MaskStamp(ReadFile(TestData("worked_example.rep")));
  expected.replace(expected.find("File1 = a.wrl"), 13, "File1 = -");
  EXPECT_EQ(expected, MaskStamp(ReadFile(dir_ / "s.rep")));
}

TEST_F(BraxOptions, ClosingLineThatTwoRunsAgreeOn) {
  const std::string end = "\r\n\r\nEnd of compare";
  struct Row {
    const char* reason;
    std::vector<std::string> options;
    std::vector<std::string> env;
    std::string closing;  ///< the report's last bytes; STAMP: the local time's stamp
    nlohmann::json date;  ///< the document's "date"; "STAMP": any local time
  };
  const Row rows[] = {
      {"no date", {"--no-date"}, {}, end + "\r\n\r\n", nullptr},
      {"SOURCE_DATE_EPOCH in UTC, whatever the zone", {}, {"SOURCE_DATE_EPOCH=951830142", "TZ=JST-9"},
       end + " : Tue Feb 29 13:15:42 2000\r\n\r\n", "Tue Feb 29 13:15:42 2000"},
      {"the epoch itself", {}, {"SOURCE_DATE_EPOCH=0"}, end + " : Thu Jan 01 00:00:00 1970\r\n\r\n",
       "Thu Jan 01 00:00:00 1970"},
      {"--no-date wins over SOURCE_DATE_EPOCH", {"--no-date"}, {"SOURCE_DATE_EPOCH=951830142"},
       end + "\r\n\r\n", nullptr},
      {"an empty SOURCE_DATE_EPOCH is unset", {}, {"SOURCE_DATE_EPOCH="},
       end + " : STAMP\r\n\r\n", "STAMP"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    std::vector<std::string> args = row.options;
    args.insert(args.end(), {"--json", "d.json", "a.wrl", "b.wrl", "d.rep"});
    RunResult r = testsupport::RunTool(Brax(), args, dir_.path(), row.env);
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(kBanner + kSummary + Done("d.rep"), r.out);
    const std::string written = ReadFile(dir_ / "d.rep");
    const std::string report =
        row.closing.find("STAMP") != std::string::npos ? MaskStamp(written) : written;
    const std::string worked = MaskStamp(ReadFile(TestData("worked_example.rep")));
    const std::string body = worked.substr(0, worked.rfind(end));
    EXPECT_EQ(body + row.closing, report);
    nlohmann::json date = nlohmann::json::parse(ReadFile(dir_ / "d.json"))["date"];
    if (row.date == "STAMP" && date.is_string())
      date = MaskStamp("End of compare : " + date.get<std::string>() + "\r\n") ==
                     "End of compare : STAMP\r\n"
                 ? "STAMP"
                 : date;
    EXPECT_EQ(row.date, date);
  }
  // A value that is not a count of seconds is a failure before anything is read.
  WriteFile(dir_ / "d.rep", "earlier\r\n");
  for (const char* bad : {"yesterday", "-1", "253402300800"}) {
    SCOPED_TRACE(bad);
    RunResult r = testsupport::RunTool(Brax(), {"a.wrl", "b.wrl", "d.rep"}, dir_.path(),
                                       {std::string("SOURCE_DATE_EPOCH=") + bad});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(kBanner + "ERROR: SOURCE_DATE_EPOCH is not a count of seconds from 0 to "
                        "253402300799: " + bad + "\n",
              r.out);
    EXPECT_EQ("earlier\r\n", ReadFile(dir_ / "d.rep"));
  }
}

TEST_F(BraxOptions, InputsThatAreNotWireListsAreNamed) {
  struct Row {
    const char* reason;
    std::string content;  ///< File2, x.wrl
    std::string err;      ///< the whole error stream
    std::string summary;
  };
  const std::string none = " Summary : 0 changed, 0 renamed, 0 to add, 5 to delete\n";
  // clang-format off
  const Row rows[] = {
      {"a KiCad netlist",
       "(export (version D)\n  (nets\n    (net (code 1) (name GND)\n      (node (ref U1) (pin 7)))))\n",
       "Warning: x.wrl looks like a KiCad netlist, not a wire list; wrl-import converts it into one\n",
       " Summary : 0 changed, 0 renamed, 2 to add, 5 to delete\n"},
      {"a KiCad netlist after a byte-order mark and blank lines", "\xef\xbb\xbf\r\n  (export (version E)\r\n",
       "Warning: x.wrl looks like a KiCad netlist, not a wire list; wrl-import converts it into one\n",
       " Summary : 0 changed, 0 renamed, 2 to add, 5 to delete\n"},
      {"an IPC-D-356 netlist",
       "P  JOB board\r\n317GND             VIA   D0150PA00X+012345Y+012345X0600Y0600R000S3\r\n999\r\n",
       "Warning: x.wrl looks like an IPC-D-356 netlist, not a wire list; wrl-import converts it into one\n",
       " Summary : 0 changed, 0 renamed, 2 to add, 5 to delete\n"},
      {"an Orcad netlist", "Orcad netlist\r\nNETS\r\n\r\nGND= U1/7 U2/7\r\n",
       "Warning: x.wrl looks like an Orcad netlist, not a wire list; fenmark converts it into one\n",
       " Summary : 0 changed, 0 renamed, 3 to add, 5 to delete\n"},
      {"CR-only line ends", "% list\r  GND                     U1-7                U2-7  \r",
       "Warning: x.wrl holds no net: its lines end in CR alone, so it reads as one line; a wire "
       "list's lines end in CR LF or LF\n", none},
      {"a Ctrl-Z ahead of the nets", "% list\r\n\x1a  GND                     U1-7 \r\n",
       "Warning: x.wrl holds no net: a Ctrl-Z byte ends the input before any net\n", none},
      {"comment and empty lines only: nothing to say", "% Fenmark converter   empty\r\n\r\n\r\n", "",
       none},
      {"an empty file: nothing to say", "", "", none},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    WriteFile(dir_ / "x.wrl", row.content);
    RunResult r = Run({"a.wrl", "x.wrl", "x.rep"});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(kBanner + row.summary + Done("x.rep"), r.out);
    EXPECT_EQ(row.err, r.err);
  }
}

TEST_F(BraxOptions, EndlessInputIsCutOff) {
  const std::string cut =
      " goes on past 128000000 bytes, more than any wire list within the limits holds\n";
  WriteFile(dir_ / "r.rep", "earlier\r\n");
  RunResult r = Run({"a.wrl", "/dev/zero", "r.rep"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(kBanner + "ERROR: Can't read file /dev/zero: it" + cut, r.out);
  r = testsupport::RunToolWithInput(Brax(), {"-q", "-", "b.wrl", "r.rep"}, dir_.path(),
                                    "/dev/zero");
  EXPECT_EQ(2, r.status);
  EXPECT_EQ("", r.out);
  EXPECT_EQ("ERROR: Can't read file -: it" + cut, r.err);
  EXPECT_EQ("earlier\r\n", ReadFile(dir_ / "r.rep"));
  // A list of exactly 128,000,000 bytes (comment lines, then b.wrl) is read
  // whole; one byte more is cut off.
  const std::string list = ReadFile(dir_ / "b.wrl");
  const std::string line = "%" + std::string(77, 'c') + "\r\n";
  std::string comments;
  const std::size_t room = 128000000 - list.size();
  while (comments.size() + line.size() + 3 <= room) comments += line;
  comments += "%" + std::string(room - comments.size() - 3, 'c') + "\r\n";
  WriteFile(dir_ / "long.wrl", comments + list);
  ASSERT_EQ(128000000u, ReadFile(dir_ / "long.wrl").size());
  r = Run({"-q", "a.wrl", "long.wrl", "r.rep"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("", r.err);
  WriteFile(dir_ / "long.wrl", comments + list + "\n");
  r = Run({"-q", "a.wrl", "long.wrl", "r.rep"});
  EXPECT_EQ(2, r.status);
  EXPECT_EQ("ERROR: Can't read file long.wrl: it" + cut, r.err);
}

}  // namespace
