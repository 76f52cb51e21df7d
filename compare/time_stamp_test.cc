#include "time_stamp.h"

#include <gtest/gtest.h>

namespace brax {
namespace {

TEST(FormatTimeStamp, FixedWidthEnglishNames) {
  std::tm t = {};
  t.tm_wday = 1;
  t.tm_mon = 2;
  t.tm_mday = 6;
  t.tm_hour = 9;
  t.tm_min = 15;
  t.tm_sec = 42;
  t.tm_year = 100;
  EXPECT_EQ("Mon Mar 06 09:15:42 2000\n", FormatTimeStamp(t));
  t.tm_wday = 6;
  t.tm_mon = 11;
  t.tm_mday = 31;
  t.tm_hour = 23;
  t.tm_min = 59;
  t.tm_sec = 5;
  t.tm_year = 8099;
  EXPECT_EQ("Sat Dec 31 23:59:05 9999\n", FormatTimeStamp(t));
}

TEST(UtcTime, DatesOfKnownSeconds) {
  struct Case {
    long long seconds;
    const char* stamp;
  };
  const Case cases[] = {
      {0, "Thu Jan 01 00:00:00 1970\n"},
      {951830142, "Tue Feb 29 13:15:42 2000\n"},  // a leap day of a century's leap year
      {951868800, "Wed Mar 01 00:00:00 2000\n"},
      {1709251199, "Thu Feb 29 23:59:59 2024\n"},
      {4107542400, "Mon Mar 01 00:00:00 2100\n"},  // 2100 is no leap year
      {253402300799, "Fri Dec 31 23:59:59 9999\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(c.stamp, FormatTimeStamp(UtcTime(c.seconds)));
  }
}

TEST(ParseEpochSeconds, DigitsUpToTheLastSecondOfYear9999) {
  long long s = -1;
  EXPECT_TRUE(ParseEpochSeconds("0", &s));
  EXPECT_EQ(0, s);
  EXPECT_TRUE(ParseEpochSeconds("00951830142", &s));
  EXPECT_EQ(951830142, s);
  EXPECT_TRUE(ParseEpochSeconds("253402300799", &s));
  EXPECT_EQ(253402300799LL, s);
  for (const char* bad : {"", "253402300800", "-1", "+5", " 5", "5 ", "1e9", "12x", "9999999999999"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseEpochSeconds(bad, &s));
  }
}

}  // namespace
}  // namespace brax
