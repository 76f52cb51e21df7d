#include "net_matching.h"

#include <gtest/gtest.h>

#include <string>

#include "test_wire_text.h"

namespace brax {
namespace {

const std::string kFile1 =
    NetLines("GND", {"C1-2", "U2-7", "C2-2", "U1-7"}) + NetLines("VCC", {"C1-1", "U1-14", "U2-14"}) +
    NetLines("CLK", {"U1-1", "R3-1", "U2-3"}) + NetLines("NET7", {"R1-2", "U1-5"}) +
    NetLines("OLDNET", {"R5-1", "R6-2"});
const std::string kFile2 =
    NetLines("GND", {"C1-2", "C3-2", "C4-2", "U1-7", "U3-7", "U4-7"}) +
    NetLines("VCC", {"C1-1", "U1-14", "U2-14"}) + NetLines("CLOCK", {"R3-1", "U1-1", "U3-1"}) +
    NetLines("RESET", {"R1-2", "U1-5"}) + NetLines("NEWNET", {"R7-1", "R8-2", "R9-1", "U5-3"});

TEST(WriteReportBody, WorkedExample) {
  // clang-format off
  EXPECT_EQ(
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
      "OLDNET                   R5-1           R6-2        ",
      ReportBody(kFile1, kFile2));
  // clang-format on
}

struct BodyCase {
  const char* reason;
  std::string file1;
  std::string file2;
  std::string body;
};

TEST(WriteReportBody, PairingAndLayout) {
  // clang-format off
  const BodyCase cases[] = {
      {"equal pair writes nothing at all",
       NetLines("GND", {"A1-1", "B1-1"}),
       NetLines("GND", {"B1-1", "A1-1"}),
       ""},
      {"the same list twice writes nothing", kFile1, kFile1, ""},
      {"second pass with equal nodes: an empty line and the rename line",
       NetLines("OLD", {"U1-1"}),
       NetLines("NEW", {"U1-1"}),
       "\n"
       "Rename net : OLD                    to NEW                   \n"},
      {"same name, no node shared: entries interleaved in node order",
       NetLines("N", {"A1-1", "C1-1"}),
       NetLines("N", {"B1-1", "D1-1"}),
       "N                       - A1-1          + B1-1          - C1-1        \n"
       "                        + D1-1        \n"},
      {"exactly three entries fill one line",
       NetLines("N", {"A1-1", "B1-1", "C1-1", "Z1-1"}),
       NetLines("N", {"Z1-1"}),
       "N                       - A1-1          - B1-1          - C1-1        \n"},
      {"a node twice against once yields one entry",
       NetLines("N", {"A1-1", "A1-1", "A1-1"}),
       NetLines("N", {"A1-1"}),
       "N                       - A1-1          - A1-1        \n"},
      {"a listed net of three nodes takes one line, of four two",
       "",
       NetLines("T", {"A1-1", "B1-1", "C1-1"}) + NetLines("F", {"A1-1", "B1-1", "C1-1", "D1-1"}),
       "\n"
       "Add the following nets: --------------------------\n"
       "\n"
       "T                        A1-1           B1-1           C1-1        \n"
       "F                        A1-1           B1-1           C1-1        \n"
       "                         D1-1        "},
      {"File2 empty: every File1 net under the delete heading",
       NetLines("A", {"A1-1"}) + NetLines("B", {"B1-1"}),
       "",
       "\n"
       "\n"
       "Delete the following nets: -----------------------\n"
       "\n"
       "A                        A1-1        \n"
       "B                        B1-1        "},
      {"the second VCC has no partner of its name and shares no node",
       NetLines("VCC", {"U1-1"}) + NetLines("VCC", {"U2-1"}),
       NetLines("VCC", {"U1-1"}),
       "\n"
       "\n"
       "Delete the following nets: -----------------------\n"
       "\n"
       "VCC                      U2-1        "},
      {"repeated names pair in file order",
       NetLines("VCC", {"U1-1"}) + NetLines("VCC", {"U2-1"}),
       NetLines("VCC", {"U2-1"}) + NetLines("VCC", {"U1-1"}),
       "VCC                     - U1-1          + U2-1        \n"
       "VCC                     + U1-1          - U2-1        \n"},
      {"no capital U: the last node is the key; lower-case u is not U",
       NetLines("OLD", {"u9-1", "A1-1", "C1-1"}),
       NetLines("HASA", {"A1-1"}) + NetLines("HASU", {"u9-1", "Q1-1"}),
       "OLD                     - A1-1          - C1-1          + Q1-1        \n"
       "\n"
       "Rename net : OLD                    to HASU                  \n"
       "\n"
       "Add the following nets: --------------------------\n"
       "\n"
       "HASA                     A1-1        "},
      {"only the key node is tried",
       NetLines("OLD", {"A1-1", "U1-1"}),
       NetLines("NEW", {"A1-1"}),
       "\n"
       "Add the following nets: --------------------------\n"
       "\n"
       "NEW                      A1-1        \n"
       "\n"
       "Delete the following nets: -----------------------\n"
       "\n"
       "OLD                      A1-1           U1-1        "},
      {"a key node held by a matched net: the next unmatched holder is the partner",
       NetLines("P", {"U1-1"}) + NetLines("Q", {"U1-1"}),
       NetLines("X", {"U1-1"}) + NetLines("Y", {"U1-1", "B1-1"}),
       "\n"
       "Rename net : P                      to X                     \n"
       "Q                       + B1-1        \n"
       "\n"
       "Rename net : Q                      to Y                     \n"},
      {"a key node only a name-matched net holds leaves the File1 net alone",
       NetLines("GND", {"U1-1"}) + NetLines("OLD", {"U1-1"}),
       NetLines("GND", {"U1-1"}),
       "\n"
       "\n"
       "Delete the following nets: -----------------------\n"
       "\n"
       "OLD                      U1-1        "},
      {"a net without nodes pairs by name and is listed with its name alone",
       "  EMPTY\n  LONE\n",
       "  EMPTY\n",
       "\n"
       "\n"
       "Delete the following nets: -----------------------\n"
       "\n"
       "LONE                  "},
  };
  // clang-format on
  for (const BodyCase& c : cases) {
    SCOPED_TRACE(c.reason);
    EXPECT_EQ(c.body, ReportBody(c.file1, c.file2));
  }
}

TEST(WriteReportBody, LongNetsWrapEveryThirdEntry) {
  const std::string seven =
      NetLines("N", {"A1-1", "A1-2", "A1-3", "A1-4", "A1-5", "A1-6", "A1-7"});
  // clang-format off
  EXPECT_EQ(
      "\n"
      "\n"
      "Delete the following nets: -----------------------\n"
      "\n"
      "N                        A1-1           A1-2           A1-3        \n"
      "                         A1-4           A1-5           A1-6        \n"
      "                         A1-7        ",
      ReportBody(seven, ""));
  // clang-format on
  const std::string pair = ReportBody(seven, NetLines("N", {"A1-2"}));
  // clang-format off
  EXPECT_EQ(
      "N                       - A1-1          - A1-3          - A1-4        \n"
      "                        - A1-5          - A1-6          - A1-7        \n",
      pair);
  // clang-format on
}

TEST(WriteReportBody, NetsOfOneNameArePairedInFileOrderWhenTheListsRunAlike) {
  // After B is paired, the File2 net that follows it is the second A: the
  // first File1 A still goes with the first File2 A, and the second with the
  // second.
  const std::string file1 = NetLines("B", {"U1-1"}) + NetLines("A", {"U2-1"}) + NetLines("A", {"U4-1"});
  const std::string file2 = NetLines("A", {"U2-1"}) + NetLines("B", {"U1-1"}) + NetLines("A", {"U3-1"});
  // clang-format off
  EXPECT_EQ(
      "A                       + U3-1          - U4-1        \n",
      ReportBody(file1, file2));
  // clang-format on
}

}  // namespace
}  // namespace brax
