#include "form-win32.h"

// After windows.h, which it needs.
#include <commdlg.h>

#include <algorithm>
#include <cstring>
#include <exception>

#include "background_run.h"
#include "desktop_platform.h"

namespace corvane4 {

const char kWin32WindowClass[] = "TForm1";

HFONT MakeFont(const FontSpec& item) {
  // A negative height asks for the character height in pixels.
  return CreateFontA(-item.pixel_height, 0, 0, 0, item.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                     FALSE, static_cast<DWORD>(item.charset), OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, item.name);
}

namespace {

/// The form whose window is `hwnd`, or whose window is `hwnd`'s parent.
Win32Form* FormOf(HWND hwnd) {
  return reinterpret_cast<Win32Form*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

bool IsEnterOrEscape(const MSG& msg) {
  return (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_CHAR) &&
         (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE);
}

}  // namespace

void ShowError(HWND owner, const char* message) {
  MessageBoxA(owner, message, kMainForm.caption, MB_OK | MB_ICONERROR);
}

int TextWidth(HWND window, HFONT font, const char* text) {
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size = {0, 0};
  GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return static_cast<int>(size.cx);
}

bool Win32FileOpenDialog::Execute(int filter_index) {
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

Win32Form::Win32Form() = default;

Win32Form::~Win32Form() {
  // A run that goes on is stopped and waited for while the window still is.
  own_runner_.reset();
  if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
  for (HFONT font : fonts_) DeleteObject(font);
}

std::string Win32Form::Text(Control control) const {
  HWND h = controls_.at(control);
  std::vector<char> text(static_cast<std::size_t>(GetWindowTextLengthA(h)) + 1, '\0');
  GetWindowTextA(h, text.data(), static_cast<int>(text.size()));
  return text.data();
}

void Win32Form::SetText(Control control, const std::string& text) {
  SetWindowTextA(controls_.at(control), text.c_str());
}

void Win32Form::SetFocus(Control control) { ::SetFocus(controls_.at(control)); }

bool Win32Form::Checked(Control control) const {
  return SendMessageA(controls_.at(control), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32Form::SetEnabled(Control control, bool enabled) {
  HWND h = controls_.at(control);
  // A control that loses its use hands the focus on, so the keys still work.
  if (!enabled && GetFocus() == h) ::SetFocus(GetNextDlgTabItem(window_, h, FALSE));
  EnableWindow(h, enabled ? TRUE : FALSE);
}

void Win32Form::SetBusy(bool busy) {
  busy_ = busy;
  POINT at;
  GetCursorPos(&at);
  SetCursorPos(at.x, at.y);  // the pointer is drawn anew where it is
}

void Win32Form::CloseWindow() { PostMessageA(window_, WM_CLOSE, 0, 0); }

void Win32Form::ShowMessage(const std::string& text) { ShowError(window_, text.c_str()); }

bool Win32Form::Ask(const std::string& question) {
  return MessageBoxA(window_, question.c_str(), kMainForm.caption,
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void Win32Form::Post(std::function<void()> task) {
  std::lock_guard<std::mutex> lock(posted_mutex_);
  posted_.push_back(std::move(task));
  PostMessageA(window_, kRunEndedMessage, 0, 0);
}

void Win32Form::RunPosted() {
  std::vector<std::function<void()>> tasks;
  {
    std::lock_guard<std::mutex> lock(posted_mutex_);
    tasks.swap(posted_);
  }
  for (auto& task : tasks) task();
}

void Win32Form::Dispatch(FormEvent event) {
  if (!form_) return;
  try {
    RunHandler(form_.get(), event);
  } catch (const std::exception& e) {
    ShowError(window_, e.what());
  }
}

LRESULT CALLBACK Win32Form::EditProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  Win32Form* self = FormOf(GetParent(hwnd));
  LRESULT result = CallWindowProcA(self->edit_procs_[hwnd], hwnd, message, wparam, lparam);
  if (message == WM_LBUTTONDBLCLK) {
    auto found = self->events_.find(GetDlgCtrlID(hwnd));
    if (found != self->events_.end() && found->second != FormEvent::Edit3Change)
      self->Dispatch(found->second);
  }
  return result;
}

LRESULT CALLBACK Win32Form::WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  Win32Form* self = FormOf(hwnd);
  switch (message) {
    case WM_COMMAND: {
      if (self == nullptr) return 0;
      const int id = LOWORD(wparam);
      const int code = HIWORD(wparam);
      auto found = self->events_.find(id);
      if (found == self->events_.end()) return 0;  // IDOK, IDCANCEL: nothing
      if ((found->second == FormEvent::Edit3Change && code == EN_CHANGE) ||
          ((found->second == FormEvent::Button1Click || found->second == FormEvent::Button2Click) &&
           code == BN_CLICKED))
        self->Dispatch(found->second);
      return 0;
    }
    case kRunEndedMessage:
      if (self != nullptr) self->RunPosted();
      return 0;
    case WM_SETCURSOR:
      if (self != nullptr && self->busy_ && LOWORD(lparam) == HTCLIENT) {
        SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32650)));  // the arrow with an hourglass
        return TRUE;
      }
      return DefWindowProcA(hwnd, message, wparam, lparam);
    case WM_CLOSE: {
      bool can_close = true;
      if (self != nullptr && self->form_) self->form_->FormCloseQuery(&can_close);
      if (can_close) DestroyWindow(hwnd);
      return 0;
    }
    case WM_DESTROY:
      if (self != nullptr) self->window_ = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

bool Win32Form::Create(HINSTANCE instance, ScriptRunner* runner, DocumentOpener* opener) {
  WNDCLASSA wc;
  if (!GetClassInfoA(instance, kWin32WindowClass, &wc)) {
    std::memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kIconResource));
    wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // the arrow
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kWin32WindowClass;
    if (!RegisterClassA(&wc)) return false;
  }

  // The fonts first: the layout follows from the widths of the labels' texts.
  HFONT window_font = MakeFont(kMainForm.font);
  fonts_.push_back(window_font);
  std::vector<HFONT> control_fonts;
  for (int i = 0; i < kControlCount; ++i) {
    HFONT font = window_font;
    if (kControls[i].kind != ControlKind::CheckBox) {
      font = MakeFont(kControls[i].font);
      fonts_.push_back(font);
    }
    control_fonts.push_back(font);
  }
  const FormLayout layout = LayOutForm([&](int i) {
    return TextWidth(nullptr, control_fonts[static_cast<std::size_t>(i)], kControls[i].text);
  });

  // A fixed dialog frame with the system menu and close button only.
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  const DWORD ex_style = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  RECT frame = {0, 0, layout.client_width, layout.client_height};
  AdjustWindowRectEx(&frame, style, FALSE, ex_style);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  // Centred on the whole desktop; a larger window goes to its top left corner.
  const int dx = GetSystemMetrics(SM_XVIRTUALSCREEN), dy = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int dw = GetSystemMetrics(SM_CXVIRTUALSCREEN), dh = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  const int x = width <= dw ? dx + (dw - width) / 2 : dx;
  const int y = height <= dh ? dy + (dh - height) / 2 : dy;
  window_ = CreateWindowExA(ex_style, kWin32WindowClass, kMainForm.caption, style, x, y, width,
                            height, nullptr, nullptr, instance, nullptr);
  if (window_ == nullptr) return false;
  SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(window_font), FALSE);

