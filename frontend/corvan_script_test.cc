// corvan.sh, the script that the window runs, with the real tools beside it
// (or a stand-in that fails): for each case its status, its whole error
// stream, and the files of the boards' folder afterwards.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "testsupport/cli_harness.h"
#include "example_report.h"

namespace {

// A file of the boards' folder before the run: "@cpu.alt" and "@cpu.wrl" are
// the example board's files, "->NAME" a symbolic link to NAME; anything else
// is the file's bytes.
struct BoardFile {
  std::string name;
  std::string content;
};

struct ScriptCase {
  const char* label;
  std::vector<BoardFile> files;
  std::vector<std::string> args;
  const char* fenmark;  ///< a stand-in script; nullptr: the real fenmark
  const char* brax;     ///< a stand-in script; nullptr: the real brax
  int status;
  const char* out;      ///< the whole standard output; nullptr: not looked at
  const char* err;      ///< the whole error stream
  std::set<std::string> created;  ///< the files that the run adds to the folder
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.label; }

const char kCleanRun[] =
    "Fenmark  ver 1.4  Orcad netlist to PCAD wire list \n\n"
    "... Wire List saved as cpu-schematic.wrl \n\n"
    "BRAX ver 2.3 \n"
    "Compares two PCAD Wire lists and reports the differences\n"
    "Written by the Brax authors, version 2.3 by its maintainers, 2000\n"
    " Summary : 2 changed, 1 renamed, 1 to add, 1 to delete\n"
    " Done ..  Output : Corvan.rep \n";

const BoardFile kAlt = {"cpu.alt", "@cpu.alt"};
const BoardFile kWrl = {"cpu.wrl", "@cpu.wrl"};

// clang-format off
const ScriptCase kCases[] = {
  {"CleanRun", {kAlt, kWrl}, {"cpu", "cpu", "Corvan.rep"}, nullptr, nullptr,
   0, kCleanRun, "", {"cpu-schematic.wrl", "Corvan.rep"}},
  {"NoReportNameGivesBraxRep", {kAlt, kWrl}, {"cpu", "cpu"}, nullptr, nullptr,
   0, nullptr, "", {"cpu-schematic.wrl", "brax.rep"}},
  {"UpperCaseNames", {{"CPU.ALT", "@cpu.alt"}, {"CPU.WRL", "@cpu.wrl"}}, {"CPU", "CPU", "Corvan.rep"},
   nullptr, nullptr, 0, nullptr, "", {"CPU-schematic.wrl", "Corvan.rep"}},
  {"AltIsPreferredOverNet", {kAlt, {"cpu.net", "not a netlist\r\n"}, kWrl}, {"cpu", "cpu", "Corvan.rep"},
   nullptr, nullptr, 0, kCleanRun,
   "corvan.sh: warning: both cpu.alt and cpu.net exist; converting cpu.alt\n",
   {"cpu-schematic.wrl", "Corvan.rep"}},
  {"ReportIsTheNetlist", {kAlt, kWrl}, {"cpu", "cpu", "cpu.alt"}, nullptr, nullptr,
   1, "", "corvan.sh: the report cpu.alt would overwrite cpu.alt; name another report\n", {}},
  {"ReportIsTheWireListByAnotherPath", {kAlt, kWrl}, {"cpu", "cpu", "./cpu.wrl"}, nullptr, nullptr,
   1, "", "corvan.sh: the report ./cpu.wrl would overwrite cpu.wrl; name another report\n", {}},
  {"ReportIsALinkToTheNetlist", {kAlt, kWrl, {"link.rep", "->cpu.alt"}}, {"cpu", "cpu", "link.rep"},
   nullptr, nullptr,
   1, "", "corvan.sh: the report link.rep would overwrite cpu.alt; name another report\n", {}},
  {"ReportIsTheConvertedList", {kAlt, kWrl}, {"cpu", "cpu", "cpu-schematic.wrl"}, nullptr, nullptr,
   1, "", "corvan.sh: the report cpu-schematic.wrl would overwrite cpu-schematic.wrl; name another report\n",
   {}},
  {"ConvertedListNeverTakesTheBoardsName", {kAlt, {"cpu-schematic.wrl", "@cpu.wrl"}},
   {"cpu", "cpu-schematic", "Corvan.rep"}, nullptr, nullptr, 0, nullptr, "",
   {"cpu-schematic-converted.wrl", "Corvan.rep"}},
  {"NamesBeginningWithADashAreNoOptions", {{"-b.alt", "@cpu.alt"}, {"-b.wrl", "@cpu.wrl"}},
   {"-b", "-b", "-r.rep"}, nullptr, nullptr, 0,
   "Fenmark  ver 1.4  Orcad netlist to PCAD wire list \n\n"
   "... Wire List saved as ./-b-schematic.wrl \n\n"
   "BRAX ver 2.3 \n"
   "Compares two PCAD Wire lists and reports the differences\n"
   "Written by the Brax authors, version 2.3 by its maintainers, 2000\n"
   " Summary : 2 changed, 1 renamed, 1 to add, 1 to delete\n"
   " Done ..  Output : ./-r.rep \n",
   "", {"-b-schematic.wrl", "-r.rep"}},
  {"MissingNetlist", {kWrl}, {"cpu", "cpu", "Corvan.rep"}, nullptr, nullptr,
   1, "", "corvan.sh: no netlist cpu.alt or cpu.net here\n", {}},
  {"MissingWireList", {kAlt}, {"cpu", "cpu", "Corvan.rep"}, nullptr, nullptr,
   1, "", "corvan.sh: no wire list cpu.wrl or cpu.WRL here\n", {}},
  {"TooFewArguments", {kAlt, kWrl}, {"cpu"}, nullptr, nullptr, 1, "",
   "corvan.sh: usage: corvan.sh NETLIST WIRELIST [REPORT]  (base names of NETLIST.alt and WIRELIST.wrl)\n",
   {}},
  {"FenmarkFails", {kAlt, kWrl}, {"cpu", "cpu", "Corvan.rep"},
   "echo 'Error processing file : disk full' >&2; exit 3", nullptr,
   3, "", "Error processing file : disk full\n"
          "corvan.sh: fenmark could not convert cpu.alt into cpu-schematic.wrl (status 3)\n", {}},
  {"BraxFailsAndItsMessageGoesToTheErrorStream", {kAlt, kWrl}, {"cpu", "cpu", "missing/Corvan.rep"},
   nullptr, nullptr, 1,
   "Fenmark  ver 1.4  Orcad netlist to PCAD wire list \n\n"
   "... Wire List saved as cpu-schematic.wrl \n",
   "\n"
   "BRAX ver 2.3 \n"
   "Compares two PCAD Wire lists and reports the differences\n"
   "Written by the Brax authors, version 2.3 by its maintainers, 2000\n"
   "ERROR: Can't create report file missing/Corvan.rep: No such file or directory\n"
   "corvan.sh: brax could not compare cpu.wrl with cpu-schematic.wrl (status 1)\n",
   {"cpu-schematic.wrl"}},
  {"BraxKilled", {kAlt, kWrl}, {"cpu", "cpu", "Corvan.rep"}, nullptr, "kill -9 $$", 137, nullptr,
   "Killed\n"  // the shell's word for the signal
   "corvan.sh: brax could not compare cpu.wrl with cpu-schematic.wrl (status 137)\n",
   {"cpu-schematic.wrl"}},
};
// clang-format on

std::set<std::string> FolderEntries(const std::string& dir) {
  std::set<std::string> names;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return names;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.insert(name);
  }
  closedir(d);
  return names;
}

