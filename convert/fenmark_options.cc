#include "fenmark_options.h"

#include <cstdio>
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

int StartConverterRun(const FenmarkCommandLine& line, const ConverterTexts& texts) {
  if (line.error.empty() && line.help) {
    std::fputs(texts.help, stdout);
    return 0;
  }
  if (line.error.empty() && line.version) {
    std::printf("%s %s\n", texts.name, texts.version);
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
    std::fputs(texts.usage, stdout);
    return 1;
  }
  return -1;
}

}  // namespace fenmark
