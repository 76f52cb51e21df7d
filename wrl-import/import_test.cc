// The importer's rules: telling the formats apart, fitting net names to the
// name column, and a table of cases for each reader, each with the wire list
// it gives or the line and reason it stops at, and its warnings.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "import_driver.h"

namespace wrl_import {
namespace {

TEST(DetectFormat, TellsTheFormatsApartByContent) {
  struct Row {
    const char* reason;
    std::string start;
    NetlistFormat format;
  };
  const Row rows[] = {
      {"KiCad, version D", "(export (version D)\n", NetlistFormat::kKicad},
      {"KiCad after blank lines, a UTF-8 mark and CR LF", "\xEF\xBB\xBF\r\n  (export\r\n",
       NetlistFormat::kKicad},
      {"KiCad, a list right after the head", "(export(version \"E\"))", NetlistFormat::kKicad},
      {"another s-expression", "(kicad_sch (version 20211123)", NetlistFormat::kUnknown},
      {"a longer head", "(exporter", NetlistFormat::kUnknown},
      {"IPC-D-356, a comment first", "C  IPC-D-356 generated\r\n", NetlistFormat::kIpcD356},
      {"IPC-D-356, a parameter first", "P  JOB X\n", NetlistFormat::kIpcD356},
      {"IPC-D-356, an empty comment line", "C\n", NetlistFormat::kIpcD356},
      {"IPC-D-356, a test record first", "327GND    ", NetlistFormat::kIpcD356},
      {"an Orcad netlist's title", "CPU board\r\nNETS\r\n", NetlistFormat::kUnknown},
      {"a legacy KiCad netlist", "# EESchema Netlist Version 1.1 created  15/5/2008\n(\n",
       NetlistFormat::kKicadLegacy},
      {"a legacy KiCad netlist, the title in the list", "( { Eeschema Netlist Version 1.1  x\n",
       NetlistFormat::kKicadLegacy},
      {"a legacy KiCad netlist after a UTF-8 mark", "\xEF\xBB\xBF# EESchema Netlist Version 1.1\n",
       NetlistFormat::kKicadLegacy},
      {"another title after #", "# a comment\n", NetlistFormat::kUnknown},
      {"a Telesis netlist", "$PACKAGES\n", NetlistFormat::kUnknown},
      {"a Ctrl-Z ends the start", "\x1a(export (version D)", NetlistFormat::kUnknown},
      {"an empty file", "", NetlistFormat::kUnknown},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    EXPECT_EQ(row.format, DetectFormat(row.start.data(), row.start.size()));
  }
}

TEST(FitNetName, OneRuleForEveryName) {
  struct Row {
    const char* reason;
    std::string original;
    std::string written;
  };
  const Row rows[] = {
      {"a name that fits is kept", "GND", "GND"},
      {"22 characters fit", "ABCDEFGHIJKLMNOPQRSTUV", "ABCDEFGHIJKLMNOPQRSTUV"},
      {"23 characters: the last 17, ~ and the code", "ABCDEFGHIJKLMNOPQRSTUVW",
       "GHIJKLMNOPQRSTUVW~439Q"},
      {"a hierarchical name keeps whole components", "/mcu/usb/power/GPIO3_10",
       "/power/GPIO3_10~7PVB"},
      {"the end begins a component", "/mcu/usb/power/I2S0_TX_SCK", "power/I2S0_TX_SCK~7WVC"},
      {"a KiCad single-pin net is named after its pin", "unconnected-(U1-VAA-Pad1)",
       "~U1-VAA-Pad1"},
      {"so is a KiCad net without a name", "Net-(J_USB_C1-SBU1-PadA8)", "~J_USB_C1-SBU1-PadA8"},
      {"a KiCad name whose pin does not fit: its end, whole words",
       "unconnected-(U23-GPIO_BANK_3_PIN_47-Pad100)", "3_PIN_47-Pad100~GX6N"},
      {"the end begins after the separator that ends the cut word", "A_REALLY_LONG_NET_NAME_X",
       "LONG_NET_NAME_X~50BT"},
      {"a cut between words keeps the end as it is", "SOME_VERY_LONG_NAME_OF_NETS",
       "LONG_NAME_OF_NETS~4YZR"},
      {"a slash that ends the name starts no component", "/top/a_very_long_leaf_name_here/",
       "leaf_name_here/~SA3G"},
      {"a leading blank would make a continuation line", " LEADING", "LEADING~5GPZ"},
      {"a control character becomes ?", "A\nB", "A?B~XX6G"},
      {"blanks where the end begins are dropped",
       "THIS NAME HAS" + std::string(17, ' ') + "SPACES", "SPACES~NPRZ"},
      {"a net without a name is named after its first node", "", "~R5-2"},
      {"blanks only: no name", "   ", "~R5-2"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    EXPECT_EQ(row.written, FitNetName(row.original, "R5-2"));
    EXPECT_LE(row.written.size(), kNameChars);
  }
  // Each further round, for a name already taken, has a code of its own.
  EXPECT_EQ("/power/GPIO3_10~QYTG", FitNetName("/mcu/usb/power/GPIO3_10", "X", 1));
  EXPECT_EQ("~R5-2~G004", FitNetName("", "R5-2", 1));
}

/// What a conversion gave: the wire list after its header, or where it stopped.
struct Result {
  bool ok = false;
  std::string wire_list;
  long line = 0;
  std::string reason;
  std::vector<std::string> warnings;
};

Result Convert(NetlistFormat format, const std::string& text) {
  static IpcStorage* ipc = new IpcStorage;
  Result r;
  {
    fenmark::WireListWriter out(&r.wire_list);
    fenmark::TextByteSource bytes(text);
    TextInput input(&bytes);
    ImportFailure failure;
    r.ok = ImportNetlist(format, &input, ipc, &out,
                         [&r](long line, const std::string& warning) {
                           r.warnings.push_back(std::to_string(line) + ": " + warning);
                         },
                         &failure);
    r.line = failure.line;
    r.reason = failure.reason;
  }
  return r;
}

struct FormatCase {
  const char* reason;
  std::string input;
  std::string wire_list;  // for a complete run
  long line;              // for a failure: its line and reason
  std::string failure;
  std::vector<std::string> warnings;
};

void Check(NetlistFormat format, const FormatCase& c) {
  SCOPED_TRACE(c.reason);
  Result r = Convert(format, c.input);
  EXPECT_EQ(c.failure.empty(), r.ok) << r.reason;
  if (c.failure.empty()) {
    EXPECT_EQ(c.wire_list, r.wire_list);
  } else {
    EXPECT_EQ(c.line, r.line);
    EXPECT_EQ(c.failure, r.reason);
  }
  EXPECT_EQ(c.warnings, r.warnings);
}

std::string Kicad(const std::string& nets) { return "(export (version D)\n  (nets\n" + nets + "))\n"; }

// clang-format off
TEST(KicadNetlist, FormatCases) {
  const FormatCase cases[] = {
      {"nets and nodes, two nodes to a line",
       Kicad("    (net (code 1) (name GND)\n"
             "      (node (ref R1) (pin 1)) (node (ref C1) (pin 2)) (node (ref U1) (pin 7)))\n"
             "    (net (code 2) (name \"Net-(R1-Pad2)\") (node (ref R1) (pin 2)))"),
       "  GND                     R1-1                C1-2                  \r\n"
       "                          U1-7                \r\n"
       "  Net-(R1-Pad2)           R1-2                \r\n", 0, "", {}},
      {"version E: everything quoted, pin functions and types",
       "(export (version \"E\") (nets (net (code \"1\") (name \"/SDA\")\n"
       "  (node (ref \"U1\") (pin \"3\") (pinfunction \"SDA\") (pintype \"bidirectional\"))\n"
       "  (node (ref \"R7\") (pin \"A1\") (pintype \"passive\")))))",
       "  /SDA                    U1-3                R7-A1                 \r\n", 0, "", {}},
      {"escapes in strings; blanks inside a name stay",
       Kicad("(net (code 1) (name \"say \\\"hi\\\" \\\\ x\") (node (ref \"Q\\x31\") (pin \"\\061\")))"),
       "  say \"hi\" \\ x            Q1-1                \r\n", 0, "", {}},
      {"unconnected-(...) names are kept",
       Kicad("(net (code 9) (name \"unconnected-(U1-Pad4)\") (node (ref U1) (pin 4)))"),
       "  unconnected-(U1-Pad4)   U1-4                \r\n", 0, "", {}},
      {"an empty name: named after the first node, with a warning",
       Kicad("(net (code 1) (name \"\") (node (ref R5) (pin 2)) (node (ref R6) (pin 1)))"),
       "  ~R5-2                   R5-2                R6-1                  \r\n", 0, "",
       {"3: net without a name written as \"~R5-2\""}},
      {"a name too long: shortened, with a warning",
       Kicad("(net (code 1) (name /mcu/usb/power/GPIO3_10) (node (ref U1) (pin 9)))"),
       "  /power/GPIO3_10~7PVB    U1-9                \r\n", 0, "",
       {"3: net name \"/mcu/usb/power/GPIO3_10\" written as \"/power/GPIO3_10~7PVB\""}},
      {"a literal name of the shortened form is kept apart from a shortened one",
       Kicad("(net (code 1) (name /power/GPIO3_10~7PVB) (node (ref A1) (pin 1)))\n"
             "(net (code 2) (name /mcu/usb/power/GPIO3_10) (node (ref B1) (pin 1)))\n"
             "(net (code 3) (name /mcu/usb/power/GPIO3_10) (node (ref C1) (pin 1)))"),
       "  /power/GPIO3_10~7PVB    A1-1                \r\n"
       "  /power/GPIO3_10~QYTG    B1-1                \r\n"
       "  /power/GPIO3_10~QYTG    C1-1                \r\n", 0, "",
       {"4: net name \"/mcu/usb/power/GPIO3_10\" written as \"/power/GPIO3_10~QYTG\" to keep it apart from another net",
        "5: net name \"/mcu/usb/power/GPIO3_10\" written as \"/power/GPIO3_10~QYTG\" to keep it apart from another net"}},
      {"a node listed twice is written once, in its first place",
       Kicad("(net (code 1) (name N) (node (ref R1) (pin 1)) (node (ref C1) (pin 1))\n"
             " (node (ref R1) (pin 1)) (node (ref R1) (pin 1)) (node (ref A1) (pin 1)))"),
       "  N                       R1-1                C1-1                  \r\n"
       "                          A1-1                \r\n", 0, "", {}},
      {"a net without nodes gives no lines",
       Kicad("(net (code 1) (name EMPTY)) (net (code 2) (name N) (node (ref R1) (pin 1)))"),
       "  N                       R1-1                \r\n", 0, "", {}},
      {"(name ...) in other lists, nested lists and a name after the nodes",
       "(export (version D)\n (components (comp (ref U1) (fields (field (name X) \"(\"))))\n"
       " (libparts (libpart (pins (pin (num 1) (name ~)))))\n"
       " (nets (net (code 1) (node (ref U1) (pin 1) (extra (name Z))) (name LATE))))",
       "  LATE                    U1-1                \r\n", 0, "", {}},
      {"CR LF line ends, and a Ctrl-Z ends the input",
       "(export (version D)\r\n (nets (net (code 1) (name N)\r\n (node (ref R1) (pin 1)))))\r\n\x1agarbage(",
       "  N                       R1-1                \r\n", 0, "", {}},
      {"no (nets ...): no lines", "(export (version D) (design))", "", 0, "", {}},
      {"a truncated file", Kicad("(net (code 1) (name N) (node (ref R1) (pin 1))").substr(0, 50),
       "", 3, "the file ends inside a list: 3 lists are still open", {}},
      {"a string that never ends", "(export (version D)\n (nets (net (name \"N)))\n\n", "", 2,
       "the file ends inside a string begun on line 2", {}},
      {"another s-expression", "(kicad_sch (version 20211123))", "", 1,
       "the netlist does not begin with (export", {}},
      {"text after the end", "(export (version D))\n(export (version D))", "", 2,
       "text after the end of the (export ...) list", {}},
      {"a ) too many", "(export (version D)))", "", 1,
       "text after the end of the (export ...) list", {}},
      {"a node longer than the node column",
       Kicad("(net (code 1) (name X)\n (node (ref CONN_BANK2) (pin 105)))"), "", 4,
       "node \"CONN_BANK2-105\" of net \"X\" is longer than 12 characters, the most a wire list keeps",
       {}},
      {"a node of exactly 12 characters",
       Kicad("(net (code 1) (name X) (node (ref CONN_BANK2) (pin 5)))"),
       "  X                       CONN_BANK2-5        \r\n", 0, "", {}},
      {"a node holding a blank", Kicad("(net (code 1) (name X) (node (ref \"R 1\") (pin 1)))"), "",
       3, "node \"R 1-1\" of net \"X\" holds a blank or a control character", {}},
      {"a node without its pin", Kicad("(net (code 1) (name X)\n (node (ref R1)))"), "", 4,
       "a (node ...) without (pin ...)", {}},
      {"a UTF-8 mark before (export", "\xEF\xBB\xBF" + Kicad("(net (name A) (node (ref R1) (pin 1)))"),
       "  A                       R1-1                \r\n", 0, "", {}},
      {"a string over the limit",
       Kicad("(net (name \"" + std::string(65537, 'x') + "\"))"), "", 3,
       "a string longer than 65536 characters", {}},
  };
  for (const FormatCase& c : cases) Check(NetlistFormat::kKicad, c);
}

std::string Legacy(const std::string& components) {
  return "# EESchema Netlist Version 1.1 created  15/5/2008-12:09:21\n(\n" + components +
         ")\n*\n{ Allowed footprints by component:\n$component R1\n R_*\n$endlist\n}\n#End\n";
}

TEST(LegacyNetlist, FormatCases) {
  const FormatCase cases[] = {
      {"pins gathered by net, nets in the order first seen, a pin on no net left out",
       Legacy(" ( /32568D1E R_0805  R1 10k {Lib=R}\n"
              "  (    1 GND )\n"
              "  (    2 N-000108 )\n"
              " )\n"
              " ( /32568D1F $noname  U1 LM358 {Lib=LM358}\n"
              "  (    1 N-000108 )\n"
              "  (    2 ? )\n"
              "  (    4 GND )\n"
              "  (    4 GND )\n"
              "  (    8 /power/+5V )\n"
              " )\n"),
       "  GND                     R1-1                U1-4                  \r\n"
       "  N-000108                R1-2                U1-1                  \r\n"
       "  /power/+5V              U1-8                \r\n", 0, "", {}},
      {"the title inside the list, over two lines, CR LF, tabs",
       "( { EESchema Netlist Version 1.1 created  2026-09-15T21:32:09\r\nEeschema 4 }\r\n"
       " ( /04737d7e CAP_CERAMIC1  C12 5600pF\r\n"
       "\t(    1 Net-(C12-Pad1) )\r\n"
       "  (    2 GND )\r\n )\r\n)\r\n",
       "  Net-(C12-Pad1)          C12-1               \r\n"
       "  GND                     C12-2               \r\n", 0, "", {}},
      {"a long name, shortened with a warning",
       Legacy(" ( /1 $noname  U1 X\n  ( 3 unconnected-(U1-VAA-Pad3) )\n )\n"),
       "  ~U1-VAA-Pad3            U1-3                \r\n", 0, "",
       {"4: net name \"unconnected-(U1-VAA-Pad3)\" written as \"~U1-VAA-Pad3\""}},
      {"a component list without components", Legacy(""), "", 0, "", {}},
      {"a pin line that is not ( PIN NET )", Legacy(" ( /1 $noname  U1 X\n  ( 1 A B )\n )\n"), "",
       4, "a pin of U1 that is not \"( PIN NET )\": \"  ( 1 A B )\"", {}},
      {"a component without its reference", Legacy(" ( /1 $noname )\n"), "", 3,
       "not a component of a KiCad netlist: \" ( /1 $noname )\"", {}},
      {"a node that a wire list cannot hold", Legacy(" ( /1 $noname  CONN_BANK2 X\n  ( 105 A )\n )\n"),
       "", 4, "node \"CONN_BANK2-105\" of net \"A\" is longer than 12 characters, the most a wire "
       "list keeps", {}},
      {"the file ends inside the list",
       "# EESchema Netlist Version 1.1\n(\n ( /1 $noname  U1 X\n  ( 1 A )\n", "", 4,
       "the file ends inside the component list", {}},
  };
  for (const FormatCase& c : cases) Check(NetlistFormat::kKicadLegacy, c);
}

std::string Ipc(const std::string& records) {
  return "C  IPC-D-356 test\r\nP  JOB TEST\r\n" + records + "999\r\n";
}

TEST(IpcD356, FormatCases) {
  const FormatCase cases[] = {
      {"317 and 327 records, nets in the order first seen, each node once",
       Ipc("P  NNAME1 A_REALLY_LONG_NET_NAME\r\n"
           "317GND              VIA         D  24PA00X  14900Y   1450X 396Y 396\r\n"
           "327N$3              C1    -+          A01X   9700Y  10402X1575Y 630R270\r\n"
           "327GND              C1    --          A01X   9700Y  13198X1575Y 630R270\r\n"
           "317NNAME1           J1    -1    D  35PA00X  16900Y   6400X 554Y 554R 90\r\n"
           "317GND              J1    -3    D  35PA00X  16900Y   7400X 554Y 554R 90\r\n"
           "327GND              J1    -3          A02X  16900Y   7400X 554Y 554R 90\r\n"
           "317N/C              J1    -4    D  35PA00X  17900Y   7900X 554Y 554R 90\r\n"
           "327                 U2    -10         A01X  11123Y   1760X 157Y 591R270\r\n"
           "327NNAME1           U2    -1          A01X  11123Y   4063X 157Y 591R270\r\n"
           "367                                   D 120UA00X  10000Y  10000\r\n"
           "389BOARD_EDGE         X0Y0 X22500 Y15000 X0\r\n"
           "089                   X1300Y240\r\n"),
       "  N$3                     C1-+                \r\n"
       "  GND                     C1--                J1-3                  \r\n"
       "  A_REALLY_LONG_NET_NAME  J1-1                U2-1                  \r\n", 0, "", {}},
      {"an alias to a long name: shortened, with a warning",
       Ipc("P  NNAME1     A_REALLY_LONG_NET_NAME_X\r\n"
           "327NNAME1           R1    -2          A01X   5076Y  11500X 512Y 591R  0\r\n"),
       "  LONG_NET_NAME_X~50BT    R1-2                \r\n", 0, "",
       {"4: net name \"A_REALLY_LONG_NET_NAME_X\" written as \"LONG_NET_NAME_X~50BT\""}},
      {"LF line ends; records after 999 are not read",
       "P  JOB X\n327GND              R1    -2          A01X\n999\n327GND              R2    -2\n",
       "  GND                     R1-2                \r\n", 0, "", {}},
      {"a file without records", Ipc(""), "", 0, "", {}},
      {"a truncated file", "C  IPC-D-356\r\n327GND              R1    -2          A01X", "", 2,
       "the file ends without its 999 record", {}},
      {"garbage", Ipc("\x01\x02\xff binary\r\n"), "", 3,
       "not an IPC-D-356 record: \"\\x01\\x02\xff binary\"", {}},
      {"a record cut before its reference", Ipc("327GND     \r\n"), "", 3,
       "a 327 record without its reference", {}},
      {"a reference holding a blank", Ipc("327GND              U 1   -2          A01X\r\n"), "",
       3, "node \"U 1-2\" of net \"GND\" holds a blank or a control character", {}},
      {"an alias defined after records use it",
       Ipc("327NNAME1           R1    -2\r\nP  NNAME1 LATE\r\n"), "", 4,
       "the alias NNAME1 is defined after records use it", {}},
      {"an alias defined twice", Ipc("P  NNAME1 ONE\r\nP  NNAME1 TWO\r\n"), "", 4,
       "the alias NNAME1 is defined twice", {}},
      {"an alias for nothing", Ipc("P  NNAME1\r\n"), "", 3, "the alias NNAME1 stands for no name",
       {}},
      {"Allegro's aliases: records use the key without NNAME; KiCad's capital M too",
       Ipc("P  NNAMEm0000 MPCIE_CLKREQ3_B\r\n"
           "P  NNAMEM0001 /inout_user/CAN_H\r\n"
           "327m0000            R903  -2          A01X-007060Y+023000X0220Y0240     S1\r\n"
           "327M0001            J1    -1          A01X+000000Y+000000X0400Y0200R000 S2\r\n"
           "327NNAMEm0000       R904  -1          A01X-007060Y+023000X0220Y0240     S1\r\n"),
       "  MPCIE_CLKREQ3_B         R903-2              R904-1                \r\n"
       "  /inout_user/CAN_H       J1-1                \r\n", 0, "", {}},
      {"aliases in comment lines",
       Ipc("C  NNAMEm0000 UNNAMED_2_CN2P_I277_N1\r\n"
           "C  NNAMEm0001 \r\n"
           "C  NNAME is how long names are written\r\n"
           "327m0000            CN2   -1          A01X   1000Y   1000\r\n"),
       "  UNNAMED_2_CN2P_I277_N1  CN2-1               \r\n", 0, "", {}},
      {"a comment's alias that another definition contradicts is left out",
       Ipc("P  NNAMEm0000 FIRST\r\nC  NNAMEm0000 SECOND\r\nC  NNAMEm0000 FIRST\r\n"
           "327m0000            R1    -1\r\n"),
       "  FIRST                   R1-1                \r\n", 0, "",
       {"4: the alias NNAMEm0000 in this comment line is left out: it already stands for \"FIRST\""}},
      {"unused aliases and names of an alias's form without one: warnings",
       Ipc("P  NNAME7 SEVEN\r\n"
           "327NNAME3           R1    -1\r\n"
           "327m0042            R2    -1\r\n"
           "327M1               R3    -1\r\n"),
       "  NNAME3                  R1-1                \r\n"
       "  m0042                   R2-1                \r\n"
       "  M1                      R3-1                \r\n", 0, "",
       {"3: the alias NNAME7 (\"SEVEN\") is used by no record",
        "4: net \"NNAME3\" has the form of an alias, but no alias of that name is defined",
        "5: net \"m0042\" has the form of an alias, but no alias of that name is defined"}},
      {"a record that ends at its reference: a node without a pin",
       Ipc("327GND              R1\r\n"),
       "  GND                     R1-                 \r\n", 0, "", {}},
      {"a short key defined after records use it",
       Ipc("327m0000            R1    -1\r\nP  NNAMEm0000 LATE\r\n"), "", 4,
       "the alias NNAMEm0000 is defined after records use it", {}},
  };
  for (const FormatCase& c : cases) Check(NetlistFormat::kIpcD356, c);
}
// clang-format on

TEST(IpcD356, StorageHoldsItsLimitAndRefusesOneMore) {
  // Pins at the limit, spread over the most nets, and one pin or net more.
  auto pins = [](std::size_t count, std::size_t nets) {
    std::string records;
    char line[64];
    for (std::size_t k = 0; k < count; ++k) {
      std::snprintf(line, sizeof line, "327N%-13zu   R%-5zu-%-4zu\n", k % nets, k / 10000,
                    k % 10000);
      records += line;
    }
    return "C  limits\n" + records + "999\n";
  };
  Result fits = Convert(NetlistFormat::kIpcD356, pins(kMaxIpcPins, kMaxIpcNames));
  EXPECT_TRUE(fits.ok) << fits.reason;
  Result pin_more = Convert(NetlistFormat::kIpcD356, pins(kMaxIpcPins + 1, kMaxIpcNames));
  EXPECT_FALSE(pin_more.ok);
  EXPECT_EQ(200002, pin_more.line);
  EXPECT_EQ("more than 200000 pins", pin_more.reason);
  Result net_more = Convert(NetlistFormat::kIpcD356, pins(kMaxIpcNames + 1, kMaxIpcNames + 1));
  EXPECT_FALSE(net_more.ok);
  EXPECT_EQ(50001, net_more.line);
  EXPECT_EQ("more nets than the converter holds (49999, 2 MB of names)", net_more.reason);
}

TEST(KicadNetlist, ShortenedNamesAtTheirLimit) {
  auto nets = [](std::size_t count) {
    std::string text = "(export (version D) (nets\n";
    for (std::size_t k = 0; k < count; ++k)
      text += "(net (name /a/very/long/hierarchical/name" + std::to_string(k) +
              ") (node (ref R1) (pin " + std::to_string(k) + ")))\n";
    return text + "))\n";
  };
  Result fits = Convert(NetlistFormat::kKicad, nets(kMaxFittedNames));
  EXPECT_TRUE(fits.ok) << fits.reason;
  // The first ten warnings, then their count.
  ASSERT_EQ(11u, fits.warnings.size());
  EXPECT_EQ("0: 49989 more net names written in the shortened form not shown (49999 in all)",
            fits.warnings.back());
  Result more = Convert(NetlistFormat::kKicad, nets(kMaxFittedNames + 1));
  EXPECT_FALSE(more.ok);
  EXPECT_EQ(50001, more.line);
  EXPECT_EQ("more than 49999 net names of the shortened form", more.reason);
}

TEST(HeaderComment, NamesTheFormat) {
  EXPECT_EQ("% Wrl-import converter   KiCad netlist to PCAD wire list \n\n\n",
            HeaderComment(NetlistFormat::kKicad));
  EXPECT_EQ("% Wrl-import converter   IPC-D-356 netlist to PCAD wire list \n\n\n",
            HeaderComment(NetlistFormat::kIpcD356));
}

}  // namespace
}  // namespace wrl_import
