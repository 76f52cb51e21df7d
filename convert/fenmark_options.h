// The converter's options and how its command line is split into options and
// file names.
#ifndef FENMARK_OPTIONS_H_
#define FENMARK_OPTIONS_H_

#include <string>
#include <vector>

namespace fenmark {

struct FenmarkCommandLine {
  bool help = false;
  bool version = false;
  std::vector<std::string> files;  ///< the netlist and the rest, as typed
  std::string error;               ///< the first fault of the options; empty when none
};

/// Options come before the file names and are known only by their exact
/// names; "--" ends them, and so does the first argument that does not begin
/// with "-" (a lone "-" is a file name).
FenmarkCommandLine ParseFenmarkCommandLine(int argc, char** argv);

/// The usage line that shows the options.
extern const char kOptionsUsage[];
/// The whole --help text.
extern const char kFenmarkHelp[];

}  // namespace fenmark

#endif  // FENMARK_OPTIONS_H_
