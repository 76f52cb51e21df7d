#include <windows.h>

#include <string>

#include "replace_file.h"

namespace brax {

bool ReplaceFileWith(const std::string& from, const std::string& to, std::string* err) {
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  const DWORD code = GetLastError();
  char text[256] = "";
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           code, 0, text, sizeof text, nullptr);
  while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n' || text[n - 1] == '.')) text[--n] = '\0';
  *err = n > 0 ? std::string(text) : "error " + std::to_string(code);
  return false;
}

}  // namespace brax
