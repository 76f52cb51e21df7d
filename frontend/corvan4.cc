#include "corvan4.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

namespace corvane4 {

const char kDefaultReportName[] = "Corvan.rep";
const char kRunningText[] = "The comparison is running...";
const char kStoppingText[] = "Stopping the comparison...";
const char kStopQuestion[] = "A comparison is running.\n\nStop it and exit?";

namespace {
constexpr int kNetlistFilter = 1;   // "Orcad NetList "
constexpr int kWireListFilter = 2;  // "Pcad WireList"
}  // namespace

std::string FailureMessage(const ScriptOutcome& outcome) {
  const std::string& script = outcome.script;
  const char kNoReport[] = "\n\nThe report is not opened.";
  switch (outcome.kind) {
    case ScriptOutcome::Kind::NotStarted:
      return script + " could not be started: " + outcome.detail + "." + kNoReport;
    case ScriptOutcome::Kind::NameRefused:
      return "The name \"" + outcome.detail + "\" cannot be passed to " + script +
             ": a double quote, a % or a control character would not reach it intact." +
             "\n\nThe script is not started and the report is not opened.";
    case ScriptOutcome::Kind::Stopped:
      return "The run of " + script + " was stopped." + kNoReport;
    case ScriptOutcome::Kind::Signalled:
    case ScriptOutcome::Kind::Ended: {
      std::string text = script +
                         (outcome.kind == ScriptOutcome::Kind::Ended ? " failed with status "
                                                                     : " was stopped by signal ") +
                         std::to_string(outcome.status);
      text += outcome.detail.empty() ? std::string(".") : ":\n\n" + outcome.detail;
      return text + kNoReport;
    }
  }
  return std::string();
}

std::string NotOpenedMessage(const std::string& document, const std::string& folder,
                             const std::string& why) {
  std::string text = "The report " + document;
  if (!folder.empty() && document.compare(0, folder.size(), folder) != 0)
    text += " (in " + folder + ")";
  return text + " is not opened: " + why + ".";
}

std::string LastLines(const std::string& text, int count) {
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
  std::size_t begin = end;
  for (int lines = 0; begin > 0; --begin) {
    if (text[begin - 1] == '\n' && ++lines == count) break;
  }
  return text.substr(begin, end - begin);
}

void RunHandler(TForm1* form, FormEvent event) {
  switch (event) {
    case FormEvent::Edit1DblClick:
      form->Edit1DblClick();
      break;
    case FormEvent::Edit2DblClick:
      form->Edit2DblClick();
      break;
    case FormEvent::Edit3Change:
      form->Edit3Change();
      break;
    case FormEvent::Button1Click:
      form->Button1Click();
      break;
    case FormEvent::Button2Click:
      form->Button2Click();
      break;
    case FormEvent::None:
      break;
  }
}

std::string BaseName(const std::string& text) {
  std::size_t dot = text.find('.');
  return dot == std::string::npos ? std::string() : text.substr(0, dot);
}

std::string TrimControls(const std::string& text) {
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::size_t begin = 0, end = text.size();
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

void SplitFileName(const std::string& full, const char* separators, std::string* dir,
                   std::string* name) {
  std::size_t cut = full.find_last_of(separators);
  if (cut == std::string::npos) {
    dir->clear();
    *name = full;
  } else {
    *dir = full.substr(0, cut + 1);
    *name = full.substr(cut + 1);
  }
}

std::string PageName(const std::string& report, const char* separators) {
  // A slash ends a folder on every platform's file calls.
  const std::size_t cut = report.find_last_of(std::string(separators) + "/");
  const std::size_t start = cut == std::string::npos ? 0 : cut + 1;
  if (start >= report.size()) return std::string();
  const std::size_t dot = report.rfind('.');
  const std::size_t end = dot != std::string::npos && dot >= start ? dot : report.size();
  return report.substr(0, end) + ".html";
}

std::string InFolder(const std::string& folder, const std::string& name, const char* separators) {
  if (name.empty() || std::strchr(separators, name[0]) != nullptr || name[0] == '/') return name;
  // Where a colon ends a drive, "C:..." is not relative to the folder.
  if (std::strchr(separators, ':') != nullptr && name.find(':') != std::string::npos) return name;
  return folder + name;
}

bool WrittenSince(const std::string& path, std::time_t since) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == S_IFREG && st.st_mtime >= since;
}

TForm1::TForm1(FormControls* controls, FileOpenDialog* dialog, ScriptRunner* runner,
               DocumentOpener* opener, const char* separators)
    : controls_(controls),
      dialog_(dialog),
      runner_(runner),
      opener_(opener),
      separators_(separators) {}

void TForm1::LeaveModal() {
  if (--modal_ > 0 || !ended_while_modal_) return;
  ended_while_modal_ = false;
  RunEnded(pending_);
}

void TForm1::Edit1DblClick() {
  EnterModal();
  const bool picked = dialog_->Execute(kNetlistFilter);
  if (picked) {
    std::string dir, name;
    SplitFileName(dialog_->FileName(), separators_, &dir, &name);
    controls_->SetText(Control::Edit1, name);
    NetlistDir = dir;
    controls_->SetFocus(Control::Edit2);
  }
  LeaveModal();
}

void TForm1::Edit2DblClick() {
  EnterModal();
  if (dialog_->Execute(kWireListFilter)) {
    std::string dir, name;
    SplitFileName(dialog_->FileName(), separators_, &dir, &name);
    controls_->SetText(Control::Edit2, name);
  }
  LeaveModal();
}

void TForm1::Edit3Change() { ReportName = TrimControls(controls_->Text(Control::Edit3)); }

void TForm1::Button1Click() {
  if (running_ || closing_) return;  // one run at a time
  if (controls_->Text(Control::Edit3).empty()) ReportName = kDefaultReportName;
  if (controls_->Text(Control::Edit3) == kDefaultReportName) ReportName = kDefaultReportName;
  NetlistBase = BaseName(controls_->Text(Control::Edit1));
  WireListBase = BaseName(controls_->Text(Control::Edit2));

  // The list ends at the first empty name.
  std::vector<std::string> args;
  for (const std::string* name : {&NetlistBase, &WireListBase, &ReportName}) {
    if (name->empty()) break;
    args.push_back(*name);
  }
  run_report_ = ReportName;
  run_dir_ = NetlistDir;
  running_ = true;
  controls_->SetEnabled(Control::Button1, false);
  controls_->SetText(Control::Status, kRunningText);
  controls_->SetBusy(true);
  runner_->Start(args, [this](const ScriptOutcome& outcome) { RunEnded(outcome); });
}

void TForm1::EndRun() {
  running_ = false;
  controls_->SetBusy(false);
  controls_->SetText(Control::Status, "");
  controls_->SetEnabled(Control::Button1, true);
}

void TForm1::RunEnded(const ScriptOutcome& outcome) {
  if (modal_ > 0) {
    pending_ = outcome;
    ended_while_modal_ = true;
    return;
  }
  EndRun();
  if (closing_) {
    controls_->CloseWindow();
    return;
  }
  // A run that failed shows why, and no report: not a missing one, nor one
  // left by an earlier run.
  if (!outcome.Succeeded()) {
    controls_->ShowMessage(FailureMessage(outcome));
    return;
  }
  // Read only now: the box may have been changed while the script ran.
  if (!controls_->Checked(Control::CheckBox1)) return;
  ShowReport(outcome);
}

void TForm1::ShowReport(const ScriptOutcome& outcome) {
  std::string document = run_report_;
  // The page, where the script wrote one in this run, rather than the report.
  const std::string page = PageName(run_report_, separators_);
  if (!page.empty()) {
    const std::string found = InFolder(outcome.folder, page, separators_);
    if (WrittenSince(found, outcome.started)) document = found;
  }
  std::string why;
  if (!opener_->Open(document, run_dir_, &why))
    controls_->ShowMessage(NotOpenedMessage(document, outcome.folder, why));
}

void TForm1::Button2Click() {
  bool can_close = true;
  FormCloseQuery(&can_close);
  if (can_close) controls_->CloseWindow();
}

void TForm1::FormCloseQuery(bool* can_close) {
  *can_close = !running_;
  if (running_ && !closing_) {
    EnterModal();
    const bool stop = controls_->Ask(kStopQuestion);
    if (stop) closing_ = true;
    if (ended_while_modal_ && stop) {
      // The run ended while the question was open: nothing is left to stop.
      ended_while_modal_ = false;
      --modal_;
      EndRun();
      *can_close = true;
      return;
    }
    LeaveModal();
    if (stop && running_) {
      controls_->SetText(Control::Status, kStoppingText);
      runner_->Stop();
    }
  }
}

}  // namespace corvane4
