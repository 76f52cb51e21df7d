// What brax's fuzz targets share: one input split into File1 and File2 (at
// the first byte 0xFF, or in the middle), both loaded, paired with the
// options that the input's first byte picks, and, where it says so, waivers
// named after the first nets of each list applied.
#ifndef BRAX_FUZZ_PAIR_INPUT_H_
#define BRAX_FUZZ_PAIR_INPUT_H_

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "acceptance.h"
#include "acceptance_file.h"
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
  std::vector<Acceptance> waivers;  ///< what `accepted` points into
  AcceptanceResult accepted;
  DifferenceCounts counts;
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
  // Waivers named after the first nets of each list, of every kind.
  std::vector<Acceptance>& waivers = pair->waivers;
  waivers.clear();
  if (flags & 32) {
    auto name = [](const NetTable& t, int k) {
      std::string n(reinterpret_cast<const char*>(t.Name(k)));
      while (!n.empty() && n.back() == ' ') n.pop_back();
      return n.find_first_of(" \t#") == std::string::npos && !n.empty() ? n : std::string("X");
    };
    std::string text;
    for (int k = 0; k < storage->file1.count && k < 3; ++k)
      text += "net " + name(storage->file1, k) + "\ndelete " + name(storage->file1, k) + "\nnode " +
              name(storage->file1, k) + " +U1-1\n";
    for (int k = 0; k < storage->file2.count && k < 3; ++k)
      text += "add " + name(storage->file2, k) + "\nrename A " + name(storage->file2, k) + "\n";
    if (!ParseAcceptances(text, "w", &waivers, &err)) std::abort();
  }
  pair->accepted = ApplyAcceptances(pair->lists, &storage->pairing, waivers, pair->options);
  pair->counts = CountDifferences(pair->lists, storage->pairing);
  pair->counts.accepted = static_cast<long>(pair->accepted.accepted.size());
  return true;
}

}  // namespace brax

#endif  // BRAX_FUZZ_PAIR_INPUT_H_
