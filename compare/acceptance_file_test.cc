#include "acceptance_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brax {
namespace {

/// One acceptance as text: "LINE KIND name other sign node | text".
std::string Shown(const Acceptance& a) {
  std::string s = std::to_string(a.line) + " " + AcceptKindName(a.kind) + " [" + a.name + "]";
  if (!a.other.empty()) s += " [" + a.other + "]";
  if (a.sign != 0) s += std::string(" ") + a.sign + "[" + a.node + "]";
  return s + " | " + a.text;
}

TEST(ParseAcceptances, EveryKindCommentsAndBlankLines) {
  // clang-format off
  const std::string text =
      "# reviewed 2026-12-20\r\n"
      "rename CLK CLOCK\r\n"
      "\r\n"
      "   add\tSPARE_IO   # a test point\n"
      "delete LED_A\n"
      "node GND +C4-2\n"
      "node GND -C6-2#glued comment\n"
      "\t\n"
      "net RESET_N\n"
      "net A_NAME_OF_MORE_THAN_22_CHARACTERS\n"
      "node N +CONN_BANK2-105\n"
      "add LAST";  // no line end
  // clang-format on
  std::vector<Acceptance> out;
  std::string error;
  ASSERT_TRUE(ParseAcceptances(text, "w.acc", &out, &error)) << error;
  std::vector<std::string> shown;
  for (const Acceptance& a : out) shown.push_back(Shown(a));
  // clang-format off
  EXPECT_EQ(std::vector<std::string>({
                "2 rename [CLK] [CLOCK] | rename CLK CLOCK",
                "4 add [SPARE_IO] | add\tSPARE_IO",
                "5 delete [LED_A] | delete LED_A",
                "6 node [GND] +[C4-2] | node GND +C4-2",
                "7 node [GND] -[C6-2] | node GND -C6-2",
                "9 net [RESET_N] | net RESET_N",
                "10 net [A_NAME_OF_MORE_THAN_22_CHARACTERS] | net A_NAME_OF_MORE_THAN_22_CHARACTERS",
                "11 node [N] +[CONN_BANK2-105] | node N +CONN_BANK2-105",
                "12 add [LAST] | add LAST",
            }),
            shown);
  // clang-format on
}

TEST(ParseAcceptances, EmptyFilesAndTheEndOfInput) {
  std::vector<Acceptance> out;
  std::string error;
  for (const char* text : {"", "\r\n\r\n", "# only a comment\n",
                           "\x1a"
                           "garbage here\n"}) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(ParseAcceptances(text, "w.acc", &out, &error)) << error;
    EXPECT_TRUE(out.empty());
  }
  ASSERT_TRUE(ParseAcceptances("add A\n\x1a"
                               "bogus line\n",
                               "w.acc", &out, &error));
  EXPECT_EQ(1u, out.size());
}

TEST(ParseAcceptances, LinesThatCannotBeReadNameFileAndLine) {
  const std::string node_form =
      "node takes a net name and a node with its sign: node NET +NODE or node NET -NODE";
  struct Case {
    const char* text;
    std::string error;
  };
  // clang-format off
  const Case cases[] = {
      {"add A\nremove B\n",
       "w.acc:2: \"remove\" is no kind of acceptance (rename OLD NEW, add NET, delete NET, "
       "node NET +NODE, node NET -NODE or net NET)"},
      {"Rename A B\n", "w.acc:1: \"Rename\" is no kind of acceptance (rename OLD NEW, add NET, "
                       "delete NET, node NET +NODE, node NET -NODE or net NET)"},
      {"rename A\n", "w.acc:1: rename takes two net names: rename OLD NEW"},
      {"rename A B C\n", "w.acc:1: rename takes two net names: rename OLD NEW"},
      {"add\n", "w.acc:1: add takes one net name: add NET"},
      {"delete A B\n", "w.acc:1: delete takes one net name: delete NET"},
      {"net\n", "w.acc:1: net takes one net name: net NET"},
      {"\n\nnode GND C4-2\n", "w.acc:3: " + node_form},
      {"node GND +\n", "w.acc:1: " + node_form},
      {"node GND\n", "w.acc:1: " + node_form},
      {"node GND +A -B\n", "w.acc:1: " + node_form},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<Acceptance> out;
    std::string error;
    EXPECT_FALSE(ParseAcceptances(c.text, "w.acc", &out, &error));
    EXPECT_EQ(c.error, error);
  }
}

}  // namespace
}  // namespace brax
