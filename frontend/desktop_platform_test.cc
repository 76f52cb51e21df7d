// The platform's side of a run: how the names reach the script, what the
// runner tells of a run that failed, and where a picked name is split. The
// POSIX cases run corvan.sh stand-ins under /bin/sh; the Windows cases run
// batch files through the command interpreter (under Wine on Linux).
#include "desktop_platform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "interpreter_quoting.h"

#ifdef _WIN32
#include <direct.h>
#include <windows.h>

#include <thread>
#else
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "testsupport/cli_harness.h"
#endif

namespace corvane4 {
namespace {

TEST(QuoteForInterpreter, QuotesOnlyWhereNeededAndRefusesWhatQuotingCannotProtect) {
  const struct {
    const char* name;
    bool passes;
    const char* quoted;
  } cases[] = {
      {"cpu", true, "cpu"},  // plain names reach the script as they are
      {"my_board-2.rep", true, "my_board-2.rep"},
      {"D:\\boards\\cpu", true, "D:\\boards\\cpu"},
      {" *", true, "\" *\""},
      {"my report.rep", true, "\"my report.rep\""},
      {"a&b", true, "\"a&b\""},
      {"a|b", true, "\"a|b\""},
      {"a<b>c", true, "\"a<b>c\""},
      {"a^b", true, "\"a^b\""},
      {"rev(2)", true, "\"rev(2)\""},
      {"a,b;c=d", true, "\"a,b;c=d\""},
      {"say \"hi\"", false, ""},
      {"100%", false, ""},
      {"%PATH%", false, ""},
      {"tab\there", false, ""},
      {"line\nend", false, ""},
      {"del\x7f", false, ""},
  };
  for (const auto& c : cases) {
    std::string quoted = "unchanged";
    EXPECT_EQ(c.passes, QuoteForInterpreter(c.name, &quoted)) << c.name;
    EXPECT_EQ(c.passes ? c.quoted : "unchanged", quoted) << c.name;
  }
}

#ifdef _WIN32

TEST(PathSeparators, WindowsEndsAFolderAtABackslashOrAColon) {
  EXPECT_STREQ("\\:", kPathSeparators);
  EXPECT_STREQ("corvan.bat", kScriptName);
}

/// A fresh folder that becomes the current one, as a pick leaves it.
class BatchRun : public testing::Test {
 protected:
  BatchRun() {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    dir_ = std::string(base) + "corvane4-" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(GetTickCount());
    CreateDirectoryA(dir_.c_str(), nullptr);
    GetCurrentDirectoryA(MAX_PATH, old_);
    SetCurrentDirectoryA(dir_.c_str());
  }
  ~BatchRun() override {
    SetCurrentDirectoryA(old_);
    for (const char* name : {"corvan.bat", "args.txt"}) DeleteFileA((dir_ + "\\" + name).c_str());
    RemoveDirectoryA(dir_.c_str());
  }
  static void Write(const char* name, const std::string& bytes) {
    std::FILE* f = std::fopen(name, "wb");
    ASSERT_NE(nullptr, f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  static std::string Read(const char* name) {
    std::string bytes;
    if (std::FILE* f = std::fopen(name, "rb")) {
      char buffer[4096];
      for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
      std::fclose(f);
    }
    return bytes;
  }

  std::string dir_;
  char old_[MAX_PATH] = {};
};

TEST_F(BatchRun, ARealScriptGetsEachNameAsOneArgument) {
  // %1 keeps the quotes that the interpreter needed, and only those.
  Write("corvan.bat", "@echo off\r\n>args.txt echo [%1] [%2] [%3]\r\nexit /b 0\r\n");
  const ScriptOutcome outcome = MakeScriptProcess()->Run({"cpu", "my board", "r&s (2).rep"});
  EXPECT_EQ(ScriptOutcome::Kind::Ended, outcome.kind);
  EXPECT_EQ(0, outcome.status);
  EXPECT_EQ("[cpu] [\"my board\"] [\"r&s (2).rep\"]\r\n", Read("args.txt"));
}

TEST_F(BatchRun, TheStatusOfAScriptThatFailed) {
  Write("corvan.bat", "@exit /b 4\r\n");
  const ScriptOutcome outcome = MakeScriptProcess()->Run({"cpu", "cpu", "Corvan.rep"});
  EXPECT_EQ(ScriptOutcome::Kind::Ended, outcome.kind);
  EXPECT_EQ(4, outcome.status);
  EXPECT_EQ("corvan.bat", outcome.script);
  EXPECT_EQ("", outcome.detail);
}

TEST_F(BatchRun, ANameThatCannotPassStartsNothing) {
  Write("corvan.bat", "@echo ran>args.txt\r\n");
  const ScriptOutcome outcome = MakeScriptProcess()->Run({"cpu", "100%", "Corvan.rep"});
  EXPECT_EQ(ScriptOutcome::Kind::NameRefused, outcome.kind);
  EXPECT_EQ("100%", outcome.detail);
  EXPECT_EQ("", Read("args.txt"));
}

TEST_F(BatchRun, AStopEndsTheInterpreterAndTheRun) {
  Write("corvan.bat", "@echo off\r\n:again\r\ngoto again\r\n");  // never ends
  auto process = MakeScriptProcess();
  std::thread stopper([&] {
    Sleep(1000);
    process->Stop();
  });
  const ScriptOutcome outcome = process->Run({"cpu", "cpu", "Corvan.rep"});
  stopper.join();
  EXPECT_EQ(ScriptOutcome::Kind::Stopped, outcome.kind);
  EXPECT_EQ(dir_ + "\\", outcome.folder);
}

TEST_F(BatchRun, AReportThatTheShellCannotOpenGivesTheReason) {
  std::string why;
  EXPECT_FALSE(MakeDocumentOpener(0)->Open("nosuch.rep", dir_, &why));
  EXPECT_EQ("the file is not there", why);
}

TEST_F(BatchRun, AScriptFoundNowhereIsAFailedStart) {
  const ScriptOutcome outcome = MakeScriptProcess()->Run({"cpu", "cpu", "Corvan.rep"});
  EXPECT_EQ(ScriptOutcome::Kind::NotStarted, outcome.kind);
  EXPECT_EQ("it is neither in the current folder nor along PATH", outcome.detail);
}

#else  // POSIX

TEST(PathSeparators, PosixEndsAFolderAtASlashOnly) {
  EXPECT_STREQ("/", kPathSeparators);
  EXPECT_STREQ("corvan.sh", kScriptName);
}

/// A fresh folder that becomes the current one, as a pick leaves it.
class ShellRun : public testing::Test {
 protected:
  ShellRun() {
    EXPECT_NE(nullptr, getcwd(old_, sizeof old_));
    EXPECT_EQ(0, chdir(dir_.path().c_str()));
  }
  ~ShellRun() override { EXPECT_EQ(0, chdir(old_)); }

  testsupport::TempDir dir_;
  char old_[4096] = {};
};

TEST_F(ShellRun, EachNameIsOneArgumentAndNothingIsInterpreted) {
  const std::string record = dir_ / "args.txt";
  // A script in the current folder that writes each argument on a line.
  testsupport::WriteFile(dir_ / "corvan.sh",
                         "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" + record + "'\n");
  const ScriptOutcome outcome =
      MakeScriptProcess()->Run({"a b", "it's \"q\"", "x;touch pwned&$(touch pwned2)>r|`id`"});
  EXPECT_TRUE(outcome.Succeeded());
  EXPECT_EQ("", outcome.detail);
  EXPECT_EQ("[a b]\n[it's \"q\"]\n[x;touch pwned&$(touch pwned2)>r|`id`]\n",
            testsupport::ReadFile(record));
  EXPECT_FALSE(testsupport::Exists(dir_ / "pwned"));
  EXPECT_FALSE(testsupport::Exists(dir_ / "pwned2"));
  EXPECT_FALSE(testsupport::Exists(dir_ / "r"));
}

TEST_F(ShellRun, AFailedScriptGivesItsStatusAndTheLastLinesOfItsErrorStream) {
  testsupport::WriteFile(dir_ / "corvan.sh",
                         "echo 'not on the error stream'\n"
                         "for i in 1 2 3 4 5 6 7 8 9 10; do echo \"line $i\" >&2; done\n"
                         "exit 3\n");
  const ScriptOutcome outcome = MakeScriptProcess()->Run({"cpu", "cpu", "Corvan.rep"});
  EXPECT_EQ(ScriptOutcome::Kind::Ended, outcome.kind);
  EXPECT_EQ(3, outcome.status);
  EXPECT_EQ("corvan.sh", outcome.script);
  EXPECT_EQ("line 3\nline 4\nline 5\nline 6\nline 7\nline 8\nline 9\nline 10", outcome.detail);
}

TEST_F(ShellRun, AScriptStoppedByASignal) {
  testsupport::WriteFile(dir_ / "corvan.sh", "echo 'going' >&2\nkill -9 $$\n");
  const ScriptOutcome outcome = MakeScriptProcess()->Run({});
  EXPECT_EQ(ScriptOutcome::Kind::Signalled, outcome.kind);
  EXPECT_EQ(9, outcome.status);
  EXPECT_EQ("going", outcome.detail);
}

TEST_F(ShellRun, AProgramLeftRunningWithTheErrorStreamDoesNotHoldTheRun) {
  // The script ends at once; what it started keeps the stream open a while.
  testsupport::WriteFile(dir_ / "corvan.sh", "sleep 5 >/dev/null &\necho 'failed' >&2\nexit 1\n");
  const ScriptOutcome outcome = MakeScriptProcess()->Run({});
  EXPECT_EQ(ScriptOutcome::Kind::Ended, outcome.kind);
  EXPECT_EQ(1, outcome.status);
  EXPECT_EQ("failed", outcome.detail);
}

/// True while process `pid` runs: one that has ended but waits to be
/// collected does not count.
bool Alive(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return kill(pid, 0) == 0;
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

/// The pids a script wrote into `file`, one a line, once it holds `count`.
std::vector<pid_t> WaitForPids(const std::string& file, std::size_t count) {
  std::vector<pid_t> pids;
  for (int i = 0; i < 200 && pids.size() < count; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    pids.clear();
    std::istringstream in(testsupport::Exists(file) ? testsupport::ReadFile(file) : "");
    for (long pid; in >> pid;) pids.push_back(static_cast<pid_t>(pid));
  }
  return pids;
}

TEST_F(ShellRun, AStopEndsTheScriptAndEveryProgramItStarted) {
  const std::string pids = dir_ / "pids";
  // The script, a program in the background, one that ignores SIGTERM (it
  // ends only by SIGKILL), and the one the script waits for.
  testsupport::WriteFile(dir_ / "corvan.sh",
                         "echo $$ >> pids\n"
                         "sleep 300 & echo $! >> pids\n"
                         "sh -c 'trap \"\" TERM; echo $$ >> pids; while :; do sleep 1; done' &\n"
                         "sleep 301 & echo $! >> pids\n"
                         "wait\n");
  auto process = MakeScriptProcess();
  std::vector<pid_t> started;
  std::thread stopper([&] {
    started = WaitForPids(pids, 4);
    process->Stop();
  });
  const ScriptOutcome outcome = process->Run({"cpu", "cpu", "Corvan.rep"});
  stopper.join();
  EXPECT_EQ(ScriptOutcome::Kind::Stopped, outcome.kind);
  EXPECT_EQ(dir_.path() + "/", outcome.folder);
  ASSERT_EQ(4u, started.size());
  for (pid_t pid : started) EXPECT_FALSE(Alive(pid)) << pid;
  process->Stop();  // after the run: signals nothing
}

TEST_F(ShellRun, WhatTheScriptLeftRunningEndsWithIt) {
  const std::string pids = dir_ / "pids";
  testsupport::WriteFile(dir_ / "corvan.sh", "sleep 300 >/dev/null 2>&1 & echo $! > pids\nexit 0\n");
  const ScriptOutcome outcome = MakeScriptProcess()->Run({});
  EXPECT_TRUE(outcome.Succeeded());
  const std::vector<pid_t> left = WaitForPids(pids, 1);
  ASSERT_EQ(1u, left.size());
  EXPECT_FALSE(Alive(left[0]));
}

TEST_F(ShellRun, AStopBeforeTheStartRunsNothing) {
  testsupport::WriteFile(dir_ / "corvan.sh", "echo ran > ran\n");
  auto process = MakeScriptProcess();
  process->Stop();
  EXPECT_EQ(ScriptOutcome::Kind::Stopped, process->Run({}).kind);
  EXPECT_FALSE(testsupport::Exists(dir_ / "ran"));
}

TEST_F(ShellRun, TheOpenerIsStartedInTheFolderOrItsAbsenceIsTold) {
  const std::string old_path = testsupport::EnvOr("PATH", "");
  testsupport::TempDir bin;
  setenv("PATH", bin.path().c_str(), 1);
  std::string why;
  EXPECT_FALSE(MakeDocumentOpener(0)->Open("Corvan.rep", dir_.path(), &why));
  EXPECT_EQ("there is no program to open it (xdg-open is not found along PATH)", why);

  const std::string record = dir_ / "opened";
  testsupport::WriteFile(bin / "xdg-open", "#!/bin/sh\necho \"$PWD|$1\" > '" + record + "'\n");
  chmod((bin / "xdg-open").c_str(), 0755);
  why.clear();
  EXPECT_TRUE(MakeDocumentOpener(0)->Open("Corvan.rep", dir_.path(), &why));
  EXPECT_EQ("", why);
  for (int i = 0; i < 200 && !testsupport::Exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  EXPECT_EQ(dir_.path() + "|Corvan.rep\n", testsupport::ReadFile(record));

  // Found, but it cannot be run: not an executable format.
  testsupport::WriteFile(bin / "xdg-open", "\x7f" "ELF broken");
  EXPECT_FALSE(MakeDocumentOpener(0)->Open("Corvan.rep", dir_.path(), &why));
  EXPECT_EQ("xdg-open cannot be started: Exec format error", why);
  setenv("PATH", old_path.c_str(), 1);
}

TEST_F(ShellRun, AScriptFoundNowhereIsAFailedStart) {
  const std::string old_path = testsupport::EnvOr("PATH", "");
  setenv("PATH", (dir_ / "nothing-here").c_str(), 1);
  const ScriptOutcome outcome = MakeScriptProcess()->Run({"cpu", "cpu", "Corvan.rep"});
  setenv("PATH", old_path.c_str(), 1);
  EXPECT_EQ(ScriptOutcome::Kind::NotStarted, outcome.kind);
  EXPECT_EQ("corvan.sh", outcome.script);
  EXPECT_EQ("it is neither in the current folder nor along PATH", outcome.detail);
}

#endif

}  // namespace
}  // namespace corvane4
