// Comparison of fixed-width fields as unsigned bytes, the first difference
// deciding: the order of memcmp, done in a few word loads.
#ifndef BRAX_FIXED_COMPARE_H_
#define BRAX_FIXED_COMPARE_H_

#include <cstdint>
#include <cstring>

namespace brax {

/// `n` bytes (1 to 8) from `p`, the first in the highest place.
inline std::uint64_t LoadBigEndian(const unsigned char* p, int n) {
  if (n == 8) {
    // Eight bytes in one load; compilers turn the shifts into a byte swap.
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    std::uint64_t r = 0;
    for (int i = 0; i < 8; ++i) r |= ((v >> (8 * i)) & 0xff) << (8 * (7 - i));
    return r;
  }
  std::uint64_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
  return v;
}

/// Orders two fields of `width` bytes; negative, zero or positive.
template <int width>
inline int CompareFixed(const unsigned char* a, const unsigned char* b) {
  for (int at = 0; at < width; at += 8) {
    const int n = width - at < 8 ? width - at : 8;
    const std::uint64_t x = LoadBigEndian(a + at, n), y = LoadBigEndian(b + at, n);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

}  // namespace brax

#endif  // BRAX_FIXED_COMPARE_H_
