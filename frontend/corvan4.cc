#include "corvan4.h"

#include <cstring>
#include <string>

namespace corvane4 {

const char kDefaultReportName[] = "Corvan.rep";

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
    case ScriptOutcome::Kind::Signalled:
    case ScriptOutcome::Kind::Ended: {
      std::string text = script + (outcome.kind == ScriptOutcome::Kind::Ended
                                       ? " failed with status "
                                       : " was stopped by signal ") +
                         std::to_string(outcome.status);
      text += outcome.detail.empty() ? std::string(".") : ":\n\n" + outcome.detail;
      return text + kNoReport;
    }
  }
  return std::string();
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
    case FormEvent::Edit1DblClick: form->Edit1DblClick(); break;
    case FormEvent::Edit2DblClick: form->Edit2DblClick(); break;
    case FormEvent::Edit3Change: form->Edit3Change(); break;
    case FormEvent::Button1Click: form->Button1Click(); break;
    case FormEvent::Button2Click: form->Button2Click(); break;
    case FormEvent::None: break;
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

TForm1::TForm1(FormControls* controls, FileOpenDialog* dialog, ScriptRunner* runner,
               DocumentOpener* opener, const char* separators)
    : controls_(controls),
      dialog_(dialog),
      runner_(runner),
      opener_(opener),
      separators_(separators) {}

void TForm1::Edit1DblClick() {
  if (!dialog_->Execute(kNetlistFilter)) return;
  std::string dir, name;
  SplitFileName(dialog_->FileName(), separators_, &dir, &name);
  controls_->SetText(Control::Edit1, name);
  NetlistDir = dir;
  controls_->SetFocus(Control::Edit2);
}

void TForm1::Edit2DblClick() {
  if (!dialog_->Execute(kWireListFilter)) return;
  std::string dir, name;
  SplitFileName(dialog_->FileName(), separators_, &dir, &name);
  controls_->SetText(Control::Edit2, name);
}

void TForm1::Edit3Change() { ReportName = TrimControls(controls_->Text(Control::Edit3)); }

void TForm1::Button1Click() {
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
  const ScriptOutcome outcome = runner_->RunAndWait(args);
  // A run that failed shows why, and no report: not a missing one, nor one
  // left by an earlier run.
  if (!outcome.Succeeded()) {
    controls_->ShowMessage(FailureMessage(outcome));
    return;
  }

  // Read only now: the box may have been changed while the script ran.
  if (!controls_->Checked(Control::CheckBox1)) return;
  opener_->Open(ReportName, NetlistDir);
}

void TForm1::Button2Click() { controls_->CloseWindow(); }

}  // namespace corvane4
