// The closing line's time stamp: "Mon Mar 06 09:15:42 2000" and a line feed,
// with English day and month names whatever the locale; and the calendar
// time in UTC of a count of seconds, for SOURCE_DATE_EPOCH.
#ifndef BRAX_TIME_STAMP_H_
#define BRAX_TIME_STAMP_H_

#include <ctime>
#include <string>

namespace brax {

std::string FormatTimeStamp(const std::tm& local);

/// The last second that the stamp's four-digit year holds: 9999-12-31 23:59:59 UTC.
constexpr long long kLastEpochSecond = 253402300799LL;

/// Reads a count of seconds since 1970-01-01 00:00:00 UTC: decimal digits
/// only, up to kLastEpochSecond. False for anything else.
bool ParseEpochSeconds(const std::string& text, long long* seconds);

/// The calendar time of `seconds` (0 to kLastEpochSecond) in UTC, worked out
/// without the platform's time zone rules.
std::tm UtcTime(long long seconds);

}  // namespace brax

#endif  // BRAX_TIME_STAMP_H_
