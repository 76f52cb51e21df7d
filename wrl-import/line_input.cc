#include "line_input.h"

#include <cstring>

namespace wrl_import {

StringLineInput::StringLineInput(std::string_view text) : text_(text) {
  const std::size_t z = text_.find('\x1a');
  if (z != std::string_view::npos) text_ = text_.substr(0, z);
}

bool StringLineInput::ReadLine(char* out, std::size_t cap, std::size_t* size, bool* cut) {
  *size = 0;
  *cut = false;
  // CRs are dropped, so CRs alone left at the end are no line.
  while (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
  if (pos_ == text_.size()) return false;
  std::size_t end = text_.find('\n', pos_);
  if (end == std::string_view::npos) end = text_.size();
  for (std::size_t k = pos_; k < end; ++k) {
    if (text_[k] == '\r') continue;
    if (*size < cap)
      out[(*size)++] = text_[k];
    else
      *cut = true;
  }
  pos_ = end == text_.size() ? end : end + 1;
  return true;
}

}  // namespace wrl_import
