// Test doubles for what the main form asks of the outside: the file dialog,
// the script runner and the document opener.
#ifndef CORVANE4_FORM_TEST_DOUBLES_H_
#define CORVANE4_FORM_TEST_DOUBLES_H_

#include <string>
#include <utility>
#include <vector>

#include "corvan4.h"

namespace corvane4 {

class FakeDialog : public FileOpenDialog {
 public:
  bool Execute(int filter_index) override {
    filter_indexes.push_back(filter_index);
    if (answer.empty()) return false;  // cancelled
    name = answer;
    return true;
  }
  std::string FileName() const override { return name; }

  std::string answer;  // what the user picks next; empty: cancel
  std::string name;
  std::vector<int> filter_indexes;
};

struct Recorder : ScriptRunner, DocumentOpener {
  ScriptOutcome RunAndWait(const std::vector<std::string>& a) override {
    runs.push_back(a);
    events.push_back("run");
    // The box may change while the script runs; the form reads it afterwards.
    if (uncheck_while_running != nullptr) *uncheck_while_running = false;
    return outcome;
  }
  void Open(const std::string& document, const std::string& dir) override {
    opened.push_back({document, dir});
    events.push_back("open");
  }
  std::vector<std::vector<std::string>> runs;
  std::vector<std::pair<std::string, std::string>> opened;
  std::vector<std::string> events;
  bool* uncheck_while_running = nullptr;
  ScriptOutcome outcome;  // what the next runs report: by default a success
};

}  // namespace corvane4

#endif  // CORVANE4_FORM_TEST_DOUBLES_H_
