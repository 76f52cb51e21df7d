#include "background_run.h"

#include <ctime>
#include <utility>

namespace corvane4 {

BackgroundScriptRunner::BackgroundScriptRunner(MakeProcess make_process, Post post)
    : make_process_(std::move(make_process)), post_(std::move(post)) {}

BackgroundScriptRunner::~BackgroundScriptRunner() {
  Stop();
  if (worker_.joinable()) worker_.join();
}

void BackgroundScriptRunner::Start(const std::vector<std::string>& args, Ended ended) {
  // The thread of an earlier run has handed its end over; it is done.
  if (worker_.joinable()) worker_.join();
  std::shared_ptr<ScriptProcess> process(make_process_());
  {
    std::lock_guard<std::mutex> lock(mutex_);
    process_ = process;
  }
  const std::time_t started = std::time(nullptr);
  worker_ = std::thread([this, process, args, ended, started] {
    ScriptOutcome outcome = process->Run(args);
    outcome.started = started;
    post_([ended, outcome] { ended(outcome); });
  });
}

void BackgroundScriptRunner::Stop() {
  std::shared_ptr<ScriptProcess> process;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    process = process_;
  }
  if (process) process->Stop();
}

}  // namespace corvane4
