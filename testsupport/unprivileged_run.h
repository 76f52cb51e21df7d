// Running a tool as a user without privileges, for the tests of file
// permissions, which root passes by its rights alone.
#ifndef TESTSUPPORT_UNPRIVILEGED_RUN_H_
#define TESTSUPPORT_UNPRIVILEGED_RUN_H_

#include <string>
#include <vector>

#include "cli_harness.h"

namespace testsupport {

/// False only where the tests run as root against the Windows build: Wine
/// runs in the prefix of the user who made it, so it cannot change user.
bool CanRunUnprivileged();

/// Runs `exe` as RunTool does, without privileges. A suite that runs as root
/// runs the tool as a throwaway user (a user and group id that no account
/// has, through setpriv), from a copy of the tool that this user can reach;
/// the folder `cwd` and everything in it is handed to this user first, so
/// that each file's mode holds for the tool as for the owner of a folder.
RunResult RunToolUnprivileged(const std::string& exe, const std::vector<std::string>& args,
                              const std::string& cwd);

}  // namespace testsupport

#endif  // TESTSUPPORT_UNPRIVILEGED_RUN_H_
