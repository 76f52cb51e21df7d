// The platform's side of a run: starting the comparison script and waiting
// for it, ending the whole run when asked, and having the desktop open the
// report. One file per platform.
#ifndef CORVANE4_DESKTOP_PLATFORM_H_
#define CORVANE4_DESKTOP_PLATFORM_H_

#include <memory>
#include <string>

#include "background_run.h"
#include "corvan4.h"

namespace corvane4 {

/// The characters that end a folder in a file name on this platform.
extern const char kPathSeparators[];

/// The platform's comparison script: corvan.sh or corvan.bat.
extern const char kScriptName[];

/// One run of the platform's comparison script, found in the current folder
/// or along PATH, with each name as one argument of its own (on POSIX with
/// the last lines of its error stream after a failure). The script and what
/// it starts form one group (a process group on POSIX, a job object on
/// Windows): a stop ends the group, and when the script ends, what it left
/// running is ended with it.
std::unique_ptr<ScriptProcess> MakeScriptProcess();

/// Opens documents with the desktop's associated viewer, without waiting.
/// `owner` is the native handle of the main window (0 where none is needed).
std::unique_ptr<DocumentOpener> MakeDocumentOpener(unsigned long long owner);

}  // namespace corvane4

#endif  // CORVANE4_DESKTOP_PLATFORM_H_
