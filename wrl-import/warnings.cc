#include "warnings.h"

namespace wrl_import {

void Warnings::Warn(WarningKind kind, long line, const std::string& text) {
  const std::size_t count = ++counts_[static_cast<std::size_t>(kind)];
  if (!quiet_ && count <= kShown) print_(line, text);
}

void Warnings::Finish() {
  static const char* const kWhat[] = {
      "net names written in the shortened form",
      "aliases that no record uses",
      "record names that look like aliases without a definition",
      "aliases in comment lines left out",
  };
  for (std::size_t k = 0; k < static_cast<std::size_t>(WarningKind::kKinds); ++k) {
    if (quiet_ || counts_[k] <= kShown) continue;
    print_(0, std::to_string(counts_[k] - kShown) + " more " + kWhat[k] + " not shown (" +
                  std::to_string(counts_[k]) + " in all)");
    counts_[k] = kShown;  // told once
  }
}

}  // namespace wrl_import
