// brax's options on published boards (the folder CORVANE_REALDATA, never
// copied into this tree): what the options are for, shown on real pairs.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "testsupport/cli_harness.h"
#include "json_body_check.h"

namespace {

using testsupport::ReadFile;
using testsupport::RunResult;
using testsupport::TempDir;
using testsupport::WriteFile;

std::string Brax() { return testsupport::EnvOr("BRAX_EXE", DEFAULT_BRAX_EXE); }
std::string Board(const std::string& name) { return std::string(REALDATA_DIR) + "/" + name; }

class RealPairs : public testing::Test {
 protected:
  /// The body of the report of `file1` against `file2` with `options`.
  std::string Body(const std::vector<std::string>& options, const std::string& file1,
                   const std::string& file2) {
    std::vector<std::string> args = options;
    args.insert(args.end(), {"-q", file1, file2, dir_ / "x.rep"});
    RunResult r = testsupport::RunTool(Brax(), args, dir_.path());
    EXPECT_EQ("", r.out);
    EXPECT_TRUE(r.status == 0 || r.status == 1) << r.status;
    return brax::BodyOfReport(ReadFile(dir_ / "x.rep"));
  }
  static int Lines(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
  }
  TempDir dir_;
};

TEST_F(RealPairs, LayoutAgainstItsSchematicDiffersOnlyInSingleNodeNets) {
  const std::string layout = Board("hackrf-one-layout.wrl"), schematic = Board("hackrf-one.wrl");
  const std::string plain = Body({}, layout, schematic);
  // Without the option: the heading and 63 one-node nets to add.
  EXPECT_EQ(0u, plain.find("\nAdd the following nets: --------------------------\n"));
  EXPECT_EQ(1 + 1 + 63, Lines(plain));
  EXPECT_EQ("", Body({"--ignore-single"}, layout, schematic));
  const std::string report = ReadFile(dir_ / "x.rep");
  EXPECT_NE(std::string::npos, report.find("     Nets of one node left out: 0 of File1, 63 of File2\r\n"));
}

/// The wire list `text` with every net name that begins with "Net-(" (the
/// schematic tool's machine-made names) replaced by N-0 and a number: the
/// k-th such net gets `first + k * step`. Only the name column of each net
/// line changes.
std::string Renumbered(const std::string& text, int first, int step, int* count) {
  std::istringstream in(text);
  std::string line, out;
  int k = 0;
  while (std::getline(in, line)) {
    const bool net_line = line.size() > 25 && line[0] != '%' && line[2] != ' ';
    if (net_line && line.compare(2, 5, "Net-(") == 0) {
      char name[24];
      std::snprintf(name, sizeof name, "N-0%04d", first + k++ * step);
      line = "  " + brax::Padded(name, 23) + line.substr(25);
    }
    out += line + "\n";
  }
  *count = k;
  return out;
}

TEST_F(RealPairs, RenumberedMachineMadeNamesAreNoDifference) {
  // Two netlister runs of one circuit, made here from the real board: the
  // same nets, the machine-made names numbered upwards in one and
  // downwards in the other, so that equal numbers name unrelated nets.
  const std::string board = ReadFile(Board("hackrf-one.wrl"));
  int count = 0;
  WriteFile(dir_ / "up.wrl", Renumbered(board, 1, 1, &count));
  ASSERT_GT(count, 100);
  int again = 0;
  WriteFile(dir_ / "down.wrl", Renumbered(board, count, -1, &again));
  ASSERT_EQ(count, again);
  const std::string plain = Body({}, "up.wrl", "down.wrl");
  EXPECT_GT(Lines(plain), 100);  // name-first pairing pairs unrelated nets
  EXPECT_EQ("", Body({"--anonymous", "N-0*"}, "up.wrl", "down.wrl"));
  // The real names against the renumbered ones: every rename is between
  // two machine-made names, so none is reported.
  EXPECT_EQ("", Body({"--anonymous", "N-0*", "--anonymous", "Net-(*"}, Board("hackrf-one.wrl"),
                     "down.wrl"));
}

TEST_F(RealPairs, TheSameBoardInCapitalsDiffersOnlyInCase) {
  // Another netlister's run of the same board in capitals, made here from
  // the real file: every letter of every line turned into a capital.
  std::string board = ReadFile(Board("hackrf-one.wrl"));
  std::string capitals = board;
  for (char& c : capitals)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  WriteFile(dir_ / "capitals.wrl", capitals);
  const std::string plain = Body({}, Board("hackrf-one.wrl"), "capitals.wrl");
  EXPECT_NE(std::string::npos, plain.find("Rename net : "));
  EXPECT_EQ("", Body({"--ignore-case"}, Board("hackrf-one.wrl"), "capitals.wrl"));
}

TEST_F(RealPairs, JsonOfARealPairReadsBackAsItsReport) {
  struct Row {
    const char* file1;
    const char* file2;
    std::vector<std::string> options;
  };
  const Row rows[] = {
      {"hackrf-one-prev.wrl", "hackrf-one.wrl", {}},
      {"hackrf-one-2018.wrl", "hackrf-one-prev.wrl", {}},
      {"ulx3s-v3.0.8.wrl", "ulx3s-v3.1.3.wrl", {}},
      {"ulx3s-2017-layout.wrl", "ulx3s-2017.wrl",
       {"--ignore-case", "--ignore-single", "--pin-swaps", "--anonymous", "Net-(*"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.file1) + " against " + row.file2);
    std::vector<std::string> args = row.options;
    args.insert(args.end(), {"-q", Board(row.file1), Board(row.file2), "plain.rep"});
    // -q implies --exit-code: 1, the lists differ.
    ASSERT_EQ(1, testsupport::RunTool(Brax(), args, dir_.path()).status);
    args = row.options;
    args.insert(args.end(), {"-q", "--json", "d.json", Board(row.file1), Board(row.file2), "d.rep"});
    ASSERT_EQ(1, testsupport::RunTool(Brax(), args, dir_.path()).status);
    const std::string report = ReadFile(dir_ / "d.rep");
    const nlohmann::json doc = nlohmann::json::parse(ReadFile(dir_ / "d.json"));
    EXPECT_EQ(brax::BodyOfReport(report), brax::BodyFromJson(doc));
    // The report is the same with and without the document (the stamp aside).
    const std::string plain = ReadFile(dir_ / "plain.rep");
    EXPECT_EQ(plain.substr(0, plain.rfind("End of compare")), report.substr(0, report.rfind("End of compare")));
  }
}

}  // namespace
