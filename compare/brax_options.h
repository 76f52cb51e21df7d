// The compare tool's options: what they are, how the command line is split
// into options and file names, and the help text.
#ifndef BRAX_OPTIONS_H_
#define BRAX_OPTIONS_H_

#include <string>
#include <vector>

namespace brax {

/// How the nets are paired and compared; all off gives the plain comparison.
struct MatchOptions {
  bool ignore_case = false;     ///< ASCII letter case does not count in names and nodes
  bool ignore_single = false;   ///< one-node nets take no part, as far as the rule says
  bool pin_swaps = false;       ///< two-pin parts that exchanged nets get a section of their own
  bool ignore_renames = false;  ///< a pair under two names is no difference by its names
  std::vector<std::string> anonymous;  ///< wildcard patterns of machine-made names
};

struct BraxOptions {
  bool help = false;
  bool version = false;
  bool exit_code = false;   ///< 0 same, 1 different, 2 failure
  bool quiet = false;       ///< nothing on the standard output; implies exit_code
  bool no_date = false;     ///< the closing line without a date
  std::string json_file;    ///< empty: no JSON document; "-": the standard output
  std::string accept_file;  ///< the waiver file; empty: none
  MatchOptions match;
};

/// The command line split into options and file names.
struct BraxCommandLine {
  BraxOptions options;
  std::vector<std::string> files;  ///< File1, File2 and the rest, as typed
  std::string error;               ///< the first fault of the options; empty when none
};

/// Options stand anywhere until "--" and are known only by their exact
/// names; an option's value follows it as the next argument, whatever that
/// is, or after "=" (--json=FILE). Every other argument is a file name, in
/// its order: one that does not begin with "-", a lone "-", and everything
/// after "--". After a fault the rest of the options are still read, so that
/// --exit-code anywhere among them sets the status.
BraxCommandLine ParseBraxCommandLine(int argc, char** argv);

/// The usage line that shows the options.
extern const char kOptionsUsage[];
/// The whole --help text.
extern const char kBraxHelp[];

}  // namespace brax

#endif  // BRAX_OPTIONS_H_
