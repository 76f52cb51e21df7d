// Hands blocks of finished wire list lines on to the wire list from a thread
// of its own, so that the scan of the next block goes on while the system
// copies the last one out. One block is under way at a time, and blocks go
// out in the order given: the wire list receives the same bytes in the same
// writes as when the scan hands them on itself.
#ifndef FENMARK_BACKGROUND_HAND_ON_H_
#define FENMARK_BACKGROUND_HAND_ON_H_

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

#include "wire_list_writer.h"

namespace fenmark {

class BackgroundHandOn {
 public:
  explicit BackgroundHandOn(WireListWriter* out) : out_(out) {}
  /// Waits for the block under way; the thread ends with the object.
  ~BackgroundHandOn();
  BackgroundHandOn(const BackgroundHandOn&) = delete;
  BackgroundHandOn& operator=(const BackgroundHandOn&) = delete;

  /// Once the block before is out, starts handing on `size` bytes at
  /// `block`, which stay as they are until the next Wait. The thread is
  /// started with the first block; where the system cannot start it, the
  /// block is handed on here.
  void Start(const char* block, std::size_t size);
  /// Returns once the block last started is handed on; `out` is the
  /// caller's again.
  void Wait();

 private:
  void Run();

  WireListWriter* out_;
  std::thread thread_;
  bool started_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  const char* block_ = nullptr;  ///< the block under way, null when none is
  std::size_t size_ = 0;
  bool quit_ = false;
};

}  // namespace fenmark

#endif  // FENMARK_BACKGROUND_HAND_ON_H_
