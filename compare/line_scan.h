// Finds the first LF or CR of a run of bytes: the one search a line reader
// needs to know both where a line ends and whether a CR stands inside it.
// Sixteen bytes a step where the processor has SSE2, eight elsewhere.
#ifndef BRAX_LINE_SCAN_H_
#define BRAX_LINE_SCAN_H_

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brax {

/// The first byte of [p, end) that is LF or CR, or `end` when there is none;
/// eight bytes a step, on any processor.
inline const char* FindLineBreakByWords(const char* p, const char* end) {
  // A byte equal to LF or CR sets its high bit below; a flag can be wrong
  // only above a true hit, so the word of the first hit is searched bytewise.
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
  while (end - p >= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    const std::uint64_t a = w ^ (kOnes * '\n'), b = w ^ (kOnes * '\r');
    if ((((a - kOnes) & ~a) | ((b - kOnes) & ~b)) & kHighs) break;
    p += 8;
  }
  while (p < end && *p != '\n' && *p != '\r') ++p;
  return p;
}

/// The same search, sixteen bytes a step where SSE2 is there.
inline const char* FindLineBreak(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
    if (mask != 0) {
      int at = 0;
      while (!(mask & (1 << at))) ++at;
      return p + at;
    }
    p += 16;
  }
  while (p < end && *p != '\n' && *p != '\r') ++p;
  return p;
#else
  return FindLineBreakByWords(p, end);
#endif
}

}  // namespace brax

#endif  // BRAX_LINE_SCAN_H_
