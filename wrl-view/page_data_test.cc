// The page's data: brax's JSON document and an IPC-D-356 file read into what
// the page shows, and the page and the drawing made from it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board.h"
#include "diff_document.h"
#include "page_data.h"
#include "page_writer.h"

namespace wrl_view {
namespace {

std::string TestFile(const std::string& name) {
  std::ifstream in(std::string(WRL_VIEW_TESTDATA) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

DiffDocument Document(const std::string& text) {
  DiffDocument doc;
  std::string error;
  EXPECT_TRUE(ParseDiffDocument(text, &doc, &error)) << error;
  return doc;
}

Board BoardOf(const std::string& text) {
  Board board;
  long line = 0;
  std::string error;
  EXPECT_TRUE(ReadBoard(text, &board, &line, &error)) << line << ": " << error;
  return board;
}

std::string Describe(const BoardPin& p) {
  return p.ref + "-" + p.pin + " " + p.net + " " + p.side + " " + std::to_string(p.x) + "," +
         std::to_string(p.y);
}

TEST(Board, ReadsPinsSidesAliasesAndUnconnectedPads) {
  const Board board = BoardOf(TestFile("view-board.d356"));
  std::vector<std::string> pins;
  for (const BoardPin& p : board.pins) pins.push_back(Describe(p));
  // The via is left out; J1 is reached from both sides; R2-2 is on no net.
  const std::vector<std::string> expected = {"U1-1 GND t 1000,1000",
                                             "U1-2 VCC t 1000,1200",
                                             "U1-3 CLK t 1000,1400",
                                             "U1-4 DATA t 1000,1600",
                                             "R1-1 CLK t 2000,1400",
                                             "R1-2 NET7 t 2200,1400",
                                             "C1-1 VCC b 3000,1000",
                                             "C1-2 GND b 3000,1200",
                                             "J1-1 GND a 500,500",
                                             "J1-2 OLDNET a 500,700",
                                             "R2-1 OLDNET t 2500,2000",
                                             "R2-2  t 2700,2000",
                                             "R4-1 A_NET_NAME_LONGER_THAN_FOURTEEN b -400,1800",
                                             "R4-2 A_NET_NAME_LONGER_THAN_FOURTEEN b -400,2000"};
  EXPECT_EQ(expected, pins);
  EXPECT_TRUE(board.outline.empty());
  EXPECT_EQ("0.0001 inch", board.units);
  EXPECT_EQ(19, board.pins[12].line);
}

TEST(Board, OutlineUnitsAndOneNodeOnBothSides) {
  const std::string text =
      "P  UNITS CUST 1\r\n"
      "327N1               U5    -3          A01X 100000Y 200000X 600Y 600R  0\r\n"
      "327N1               U5    -3          A02X 100000Y 200000X 600Y 600R  0\r\n"
      "389BOARD_EDGE         X0Y0 X5000 Y4000\r\n"
      "089                   X0 Y0\r\n"
      "999\r\n"
      "327AFTER            U9    -1          A01X      1Y      1\r\n";
  const Board board = BoardOf(text);
  ASSERT_EQ(1u, board.pins.size());
  EXPECT_EQ("U5-3 N1 a 100000,200000", Describe(board.pins[0]));
  EXPECT_EQ("0.001 mm", board.units);
  EXPECT_DOUBLE_EQ(0.001, board.mm_per_unit);
  ASSERT_EQ(1u, board.outline.size());
  std::string points;
  for (const BoardPoint& p : board.outline[0])
    points += std::to_string(p.x) + "," + std::to_string(p.y) + " ";
  EXPECT_EQ("0,0 5000,0 5000,4000 0,4000 0,0 ", points);
}

TEST(Board, RefusesWhatIsNoBoard) {
  struct Case {
    const char* why;
    std::string text;
    long line;
    std::string error;
  };
  const Case cases[] = {
      {"no 999", "C  x\n327N1               U5    -3          A01X    100Y    200\n", 2,
       "the file ends without its 999 record"},
      {"not a record", "C  x\nhello\n999\n", 2, "not an IPC-D-356 record: \"hello\""},
      {"no position", "327N1               U5    -3\n999\n", 1,
       "a 327 record of U5-3 without a position"},
      {"a JSON document", "{\"format\": \"brax difference\"}\n", 1,
       "not an IPC-D-356 record: \"{\"format\": \"brax dif\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Board board;
    long line = 0;
    std::string error;
    EXPECT_FALSE(ReadBoard(c.text, &board, &line, &error));
    EXPECT_EQ(c.line, line);
    EXPECT_EQ(c.error, error);
  }
}

TEST(DiffDocument, ReadsTheNewKeysAndPassesOverUnknownOnes) {
  const DiffDocument doc = Document(TestFile("view-accepted.json"));
  EXPECT_TRUE(doc.has_date);
  EXPECT_EQ("Mon Mar 06 09:15:42 2000", doc.date);
  EXPECT_EQ("a.rep", doc.report);
  const std::vector<std::pair<std::string, std::string>> options = {
      {"--ignore-case", "no"},     {"--ignore-single", "yes"}, {"--pin-swaps", "yes"},
      {"--ignore-renames", "yes"}, {"--anonymous", "N$*"},     {"--accept", "board.accept"}};
  EXPECT_EQ(options, doc.options);
  ASSERT_EQ(5u, doc.pairs.size());
  EXPECT_TRUE(doc.pairs[4].renamed);
  EXPECT_FALSE(doc.pairs[4].rename_reported);
  ASSERT_EQ(2u, doc.accepted.size());
  EXPECT_EQ("board.accept", doc.accepted[1].file);
  EXPECT_EQ(4, doc.accepted[1].line);
  EXPECT_EQ((std::vector<std::string>{"OLDNET"}), doc.accepted[1].nets);
  EXPECT_EQ((std::vector<std::string>{"R5-1", "R6-2"}), doc.accepted[1].nodes);
  EXPECT_EQ(3, doc.left_out1 + doc.left_out2);
  EXPECT_EQ(1, doc.Count("renames_ignored", -1));
}

TEST(DiffDocument, TodaysDocumentWithoutTheNewKeys) {
  const DiffDocument doc = Document(TestFile("view.json"));
  EXPECT_FALSE(doc.has_date);
  EXPECT_EQ("", doc.report);
  // Without "rename_reported", a rename is reported where the names differ.
  ASSERT_EQ(5u, doc.pairs.size());
  EXPECT_TRUE(doc.pairs[4].by_node);
  EXPECT_TRUE(doc.pairs[4].rename_reported);
  EXPECT_FALSE(doc.pairs[0].rename_reported);
}

TEST(DiffDocument, RefusesOtherDocuments) {
  const std::string lists =
      "\"file1\":{\"name\":\"a\",\"nets\":1},\"file2\":{\"name\":\"b\",\"nets\":1},";
  struct Case {
    const char* why;
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"not JSON", "GND  U1-1\n",
       "not a JSON document (parse error at line 1, column 1: syntax error while parsing value - invalid literal; last read: 'G')"},
      {"JSON of something else", "[1, 2]",
       "not a brax difference document (no \"format\": \"brax difference\")"},
      {"another format", "{\"format\": \"fenmark\", \"version\": 1}",
       "not a brax difference document (no \"format\": \"brax difference\")"},
      {"a later version", "{\"format\": \"brax difference\", \"version\": 2}",
       "a brax difference document of version 2; wrl-view reads version 1"},
      {"no version", "{\"format\": \"brax difference\"}",
       "a brax difference document of version (none); wrl-view reads version 1"},
      {"no pairs", "{\"format\": \"brax difference\", \"version\": 1," + lists + "\"add\":[]}",
       "not a brax difference document as wrl-view reads it: the document has no \"pairs\""},
      {"a node that is a number",
       "{\"format\": \"brax difference\", \"version\": 1," + lists +
           "\"pairs\":[{\"file1\":\"A\",\"file2\":\"A\",\"add\":[7]}],\"add\":[],\"delete\":[],\"counts\":{}}",
       "not a brax difference document as wrl-view reads it: the document.pairs[0].add[0] is not a string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    DiffDocument doc;
    std::string error;
    EXPECT_FALSE(ParseDiffDocument(c.text, &doc, &error));
    EXPECT_EQ(c.error, error);
  }
}

struct PinRow {
  std::string node, net1, net2;
  char state, side;
  int net, other;
};

std::vector<PinRow> Rows(const PageData& data) {
  std::vector<PinRow> rows;
  for (const PagePin& p : data.pins)
    rows.push_back({p.node, p.net1, p.net2, p.state, p.side, p.net, p.other});
  return rows;
}

void ExpectRows(const std::vector<PinRow>& expected, const std::vector<PinRow>& got) {
  ASSERT_EQ(expected.size(), got.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE(expected[k].node);
    EXPECT_EQ(expected[k].node, got[k].node);
    EXPECT_EQ(expected[k].net1, got[k].net1);
    EXPECT_EQ(expected[k].net2, got[k].net2);
    EXPECT_EQ(expected[k].state, got[k].state);
    EXPECT_EQ(expected[k].side, got[k].side);
    EXPECT_EQ(expected[k].net, got[k].net);
    EXPECT_EQ(expected[k].other, got[k].other);
  }
}

TEST(PageData, EachPinWithItsNetsOnBothSidesAndItsState) {
  const DiffDocument doc = Document(TestFile("view.json"));
  const Board board = BoardOf(TestFile("view-board.d356"));
  const PageData data = BuildPageData(doc, &board, "view-board.d356", 0);
  // The layout is File1: more of its names are File1's.
  EXPECT_EQ(1, data.board_list);
  // Nets: 0 VCC, 1 NET7, 2 CLK/CLOCK, 3 NEWNET (add), 4 DATA and 5 OLDNET (delete).
  ASSERT_EQ(6u, data.nets.size());
  EXPECT_EQ("CLOCK", data.nets[2].name2);
  ASSERT_EQ(3u, data.body.size());
  EXPECT_EQ(0, data.body[0].net);
  EXPECT_EQ(1, data.body[1].net);
  EXPECT_EQ(2, data.body[2].net);
  EXPECT_TRUE(data.body[2].rename);
  const std::string long_name = "A_NET_NAME_LONGER_THAN_FOURTEEN";
  // clang-format off
  ExpectRows({
      {"U1-1", "GND",    "GND",    'u', 't', -1, -1},
      {"U1-2", "VCC",    "VCC",    'c', 't',  0, -1},
      {"U1-3", "CLK",    "CLOCK",  'r', 't',  2, -1},
      {"U1-4", "DATA",   "NET7",   'm', 't',  4,  1},  // moved: from DATA onto NET7
      {"R1-1", "CLK",    "CLOCK",  'r', 't',  2, -1},
      {"R1-2", "NET7",   "NET7",   'c', 't',  1, -1},
      {"C1-1", "VCC",    "VCC",    'c', 'b',  0, -1},
      {"C1-2", "GND",    "GND",    'u', 'b', -1, -1},
      {"J1-1", "GND",    "GND",    'u', 'a', -1, -1},
      {"J1-2", "OLDNET", "",       'd', 'a',  5, -1},
      {"R2-1", "OLDNET", "",       'd', 't',  5, -1},
      {"R2-2", "",       "VCC",    'a', 't',  0, -1},  // on no net in the layout
      {"R4-1", long_name, long_name, 'u', 'b', -1, -1},  // its shortened name found
      {"R4-2", long_name, long_name, 'u', 'b', -1, -1},
      {"R3-1", "",       "NEWNET", 'a', '-',  3, -1},  // not on the board
      {"R3-2", "",       "NEWNET", 'a', '-',  3, -1},
  }, Rows(data));
  // clang-format on
  EXPECT_EQ((std::vector<std::string>{"C1", "J1", "R1", "R2", "R3", "R4", "U1"}), data.parts);
  EXPECT_TRUE(data.outline_from_pins);
  ASSERT_EQ(1u, data.outline.size());
  // The pins' extent (-400..3000, 500..2000) with a twentieth of 3400 around it.
  EXPECT_EQ(-570, data.outline[0][0].x);
  EXPECT_EQ(330, data.outline[0][0].y);
  EXPECT_EQ(3170, data.outline[0][2].x);
  EXPECT_EQ(2170, data.outline[0][2].y);
  const std::vector<std::pair<std::string, long>> counts = {
      {"changed", 2}, {"renamed", 1},  {"add", 1},     {"delete", 2},
      {"swaps", 0},   {"left_out", 0}, {"accepted", 0}};
  EXPECT_EQ(counts, data.counts);
}

TEST(PageData, WithoutABoardTheChangedNodesStillMakeTheParts) {
  const DiffDocument doc = Document(TestFile("view.json"));
  const PageData data = BuildPageData(doc, nullptr, "", 0);
  EXPECT_EQ(0, data.board_list);
  // clang-format off
  ExpectRows({
      {"R2-2", "",       "VCC",    'a', '-', 0, -1},
      {"U1-4", "DATA",   "NET7",   'm', '-', 1,  4},
      {"R3-1", "",       "NEWNET", 'a', '-', 3, -1},
      {"R3-2", "",       "NEWNET", 'a', '-', 3, -1},
      {"J1-2", "OLDNET", "",       'd', '-', 5, -1},
      {"R2-1", "OLDNET", "",       'd', '-', 5, -1},
  }, Rows(data));
  // clang-format on
  EXPECT_TRUE(data.outline.empty());
}

TEST(PageData, TheBoardAsFile2) {
  // The schematic first: the board's names are now File2's.
  DiffDocument doc = Document(TestFile("view.json"));
  for (DiffPair& p : doc.pairs) {
    std::swap(p.file1, p.file2);
    std::swap(p.del, p.add);
  }
  std::swap(doc.add, doc.del);
  const Board board = BoardOf(TestFile("view-board.d356"));
  const PageData data = BuildPageData(doc, &board, "b.d356", 0);
  EXPECT_EQ(2, data.board_list);
  ASSERT_GE(data.pins.size(), 4u);
  EXPECT_EQ("U1-4", data.pins[3].node);
  EXPECT_EQ("NET7", data.pins[3].net1);
  EXPECT_EQ("DATA", data.pins[3].net2);
  EXPECT_EQ(kPinMoved, data.pins[3].state);
  EXPECT_EQ("CLOCK", data.pins[2].net1);
  EXPECT_EQ("CLK", data.pins[2].net2);
}

TEST(PageData, BoardNamesFoundAsTheListsShortenedOrFoldedThem) {
  // The lists' names of the board's long names and of a comparison without
  // regard to case; each pair has a difference, so its pins are on it.
  DiffDocument doc;
  for (const char* name : {"/power/GPIO3_10~AB12", "R_THAN_TWENTY_TWO~CD34", "vcc"}) {
    DiffPair p;
    p.file1 = p.file2 = name;
    p.add = {"X9-9"};
    doc.pairs.push_back(p);
  }
  Board board;
  for (const char* net :
       {"/mcu/usb/power/GPIO3_10", "A_NAME_LONGER_THAN_TWENTY_TWO", "VCC", "OTHER"}) {
    BoardPin pin;
    pin.net = net;
    pin.ref = "U1";
    pin.pin = std::to_string(board.pins.size() + 1);
    board.pins.push_back(pin);
  }
  const PageData data = BuildPageData(doc, &board, "b.d356", 1);
  ASSERT_EQ(5u, data.pins.size());  // and X9-9, not on the board
  EXPECT_EQ(0, data.pins[0].net);
  EXPECT_EQ("/power/GPIO3_10~AB12", data.pins[0].net1);
  EXPECT_EQ(1, data.pins[1].net);
  EXPECT_EQ(2, data.pins[2].net);
  EXPECT_EQ("vcc", data.pins[2].net2);
  EXPECT_EQ(-1, data.pins[3].net);
}

TEST(PageData, TheDataCannotCloseItsScriptElement) {
  DiffDocument doc = Document(TestFile("view.json"));
  doc.pairs[1].add = {"</script>&"};
  Board board;
  BoardPin pin;
  pin.net = "caf\xe9";  // Latin-1, as an old tool may write it
  pin.ref = "Q1";
  pin.pin = "1";
  board.pins.push_back(pin);
  const std::string json = PageDataJson(BuildPageData(doc, &board, "x.d356", 1));
  EXPECT_EQ(std::string::npos, json.find("</script"));
  EXPECT_NE(std::string::npos, json.find("\"\\u003c/script\\u003e\\u0026\""));
  EXPECT_NE(std::string::npos, json.find("\"caf\xc3\xa9\""));
}

TEST(Page, SelfContainedWithEveryPartInline) {
  const DiffDocument doc = Document(TestFile("view.json"));
  const Board board = BoardOf(TestFile("view-board.d356"));
  const std::string page = BuildPage(BuildPageData(doc, &board, "view-board.d356", 0));
  EXPECT_EQ(0u, page.find("<!DOCTYPE html>\n"));
  for (const char* mark : {"@DATA@", "@TITLE@", "@VERSION@", "/*@STYLE@*/", "/*@SCRIPT@*/"})
    EXPECT_EQ(std::string::npos, page.find(mark)) << mark;
  EXPECT_NE(std::string::npos,
            page.find("<title>wrl-view: view-layout.wrl to view-schematic.wrl</title>"));
  // Nothing to fetch: no external script, style, picture or address.
  for (const char* away : {"src=", "href=\"http", "url(", "@import", "http://", "https://"})
    EXPECT_EQ(std::string::npos, page.find(away)) << away;
  EXPECT_NE(std::string::npos,
            page.find("\"nets\":[\n[\"p\",\"VCC\",\"VCC\",0,[],[\"R2-2\"],[]],"));
}

TEST(BoardSvg, BothSidesWithTheChangedPinsMarked) {
  const DiffDocument doc = Document(TestFile("view.json"));
  const Board board = BoardOf(TestFile("view-board.d356"));
  const std::string svg = BoardSvg(BuildPageData(doc, &board, "view-board.d356", 0));
  auto count = [&svg](const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1)) ++n;
    return n;
  };
  // Top: 10 pins, U1-4 (moved) and R2-2 (added) as squares; bottom: 6 pins.
  EXPECT_EQ(2u, count("<rect class="));
  EXPECT_EQ(14u, count("<circle "));
  EXPECT_EQ(2u, count("<polygon class=\"edge\""));
  EXPECT_EQ(3u, count("<circle class=\"d\""));  // J1-2 and R2-1 on the top, J1-2 below
  // x 500 of J1-2: 93 + (500 - -570) on the top; mirrored below, 93 + 3740 + 374 + (3170 - 500).
  EXPECT_EQ(1u, count("<circle class=\"d\" cx=\"1163\""));
  EXPECT_EQ(1u, count("<circle class=\"d\" cx=\"6877\""));
  EXPECT_EQ(0u, svg.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "));
}

}  // namespace
}  // namespace wrl_view
