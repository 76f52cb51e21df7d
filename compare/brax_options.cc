#include "brax_options.h"

#include <cstring>

namespace brax {

const char kOptionsUsage[] = "Usage: brax [options] netlist1.wrl netlist2.wrl  <output.rep>";

const char kBraxHelp[] =
    "Usage: brax [options] netlist1.wrl netlist2.wrl  <output.rep>\n"
    "Compares two PCAD wire lists and writes the steps that turn the first into the second.\n"
    "Options may stand anywhere; after -- every argument is a file name (a file named -x:\n"
    "./-x or -- -x). A lone - as netlist1.wrl or netlist2.wrl reads the standard input.\n"
    "  --help               show this text and exit\n"
    "  --version            show the program's version and its report format's, and exit\n"
    "  --exit-code          exit 0 when the lists agree, 1 when they differ, 2 on a failure\n"
    "  -q, --quiet          nothing on the standard output, errors on the error stream;\n"
    "                       implies --exit-code\n"
    "  --no-date            end the report with \"End of compare\" and no date\n"
    "  --ignore-case        compare names and nodes without regard to ASCII letter case\n"
    "  --ignore-renames     a net paired by a shared node under another name is no difference\n"
    "  --accept FILE        leave out the differences that FILE accepts, one a line\n"
    "  --json FILE          also write the difference as a JSON document to FILE (-: standard output)\n"
    "  --pin-swaps          list two-pin parts whose pins exchanged nets in a section of their own\n"
    "  --ignore-single      leave nets of one node out of pairing and out of the lists\n"
    "  --anonymous PATTERN  names matching PATTERN (* ? [..]) are machine-made; may repeat\n"
    "A value may also follow its option after \"=\" (--json=FILE).\n"
    "SOURCE_DATE_EPOCH (seconds since 1970) gives the closing line's date, in UTC.\n";

namespace {

/// The options that take a value, and where each value goes.
std::string* ValueOf(BraxOptions* o, const std::string& name, std::string* anonymous) {
  if (name == "--json") return &o->json_file;
  if (name == "--accept") return &o->accept_file;
  if (name == "--anonymous") return anonymous;
  return nullptr;
}

/// The options without a value; false for any other name.
bool SetFlag(BraxOptions* o, const std::string& name) {
  bool* flag = name == "--help"             ? &o->help
               : name == "--version"        ? &o->version
               : name == "--exit-code"      ? &o->exit_code
               : name == "-q"               ? &o->quiet
               : name == "--quiet"          ? &o->quiet
               : name == "--no-date"        ? &o->no_date
               : name == "--ignore-case"    ? &o->match.ignore_case
               : name == "--ignore-renames" ? &o->match.ignore_renames
               : name == "--pin-swaps"      ? &o->match.pin_swaps
               : name == "--ignore-single"  ? &o->match.ignore_single
                                            : nullptr;
  if (flag == nullptr) return false;
  *flag = true;
  return true;
}

}  // namespace

BraxCommandLine ParseBraxCommandLine(int argc, char** argv) {
  BraxCommandLine line;
  BraxOptions& o = line.options;
  auto fault = [&line](const std::string& text) {
    if (line.error.empty()) line.error = text;
  };
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (options_end || arg[0] != '-' || arg[1] == '\0') {
      line.files.push_back(arg);
      continue;
    }
    if (std::strcmp(arg, "--") == 0) {
      options_end = true;
      continue;
    }
    const char* equals = std::strncmp(arg, "--", 2) == 0 ? std::strchr(arg, '=') : nullptr;
    const std::string name = equals != nullptr ? std::string(arg, equals) : std::string(arg);
    std::string anonymous;
    std::string* value = ValueOf(&o, name, &anonymous);
    if (value == nullptr) {
      if (equals != nullptr && SetFlag(&o, name)) {
        fault("Option " + name + " takes no value");
      } else if (equals != nullptr || !SetFlag(&o, name)) {
        fault("Unknown option " + std::string(arg));
      }
      continue;
    }
    const char* text = nullptr;
    if (equals != nullptr) {
      text = equals + 1;
    } else if (i + 1 < argc) {
      text = argv[++i];
    }
    if (text == nullptr || text[0] == '\0') {
      fault(name == "--anonymous" ? "Option --anonymous needs a pattern"
                                  : "Option " + name + " needs a file name");
      continue;
    }
    *value = text;
    if (name == "--anonymous") o.match.anonymous.push_back(anonymous);
  }
  if (o.quiet) o.exit_code = true;
  return line;
}

}  // namespace brax
