// A run of the comparison script on a thread of its own, so that the
// window's thread goes on serving its events; the run's end is handed back
// to the window's thread.
#ifndef CORVANE4_BACKGROUND_RUN_H_
#define CORVANE4_BACKGROUND_RUN_H_

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "corvan4.h"

namespace corvane4 {

/// One run of the script, waited for on the thread that calls `Run`.
class ScriptProcess {
 public:
  virtual ~ScriptProcess() = default;
  /// Runs the script with `args` in the current folder; returns when it has
  /// ended and no program that it started goes on. Fills every field of the
  /// outcome but `started`.
  virtual ScriptOutcome Run(const std::vector<std::string>& args) = 0;
  /// From any thread, before or while `Run` runs: ends the script and every
  /// program it started; `Run` then returns the kind Stopped.
  virtual void Stop() = 0;
};

class BackgroundScriptRunner : public ScriptRunner {
 public:
  /// Hands `task` to the window's thread, from any thread; a task handed to
  /// a window that is gone is dropped.
  using Post = std::function<void(std::function<void()> task)>;
  using MakeProcess = std::function<std::unique_ptr<ScriptProcess>()>;

  BackgroundScriptRunner(MakeProcess make_process, Post post);
  /// Stops a run that goes on, and waits until it is over.
  ~BackgroundScriptRunner() override;

  void Start(const std::vector<std::string>& args, Ended ended) override;
  void Stop() override;

 private:
  MakeProcess make_process_;
  Post post_;
  std::mutex mutex_;  // guards process_ against Stop from another thread
  std::shared_ptr<ScriptProcess> process_;
  std::thread worker_;
};

}  // namespace corvane4

#endif  // CORVANE4_BACKGROUND_RUN_H_
