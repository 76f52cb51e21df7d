// Corvane4 on Win32: the main form built from its description with native
// controls, run by a message loop that keeps the tab order and lets Enter and
// Escape press nothing.
#include <windows.h>
// After windows.h, which it needs.
#include <commdlg.h>

#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "corvan4.h"
#include "desktop_platform.h"
#include "form_description.h"

namespace corvane4 {
namespace {

const char kWindowClass[] = "TForm1";
constexpr int kFirstControlId = 100;  // clear of IDOK and IDCANCEL
constexpr int kIconResource = 1;

void ShowException(HWND owner, const char* message) {
  MessageBoxA(owner, message, kMainForm.caption, MB_OK | MB_ICONERROR);
}

HFONT MakeFont(const FontSpec& item) {
  // A negative height asks for the character height in pixels.
  return CreateFontA(-item.pixel_height, 0, 0, 0, item.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                     FALSE, static_cast<DWORD>(item.charset), OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, item.name);
}

/// The system's file open dialog; one object serves both picks.
class Win32FileOpenDialog : public FileOpenDialog {
 public:
  void set_owner(HWND owner) { owner_ = owner; }
  bool Execute(int filter_index) override {
    std::string filter;
    for (int i = 0; i < kFilterCount; ++i) {
      filter += kFilters[i].shown;
      filter += '\0';
      filter += kFilters[i].patterns;
      filter += '\0';
    }
    filter += '\0';
    std::vector<char> file(4096, '\0');
    file_name_.copy(file.data(), file.size() - 1);
    OPENFILENAMEA ofn;
    std::memset(&ofn, 0, sizeof ofn);
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner_;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = static_cast<DWORD>(filter_index);
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    // No OFN_NOCHANGEDIR: a pick leaves the current folder at the file's folder.
    ofn.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER;
    if (!GetOpenFileNameA(&ofn)) return false;
    file_name_ = file.data();
    return true;
  }
  std::string FileName() const override { return file_name_; }

 private:
  HWND owner_ = nullptr;
  std::string file_name_;
};

class Win32Form : public FormControls {
 public:
  bool Create(HINSTANCE instance);
  HWND window() const { return window_; }

  std::string Text(Control control) const override {
    HWND h = controls_.at(control);
    std::vector<char> text(static_cast<std::size_t>(GetWindowTextLengthA(h)) + 1, '\0');
    GetWindowTextA(h, text.data(), static_cast<int>(text.size()));
    return text.data();
  }
  void SetText(Control control, const std::string& text) override {
    SetWindowTextA(controls_.at(control), text.c_str());
  }
  void SetFocus(Control control) override { ::SetFocus(controls_.at(control)); }
  bool Checked(Control control) const override {
    return SendMessageA(controls_.at(control), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  void CloseWindow() override { PostMessageA(window_, WM_CLOSE, 0, 0); }

  void Dispatch(FormEvent event) {
    if (!form_) return;
    try {
      RunHandler(form_.get(), event);
    } catch (const std::exception& e) {
      ShowException(window_, e.what());
    }
  }

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

 private:
  HWND window_ = nullptr;
  std::map<Control, HWND> controls_;
  std::map<int, FormEvent> events_;  // by control id
  std::map<HWND, WNDPROC> edit_procs_;
  std::vector<HFONT> fonts_;
  Win32FileOpenDialog dialog_;
  std::unique_ptr<ScriptRunner> runner_;
  std::unique_ptr<DocumentOpener> opener_;
  std::unique_ptr<TForm1> form_;
};

Win32Form* g_form = nullptr;

LRESULT CALLBACK Win32Form::EditProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  LRESULT result = CallWindowProcA(g_form->edit_procs_[hwnd], hwnd, message, wparam, lparam);
  if (message == WM_LBUTTONDBLCLK) {
    auto found = g_form->events_.find(GetDlgCtrlID(hwnd));
    if (found != g_form->events_.end() && found->second != FormEvent::Edit3Change)
      g_form->Dispatch(found->second);
  }
  return result;
}

LRESULT CALLBACK Win32Form::WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wparam);
      const int code = HIWORD(wparam);
      auto found = g_form->events_.find(id);
      if (found == g_form->events_.end()) return 0;  // IDOK, IDCANCEL: nothing
      if ((found->second == FormEvent::Edit3Change && code == EN_CHANGE) ||
          ((found->second == FormEvent::Button1Click || found->second == FormEvent::Button2Click) &&
           code == BN_CLICKED))
        g_form->Dispatch(found->second);
      return 0;
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

bool Win32Form::Create(HINSTANCE instance) {
  WNDCLASSA wc;
  std::memset(&wc, 0, sizeof wc);
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kIconResource));
  wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // the arrow
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kWindowClass;
  if (!RegisterClassA(&wc)) return false;

