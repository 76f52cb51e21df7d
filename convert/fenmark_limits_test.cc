// fenmark exactly at each limit of its storage and one past it, run as a
// user runs it: the whole console text of both streams, the exit status and
// the wire list's bytes. The limits: a line of 125 characters and its line
// feed (one read), a node of 39 characters, a net name of 127, and the node
// text of one net, its blanks and its two closing bytes within 128000 bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "testsupport/cli_harness.h"

namespace {

using testsupport::Exists;
using testsupport::ReadFile;
using testsupport::RunResult;
using testsupport::TempDir;
using testsupport::WriteFile;

const std::string kBanner = "Fenmark  ver 1.4  Orcad netlist to PCAD wire list \n";
const std::string kHeader = "% Fenmark converter   Orcad netlist to PCAD wire list \r\n\r\n\r\n";
const std::string kSaved = "\n... Wire List saved as out.wrl \n";
/// Every netlist begins so: one net written ahead of the one at the limit.
const std::string kStart = "title\nNETS\n\nA= B/1 ;\n";
const std::string kFirstNet = "  A                       B-1                 \r\n";

std::string Fenmark() { return testsupport::EnvOr("FENMARK_EXE", DEFAULT_FENMARK_EXE); }

std::string Failed(int line, const std::string& reason) {
  return "Error processing file \n: limit.alt:" + std::to_string(line) + ": " + reason + "\n";
}
const char kNodeText[] = "the nodes of a net exceed 127998 characters";
const char kNode[] = "a node longer than 39 characters";

/// `count` nodes <prefix><5 digits>/1 from number `first` on, `gap` between them.
std::string Nodes(char prefix, int first, int count, const char* gap = " ") {
  std::string text;
  char node[16];
  for (int k = first; k < first + count; ++k) {
    std::snprintf(node, sizeof node, "%c%05d/1", prefix, k);
    if (k != first) text += gap;
    text += node;
  }
  return text;
}

/// `lines` node lines of `per_line` nodes each, numbered on from 0, each
/// ended by `eol`.
std::string NodeLines(char prefix, int lines, int per_line, const char* gap, const char* eol) {
  std::string text;
  for (int i = 0; i < lines; ++i) text += " " + Nodes(prefix, i * per_line, per_line, gap) + eol;
  return text;
}

// Nets whose node text, with a blank for each blank and line feed scanned
// and the two closing bytes, is exactly 128000 bytes; `more` adds one
// character to the last node, which makes it 128001.
// Through lines of 1800 characters: 1 + 71 * 1800 + 197 scanned characters.
std::string LongLines(const std::string& more) {
  return "LONG=\n" + NodeLines('L', 71, 200, " ", "\n") + " " + Nodes('L', 14200, 21) + " END/123" +
         more + " ;\n";
}
// Through lines of 119 characters, CR LF, two blanks between nodes:
// 1 + 1075 * 119 + 72.
std::string ShortLines(const std::string& more) {
  return "SHORT=\r\n" + NodeLines('S', 1075, 12, "  ", "\r\n") + " " + Nodes('S', 12900, 7, "  ") +
         "  Z" + more + " ;\r\n";
}
// The last node and the terminator on a line of their own: 1 + 1185 * 108 + 9 + 8.
std::string OwnLine(const std::string& more) {
  return "OWN=\n" + NodeLines('E', 1185, 12, " ", "\n") + " E14220/1\n END/123" + more + " ;\n";
}
// 1 + 1185 * 108 characters scanned, then `last`.
std::string Crossing(const std::string& last) {
  return "CROSS=\n" + NodeLines('E', 1185, 12, " ", "\n") + last + "\n MORE ;\n";
}

/// FNV-1a, 64 bits: the expected sums were taken once from an independent
/// reading of the conversion rules.
std::uint64_t Fnv1a(const std::string& bytes) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (unsigned char c : bytes) hash = (hash ^ c) * 0x100000001b3u;
  return hash;
}

class FenmarkLimits : public testing::Test {
 protected:
  RunResult Convert(const std::string& netlist) {
    WriteFile(dir_ / "limit.alt", netlist);
    std::remove((dir_ / "out.wrl").c_str());
    return testsupport::RunTool(Fenmark(), {"limit.alt", "out.wrl"}, dir_.path());
  }
  TempDir dir_;
};

std::string One(const std::string& name, const std::string& node) {
  char line[300];
  std::snprintf(line, sizeof line, "  %-23s %-19s \r\n", name.c_str(), node.c_str());
  return line;
}
std::string Two(const std::string& name, const std::string& a, const std::string& b) {
  char line[300];
  std::snprintf(line, sizeof line, "  %-23s %-19s %-20s  \r\n", name.c_str(), a.c_str(), b.c_str());
  return line;
}

