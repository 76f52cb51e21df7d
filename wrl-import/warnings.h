// The warnings of one conversion: printed as they come, at most 10 of each
// kind, then how many more of that kind there were; none at all when quiet.
// A warning changes no byte of the output.
#ifndef WRL_IMPORT_WARNINGS_H_
#define WRL_IMPORT_WARNINGS_H_

#include <cstddef>
#include <functional>
#include <string>

namespace wrl_import {

enum class WarningKind {
  kNetName,         ///< a net name written in the shortened form
  kUnusedAlias,     ///< an IPC-D-356 alias that no record uses
  kUndefinedAlias,  ///< a record name of an alias's form without a definition
  kIgnoredAlias,    ///< an alias in a comment line that is left out
  kKinds
};

class Warnings {
 public:
  /// Prints one warning of input line `line`; 0 for a count at the end.
  using Print = std::function<void(long line, const std::string& text)>;
  /// How many of one kind are printed.
  static constexpr std::size_t kShown = 10;

  Warnings(Print print, bool quiet) : print_(std::move(print)), quiet_(quiet) {}

  void Warn(WarningKind kind, long line, const std::string& text);
  /// Prints, for each kind of which more came than were shown, how many more.
  void Finish();

 private:
  Print print_;
  bool quiet_;
  std::size_t counts_[static_cast<std::size_t>(WarningKind::kKinds)] = {};
};

}  // namespace wrl_import

#endif  // WRL_IMPORT_WARNINGS_H_
