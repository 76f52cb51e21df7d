// libFuzzer target: one input split into File1 and File2 (at the first byte
// 0xFF, or in the middle), both loaded, paired and reported as brax does;
// then paired again with the options that the input's first byte picks and
// written as the JSON document, which must read back as valid JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "acceptance.h"
#include "acceptance_file.h"
#include "comparison.h"
#include "json_document.h"
#include "net_matching.h"
#include "net_table.h"
#include "report_writer.h"
#include "wire_list_loader.h"

namespace {

struct Storage : brax::ComparisonStorage {
  Storage() { Allocate(true); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Storage* storage = new Storage;
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::size_t cut = input.find('\xff');
  if (cut == std::string::npos) cut = size / 2;
  const std::string text1 = input.substr(0, cut);
  const std::string text2 = cut < size ? input.substr(cut + 1) : std::string();
  std::string err;
  auto load = [&]() {
    brax::TextByteSource source1(text1), source2(text2);
    return brax::LoadWireList(&source1, "a", &storage->file1, &storage->scratch, &err) >= 0 &&
           brax::LoadWireList(&source2, "b", &storage->file2, &storage->scratch, &err) >= 0;
  };
  if (!load()) return 0;
  std::string report;
  {
    brax::ReportWriter writer(&report);
    brax::WriteReportBody(&writer, &storage->file1, &storage->file2, &storage->indexes);
  }

  // The same lists again (the plain pass marked them), with options.
  if (!load()) return 0;
  const unsigned flags = size > 0 ? data[0] : 0;
  brax::MatchOptions options;
  options.ignore_case = flags & 1;
  options.ignore_single = flags & 2;
  options.pin_swaps = flags & 4;
  if (flags & 8) options.anonymous = {"N*", "?[0-9]*", "[!A-Z]*"};
  options.ignore_renames = flags & 16;
  const brax::ComparedLists lists = brax::PairLoadedLists(storage, options);
  // Waivers named after the first nets of each list, of every kind.
  std::vector<brax::Acceptance> waivers;
  if (flags & 32) {
    auto name = [](const brax::NetTable& t, int k) {
      std::string n(reinterpret_cast<const char*>(t.Name(k)));
      while (!n.empty() && n.back() == ' ') n.pop_back();
      return n.find_first_of(" \t#") == std::string::npos && !n.empty() ? n : std::string("X");
    };
    std::string text;
    for (int k = 0; k < storage->file1.count && k < 3; ++k)
      text += "net " + name(storage->file1, k) + "\ndelete " + name(storage->file1, k) +
              "\nnode " + name(storage->file1, k) + " +U1-1\n";
    for (int k = 0; k < storage->file2.count && k < 3; ++k)
      text += "add " + name(storage->file2, k) + "\nrename A " + name(storage->file2, k) + "\n";
    if (!brax::ParseAcceptances(text, "w", &waivers, &err)) std::abort();
  }
  const brax::AcceptanceResult accepted =
      brax::ApplyAcceptances(lists, &storage->pairing, waivers, options);
  brax::DifferenceCounts counts = brax::CountDifferences(lists, storage->pairing);
  counts.accepted = static_cast<long>(accepted.accepted.size());
  brax::ReportFrame frame;
  frame.file1 = "a";
  frame.file2 = "b";
  report.clear();
  {
    brax::ReportWriter writer(&report);
    brax::WriteReport(&writer, frame, lists, options, storage->pairing, counts);
  }
  brax::JsonInputs inputs;
  inputs.file1 = text1.substr(0, 40);
  inputs.file2 = "b";
  inputs.options = &options;
  inputs.accept_file = "w";
  inputs.acceptance = &accepted;
  const std::string json = brax::BuildJsonDocument(inputs, lists, storage->pairing);
  // Throws, and so ends the run as a crash, unless the document is valid.
  if (nlohmann::json::parse(json).is_discarded()) std::abort();
  return 0;
}
