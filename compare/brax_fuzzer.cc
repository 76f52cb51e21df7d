// libFuzzer target: one input read as two wire lists, paired with the
// options that its first byte picks, and the report written.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_pair_input.h"
#include "net_matching.h"
#include "report_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static brax::FuzzStorage* storage = new brax::FuzzStorage;
  brax::FuzzPair pair;
  if (!brax::LoadAndPair(data, size, storage, &pair)) return 0;
  std::string report;
  brax::ReportWriter writer(&report);
  brax::WriteDifferences(&writer, pair.lists, storage->pairing);
  return 0;
}
