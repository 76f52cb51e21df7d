// The Qt window: built from the description, its keys and events, and one
// whole run through the real script and tools.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <sstream>
#include <thread>

#include "testsupport/cli_harness.h"
#include "desktop_platform.h"
#include "example_report.h"
#include "form_test_doubles.h"
#include "form-qt.h"

namespace corvane4 {
namespace {

/// Serves the window's events until `test` holds; false after `ms`.
template <typename Test>
bool WaitUntil(Test test, int ms = 20000) {
  for (int waited = 0; !test(); waited += 10) {
    if (waited >= ms) return false;
    QTest::qWait(10);
  }
  return true;
}

class QtFormTest : public testing::Test {
 protected:
  QtFormTest() : window(&dialog, &recorder, &recorder) {
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  template <typename T>
  T* Find(const char* name) {
    T* widget = window.findChild<T*>(name);
    EXPECT_NE(nullptr, widget) << name;
    return widget;
  }

  FakeDialog dialog;
  Recorder recorder;
  QtForm window;
};

TEST_F(QtFormTest, WindowAndControlsAsDescribed) {
  EXPECT_EQ("Corvane 1.0", window.windowTitle());
  EXPECT_EQ(QSize(273, 181), window.size());
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
  const Qt::WindowFlags flags = window.windowFlags();
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_EQ(QPalette::Button, window.backgroundRole());
  EXPECT_EQ("MS Sans Serif", window.font().family());
  EXPECT_EQ(11, window.font().pixelSize());
  EXPECT_TRUE(window.windowIcon().availableSizes().contains(QSize(32, 32)));

  const struct {
    const char* name;
    int left, top, width, height;
    const char* text;
    const char* font;
    int pixels;
    bool bold;
  } rows[] = {
      // clang-format off
      {"Label1",     16,  32,  84, 15, "Orcad NetList :",   "Arial",         12, true},
      {"Label2",     16,  68,  86, 15, "Pcad WireList :",   "Arial",         12, true},
      {"Label3",     16, 104,  98, 15, "Report Filename :", "Arial",         12, true},
      {"Edit1",     120,  28, 129, 22, " *.net",            "Arial",         11, true},
      {"Edit2",     120,  64, 129, 22, "*.wrl",             "Arial",         11, true},
      {"Edit3",     120, 100, 129, 22, "Corvan.rep",        "Arial",         11, true},
      {"Button1",   200, 136,  49, 25, "Run",               "Arial",         13, true},
      {"CheckBox1",  16, 136,  97, 17, "View Report",       "MS Sans Serif", 11, false},
      {"Button2",   120, 136,  49, 25, "Exit",              "Arial",         13, true},
      // clang-format on
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QWidget* widget = Find<QWidget>(row.name);
    ASSERT_NE(nullptr, widget);
    const QRect at = widget->geometry();
    EXPECT_EQ(QPoint(row.left, row.top), at.topLeft());
    EXPECT_EQ(row.height, at.height());
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      // As wide as its text where the stored width is too narrow for it.
      EXPECT_EQ(std::max(row.width, label->sizeHint().width()), at.width());
      EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), at.width());
    } else {
      EXPECT_EQ(row.width, at.width());
    }
    QString text;
    if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) text = edit->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
    EXPECT_EQ(QString(row.text), text);
    EXPECT_EQ(row.pixels, widget->font().pixelSize());
    EXPECT_EQ(row.bold, widget->font().bold());
    EXPECT_EQ(QString(row.font), widget->font().family());
  }
  EXPECT_TRUE(Find<QCheckBox>("CheckBox1")->isChecked());
  EXPECT_EQ(Find<QWidget>("Edit1"), QApplication::focusWidget());
  EXPECT_FALSE(Find<QPushButton>("Button1")->isDefault());
  EXPECT_FALSE(Find<QPushButton>("Button2")->autoDefault());
  // The initial text of Edit3 is no change: the report name stays unset.
  EXPECT_EQ("", window.form().ReportName);
}

