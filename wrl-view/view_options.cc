#include "view_options.h"

namespace wrl_view {

const char kUsage[] = "Usage: wrl-view [options] DIFF.json [--board BOARD.d356] -o PAGE.html\n";
const char kHelp[] =
    "Usage: wrl-view [options] DIFF.json [--board BOARD.d356] -o PAGE.html\n"
    "Writes one self-contained HTML page of a brax JSON difference document (brax --json),\n"
    "with the board's pins drawn where its IPC-D-356 test netlist places them.\n"
    "Options and the file name may come in any order; -- ends the options. A DIFF.json\n"
    "of - reads the document from the standard input (brax --json - ... | wrl-view -).\n"
    "  --help               show this text and exit\n"
    "  --version            show the program's name and version and exit\n"
    "  -o, --output FILE    write the page to FILE\n"
    "  --board FILE         the IPC-D-356 file that one of the compared lists was made from\n"
    "  --board-list 1|2     the board is File1 or File2 of the comparison (by default the\n"
    "                       list that shares more of its net names)\n"
    "  --svg FILE           write the board drawing alone to FILE (needs --board)\n"
    "Exit status: 0 when everything asked for was written, 1 for a wrong command line,\n"
    "2 when a file cannot be read or written.\n";

ViewCommandLine ParseViewCommandLine(const std::vector<std::string>& args) {
  ViewCommandLine c;
  std::vector<std::string> files;
  bool options_end = false;
  auto fault = [&c](const std::string& text) {
    if (c.fault.empty()) c.fault = text;
  };
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& arg = args[k];
    if (options_end || arg.size() < 2 || arg[0] != '-') {
      files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_end = true;
      continue;
    }
    std::string name = arg, value;
    bool inline_value = false;
    const std::size_t eq = arg.find('=');
    if (arg.compare(0, 2, "--") == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      inline_value = true;
    }
    auto take = [&](std::string* into) {
      if (!inline_value) {
        if (k + 1 >= args.size()) return fault("Option " + name + " needs a file name");
        value = args[++k];
      }
      if (value.empty()) return fault("Option " + name + " needs a file name");
      if (!into->empty()) return fault("Option " + name + " given twice");
      *into = value;
    };
    if (name == "--help" && !inline_value) {
      c.help = true;
    } else if (name == "--version" && !inline_value) {
      c.version = true;
    } else if (name == "-o" || name == "--output") {
      take(&c.page);
    } else if (name == "--board") {
      take(&c.board);
    } else if (name == "--svg") {
      take(&c.svg);
    } else if (name == "--board-list") {
      std::string list;
      take(&list);
      if (list == "1" || list == "2")
        c.board_list = list[0] - '0';
      else if (!list.empty())
        fault("Option --board-list takes 1 or 2, not " + list);
    } else {
      fault("Unknown option " + arg);
    }
  }
  if (c.help || c.version) return c;
  if (files.empty()) {
    fault("No JSON document named");
  } else if (files.size() > 1) {
    fault("One JSON document only (" + files[0] + ", " + files[1] + ")");
  } else {
    c.document = files[0];
  }
  if (c.page.empty() && c.svg.empty()) fault("No output named (-o PAGE.html or --svg FILE)");
  if (!c.svg.empty() && c.board.empty()) fault("Option --svg needs --board");
  if (c.board_list != 0 && c.board.empty()) fault("Option --board-list needs --board");
  return c;
}

}  // namespace wrl_view
