#include <windows.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "replace_file.h"

namespace brax {

bool ReplaceFileWith(const std::string& from, const std::string& to, std::string* err) {
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  // The run time's texts, as every other message of the tool gives them.
  int code = EIO;
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      code = ENOENT;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      code = EACCES;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      code = ENOSPC;
      break;
    default:
      break;
  }
  *err = std::strerror(code);
  return false;
}

}  // namespace brax