TEST_F(QtFormTest, TabOrderFollowsTheDescription) {
  const char* order[] = {"Edit1", "Edit2", "Edit3", "Button1", "CheckBox1", "Button2", "Edit1"};
  Find<QWidget>("Edit1")->setFocus();
  for (int i = 0; i + 1 < 7; ++i) {
    SCOPED_TRACE(order[i]);
    ASSERT_EQ(Find<QWidget>(order[i]), QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  EXPECT_EQ(Qt::NoFocus, Find<QWidget>("Label1")->focusPolicy());
}

TEST_F(QtFormTest, EnterAndEscapePressNothing) {
  for (const char* name : {"Edit1", "Edit2", "Edit3", "Button1", "CheckBox1", "Button2"}) {
    SCOPED_TRACE(name);
    QWidget* widget = Find<QWidget>(name);
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_Return);
    QTest::keyClick(widget, Qt::Key_Enter);
    QTest::keyClick(widget, Qt::Key_Escape);
  }
  EXPECT_TRUE(recorder.runs.empty());
  EXPECT_TRUE(window.isVisible());
}

TEST_F(QtFormTest, DoubleClicksOpenTheDialog) {
  dialog.answer = "/boards/cpu.alt";
  QTest::mouseDClick(Find<QLineEdit>("Edit1"), Qt::LeftButton);
  EXPECT_EQ(std::vector<int>{1}, dialog.filter_indexes);
  EXPECT_EQ("cpu.alt", Find<QLineEdit>("Edit1")->text());
  EXPECT_EQ("/boards/", window.form().NetlistDir);
  EXPECT_EQ(Find<QWidget>("Edit2"), QApplication::focusWidget());

  dialog.answer.clear();  // cancelled: nothing changes
  QTest::mouseDClick(Find<QLineEdit>("Edit2"), Qt::LeftButton);
  EXPECT_EQ((std::vector<int>{1, 2}), dialog.filter_indexes);
  EXPECT_EQ("*.wrl", Find<QLineEdit>("Edit2")->text());
  QTest::mouseDClick(Find<QLineEdit>("Edit3"), Qt::LeftButton);
  EXPECT_EQ(2u, dialog.filter_indexes.size());
}

TEST_F(QtFormTest, TypingIntoEdit3KeepsTheTrimmedName) {
  QLineEdit* edit3 = Find<QLineEdit>("Edit3");
  edit3->setFocus();
  edit3->selectAll();
  QTest::keyClicks(edit3, "  my.rep  ");
  EXPECT_EQ("my.rep", window.form().ReportName);
  QTest::mouseClick(Find<QPushButton>("Button1"), Qt::LeftButton);
  ASSERT_EQ(1u, recorder.runs.size());
  EXPECT_EQ((std::vector<std::string>{" *", "*", "my.rep"}), recorder.runs[0]);
  ASSERT_EQ(1u, recorder.opened.size());
  EXPECT_EQ("my.rep", recorder.opened[0].first);
}

TEST_F(QtFormTest, ExitAndTheCaptionBarCloseBothEndTheWindow) {
  QTest::mouseClick(Find<QPushButton>("Button2"), Qt::LeftButton);
  EXPECT_FALSE(window.isVisible());
  window.show();
  window.close();  // as the caption bar's close button does
  EXPECT_FALSE(window.isVisible());
}

TEST(QtFileOpenDialog, OffersEveryKindTheScriptTakesInBothCases) {
  QtFileOpenDialog dialog(nullptr);
  const QStringList expected = {
      "Orcad NetList (*.net *.NET *.alt *.ALT)",  // Qt drops the blank before "("
      "Wire list or board file (*.wrl *.WRL *.d356 *.D356 *.ipc *.IPC)",
      "Pcad WireList (*.wrl *.WRL)",
      "IPC-D-356 board file (*.d356 *.D356 *.ipc *.IPC)",
      "All files (*)",
  };
  EXPECT_EQ(expected, dialog.dialog()->nameFilters());
  // Each pick shows the entry that the form asks for.
  for (int index : {1, 2}) {
    QString shown;
    QTimer::singleShot(50, [&] {
      shown = dialog.dialog()->selectedNameFilter();
      dialog.dialog()->reject();
    });
    EXPECT_FALSE(dialog.Execute(index));
    EXPECT_EQ(expected[index - 1], shown);
  }
}

TEST(QtFormLayout, LabelsWiderThanTheirRoomMoveTheBoxesAndWidenTheWindow) {
  // A font wider than the stored one stands in for Arial.
  QFont::removeSubstitutions("Arial");
  QFont::insertSubstitution("Arial", "DejaVu Sans");
  {
    QtForm window;
    window.show();
    auto right_of = [&](const char* name) {
      QWidget* w = window.findChild<QWidget*>(name);
      return w->geometry().left() + w->sizeHint().width();
    };
    const int needed = std::max({right_of("Label1"), right_of("Label2"), right_of("Label3")});
    ASSERT_GT(needed, 120) << "the stand-in font is not wider than the room";
    const int shift = needed - 120;
    EXPECT_EQ(QSize(273 + shift, 181), window.size());
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Button2"})
      EXPECT_EQ(120 + shift, window.findChild<QWidget*>(name)->x()) << name;
    EXPECT_EQ(200 + shift, window.findChild<QWidget*>("Button1")->x());
    EXPECT_EQ(16, window.findChild<QWidget*>("CheckBox1")->x());
    for (const char* name : {"Label1", "Label2", "Label3"}) {
      const QRect label = window.findChild<QWidget*>(name)->geometry();
      EXPECT_LE(label.left() + label.width(), 120 + shift) << name;
    }
  }
  QFont::removeSubstitutions("Arial");
  InstallFontSubstitutes();
}

/// A run through the real script and tools: they are on PATH, and the boards'
/// folder is the current one, as a pick in it leaves it.
class QtFormRun : public testing::Test {
 protected:
  QtFormRun() : old_path_(getenv("PATH")) {
    EXPECT_EQ(0, symlink(FENMARK_EXE, (bin / "fenmark").c_str()));
    EXPECT_EQ(0, symlink(BRAX_EXE, (bin / "brax").c_str()));
    EXPECT_EQ(0, symlink(CORVAN_SCRIPT, (bin / "corvan.sh").c_str()));
    setenv("PATH", (bin.path() + ":" + old_path_).c_str(), 1);
    EXPECT_NE(nullptr, getcwd(old_cwd_, sizeof old_cwd_));
    EXPECT_EQ(0, chdir(boards.path().c_str()));
  }
  ~QtFormRun() override {
    EXPECT_EQ(0, chdir(old_cwd_));
    setenv("PATH", old_path_.c_str(), 1);
  }
  void CopyExample(const char* name) {
    testsupport::WriteFile(boards / name, testsupport::ReadFile(std::string(EXAMPLES_DIR) + "/" + name));
  }

  testsupport::TempDir bin, boards;

 private:
  std::string old_path_;
  char old_cwd_[4096] = {};
};

TEST_F(QtFormRun, RunsTheScriptWithTheRealToolsAndOpensTheReport) {
  // The opener replaced by a recorder.
  const std::string record = boards / "opened.txt";
  testsupport::WriteFile(bin / "xdg-open",
                         "#!/bin/sh\nprintf '%s|%s\\n' \"$PWD\" \"$1\" > \"" + record + "\"\n");
  chmod((bin / "xdg-open").c_str(), 0755);
  CopyExample("cpu.alt");
  CopyExample("cpu.wrl");
  const std::string board_list = testsupport::ReadFile(boards / "cpu.wrl");
  {
    FakeDialog dialog;
    QtForm window(&dialog);  // the real script runner and opener
    window.show();
    dialog.answer = boards / "cpu.alt";
    QTest::mouseDClick(window.findChild<QLineEdit*>("Edit1"), Qt::LeftButton);
    window.findChild<QLineEdit*>("Edit2")->setText("cpu.wrl");
    QTest::mouseClick(window.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return !window.form().Running(); }));
  }
  for (int i = 0; i < 100 && !testsupport::Exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

  EXPECT_EQ(boards.path() + "|Corvan.rep\n", testsupport::ReadFile(record));
  ExpectExampleReport(EXAMPLES_DIR, boards / "Corvan.rep");
  EXPECT_EQ(board_list, testsupport::ReadFile(boards / "cpu.wrl"));  // never overwritten
}

