// The wrl-view command line, run as a user runs it: console texts, exit
// statuses, and which files exist afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/cli_harness.h"

namespace {

using testsupport::Exists;
using testsupport::ReadFile;
using testsupport::RunResult;
using testsupport::TempDir;
using testsupport::WriteFile;

const std::string kUsage =
    "Usage: wrl-view [options] DIFF.json [--board BOARD.d356] -o PAGE.html\n";

std::string Tool() { return testsupport::EnvOr("WRL_VIEW_EXE", DEFAULT_WRL_VIEW_EXE); }

class WrlViewCli : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"view.json", "view-board.d356", "view-accepted.json"})
      WriteFile(dir_ / name, ReadFile(std::string(WRL_VIEW_TESTDATA) + "/" + name));
  }
  RunResult Run(const std::vector<std::string>& args) {
    return testsupport::RunTool(Tool(), args, dir_.path());
  }
  TempDir dir_;
};

TEST_F(WrlViewCli, HelpAndVersion) {
  RunResult r = Run({"--help"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(0u, r.out.find(kUsage));
  EXPECT_NE(std::string::npos, r.out.find("  --svg FILE           write the board drawing alone"));
  EXPECT_EQ("", r.err);
  r = Run({"view.json", "--version"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(std::string("wrl-view ") + EXPECTED_VERSION + "\n", r.out);
}

TEST_F(WrlViewCli, WrongCommandLines) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{}, "No JSON document named"},
      {{"view.json"}, "No output named (-o PAGE.html or --svg FILE)"},
      {{"view.json", "-o"}, "Option -o needs a file name"},
      {{"view.json", "--bogus", "-o", "p.html"}, "Unknown option --bogus"},
      {{"view.json", "view-accepted.json", "-o", "p.html"},
       "One JSON document only (view.json, view-accepted.json)"},
      {{"view.json", "--svg", "b.svg"}, "Option --svg needs --board"},
      {{"view.json", "-o", "a.html", "-o", "b.html"}, "Option -o given twice"},
      {{"view.json", "--board", "view-board.d356", "--board-list", "3", "-o", "p.html"},
       "Option --board-list takes 1 or 2, not 3"},
  };
  for (const Case& c : cases) {
    const RunResult r = Run(c.args);
    SCOPED_TRACE(c.message);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("", r.out);
    EXPECT_EQ("wrl-view: " + c.message + "\n" + kUsage, r.err);
  }
  EXPECT_FALSE(Exists(dir_ / "p.html"));
}

TEST_F(WrlViewCli, FailuresNameTheFileAndTheReason) {
  WriteFile(dir_ / "v2.json", "{\"format\": \"brax difference\", \"version\": 2}");
  WriteFile(dir_ / "bad.d356", "C  x\n317GND              U5    -3\n999\n");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"missing.json", "-o", "page.html"}, "can't read missing.json: No such file or directory"},
      {{"view-board.d356", "-o", "page.html"},
       "view-board.d356: not a JSON document (parse error at line 1, column 1: syntax error while "
       "parsing value - invalid literal; last read: 'C')"},
      {{"v2.json", "-o", "page.html"},
       "v2.json: a brax difference document of version 2; wrl-view reads version 1"},
      {{"view.json", "--board", "bad.d356", "-o", "page.html"},
       "bad.d356:2: a 317 record of U5-3 without a position"},
      {{"view.json", "--board", "view-json-missing.d356", "-o", "page.html"},
       "can't read view-json-missing.d356: No such file or directory"},
      {{"view.json", "-o", "view.json"},
       "view.json: the page would be written over the document view.json; it is left as it is"},
      {{"view.json", "--board", "view-board.d356", "--svg", "view-board.d356"},
       "view-board.d356: the drawing would be written over the board view-board.d356; it is left as it is"},
      {{"view.json", "-o", "nofolder/page.html"},
       "can't write nofolder/page.html: No such file or directory"},
  };
  const std::string json = ReadFile(dir_ / "view.json");
  const std::string board = ReadFile(dir_ / "view-board.d356");
  WriteFile(dir_ / "page.html", "an earlier page");
  for (const Case& c : cases) {
    const RunResult r = Run(c.args);
    SCOPED_TRACE(c.message);
    EXPECT_EQ(2, r.status);
    EXPECT_EQ("wrl-view: " + c.message + "\n", r.err);
    EXPECT_EQ("an earlier page", ReadFile(dir_ / "page.html"));
  }
  EXPECT_EQ(json, ReadFile(dir_ / "view.json"));
  EXPECT_EQ(board, ReadFile(dir_ / "view-board.d356"));
}

TEST_F(WrlViewCli, OptionsAnywhereAndThePageReplacedWhole) {
  WriteFile(dir_ / "page.html", "an earlier page");
  RunResult r =
      Run({"-o", "page.html", "view.json", "--board", "view-board.d356", "--svg", "board.svg"});
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ("", r.out);
  EXPECT_EQ("", r.err);
  const std::string page = ReadFile(dir_ / "page.html");
  EXPECT_EQ(0u, page.find("<!DOCTYPE html>\r\n<html lang=\"en\">\r\n"));
  // Every line ends in CR LF.
  for (std::size_t at = page.find('\n'); at != std::string::npos; at = page.find('\n', at + 1))
    ASSERT_EQ('\r', page[at - 1]) << "at " << at;
  EXPECT_EQ(
      0u, ReadFile(dir_ / "board.svg").find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<svg "));
  // The same inputs give the same bytes, however the options are written.
  WriteFile(dir_ / "-x.json", ReadFile(dir_ / "view.json"));
  r = Run({"--board=view-board.d356", "--output=again.html", "--", "-x.json"});
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ(page, ReadFile(dir_ / "again.html"));
  // The document from the standard input, as brax --json - writes it there.
  r = testsupport::RunToolWithInput(Tool(), {"-", "--board", "view-board.d356", "-o", "piped.html"},
                                    dir_.path(), dir_ / "view.json");
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ(page, ReadFile(dir_ / "piped.html"));
}

}  // namespace
