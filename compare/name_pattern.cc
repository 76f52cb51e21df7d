#include "name_pattern.h"

namespace brax {

namespace {

/// Matches the set that opens at pattern[p] ("[") against `c`. Returns the
/// index after the set, or 0 when the "[" is not closed (then it is literal).
std::size_t MatchSet(const std::string& pattern, std::size_t p, unsigned char c, bool* hit) {
  std::size_t i = p + 1;
  bool negate = false;
  if (i < pattern.size() && pattern[i] == '!') {
    negate = true;
    ++i;
  }
  bool found = false;
  bool first = true;
  for (; i < pattern.size(); first = false) {
    if (pattern[i] == ']' && !first) {
      *hit = found != negate;
      return i + 1;
    }
    const unsigned char low = static_cast<unsigned char>(pattern[i]);
    if (i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
      const unsigned char high = static_cast<unsigned char>(pattern[i + 2]);
      if (low <= c && c <= high) found = true;
      i += 3;
    } else {
      if (low == c) found = true;
      ++i;
    }
  }
  return 0;
}

}  // namespace

bool MatchesPattern(const std::string& pattern, const std::string& text) {
  // Greedy with one backtrack point: the position after the last "*".
  std::size_t p = 0, t = 0;
  std::size_t star_p = std::string::npos, star_t = 0;
  while (t < text.size()) {
    bool step = false;
    std::size_t next = p + 1;
    if (p < pattern.size()) {
      const char c = pattern[p];
      if (c == '*') {
        star_p = ++p;
        star_t = t;
        continue;
      }
      if (c == '?') {
        step = true;
      } else if (c == '[') {
        bool hit = false;
        const std::size_t after = MatchSet(pattern, p, static_cast<unsigned char>(text[t]), &hit);
        if (after != 0) {
          step = hit;
          next = after;
        } else {
          step = text[t] == '[';
        }
      } else {
        step = c == text[t];
      }
    }
    if (step) {
      p = next;
      ++t;
    } else if (star_p != std::string::npos) {
      p = star_p;
      t = ++star_t;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace brax