/// Closes each message box that the window shows and keeps its text; answers
/// each question with the next of `answers` (No when none is left).
class MessageCatcher {
 public:
  MessageCatcher() {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || box->isHidden()) return;
      caught.push_back({box->objectName().toStdString(), box->text().toStdString()});
      if (box->objectName() != "StopQuestion") {
        box->accept();
        return;
      }
      const bool yes = !answers.empty() && answers.front();
      if (!answers.empty()) answers.erase(answers.begin());
      box->done(yes ? QMessageBox::Yes : QMessageBox::No);
    });
    timer_.start();
  }
  std::vector<std::pair<std::string, std::string>> caught;  // object name, text
  std::vector<bool> answers;

 private:
  QTimer timer_;
};

TEST_F(QtFormRun, AFailedScriptShowsItsMessageAndOpensNoReport) {
  // A report of an earlier run, which must not be shown as this run's.
  testsupport::WriteFile(boards / "Corvan.rep", "an earlier report\r\n");
  CopyExample("cpu.wrl");
  Recorder opener;
  MessageCatcher messages;
  {
    FakeDialog dialog;
    QtForm window(&dialog, nullptr, &opener);  // the real script runner
    window.show();
    window.findChild<QLineEdit*>("Edit1")->setText("cpu.alt");  // there is no cpu.alt
    window.findChild<QLineEdit*>("Edit2")->setText("cpu.wrl");
    QTest::mouseClick(window.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return !messages.caught.empty(); }));
  }

  const std::vector<std::pair<std::string, std::string>> expected = {
      {"RunFailedMessage",
       "corvan.sh failed with status 1:\n\n"
       "corvan.sh: no netlist in \"" + boards.path() +
           "\": tried \"cpu.alt\", \"cpu.ALT\", \"cpu.net\", \"cpu.NET\", \"cpu.kicad.net\", "
           "\"cpu.KICAD.NET\"\n\n"
           "The report is not opened."}};
  EXPECT_EQ(expected, messages.caught);
  EXPECT_TRUE(opener.opened.empty());
  EXPECT_EQ("an earlier report\r\n", testsupport::ReadFile(boards / "Corvan.rep"));
}

