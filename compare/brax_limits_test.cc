// brax exactly at each limit of its storage and one past it, run as a user
// runs it: the whole console text of both streams, the exit status and the
// report's bytes. The limits: MAXNETS start table entries (49,999 nets and
// the end entry), NETSZ bytes of arena in use, a name field of 22 and a node
// field of 12 characters, and a line of 79 characters.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "testsupport/cli_harness.h"
#include "testsupport/test_text.h"

namespace {

using testsupport::Exists;
using testsupport::MaskStamp;
using testsupport::ReadFile;
using testsupport::ReportHeader;
using testsupport::RunResult;
using testsupport::TempDir;
using testsupport::WriteFile;

const std::string kBanner = "\nBRAX ver 2.3 "
                            "\nCompares two PCAD Wire lists and reports the differences\n"
                            "Written by the Brax authors, version 2.3 by its maintainers, 2000\n";
/// The console of a complete run, with its summary line.
std::string Done(const std::string& counts) {
  return kBanner + " Summary : " + counts + "\n Done ..  Output : out.rep \n";
}

std::string Brax() { return testsupport::EnvOr("BRAX_EXE", DEFAULT_BRAX_EXE); }

std::string One(const std::string& name, const std::string& node) {
  char line[128];
  std::snprintf(line, sizeof line, "  %-23s %-19s \r\n", name.c_str(), node.c_str());
  return line;
}
std::string Two(const std::string& name, const std::string& a, const std::string& b) {
  char line[128];
  std::snprintf(line, sizeof line, "  %-23s %-19s %-20s  \r\n", name.c_str(), a.c_str(), b.c_str());
  return line;
}

/// `nets` one-node nets, then a net of `first` nodes on its header line (1 or
/// 2) and `pairs` continuation lines of two nodes, then `last`. The bytes in
/// use before `last` are 23 for each net and 13 for each node.
std::string Arena(int nets, int first, int pairs, const std::string& last) {
  std::string text = testsupport::OneNodeNets(nets);
  text += first == 2 ? Two("BIG", "A-1", "A-2") : One("BIG", "A-1");
  const std::string pair = Two("", "B-1", "B-2");
  text.reserve(text.size() + pairs * pair.size() + last.size());
  for (int i = 0; i < pairs; ++i) text += pair;
  return text + last;
}

class BraxLimits : public testing::Test {
 protected:
  /// Compares `file1` with `file2` into out.rep, with an earlier report of
  /// that name in place.
  RunResult Compare(const std::string& file1, const std::string& file2) {
    WriteFile(dir_ / "1.wrl", file1);
    WriteFile(dir_ / "2.wrl", file2);
    WriteFile(dir_ / "out.rep", "an earlier report\r\n");
    return testsupport::RunTool(Brax(), {"1.wrl", "2.wrl", "out.rep"}, dir_.path());
  }
  TempDir dir_;
};

TEST_F(BraxLimits, NetTableAtItsLimitsLoadsAndOnePastFails) {
  const std::string continuation = One("", "C-1");
  const struct {
    const char* reason;
    std::string list;
    int nets;             // for a list that loads
    const char* message;  // for one that does not
  } rows[] = {
      {"49,999 nets: the end entry fills the start table", testsupport::OneNodeNets(49999), 49999,
       nullptr},
      {"50,000 nets", testsupport::OneNodeNets(50000), 0, "To many nets; Increase MAXNETS"},
      // The test of each line: the bytes in use, with 23 for a header line.
      {"1,999,999 bytes in use at a continuation line: 4 nets, 153,839 nodes",
       Arena(3, 2, 76917, continuation), 4, nullptr},
      {"2,000,000 at a continuation line: 8 nets, 153,832 nodes", Arena(7, 1, 76912, continuation),
       0, "File too big; Increase NETSZ"},
      {"1,999,976 and 23 at a header line: 3 nets, 153,839 nodes",
       Arena(2, 1, 76918, One("LAST", "C-1")), 4, nullptr},
      {"1,999,977 and 23 at a header line: 7 nets, 153,832 nodes",
       Arena(6, 2, 76912, One("LAST", "C-1")), 0, "File too big; Increase NETSZ"},
      {"both limits on the 50,000th header line: MAXNETS is told",
       Arena(49998, 1, 7693, One("LAST", "C-1")), 0, "To many nets; Increase MAXNETS"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.reason);
    // As File1 against itself, and as File2 after a small File1.
    RunResult r = Compare(row.list, row.list);
    EXPECT_EQ("", r.err);
    if (row.message == nullptr) {
      EXPECT_EQ(0, r.status);
      EXPECT_EQ(Done("0 changed, 0 renamed, 0 to add, 0 to delete"), r.out);
      EXPECT_EQ(ReportHeader("1.wrl", row.nets, "2.wrl", row.nets) + testsupport::kNoDifferenceEnd,
                MaskStamp(ReadFile(dir_ / "out.rep")));
    } else {
      EXPECT_EQ(1, r.status);
      EXPECT_EQ(kBanner + "ERROR: " + row.message + "\n", r.out);
      EXPECT_EQ("an earlier report\r\n", ReadFile(dir_ / "out.rep"));
      r = Compare(One("N", "A-1"), row.list);
      EXPECT_EQ(1, r.status);
      EXPECT_EQ(kBanner + "ERROR: " + row.message + "\n", r.out);
      EXPECT_EQ("an earlier report\r\n", ReadFile(dir_ / "out.rep"));
    }
    EXPECT_FALSE(Exists(dir_ / "brax.rep"));
  }
}

TEST_F(BraxLimits, FieldsAtTheirWidthsAndOnePast) {
  const std::string p21(21, 'P'), p22(22, 'P');
  // File1 and File2 hold the same values at and one past each width.
  RunResult r = Compare(
      // A name of 22 characters, a node of 12; a second node of 33 characters
      // ends at index 78 of a line of 81, whose first 79 are kept; one of 34
      // loses its last character with the 80th; the 22nd character of a name.
      Two("ABCDEFGHIJKLMNOPQRSTUV", "U1-1", "ABCDEFGHIJ-1") +
          Two("LINE", "U2-1", p21 + "123456789012") + Two("CUT", "U3-1", p22 + "123456789012") +
          One("RENAME_AT_THE_22ND_CHR", "U4-1"),
      // A name of 23 characters keeps its first 22, a node of 13 its last 12.
      Two("ABCDEFGHIJKLMNOPQRSTUVW", "U1-1", "XABCDEFGHIJ-1") +
          Two("LINE", "U2-1", "123456789012") + Two("CUT", "U3-1", "123456789012") +
          One("RENAME_AT_THE_22ND_CHX", "U4-1"));
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(Done("1 changed, 1 renamed, 0 to add, 0 to delete"), r.out);
  EXPECT_EQ("", r.err);
  // clang-format off
  EXPECT_EQ(ReportHeader("1.wrl", 4, "2.wrl", 4) +
            "\r\n"
            "CUT                     + 123456789012  - P12345678901\r\n"
            "\r\n"
            "Rename net : RENAME_AT_THE_22ND_CHR to RENAME_AT_THE_22ND_CHX\r\n"
            "\r\n"
            "\r\n"
            "End of compare : STAMP\r\n"
            "\r\n",
            MaskStamp(ReadFile(dir_ / "out.rep")));
  // clang-format on
}

}  // namespace
