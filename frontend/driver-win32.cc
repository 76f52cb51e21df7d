// Works the Corvane4 window as a user would, for the test under Wine: waits
// for the window, checks every control's place, size and text against the
// form description, saves a picture of it, picks the netlist and the wire
// list through the file dialog, clicks "Run" and waits for the report; runs
// again with "View Report" checked, where the shell has no program for the
// report and the window says so; runs with a netlist that is not there, and checks that the window
// says the run failed and opens nothing; then runs a script that does not
// end (SLEEPER, through a corvan.bat in the boards' folder), checks that the
// window paints and answers meanwhile, answers No and then Yes to Exit's
// question, and checks that the window closes and no process of the run is
// left.
// Usage: corvane4_driver NETLIST WIRELIST REPORT PICTURE.bmp SLEEPER (full names)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "form-win32.h"
#include "form_description.h"

namespace {

using corvane4::Control;
using corvane4::ControlId;

int Fail(const char* what) {
  std::fflush(stdout);
  std::printf("driver: %s\n", what);
  return 1;
}

template <typename Test>
bool WaitFor(Test test, int seconds) {
  for (int i = 0; i < seconds * 10; ++i) {
    if (test()) return true;
    Sleep(100);
  }
  return false;
}

struct DialogSearch {
  HWND owner, found;
};

BOOL CALLBACK CheckForDialog(HWND h, LPARAM p) {
  auto* s = reinterpret_cast<DialogSearch*>(p);
  char cls[64] = {};
  GetClassNameA(h, cls, sizeof cls);
  if (std::string(cls) == "#32770" && GetWindow(h, GW_OWNER) == s->owner && IsWindowVisible(h)) {
    s->found = h;
    return FALSE;
  }
  return TRUE;
}

HWND FindDialogOf(HWND owner) {
  DialogSearch search = {owner, nullptr};
  EnumWindows(CheckForDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

/// The text of a control of another process: asked for with WM_GETTEXT.
std::string TextOf(HWND h) {
  char text[1024] = {};
  SendMessageA(h, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

/// Double-clicks an edit box and picks `file` in the dialog that opens.
bool Pick(HWND main, int edit_id, const std::string& file) {
  HWND edit = GetDlgItem(main, edit_id);
  PostMessageA(edit, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessageA(edit, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  HWND dialog = nullptr;
  if (!WaitFor([&] { return (dialog = FindDialogOf(main)) != nullptr; }, 30)) return false;
  Sleep(500);
  const int kFileNameCombo = 0x47c, kFileNameEdit = 0x480;
  if (!SetDlgItemTextA(dialog, kFileNameCombo, file.c_str()))
    SetDlgItemTextA(dialog, kFileNameEdit, file.c_str());
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  return WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 30);
}

bool SavePicture(HWND window, const char* path) {
  RECT r;
  GetWindowRect(window, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  SelectObject(memory, old);
  BITMAPINFOHEADER info = {};
  info.biSize = sizeof info;
  info.biWidth = w;
  info.biHeight = h;
  info.biPlanes = 1;
  info.biBitCount = 24;
  const int stride = (w * 3 + 3) & ~3;
  std::string pixels(static_cast<std::size_t>(stride * h), '\0');
  GetDIBits(memory, bitmap, 0, static_cast<UINT>(h), &pixels[0],
            reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4d42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
  std::FILE* out = std::fopen(path, "wb");
  if (out == nullptr) return false;
  std::fwrite(&file, sizeof file, 1, out);
  std::fwrite(&info, sizeof info, 1, out);
  std::fwrite(pixels.data(), 1, pixels.size(), out);
  return std::fclose(out) == 0;
}

/// The file name part of a full Windows name.
std::string FileNamePart(const std::string& full) {
  const std::size_t cut = full.find_last_of("\\:");
  return cut == std::string::npos ? full : full.substr(cut + 1);
}

/// Checks each control against its row of the description: the top and
/// height as stored; a label at its place, as wide as its text (never
/// narrower than stored); the boxes and every control right of them moved
/// right by one amount, the least that leaves every label's text clear of
/// the boxes (none with the stored fonts), and the window and the status line
/// widened by as much; and each text.
bool ControlsAsDescribed(HWND main_window, int* shift) {
  bool ok = true;
  RECT edit1;
  GetWindowRect(GetDlgItem(main_window, ControlId(Control::Edit1)), &edit1);
  MapWindowPoints(nullptr, main_window, reinterpret_cast<POINT*>(&edit1), 2);
  *shift = edit1.left - 120;
  int widest_label_end = 0;
  for (int i = 0; i < corvane4::kControlCount; ++i) {
    const corvane4::ControlSpec& item = corvane4::kControls[i];
    HWND c = GetDlgItem(main_window, ControlId(item.id));
    if (c == nullptr) {
      std::printf("driver: no control %s\n", item.name);
      ok = false;
      continue;
    }
    RECT r;
    GetWindowRect(c, &r);
    MapWindowPoints(nullptr, main_window, reinterpret_cast<POINT*>(&r), 2);
    int left = item.left, width = item.width;
    if (item.id == Control::Status) {
      width += *shift;
    } else if (item.kind == corvane4::ControlKind::Label) {
      HFONT font = corvane4::MakeFont(item.font);
      width = std::max(item.width, corvane4::TextWidth(main_window, font, item.text));
      DeleteObject(font);
      widest_label_end = std::max(widest_label_end, left + width);
    } else if (item.left >= 120) {
      left += *shift;
    }
    const std::string text = TextOf(c);
    std::printf("%s at %ld,%ld size %ldx%ld: \"%s\"\n", item.name, r.left, r.top, r.right - r.left,
                r.bottom - r.top, text.c_str());
    if (r.left != left || r.top != item.top || r.right - r.left != width ||
        r.bottom - r.top != item.height || text != item.text) {
      std::printf("driver: %s should be at %d,%d size %dx%d: \"%s\"\n", item.name, left, item.top,
                  width, item.height, item.text);
      ok = false;
    }
  }
  if (std::max(120, widest_label_end) != 120 + *shift) {
    std::printf("driver: the labels end at %d, the boxes start at %d\n", widest_label_end,
                120 + *shift);
    ok = false;
  }
  return ok;
}

/// True while the process `id` runs.
bool Alive(DWORD id) {
  HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, id);
  if (h == nullptr) return false;
  const bool running = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
  CloseHandle(h);
  return running;
}

std::vector<DWORD> ReadIds(const std::string& file) {
  std::vector<DWORD> ids;
  if (std::FILE* in = std::fopen(file.c_str(), "r")) {
    for (unsigned long id; std::fscanf(in, "%lu", &id) == 1;) ids.push_back(static_cast<DWORD>(id));
    std::fclose(in);
  }
  return ids;
}

/// Presses `button` (IDYES, IDNO, IDOK) in `box` once it shows `expected`.
bool Answer(HWND box, const char* expected, int button) {
  Sleep(300);
  const int kMessageText = 0xffff;  // the message box's text
  char text[1024] = {};
  GetDlgItemTextA(box, kMessageText, text, sizeof text);
  std::string shown = text;
  for (std::size_t at; (at = shown.find("\r\n")) != std::string::npos;) shown.replace(at, 2, "\n");
  std::printf("message \"%s\"\n", shown.c_str());
  if (shown != expected) return false;
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
  return WaitFor([&] { return !IsWindow(box); }, 30);
}

/// Waits until the window answers again, as it does once the script has ended.
bool WaitUntilAnswering(HWND main_window) {
  DWORD_PTR answer = 0;
  return WaitFor(
      [&] {
        return SendMessageTimeoutA(main_window, WM_NULL, 0, 0, SMTO_NORMAL, 500, &answer) != 0;
      },
      120);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) return Fail("usage: corvane4_driver NETLIST WIRELIST REPORT PICTURE.bmp SLEEPER");
  HWND main_window = nullptr;
  if (!WaitFor(
          [&] {
            return (main_window = FindWindowA(corvane4::kWin32WindowClass,
                                              corvane4::kMainForm.caption)) != nullptr;
          },
          60))
    return Fail("no window captioned as the description says");
  Sleep(1000);
  RECT client;
  GetClientRect(main_window, &client);
  std::printf("client %ldx%ld\n", client.right, client.bottom);
  int shift = 0;
  if (!ControlsAsDescribed(main_window, &shift)) return Fail("the controls are not as described");
  std::printf("the boxes moved right by %d\n", shift);
  if (client.right != corvane4::kMainForm.client_width + shift ||
      client.bottom != corvane4::kMainForm.client_height)
    return Fail("the client area is not as described");
  if (!SavePicture(main_window, argv[4])) return Fail("cannot save the picture");

  if (!Pick(main_window, ControlId(Control::Edit1), argv[1]))
    return Fail("the netlist pick did not finish");
  if (!Pick(main_window, ControlId(Control::Edit2), argv[2]))
    return Fail("the wire list pick did not finish");
  const std::string edit1 = TextOf(GetDlgItem(main_window, ControlId(Control::Edit1)));
  const std::string edit2 = TextOf(GetDlgItem(main_window, ControlId(Control::Edit2)));
  std::printf("Edit1 \"%s\", Edit2 \"%s\"\n", edit1.c_str(), edit2.c_str());
  if (edit1 != FileNamePart(argv[1]) || edit2 != FileNamePart(argv[2]))
    return Fail("a pick did not leave the file's name in its box");
  // No viewer is started under test.
  HWND check_box = GetDlgItem(main_window, ControlId(Control::CheckBox1));
  HWND run = GetDlgItem(main_window, ControlId(Control::Button1));
  SendMessageA(check_box, BM_SETCHECK, BST_UNCHECKED, 0);
  PostMessageA(run, BM_CLICK, 0, 0);
  const std::string report = argv[3];
  if (!WaitFor([&] { return GetFileAttributesA(report.c_str()) != INVALID_FILE_ATTRIBUTES; }, 120))
    return Fail("no report was written");
  if (!WaitFor([&] { return IsWindowEnabled(run) != FALSE; }, 120))
    return Fail("the window did not come back after the run");

  // A run that succeeds with "View Report" checked: the shell knows no
  // program for a .rep file, and the window says so.
  SendMessageA(check_box, BM_SETCHECK, BST_CHECKED, 0);
  PostMessageA(run, BM_CLICK, 0, 0);
  HWND not_opened = nullptr;
  if (!WaitFor([&] { return (not_opened = FindDialogOf(main_window)) != nullptr; }, 120))
    return Fail("no message for a report that the shell cannot open");
  const std::string netlist = argv[1];
  const std::string expected = "The report Corvan.rep (in " +
                               netlist.substr(0, netlist.find_last_of('\\') + 1) +
                               ") is not opened: there is no program to open it (none is "
                               "associated with its file type).";
  if (!Answer(not_opened, expected.c_str(), IDOK))
    return Fail("the message does not say why the report is not opened");
  if (!WaitFor([&] { return IsWindowEnabled(run) != FALSE; }, 30))
    return Fail("the window did not come back after the message");

  // A run that fails: the script finds no netlist. "View Report" is checked,
  // yet the window shows why and opens nothing.
  SendMessageA(GetDlgItem(main_window, ControlId(Control::Edit1)), WM_SETTEXT, 0,
               reinterpret_cast<LPARAM>("missing.alt"));
  SendMessageA(check_box, BM_SETCHECK, BST_CHECKED, 0);
  PostMessageA(run, BM_CLICK, 0, 0);
  HWND message = nullptr;
  if (!WaitFor([&] { return (message = FindDialogOf(main_window)) != nullptr; }, 120))
    return Fail("no message after a failed run");
  Sleep(300);
  if (!Answer(message, "corvan.bat failed with status 1.\n\nThe report is not opened.", IDOK))
    return Fail("the message does not say that the run failed");
  if (!WaitUntilAnswering(main_window) || !IsWindowEnabled(run))
    return Fail("the window did not come back after the message");
  // Anything the shell showed for a report would be owned by the window.
  Sleep(2000);
  if (FindDialogOf(main_window) != nullptr)
    return Fail("something was opened after the failed run");

  // A run that goes on until it is stopped: the boards' folder is the
  // current one, where the script is looked for first.
  const std::string boards =
      std::string(argv[1]).substr(0, std::string(argv[1]).find_last_of('\\') + 1);
  const std::string script = boards + "corvan.bat", ids_file = boards + "pids.txt";
  if (std::FILE* out = std::fopen(script.c_str(), "wb")) {
    std::fprintf(out, "@\"%s\" \"%s\"\r\n", argv[5], ids_file.c_str());
    std::fclose(out);
  }
  PostMessageA(run, BM_CLICK, 0, 0);
  std::vector<DWORD> ids;
  if (!WaitFor([&] { return (ids = ReadIds(ids_file)).size() >= 3; }, 60))
    return Fail("the long run did not start its programs");
  for (DWORD id : ids)
    std::printf("run process %lu alive %d\n", static_cast<unsigned long>(id), Alive(id));
  for (DWORD id : ids)
    if (!Alive(id)) return Fail("a process of the run ended before it was stopped");
  // The window says so, answers, and paints.
  HWND status = GetDlgItem(main_window, ControlId(Control::Status));
  DWORD_PTR answer = 0;
  if (SendMessageTimeoutA(main_window, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &answer) == 0)
    return Fail("the window does not answer during the run");
  std::printf("during the run: Run enabled %d, status \"%s\"\n", IsWindowEnabled(run) ? 1 : 0,
              TextOf(status).c_str());
  if (IsWindowEnabled(run) || TextOf(status) != "The comparison is running...")
    return Fail("the window does not say that a run goes on");
  InvalidateRect(main_window, nullptr, TRUE);
  if (!WaitFor([&] { return !GetUpdateRect(main_window, nullptr, FALSE); }, 5))
    return Fail("the window does not paint during the run");

  // Exit asks: No lets the run go on, Yes stops it and closes the window.
  const char kQuestion[] = "A comparison is running.\n\nStop it and exit?";
  HWND exit_button = GetDlgItem(main_window, ControlId(Control::Button2));
  PostMessageA(exit_button, BM_CLICK, 0, 0);
  HWND question = nullptr;
  if (!WaitFor([&] { return (question = FindDialogOf(main_window)) != nullptr; }, 30))
    return Fail("Exit asked nothing during the run");
  if (!Answer(question, kQuestion, IDNO)) return Fail("Exit's question is not as expected");
  Sleep(500);
  if (!IsWindow(main_window)) return Fail("the window closed though the answer was No");
  for (DWORD id : ids)
    if (!Alive(id)) return Fail("the run ended though the answer was No");
  PostMessageA(exit_button, BM_CLICK, 0, 0);
  if (!WaitFor([&] { return (question = FindDialogOf(main_window)) != nullptr; }, 30))
    return Fail("Exit asked nothing the second time");
  if (!Answer(question, kQuestion, IDYES)) return Fail("Exit's question is not as expected");
  if (!WaitFor([&] { return !IsWindow(main_window); }, 30)) return Fail("the window did not close");
  for (DWORD id : ids) {
    std::printf("run process %lu alive %d\n", static_cast<unsigned long>(id), Alive(id));
    if (Alive(id)) return Fail("a process of the stopped run is left");
  }
  DeleteFileA(script.c_str());
  DeleteFileA(ids_file.c_str());
  std::printf("driver: ok\n");
  return 0;
}
