#include "net_section.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "conversion_run.h"

namespace fenmark {
namespace {

struct Converted {
  bool ok;
  std::string lines;  // with LF line ends
  ConvertFailure failure;
};

/// The netlist a few bytes at a time, as a slow device gives it: blocks then
/// end anywhere inside a line, and the scan must go on where it stopped.
class TrickleSource : public ByteSource {
 public:
  TrickleSource(const std::string& text, std::size_t step) : text_(text), step_(step) {}
  long Read(char* buffer, std::size_t size) override {
    std::size_t n = text_.size() - pos_;
    if (n > size) n = size;
    if (n > step_) n = step_;
    std::memcpy(buffer, text_.data() + pos_, n);
    pos_ += n;
    return static_cast<long>(n);
  }

 private:
  const std::string& text_;
  std::size_t step_;
  std::size_t pos_ = 0;
};

/// `step` 0 reads the netlist whole.
Converted Convert(const std::string& netlist, std::size_t step = 0) {
  ConvertStorage storage;
  Converted result;
  std::string text;
  {
    WireListWriter out(&text);
    TextByteSource whole(netlist);
    TrickleSource trickle(netlist, step);
    ByteSource* source = step == 0 ? static_cast<ByteSource*>(&whole) : &trickle;
    result.ok = ConvertNetSection(source, &out, &storage, &result.failure);
  }
  std::size_t line_feeds = 0;
  for (char c : text) {
    if (c != '\r') result.lines += c;
    line_feeds += c == '\n';
  }
  // Every LF went out as CR LF, and no other CR was written.
  EXPECT_EQ(result.lines.size() + line_feeds, text.size());
  return result;
}

// The two line forms, written out by hand so that the columns show.
// clang-format off
//                    name (23)               node (19)           node (20)
const char kN1a[] = "  N1                      U1-1                U2-3                  \n";
const char kN1b[] = "                          R5-2                C1-1                  \n";
const char kN1c[] = "                          U9-14               \n";
const char kN2[]  = "  N2                      U3-4                U5-6                  \n";
// clang-format on

TEST(ConvertNetSection, WorkedExample) {
  Converted c = Convert(
      "NETS\n"
      "(any line)\n"
      "N1= U1/1 U2/3 R5/2\n"
      " C1/1 U9/14 ;\n"
      "N2= U3/4 U5/6 ;\n");
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(std::string(kN1a) + kN1b + kN1c + kN2, c.lines);
}

std::string One(const std::string& name, const std::string& node) {
  char line[256];
  std::snprintf(line, sizeof line, "  %-23s %-19s \n", name.c_str(), node.c_str());
  return line;
}
std::string Two(const std::string& name, const std::string& a, const std::string& b) {
  char line[256];
  std::snprintf(line, sizeof line, "  %-23s %-19s %-20s  \n", name.c_str(), a.c_str(), b.c_str());
  return line;
}

struct SectionCase {
  const char* reason;
  std::string netlist;
  std::string lines;
};

const std::string kStart = "NETS\n\n";

TEST(ConvertNetSection, Rules) {
  const std::string long_line = "N= " + [] {
    std::string nodes;
    for (int i = 0; i < 40; ++i) nodes += "R" + std::to_string(i) + "/1 ";
    return nodes;
  }() + ";\n";
  std::string long_lines;
  for (int i = 0; i < 40; i += 2)
    long_lines += Two(i == 0 ? "N" : "", "R" + std::to_string(i) + "-1", "R" + std::to_string(i + 1) + "-1");

  const SectionCase cases[] = {
      {"no section start: nothing", "N1= A/1 ;\n", ""},
      {"NETS with a blank after it does not start the section", "NETS \n\nN= A/1 ;\n", ""},
      {"nets in small letters do not start it", "nets\n\nN= A/1 ;\n", ""},
      {"NETS as the last line without line feed", "N= A/1 ;\nNETS", ""},
      {"the line after NETS is ignored even as a header", "NETS\nX= A/1 ;\nN= B/1 ;\n", One("N", "B-1")},
      {"preamble ignored", "title\nNETS\n\nN= A/1 B/2 ;\n", Two("N", "A-1", "B-2")},
      {"one node", kStart + "N= A/1 ;\n", One("N", "A-1")},
      {"five nodes: two lines of two and one of one",
       kStart + "N= A/1 B/1 C/1 D/1 E/1 ;\n",
       Two("N", "A-1", "B-1") + Two("", "C-1", "D-1") + One("", "E-1")},
      {"runs of blanks and nodes on the lines below",
       kStart + "N3= A1/1  A2/2 \n A3/3 ;\n", Two("N3", "A1-1", "A2-2") + One("", "A3-3")},
      {"nothing after the = and nodes below", kStart + "N=\n A/1 B/1 ;\n", Two("N", "A-1", "B-1")},
      {"/ in the name stays, a blank before = belongs to it",
       kStart + "/a/b = A/1 ;\n", One("/a/b ", "A-1")},
      {"only the first = ends the name", kStart + "N= A=1 ;\n", One("N", "A=1")},
      {"a tab is part of a node", kStart + "N= A\t1 ;\n", One("N", "A\t1")},
      {"tabs, blanks and other control bytes in names and long nodes",
       kStart + "N\tM\x01 X = A\x02" "BCDEFGH\tIJK/1 \x03" "B ;\n",
       Two("N\tM\x01 X ", "A\x02" "BCDEFGH\tIJK-1", "\x03" "B")},
      {"; glued to a node is part of it", kStart + "N= U1/1; U2/1 ;\n", Two("N", "U1-1;", "U2-1")},
      {"; glued and a header follows: the net is dropped",
       kStart + "N= U1/1;\nM= A/1 ;\n", One("M", "A-1")},
      {"; first in the node part begins a node", kStart + "N= ;X A/1 ;\n", Two("N", ";X", "A-1")},
      {"text after the terminator is ignored", kStart + "N= A/1 ; B/2 ;\n", One("N", "A-1")},
      {"an open net at the end of input is dropped", kStart + "N= A/1 ;\nM= B/1\n", One("N", "A-1")},
      {"node lines after a completed net form a nameless group",
       kStart + "N= A/1 ;\n B/1 C/1 ;\n", One("N", "A-1") + Two("", "B-1", "C-1")},
      {"a header beginning with = gives an empty name", kStart + "= A/1 ;\n", One("", "A-1")},
      {"a terminator on a last line without line feed", kStart + "N= A/1 ;", One("N", "A-1")},
      {"CR LF reads as LF", "NETS\r\n\r\nN= A/1\r\n B/2 ;\r\n", Two("N", "A-1", "B-2")},
      {"Ctrl-Z ends the input", kStart + "N= A/1 ;\n\x1aM= B/1 ;\n", One("N", "A-1")},
      {"a name of 23 characters and longer nodes are written whole",
       kStart + "ABCDEFGHIJKLMNOPQRSTUVW= ABCDEFGHIJKLMNOPQRST/1 B/1 ;\n",
       "  ABCDEFGHIJKLMNOPQRSTUVW ABCDEFGHIJKLMNOPQRST-1 B-1                   \n"},
      // Our rules where the netlist leaves its layout.
      {"an empty line inside a net changes nothing", kStart + "N= A/1\n\n B/1 ;\n",
       Two("N", "A-1", "B-1")},
      {"empty lines between nets change nothing", kStart + "N= A/1 ;\n\n\nM= B/1 ;\n",
       One("N", "A-1") + One("M", "B-1")},
      {"a line with no = neither ends nor starts a net", kStart + "N= A/1\nEND\n B/1 ;\n",
       Two("N", "A-1", "B-1")},
      {"node lines before the first header are written without a name",
       kStart + " A/1 B/1 ;\nN= C/1 ;\n", Two("", "A-1", "B-1") + One("N", "C-1")},
      {"a line longer than 125 characters is read whole", kStart + long_line, long_lines},
      {"a node across the cut between two pieces stays whole",
       kStart + "N=" + std::string(121, ' ') + "ABCDEFGH/1 ;\n", One("N", "ABCDEFGH-1")},
      // Nodes and names whose end falls just inside and just past 16 bytes.
      {"nodes of 15, 16 and 17 characters, a / as the 16th",
       kStart + "N= ABCDEFGHIJKLM/1 ABCDEFGHIJKLMN/1\r\n ABCDEFGHIJKLMNO/ ABCDEFGHIJKLMNO/1 ;\n",
       Two("N", "ABCDEFGHIJKLM-1", "ABCDEFGHIJKLMN-1") +
           Two("", "ABCDEFGHIJKLMNO-", "ABCDEFGHIJKLMNO-1")},
      {"names of 15 and 16 characters", kStart + "NAME56789012345= A/1 ;\nNAME567890123456= B/1 ;\n",
       One("NAME56789012345", "A-1") + One("NAME567890123456", "B-1")},
      {"a node of 39 characters fits", kStart + "N= " + std::string(39, 'x') + " ;\n",
       One("N", std::string(39, 'x'))},
      // Carriage returns are dropped wherever they stand.
      {"CRs inside a node, a name and among blanks",
       "NE\rTS\r\n\r\nN\r1= \r A\r/1 \r B/2\r\n\r C/3 \r;\r\n",
       Two("N1", "A-1", "B-2") + One("", "C-3")},
      {"a CR between a blank and ; still ends the net", kStart + "N= A/1 \r;\nM= B/1 ;\n",
       One("N", "A-1") + One("M", "B-1")},
      {"a CR between a node and ; glues the ;", kStart + "N= A/1\r; B/1 ;\n",
       Two("N", "A-1;", "B-1")},
      {"a line of a CR and its LF is an empty line", kStart + "N= A/1\n\r\n B/1 ;\n",
       Two("N", "A-1", "B-1")},
  };
  // Read whole, and a few bytes at a time.
  for (std::size_t step : {0, 1, 2, 3, 7}) {
    for (const SectionCase& c : cases) {
      SCOPED_TRACE(c.reason);
      SCOPED_TRACE(step);
      Converted result = Convert(c.netlist, step);
      EXPECT_TRUE(result.ok) << result.failure.reason;
      EXPECT_EQ(c.lines, result.lines);
    }
  }
}

TEST(ConvertNetSection, ValuesBeyondTheStorageStopTheConversion) {
  std::string many = "N=";
  for (int i = 0; i < 20000; ++i) many += " R" + std::to_string(i) + "/1";
  many += " ;\n";
  const struct {
    const char* reason;
    std::string netlist;
    long line;
    const char* message;
  } cases[] = {
      {"a node of 40 characters", kStart + "N= A/1 ;\nM= " + std::string(40, 'x') + " ;\n", 4,
       "a node longer than 39 characters"},
      {"the node text of one net", kStart + many, 3,
       "the nodes of a net exceed 127998 characters"},
      {"a net name of 128 characters", kStart + std::string(128, 'n') + "= A/1 ;\n", 3,
       "a net name longer than 127 characters"},
  };
  for (std::size_t step : {0, 1, 5}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.reason);
      SCOPED_TRACE(step);
      Converted result = Convert(c.netlist, step);
      EXPECT_FALSE(result.ok);
      EXPECT_EQ(c.line, result.failure.line);
      EXPECT_EQ(c.message, result.failure.reason);
    }
  }
  // A long line without "=" is no name at all, so it cannot be too long.
  Converted ignored = Convert(kStart + std::string(300, 'n') + "\nN= A/1 ;\n");
  EXPECT_TRUE(ignored.ok);
  EXPECT_EQ(One("N", "A-1"), ignored.lines);
}

