#include "wire_list_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "test_wire_text.h"

namespace brax {
namespace {

std::string Pad(const std::string& text, std::size_t width) {
  return text + std::string(width - text.size(), ' ');
}

struct ExpectedNet {
  std::string name;                // without its fill spaces
  std::vector<std::string> nodes;  // in stored order, without fill spaces
};

struct LoadCase {
  const char* reason;
  std::string text;
  std::vector<ExpectedNet> nets;
};

const std::string kHeader = "% Fenmark converter   test\r\n\r\n\r\n";

TEST(LoadWireList, LayoutCases) {
  const LoadCase cases[] = {
      {"only the comment and two empty lines", kHeader, {}},
      {"single node net", NetLines("GND", {"U1-7"}), {{"GND", {"U1-7"}}}},
      {"nodes sorted as unsigned bytes", NetLines("N", {"C5-1", "A2-3", "B7-2"}),
       {{"N", {"A2-3", "B7-2", "C5-1"}}}},
      {"a node listed twice keeps both copies", NetLines("N", {"R1-1", "C1-1", "R1-1"}),
       {{"N", {"C1-1", "R1-1", "R1-1"}}}},
      {"numbers are not compared as numbers", NetLines("N", {"U2-10", "U2-1", "U10-1"}),
       {{"N", {"U10-1", "U2-1", "U2-10"}}}},
      {"comment and empty line inside a net",
       NetLines("N", {"C2-2", "C1-1"}) + "% note\r\n\r\n" + NetLines("", {"B1-1", "A1-1"}),
       {{"N", {"A1-1", "B1-1", "C1-1", "C2-2"}}}},
      {"repeated names are two nets", NetLines("VCC", {"U1-1"}) + NetLines("VCC", {"U2-1"}),
       {{"VCC", {"U1-1"}}, {"VCC", {"U2-1"}}}},
      {"a 12 character node is kept whole, a longer one its last 12",
       NetLines("N", {"ABCDEFGHIJ-1", "CONN_BANK2-105"}),
       {{"N", {"ABCDEFGHIJ-1", "NN_BANK2-105"}}}},
      {"a second node of 25 characters keeps its last 12",
       NetLines("N", {"A1-1", "ABCDEFGHIJKLMNOPQRSTUV-12"}), {{"N", {"A1-1", "NOPQRSTUV-12"}}}},
      {"the first 22 characters of a 23 character name",
       NetLines("ABCDEFGHIJKLMNOPQRSTUVW", {"A1-1"}), {{"ABCDEFGHIJKLMNOPQRSTUV", {"A1-1"}}}},
      {"index 2 decides: % there is a header", NetLines("%P", {"A1-1"}), {{"%P", {"A1-1"}}}},
      {"a tab at index 2 makes a header", NetLines("\tX", {"A1-1"}), {{"\tX", {"A1-1"}}}},
      {"bare LF lines read as CR LF ones", testsupport::WithoutCR(NetLines("N", {"A1-1", "B1-1", "C1-1"})),
       {{"N", {"A1-1", "B1-1", "C1-1"}}}},
      {"spaces through index 58 give a node of 12 spaces",
       NetLines("N", {"A1-1"}).substr(0, 46) + std::string(14, ' ') + "\n",
       {{"N", {"", "A1-1"}}}},
      {"Ctrl-Z ends the input", NetLines("A", {"A1-1"}) + "\x1a" + NetLines("B", {"B1-1"}),
       {{"A", {"A1-1"}}}},
      // Lines that leave the columns: missing characters count as spaces.
      {"a node that ends the line is read",
       "  N" + std::string(23, ' ') + "A1-1\n" + std::string(26, ' ') + "B1-1" +
           std::string(16, ' ') + "CONN_BANK2-105\n",
       {{"N", {"A1-1", "B1-1", "NN_BANK2-105"}}}},
      {"a header line without nodes starts a net",
       "  SHORT\n" + NetLines("", {"A1-1", "B1-1"}), {{"SHORT", {"A1-1", "B1-1"}}}},
      {"a last line without line end",
       testsupport::WithoutCR(NetLines("N", {"A1-1", "B1-1"})).substr(0, 68), {{"N", {"A1-1", "B1-1"}}}},
      {"nodes before the first header form a net with a blank name",
       NetLines("", {"B1-1", "A1-1"}) + NetLines("N", {"C1-1"}),
       {{"", {"A1-1", "B1-1"}}, {"N", {"C1-1"}}}},
      {"lines of one or two characters carry nothing", NetLines("N", {"A1-1"}) + "x\nab\n",
       {{"N", {"A1-1"}}}},
      {"characters after the 79th are not read",
       NetLines("N", {"A1-1", "B1-1"}).substr(0, 68) + std::string(11, ' ') + "Z9-9\n",
       {{"N", {"A1-1", "B1-1"}}}},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.reason);
    LoadedTable loaded(c.text);
    ASSERT_EQ(static_cast<int>(c.nets.size()), loaded.count) << loaded.error;
    EXPECT_EQ(0u, loaded.table.starts[0]);
    for (int k = 0; k < loaded.count; ++k) {
      EXPECT_EQ(Pad(c.nets[k].name, kNameChars), loaded.Name(k));
      std::vector<std::string> nodes;
      for (const std::string& node : c.nets[k].nodes) nodes.push_back(Pad(node, kNodeChars));
      EXPECT_EQ(nodes, loaded.Nodes(k));
    }
  }
}

TEST(LoadWireList, LinesEndingInsideAWindowReadAsFilledWithSpaces) {
  // Each line is followed by a line of Zs without CR: a window read past the
  // end of a line left in the read block would take its LF and Zs. (A
  // comment comes first: the first line of a block is always put together.)
  const std::string z = "  " + std::string(70, 'Z') + "\n";
  const std::string n26 = "  N" + std::string(23, ' ');  // a header up to column 26
  const std::string b46 = std::string(46, ' ');            // a continuation up to column 46
  const LoadCase cases[] = {
      {"a header of 23 characters", "  ABCDEFGHIJKLMNOPQRSTU\n" + z,
       {{"ABCDEFGHIJKLMNOPQRSTU", {}}, {std::string(22, 'Z'), {"ZZZZZZZZZZZZ", "ZZZZZZZZZZZZ"}}}},
      {"a header of 24 characters", "  ABCDEFGHIJKLMNOPQRSTUV\n" + z,
       {{"ABCDEFGHIJKLMNOPQRSTUV", {}}, {std::string(22, 'Z'), {"ZZZZZZZZZZZZ", "ZZZZZZZZZZZZ"}}}},
      {"a first node of 11 characters that ends the line", n26 + "ABCDEFGH-10\n" + z,
       {{"N", {"ABCDEFGH-10"}}, {std::string(22, 'Z'), {"ZZZZZZZZZZZZ", "ZZZZZZZZZZZZ"}}}},
      {"a first node of 12 characters that ends the line", n26 + "ABCDEFGHI-10\n" + z,
       {{"N", {"ABCDEFGHI-10"}}, {std::string(22, 'Z'), {"ZZZZZZZZZZZZ", "ZZZZZZZZZZZZ"}}}},
      {"a second node of 11 characters that ends the line",
       n26 + "A1-1" + std::string(16, ' ') + "ABCDEFGH-10\n" + z,
       {{"N", {"A1-1", "ABCDEFGH-10"}}, {std::string(22, 'Z'), {"ZZZZZZZZZZZZ", "ZZZZZZZZZZZZ"}}}},
      {"a second node of 13 characters keeps its last 12", b46 + "XABCDEFGHI-10\n" + z,
       {{"", {"", "ABCDEFGHI-10"}}, {std::string(22, 'Z'), {"ZZZZZZZZZZZZ", "ZZZZZZZZZZZZ"}}}},
      {"a stray CR moves the columns", "  N\r" + std::string(23, ' ') + "A1-1\n" + z,
       {{"N", {"A1-1"}}, {std::string(22, 'Z'), {"ZZZZZZZZZZZZ", "ZZZZZZZZZZZZ"}}}},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.reason);
    LoadedTable loaded("%\n" + c.text);
    ASSERT_EQ(static_cast<int>(c.nets.size()), loaded.count) << loaded.error;
    for (int k = 0; k < loaded.count; ++k) {
      EXPECT_EQ(Pad(c.nets[k].name, kNameChars), loaded.Name(k));
      std::vector<std::string> nodes;
      for (const std::string& node : c.nets[k].nodes) nodes.push_back(Pad(node, kNodeChars));
      EXPECT_EQ(nodes, loaded.Nodes(k));
    }
  }
}

