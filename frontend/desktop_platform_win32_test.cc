#include <gtest/gtest.h>

#include "desktop_platform.h"

namespace corvane4 {
namespace {

TEST(QuoteForInterpreter, OneArgumentThatTheInterpreterLeavesAlone) {
  const struct {
    const char* name;
    bool passes;
    const char* quoted;
  } cases[] = {
      {"cpu", true, "\"cpu\""},
      {"my report.rep", true, "\"my report.rep\""},
      {"a&b|c<d>e^f", true, "\"a&b|c<d>e^f\""},
      {"say \"hi\"", false, ""},
      {"100%", false, ""},
      {"%PATH%", false, ""},
      {"tab\there", false, ""},
  };
  for (const auto& c : cases) {
    std::string quoted;
    EXPECT_EQ(c.passes, QuoteForInterpreter(c.name, &quoted)) << c.name;
    if (c.passes) {
      EXPECT_EQ(c.quoted, quoted);
    }
  }
}

}  // namespace
}  // namespace corvane4
