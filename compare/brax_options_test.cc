// The options of the brax command line, run as a script or CI job runs
// them: the whole console text and the status of each command line, which
// files exist afterwards, and the JSON document read back with the library.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
    "Options come before the file names; -- ends them (a file named -x: ./-x or -- -x).\n"
    "  --help               show this text and exit\n"
    "  --version            show the program's name and version and exit\n"
    "  --exit-code          exit 0 when the lists agree, 1 when they differ, 2 on a failure\n"
    "  -q, --quiet          write nothing on the standard output but errors\n"
    "  --ignore-case        compare names and nodes without regard to ASCII letter case\n"
    "  --json FILE          also write the difference as a JSON document to FILE\n"
    "  --pin-swaps          list two-pin parts whose pins exchanged nets in a section of their own\n"
    "  --ignore-single      leave nets of one node out of pairing and out of the lists\n"
    "  --anonymous PATTERN  names matching PATTERN (* ? [..]) are machine-made; may repeat\n";

std::string Brax() { return testsupport::EnvOr("BRAX_EXE", DEFAULT_BRAX_EXE); }
std::string TestData(const std::string& name) { return std::string(BRAX_TESTDATA) + "/" + name; }
std::string Done(const std::string& report) { return " Done ..  Output : " + report + " \n"; }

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
  const std::string usage = "ERROR: Usage: brax netlist1.wrl netlist2.wrl  <output.rep>\n";
  struct Row {
    const char* reason;
    std::vector<std::string> args;
    std::string out;
    int status;
    std::vector<std::string> written;  ///< the files the run leaves, beside the inputs
  };
  const Row rows[] = {
      {"help", {"--help"}, kHelp, 0, {}},
      {"help wins over the files", {"--help", "a.wrl", "b.wrl"}, kHelp, 0, {}},
      {"version", {"--version"}, "brax " EXPECTED_VERSION "\n", 0, {}},
      {"help and version", {"--version", "--help"}, kHelp, 0, {}},
      {"exit code: lists differ", {"--exit-code", "a.wrl", "b.wrl"}, kBanner + Done("brax.rep"), 1,
       {"brax.rep"}},
      {"exit code: lists agree", {"--exit-code", "a.wrl", "a.wrl", "same.rep"},
       kBanner + Done("same.rep"), 0, {"same.rep"}},
      {"exit code: a missing file", {"--exit-code", "a.wrl", "missing.wrl"},
       kBanner + "Can't find file missing.wrl\n", 2, {}},
      {"exit code: usage", {"--exit-code", "a.wrl"}, kBanner + usage, 2, {}},
      {"without exit code differing lists give 0", {"a.wrl", "b.wrl"}, kBanner + Done("brax.rep"),
       0, {"brax.rep"}},
      {"quiet", {"-q", "a.wrl", "b.wrl"}, "", 0, {"brax.rep"}},
      {"quiet, long name", {"--quiet", "a.wrl", "b.wrl", "q.rep"}, "", 0, {"q.rep"}},
      {"quiet keeps errors", {"--quiet", "a.wrl", "missing.wrl"}, "Can't find file missing.wrl\n", 1,
       {}},
      {"quiet usage", {"-q"}, usage, 1, {}},
      {"quiet with exit code", {"-q", "--exit-code", "a.wrl", "b.wrl"}, "", 1, {"brax.rep"}},
      {"unknown option", {"-x", "a.wrl", "b.wrl"},
       kBanner + "ERROR: Unknown option -x\n" + kOptionsUsage, 1, {}},
      {"unknown option under exit code", {"-x", "--exit-code", "a.wrl", "b.wrl"},
       kBanner + "ERROR: Unknown option -x\n" + kOptionsUsage, 2, {}},
      {"names are exact", {"--Help"}, kBanner + "ERROR: Unknown option --Help\n" + kOptionsUsage, 1,
       {}},
      {"no value after =", {"--json=x.json", "a.wrl", "b.wrl"},
       kBanner + "ERROR: Unknown option --json=x.json\n" + kOptionsUsage, 1, {}},
      {"json without a value", {"--json"},
       kBanner + "ERROR: Option --json needs a file name\n" + kOptionsUsage, 1, {}},
      {"json with an empty value", {"--json", "", "a.wrl", "b.wrl"},
       kBanner + "ERROR: Option --json needs a file name\n" + kOptionsUsage, 1, {}},
      {"anonymous without a value", {"-q", "--anonymous"},
       "ERROR: Option --anonymous needs a pattern\n" + kOptionsUsage, 1, {}},
      {"-- ends the options", {"--", "-x", "b.wrl"}, kBanner + Done("brax.rep"), 0, {"brax.rep"}},
      {"a dashed name through ./", {"./-x", "b.wrl"}, kBanner + Done("brax.rep"), 0, {"brax.rep"}},
      {"-- then an option's name is a file", {"--", "--version", "b.wrl"},
       kBanner + "Can't find file --version\n", 1, {}},
      {"options after the files are file names", {"a.wrl", "b.wrl", "-q"}, kBanner + Done("-q"), 0,
       {"-q"}},
      {"a lone - is a file name", {"-", "b.wrl"}, kBanner + "Can't find file -\n", 1, {}},
      {"ignore case alone", {"--ignore-case", "a.wrl", "b.wrl"}, kBanner + Done("brax.rep"), 0,
       {"brax.rep"}},
      {"ignore single alone", {"--ignore-single", "a.wrl", "b.wrl"}, kBanner + Done("brax.rep"), 0,
       {"brax.rep"}},
      {"pin swaps alone", {"--pin-swaps", "a.wrl", "b.wrl"}, kBanner + Done("brax.rep"), 0,
       {"brax.rep"}},
      {"anonymous alone", {"--anonymous", "NET*", "a.wrl", "b.wrl"}, kBanner + Done("brax.rep"), 0,
       {"brax.rep"}},
      {"json alone", {"--json", "x.json", "a.wrl", "b.wrl"}, kBanner + Done("brax.rep"), 0,
       {"brax.rep", "x.json"}},
      {"a value may begin with -", {"--anonymous", "-q", "a.wrl", "b.wrl"},
       kBanner + Done("brax.rep"), 0, {"brax.rep"}},
      {"everything at once",
       {"--ignore-case", "--ignore-single", "--pin-swaps", "--anonymous", "N*", "--anonymous",
        "OLD*", "--json", "all.json", "-q", "--exit-code", "a.wrl", "b.wrl", "all.rep"},
       "", 1, {"all.json", "all.rep"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    TempDir dir;
    WriteFile(dir / "a.wrl", ReadFile(TestData("a.wrl")));
    WriteFile(dir / "b.wrl", ReadFile(TestData("b.wrl")));
    WriteFile(dir / "-x", ReadFile(TestData("a.wrl")));
    RunResult r = testsupport::RunTool(Brax(), row.args, dir.path());
    EXPECT_EQ(row.status, r.status);
    EXPECT_EQ(row.out, r.out);
    EXPECT_EQ("", r.err);
    // Exactly the inputs and the files the row names are there afterwards.
    std::vector<std::string> present;
    for (const char* name : {"brax.rep", "same.rep", "q.rep", "-q", "all.rep", "all.json",
                             "x.json"})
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
  EXPECT_EQ(kBanner + Done("with.rep"), r.out);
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
                                 {"nets_to_add", 1}, {"nets_to_delete", 1}};
  EXPECT_EQ(counts, doc["counts"]);
  const nlohmann::json clk = {{"file1", "CLK"},
                              {"file2", "CLOCK"},
                              {"paired_by", "node"},
                              {"renamed", true},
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

  // A document that cannot be put in place: the report is complete, no part
  // of the document is left, and an earlier file of that name is untouched.
  RunResult r = Run({"--json", "no/such/d.json", "a.wrl", "b.wrl", "r.rep"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(kBanner + "ERROR: Can't write JSON file no/such/d.json: No such file or directory\n",
            r.out);
  EXPECT_EQ(MaskStamp(ReadFile(TestData("worked_example.rep"))), MaskStamp(ReadFile(dir_ / "r.rep")));
  r = Run({"--json", "folder.json", "a.wrl", "b.wrl", "r.rep"});
  EXPECT_EQ(1, r.status);
  // The platform's own text: Windows refuses a folder as any file it cannot replace.
  EXPECT_EQ(kBanner + "ERROR: Can't write JSON file folder.json: " +
                (testsupport::TargetIsWindows() ? "Permission denied" : "Is a directory") + "\n",
            r.out);
  // Nothing else is left in the folder.
  std::vector<std::string> names;
  if (DIR* d = opendir(dir_.path().c_str())) {
    while (const dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::vector<std::string>({"a.wrl", "b.wrl", "folder.json", "old.json", "r.rep"}), names);
  EXPECT_EQ("earlier\n", ReadFile(dir_ / "old.json"));
  // A complete run replaces it.
  r = Run({"--json", "old.json", "a.wrl", "b.wrl", "r.rep"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(4, nlohmann::json::parse(ReadFile(dir_ / "old.json"))["counts"]["pairs"]);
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
  };
  // clang-format off
  const Row rows[] = {
      {"two-pin part swapped; the other entry stays", swap1, swap2, {"--pin-swaps"},
       Report(2, 2, "",
              "A                       - C9-1        \n"
              "\n"
              "Swapped pins: ------------------------------------\n"
              "\n"
              "R5                       R5-1         on A                        R5-2         on B                     ")},
      {"the same without the option", swap1, swap2, {},
       Report(2, 2, "",
              "A                       - C9-1          - R5-1          + R5-2        \n"
              "B                       + R5-1          - R5-2        \n")},
      {"a three-pin part is never swapped", three1, three2, {"--pin-swaps"},
       Report(3, 3, "",
              "A                       - Q1-1          + Q1-2        \n"
              "B                       + Q1-1          - Q1-2        \n")},
      {"one-node nets: one side only, both sides, one against two", single1, single2,
       {"--ignore-single"},
       Report(3, 4, "     Nets of one node left out: 1 of File1, 2 of File2\n",
              "SIG                     + U4-1        \n")},
      {"the same without the option", single1, single2, {},
       Report(3, 4, "",
              "SIG                     + U4-1        \n"
              "NC                      - X1-1          + X2-1        \n"
              "\n"
              "Add the following nets: --------------------------\n"
              "\n"
              "NC1                      X3-1        ")},
      {"machine-made names that collide, differ, and turn real", anon1, anon2,
       {"--anonymous", "N-0*"},
       Report(4, 4, "     Machine-made names: N-0*\n",
              "N-005                   - U6-1          + U7-1        \n"
              "\n"
              "Rename net : N-007                  to CLK                   \n")},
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
              "Rename net : N-007                  to CLK                   \n")},
      {"letter case: spelled as each file does", case1, case2, {"--ignore-case"},
       Report(2, 2, "     Letter case ignored in names and nodes\n",
              "Gnd                     + U9-7        \n")},
      {"lists that differ only in case", case1, Net("CLK", "U1-1", "r2-1") + Net("GND", "c1-1", "U1-7"),
       {"--ignore-case", "--exit-code"},
       Report(2, 2, "     Letter case ignored in names and nodes\n", "")},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    WriteFile(dir_ / "x1.wrl", row.file1);
    WriteFile(dir_ / "x2.wrl", row.file2);
    std::vector<std::string> args = row.options;
    args.insert(args.end(), {"-q", "x1.wrl", "x2.wrl", "x.rep"});
    RunResult r = Run(args);
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.out);
    EXPECT_EQ(WithCRLF(row.report), MaskStamp(ReadFile(dir_ / "x.rep")));
  }
}

}  // namespace