  // A fixed dialog frame with the system menu and close button only.
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  const DWORD ex_style = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  RECT frame = {0, 0, kMainForm.client_width, kMainForm.client_height};
  AdjustWindowRectEx(&frame, style, FALSE, ex_style);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  // Centred on the whole desktop; a larger window goes to its top left corner.
  const int dx = GetSystemMetrics(SM_XVIRTUALSCREEN), dy = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int dw = GetSystemMetrics(SM_CXVIRTUALSCREEN), dh = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  const int x = width <= dw ? dx + (dw - width) / 2 : dx;
  const int y = height <= dh ? dy + (dh - height) / 2 : dy;
  window_ = CreateWindowExA(ex_style, kWindowClass, kMainForm.caption, style, x, y, width, height,
                            nullptr, nullptr, instance, nullptr);
  if (window_ == nullptr) return false;
  HFONT window_font = MakeFont(kMainForm.font);
  fonts_.push_back(window_font);
  SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(window_font), FALSE);

  // Children are made in tab order after the labels: the dialog manager
  // follows their order when Tab moves the focus.
  std::vector<const ControlSpec*> order;
  for (int i = 0; i < kControlCount; ++i)
    if (kControls[i].tab_order < 0) order.push_back(&kControls[i]);
  for (int t = 0; t < kControlCount; ++t)
    for (int i = 0; i < kControlCount; ++i)
      if (kControls[i].tab_order == t) order.push_back(&kControls[i]);

  for (const ControlSpec* item : order) {
    const char* cls = "STATIC";
    DWORD cstyle = WS_CHILD | WS_VISIBLE;
    DWORD cex = 0;
    switch (item->kind) {
      case ControlKind::Label: cstyle |= SS_LEFTNOWORDWRAP; break;  // one line, as a label draws
      case ControlKind::Edit:
        cls = "EDIT";
        cstyle |= WS_TABSTOP | ES_AUTOHSCROLL;
        cex = WS_EX_CLIENTEDGE;
        break;
      case ControlKind::Button: cls = "BUTTON"; cstyle |= WS_TABSTOP | BS_PUSHBUTTON; break;
      case ControlKind::CheckBox: cls = "BUTTON"; cstyle |= WS_TABSTOP | BS_AUTOCHECKBOX; break;
    }
    const int id = kFirstControlId + static_cast<int>(item->id);
    HWND h = CreateWindowExA(cex, cls, item->text, cstyle, item->left, item->top, item->width,
                             item->height, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             instance, nullptr);
    if (h == nullptr) return false;
    HFONT font = window_font;
    if (item->kind != ControlKind::CheckBox) {
      font = MakeFont(item->font);
      fonts_.push_back(font);
    }
    SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (item->kind == ControlKind::CheckBox && item->checked)
      SendMessageA(h, BM_SETCHECK, BST_CHECKED, 0);
    if (item->kind == ControlKind::Edit)
      edit_procs_[h] = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditProc)));
    controls_[item->id] = h;
    if (item->event != FormEvent::None) events_[id] = item->event;
  }

  dialog_.set_owner(window_);
  runner_ = MakeScriptRunner();
  opener_ = MakeDocumentOpener(reinterpret_cast<UINT_PTR>(window_));
  // Made last: setting the initial texts is no change of Edit3.
  form_ = std::make_unique<TForm1>(this, &dialog_, runner_.get(), opener_.get(), kPathSeparators);
  return true;
}

bool IsEnterOrEscape(const MSG& msg) {
  return (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_CHAR) &&
         (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE);
}

int Run(HINSTANCE instance) {
  Win32Form form;
  g_form = &form;
  if (!form.Create(instance)) throw std::runtime_error("the main window cannot be created");
  ShowWindow(form.window(), SW_SHOWNORMAL);
  UpdateWindow(form.window());
  form.SetFocus(Control::Edit1);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    HWND target = msg.hwnd;
    const bool ours = target == form.window() || IsChild(form.window(), target);
    if (ours && IsEnterOrEscape(msg)) continue;  // neither key presses anything
    if (ours && IsDialogMessageA(form.window(), &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  g_form = nullptr;
  return 0;
}

}  // namespace
}  // namespace corvane4

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  try {
    corvane4::Run(instance);
  } catch (const std::exception& e) {
    corvane4::ShowException(nullptr, e.what());
  }
  return 0;
}
