// Shell-style wildcard patterns for net names: "*" any run of characters,
// "?" one character, "[abc]", "[a-z]" and "[!abc]" one character of (or not
// of) a set. Every other character stands for itself; there is no escape.
#ifndef BRAX_NAME_PATTERN_H_
#define BRAX_NAME_PATTERN_H_

#include <string>

namespace brax {

/// True when the whole of `text` matches `pattern`. An unclosed "[" stands
/// for itself.
bool MatchesPattern(const std::string& pattern, const std::string& text);

}  // namespace brax

#endif  // BRAX_NAME_PATTERN_H_
