// The IPC-D-356 record reader: every field of a test record, the units, the
// aliases and an outline, as a handler sees them; and the lines of a text.
#include "ipc_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrl_import {
namespace {

/// Writes down each call as one line of text.
class Recorder : public IpcRecordHandler {
 public:
  void OnUnits(const IpcUnits& u) override {
    calls.push_back("units " + std::string(u.text) +
                    (u.system == IpcUnits::System::kInch ? " inch " : " mm ") +
                    std::to_string(u.step) + (u.radians ? " radians" : ""));
  }
  void OnAlias(const IpcAlias& a) override {
    calls.push_back(std::to_string(a.line) + " alias " + std::string(a.key) + "=" +
                    std::string(a.name));
  }
  bool OnTestRecord(const IpcTestRecord& r, ImportFailure*) override {
    static const char* const kSides[] = {"both", "top", "bottom"};
    std::string t = std::to_string(r.line) + " " + std::to_string(r.code) + " net[" +
                    std::string(r.net) + "] written[" + std::string(r.written_net) + "] " +
                    std::string(r.reference) + "-" + std::string(r.pin) + " " +
                    kSides[static_cast<int>(r.side)] + " A" + std::to_string(r.access);
    if (r.hole) t += " hole " + std::to_string(r.drill) + (r.plated ? "P" : "U");
    if (r.has_position)
      t += " at " + std::to_string(r.x) + "," + std::to_string(r.y) + " size " +
           std::to_string(r.width) + "x" + std::to_string(r.height) + " R" +
           std::to_string(r.rotation);
    calls.push_back(t);
    return true;
  }
  void OnOutline(const IpcOutline& o) override {
    std::string t = std::to_string(o.line) + " outline " + std::string(o.kind);
    for (std::size_t k = 0; k < o.count; ++k)
      t += " " + std::to_string(o.points[k].x) + "," + std::to_string(o.points[k].y);
    calls.push_back(t);
  }
  void OnWarning(IpcWarning, long line, const std::string& text) override {
    calls.push_back(std::to_string(line) + " warning " + text);
  }
  std::vector<std::string> calls;
};

std::vector<std::string> Read(const std::string& text, bool* ok = nullptr) {
  static IpcRecordStorage* storage = new IpcRecordStorage;
  Recorder recorder;
  StringLineInput input(text);
  ImportFailure failure;
  const bool read = ReadIpcRecords(&input, storage, &recorder, &failure);
  if (ok != nullptr) *ok = read;
  if (!read) recorder.calls.push_back(std::to_string(failure.line) + " failed " + failure.reason);
  return recorder.calls;
}

// clang-format off
TEST(IpcRecords, EveryFieldOfEveryKindOfRecord) {
  const std::vector<std::string> calls = Read(
      "C  a board\r\n"
      "P  UNITS CUST 1\r\n"
      "P  NNAME1 A_REALLY_LONG_NET_NAME\r\n"
      "317GND              VIA         D  24PA00X  14900Y   1450X 396Y 396\r\n"
      "327NNAME1           C1    -+          A01X   9700Y  10402X1575Y 630R270\r\n"
      "327N/C              U2    -10         A02X -11123Y  -1760X 157Y 591R 90\r\n"
      "317                 J1    -1    D  35UA00X  16900Y   6400X 554Y 554R 90\r\n"
      "327GND              R1    -2          \r\n"
      "389BOARD_EDGE       X0Y0 X22500 Y15000\r\n"
      "089                 X0*X1300Y240\r\n"
      "999\r\n");
  const std::vector<std::string> expected = {
      "units CUST 1 mm 0.001000",
      "3 alias NNAME1=A_REALLY_LONG_NET_NAME",
      "4 317 net[GND] written[GND] VIA- both A0 hole 24P at 14900,1450 size 396x396 R0",
      "5 327 net[A_REALLY_LONG_NET_NAME] written[NNAME1] C1-+ top A1 at 9700,10402 size 1575x630 R270",
      "6 327 net[] written[N/C] U2-10 bottom A2 at -11123,-1760 size 157x591 R90",
      "7 317 net[] written[] J1-1 both A0 hole 35U at 16900,6400 size 554x554 R90",
      "8 327 net[GND] written[GND] R1-2 top A-1",
      "9 outline BOARD_EDGE 0,0 22500,0 22500,15000 0,15000 1300,240",
  };
  EXPECT_EQ(expected, calls);
}
// clang-format on

TEST(IpcRecords, UnitsOfEachKind) {
  struct Row {
    const char* units;
    std::string call;
  };
  const Row rows[] = {
      {"CUST 0", "units CUST 0 inch 0.000100"},
      {"CUST", "units CUST inch 0.000100"},
      {"CUST 2", "units CUST 2 inch 0.000100 radians"},
      {"SI", "units SI mm 0.001000"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.units);
    EXPECT_EQ(std::vector<std::string>{row.call},
              Read("P  UNITS " + std::string(row.units) + "\n999\n"));
  }
}

TEST(IpcRecords, ARecordWhoseColumnsHaveSlippedKeepsItsSideAndPosition) {
  // The access code one column late, then two early; the last has no "X" after it.
  const std::vector<std::string> expected = {
      "1 327 net[N1] written[N1] U5-3 bottom A2 at 100,200 size 600x400 R0",
      "2 317 net[N2] written[N2] J1-1 both A0 at -5,7 size 0x0 R0",
      "3 327 net[N3] written[N3] U5-4 top A1",
  };
  EXPECT_EQ(expected, Read("327N1               U5    -3           A02X 100Y 200X 600Y 400\n"
                           "317N2               J1    -1        A00X-  5Y   7\n"
                           "327N3               U5    -4          A01 X 1Y 1\n"
                           "999\n"));
}

TEST(IpcRecords, AHandlerOfNamesAloneGetsNoPads) {
  struct NamesAlone : Recorder {
    bool WantsPads() const override { return false; }
  } names;
  StringLineInput input(
      "327GND              C1    -+    D  24PA02X   9700Y  10402X1575Y 630\n999\n");
  ImportFailure failure;
  IpcRecordStorage storage;
  ASSERT_TRUE(ReadIpcRecords(&input, &storage, &names, &failure));
  EXPECT_EQ(std::vector<std::string>{"1 327 net[GND] written[GND] C1-+ both A-1"}, names.calls);
}

TEST(IpcRecords, AFileWithoutItsEndGivesWhatItReadAndFails) {
  bool ok = true;
  const std::vector<std::string> expected = {"1 outline BOARD_EDGE 1,1",
                                             "1 failed the file ends without its 999 record"};
  EXPECT_EQ(expected, Read("389BOARD_EDGE X1Y1\n", &ok));
  EXPECT_FALSE(ok);
}

TEST(StringLineInput, DropsCrsEndsAtCtrlZAndCutsLongLines) {
  const struct {
    std::string text;
    std::vector<std::string> lines;  // each line, then "+" when it was cut
  } cases[] = {
      {"ab\r\nc\rd\r\r\n\nlonger\nx", {"ab", "cd", "", "long+", "x"}},
      {"ab\n\r\r", {"ab"}},
      {"ab\ncd\x1a\nef\n", {"ab", "cd"}},
      {std::string("\x1a") + "ab\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    StringLineInput input(c.text);
    std::vector<std::string> lines;
    char line[4];
    std::size_t size = 0;
    bool cut = false;
    while (input.ReadLine(line, sizeof line, &size, &cut))
      lines.push_back(std::string(line, size) + (cut ? "+" : ""));
    EXPECT_EQ(c.lines, lines);
  }
}

}  // namespace
}  // namespace wrl_import