  // Children are made in tab order after the labels: the dialog manager
  // follows their order when Tab moves the focus.
  std::vector<int> order;
  for (int i = 0; i < kControlCount; ++i)
    if (kControls[i].tab_order < 0) order.push_back(i);
  for (int t = 0; t < kControlCount; ++t)
    for (int i = 0; i < kControlCount; ++i)
      if (kControls[i].tab_order == t) order.push_back(i);

  for (int index : order) {
    const ControlSpec* item = &kControls[index];
    const Placement& at = layout.controls[static_cast<std::size_t>(index)];
    const char* cls = "STATIC";
    DWORD cstyle = WS_CHILD | WS_VISIBLE;
    DWORD cex = 0;
    switch (item->kind) {
      case ControlKind::Label:
        cstyle |= SS_LEFTNOWORDWRAP;
        break;  // one line, as a label draws
      case ControlKind::Edit:
        cls = "EDIT";
        cstyle |= WS_TABSTOP | ES_AUTOHSCROLL;
        cex = WS_EX_CLIENTEDGE;
        break;
      case ControlKind::Button:
        cls = "BUTTON";
        cstyle |= WS_TABSTOP | BS_PUSHBUTTON;
        break;
      case ControlKind::CheckBox:
        cls = "BUTTON";
        cstyle |= WS_TABSTOP | BS_AUTOCHECKBOX;
        break;
    }
    HFONT font = control_fonts[static_cast<std::size_t>(index)];
    const int id = ControlId(item->id);
    HWND h =
        CreateWindowExA(cex, cls, item->text, cstyle, at.left, at.top, at.width, at.height, window_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (h == nullptr) return false;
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
  if (runner == nullptr) {
    own_runner_ = std::make_unique<BackgroundScriptRunner>(
        [] { return MakeScriptProcess(); },
        [this](std::function<void()> task) { Post(std::move(task)); });
    runner = own_runner_.get();
  }
  if (opener == nullptr) {
    own_opener_ = MakeDocumentOpener(reinterpret_cast<UINT_PTR>(window_));
    opener = own_opener_.get();
  }
  // Made last: setting the initial texts is no change of Edit3.
  form_ = std::make_unique<TForm1>(this, &dialog_, runner, opener, kPathSeparators);
  return true;
}

int RunMessageLoop(Win32Form* form) {
  ShowWindow(form->window(), SW_SHOWNORMAL);
  UpdateWindow(form->window());
  form->SetFocus(Control::Edit1);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    HWND main = form->window();
    const bool ours = main != nullptr && (msg.hwnd == main || IsChild(main, msg.hwnd));
    if (ours && IsEnterOrEscape(msg)) continue;  // neither key presses anything
    if (ours && IsDialogMessageA(main, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}

}  // namespace corvane4
