// libFuzzer target: one input split into File1 and File2 (at the first byte
// 0xFF, or in the middle), both loaded, paired and reported as brax does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "net_matching.h"
#include "net_table.h"
#include "report_writer.h"
#include "wire_list_loader.h"

namespace {

struct Storage {
  brax::NetTable file1, file2;
  brax::SortScratch scratch;
  brax::MatchIndexes indexes;
  Storage() {
    file1.Allocate();
    file2.Allocate();
    scratch.Allocate();
    indexes.Allocate();
  }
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
  brax::TextByteSource source1(text1), source2(text2);
  if (brax::LoadWireList(&source1, "a", &storage->file1, &storage->scratch, &err) < 0) return 0;
  if (brax::LoadWireList(&source2, "b", &storage->file2, &storage->scratch, &err) < 0) return 0;
  std::string report;
  {
    brax::ReportWriter writer(&report);
    brax::WriteReportBody(&writer, &storage->file1, &storage->file2, &storage->indexes);
  }
  return 0;
}
