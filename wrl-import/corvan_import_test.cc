// corvan.sh with boards from today's tools: a KiCad netlist on the schematic
// side and an IPC-D-356 test netlist on the board side go through wrl-import,
// with the real tools beside the script. For each case: the status, the
// whole error stream, the files of the boards' folder afterwards, and the
// report's body.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "testsupport/cli_harness.h"

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

std::string TestData(const std::string& name) {
  return ReadFile(std::string(WRL_IMPORT_TESTDATA) + "/" + name);
}

std::set<std::string> FolderEntries(const std::string& dir) {
  std::set<std::string> names;
  DIR* d = opendir(dir.c_str());
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.insert(name);
  }
  closedir(d);
  return names;
}

/// The report between its header and its closing line.
std::string Body(const std::string& report) {
  static const std::regex frame(
      "^Wire list compare:\r\n(?:.*\r\n){5}-+\r\n\r\n([\\s\\S]*)\r\n\r\nEnd of compare : .*\r\n\r\n$");
  std::smatch m;
  if (!std::regex_match(report, m, frame)) return "no report frame in:\n" + report;
  return m[1];
}

struct Board {
  std::string name;
  std::string content;
};

struct ScriptCase {
  const char* label;
  std::vector<Board> files;
  int status;
  std::string err;
  std::set<std::string> created;
  std::string body;  ///< the report's body, when a report is made
};

class CorvanImport : public testing::TestWithParam<ScriptCase> {};

TEST_P(CorvanImport, ConvertsEachSideAndReports) {
  const ScriptCase& c = GetParam();
  testsupport::TempDir bin, boards;
  ASSERT_EQ(0, symlink(CORVAN_SCRIPT, (bin / "corvan.sh").c_str()));
  ASSERT_EQ(0, symlink(FENMARK_EXE, (bin / "fenmark").c_str()));
  ASSERT_EQ(0, symlink(WRL_IMPORT_EXE, (bin / "wrl-import").c_str()));
  ASSERT_EQ(0, symlink(BRAX_EXE, (bin / "brax").c_str()));
  std::set<std::string> expected = c.created;
  for (const Board& f : c.files) {
    WriteFile(boards / f.name, f.content);
    expected.insert(f.name);
  }
  const testsupport::RunResult r = testsupport::RunTool(
      "/bin/sh", {bin / "corvan.sh", "board", "board", "Corvan.rep"}, boards.path());
  EXPECT_EQ(c.status, r.status);
  EXPECT_EQ(c.err, r.err);
  for (const Board& f : c.files) EXPECT_EQ(f.content, ReadFile(boards / f.name)) << f.name;
  EXPECT_EQ(expected, FolderEntries(boards.path()));
  if (c.status == 0) {
    EXPECT_EQ(c.body, Body(ReadFile(boards / "Corvan.rep")));
  }
}

const char kShortened[] =
    "Warning: board.net:25: net name \"/mcu/usb/power/GPIO3_10\" written as "
    "\"/power/GPIO3_10~7PVB\"\n";
const char kShortenedD356[] =
    "Warning: board.d356:16: net name \"/mcu/usb/power/GPIO3_10\" written as "
    "\"/power/GPIO3_10~7PVB\"\n";
const std::string kOrcad = "board\r\nNETS\r\n\r\nGND= U1/1 C1/2 J1/2 ;\r\n";

// clang-format off
const ScriptCase kCases[] = {
  {"KicadNetAndD356GiveAnEmptyBody",
   {{"board.net", TestData("board.kicad.net")}, {"board.d356", TestData("board.d356")}},
   0, std::string(kShortened) + kShortenedD356,
   {"board-schematic.wrl", "board-layout.wrl", "Corvan.rep"}, ""},
  {"KicadNetlistUnderItsOwnNameAndIpc",
   {{"board.kicad.net", TestData("board.kicad.net")}, {"board.ipc", TestData("board.d356")}},
   0, "Warning: board.kicad.net:25: net name \"/mcu/usb/power/GPIO3_10\" written as "
      "\"/power/GPIO3_10~7PVB\"\nWarning: board.ipc:16: net name \"/mcu/usb/power/GPIO3_10\" "
      "written as \"/power/GPIO3_10~7PVB\"\n",
   {"board-schematic.wrl", "board-layout.wrl", "Corvan.rep"}, ""},
  {"OrcadNetStillGoesToFenmark",
   {{"board.net", kOrcad}, {"board.d356", TestData("board.d356")}},
   0, kShortenedD356, {"board-schematic.wrl", "board-layout.wrl", "Corvan.rep"},
   "\r\n\r\nDelete the following nets: -----------------------\r\n\r\n"
   "+3V3                     C1-1           R1-1           U1-48       \r\n"
   "Net-(J1-Pad1)            J1-1           U1-3        \r\n"
   "/power/GPIO3_10~7PVB     R1-2           U1-12       \r\n"
   "Net-(U1-Pad4)            U1-4        "},
  {"ANetOfAnotherFormatIsRefusedNotConvertedEmpty",
   {{"board.net", "PARTS\r\nR1 0402\r\n"},
    {"board.d356", TestData("board.d356")}},
   3, "Error processing file \n: board.net: neither a KiCad netlist nor an IPC-D-356 netlist\n"
      "corvan.sh: wrl-import could not convert board.net into board-schematic.wrl (status 3)\n",
   {}, ""},
  {"TheBoardsWireListComesFirst",
   {{"board.net", TestData("board.kicad.net")}, {"board.wrl", TestData("board.kicad.wrl")},
    {"board.d356", "not read"}},
   0, kShortened, {"board-schematic.wrl", "Corvan.rep"}, ""},
  {"ATruncatedKicadNetlistStopsTheRun",
   {{"board.net", TestData("board.kicad.net").substr(0, 900)}, {"board.d356", TestData("board.d356")}},
   3, "Error processing file \n: board.net:25: the file ends inside a list: 2 lists are still open\n"
      "corvan.sh: wrl-import could not convert board.net into board-schematic.wrl (status 3)\n",
   {}, ""},
  {"ATruncatedTestNetlistStopsTheRun",
   {{"board.net", TestData("board.kicad.net")}, {"board.d356", "C  IPC-D-356\r\n"}},
   3, std::string(kShortened) +
      "Error processing file \n: board.d356:1: the file ends without its 999 record\n"
      "corvan.sh: wrl-import could not convert board.d356 into board-layout.wrl (status 3)\n",
   {"board-schematic.wrl"}, ""},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, CorvanImport, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ScriptCase>& row) {
                           return std::string(row.param.label);
                         });

}  // namespace