// Node fields of 12 characters padded with spaces, each with its NUL.
std::vector<unsigned char> NodeFields(const std::vector<std::string>& nodes) {
  std::vector<unsigned char> fields;
  for (const std::string& node : nodes) {
    const std::string field = Pad(node, kNodeChars);
    fields.insert(fields.end(), field.begin(), field.end());
    fields.push_back(0);
  }
  return fields;
}

TEST(SortNetNodes, LargeNetsSortAsUnsignedBytesAndKeepTheirTerminators) {
  SortScratch scratch;
  scratch.Allocate();
  const struct {
    const char* reason;
    std::vector<std::string> nodes, sorted;
  } cases[] = {
      {"34 nodes, repeated ones, high bytes, a node of 12",
       {"U1-1", "U10-1", "U1-10", "U2-1", "R1-1", "R1-2", "C1-1", "C10-1", "Z9-9", "A1-1",
        "\xe9X-1", "a1-1", "A1-10", "U1-1", "B", "BB", "B-1", "Q12345678901", "Q12345678900",
        "Q1234567890", "U3-3", "U3-30", "U3-4", "P0-0", "P0-1", "P1-0", "\x80", "~1", "0-1",
        "9-9", "U1-1", "R1-1", "M5-5", "M5-50"},
       {"0-1", "9-9", "A1-1", "A1-10", "B", "B-1", "BB", "C1-1", "C10-1", "M5-5", "M5-50",
        "P0-0", "P0-1", "P1-0", "Q1234567890", "Q12345678900", "Q12345678901", "R1-1", "R1-1",
        "R1-2", "U1-1", "U1-1", "U1-1", "U1-10", "U10-1", "U2-1", "U3-3", "U3-30", "U3-4",
        "Z9-9", "a1-1", "~1", "\x80", "\xe9X-1"}},
      {"33 nodes that differ in their last byte only",
       {"NNNNNNNNNNNz", "NNNNNNNNNNNa", "NNNNNNNNNNNy", "NNNNNNNNNNNb", "NNNNNNNNNNNx",
        "NNNNNNNNNNNc", "NNNNNNNNNNNw", "NNNNNNNNNNNd", "NNNNNNNNNNNv", "NNNNNNNNNNNe",
        "NNNNNNNNNNNu", "NNNNNNNNNNNf", "NNNNNNNNNNNt", "NNNNNNNNNNNg", "NNNNNNNNNNNs",
        "NNNNNNNNNNNh", "NNNNNNNNNNNr", "NNNNNNNNNNNi", "NNNNNNNNNNNq", "NNNNNNNNNNNj",
        "NNNNNNNNNNNp", "NNNNNNNNNNNk", "NNNNNNNNNNNo", "NNNNNNNNNNNl", "NNNNNNNNNNNn",
        "NNNNNNNNNNNm", "NNNNNNNNNNN0", "NNNNNNNNNNN9", "NNNNNNNNNNN1", "NNNNNNNNNNN8",
        "NNNNNNNNNNN2", "NNNNNNNNNNN7", "NNNNNNNNNNN3"},
       {"NNNNNNNNNNN0", "NNNNNNNNNNN1", "NNNNNNNNNNN2", "NNNNNNNNNNN3", "NNNNNNNNNNN7",
        "NNNNNNNNNNN8", "NNNNNNNNNNN9", "NNNNNNNNNNNa", "NNNNNNNNNNNb", "NNNNNNNNNNNc",
        "NNNNNNNNNNNd", "NNNNNNNNNNNe", "NNNNNNNNNNNf", "NNNNNNNNNNNg", "NNNNNNNNNNNh",
        "NNNNNNNNNNNi", "NNNNNNNNNNNj", "NNNNNNNNNNNk", "NNNNNNNNNNNl", "NNNNNNNNNNNm",
        "NNNNNNNNNNNn", "NNNNNNNNNNNo", "NNNNNNNNNNNp", "NNNNNNNNNNNq", "NNNNNNNNNNNr",
        "NNNNNNNNNNNs", "NNNNNNNNNNNt", "NNNNNNNNNNNu", "NNNNNNNNNNNv", "NNNNNNNNNNNw",
        "NNNNNNNNNNNx", "NNNNNNNNNNNy", "NNNNNNNNNNNz"}},
      {"33 nodes alike", std::vector<std::string>(33, "GND-1"), std::vector<std::string>(33, "GND-1")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    std::vector<unsigned char> fields = NodeFields(c.nodes);
    SortNetNodes(static_cast<int>(c.nodes.size()), fields.data(), &scratch);
    EXPECT_EQ(NodeFields(c.sorted), fields);
  }
}

TEST(LoadWireList, RecordLayout) {
  LoadedTable loaded(kHeader + NetLines("GND", {"U1-7"}) + NetLines("VCC", {"U1-14", "C1-1"}));
  ASSERT_EQ(2, loaded.count);
  EXPECT_EQ(0u, loaded.table.starts[0]);
  EXPECT_EQ(36u, loaded.table.starts[1]);      // name field and one node field
  EXPECT_EQ(36u + 49u, loaded.table.starts[2]);  // the end entry
  const unsigned char* record = loaded.table.arena.data();
  EXPECT_EQ(0, record[22]);       // name terminator
  EXPECT_EQ(0, record[23 + 12]);  // node terminator
}

// testsupport::OneNodeNets: nets of one node, 36 bytes each in the table.
TEST(LoadWireList, MaxNets) {
  LoadedTable fits(testsupport::OneNodeNets(MAXNETS - 1, "\n"));
  EXPECT_EQ(MAXNETS - 1, fits.count) << fits.error;
  EXPECT_EQ(36u * (MAXNETS - 1), fits.table.starts[MAXNETS - 1]);

  LoadedTable over(testsupport::OneNodeNets(MAXNETS, "\n"));
  EXPECT_EQ(-1, over.count);
  EXPECT_EQ("To many nets; Increase MAXNETS", over.error);
}

// One net: a header line of two nodes (49 bytes), then `lines` continuation
// lines of two nodes (26 bytes each).
std::string BigNet(int lines) {
  std::string text = "  BIG                     A-1                 A-2                   \n";
  for (int i = 0; i < lines; ++i)
    text += "                          B-1                 B-2                   \n";
  return text;
}

TEST(LoadWireList, NetSize) {
  // 49 + 76922 * 26 = 2,000,021: the last line met 1,999,995 in use and passed.
  LoadedTable fits(BigNet(76922));
  ASSERT_EQ(1, fits.count) << fits.error;
  EXPECT_EQ(2000021u, fits.table.starts[1]);
  EXPECT_LT(fits.table.starts[1], NETSZ + 26);

  LoadedTable over(BigNet(76923));
  EXPECT_EQ(-1, over.count);
  EXPECT_EQ("File too big; Increase NETSZ", over.error);
}

TEST(LoadWireList, NetSizeCountsTheNameOfTheLineThatStartsANet) {
  // 1,999,995 in use; a further header line would bring 23 more: it fails.
  LoadedTable over(BigNet(76921) + NetLines("X", {"X-1"}));
  EXPECT_EQ(-1, over.count);
  EXPECT_EQ("File too big; Increase NETSZ", over.error);
}

TEST(LoadWireList, MaxNetsIsTestedBeforeNetSize) {
  // 49,998 nets of 36 bytes, one net brought to 1,999,995 bytes in use, then
  // the 50,000th header line, which fails both limits.
  std::string text =
      testsupport::OneNodeNets(MAXNETS - 2, "\n") + BigNet(7693) + NetLines("LAST", {"L-1"});
  LoadedTable over(text);
  EXPECT_EQ(-1, over.count);
  EXPECT_EQ("To many nets; Increase MAXNETS", over.error);
}

}  // namespace
}  // namespace brax
