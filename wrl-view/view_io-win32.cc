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

/// The system's calls take a whole name of fewer than MAX_PATH characters
/// and parts of at most 255; a longer name would fail only at the move, after
/// the whole output had been written.
bool NameTooLong(const std::string& name) {
  std::size_t part = 0;
  for (char c : name) {
    if (c == '\\' || c == '/') {
      part = 0;
    } else if (++part > 255) {
      return true;
    }
  }
  char full[MAX_PATH];
  const DWORD size = GetFullPathNameA(name.c_str(), MAX_PATH, full, nullptr);
  return size == 0 ? name.size() >= MAX_PATH : size >= MAX_PATH;
}

// The text that the POSIX build gives for the same name.
const char kNameTooLong[] = "File name too long";

bool ProcessLives(unsigned long number) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(number));
  if (process == nullptr) return GetLastError() != ERROR_INVALID_PARAMETER;  // no such process
  const bool lives = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return lives;
}

std::string FolderOf(const std::string& name) {
  const std::size_t slash = name.find_last_of("\\/:");
  return slash == std::string::npos ? "" : name.substr(0, slash + 1);
}

}  // namespace

void KeepFileSizeErrors() {}  // Windows has no file-size limit of a process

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
  if (NameTooLong(target)) {
    *error = kNameTooLong;
    return false;
  }
  // Looked at, not opened for writing: an open by another process for a
  // moment (a scanner, an indexer) must not fail the run, and MoveOver
  // waits for it. Opened without access, the file answers whatever others
  // hold it with.
  HANDLE handle =
      CreateFileA(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND) {
      *error = std::strerror(EACCES);
      return false;
    }
    *replace = target;  // a new file; a missing folder shows when it is created
    return true;
  }
  const bool disk_file = GetFileType(handle) == FILE_TYPE_DISK;
  BY_HANDLE_FILE_INFORMATION info;
  const bool described = GetFileInformationByHandle(handle, &info) != 0;
  CloseHandle(handle);
  if (!disk_file) return true;  // a device such as NUL: written in place
  // A folder, or a file that may not be written, stays refused, as opening
  // it would be.
  if (described && (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))) {
    *error = std::strerror(EACCES);
    return false;
  }
  *replace = target;
  return true;
}

std::FILE* CreateBeside(const std::string& replace, std::string* temp, std::string* error) {
  const std::string folder = FolderOf(replace);
  const std::string stem = replace.substr(folder.size(), kStemChars);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    // A file left by a killed run holds its own number and is passed over.
    *temp = folder + stem + "." +
            std::to_string(static_cast<unsigned long>(GetCurrentProcessId())) + "-" +
            std::to_string(attempt) + ".tmp";
    if (NameTooLong(*temp)) {
      *error = kNameTooLong;
      return nullptr;
    }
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

std::vector<std::string> RemoveLeftovers(const std::string& replace) {
  std::vector<std::string> removed;
  const std::string folder = FolderOf(replace);
  const std::string stem = replace.substr(folder.size(), kStemChars);
  std::vector<std::string> candidates;
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((folder + stem + ".*.tmp").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return removed;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
        LeftoverProcess(found.cFileName, stem) != 0)
      candidates.push_back(found.cFileName);
  } while (FindNextFileA(find, &found));
  FindClose(find);
  // A file that a live writer holds open cannot be deleted: the run that
  // writes it keeps it whatever its number says.
  for (const std::string& name : candidates) {
    if (ProcessLives(LeftoverProcess(name, stem))) continue;
    const std::string path = folder + name;
    if (DeleteFileA(path.c_str())) removed.push_back(path);
  }
  return removed;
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
