// The lock under which a run puts its report and its JSON document in place,
// so that two runs that write the same pair of names move theirs one pair
// after the other: the pair left is always one run's. It is an empty file
// beside the report, NAME.brax-lock, that lives only while a run holds it (a
// killed run may leave it on POSIX; the next run takes it over and removes
// it). A file of that name that is not empty is never taken or removed. The system
// calls live in output_lock-posix.cc and output_lock-win32.cc.
#ifndef BRAX_OUTPUT_LOCK_H_
#define BRAX_OUTPUT_LOCK_H_

#include <string>

namespace brax {

/// True when `name` exists and is not a regular file (a device, a folder).
bool IsSpecialFile(const std::string& name);

/// What the lock's name adds to the report's.
constexpr char kLockSuffix[] = ".brax-lock";

class OutputLock {
 public:
  /// How long a run waits for another that holds the lock, in milliseconds.
  static constexpr int kWaitMilliseconds = 30000;

  OutputLock() = default;
  OutputLock(const OutputLock&) = delete;
  OutputLock& operator=(const OutputLock&) = delete;
  /// Releases the lock and removes its file.
  ~OutputLock() { Release(); }

  /// Takes the lock of `report`, waiting while another run holds it. False
  /// when it cannot be had (the folder takes no new file, the system has no
  /// locks, the wait ran out): the run then goes on without it.
  bool Take(const std::string& report);
  void Release();

 private:
  std::string path_;
  long long handle_ = -1;  ///< the platform's handle of the open lock file
};

}  // namespace brax

#endif  // BRAX_OUTPUT_LOCK_H_
