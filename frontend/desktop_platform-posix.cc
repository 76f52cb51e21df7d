// POSIX: the script is corvan.sh, run by /bin/sh; the report is opened by the
// desktop's opener, xdg-open. Arguments go as an argument vector, never
// through a shell command line, so no character of a name is interpreted.
// What the script writes on its error stream still reaches ours, and its last
// lines are kept for the message after a failed run.
#include "desktop_platform.h"

#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace corvane4 {

// A POSIX name ends a folder at "/" only: "\\" and ":" are ordinary characters.
const char kPathSeparators[] = "/";
const char kScriptName[] = "corvan.sh";

namespace {

const char kOpener[] = "xdg-open";
constexpr int kMessageLines = 8;           // of the script's error stream
constexpr std::size_t kKeptBytes = 16384;  // enough for those lines

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

/// The script in the current folder, else in the first folder of PATH that
/// holds it; empty when there is none.
std::string FindScript() {
  if (IsRegularFile(kScriptName)) return std::string("./") + kScriptName;
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "";
  std::size_t start = 0;
  for (;;) {
    std::size_t end = dirs.find(':', start);
    std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/" + kScriptName;
    if (IsRegularFile(candidate)) return candidate;
    if (end == std::string::npos) return std::string();
    start = end + 1;
  }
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

class ShellScriptRunner : public ScriptRunner {
 public:
  ScriptOutcome RunAndWait(const std::vector<std::string>& args) override {
    ScriptOutcome outcome;
    outcome.script = kScriptName;
    std::string script = FindScript();
    if (script.empty()) return NotStarted(outcome, "it is neither in the current folder nor along PATH");
    std::vector<std::string> words = {"sh", script};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv = ArgumentVector(&words);
    int err[2];
    if (pipe(err) != 0) return NotStarted(outcome, std::strerror(errno));
    pid_t pid = fork();
    if (pid < 0) {
      const int error = errno;
      close(err[0]);
      close(err[1]);
      return NotStarted(outcome, std::strerror(error));
    }
    if (pid == 0) {
      dup2(err[1], STDERR_FILENO);
      close(err[0]);
      close(err[1]);
      execv("/bin/sh", argv.data());
      const char message[] = "cannot run /bin/sh\n";
      if (write(STDERR_FILENO, message, sizeof message - 1) < 0) {
      }
      _exit(127);
    }
    close(err[1]);
    // The script's end, not the end of its error stream, ends the wait: a
    // program that it leaves running may keep the stream open.
    std::string kept;
    int status = 0;
    bool open = true;
    for (;;) {
      pollfd p = {err[0], POLLIN, 0};
      if (open && poll(&p, 1, 100) > 0) open = PassOn(err[0], &kept);
      const pid_t done = waitpid(pid, &status, WNOHANG);
      if (done == pid || (done < 0 && errno != EINTR)) break;
      if (!open) {
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        break;
      }
    }
    // What is left in the pipe was written before the script ended.
    for (pollfd p = {err[0], POLLIN, 0}; open && poll(&p, 1, 0) > 0;) open = PassOn(err[0], &kept);
    close(err[0]);
    if (WIFSIGNALED(status)) {
      outcome.kind = ScriptOutcome::Kind::Signalled;
      outcome.status = WTERMSIG(status);
    } else {
      outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    }
    if (!outcome.Succeeded()) outcome.detail = LastLines(kept, kMessageLines);
    return outcome;
  }

 private:
  static ScriptOutcome NotStarted(ScriptOutcome outcome, const std::string& reason) {
    outcome.kind = ScriptOutcome::Kind::NotStarted;
    outcome.detail = reason;
    return outcome;
  }
};

class XdgDocumentOpener : public DocumentOpener {
 public:
  void Open(const std::string& document, const std::string& working_dir) override {
    std::vector<std::string> words = {kOpener, document};
    std::vector<char*> argv = ArgumentVector(&words);
    // Two forks: the opener runs on its own and leaves no process to reap.
    pid_t pid = fork();
    if (pid < 0) return;
    if (pid == 0) {
      if (fork() == 0) {
        // A folder that cannot be entered leaves the document to be found from here.
        if (!working_dir.empty() && chdir(working_dir.c_str()) != 0) {
        }
        execvp(kOpener, argv.data());
        _exit(127);
      }
      _exit(0);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
};

}  // namespace

std::unique_ptr<ScriptRunner> MakeScriptRunner() { return std::make_unique<ShellScriptRunner>(); }

std::unique_ptr<DocumentOpener> MakeDocumentOpener(unsigned long long) {
  return std::make_unique<XdgDocumentOpener>();
}

}  // namespace corvane4
