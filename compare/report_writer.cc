#include "report_writer.h"

namespace brax {

void ReportWriter::PutSpaces(std::size_t count) {
  static const char kBlanks[] = "                                ";
  while (count > 0) {
    const std::size_t n = count < sizeof kBlanks - 1 ? count : sizeof kBlanks - 1;
    PutRun(kBlanks, n);
    count -= n;
  }
}

void ReportWriter::PutInt(long value) { Put(std::to_string(value)); }

}  // namespace brax
