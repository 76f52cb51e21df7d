// Helpers for the command-line tests of the console tools: a scratch folder,
// whole-file reads and writes, and running a tool with its output captured.
#ifndef TESTSUPPORT_CLI_HARNESS_H_
#define TESTSUPPORT_CLI_HARNESS_H_

#include <cstddef>
#include <string>
#include <vector>

namespace testsupport {

struct RunResult {
  int status = -1;  ///< exit status; -1 when the tool did not exit normally
  std::string out;  ///< standard output, byte for byte
  std::string err;  ///< standard error, byte for byte
};

/// True when the tools under test are the Windows build, started through the
/// emulator that TOOL_EMULATOR names (for instance "wine").
bool TargetIsWindows();

/// Runs `exe` with `args` in folder `cwd`. `env` entries ("NAME=value") are
/// added to the inherited environment. For the Windows build, the tool is
/// started through TOOL_EMULATOR and the CR of each console line end is dropped.
RunResult RunTool(const std::string& exe, const std::vector<std::string>& args,
                  const std::string& cwd, const std::vector<std::string>& env = {});

/// Runs the tool as RunTool does, with its standard input read from `input`
/// (a file, a device or a named pipe; RunTool gives /dev/null).
RunResult RunToolWithInput(const std::string& exe, const std::vector<std::string>& args,
                           const std::string& cwd, const std::string& input);

/// Runs the tool as RunTool does while `bytes` are written into a pipe: its
/// standard input where `as_stdin`, else the named pipe `fifo` (made here and
/// removed afterwards) that the tool opens by the name that `args` give it.
RunResult RunToolWithPipe(const std::string& exe, const std::vector<std::string>& args,
                          const std::string& cwd, const std::string& fifo, const std::string& bytes,
                          bool as_stdin);

/// Runs the tool as RunTool does, but kills it (SIGKILL) once `file` has
/// reached `bytes` bytes, as a crash or a power cut part way through would.
/// A `file` that ends in "*" stands for any file whose name begins with the
/// rest, such as the new file that an output is written into before it
/// replaces its name. Returns true when it was killed before it ended on its own.
bool RunToolKilledWhileWriting(const std::string& exe, const std::vector<std::string>& args,
                               const std::string& cwd, const std::string& file, long bytes);

/// A fresh folder, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

/// `size` bytes of seeded noise: binary garbage for a file.
std::string Garbage(unsigned seed, std::size_t size);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);
/// The names in folder `dir`, sorted, without "." and "..".
std::vector<std::string> FolderListing(const std::string& dir);
/// The value of an environment variable, or `fallback` when it is unset or empty.
std::string EnvOr(const char* name, const std::string& fallback);

}  // namespace testsupport

#endif  // TESTSUPPORT_CLI_HARNESS_H_
