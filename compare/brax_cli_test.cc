// The brax command line, run as a user runs it: console texts, exit
// statuses, and which files exist afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <string>

#include "testsupport/cli_harness.h"
#include "testsupport/test_text.h"
#include "testsupport/unprivileged_run.h"

namespace {

using testsupport::Exists;
using testsupport::MaskStamp;
using testsupport::ReadFile;
using testsupport::ReportHeader;
using testsupport::RunResult;
using testsupport::TempDir;
using testsupport::WriteFile;

const char kBanner[] =
    "\nBRAX ver 2.3 "
    "\nCompares two PCAD Wire lists and reports the differences\n"
    "Written by the Brax authors, version 2.3 by its maintainers, 2000\n";
/// The console's summary line of the worked example, a.wrl against b.wrl.
const char kSummary[] = " Summary : 2 changed, 2 renamed, 1 to add, 1 to delete\n";

std::string Brax() { return testsupport::EnvOr("BRAX_EXE", DEFAULT_BRAX_EXE); }
std::string TestData(const std::string& name) { return std::string(BRAX_TESTDATA) + "/" + name; }

class BraxCli : public testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir_ / "a.wrl", ReadFile(TestData("a.wrl")));
    WriteFile(dir_ / "b.wrl", ReadFile(TestData("b.wrl")));
  }
  RunResult Run(const std::vector<std::string>& args,
                const std::vector<std::string>& env = {}) {
    return testsupport::RunTool(Brax(), args, dir_.path(), env);
  }
  std::string Expected() { return MaskStamp(ReadFile(TestData("worked_example.rep"))); }

  TempDir dir_;
};

