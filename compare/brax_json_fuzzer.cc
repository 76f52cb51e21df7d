// libFuzzer target: one input read as two wire lists, paired with the
// options that its first byte picks, and written as the JSON document,
// which must read back as valid JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz_pair_input.h"
#include "json_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static brax::FuzzStorage* storage = new brax::FuzzStorage;
  brax::FuzzPair pair;
  if (!brax::LoadAndPair(data, size, storage, &pair)) return 0;
  brax::JsonInputs inputs;
  inputs.file1 = pair.text1.substr(0, 40);
  inputs.file2 = "b";
  inputs.options = &pair.options;
  inputs.accept_file = "w";
  inputs.acceptance = &pair.accepted;
  const std::string json = brax::BuildJsonDocument(inputs, pair.lists, storage->pairing);
  // Throws, and so ends the run as a crash, unless the document is valid.
  if (nlohmann::json::parse(json).is_discarded()) std::abort();
  return 0;
}
