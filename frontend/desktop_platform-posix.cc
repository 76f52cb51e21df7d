// POSIX: the script is corvan.sh, run by /bin/sh; the report is opened by the
// desktop's opener, xdg-open. Arguments go as an argument vector, never
// through a shell command line, so no character of a name is interpreted.
// What the script writes on its error stream still reaches ours, and its last
// lines are kept for the message after a failed run. The script leads a
// process group of its own, which every program it starts joins: a stop, and
// the script's end, end the group.
#include "desktop_platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace corvane4 {

// A POSIX name ends a folder at "/" only: "\\" and ":" are ordinary characters.
const char kPathSeparators[] = "/";
const char kScriptName[] = "corvan.sh";

namespace {

const char kOpener[] = "xdg-open";
constexpr int kMessageLines = 8;           // of the script's error stream
constexpr std::size_t kKeptBytes = 16384;  // enough for those lines
// How long the programs of a run have to end after SIGTERM before SIGKILL.
constexpr std::chrono::milliseconds kGrace(2000);
constexpr std::chrono::milliseconds kAfterKill(1000);

using Clock = std::chrono::steady_clock;

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsExecutable(const std::string& path) {
  return IsRegularFile(path) && access(path.c_str(), X_OK) == 0;
}

/// The first folder of PATH that holds `name` as `test` wants it; empty when
/// there is none.
std::string FindAlongPath(const char* name, bool (*test)(const std::string&)) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "";
  std::size_t start = 0;
  for (;;) {
    std::size_t end = dirs.find(':', start);
    std::string dir =
        dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/" + name;
    if (test(candidate)) return candidate;
    if (end == std::string::npos) return std::string();
    start = end + 1;
  }
}

/// The script in the current folder, else in the first folder of PATH that
/// holds it; empty when there is none.
std::string FindScript() {
  if (IsRegularFile(kScriptName)) return std::string("./") + kScriptName;
  return FindAlongPath(kScriptName, IsRegularFile);
}

std::string CurrentFolder() {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return std::string();
    buffer.resize(buffer.size() * 2);
  }
  std::string folder = buffer.data();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

void CloseOnExec(int fd) { fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC); }

