#include "corvan4.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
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
  void SetEnabled(Control c, bool on) override { enabled[c] = on; }
  void SetBusy(bool on) override { busy = on; }
  void CloseWindow() override {
    // As a window does: it asks the form first.
    bool can_close = true;
    if (form != nullptr) form->FormCloseQuery(&can_close);
    if (can_close) closed = true;
  }
  void ShowMessage(const std::string& message) override { messages.push_back(message); }
  bool Ask(const std::string& question) override {
    questions.push_back(question);
    if (while_asking) while_asking();
    return answer;
  }

  TForm1* form = nullptr;
  std::map<Control, std::string> text;
  std::map<Control, bool> enabled;
  bool busy = false;
  std::vector<std::string> messages;
  std::vector<std::string> questions;
  bool answer = false;
  std::function<void()> while_asking;
  bool checked;
  Control focus;
  bool closed = false;
};

struct Fixture {
  Fixture() { controls.form = &form; }
  FakeControls controls;
  FakeDialog dialog;
  Recorder recorder;
  TForm1 form{&controls, &dialog, &recorder, &recorder, "\\:"};
};

ScriptOutcome Outcome(ScriptOutcome::Kind kind, const char* script, int status,
                      const char* detail) {
  ScriptOutcome outcome;
  outcome.kind = kind;
  outcome.script = script;
  outcome.status = status;
  outcome.detail = detail;
  return outcome;
}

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
       Outcome(Kind::NotStarted, "corvan.sh", 0, "it is neither in the current folder nor along PATH"),
       "corvan.sh could not be started: it is neither in the current folder nor along PATH.\n\n"
       "The report is not opened."},
      {"a non-zero status with the end of the error stream",
       Outcome(Kind::Ended, "corvan.sh", 1, "corvan.sh: no netlist cpu.alt or cpu.net here"),
       "corvan.sh failed with status 1:\n\n"
       "corvan.sh: no netlist cpu.alt or cpu.net here\n\n"
       "The report is not opened."},
      {"a non-zero status alone, as on Windows", Outcome(Kind::Ended, "corvan.bat", 4, ""),
       "corvan.bat failed with status 4.\n\nThe report is not opened."},
      {"stopped by a signal", Outcome(Kind::Signalled, "corvan.sh", 9, "going"),
       "corvan.sh was stopped by signal 9:\n\ngoing\n\nThe report is not opened."},
      {"a name that cannot be passed", Outcome(Kind::NameRefused, "corvan.bat", 0, "100%"),
       "The name \"100%\" cannot be passed to corvan.bat: a double quote, a % or a control "
       "character would not reach it intact.\n\n"
       "The script is not started and the report is not opened."},
      {"stopped by the window", Outcome(Kind::Stopped, "corvan.sh", 0, ""),
       "The run of corvan.sh was stopped.\n\nThe report is not opened."},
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
  f.recorder.outcome = Outcome(ScriptOutcome::Kind::Ended, "corvan.sh", 1, "");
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

TEST(TForm1, WhileARunGoesOnTheWindowSaysSoAndTakesNoSecondRun) {
  Fixture f;
  f.recorder.hold = true;
  f.form.Button1Click();
  EXPECT_TRUE(f.form.Running());
  EXPECT_FALSE(f.controls.enabled[Control::Button1]);
  EXPECT_EQ("The comparison is running...", f.controls.text[Control::Status]);
  EXPECT_TRUE(f.controls.busy);
  f.form.Button1Click();
  EXPECT_EQ(1u, f.recorder.runs.size());

  f.recorder.Finish(ScriptOutcome());
  EXPECT_FALSE(f.form.Running());
  EXPECT_TRUE(f.controls.enabled[Control::Button1]);
  EXPECT_EQ("", f.controls.text[Control::Status]);
  EXPECT_FALSE(f.controls.busy);
  EXPECT_EQ((std::vector<std::string>{"run", "open"}), f.recorder.events);
}

TEST(TForm1, ARunShowsTheReportItWasToldOfThoughTheBoxesChange) {
  Fixture f;
  f.dialog.answer = "D:\\boards\\cpu.alt";
  f.form.Edit1DblClick();
  f.recorder.hold = true;
  f.form.Button1Click();
  f.controls.text[Control::Edit3] = "other.rep";
  f.form.Edit3Change();
  f.dialog.answer = "E:\\elsewhere\\b.alt";
  f.form.Edit1DblClick();
  f.recorder.Finish(ScriptOutcome());
  const std::vector<std::pair<std::string, std::string>> opened = {{"Corvan.rep", "D:\\boards\\"}};
  EXPECT_EQ(opened, f.recorder.opened);
}

