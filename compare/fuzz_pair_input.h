// What brax's fuzz targets share: one input split into File1 and File2 (at
// the first byte 0xFF, or in the middle), both loaded, and paired with the
// options that the input's first byte picks.
#ifndef BRAX_FUZZ_PAIR_INPUT_H_
#define BRAX_FUZZ_PAIR_INPUT_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "brax_options.h"
#include "comparison.h"
#include "net_matching.h"
#include "text_io.h"
#include "wire_list_loader.h"

namespace brax {

/// The storage of a comparison, taken once for every input of a run.
struct FuzzStorage : ComparisonStorage {
  FuzzStorage() { Allocate(true); }
};

/// One input, loaded and paired.
struct FuzzPair {
  std::string text1, text2;
  MatchOptions options;
  ComparedLists lists;
};

/// Loads and pairs `data`; false when either list breaks a limit.
inline bool LoadAndPair(const std::uint8_t* data, std::size_t size, FuzzStorage* storage,
                        FuzzPair* pair) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::size_t cut = input.find('\xff');
  if (cut == std::string::npos) cut = size / 2;
  pair->text1 = input.substr(0, cut);
  pair->text2 = cut < size ? input.substr(cut + 1) : std::string();
  std::string err;
  TextByteSource source1(pair->text1), source2(pair->text2);
  if (LoadWireList(&source1, "a", &storage->file1, &storage->scratch, &err) < 0 ||
      LoadWireList(&source2, "b", &storage->file2, &storage->scratch, &err) < 0)
    return false;
  const unsigned flags = size > 0 ? data[0] : 0;
  pair->options = MatchOptions();
  pair->options.ignore_case = flags & 1;
  pair->options.ignore_single = flags & 2;
  pair->options.pin_swaps = flags & 4;
  if (flags & 8) pair->options.anonymous = {"N*", "?[0-9]*", "[!A-Z]*"};
  pair->options.ignore_renames = flags & 16;
  pair->lists = PairLoadedLists(storage, pair->options);
  return true;
}

}  // namespace brax

#endif  // BRAX_FUZZ_PAIR_INPUT_H_
