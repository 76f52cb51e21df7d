#include "brax_options.h"

#include <cstring>

namespace brax {

const char kOptionsUsage[] = "Usage: brax [options] netlist1.wrl netlist2.wrl  <output.rep>";

const char kBraxHelp[] =
    "Usage: brax [options] netlist1.wrl netlist2.wrl  <output.rep>\n"
    "Compares two PCAD wire lists and writes the steps that turn the first into the second.\n"
    "Options come before the file names; -- ends them (a file named -x: ./-x or -- -x).\n"
    "  --help               show this text and exit\n"
    "  --version            show the program's name and version and exit\n"
    "  --exit-code          exit 0 when the lists agree, 1 when they differ, 2 on a failure\n"
    "  -q, --quiet          write nothing on the standard output but errors\n"
    "  --ignore-case        compare names and nodes without regard to ASCII letter case\n"
    "  --json FILE          also write the difference as a JSON document to FILE\n"
    "  --pin-swaps          list two-pin parts whose pins exchanged nets in a section of their own\n"
    "  --ignore-single      leave nets of one node out of pairing and out of the lists\n"
    "  --anonymous PATTERN  names matching PATTERN (* ? [..]) are machine-made; may repeat\n";

BraxCommandLine ParseBraxCommandLine(int argc, char** argv) {
  BraxCommandLine line;
  BraxOptions& o = line.options;
  auto fault = [&line](const std::string& text) {
    if (line.error.empty()) line.error = text;
  };
  int i = 1;
  for (; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] != '-' || arg[1] == '\0') break;  // the first file name
    if (std::strcmp(arg, "--") == 0) {
      ++i;
      break;
    }
    // Options that take a value take the next argument, whatever it is.
    const bool has_value = i + 1 < argc;
    if (std::strcmp(arg, "--help") == 0) {
      o.help = true;
    } else if (std::strcmp(arg, "--version") == 0) {
      o.version = true;
    } else if (std::strcmp(arg, "--exit-code") == 0) {
      o.exit_code = true;
    } else if (std::strcmp(arg, "-q") == 0 || std::strcmp(arg, "--quiet") == 0) {
      o.quiet = true;
    } else if (std::strcmp(arg, "--ignore-case") == 0) {
      o.match.ignore_case = true;
    } else if (std::strcmp(arg, "--pin-swaps") == 0) {
      o.match.pin_swaps = true;
    } else if (std::strcmp(arg, "--ignore-single") == 0) {
      o.match.ignore_single = true;
    } else if (std::strcmp(arg, "--json") == 0) {
      if (!has_value || argv[i + 1][0] == '\0') {
        fault("Option --json needs a file name");
        if (has_value) ++i;
        continue;
      }
      o.json_file = argv[++i];
    } else if (std::strcmp(arg, "--anonymous") == 0) {
      if (!has_value || argv[i + 1][0] == '\0') {
        fault("Option --anonymous needs a pattern");
        if (has_value) ++i;
        continue;
      }
      o.match.anonymous.push_back(argv[++i]);
    } else {
      fault(std::string("Unknown option ") + arg);
    }
  }
  for (; i < argc; ++i) line.files.push_back(argv[i]);
  return line;
}

}  // namespace brax