TEST(TForm1, ExitDuringARunAsksAndStopsTheRunOnYes) {
  const char kQuestion[] = "A comparison is running.\n\nStop it and exit?";
  for (bool close_by_caption : {false, true}) {
    SCOPED_TRACE(close_by_caption ? "caption bar" : "Exit");
    auto exit = [&](Fixture& f) {
      if (close_by_caption) f.controls.CloseWindow();
      else f.form.Button2Click();
    };
    {
      // No: the run goes on and shows its report.
      Fixture f;
      f.recorder.hold = true;
      f.form.Button1Click();
      exit(f);
      EXPECT_EQ(std::vector<std::string>{kQuestion}, f.controls.questions);
      EXPECT_FALSE(f.controls.closed);
      EXPECT_EQ("The comparison is running...", f.controls.text[Control::Status]);
      f.recorder.Finish(ScriptOutcome());
      EXPECT_EQ((std::vector<std::string>{"run", "open"}), f.recorder.events);
      EXPECT_FALSE(f.controls.closed);
    }
    {
      // Yes: the run is stopped; the window closes once it is over, and
      // shows nothing of it.
      Fixture f;
      f.recorder.hold = true;
      f.controls.answer = true;
      f.form.Button1Click();
      exit(f);
      EXPECT_EQ((std::vector<std::string>{"run", "stop"}), f.recorder.events);
      EXPECT_EQ("Stopping the comparison...", f.controls.text[Control::Status]);
      EXPECT_FALSE(f.controls.closed);
      exit(f);  // asked again while it stops: no second question
      EXPECT_EQ(1u, f.controls.questions.size());
      EXPECT_FALSE(f.controls.closed);
      ScriptOutcome stopped;
      stopped.kind = ScriptOutcome::Kind::Stopped;
      f.recorder.Finish(stopped);
      EXPECT_TRUE(f.controls.closed);
      EXPECT_EQ((std::vector<std::string>{"run", "stop"}), f.recorder.events);
      EXPECT_TRUE(f.controls.messages.empty());
    }
  }
  // Without a run, no question.
  Fixture f;
  f.form.Button2Click();
  EXPECT_TRUE(f.controls.closed);
  EXPECT_TRUE(f.controls.questions.empty());
}

TEST(TForm1, ARunThatEndsWhileADialogIsOpenWaitsForIt) {
  for (bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "answered Yes" : "answered No");
    Fixture f;
    f.recorder.hold = true;
    f.controls.answer = stop;
    f.form.Button1Click();
    f.controls.while_asking = [&] {
      f.recorder.Finish(ScriptOutcome());
      EXPECT_TRUE(f.recorder.opened.empty());  // not while the question is open
    };
    f.form.Button2Click();
    // Yes: nothing is left to stop; the window closes and shows nothing.
    EXPECT_EQ(stop, f.controls.closed);
    EXPECT_EQ(stop ? 0u : 1u, f.recorder.opened.size());
    const std::vector<std::string> events =
        stop ? std::vector<std::string>{"run"} : std::vector<std::string>{"run", "open"};
    EXPECT_EQ(events, f.recorder.events);
  }
  Fixture f;
  f.recorder.hold = true;
  f.form.Button1Click();
  f.dialog.answer = "D:\\boards\\cpu.alt";
  f.dialog.while_open = [&] {
    f.recorder.Finish(ScriptOutcome());
    EXPECT_TRUE(f.recorder.opened.empty());
  };
  f.form.Edit1DblClick();
  EXPECT_EQ(1u, f.recorder.opened.size());
}

TEST(TForm1, AReportThatCannotBeOpenedIsNamedWithTheReason) {
  Fixture f;
  f.recorder.outcome.folder = "D:\\boards\\";
  f.recorder.open_fails = "there is no program to open it";
  f.form.Button1Click();
  EXPECT_EQ(std::vector<std::string>{"The report Corvan.rep (in D:\\boards\\) is not opened: "
                                     "there is no program to open it."},
            f.controls.messages);
}

TEST(PageName, TheReportsNameWithHtmlForItsExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"Corvan.rep", "Corvan.html"},
      {"out\\cpu.v2.rep", "out\\cpu.v2.html"},
      {"out.d\\report", "out.d\\report.html"},  // no extension in the last component
      {"out.d/report", "out.d/report.html"},
      {"C:report.txt", "C:report.html"},
      {"r.html", "r.html"},
      {".rep", ".html"},
      {"", ""},
      {"out\\", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.second, PageName(c.first, "\\:")) << c.first;
  EXPECT_EQ("a:b.d/report.html", PageName("a:b.d/report", "/"));
  EXPECT_EQ("a\\b.html", PageName("a\\b.rep", "/"));
}

TEST(InFolder, RelativeNamesAreJoinedToTheFolder) {
  EXPECT_EQ("D:\\b\\r.html", InFolder("D:\\b\\", "r.html", "\\:"));
  EXPECT_EQ("E:\\x\\r.html", InFolder("D:\\b\\", "E:\\x\\r.html", "\\:"));
  EXPECT_EQ("\\x\\r.html", InFolder("D:\\b\\", "\\x\\r.html", "\\:"));
  EXPECT_EQ("/b/a:r.html", InFolder("/b/", "a:r.html", "/"));
  EXPECT_EQ("/x/r.html", InFolder("/b/", "/x/r.html", "/"));
}

