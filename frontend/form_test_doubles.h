// Test doubles for what the main form asks of the outside: the file dialog,
// the script runner and the document opener.
#ifndef CORVANE4_FORM_TEST_DOUBLES_H_
#define CORVANE4_FORM_TEST_DOUBLES_H_

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "corvan4.h"

namespace corvane4 {

class FakeDialog : public FileOpenDialog {
 public:
  bool Execute(int filter_index) override {
    filter_indexes.push_back(filter_index);
    if (while_open) while_open();
    if (answer.empty()) return false;  // cancelled
    name = answer;
    return true;
  }
  std::string FileName() const override { return name; }

  std::string answer;  // what the user picks next; empty: cancel
  std::string name;
  std::vector<int> filter_indexes;
  std::function<void()> while_open;  // what happens while the dialog is shown
};

/// Runs nothing: records each start, and ends the run at once with `outcome`
/// or, with `hold`, when the test calls `Finish`.
struct Recorder : ScriptRunner, DocumentOpener {
  void Start(const std::vector<std::string>& a, Ended ended) override {
    runs.push_back(a);
    events.push_back("run");
    // The box may change while the script runs; the form reads it afterwards.
    if (uncheck_while_running != nullptr) *uncheck_while_running = false;
    if (hold) {
      pending = ended;
      return;
    }
    ended(outcome);
  }
  void Stop() override { events.push_back("stop"); }
  /// Ends the held run with `how`.
  void Finish(const ScriptOutcome& how) {
    Ended ended = pending;
    pending = nullptr;
    if (ended) ended(how);
  }
  bool Open(const std::string& document, const std::string& dir, std::string* why) override {
    opened.push_back({document, dir});
    events.push_back("open");
    if (open_fails.empty()) return true;
    *why = open_fails;
    return false;
  }
  std::vector<std::vector<std::string>> runs;
  std::vector<std::pair<std::string, std::string>> opened;
  std::vector<std::string> events;
  bool* uncheck_while_running = nullptr;
  ScriptOutcome outcome;  // what the next runs report: by default a success
  bool hold = false;
  Ended pending;
  std::string open_fails;  // the opener's reason for failing; empty: it opens
};

}  // namespace corvane4

#endif  // CORVANE4_FORM_TEST_DOUBLES_H_
