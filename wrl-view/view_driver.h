// wrl-view's run: reads the document and the board, writes the page and the drawing.
#ifndef WRL_VIEW_VIEW_DRIVER_H_
#define WRL_VIEW_VIEW_DRIVER_H_

namespace wrl_view {

/// Exit statuses.
enum ExitStatus { kExitWritten = 0, kExitCommandLine = 1, kExitFailure = 2 };

int RunWrlView(int argc, char** argv);

}  // namespace wrl_view

#endif  // WRL_VIEW_VIEW_DRIVER_H_
