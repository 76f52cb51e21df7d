#include "corvan4.h"

#include <cstring>

namespace corvane4 {

const char kDefaultReportName[] = "Corvan.rep";

namespace {
constexpr int kNetlistFilter = 1;   // "Orcad NetList "
constexpr int kWireListFilter = 2;  // "Pcad WireList"
}  // namespace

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
  runner_->RunAndWait(args);

  // Read only now: the box may have been changed while the script ran.
  if (!controls_->Checked(Control::CheckBox1)) return;
  opener_->Open(ReportName, NetlistDir);
}

void TForm1::Button2Click() { controls_->CloseWindow(); }

}  // namespace corvane4
