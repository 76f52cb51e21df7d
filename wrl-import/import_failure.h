// Why a reading stopped, and how its messages show the text they quote.
#ifndef WRL_IMPORT_IMPORT_FAILURE_H_
#define WRL_IMPORT_IMPORT_FAILURE_H_

#include <string>

namespace wrl_import {

/// Why a conversion stopped; `line` counts the input's lines from 1.
struct ImportFailure {
  long line = 0;
  std::string reason;
  bool read_error = false;
};

/// `text` with its control characters shown as \xHH, for messages.
std::string Printable(const std::string& text);

}  // namespace wrl_import

#endif  // WRL_IMPORT_IMPORT_FAILURE_H_
