#include "fenmark_options.h"

#include <cstdio>
#include <cstring>

namespace fenmark {

const char kOptionsUsage[] = " Usage : Fenmark [options] FileName[.alt] <output.wrl>\n";

const char kFenmarkHelp[] =
    "Usage: fenmark [options] FileName[.alt] <output.wrl>\n"
    "Converts an Orcad netlist into a PCAD wire list (by default the netlist's stem and .wrl).\n"
    "FileName - reads the standard input; the wire list must then be named.\n"
    "Options may stand anywhere; -- ends them (a file named -x: ./-x or -- -x).\n"
    "  --help               show this text and exit\n"
    "  --version            show the program's version and the wire list format's, and exit\n";

bool FenmarkCommandLine::HasFlag(const std::string& name) const {
  for (const std::string& flag : flags)
    if (flag == name) return true;
  return false;
}

FenmarkCommandLine ParseFenmarkCommandLine(int argc, char** argv, const char* const* own_flags) {
  FenmarkCommandLine line;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (!options || arg[0] != '-' || arg[1] == '\0') {  // a file name, "-" too
      line.files.push_back(arg);
      continue;
    }
    if (std::strcmp(arg, "--") == 0) {
      options = false;
    } else if (std::strcmp(arg, "--help") == 0) {
      line.help = true;
    } else if (std::strcmp(arg, "--version") == 0) {
      line.version = true;
    } else {
      bool own = false;
      for (const char* const* flag = own_flags; flag != nullptr && *flag != nullptr; ++flag)
        own = own || std::strcmp(arg, *flag) == 0;
      if (own) {
        line.flags.push_back(arg);
      } else if (line.error.empty()) {
        line.error = std::string("Unknown option ") + arg;
      }
    }
  }
  return line;
}

int StartConverterRun(const FenmarkCommandLine& line, const ConverterTexts& texts) {
  if (line.error.empty() && line.help) {
    std::fputs(texts.help, stdout);
    return 0;
  }
  if (line.error.empty() && line.version) {
    std::printf("%s %s (wire list format %s)\n", texts.name, texts.version, texts.format_version);
    return 0;
  }
  std::fputs(texts.banner, stdout);
  if (!line.error.empty()) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", line.error.c_str());
    std::fputs(texts.options_usage, stdout);
    return 1;
  }
  if (line.files.empty()) {
    std::fputs(texts.options_usage, stdout);
    return 1;
  }
  return -1;
}

}  // namespace fenmark
