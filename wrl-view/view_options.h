// The command line of wrl-view: options and file names in any order, "--"
// ends the options.
#ifndef WRL_VIEW_VIEW_OPTIONS_H_
#define WRL_VIEW_VIEW_OPTIONS_H_

#include <string>
#include <vector>

namespace wrl_view {

extern const char kUsage[];
extern const char kHelp[];

struct ViewCommandLine {
  bool help = false;
  bool version = false;
  std::string document;  ///< DIFF.json
  std::string board;     ///< the IPC-D-356 file, or empty
  std::string page;      ///< -o: the page, or empty
  std::string svg;       ///< --svg: the drawing alone, or empty
  int board_list = 0;    ///< --board-list 1 or 2; 0 tells from the names
  std::string fault;     ///< what is wrong with the command line; empty when nothing
};

ViewCommandLine ParseViewCommandLine(const std::vector<std::string>& args);

}  // namespace wrl_view

#endif  // WRL_VIEW_VIEW_OPTIONS_H_
