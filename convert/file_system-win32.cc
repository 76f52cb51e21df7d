#include "file_system.h"

#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

namespace fenmark {

namespace {
bool FromHandle(HANDLE handle, FileIdentity* identity) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info)) return false;
  identity->known = true;
  identity->volume = info.dwVolumeSerialNumber;
  identity->file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}
}  // namespace

std::FILE* OpenNetlist(const std::string& name, FileIdentity* identity, std::string* error) {
  errno = 0;
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) {
    *error = std::strerror(errno != 0 ? errno : ENOENT);
    return nullptr;
  }
  FromHandle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))), identity);
  return file;
}

bool IdentifyFile(const std::string& name, FileIdentity* identity) {
  HANDLE handle = CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  bool known = FromHandle(handle, identity);
  CloseHandle(handle);
  return known;
}

}  // namespace fenmark
