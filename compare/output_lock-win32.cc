#include <windows.h>

#include "output_lock.h"

namespace brax {

bool IsSpecialFile(const std::string& name) {
  const DWORD attributes = GetFileAttributesA(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  // A device such as NUL has no attributes of a file but opens.
  HANDLE h = CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool device = GetFileType(h) != FILE_TYPE_DISK;
  CloseHandle(h);
  return device;
}

bool OutputLock::Take(const std::string& report) {
  Release();
  const std::string path = report + kLockSuffix;
  // A new file that no one else may open, removed by the system when the run
  // lets go of it, also when the run is killed; so a file of that name is
  // either another run's lock, which refuses to open, or not a lock at all.
  int denied = 0;  // a lock being removed refuses for a moment; a folder that refuses, for ever
  for (int waited = 0; waited < kWaitMilliseconds; waited += 10) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      path_ = path;
      handle_ = reinterpret_cast<long long>(h);
      return true;
    }
    DWORD reason = GetLastError();
    if (reason == ERROR_FILE_EXISTS) {
      HANDLE other = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
      if (other != INVALID_HANDLE_VALUE) {  // nobody holds it: not a lock
        CloseHandle(other);
        return false;
      }
      reason = GetLastError();
      if (reason == ERROR_FILE_NOT_FOUND) continue;  // let go of just now
    }
    if (reason == ERROR_ACCESS_DENIED ? ++denied > 50 : reason != ERROR_SHARING_VIOLATION)
      return false;
    Sleep(10);
  }
  return false;
}

void OutputLock::Release() {
  if (handle_ < 0) return;
  CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = -1;
  path_.clear();
}

}  // namespace brax
