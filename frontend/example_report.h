// The example board's report as the frontend's tests expect a run to write
// it: examples/cpu.rep, but for the time stamp of its closing line.
#ifndef CORVANE4_EXAMPLE_REPORT_H_
#define CORVANE4_EXAMPLE_REPORT_H_

#include <gtest/gtest.h>

#include <string>

#include "testsupport/cli_harness.h"
#include "testsupport/test_text.h"

namespace corvane4 {

/// Expects `report_file` to hold the example board's whole report.
inline void ExpectExampleReport(const std::string& examples_dir, const std::string& report_file) {
  EXPECT_EQ(testsupport::MaskStamp(testsupport::ReadFile(examples_dir + "/cpu.rep")),
            testsupport::MaskStamp(testsupport::ReadFile(report_file)));
}

}  // namespace corvane4

#endif  // CORVANE4_EXAMPLE_REPORT_H_
