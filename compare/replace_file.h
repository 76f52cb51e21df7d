// Putting a finished output in place in one step: the complete file, written
// under a temporary name beside it, replaces any earlier file of the name.
// One implementation per platform.
#ifndef BRAX_REPLACE_FILE_H_
#define BRAX_REPLACE_FILE_H_

#include <string>

namespace brax {

/// Renames `from` to `to`, replacing `to` if it exists. On failure returns
/// false with the system's text in `*err`; `from` is then still there.
bool ReplaceFileWith(const std::string& from, const std::string& to, std::string* err);

}  // namespace brax

#endif  // BRAX_REPLACE_FILE_H_
