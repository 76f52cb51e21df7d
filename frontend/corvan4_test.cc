#include "corvan4.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "form_description.h"
#include "form_test_doubles.h"

namespace corvane4 {
namespace {

/// The window's controls as plain values, starting as the description says.
class FakeControls : public FormControls {
 public:
  FakeControls() {
    for (int i = 0; i < kControlCount; ++i) text[kControls[i].id] = kControls[i].text;
    checked = true;
    focus = Control::Edit1;
  }
  std::string Text(Control c) const override { return text.at(c); }
  void SetText(Control c, const std::string& t) override { text[c] = t; }
  void SetFocus(Control c) override { focus = c; }
  bool Checked(Control) const override { return checked; }
  void CloseWindow() override { closed = true; }
  void ShowMessage(const std::string& message) override { messages.push_back(message); }

  std::map<Control, std::string> text;
  std::vector<std::string> messages;
  bool checked;
  Control focus;
  bool closed = false;
};

struct Fixture {
  FakeControls controls;
  FakeDialog dialog;
  Recorder recorder;
  TForm1 form{&controls, &dialog, &recorder, &recorder, "\\:"};
};

struct RunCase {
  const char* reason;
  const char* edit1;
  const char* edit2;
  const char* edit3;
  bool edit3_typed;  // the user changed Edit3, so Edit3Change ran
  bool checked;
  std::vector<std::string> args;
  bool opens;
  const char* document;
  const char* netlist_base;
  const char* wirelist_base;
};

TEST(TForm1, Button1ClickRunsTheScriptAndOpensTheReport) {
  const RunCase cases[] = {
      {"typical run", "cpu.alt", "cpu.wrl", "Corvan.rep", false, true,
       {"cpu", "cpu", "Corvan.rep"}, true, "Corvan.rep", "cpu", "cpu"},
      {"the cut is at the first dot", "cpu.rev2.alt", "b.x.wrl", "Corvan.rep", false, true,
       {"cpu", "b", "Corvan.rep"}, true, "Corvan.rep", "cpu", "b"},
      {"no dot: no netlist base, so no arguments at all", "cpu", "cpu.wrl", "Corvan.rep", false,
       true, {}, true, "Corvan.rep", "", "cpu"},
      {"a name beginning with a dot has an empty base", "cpu.alt", ".wrl", "Corvan.rep", false,
       true, {"cpu"}, true, "Corvan.rep", "cpu", ""},
      {"the initial texts are passed as they are", " *.net", "*.wrl", "Corvan.rep", false, true,
       {" *", "*", "Corvan.rep"}, true, "Corvan.rep", " *", "*"},
      {"Edit3 emptied: the default name", "a.alt", "b.wrl", "", true, true,
       {"a", "b", "Corvan.rep"}, true, "Corvan.rep", "a", "b"},
      {"Edit3 of blanks only: two arguments, empty document", "a.alt", "b.wrl", "   ", true, true,
       {"a", "b"}, true, "", "a", "b"},
      {"Edit3 trimmed", "a.alt", "b.wrl", "  my.rep  ", true, true, {"a", "b", "my.rep"}, true,
       "my.rep", "a", "b"},
      {"a blank inside the report name stays", "a.alt", "b.wrl", "my report.rep", true, true,
       {"a", "b", "my report.rep"}, true, "my report.rep", "a", "b"},
      {"Edit3 typed back to the default", "a.alt", "b.wrl", "Corvan.rep", true, true,
       {"a", "b", "Corvan.rep"}, true, "Corvan.rep", "a", "b"},
      {"View Report unchecked: nothing opened", "a.alt", "b.wrl", "Corvan.rep", false, false,
       {"a", "b", "Corvan.rep"}, false, "", "a", "b"},
      {"a name with shell characters is one argument", "a;rm x.alt", "b c.wrl", "r&$(x).rep",
       true, true, {"a;rm x", "b c", "r&$(x).rep"}, true, "r&$(x).rep", "a;rm x",
       "b c"},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.reason);
    Fixture f;
    f.controls.text[Control::Edit1] = c.edit1;
    f.controls.text[Control::Edit2] = c.edit2;
    f.controls.text[Control::Edit3] = c.edit3;
    if (c.edit3_typed) f.form.Edit3Change();
    f.controls.checked = c.checked;
    f.form.Button1Click();
    ASSERT_EQ(1u, f.recorder.runs.size());
    EXPECT_EQ(c.args, f.recorder.runs[0]);
    if (c.opens) {
      ASSERT_EQ(1u, f.recorder.opened.size());
      EXPECT_EQ(c.document, f.recorder.opened[0].first);
      EXPECT_EQ("", f.recorder.opened[0].second);  // nothing picked: no folder
      EXPECT_EQ((std::vector<std::string>{"run", "open"}), f.recorder.events);
    } else {
      EXPECT_TRUE(f.recorder.opened.empty());
    }
    EXPECT_EQ(c.netlist_base, f.form.NetlistBase);
    EXPECT_EQ(c.wirelist_base, f.form.WireListBase);
    EXPECT_TRUE(f.controls.messages.empty());
  }
}

TEST(TForm1, AFailedRunShowsWhyAndOpensNoReport) {
  using Kind = ScriptOutcome::Kind;
  const struct {
    const char* reason;
    ScriptOutcome outcome;
    const char* message;
  } cases[] = {
      {"the script is found nowhere",
       {Kind::NotStarted, "corvan.sh", 0, "it is neither in the current folder nor along PATH"},
       "corvan.sh could not be started: it is neither in the current folder nor along PATH.\n\n"
       "The report is not opened."},
      {"a non-zero status with the end of the error stream",
       {Kind::Ended, "corvan.sh", 1, "corvan.sh: no netlist cpu.alt or cpu.net here"},
       "corvan.sh failed with status 1:\n\n"
       "corvan.sh: no netlist cpu.alt or cpu.net here\n\n"
       "The report is not opened."},
      {"a non-zero status alone, as on Windows", {Kind::Ended, "corvan.bat", 4, ""},
       "corvan.bat failed with status 4.\n\nThe report is not opened."},
      {"stopped by a signal", {Kind::Signalled, "corvan.sh", 9, "going"},
       "corvan.sh was stopped by signal 9:\n\ngoing\n\nThe report is not opened."},
      {"a name that cannot be passed", {Kind::NameRefused, "corvan.bat", 0, "100%"},
       "The name \"100%\" cannot be passed to corvan.bat: a double quote, a % or a control "
       "character would not reach it intact.\n\n"
       "The script is not started and the report is not opened."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    for (bool checked : {true, false}) {
      Fixture f;
      f.controls.text[Control::Edit1] = "cpu.alt";
      f.controls.text[Control::Edit2] = "cpu.wrl";
      f.controls.checked = checked;
      f.recorder.outcome = c.outcome;
      f.form.Button1Click();
      EXPECT_EQ(std::vector<std::string>{"run"}, f.recorder.events);
      EXPECT_EQ(std::vector<std::string>{c.message}, f.controls.messages);
    }
  }
}

TEST(TForm1, ASecondRunAfterAFailureOpensItsReport) {
  Fixture f;
  f.recorder.outcome = {ScriptOutcome::Kind::Ended, "corvan.sh", 1, ""};
  f.form.Button1Click();
  f.recorder.outcome = ScriptOutcome();
  f.form.Button1Click();
  EXPECT_EQ((std::vector<std::string>{"run", "run", "open"}), f.recorder.events);
  EXPECT_EQ(1u, f.controls.messages.size());
}

TEST(LastLines, KeepsTheEndOfTheText) {
  const struct {
    const char* text;
    int count;
    const char* expected;
  } cases[] = {
      {"", 3, ""},
      {"one\n", 3, "one"},
      {"one\ntwo\nthree\nfour\n", 2, "three\nfour"},
      {"one\ntwo\nthree", 2, "two\nthree"},
      {"one\ntwo\n\n\n", 1, "two"},
      {"one\r\ntwo\r\n", 5, "one\r\ntwo"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, LastLines(c.text, c.count)) << c.text;
}

TEST(TForm1, ViewReportIsReadAfterTheScriptHasEnded) {
  Fixture f;
  f.recorder.uncheck_while_running = &f.controls.checked;
  f.form.Button1Click();
  EXPECT_EQ(1u, f.recorder.runs.size());
  EXPECT_TRUE(f.recorder.opened.empty());
}

TEST(TForm1, NetlistPickSetsTheFolderAndMovesTheFocus) {
  Fixture f;
  f.dialog.answer = "D:\\boards\\cpu.alt";
  f.form.Edit1DblClick();
  EXPECT_EQ(std::vector<int>{1}, f.dialog.filter_indexes);
  EXPECT_EQ("cpu.alt", f.controls.text[Control::Edit1]);
  EXPECT_EQ("D:\\boards\\", f.form.NetlistDir);
  EXPECT_EQ(Control::Edit2, f.controls.focus);

  // A wire list from another folder changes Edit2 only.
  f.controls.focus = Control::Edit3;
  f.dialog.answer = "E:\\other\\board.wrl";
  f.form.Edit2DblClick();
  EXPECT_EQ((std::vector<int>{1, 2}), f.dialog.filter_indexes);
  EXPECT_EQ("board.wrl", f.controls.text[Control::Edit2]);
  EXPECT_EQ("D:\\boards\\", f.form.NetlistDir);
  EXPECT_EQ(Control::Edit3, f.controls.focus);

  // The run hands the netlist's folder to the opener.
  f.form.Button1Click();
  ASSERT_EQ(1u, f.recorder.opened.size());
  EXPECT_EQ("D:\\boards\\", f.recorder.opened[0].second);
}

TEST(TForm1, CancelledPicksChangeNothing) {
  Fixture f;
  f.dialog.answer = "C:cpu.alt";  // a drive colon ends the folder too
  f.form.Edit1DblClick();
  EXPECT_EQ("C:", f.form.NetlistDir);
  f.controls.focus = Control::Button1;
  const FakeControls before = f.controls;
  f.dialog.answer.clear();
  f.form.Edit1DblClick();
  f.form.Edit2DblClick();
  EXPECT_EQ(before.text, f.controls.text);
  EXPECT_EQ(Control::Button1, f.controls.focus);
  EXPECT_EQ("C:", f.form.NetlistDir);
}

TEST(TForm1, TypedNetlistKeepsTheFolder) {
  Fixture f;
  f.controls.text[Control::Edit1] = "typed.alt";
  f.form.Button1Click();
  EXPECT_EQ("", f.form.NetlistDir);
  EXPECT_EQ("", f.recorder.opened.at(0).second);
}

TEST(TForm1, Edit3ChangeTrimsBlanksAndControlCharacters) {
  const std::pair<const char*, const char*> cases[] = {
      {"  my.rep  ", "my.rep"}, {"\tmy.rep\r\n", "my.rep"}, {"a b.rep", "a b.rep"},
      {"    ", ""},             {"", ""},                   {"\x01x\x1f", "x"},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.controls.text[Control::Edit3] = c.first;
    f.form.Edit3Change();
    EXPECT_EQ(c.second, f.form.ReportName) << '"' << c.first << '"';
  }
}

TEST(TForm1, Button2ClickClosesTheWindow) {
  Fixture f;
  f.form.Button2Click();
  EXPECT_TRUE(f.controls.closed);
}

TEST(TForm1, APosixPickIsSplitAtTheLastSlashOnly) {
  FakeControls controls;
  FakeDialog dialog;
  Recorder recorder;
  TForm1 form(&controls, &dialog, &recorder, &recorder, "/");
  dialog.answer = "/home/me/boards/cpu:rev2\\a.alt";
  form.Edit1DblClick();
  EXPECT_EQ("cpu:rev2\\a.alt", controls.text[Control::Edit1]);
  EXPECT_EQ("/home/me/boards/", form.NetlistDir);
}

TEST(SplitFileName, AtTheLastSeparator) {
  std::string dir, name;
  SplitFileName("D:\\boards\\cpu.alt", "\\:/", &dir, &name);
  EXPECT_EQ("D:\\boards\\", dir);
  EXPECT_EQ("cpu.alt", name);
  SplitFileName("/home/me/boards/cpu.alt", "\\:/", &dir, &name);
  EXPECT_EQ("/home/me/boards/", dir);
  EXPECT_EQ("cpu.alt", name);
  SplitFileName("cpu.alt", "\\:/", &dir, &name);
  EXPECT_EQ("", dir);
  EXPECT_EQ("cpu.alt", name);
  SplitFileName("boards/cpu:rev2.alt", "/", &dir, &name);
  EXPECT_EQ("boards/", dir);
  EXPECT_EQ("cpu:rev2.alt", name);
}

}  // namespace
}  // namespace corvane4
