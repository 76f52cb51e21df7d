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

}  // namespace
}  // namespace brax