/// True while process `pid` runs (not one that waits to be collected).
bool Alive(pid_t pid) {
  const std::string stat = "/proc/" + std::to_string(pid) + "/stat";
  if (!testsupport::Exists(stat)) return false;
  const std::string line = testsupport::ReadFile(stat);
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

/// The pids that the script wrote, one a line, once there are `count`.
std::vector<pid_t> WaitForPids(const std::string& file, std::size_t count) {
  std::vector<pid_t> pids;
  WaitUntil([&] {
    pids.clear();
    std::istringstream in(testsupport::Exists(file) ? testsupport::ReadFile(file) : "");
    for (long pid; in >> pid;) pids.push_back(static_cast<pid_t>(pid));
    return pids.size() >= count;
  });
  return pids;
}

/// A script that runs until it is stopped: itself and two programs.
const char kSleepingScript[] =
    "echo $$ >> pids\n"
    "sleep 300 & echo $! >> pids\n"
    "sleep 301 & echo $! >> pids\n"
    "wait\n";

/// Counts the paint events of a widget.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST_F(QtFormRun, TheWindowAnswersWhileTheScriptRunsAndExitStopsTheWholeRun) {
  testsupport::WriteFile(boards / "corvan.sh", kSleepingScript);
  Recorder opener;
  MessageCatcher messages;
  FakeDialog dialog;
  QtForm window(&dialog, nullptr, &opener);  // the real script runner
  window.show();
  auto* run = window.findChild<QPushButton*>("Button1");
  auto* status = window.findChild<QLabel*>("Status");
  ASSERT_NE(nullptr, status);
  EXPECT_EQ("", status->text());
  QTest::mouseClick(run, Qt::LeftButton);  // returns while the script runs
  const std::vector<pid_t> pids = WaitForPids(boards / "pids", 3);
  ASSERT_EQ(3u, pids.size());
  for (pid_t pid : pids) EXPECT_TRUE(Alive(pid)) << pid;

  // The window says so, paints and takes input.
  EXPECT_FALSE(run->isEnabled());
  EXPECT_EQ("The comparison is running...", status->text());
  EXPECT_EQ(Qt::BusyCursor, window.cursor().shape());
  PaintCounter counter;
  window.installEventFilter(&counter);
  window.update();
  EXPECT_TRUE(WaitUntil([&] { return counter.paints > 0; }, 5000));
  QLineEdit* edit3 = window.findChild<QLineEdit*>("Edit3");
  edit3->setFocus();
  edit3->selectAll();
  QTest::keyClicks(edit3, "next.rep");
  EXPECT_EQ("next.rep", window.form().ReportName);
  QTest::mouseClick(run, Qt::LeftButton);  // disabled: no second run
  EXPECT_EQ(3u, WaitForPids(boards / "pids", 3).size());

  // Exit asks; No lets the run go on.
  messages.answers = {false};
  QTest::mouseClick(window.findChild<QPushButton*>("Button2"), Qt::LeftButton);
  const std::pair<std::string, std::string> question = {
      "StopQuestion", "A comparison is running.\n\nStop it and exit?"};
  const std::vector<std::pair<std::string, std::string>> asked_once = {question};
  EXPECT_EQ(asked_once, messages.caught);
  EXPECT_TRUE(window.isVisible());
  for (pid_t pid : pids) EXPECT_TRUE(Alive(pid)) << pid;

  // Yes stops the run; the window closes once no process of it is left.
  messages.answers = {true};
  QTest::mouseClick(window.findChild<QPushButton*>("Button2"), Qt::LeftButton);
  EXPECT_TRUE(WaitUntil([&] { return !window.isVisible(); }));
  for (pid_t pid : pids) EXPECT_FALSE(Alive(pid)) << pid;
  const std::vector<std::pair<std::string, std::string>> asked_twice = {question, question};
  EXPECT_EQ(asked_twice, messages.caught);
  EXPECT_TRUE(opener.opened.empty());
}