/// A folder of its own for files the run leaves.
class RunFolder {
 public:
  RunFolder() {
    path_ = std::filesystem::temp_directory_path() /
            ("corvane4-page-" + std::to_string(std::time(nullptr)) + "-" +
             std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(path_);
  }
  ~RunFolder() { std::filesystem::remove_all(path_); }
  std::string Folder() const { return (path_ / "").string(); }
  void Write(const std::string& name, std::chrono::seconds age) const {
    std::ofstream(path_ / name) << "x";
    const auto written = std::filesystem::last_write_time(path_ / name);
    std::filesystem::last_write_time(path_ / name, written - age);
  }

 private:
  std::filesystem::path path_;
};

TEST(TForm1, APageWrittenByTheRunIsOpenedRatherThanTheReport) {
  using std::chrono::seconds;
  const struct {
    const char* reason;
    const char* report;
    const char* page;  // written in the folder before the run ends; null: none
    seconds age;       // how long before the run's start it was written
    const char* opened;  // relative to the folder where it is the page
    bool page_opened;
  } cases[] = {
      {"a page of this run", "Corvan.rep", "Corvan.html", seconds(0), "Corvan.html", true},
      {"a page of an earlier run", "Corvan.rep", "Corvan.html", seconds(3600), "Corvan.rep", false},
      {"no page", "Corvan.rep", nullptr, seconds(0), "Corvan.rep", false},
      {"a report without extension", "board", "board.html", seconds(0), "board.html", true},
      {"a page of another name", "my.rep", "Corvan.html", seconds(0), "my.rep", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    RunFolder folder;
    Fixture f;
    f.controls.text[Control::Edit3] = c.report;
    f.form.Edit3Change();
    f.recorder.hold = true;
    f.form.Button1Click();
    ScriptOutcome ended;
    ended.folder = folder.Folder();
    ended.started = std::time(nullptr);
    if (c.page != nullptr) folder.Write(c.page, c.age);
    f.recorder.Finish(ended);
    ASSERT_EQ(1u, f.recorder.opened.size());
    EXPECT_EQ(c.page_opened ? folder.Folder() + c.opened : std::string(c.opened),
              f.recorder.opened[0].first);
  }
  // Nothing is opened with View Report unchecked, page or not.
  RunFolder folder;
  Fixture f;
  f.controls.checked = false;
  f.recorder.outcome.folder = folder.Folder();
  folder.Write("Corvan.html", seconds(0));
  f.form.Button1Click();
  EXPECT_TRUE(f.recorder.opened.empty());
}

TEST(LayOutForm, TheBoxesMoveRightOnlyWhereALabelsTextNeedsTheRoom) {
  // The labels' widths as measured; every other control's text is not measured.
  auto layout_for = [](int label1, int label2, int label3) {
    return LayOutForm([=](int i) {
      switch (kControls[i].id) {
        case Control::Label1: return label1;
        case Control::Label2: return label2;
        case Control::Label3: return label3;
        default: return 0;
      }
    });
  };
  auto left_of = [](const FormLayout& layout, Control id) {
    for (int i = 0; i < kControlCount; ++i)
      if (kControls[i].id == id) return layout.controls[static_cast<std::size_t>(i)];
    return Placement{-1, -1, -1, -1};
  };
  const struct {
    const char* reason;
    int label1, label2, label3;
    int client_width, label3_width, edit_left, run_left, exit_left, status_width;
  } cases[] = {
      // clang-format off
      {"the stored fonts",                  84,  86,  98, 273,  98, 120, 200, 120, 241},
      {"narrower texts",                    70,  70,  80, 273,  98, 120, 200, 120, 241},
      {"wider than stored, within the room", 95,  86, 104, 273, 104, 120, 200, 120, 241},
      {"one pixel past the room",           84,  86, 105, 274, 105, 121, 201, 121, 242},
      {"Report Filename : at 121 px",       90,  92, 121, 290, 121, 137, 217, 137, 258},
      {"the widest label is not the last", 130,  92, 121, 299, 121, 146, 226, 146, 267},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const FormLayout layout = layout_for(c.label1, c.label2, c.label3);
    EXPECT_EQ(c.client_width, layout.client_width);
    EXPECT_EQ(181, layout.client_height);
    EXPECT_EQ(c.label3_width, left_of(layout, Control::Label3).width);
    EXPECT_EQ(16, left_of(layout, Control::Label3).left);
    for (Control box : {Control::Edit1, Control::Edit2, Control::Edit3}) {
      EXPECT_EQ(c.edit_left, left_of(layout, box).left);
      EXPECT_EQ(129, left_of(layout, box).width);
    }
    EXPECT_EQ(c.run_left, left_of(layout, Control::Button1).left);
    EXPECT_EQ(c.exit_left, left_of(layout, Control::Button2).left);
    EXPECT_EQ(16, left_of(layout, Control::CheckBox1).left);
    EXPECT_EQ(97, left_of(layout, Control::CheckBox1).width);
    EXPECT_EQ(c.status_width, left_of(layout, Control::Status).width);
  }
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
