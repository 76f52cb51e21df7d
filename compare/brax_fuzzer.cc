// libFuzzer target: one input read as two wire lists, paired with the
// options that its first byte picks (waivers among them), and the whole
// report written.
#include <cstddef>
#include <cstdint>
#include <string>

#include "comparison.h"
#include "fuzz_pair_input.h"
#include "report_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static brax::FuzzStorage* storage = new brax::FuzzStorage;
  brax::FuzzPair pair;
  if (!brax::LoadAndPair(data, size, storage, &pair)) return 0;
  brax::ReportFrame frame;
  frame.file1 = "a";
  frame.file2 = "b";
  std::string report;
  brax::ReportWriter writer(&report);
  brax::WriteReport(&writer, frame, pair.lists, pair.options, storage->pairing, pair.counts);
  return 0;
}