TEST(ConvertNetSection, NetsOfManyBlocksGoOutInOrderAndAFailureKeepsWholeBlocks) {
  // 40,000 nets of one line each: some 2.8 MB of lines, several hand-on
  // blocks, each filled while the one before goes out.
  std::string netlist = kStart, lines;
  for (int i = 0; i < 40000; ++i) {
    const std::string n = std::to_string(i);
    netlist += "N" + n + "= U" + n + "/1 R" + n + "/2 ;\n";
    lines += Two("N" + n, "U" + n + "-1", "R" + n + "-2");
  }
  for (std::size_t step : {0, 4093}) {
    SCOPED_TRACE(step);
    Converted whole = Convert(netlist, step);
    EXPECT_TRUE(whole.ok);
    EXPECT_TRUE(whole.lines == lines);  // not printed: megabytes
    // A node too long at the end: the blocks handed on before stay, whole
    // nets of the start of the list, and the last block is not written.
    Converted failed = Convert(netlist + "X= " + std::string(40, 'x') + " ;\n", step);
    EXPECT_FALSE(failed.ok);
    EXPECT_GT(failed.lines.size(), 1000000u);
    EXPECT_LT(failed.lines.size(), lines.size());
    EXPECT_EQ(0u, failed.lines.size() % Two("", "", "").size());
    EXPECT_TRUE(lines.compare(0, failed.lines.size(), failed.lines) == 0);
  }
}

TEST(InputStem, LastComponentWithoutExtension) {
  const struct {
    const char* path;
    const char* stem;
  } cases[] = {
      {"D:\\pcb\\board.alt", "board"}, {"board.rev.alt", "board.rev"}, {"board", "board"},
      {"dir/sub/cpu.alt", "cpu"},      {"C:cpu.alt", "cpu"},           {"a.b/cpu", "cpu"},
      {".alt", ""},                    {"dir/", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.stem, InputStem(c.path)) << c.path;
}

}  // namespace
}  // namespace fenmark
