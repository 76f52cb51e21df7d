// The converter's run: working storage, command line, console texts, the
// naming and opening of both files, and the failure exits.
#ifndef FENMARK_DRIVER_H_
#define FENMARK_DRIVER_H_

#include <string>

namespace fenmark {

/// The last path component of `path` (after its last backslash, slash or
/// drive colon) without the part from its last "." on.
std::string InputStem(const std::string& path);

/// Runs the converter on `argv` and returns the exit status.
int RunFenmark(int argc, char** argv);

}  // namespace fenmark

#endif  // FENMARK_DRIVER_H_
