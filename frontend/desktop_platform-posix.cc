// POSIX: the script is corvan.sh, run by /bin/sh; the report is opened by the
// desktop's opener, xdg-open. Arguments go as an argument vector, never
// through a shell command line, so no character of a name is interpreted.
#include "desktop_platform.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace corvane4 {

const char kPathSeparators[] = "\\:/";

namespace {

const char kScriptName[] = "corvan.sh";
const char kOpener[] = "xdg-open";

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

class ShellScriptRunner : public ScriptRunner {
 public:
  void RunAndWait(const std::vector<std::string>& args) override {
    std::string script = FindScript();
    if (script.empty()) return;  // a failed start is ignored, as the form asks
    std::vector<std::string> words = {"sh", script};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv = ArgumentVector(&words);
    pid_t pid = fork();
    if (pid < 0) return;
    if (pid == 0) {
      execv("/bin/sh", argv.data());
      _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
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
