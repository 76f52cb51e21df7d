#include "text_input.h"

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

}  // namespace wrl_import
