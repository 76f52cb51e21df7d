#include "cli_harness.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace testsupport {

namespace {

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
  // Make folders writable again so that tests of unwritable folders clean up.
  chmod(path, 0700);
  return remove(path);
}

/// The size of `path`, or, where it ends in "*", of the largest file whose
/// name begins with what comes before; -1 when there is none.
long LargestMatch(const std::string& path) {
  struct stat st;
  if (path.empty() || path.back() != '*') return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
  const std::size_t slash = path.rfind('/');
  const std::string folder = path.substr(0, slash);
  const std::string prefix = path.substr(slash + 1, path.size() - slash - 2);
  long largest = -1;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      if (std::string(entry->d_name).compare(0, prefix.size(), prefix) != 0) continue;
      if (stat((folder + "/" + entry->d_name).c_str(), &st) == 0 && st.st_size > largest)
        largest = st.st_size;
    }
    closedir(dir);
  }
  return largest;
}

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

std::string DropCRBeforeLF(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

/// The words that start the tool: the emulator's, if any, then the tool's.
std::vector<std::string> CommandWords(const std::string& exe,
                                      const std::vector<std::string>& args) {
  std::vector<std::string> words;
  if (const char* emulator = std::getenv("TOOL_EMULATOR")) words = SplitWords(emulator);
  words.push_back(exe);
  words.insert(words.end(), args.begin(), args.end());
  return words;
}

std::vector<char*> ArgumentVector(std::vector<std::string>* words) {
  std::vector<char*> argv;
  for (std::string& w : *words) argv.push_back(&w[0]);
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

bool TargetIsWindows() {
  const char* emulator = std::getenv("TOOL_EMULATOR");
  return emulator != nullptr && *emulator != '\0';
}

namespace {

/// RunTool with the standard input read from `input`, or, where `pipe_fds`
/// is given, from the read end of that pipe (its write end closed in the tool).
RunResult RunToolReading(const std::string& exe, const std::vector<std::string>& args,
                         const std::string& cwd, const std::vector<std::string>& env,
                         const std::string& input, const int* pipe_fds = nullptr) {
  TempDir capture;
  const std::string out_path = capture / "stdout";
  const std::string err_path = capture / "stderr";

  std::vector<std::string> words = CommandWords(exe, args);
  std::vector<char*> argv = ArgumentVector(&words);

  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // The pipe's write end first: the writer may have closed it already, and
    // a file opened before would take its number and be closed instead.
    if (pipe_fds != nullptr) close(pipe_fds[1]);
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int in = pipe_fds != nullptr ? pipe_fds[0] : open(input.c_str(), O_RDONLY);
    if (out < 0 || err < 0 || in < 0 || chdir(cwd.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  RunResult result;
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  result.out = ReadFile(out_path);
  result.err = ReadFile(err_path);
  if (TargetIsWindows()) {
    // The Windows console streams are in text mode: each line end is CR LF.
    result.out = DropCRBeforeLF(result.out);
    result.err = DropCRBeforeLF(result.err);
  }
  return result;
}

}  // namespace

RunResult RunTool(const std::string& exe, const std::vector<std::string>& args,
                  const std::string& cwd, const std::vector<std::string>& env) {
  return RunToolReading(exe, args, cwd, env, "/dev/null");
}

RunResult RunToolWithInput(const std::string& exe, const std::vector<std::string>& args,
                           const std::string& cwd, const std::string& input) {
  return RunToolReading(exe, args, cwd, {}, input);
}

RunResult RunToolWithPipe(const std::string& exe, const std::vector<std::string>& args,
                          const std::string& cwd, const std::string& fifo, const std::string& bytes,
                          bool as_stdin) {
  signal(SIGPIPE, SIG_IGN);  // a tool that stops reading early ends the writing
  int fds[2] = {-1, -1};
  if (as_stdin) {
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  } else if (mkfifo(fifo.c_str(), 0600) != 0) {
    throw std::runtime_error("mkfifo failed: " + fifo);
  }
  std::atomic<bool> done{false};
  std::thread writer([&] {
    // The named pipe is opened without waiting, so that a tool that never
    // opens it leaves nothing blocked.
    int fd = fds[1];
    while (fd < 0 && !done) {
      fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd < 0) usleep(1000);
    }
    if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    std::size_t at = 0;
    while (fd >= 0 && at < bytes.size() && !done) {
      const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
      if (n > 0) {
        at += static_cast<std::size_t>(n);
      } else if (n < 0 && errno != EAGAIN) {
        break;
      } else {
        usleep(1000);
      }
    }
    if (fd >= 0) close(fd);
  });
  RunResult result =
      as_stdin ? RunToolReading(exe, args, cwd, {}, "", fds) : RunTool(exe, args, cwd);
  done = true;
  writer.join();
  if (as_stdin) {
    close(fds[0]);
  } else {
    unlink(fifo.c_str());
  }
  return result;
}

bool RunToolKilledWhileWriting(const std::string& exe, const std::vector<std::string>& args,
                               const std::string& cwd, const std::string& file, long bytes) {
  std::vector<std::string> words = CommandWords(exe, args);
  std::vector<char*> argv = ArgumentVector(&words);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int null = open("/dev/null", O_RDWR);
    if (null < 0 || chdir(cwd.c_str()) != 0) _exit(127);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  const std::string path = file[0] == '/' ? file : cwd + "/" + file;
  for (;;) {
    int wstatus = 0;
    if (waitpid(pid, &wstatus, WNOHANG) == pid) return false;  // ended on its own
    if (LargestMatch(path) >= bytes) {
      kill(pid, SIGKILL);
      waitpid(pid, &wstatus, 0);
      return WIFSIGNALED(wstatus);
    }
    usleep(200);
  }
}

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/corvane-test-XXXXXX";
  if (mkdtemp(&pattern[0]) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() { nftw(path_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); }

std::string Garbage(unsigned seed, std::size_t size) {
  std::string bytes(size, '\0');
  for (char& b : bytes) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<char>(seed >> 23);
  }
  return bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<std::string> FolderListing(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return names;
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : fallback;
}

}  // namespace testsupport
