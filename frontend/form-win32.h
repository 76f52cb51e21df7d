// The Win32 window of the main form: built from the form description with
// native controls, it forwards their events to TForm1. The driver that works
// the window under test finds its controls by the ids below.
#ifndef CORVANE4_FORM_WIN32_H_
#define CORVANE4_FORM_WIN32_H_

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "corvan4.h"
#include "form_description.h"

namespace corvane4 {

/// The window class of the main window.
extern const char kWin32WindowClass[];
/// The icon in the program's resources.
constexpr int kIconResource = 1;
/// The message that hands the end of a run to the window's thread.
constexpr UINT kRunEndedMessage = WM_APP + 1;
/// Control ids start here, clear of IDOK and IDCANCEL.
constexpr int kFirstControlId = 100;

/// The id of a control of the main window.
constexpr int ControlId(Control control) { return kFirstControlId + static_cast<int>(control); }

/// The system's file open dialog; one object serves both picks.
class Win32FileOpenDialog : public FileOpenDialog {
 public:
  void set_owner(HWND owner) { owner_ = owner; }
  bool Execute(int filter_index) override;
  std::string FileName() const override { return file_name_; }

 private:
  HWND owner_ = nullptr;
  std::string file_name_;
};

class Win32Form : public FormControls {
 public:
  Win32Form();
  ~Win32Form() override;
  Win32Form(const Win32Form&) = delete;
  Win32Form& operator=(const Win32Form&) = delete;

  /// Makes the window and its controls, hidden. `runner` and `opener` may be
  /// left null for the platform's own. False when a window cannot be made.
  bool Create(HINSTANCE instance, ScriptRunner* runner = nullptr, DocumentOpener* opener = nullptr);
  HWND window() const { return window_; }
  HWND control(Control id) const { return controls_.at(id); }
  TForm1& form() { return *form_; }

  // FormControls
  std::string Text(Control control) const override;
  void SetText(Control control, const std::string& text) override;
  void SetFocus(Control control) override;
  bool Checked(Control control) const override;
  void SetEnabled(Control control, bool enabled) override;
  void SetBusy(bool busy) override;
  void CloseWindow() override;
  void ShowMessage(const std::string& text) override;
  bool Ask(const std::string& question) override;

  /// Runs a handler; an exception that escapes is shown in a message box.
  void Dispatch(FormEvent event);

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

  /// From any thread: has `task` run on the window's thread.
  void Post(std::function<void()> task);
  /// Runs the tasks handed over so far.
  void RunPosted();

  HWND window_ = nullptr;
  bool busy_ = false;
  std::mutex posted_mutex_;
  std::vector<std::function<void()>> posted_;
  std::map<Control, HWND> controls_;
  std::map<int, FormEvent> events_;  // by control id
  std::map<HWND, WNDPROC> edit_procs_;
  std::vector<HFONT> fonts_;
  Win32FileOpenDialog dialog_;
  std::unique_ptr<ScriptRunner> own_runner_;
  std::unique_ptr<DocumentOpener> own_opener_;
  std::unique_ptr<TForm1> form_;
};

/// The font of the description, with its character height in pixels.
HFONT MakeFont(const FontSpec& item);

/// The width that `text` takes in `font` on `window`'s display (the screen
/// where `window` is null).
int TextWidth(HWND window, HFONT font, const char* text);

/// Shows an error in a message box captioned as the main window.
void ShowError(HWND owner, const char* message);

/// Runs the message loop of `form` until its window is closed; Enter and
/// Escape press nothing, Tab follows the tab order.
int RunMessageLoop(Win32Form* form);

}  // namespace corvane4

#endif  // CORVANE4_FORM_WIN32_H_