TEST_F(FenmarkLimits, SmallValuesAtAndPastTheirLimits) {
  const std::string x39(39, 'x'), x40(40, 'x'), n127(127, 'n'), n128(128, 'n');
  // 13 nodes over 119 characters, then blanks and the terminator.
  const std::string thirteen = "N= " + Nodes('Q', 0, 13);
  const std::string thirteen_lines =
      Two("N", "Q00000-1", "Q00001-1") + Two("", "Q00002-1", "Q00003-1") +
      Two("", "Q00004-1", "Q00005-1") + Two("", "Q00006-1", "Q00007-1") +
      Two("", "Q00008-1", "Q00009-1") + Two("", "Q00010-1", "Q00011-1") + One("", "Q00012-1");
  const struct {
    const char* reason;
    std::string net;  // after kStart
    int status;
    std::string err;
    std::string lines;  // after the first net; for status 0
  } rows[] = {
      {"a line of 125 characters and its line feed: one read", thirteen + "     ;\n", 0, "",
       thirteen_lines},
      {"a line of 126 characters: two reads", thirteen + "      ;\n", 0, "", thirteen_lines},
      {"125 characters, CR LF", thirteen + "     ;\r\n", 0, "", thirteen_lines},
      {"a line of 126 characters whose terminator is the 126th", thirteen + "      ;\nM= C/1 ;\n",
       0, "", thirteen_lines + One("M", "C-1")},
      {"a node of 39 characters", "N= " + x39 + " C/1 ;\n", 0, "", Two("N", x39, "C-1")},
      {"a node of 39 across the cut between two reads", "N=" + std::string(100, ' ') + x39 + " ;\n",
       0, "", One("N", x39)},
      {"a node of 40 characters", "N= " + x40 + " ;\n", 3, Failed(5, kNode), ""},
      {"a node of 40 across the cut", "N=" + std::string(100, ' ') + x40 + " ;\n", 3,
       Failed(5, kNode), ""},
      {"a node of 40 on a later line", "N= C/1\n " + x40 + " ;\n", 3, Failed(6, kNode), ""},
      {"a net name of 127 characters", n127 + "= C/1 ;\n", 0,
       "Warning: limit.alt:5: net name " + n127 +
           " is 127 characters wide, wider than its column of 23; its nodes are out of their "
           "columns\n",
       One(n127, "C-1")},
      {"a net name of 128 characters", n128 + "= C/1 ;\n", 3,
       Failed(5, "a net name longer than 127 characters"), ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.reason);
    RunResult r = Convert(kStart + row.net);
    EXPECT_EQ(row.status, r.status);
    EXPECT_EQ(row.err, r.err);
    if (row.status == 0) {
      EXPECT_EQ(kBanner + kSaved, r.out);
      EXPECT_EQ(kHeader + kFirstNet + row.lines, ReadFile(dir_ / "out.wrl"));
    } else {
      EXPECT_EQ(kBanner, r.out);
      EXPECT_FALSE(Exists(dir_ / "out.wrl"));
    }
  }
}

TEST_F(FenmarkLimits, NodeTextOfExactly128000BytesConverts) {
  const struct {
    const char* reason;
    std::string net;  // after kStart
    // The wire list: its size, its lines after the first net, its last two
    // lines, and its sum.
    std::size_t size;
    std::string head;
    std::string tail;
    std::uint64_t sum;
  } rows[] = {
      {"through lines of 1800 characters", LongLines(""), 497878,
       Two("LONG", "L00000-1", "L00001-1") + Two("", "L00002-1", "L00003-1"),
       Two("", "L14218-1", "L14219-1") + Two("", "L14220-1", "END-123"), 0x3a32eb6f686bc025u},
      {"through short lines, CR LF, runs of blanks", ShortLines(""), 451888,
       Two("SHORT", "S00000-1", "S00001-1") + Two("", "S00002-1", "S00003-1"),
       Two("", "S12904-1", "S12905-1") + Two("", "S12906-1", "Z"), 0x66aebdf3f15769c7u},
      {"the net's end on a line of its own", OwnLine(""), 497878,
       Two("OWN", "E00000-1", "E00001-1") + Two("", "E00002-1", "E00003-1"),
       Two("", "E14218-1", "E14219-1") + Two("", "E14220-1", "END-123"), 0x1100ba823f2b48bau},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.reason);
    RunResult r = Convert(kStart + row.net);
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
    EXPECT_EQ(kBanner + kSaved, r.out);
    const std::string wire_list = ReadFile(dir_ / "out.wrl");
    EXPECT_EQ(row.size, wire_list.size());
    const std::string head = kHeader + kFirstNet + row.head;
    EXPECT_EQ(head, wire_list.substr(0, head.size()));
    ASSERT_GE(wire_list.size(), row.tail.size());
    EXPECT_EQ(row.tail, wire_list.substr(wire_list.size() - row.tail.size()));
    EXPECT_EQ(row.sum, Fnv1a(wire_list));
  }
}

TEST_F(FenmarkLimits, NodeTextOneByteBeyondFails) {
  const struct {
    const char* reason;
    std::string net;  // after kStart
    std::string err;
  } rows[] = {
      {"through lines of 1800 characters", LongLines("4"), Failed(77, kNodeText)},
      {"through short lines", ShortLines("Z"), Failed(1081, kNodeText)},
      {"the net's end on a line of its own", OwnLine("4"), Failed(1192, kNodeText)},
      {"the 127999th character a line feed", Crossing(" E14220/1 E14221/1"),
       Failed(1191, kNodeText)},
      {"the 127999th character a node's", Crossing(" E14220/1 E14221/12"), Failed(1191, kNodeText)},
      {"the 127999th character a blank", Crossing(" E14220/1 E14221/1 ;"), Failed(1191, kNodeText)},
      // A node that breaks both limits: the one its characters break first.
      {"the 127999th character also a node's 40th: the node's limit",
       "BOTH=\n" + NodeLines('E', 1184, 12, " ", "\n") + " " + Nodes('E', 14208, 9) + " Z/12 " +
           std::string(40, 'X') + " ;\n",
       Failed(1190, kNode)},
      {"a node's 40th character past the node text's limit: the node text's",
       Crossing(" E14220/1 " + std::string(40, 'X')), Failed(1191, kNodeText)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.reason);
    RunResult r = Convert(kStart + row.net);
    EXPECT_EQ(3, r.status);
    EXPECT_EQ(row.err, r.err);
    EXPECT_EQ(kBanner, r.out);
    EXPECT_FALSE(Exists(dir_ / "out.wrl"));
  }
}

}  // namespace
