// Text helpers shared by the tests of the console tools: the report's time
// stamp masked, CRs dropped, the report's header, and wire lists of many
// one-node nets. Header only, so that every test on every platform can use
// it without linking anything.
#ifndef TESTSUPPORT_TEST_TEXT_H_
#define TESTSUPPORT_TEST_TEXT_H_

#include <algorithm>
#include <cstdio>
#include <regex>
#include <string>

namespace testsupport {

/// The report with the time stamp of its closing line replaced by STAMP, so
/// that a whole report can be compared. Only a stamp of the written form
/// ("Mon Mar 06 09:15:42 2000") is replaced: a malformed one stays and fails
/// the comparison.
inline std::string MaskStamp(const std::string& report) {
  static const std::regex stamp(
      "End of compare : [A-Z][a-z]{2} [A-Z][a-z]{2} \\d\\d \\d\\d:\\d\\d:\\d\\d \\d{4,}\r\n");
  return std::regex_replace(report, stamp, "End of compare : STAMP\r\n");
}

/// `text` with every CR removed.
inline std::string WithoutCR(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

/// The opening lines of a report, through its line of dashes, for File1 and
/// File2 as named on the command line with their net counts.
inline std::string ReportHeader(const std::string& file1, int nets1, const std::string& file2,
                                int nets2) {
  return "Wire list compare:\r\n"
         "     File1 = " + file1 + "  (" + std::to_string(nets1) + " nets)\r\n"
         "     File2 = " + file2 + "  (" + std::to_string(nets2) + " nets)\r\n"
         "\r\n"
         "Instructions follow to convert File1 to File2\r\n"
         " (+ means to add the node, - means delete it)\r\n"
         "----------------------------------------------\r\n";
}

/// What follows the header of a report whose lists have no difference.
inline const char kNoDifferenceEnd[] = "\r\n\r\n\r\nEnd of compare : STAMP\r\n\r\n";

/// A wire list of `count` nets of one node each ("N<k>" with node "A<k>"),
/// every line ended by `eol`.
inline std::string OneNodeNets(int count, const char* eol = "\r\n") {
  std::string text;
  char line[80];
  for (int k = 0; k < count; ++k) {
    std::snprintf(line, sizeof line, "  N%-22d A%-18d %s", k, k, eol);
    text += line;
  }
  return text;
}

}  // namespace testsupport

#endif  // TESTSUPPORT_TEST_TEXT_H_