/// True while a process of group `group` lives. Where /proc lists the
/// processes, one that has ended and waits for its parent to collect it
/// does not count: a container's first process may never collect orphans.
bool GroupLives(pid_t group) {
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return kill(-group, 0) == 0;
  bool lives = false;
  while (dirent* entry = readdir(proc)) {
    const char* name = entry->d_name;
    if (name[0] < '0' || name[0] > '9') continue;
    std::ifstream stat(std::string("/proc/") + name + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (command) state ppid pgrp ...: the command may hold any character.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    long ppid = 0, pgrp = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %ld %ld", &state, &ppid, &pgrp) != 3) continue;
    if (pgrp == group && state != 'Z' && state != 'X') {
      lives = true;
      break;
    }
  }
  closedir(proc);
  return lives;
}

/// Waits up to `limit` for group `group` to end; true when it has.
bool WaitForGroup(pid_t group, std::chrono::milliseconds limit) {
  const Clock::time_point until = Clock::now() + limit;
  for (;;) {
    if (!GroupLives(group)) return true;
    if (Clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

/// Ends what is left of group `group`: SIGTERM, then SIGKILL after the grace.
void EndGroup(pid_t group) {
  if (!GroupLives(group)) return;
  kill(-group, SIGTERM);
  if (WaitForGroup(group, kGrace)) return;
  kill(-group, SIGKILL);
  WaitForGroup(group, kAfterKill);
}

std::vector<char*> ArgumentVector(std::vector<std::string>* words) {
  std::vector<char*> argv;
  for (std::string& word : *words) argv.push_back(&word[0]);
  argv.push_back(nullptr);
  return argv;
}

/// Reads what is there on `fd`: passes it on to our error stream and keeps
/// its end in `kept`. False at the end of the stream or on an error.
bool PassOn(int fd, std::string* kept) {
  char buffer[4096];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n < 0 && errno == EINTR) return true;
  if (n <= 0) return false;
  const std::size_t size = static_cast<std::size_t>(n);
  for (std::size_t done = 0; done < size;) {
    const ssize_t w = write(STDERR_FILENO, buffer + done, size - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;  // a closed error stream loses only the copy
    done += static_cast<std::size_t>(w);
  }
  kept->append(buffer, size);
  if (kept->size() > kKeptBytes) kept->erase(0, kept->size() - kKeptBytes);
  return true;
}

class ShellScriptProcess : public ScriptProcess {
 public:
  ScriptOutcome Run(const std::vector<std::string>& args) override {
    ScriptOutcome outcome;
    outcome.script = kScriptName;
    outcome.folder = CurrentFolder();
    std::string script = FindScript();
    if (script.empty())
      return NotStarted(outcome, "it is neither in the current folder nor along PATH");
    std::vector<std::string> words = {"sh", script};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv = ArgumentVector(&words);
    int err[2];
    if (pipe(err) != 0) return NotStarted(outcome, std::strerror(errno));
    // No other program that this process starts meanwhile holds the stream.
    CloseOnExec(err[0]);
    CloseOnExec(err[1]);
    std::unique_lock<std::mutex> lock(mutex_);
    if (stop_) {
      close(err[0]);
      close(err[1]);
      outcome.kind = ScriptOutcome::Kind::Stopped;
      return outcome;
    }
    pid_t pid = fork();
    if (pid < 0) {
      const int error = errno;
      close(err[0]);
      close(err[1]);
      return NotStarted(outcome, std::strerror(error));
    }
    if (pid == 0) {
      // Only calls that are safe after a fork, up to the exec.
      setpgid(0, 0);
      struct sigaction plain;
      std::memset(&plain, 0, sizeof plain);
      plain.sa_handler = SIG_DFL;
      for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGQUIT})
        sigaction(signal, &plain, nullptr);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      dup2(err[1], STDERR_FILENO);
      execv("/bin/sh", argv.data());
      const char message[] = "cannot run /bin/sh\n";
      if (write(STDERR_FILENO, message, sizeof message - 1) < 0) {
      }
      _exit(127);
    }
    // Both sides set the group, so that it stands before anyone signals it.
    setpgid(pid, pid);
    group_ = pid;
    lock.unlock();
    close(err[1]);

    // The script's end, not the end of its error stream, ends the wait: a
    // program that it leaves running may keep the stream open.
    std::string kept;
    int status = 0;
    bool open = true;
    bool killed = false;
    for (;;) {
      pollfd p = {err[0], POLLIN, 0};
      if (open && poll(&p, 1, 100) > 0)
        open = PassOn(err[0], &kept);
      else if (!open)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      const pid_t done = waitpid(pid, &status, WNOHANG);
      if (done == pid || (done < 0 && errno != EINTR)) break;
      lock.lock();
      if (stop_ && !killed && Clock::now() - stop_time_ >= kGrace) {
        kill(-pid, SIGKILL);
        killed = true;
      }
      lock.unlock();
    }
    lock.lock();
    group_ = 0;  // the script is collected: Stop signals nothing more
    const bool stopped = stop_;
    lock.unlock();
    // What the script left running ends with the run.
    EndGroup(pid);
    // What is left in the pipe was written before the group ended.
    for (pollfd p = {err[0], POLLIN, 0}; open && poll(&p, 1, 0) > 0;) open = PassOn(err[0], &kept);
    close(err[0]);
    if (stopped) {
      outcome.kind = ScriptOutcome::Kind::Stopped;
      return outcome;
    }
    if (WIFSIGNALED(status)) {
      outcome.kind = ScriptOutcome::Kind::Signalled;
      outcome.status = WTERMSIG(status);
    } else {
      outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    }
    if (!outcome.Succeeded()) outcome.detail = LastLines(kept, kMessageLines);
    return outcome;
  }

  void Stop() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stop_) return;
    stop_ = true;
    stop_time_ = Clock::now();
    if (group_ > 0) kill(-group_, SIGTERM);
  }

 private:
  static ScriptOutcome NotStarted(ScriptOutcome outcome, const std::string& reason) {
    outcome.kind = ScriptOutcome::Kind::NotStarted;
    outcome.detail = reason;
    return outcome;
  }

  std::mutex mutex_;
  bool stop_ = false;
  Clock::time_point stop_time_;
  pid_t group_ = 0;  // while the script runs, uncollected
};

class XdgDocumentOpener : public DocumentOpener {
 public:
  bool Open(const std::string& document, const std::string& working_dir,
            std::string* why) override {
    std::string opener = FindAlongPath(kOpener, IsExecutable);
    if (!opener.empty() && opener[0] != '/') opener = CurrentFolder() + opener;  // before the chdir
    if (opener.empty()) {
      *why =
          std::string("there is no program to open it (") + kOpener + " is not found along PATH)";
      return false;
    }
    std::vector<std::string> words = {kOpener, document};
    std::vector<char*> argv = ArgumentVector(&words);
    // The opener's start tells its failure through this pipe, which its exec
    // closes.
    int report[2];
    if (pipe(report) != 0) return Failed(why, errno);
    CloseOnExec(report[0]);
    CloseOnExec(report[1]);
    // Two forks: the opener runs on its own and leaves no process to reap.
    pid_t pid = fork();
    if (pid < 0) {
      const int error = errno;
      close(report[0]);
      close(report[1]);
      return Failed(why, error);
    }
    if (pid == 0) {
      if (fork() == 0) {
        // A folder that cannot be entered leaves the document to be found from here.
        if (!working_dir.empty() && chdir(working_dir.c_str()) != 0) {
        }
        execv(opener.c_str(), argv.data());
        const int error = errno;
        if (write(report[1], &error, sizeof error) < 0) {
        }
        _exit(127);
      }
      _exit(0);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t n;
    while ((n = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (n == static_cast<ssize_t>(sizeof error)) return Failed(why, error);
    return true;
  }

 private:
  static bool Failed(std::string* why, int error) {
    *why = std::string(kOpener) + " cannot be started: " + std::strerror(error);
    return false;
  }
};

}  // namespace

std::unique_ptr<ScriptProcess> MakeScriptProcess() {
  return std::make_unique<ShellScriptProcess>();
}

std::unique_ptr<DocumentOpener> MakeDocumentOpener(unsigned long long) {
  return std::make_unique<XdgDocumentOpener>();
}

}  // namespace corvane4
