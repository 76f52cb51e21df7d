// The example board's report as the frontend's tests expect a run to write
// it: examples/cpu.rep, but for the time stamp of its closing line.
#ifndef CORVANE4_EXAMPLE_REPORT_H_
#define CORVANE4_EXAMPLE_REPORT_H_

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "cli_harness.h"

namespace corvane4 {

/// `report` with the time stamp of its closing line replaced by a mark.
inline std::string WithoutStamp(const std::string& report) {
  static const std::regex stamp("End of compare : [^\r\n]*");
  return std::regex_replace(report, stamp, "End of compare : <time>");
}

/// Expects `report_file` to hold the example board's whole report.
inline void ExpectExampleReport(const std::string& examples_dir, const std::string& report_file) {
  EXPECT_EQ(WithoutStamp(testsupport::ReadFile(examples_dir + "/cpu.rep")),
            WithoutStamp(testsupport::ReadFile(report_file)));
}

}  // namespace corvane4

#endif  // CORVANE4_EXAMPLE_REPORT_H_
