#include "background_hand_on.h"

#include <system_error>

namespace fenmark {

BackgroundHandOn::~BackgroundHandOn() {
  if (!started_) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  changed_.notify_all();
  thread_.join();  // after the block under way, which Run finishes first
}

void BackgroundHandOn::Start(const char* block, std::size_t size) {
  if (!started_) {
    try {
      thread_ = std::thread(&BackgroundHandOn::Run, this);
      started_ = true;
    } catch (const std::system_error&) {
      out_->PutRun(block, size);  // no thread to be had: the bytes go out here
      return;
    }
  }
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return block_ == nullptr; });
  block_ = block;
  size_ = size;
  lock.unlock();
  changed_.notify_all();
}

void BackgroundHandOn::Wait() {
  if (!started_) return;
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return block_ == nullptr; });
}

void BackgroundHandOn::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return block_ != nullptr || quit_; });
    if (block_ == nullptr) return;  // quit, with nothing under way
    const char* block = block_;
    const std::size_t size = size_;
    lock.unlock();
    out_->PutRun(block, size);
    lock.lock();
    block_ = nullptr;
    changed_.notify_all();
  }
}

}  // namespace fenmark
