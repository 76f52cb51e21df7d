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

/// Runs the platform's comparison script, found in the current folder or
/// along PATH, with each name as one argument of its own.
std::unique_ptr<ScriptRunner> MakeScriptRunner();

/// Windows: `name` in double quotes for the command interpreter, so that it
/// stays one argument and none of its characters acts; false for a name that
/// quoting cannot make safe (a double quote, a % or a control character).
bool QuoteForInterpreter(const std::string& name, std::string* quoted);

/// Opens documents with the desktop's associated viewer, without waiting.
/// `owner` is the native handle of the main window (0 where none is needed).
std::unique_ptr<DocumentOpener> MakeDocumentOpener(unsigned long long owner);

}  // namespace corvane4

#endif  // CORVANE4_DESKTOP_PLATFORM_H_
