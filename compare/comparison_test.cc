#include "comparison.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "test_wire_text.h"
#include "time_stamp.h"

namespace brax {
namespace {

const std::string kFile1 =
    NetLines("GND", {"C1-2", "U2-7", "C2-2", "U1-7"}) +
    NetLines("VCC", {"C1-1", "U1-14", "U2-14"}) + NetLines("CLK", {"U1-1", "R3-1", "U2-3"}) +
    NetLines("NET7", {"R1-2", "U1-5"}) + NetLines("OLDNET", {"R5-1", "R6-2"});
const std::string kFile2 =
    NetLines("GND", {"C1-2", "C3-2", "C4-2", "U1-7", "U3-7", "U4-7"}) +
    NetLines("VCC", {"C1-1", "U1-14", "U2-14"}) + NetLines("CLOCK", {"R3-1", "U1-1", "U3-1"}) +
    NetLines("RESET", {"R1-2", "U1-5"}) + NetLines("NEWNET", {"R7-1", "R8-2", "R9-1", "U5-3"});

/// A comparison run in process on two texts: the whole report (LF line
/// ends) and the counts.
struct InProcessRun {
  std::string report;
  DifferenceCounts counts;
  bool differ = false;
};

InProcessRun Compare(const std::string& text1, const std::string& text2, const ReportFrame& frame,
                     const MatchOptions& options = MatchOptions()) {
  static ComparisonStorage* storage = nullptr;
  if (storage == nullptr) {
    storage = new ComparisonStorage;
    storage->Allocate(true);
  }
  std::string err;
  TextByteSource source1(text1), source2(text2);
  EXPECT_GE(LoadWireList(&source1, "a", &storage->file1, &storage->scratch, &err), 0);
  EXPECT_GE(LoadWireList(&source2, "b", &storage->file2, &storage->scratch, &err), 0);
  InProcessRun run;
  const ComparedLists lists = PairLoadedLists(storage, options);
  run.counts = CountDifferences(lists, storage->pairing);
  {
    ReportWriter writer(&run.report);
    run.differ = WriteReport(&writer, frame, lists, options, storage->pairing, run.counts);
  }
  run.report = testsupport::WithoutCR(run.report);
  return run;
}

/// The clock of the worked example, Mon Mar 06 09:15:42 2000.
std::string FixedDate() {
  std::tm t = {};
  t.tm_year = 100;
  t.tm_mon = 2;
  t.tm_mday = 6;
  t.tm_wday = 1;
  t.tm_hour = 9;
  t.tm_min = 15;
  t.tm_sec = 42;
  std::string date = FormatTimeStamp(t);
  date.pop_back();
  return date;
}

TEST(Comparison, WorkedExampleWholeReportWithAFixedClock) {
  ReportFrame frame;
  frame.file1 = "a.wrl";
  frame.file2 = "b.wrl";
  frame.date = FixedDate();
  const InProcessRun run = Compare(kFile1, kFile2, frame);
  // clang-format off
  EXPECT_EQ(
      "Wire list compare:\n"
      "     File1 = a.wrl  (5 nets)\n"
      "     File2 = b.wrl  (5 nets)\n"
      "\n"
      "Instructions follow to convert File1 to File2\n"
      " (+ means to add the node, - means delete it)\n"
      "----------------------------------------------\n"
      "\n"
      "GND                     - C2-2          + C3-2          + C4-2        \n"
      "                        - U2-7          + U3-7          + U4-7        \n"
      "CLK                     - U2-3          + U3-1        \n"
      "\n"
      "Rename net : CLK                    to CLOCK                 \n"
      "\n"
      "Rename net : NET7                   to RESET                 \n"
      "\n"
      "Add the following nets: --------------------------\n"
      "\n"
      "NEWNET                   R7-1           R8-2           R9-1        \n"
      "                         U5-3        \n"
      "\n"
      "Delete the following nets: -----------------------\n"
      "\n"
      "OLDNET                   R5-1           R6-2        \n"
      "\n"
      "End of compare : Mon Mar 06 09:15:42 2000\n"
      "\n",
      run.report);
  // clang-format on
  EXPECT_TRUE(run.differ);
  EXPECT_EQ("2 changed, 2 renamed, 1 to add, 1 to delete",
            SummaryText(run.counts, MatchOptions(), false));
}

TEST(Comparison, HeaderLinesOfTheOptionsAndAnUndatedClosing) {
  ReportFrame frame;
  frame.file1 = "-";
  frame.file2 = "dir/b.wrl";
  frame.accept_file = "w.acc";
  MatchOptions options;
  options.ignore_case = true;
  options.ignore_single = true;
  options.ignore_renames = true;
  options.pin_swaps = true;
  options.anonymous = {"N-*", "X?"};
  const InProcessRun run = Compare(kFile1 + NetLines("LONE", {"Q1-1"}), kFile2, frame, options);
  // clang-format off
  EXPECT_EQ(
      "Wire list compare:\n"
      "     File1 = -  (6 nets)\n"
      "     File2 = dir/b.wrl  (5 nets)\n"
      "     Letter case ignored in names and nodes\n"
      "     Nets of one node left out: 1 of File1, 0 of File2\n"
      "     Machine-made names: N-* X?\n"
      "     Renames of nets paired by a node not reported: 2\n"
      "     Differences accepted by w.acc: 0\n"
      "\n"
      "Instructions follow to convert File1 to File2\n"
      " (+ means to add the node, - means delete it)\n"
      "----------------------------------------------\n"
      "\n"
      "GND                     - C2-2          + C3-2          + C4-2        \n"
      "                        - U2-7          + U3-7          + U4-7        \n"
      "CLK                     - U2-3          + U3-1        \n"
      "\n"
      "Add the following nets: --------------------------\n"
      "\n"
      "NEWNET                   R7-1           R8-2           R9-1        \n"
      "                         U5-3        \n"
      "\n"
      "Delete the following nets: -----------------------\n"
      "\n"
      "OLDNET                   R5-1           R6-2        \n"
      "\n"
      "End of compare\n"
      "\n",
      run.report);
  // clang-format on
  EXPECT_EQ("2 changed, 0 renamed, 1 to add, 1 to delete, 0 swapped, 1 single-node nets left out, "
            "2 renames ignored, 0 accepted",
            SummaryText(run.counts, options, true));
}

TEST(Comparison, OnlyRenamesIgnoredLeaveNoDifference) {
  ReportFrame frame;
  frame.file1 = "a";
  frame.file2 = "b";
  MatchOptions options;
  options.ignore_renames = true;
  const std::string f1 = NetLines("CLK", {"U1-1", "R3-1"}) + NetLines("GND", {"U1-7"});
  const std::string f2 = NetLines("CLOCK", {"U1-1", "R3-1"}) + NetLines("GND", {"U1-7"});
  EXPECT_FALSE(Compare(f1, f2, frame, options).differ);
  EXPECT_TRUE(Compare(f1, f2, frame).differ);
}

}  // namespace
}  // namespace brax
