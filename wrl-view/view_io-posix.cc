#include "view_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace wrl_view {

namespace {

void FromStat(const struct stat& st, FileIdentity* identity) {
  identity->known = true;
  identity->volume = static_cast<std::uint64_t>(st.st_dev);
  identity->file = static_cast<std::uint64_t>(st.st_ino);
}

std::string ErrnoText(int fallback) { return std::strerror(errno != 0 ? errno : fallback); }

// A new file is locked whole while it is written, so that a run elsewhere
// (another machine on a shared folder, another process namespace), which
// cannot see this process, still sees that the file is in use.
void LockWhole(int fd) {
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  (void)fcntl(fd, F_SETLK, &lock);  // where the folder keeps no locks, the process number tells
}

bool LockedByAnother(int fd) {
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

bool ProcessLives(unsigned long number) {
  const pid_t pid = static_cast<pid_t>(number);
  if (pid <= 0 || static_cast<unsigned long>(pid) != number) return true;  // not one of ours
  return kill(pid, 0) == 0 || errno != ESRCH;
}

}  // namespace

void KeepFileSizeErrors() { signal(SIGXFSZ, SIG_IGN); }

std::FILE* OpenInputFile(const std::string& name, FileIdentity* identity, std::string* error) {
  errno = 0;
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) {
    *error = ErrnoText(ENOENT);
    return nullptr;
  }
  struct stat st;
  if (fstat(fileno(file), &st) != 0 || S_ISDIR(st.st_mode)) {
    *error = std::strerror(EISDIR);
    std::fclose(file);
    return nullptr;
  }
  FromStat(st, identity);
  return file;
}

std::FILE* OpenStandardInput(FileIdentity* identity, std::string* error) {
  struct stat st;
  if (fstat(STDIN_FILENO, &st) != 0) {
    *error = ErrnoText(EBADF);
    return nullptr;
  }
  if (S_ISDIR(st.st_mode)) {
    *error = std::strerror(EISDIR);
    return nullptr;
  }
  FromStat(st, identity);
  return stdin;
}

bool IdentifyFile(const std::string& name, FileIdentity* identity) {
  struct stat st;
  if (stat(name.c_str(), &st) != 0) return false;
  FromStat(st, identity);
  return true;
}

namespace text_io_platform {

bool PlanOutput(const std::string& target, std::string* replace, std::string* error) {
  replace->clear();
  struct stat st;
  errno = 0;
  if (lstat(target.c_str(), &st) != 0) {
    if (errno != ENOENT) {
      *error = ErrnoText(EIO);
      return false;
    }
    *replace = target;  // a new file; a missing folder shows when it is created
    return true;
  }
  std::string path = target;
  if (S_ISLNK(st.st_mode)) {
    // The file the link leads to is replaced, and the link stays a link.
    char* resolved = realpath(target.c_str(), nullptr);
    if (resolved == nullptr || stat(resolved, &st) != 0) {
      std::free(resolved);
      return true;  // a link that leads nowhere yet is written through, in place
    }
    path = resolved;
    std::free(resolved);
  }
  if (S_ISDIR(st.st_mode)) {
    *error = std::strerror(EISDIR);
    return false;
  }
  if (!S_ISREG(st.st_mode)) return true;  // a device or a pipe: written in place
  // A file that may not be written stays refused, as opening it would be.
  errno = 0;
  const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *error = ErrnoText(EACCES);
    return false;
  }
  close(fd);
  *replace = path;
  return true;
}

std::FILE* CreateBeside(const std::string& replace, std::string* temp, std::string* error) {
  const std::size_t slash = replace.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : replace.substr(0, slash + 1);
  // A short stem keeps the new name within the system's limit.
  const std::string stem = replace.substr(folder.size(), kStemChars);
  struct stat st;
  const bool existed = stat(replace.c_str(), &st) == 0;
  // The permission bits alone: set-user-ID, set-group-ID and sticky bits
  // stay with the file they were given to.
  const mode_t mode = existed ? (st.st_mode & 0777) : 0666;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    // A file left by a killed run holds its own number and is passed over.
    *temp = folder + stem + "." + std::to_string(static_cast<long>(getpid())) + "-" +
            std::to_string(attempt) + ".tmp";
    errno = 0;
    const int fd = open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      *error = ErrnoText(EACCES);
      return nullptr;
    }
    LockWhole(fd);
    if (existed) {
      // Run as root over another user's file, the new file is that user's
      // as the earlier one was; the mode is set after, as chown may clear bits.
      if (geteuid() == 0 && (st.st_uid != geteuid() || st.st_gid != getegid()))
        (void)fchown(fd, st.st_uid, st.st_gid);
      (void)fchmod(fd, mode);  // as the earlier file had it, whatever the umask
    }
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
      *error = ErrnoText(ENOMEM);
      close(fd);
      unlink(temp->c_str());
      return nullptr;
    }
    return file;
  }
  *error = std::strerror(EEXIST);
  return nullptr;
}

std::vector<std::string> RemoveLeftovers(const std::string& replace) {
  std::vector<std::string> removed;
  const std::size_t slash = replace.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : replace.substr(0, slash + 1);
  const std::string stem = replace.substr(folder.size(), kStemChars);
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return removed;
  std::vector<std::string> candidates;
  while (const dirent* entry = readdir(dir)) {
    if (LeftoverProcess(entry->d_name, stem) != 0) candidates.push_back(entry->d_name);
  }
  closedir(dir);
  for (const std::string& name : candidates) {
    if (ProcessLives(LeftoverProcess(name, stem))) continue;
    const std::string path = folder + name;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // A file that this process may not read (its earlier file was
    // write-only) cannot show a lock: its process number alone tells.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    const bool locked = fd >= 0 && LockedByAnother(fd);
    if (fd >= 0) close(fd);
    if (!locked && unlink(path.c_str()) == 0) removed.push_back(path);
  }
  return removed;
}

bool MoveOver(const std::string& temp, const std::string& replace, std::string* error) {
  errno = 0;
  if (rename(temp.c_str(), replace.c_str()) == 0) return true;
  *error = ErrnoText(EIO);
  return false;
}

}  // namespace text_io_platform

}  // namespace wrl_view
