#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "output_lock.h"

namespace brax {

bool IsSpecialFile(const std::string& name) {
  struct stat st;
  return stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

bool OutputLock::Take(const std::string& report) {
  Release();
  const std::string path = report + kLockSuffix;
  const timespec pause = {0, 10 * 1000 * 1000};
  for (int waited = 0; waited < kWaitMilliseconds;) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(fd, F_SETLK, &lock) != 0) {
      const int reason = errno;
      close(fd);
      if (reason != EACCES && reason != EAGAIN && reason != EINTR) return false;
      nanosleep(&pause, nullptr);
      waited += 10;
      continue;
    }
    // The run that held the lock removes its file before it lets go: a lock
    // on a file that no longer has the name is no lock; take the new file.
    struct stat held, named;
    if (fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      // A file of that name that holds anything is not a lock: never removed.
      if (held.st_size != 0) {
        close(fd);
        return false;
      }
      path_ = path;
      handle_ = fd;
      return true;
    }
    close(fd);
  }
  return false;
}

void OutputLock::Release() {
  if (handle_ < 0) return;
  unlink(path_.c_str());
  close(static_cast<int>(handle_));
  handle_ = -1;
  path_.clear();
}

}  // namespace brax
