#include "fenmark_options.h"

#include <cstring>

namespace fenmark {

const char kOptionsUsage[] = " Usage : Fenmark [options] FileName[.alt] <output.wrl>\n";

const char kFenmarkHelp[] =
    "Usage: fenmark [options] FileName[.alt] <output.wrl>\n"
    "Converts an Orcad netlist into a PCAD wire list (by default the netlist's stem and .wrl).\n"
    "Options come before the file names; -- ends them (a file named -x: ./-x or -- -x).\n"
    "  --help               show this text and exit\n"
    "  --version            show the program's name and version and exit\n";

FenmarkCommandLine ParseFenmarkCommandLine(int argc, char** argv) {
  FenmarkCommandLine line;
  int i = 1;
  for (; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] != '-' || arg[1] == '\0') break;  // the first file name
    if (std::strcmp(arg, "--") == 0) {
      ++i;
      break;
    }
    if (std::strcmp(arg, "--help") == 0) {
      line.help = true;
    } else if (std::strcmp(arg, "--version") == 0) {
      line.version = true;
    } else if (line.error.empty()) {
      line.error = std::string("Unknown option ") + arg;
    }
  }
  for (; i < argc; ++i) line.files.push_back(argv[i]);
  return line;
}

}  // namespace fenmark