TEST_F(QtFormRun, ClosingTheWindowDuringARunStopsItToo) {
  testsupport::WriteFile(boards / "corvan.sh", kSleepingScript);
  Recorder opener;
  MessageCatcher messages;
  messages.answers = {true};
  FakeDialog dialog;
  QtForm window(&dialog, nullptr, &opener);
  window.show();
  QTest::mouseClick(window.findChild<QPushButton*>("Button1"), Qt::LeftButton);
  const std::vector<pid_t> pids = WaitForPids(boards / "pids", 3);
  ASSERT_EQ(3u, pids.size());
  window.close();  // as the caption bar's close button does
  EXPECT_TRUE(window.isVisible());  // not before the run is over
  EXPECT_TRUE(WaitUntil([&] { return !window.isVisible(); }));
  for (pid_t pid : pids) EXPECT_FALSE(Alive(pid)) << pid;
  EXPECT_EQ(1u, messages.caught.size());
  EXPECT_TRUE(opener.opened.empty());
}

TEST_F(QtFormRun, APageWrittenByTheRunIsOpenedInsteadOfTheReport) {
  // A stand-in for the script that writes the report, and the page beside
  // it where asked.
  testsupport::WriteFile(boards / "corvan.sh",
                         "printf 'report\\r\\n' > \"$3\"\n"
                         "[ ! -f write-page ] || printf 'page' > \"${3%.*}.html\"\n");
  const struct {
    const char* reason;
    const char* report;
    bool writes_page;
    bool earlier_page;  // a page of an earlier run is there
    std::string opened;
  } cases[] = {
      {"the run writes the page", "Corvan.rep", true, false, boards / "Corvan.html"},
      {"no page", "Corvan.rep", false, false, "Corvan.rep"},
      {"only an earlier run's page", "Corvan.rep", false, true, "Corvan.rep"},
      {"a report without extension", "board", true, false, boards / "board.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    for (const char* name : {"write-page", "Corvan.html", "board.html"}) unlink((boards / name).c_str());
    if (c.writes_page) testsupport::WriteFile(boards / "write-page", "");
    if (c.earlier_page) {
      testsupport::WriteFile(boards / "Corvan.html", "old page");
      const timeval old_times[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
      utimes((boards / "Corvan.html").c_str(), old_times);
    }
    Recorder opener;
    FakeDialog dialog;
    QtForm window(&dialog, nullptr, &opener);
    window.show();
    window.findChild<QLineEdit*>("Edit1")->setText("cpu.alt");
    window.findChild<QLineEdit*>("Edit2")->setText("cpu.wrl");
    window.findChild<QLineEdit*>("Edit3")->setText(c.report);
    QTest::mouseClick(window.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return !window.form().Running(); }));
    const std::vector<std::pair<std::string, std::string>> opened = {{c.opened, ""}};
    EXPECT_EQ(opened, opener.opened);
    EXPECT_EQ("report\r\n", testsupport::ReadFile(boards / c.report));
  }
}

TEST_F(QtFormRun, WithoutAnOpenerTheWindowSaysWhyTheReportIsNotShown) {
  testsupport::WriteFile(boards / "corvan.sh", "printf 'report\\r\\n' > \"$3\"\n");
  setenv("PATH", bin.path().c_str(), 1);  // no xdg-open along it
  MessageCatcher messages;
  FakeDialog dialog;
  QtForm window(&dialog);  // the real runner and opener
  window.show();
  window.findChild<QLineEdit*>("Edit1")->setText("cpu.alt");
  window.findChild<QLineEdit*>("Edit2")->setText("cpu.wrl");
  QTest::mouseClick(window.findChild<QPushButton*>("Button1"), Qt::LeftButton);
  EXPECT_TRUE(WaitUntil([&] { return !messages.caught.empty(); }));
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"RunFailedMessage", "The report Corvan.rep (in " + boards.path() +
                               "/) is not opened: there is no program to open it (xdg-open is "
                               "not found along PATH)."}};
  EXPECT_EQ(expected, messages.caught);
  EXPECT_EQ("report\r\n", testsupport::ReadFile(boards / "Corvan.rep"));
}

}  // namespace
}  // namespace corvane4

int main(int argc, char** argv) {
  // Tests, and their listing at build time, run without a display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  corvane4::InstallFontSubstitutes();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
