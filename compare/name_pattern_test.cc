// The wildcard rule of --anonymous and the byte rule of the JSON document.
#include <gtest/gtest.h>

#include <string>

#include "json_document.h"
#include "name_pattern.h"

namespace brax {
namespace {

TEST(MatchesPattern, Table) {
  struct Row {
    const char* pattern;
    const char* text;
    bool matches;
  };
  const Row rows[] = {
      {"unnamed_net*", "unnamed_net9", true},
      {"unnamed_net*", "unnamed_net", true},
      {"unnamed_net*", "Unnamed_net9", false},  // letter case counts (folded under --ignore-case)
      {"unnamed_net*", "my_unnamed_net9", false},  // the whole name
      {"N-0*", "N-00042", true},
      {"N-0*", "N-1", false},
      {"Net-(*", "Net-(U1-Pad3)", true},
      {"Net-(*)", "Net-(U1-Pad3)", true},
      {"Net-(*)", "Net-(U1-Pad3", false},
      {"*", "", true},
      {"", "", true},
      {"", "x", false},
      {"?", "x", true},
      {"?", "", false},
      {"N?", "N10", false},
      {"*a*b", "xxaxxbxb", true},  // a star backtracks
      {"*a*b", "xxaxxbxc", false},
      {"N[0-9]*", "N5_A", true},
      {"N[0-9]*", "NX", false},
      {"N[!0-9]*", "NX", true},
      {"N[!0-9]*", "N5", false},
      {"[]]", "]", true},  // a "]" first in a set is one of its members
      {"[ab", "[ab", true},  // an unclosed "[" stands for itself
      {"[ab", "a", false},
      {"\xe9*", "\xe9t\xe9", true},  // bytes, whatever they encode
  };
  for (const Row& row : rows)
    EXPECT_EQ(row.matches, MatchesPattern(row.pattern, row.text))
        << "pattern \"" << row.pattern << "\", text \"" << row.text << '"';
}

TEST(JsonText, WellFormedUtf8StaysAndEveryOtherByteIsLatin1) {
  struct Row {
    const char* reason;
    std::string bytes;
    std::string text;
  };
  const Row rows[] = {
      {"ASCII", "GND", "GND"},
      {"Latin-1 e acute", "R\xe9SEAU", "R\xc3\xa9SEAU"},
      {"UTF-8 e acute", "caf\xc3\xa9", "caf\xc3\xa9"},
      {"three-byte UTF-8", "\xe2\x82\xac", "\xe2\x82\xac"},
      {"four-byte UTF-8", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
      {"a lone continuation byte", "\x80", "\xc2\x80"},
      {"a lead byte cut short", "\xc3", "\xc3\x83"},
      {"a lead byte before ASCII", "\xc3X", "\xc3\x83X"},
      {"an overlong form", "\xc0\xaf", "\xc3\x80\xc2\xaf"},
      {"a surrogate", "\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},
      {"above U+10FFFF", "\xf4\x90\x80\x80", "\xc3\xb4\xc2\x90\xc2\x80\xc2\x80"},
      {"0xFF", "\xff", "\xc3\xbf"},
      {"control bytes stay (the library escapes them)", std::string("A\x01\x00", 3),
       std::string("A\x01\x00", 3)},
  };
  for (const Row& row : rows) EXPECT_EQ(row.text, JsonText(row.bytes)) << row.reason;
}

}  // namespace
}  // namespace brax
