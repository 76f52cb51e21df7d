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
  std::vector<std::string> flags;  ///< the program's own flags given (see the parser)
  std::vector<std::string> files;  ///< the netlist and the rest, as typed
  std::string error;               ///< the first fault of the options; empty when none

  bool HasFlag(const std::string& name) const;
};

/// Options may stand anywhere on the command line and are known only by
/// their exact names; "--" ends them, and every argument after it is a file
/// name. A lone "-" is a file name (the standard input). `own_flags`, a list
/// ended by null, names further flags that the program takes (they land in
/// `flags`); null for none.
FenmarkCommandLine ParseFenmarkCommandLine(int argc, char** argv,
                                           const char* const* own_flags = nullptr);

/// The texts of a program that takes the converter's command line.
struct ConverterTexts {
  const char* help;            ///< the whole --help text
  const char* name;            ///< the name that --version prints before the version
  const char* version;         ///< the version
  const char* format_version;  ///< the version of the wire list format written
  const char* banner;          ///< the first line of every run
  const char* options_usage;   ///< the usage line after a faulty option
};

/// The start of a run: answers --help and --version (status 0), or writes
/// the banner and, after a faulty option (its message on the error stream)
/// or without a file name, the usage line that shows the options (status 1). Returns that status,
/// or -1 when the run goes on to the files.
int StartConverterRun(const FenmarkCommandLine& line, const ConverterTexts& texts);

/// The usage line that shows the options (also when no file is named).
extern const char kOptionsUsage[];
/// The whole --help text.
extern const char kFenmarkHelp[];

}  // namespace fenmark

#endif  // FENMARK_OPTIONS_H_
