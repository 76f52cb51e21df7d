// The platform's side of a run: starting the comparison script and waiting
// for it, and having the desktop open the report. One file per platform.
#ifndef CORVANE4_DESKTOP_PLATFORM_H_
#define CORVANE4_DESKTOP_PLATFORM_H_

#include <memory>
#include <string>

#include "corvan4.h"

namespace corvane4 {

/// The characters that end a folder in a file name on this platform.
extern const char kPathSeparators[];

/// The platform's comparison script: corvan.sh or corvan.bat.
extern const char kScriptName[];

/// Runs the platform's comparison script, found in the current folder or
/// along PATH, with each name as one argument of its own, and tells how it
/// went (on POSIX with the last lines of its error stream).
std::unique_ptr<ScriptRunner> MakeScriptRunner();

/// Opens documents with the desktop's associated viewer, without waiting.
/// `owner` is the native handle of the main window (0 where none is needed).
std::unique_ptr<DocumentOpener> MakeDocumentOpener(unsigned long long owner);

}  // namespace corvane4

#endif  // CORVANE4_DESKTOP_PLATFORM_H_