void AddTool(const testsupport::TempDir& bin, const char* name, const char* real, const char* fake) {
  if (fake == nullptr) {
    ASSERT_EQ(0, symlink(real, (bin / name).c_str()));
  } else {
    testsupport::WriteFile(bin / name, std::string("#!/bin/sh\n") + fake + "\n");
    ASSERT_EQ(0, chmod((bin / name).c_str(), 0755));
  }
}

class CorvanScriptTest : public testing::TestWithParam<ScriptCase> {};

TEST_P(CorvanScriptTest, StatusMessageAndFiles) {
  const ScriptCase& c = GetParam();
  testsupport::TempDir bin, boards;
  ASSERT_EQ(0, symlink(CORVAN_SCRIPT, (bin / "corvan.sh").c_str()));
  AddTool(bin, "fenmark", FENMARK_EXE, c.fenmark);
  AddTool(bin, "brax", BRAX_EXE, c.brax);

  std::map<std::string, std::string> before;
  for (const BoardFile& f : c.files) {
    if (f.content.compare(0, 2, "->") == 0) {
      ASSERT_EQ(0, symlink(f.content.substr(2).c_str(), (boards / f.name).c_str()));
      continue;
    }
    std::string bytes = f.content;
    if (bytes[0] == '@') bytes = testsupport::ReadFile(std::string(EXAMPLES_DIR) + "/" + bytes.substr(1));
    testsupport::WriteFile(boards / f.name, bytes);
    before[f.name] = bytes;
  }
  std::vector<std::string> args = {bin / "corvan.sh"};
  args.insert(args.end(), c.args.begin(), c.args.end());

  const testsupport::RunResult r = testsupport::RunTool("/bin/sh", args, boards.path());

  EXPECT_EQ(c.status, r.status);
  if (c.out != nullptr) {
    EXPECT_EQ(c.out, r.out);
  }
  EXPECT_EQ(c.err, r.err);
  for (const auto& file : before) EXPECT_EQ(file.second, testsupport::ReadFile(boards / file.first)) << file.first;
  std::set<std::string> expected;
  for (const BoardFile& f : c.files) expected.insert(f.name);
  expected.insert(c.created.begin(), c.created.end());
  EXPECT_EQ(expected, FolderEntries(boards.path()));
}

INSTANTIATE_TEST_SUITE_P(Cases, CorvanScriptTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ScriptCase>& row) {
                           return std::string(row.param.label);
                         });

TEST(CorvanScript, ConvertsTheAltAndReportsTheBoard) {
  testsupport::TempDir bin, boards;
  ASSERT_EQ(0, symlink(CORVAN_SCRIPT, (bin / "corvan.sh").c_str()));
  ASSERT_EQ(0, symlink(FENMARK_EXE, (bin / "fenmark").c_str()));
  ASSERT_EQ(0, symlink(BRAX_EXE, (bin / "brax").c_str()));
  testsupport::WriteFile(boards / "cpu.alt", testsupport::ReadFile(std::string(EXAMPLES_DIR) + "/cpu.alt"));
  testsupport::WriteFile(boards / "cpu.wrl", testsupport::ReadFile(std::string(EXAMPLES_DIR) + "/cpu.wrl"));
  ASSERT_EQ(0, testsupport::RunTool("/bin/sh", {bin / "corvan.sh", "cpu", "cpu", "cpu.rep"}, boards.path()).status);
  corvane4::ExpectExampleReport(EXAMPLES_DIR, boards / "cpu.rep");
}

}  // namespace