TEST_F(BraxCli, TwoArgumentsWriteTheWorkedExampleToBraxRep) {
  RunResult r = Run({"a.wrl", "b.wrl"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(std::string(kBanner) + kSummary + " Done ..  Output : brax.rep \n", r.out);
  EXPECT_EQ("", r.err);
  EXPECT_EQ(Expected(), MaskStamp(ReadFile(dir_ / "brax.rep")));
}

TEST_F(BraxCli, ReportNameFromTheThirdArgumentOnlyWhenExactlyThree) {
  struct Row {
    const char* reason;
    std::vector<std::string> args;
    const char* report;
  };
  const Row rows[] = {
      {"exactly three", {"a.wrl", "b.wrl", "out.rep"}, "out.rep"},
      {"19 characters used whole", {"a.wrl", "b.wrl", "nineteen-chars-.rep"}, "nineteen-chars-.rep"},
      {"longer names used whole", {"a.wrl", "b.wrl", "a-report-name-of-forty-characters-ok.rep"},
       "a-report-name-of-forty-characters-ok.rep"},
      {"four arguments: the third is ignored", {"a.wrl", "b.wrl", "x.rep", "y"}, "brax.rep"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    std::remove((dir_ / "brax.rep").c_str());
    RunResult r = Run(row.args);
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(std::string(kBanner) + kSummary + " Done ..  Output : " + row.report + " \n", r.out);
    EXPECT_EQ(Expected(), MaskStamp(ReadFile(dir_ / row.report)));
  }
  EXPECT_FALSE(Exists(dir_ / "x.rep"));
}

TEST_F(BraxCli, LongReportPathInAFolder) {
  ASSERT_EQ(0, mkdir((dir_ / "reports").c_str(), 0755));
  RunResult r = Run({"a.wrl", "b.wrl", "reports/cpu-rev2-vs-board.rep"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(std::string(kBanner) + kSummary + " Done ..  Output : reports/cpu-rev2-vs-board.rep \n", r.out);
  EXPECT_EQ(Expected(), MaskStamp(ReadFile(dir_ / "reports/cpu-rev2-vs-board.rep")));
}

TEST_F(BraxCli, HeaderShowsNamesAsTypedAndEmptyListsCountZero) {
  ASSERT_EQ(0, mkdir((dir_ / "sub").c_str(), 0755));
  WriteFile(dir_ / "sub/empty.wrl", "% Fenmark converter   empty\r\n\r\n\r\n");
  RunResult r = Run({"./sub/empty.wrl", "sub/../sub/empty.wrl", "e.rep"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("Wire list compare:\r\n"
            "     File1 = ./sub/empty.wrl  (0 nets)\r\n"
            "     File2 = sub/../sub/empty.wrl  (0 nets)\r\n"
            "\r\n"
            "Instructions follow to convert File1 to File2\r\n"
            " (+ means to add the node, - means delete it)\r\n"
            "----------------------------------------------\r\n"
            "\r\n"
            "\r\n"
            "\r\n"
            "End of compare : STAMP\r\n"
            "\r\n",
            MaskStamp(ReadFile(dir_ / "e.rep")));
}

TEST_F(BraxCli, FailuresBeforeTheReportLeaveReportsAlone) {
  WriteFile(dir_ / "maxnets.wrl", testsupport::OneNodeNets(50000));
  std::string big = "  BIG                     A-1                 A-2                   \r\n";
  for (int i = 0; i < 76923; ++i)
    big += "                          B-1                 B-2                   \r\n";
  WriteFile(dir_ / "netsz.wrl", big);
  ASSERT_EQ(0, mkdir((dir_ / "folder.wrl").c_str(), 0755));

  const std::string usage = "ERROR: Usage: brax [options] netlist1.wrl netlist2.wrl  <output.rep>\n";
  struct Row {
    const char* reason;
    std::vector<std::string> args;
    std::string message;
  };
  const Row rows[] = {
      {"no arguments", {}, usage},
      {"one argument", {"a.wrl"}, usage},
      {"missing File2 after a valid File1", {"a.wrl", "missing.wrl", "old.rep"},
       "Can't find file missing.wrl\n"},
      {"missing File1 is reported first", {"gone1.wrl", "gone2.wrl", "old.rep"},
       "Can't find file gone1.wrl\n"},
      {"a folder is not a wire list", {"folder.wrl", "b.wrl", "old.rep"},
       "Can't find file folder.wrl\n"},
      {"too many nets in File1", {"maxnets.wrl", "missing.wrl", "old.rep"},
       "ERROR: To many nets; Increase MAXNETS\n"},
      {"File2 too big", {"a.wrl", "netsz.wrl", "old.rep"},
       "ERROR: File too big; Increase NETSZ\n"},
  };
  WriteFile(dir_ / "old.rep", "an earlier report\r\n");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    RunResult r = Run(row.args);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(kBanner + row.message, r.out);
    EXPECT_EQ("", r.err);
    EXPECT_EQ("an earlier report\r\n", ReadFile(dir_ / "old.rep"));
    EXPECT_FALSE(Exists(dir_ / "brax.rep"));
  }
}

TEST_F(BraxCli, ReportThatCannotBeCreated) {
  ASSERT_EQ(0, mkdir((dir_ / "folder.rep").c_str(), 0755));
  const std::string long_name = std::string(4000, 'r') + ".rep";
  const std::pair<const char*, std::string> rows[] = {
      {"no/such/folder/x.rep", "No such file or directory"},
      // Refused before anything is written, with the same text on every platform.
      {long_name.c_str(), "File name too long"},
      // The platform's own text: Windows refuses a folder as any file it cannot write.
      {"folder.rep", testsupport::TargetIsWindows() ? "Permission denied" : "Is a directory"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.first);
    RunResult r = Run({"a.wrl", "b.wrl", row.first});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(std::string(kBanner) + "ERROR: Can't create report file " + row.first + ": " +
                  row.second + "\n",
              r.out);
    EXPECT_EQ((std::vector<std::string>{"a.wrl", "b.wrl", "folder.rep"}),
              testsupport::FolderListing(dir_.path()));
  }
}

TEST_F(BraxCli, ReportInAFolderWithoutWritePermission) {
  if (!testsupport::CanRunUnprivileged()) GTEST_SKIP() << "Wine cannot change user";
  ASSERT_EQ(0, mkdir((dir_ / "locked").c_str(), 0555));
  RunResult r =
      testsupport::RunToolUnprivileged(Brax(), {"a.wrl", "b.wrl", "locked/x.rep"}, dir_.path());
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(std::string(kBanner) + "ERROR: Can't create report file locked/x.rep: Permission denied\n",
            r.out);
}

TEST_F(BraxCli, ReportThatNamesAnInputIsRefused) {
  ASSERT_EQ(0, symlink("b.wrl", (dir_ / "link.rep").c_str()));
  ASSERT_EQ(0, link((dir_ / "a.wrl").c_str(), (dir_ / "hard.rep").c_str()));
  const std::string a = ReadFile(dir_ / "a.wrl"), b = ReadFile(dir_ / "b.wrl");
  struct Row {
    const char* reason;
    std::vector<std::string> args;
    std::string message;
  };
  const Row rows[] = {
      {"File1 by its name", {"a.wrl", "b.wrl", "a.wrl"},
       "ERROR: Report file a.wrl would overwrite input file a.wrl\n"},
      {"File2 through another path", {"a.wrl", "b.wrl", "./../" + dir_.path().substr(dir_.path().rfind('/') + 1) + "/b.wrl"},
       "ERROR: Report file ./../" + dir_.path().substr(dir_.path().rfind('/') + 1) +
           "/b.wrl would overwrite input file b.wrl\n"},
      {"File2 through a symbolic link", {"a.wrl", "b.wrl", "link.rep"},
       "ERROR: Report file link.rep would overwrite input file b.wrl\n"},
      {"File1 through a hard link", {"a.wrl", "b.wrl", "hard.rep"},
       "ERROR: Report file hard.rep would overwrite input file a.wrl\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    RunResult r = Run(row.args);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(kBanner + row.message, r.out);
    EXPECT_EQ(a, ReadFile(dir_ / "a.wrl"));
    EXPECT_EQ(b, ReadFile(dir_ / "b.wrl"));
  }
}

TEST_F(BraxCli, SameFileAsFile1AndFile2GivesNoBody) {
  RunResult r = Run({"a.wrl", "a.wrl", "same.rep"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(ReportHeader("a.wrl", 5, "a.wrl", 5) + testsupport::kNoDifferenceEnd,
            MaskStamp(ReadFile(dir_ / "same.rep")));
}

TEST_F(BraxCli, WriteFailureIsAFailure) {
  if (!Exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  RunResult r = Run({"a.wrl", "b.wrl", "/dev/full"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(std::string(kBanner) +
                "ERROR: Can't write report file /dev/full: No space left on device\n",
            r.out);
}

TEST_F(BraxCli, TimeStampIsTheLocalStartTime) {
  // A zone far from UTC shows that local time, not UTC, is written.
  for (const char* zone : {"TZ=UTC0", "TZ=XYZ-09:30"}) {
    SCOPED_TRACE(zone);
    setenv("TZ", zone + 3, 1);
    tzset();
    const std::time_t before = std::time(nullptr);
    RunResult r = Run({"a.wrl", "b.wrl", "t.rep"}, {zone});
    const std::time_t after = std::time(nullptr);
    ASSERT_EQ(0, r.status);
    const std::string report = ReadFile(dir_ / "t.rep");
    bool found = false;
    for (std::time_t t = before; t <= after && !found; ++t) {
      char stamp[64];
      std::strftime(stamp, sizeof stamp, "End of compare : %a %b %d %H:%M:%S %Y\r\n\r\n",
                    std::localtime(&t));
      found = report.size() >= std::strlen(stamp) &&
              report.compare(report.size() - std::strlen(stamp), std::string::npos, stamp) == 0;
    }
    EXPECT_TRUE(found) << report.substr(report.size() > 60 ? report.size() - 60 : 0);
  }
  unsetenv("TZ");
  tzset();
}

}  // namespace

namespace {

using testsupport::Garbage;

TEST_F(BraxCli, BadInputsNeverLoseAFile) {
  struct Row {
    const char* reason;
    std::string content;  // written as bad.wrl, compared with b.wrl
    int nets;             // File1's count in the report header
    std::string deleted;  // File1's net, the only one, as the report lists it
    std::string err;      // the whole error stream
  };
  static const char kNulLine[] = "  N\0T                    A1\0-1                B1-1  \r\n";
  const Row rows[] = {
      {"binary garbage", Garbage(7, 100000), 1, "T\xb1\xfe" + std::string(19, ' '), ""},
      {"NUL bytes inside lines", std::string(kNulLine, sizeof kNulLine - 1), 1,
       "N   1   B1-1        ", ""},
      {"a 10 MB line without line feed", "  BIG" + std::string(10 << 20, 'x'), 1,
       "BIG" + std::string(19, 'x') + "   " + std::string(12, 'x') + "   " + std::string(12, 'x'),
       "Warning: bad.wrl:1: the net name runs into the node column; the nodes of this line may be "
       "misread\n"},
      {"a file that ends without a line end", "  N                       A1-1", 1,
       "N                        A1-1        ", ""},
      {"a Ctrl-Z as the first byte", "\x1a" + ReadFile(TestData("a.wrl")), 0, "",
       "Warning: bad.wrl holds no net: a Ctrl-Z byte ends the input before any net\n"},
      {"an empty file", "", 0, "", ""},
  };
  // Every net of b.wrl is added; File1's net, where there is one, deleted.
  // clang-format off
  const std::string added =
      "\r\n"
      "\r\n"
      "Add the following nets: --------------------------\r\n"
      "\r\n"
      "GND                      C1-2           C3-2           C4-2        \r\n"
      "                         U1-7           U3-7           U4-7        \r\n"
      "VCC                      C1-1           U1-14          U2-14       \r\n"
      "CLOCK                    R3-1           U1-1           U3-1        \r\n"
      "RESET                    R1-2           U1-5        \r\n"
      "NEWNET                   R7-1           R8-2           R9-1        \r\n"
      "                         U5-3        \r\n"
      "\r\n";
  // clang-format on
  const std::string b = ReadFile(dir_ / "b.wrl");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    WriteFile(dir_ / "bad.wrl", row.content);
    std::remove((dir_ / "bad.rep").c_str());
    RunResult r = Run({"bad.wrl", "b.wrl", "bad.rep"});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(std::string(kBanner) + " Summary : 0 changed, 0 renamed, 5 to add, " +
                  std::to_string(row.nets) + " to delete\n Done ..  Output : bad.rep \n",
              r.out);
    EXPECT_EQ(row.err, r.err);
    const std::string deleted =
        row.deleted.empty() ? ""
                            : "Delete the following nets: -----------------------\r\n\r\n" +
                                  row.deleted + "\r\n\r\n";
    EXPECT_EQ(ReportHeader("bad.wrl", row.nets, "b.wrl", 5) + added + deleted +
                  "End of compare : STAMP\r\n\r\n",
              MaskStamp(ReadFile(dir_ / "bad.rep")));
    EXPECT_EQ(row.content, ReadFile(dir_ / "bad.wrl"));
    EXPECT_EQ(b, ReadFile(dir_ / "b.wrl"));
  }
}

TEST_F(BraxCli, UnreadableWireList) {
  if (testsupport::TargetIsWindows()) GTEST_SKIP() << "no file modes on Windows";
  chmod((dir_ / "a.wrl").c_str(), 0);
  RunResult r = testsupport::RunToolUnprivileged(Brax(), {"a.wrl", "b.wrl", "x.rep"}, dir_.path());
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(std::string(kBanner) + "Can't find file a.wrl\n", r.out);
  EXPECT_FALSE(Exists(dir_ / "x.rep"));
}

TEST_F(BraxCli, ReadErrorEndsTheRunAndLeavesTheReportAlone) {
  // Reading /proc/self/mem from its start fails with EIO: a real read error
  // of a file that opened.
  WriteFile(dir_ / "x.rep", "earlier\n");
  RunResult r = Run({"a.wrl", "/proc/self/mem", "x.rep"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(std::string(kBanner) + "ERROR: Can't read file /proc/self/mem: Input/output error\n",
            r.out);
  EXPECT_EQ("", r.err);
  EXPECT_EQ("earlier\n", ReadFile(dir_ / "x.rep"));
}

TEST_F(BraxCli, RunKilledWhileWritingLeavesInputsAndTheNextRunIsWhole) {
  // Every net renamed and nothing shared: a report of several megabytes.
  std::string one, two;
  char line[80];
  for (int k = 0; k < 49999; ++k) {
    std::snprintf(line, sizeof line, "  A%-22d U%-18d \r\n", k, k);
    one += line;
    std::snprintf(line, sizeof line, "  B%-22d X%-18d \r\n", k, k);
    two += line;
  }
  WriteFile(dir_ / "one.wrl", one);
  WriteFile(dir_ / "two.wrl", two);
  ASSERT_EQ(0, Run({"one.wrl", "two.wrl", "whole.rep"}).status);
  const std::string whole = MaskStamp(ReadFile(dir_ / "whole.rep"));
  ASSERT_GT(whole.size(), 3000000u);

  // An earlier report of the name stays whole while the new one is written
  // beside it; the file the killed run left does not disturb the next.
  const std::string earlier = "an earlier report\r\n";
  WriteFile(dir_ / "cut.rep", earlier);
  EXPECT_TRUE(testsupport::RunToolKilledWhileWriting(Brax(), {"one.wrl", "two.wrl", "cut.rep"},
                                                     dir_.path(), "cut.rep.*", 1 << 16));
  EXPECT_EQ(one, ReadFile(dir_ / "one.wrl"));
  EXPECT_EQ(two, ReadFile(dir_ / "two.wrl"));
  EXPECT_EQ(earlier, ReadFile(dir_ / "cut.rep"));
  // The killed run's new file is left; the next run of the name removes it.
  // a.wrl, b.wrl, cut.rep, cut.rep.PID-0.tmp, one.wrl, two.wrl, whole.rep
  std::vector<std::string> listing = testsupport::FolderListing(dir_.path());
  ASSERT_EQ(7u, listing.size());
  const std::string left = listing[3];
  ASSERT_EQ("cut.rep.", left.substr(0, 8));

  RunResult r = Run({"one.wrl", "two.wrl", "cut.rep"});
  ASSERT_EQ(0, r.status);
  EXPECT_EQ("Warning: removed " + left + ", left unfinished by a run that has ended\n", r.err);
  EXPECT_EQ(whole, MaskStamp(ReadFile(dir_ / "cut.rep")));
  EXPECT_EQ((std::vector<std::string>{"a.wrl", "b.wrl", "cut.rep", "one.wrl", "two.wrl", "whole.rep"}),
            testsupport::FolderListing(dir_.path()));
}

TEST_F(BraxCli, FileSizeLimitPartWayLeavesTheEarlierReportWhole) {
  if (testsupport::TargetIsWindows()) GTEST_SKIP() << "a POSIX file-size limit";
  std::string one, two;
  char line[80];
  for (int k = 0; k < 20000; ++k) {
    std::snprintf(line, sizeof line, "  A%-22d U%-18d \r\n", k, k);
    one += line;
    std::snprintf(line, sizeof line, "  B%-22d X%-18d \r\n", k, k);
    two += line;
  }
  WriteFile(dir_ / "one.wrl", one);
  WriteFile(dir_ / "two.wrl", two);
  ASSERT_EQ(0, Run({"one.wrl", "two.wrl", "whole.rep"}).status);
  const std::string whole = MaskStamp(ReadFile(dir_ / "whole.rep"));
  ASSERT_GT(whole.size(), 200000u);
  const std::string earlier = "an earlier report\r\n";
  // 64 blocks of 512 bytes: the limit is reached part way through the report.
  // Whether the shell ignores the signal or not, the write fails with its
  // message and the new file is removed: brax ignores the signal itself.
  const struct {
    const char* shell;
    int status;
    std::string out;
  } rows[] = {
      {"ulimit -f 64; trap '' XFSZ; exec \"$0\" \"$@\"", 1,
       std::string(kBanner) + "ERROR: Can't write report file cut.rep: File too large\n"},
      {"ulimit -f 64; exec \"$0\" \"$@\"", 1,
       std::string(kBanner) + "ERROR: Can't write report file cut.rep: File too large\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.shell);
    WriteFile(dir_ / "cut.rep", earlier);
    RunResult r = testsupport::RunTool(
        "/bin/sh", {"-c", row.shell, Brax(), "one.wrl", "two.wrl", "cut.rep"}, dir_.path());
    EXPECT_EQ(row.status, r.status);
    EXPECT_EQ(row.out, r.out);
    EXPECT_EQ("", r.err);
    EXPECT_EQ(earlier, ReadFile(dir_ / "cut.rep"));
    EXPECT_EQ((std::vector<std::string>{"a.wrl", "b.wrl", "cut.rep", "one.wrl", "two.wrl", "whole.rep"}),
              testsupport::FolderListing(dir_.path()));
    ASSERT_EQ(0, Run({"one.wrl", "two.wrl", "cut.rep"}).status);
    EXPECT_EQ(whole, MaskStamp(ReadFile(dir_ / "cut.rep")));
  }
}

TEST_F(BraxCli, NameIntoTheNodeColumnIsWarnedWithFileAndLine) {
  // Names of 22, 23 and 24 characters (the last runs into the node column),
  // one of 25 on a later line, after an empty line and a node line.
  const auto net_line = [](std::size_t width, const char* node) {
    return "  " + std::string(width, 'N') + " " + node + "\r\n";
  };
  const std::string list = "% wide names\r\n" + net_line(22, "U1-1") + net_line(23, "U2-1") +
                           net_line(24, "U3-1") + "\r\n" + std::string(26, ' ') + "U3-3\r\n" +
                           net_line(25, "U4-1");
  WriteFile(dir_ / "wide.wrl", list);
  RunResult r = Run({"wide.wrl", "a.wrl", "wide.rep"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(std::string(kBanner) + " Summary : 0 changed, 0 renamed, 5 to add, 4 to delete\n" +
                " Done ..  Output : wide.rep \n",
            r.out);
  EXPECT_EQ("Warning: wide.wrl:4: the net name runs into the node column; the nodes of this line "
            "may be misread\n"
            "Warning: wide.wrl:7: the net name runs into the node column; the nodes of this line "
            "may be misread\n",
            r.err);
  EXPECT_TRUE(Exists(dir_ / "wide.rep"));
  EXPECT_EQ("", Run({"a.wrl", "b.wrl", "plain.rep"}).err);
}

}  // namespace
