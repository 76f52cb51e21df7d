#include "view_io.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

namespace wrl_view {

namespace {

bool FromHandle(HANDLE handle, FileIdentity* identity) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info)) return false;
  identity->known = true;
  identity->volume = info.dwVolumeSerialNumber;
  identity->file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

std::string ErrnoText(int fallback) { return std::strerror(errno != 0 ? errno : fallback); }

bool IsFolder(const std::string& name) {
  const DWORD attributes = GetFileAttributesA(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::FILE* OpenInputFile(const std::string& name, FileIdentity* identity, std::string* error) {
  // The run-time library's own text for a folder opened as a file.
  if (IsFolder(name)) {
    *error = std::strerror(EACCES);
    return nullptr;
  }
  errno = 0;
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) {
    *error = ErrnoText(ENOENT);
    return nullptr;
  }
  FromHandle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))), identity);
  return file;
}

std::FILE* OpenStandardInput(FileIdentity* identity, std::string* error) {
  if (_setmode(_fileno(stdin), _O_BINARY) == -1) {
    *error = ErrnoText(EBADF);
    return nullptr;
  }
  FromHandle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdin))), identity);
  return stdin;
}

bool IdentifyFile(const std::string& name, FileIdentity* identity) {
  HANDLE handle =
      CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  bool known = FromHandle(handle, identity);
  CloseHandle(handle);
  return known;
}

namespace text_io_platform {

bool PlanOutput(const std::string& target, std::string* replace, std::string* error) {
  replace->clear();
  if (IsFolder(target)) {
    *error = std::strerror(EACCES);
    return false;
  }
  // Opened for writing, but not cut: a device answers as it is, a file that
  // may not be written stays refused, as opening it would be.
  errno = 0;
  const int fd = _open(target.c_str(), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    if (errno != ENOENT) {
      *error = ErrnoText(EACCES);
      return false;
    }
    *replace = target;  // a new file; a missing folder shows when it is created
    return true;
  }
  const bool disk_file =
      GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) == FILE_TYPE_DISK;
  _close(fd);
  if (disk_file) *replace = target;  // else a device such as NUL: written in place
  return true;
}

std::FILE* CreateBeside(const std::string& replace, std::string* temp, std::string* error) {
  const std::size_t slash = replace.find_last_of("\\/:");
  const std::string folder = slash == std::string::npos ? "" : replace.substr(0, slash + 1);
  const std::string stem = replace.substr(folder.size(), 64);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    // A file left by a killed run holds its own number and is passed over.
    *temp = folder + stem + "." +
            std::to_string(static_cast<unsigned long>(GetCurrentProcessId())) + "-" +
            std::to_string(attempt) + ".tmp";
    errno = 0;
    const int fd =
        _open(temp->c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      *error = ErrnoText(EACCES);
      return nullptr;
    }
    std::FILE* file = _fdopen(fd, "wb");
    if (file == nullptr) {
      *error = ErrnoText(ENOMEM);
      _close(fd);
      DeleteFileA(temp->c_str());
      return nullptr;
    }
    return file;
  }
  *error = std::strerror(EEXIST);
  return nullptr;
}

bool MoveOver(const std::string& temp, const std::string& replace, std::string* error) {
  // A process that has just read the earlier file (a virus scanner, an
  // indexer, a viewer) may hold it a moment longer: a few tries, 20 ms apart.
  DWORD code = 0;
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (MoveFileExA(temp.c_str(), replace.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    code = GetLastError();
    if (code != ERROR_ACCESS_DENIED && code != ERROR_SHARING_VIOLATION) break;
    Sleep(20);
  }
  *error =
      std::strerror(code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION ? EACCES : EIO);
  return false;
}

}  // namespace text_io_platform

}  // namespace wrl_view
