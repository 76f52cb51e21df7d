#include "unprivileged_run.h"

#include <ftw.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace testsupport {

namespace {

/// The highest id from 59999 down (the top of the range for ordinary users)
/// that names neither an account nor a group.
unsigned ThrowawayId() {
  for (unsigned id = 59999; id >= 50000; --id)
    if (getpwuid(id) == nullptr && getgrgid(id) == nullptr) return id;
  throw std::runtime_error("no free user id for a throwaway user");
}

unsigned handed_to = 0;  // the id that HandEntry gives each entry to

int HandEntry(const char* path, const struct stat*, int, struct FTW*) {
  return lchown(path, handed_to, handed_to);
}

void HandOver(const std::string& folder, unsigned id) {
  handed_to = id;
  if (nftw(folder.c_str(), HandEntry, 16, FTW_PHYS) != 0)
    throw std::runtime_error("cannot hand " + folder + " to the throwaway user");
}

}  // namespace

bool CanRunUnprivileged() { return geteuid() != 0 || !TargetIsWindows(); }

RunResult RunToolUnprivileged(const std::string& exe, const std::vector<std::string>& args,
                              const std::string& cwd) {
  if (geteuid() != 0) return RunTool(exe, args, cwd);
  if (TargetIsWindows()) throw std::logic_error("the Windows build cannot change user");
  const unsigned id = ThrowawayId();
  // The build tree may lie in a folder that only root can enter.
  TempDir bin;
  const std::string tool = bin / exe.substr(exe.rfind('/') + 1);
  WriteFile(tool, ReadFile(exe));
  if (chmod(tool.c_str(), 0755) != 0) throw std::runtime_error("cannot chmod " + tool);
  HandOver(bin.path(), id);
  HandOver(cwd, id);
  const std::string ids = std::to_string(id);
  std::vector<std::string> words = {"--reuid=" + ids, "--regid=" + ids, "--clear-groups", "--",
                                    tool};
  words.insert(words.end(), args.begin(), args.end());
  return RunTool("setpriv", words, cwd);
}

}  // namespace testsupport
