// The closing line's time stamp: "Mon Mar 06 09:15:42 2000" and a line feed,
// with English day and month names whatever the locale.
#ifndef BRAX_TIME_STAMP_H_
#define BRAX_TIME_STAMP_H_

#include <ctime>
#include <string>

namespace brax {

std::string FormatTimeStamp(const std::tm& local);

}  // namespace brax

#endif  // BRAX_TIME_STAMP_H_
