#include "text_input.h"

#include <cstring>

namespace wrl_import {

bool TextInput::Fill() {
  if (ended_) return false;
  long n = source_->Read(buffer_, sizeof buffer_);
  if (n <= 0) {
    ended_ = true;
    failed_ = n < 0;
    pos_ = filled_ = 0;
    return false;
  }
  pos_ = 0;
  filled_ = static_cast<std::size_t>(n);
  return true;
}

std::size_t TextInput::ReadBlock(char* out, std::size_t cap) {
  if (cap == 0) return 0;
  std::size_t n = 0;
  if (pos_ < filled_) {  // what is buffered here first
    n = filled_ - pos_ < cap ? filled_ - pos_ : cap;
    std::memcpy(out, buffer_ + pos_, n);
    pos_ += n;
  } else {
    if (ended_) return 0;
    const long got = source_->Read(out, cap);
    if (got <= 0) {
      ended_ = true;
      failed_ = got < 0;
      pos_ = filled_ = 0;
      return 0;
    }
    n = static_cast<std::size_t>(got);
  }
  const char* z = static_cast<const char*>(std::memchr(out, 26, n));
  if (z != nullptr) {
    n = static_cast<std::size_t>(z - out);
    ended_ = true;
    pos_ = filled_ = 0;
  }
  // Drop the CRs in place.
  char* cr = static_cast<char*>(std::memchr(out, '\r', n));
  if (cr != nullptr) {
    char* to = cr;
    for (const char* from = cr; from < out + n; ++from)
      if (*from != '\r') *to++ = *from;
    n = static_cast<std::size_t>(to - out);
    if (n == 0 && !ended_) return ReadBlock(out, cap);  // a block of CRs alone
  }
  return n;
}

bool TextInput::ReadLine(char* out, std::size_t cap, std::size_t* size, bool* cut) {
  *size = 0;
  *cut = false;
  if (Peek() == kEnd) return false;
  for (;;) {
    const char* start = buffer_ + pos_;
    const std::size_t left = filled_ - pos_;
    const char* lf = static_cast<const char*>(std::memchr(start, '\n', left));
    std::size_t run = lf != nullptr ? static_cast<std::size_t>(lf - start) : left;
    const char* z = static_cast<const char*>(std::memchr(start, 26, run));
    if (z != nullptr) run = static_cast<std::size_t>(z - start);
    // Copy what fits, dropping CRs.
    for (std::size_t k = 0; k < run;) {
      const char* cr = static_cast<const char*>(std::memchr(start + k, '\r', run - k));
      const std::size_t piece = (cr != nullptr ? static_cast<std::size_t>(cr - start) : run) - k;
      const std::size_t take = piece < cap - *size ? piece : cap - *size;
      std::memcpy(out + *size, start + k, take);
      *size += take;
      if (take < piece) *cut = true;
      k += piece + (cr != nullptr ? 1 : 0);
    }
    pos_ += run;
    if (z != nullptr) {
      ended_ = true;
      filled_ = pos_;
      return true;
    }
    if (lf != nullptr) {
      ++pos_;
      ++line_;
      return true;
    }
    if (!Fill()) return true;
  }
}

}  // namespace wrl_import
