// Works the Corvane4 window as a user would, for the test under Wine: waits
// for the window, saves a picture of it, picks the netlist and the wire list
// through the file dialog, clicks "Run", waits for the report, and closes.
// Usage: corvane4_driver NETLIST WIRELIST REPORT PICTURE.bmp (full names)
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kFirstControlId = 100;
// The control ids of the window: the first id plus the control's number.
constexpr int kEdit1 = kFirstControlId + 3, kEdit2 = kFirstControlId + 4;
constexpr int kButton1 = kFirstControlId + 6, kCheckBox1 = kFirstControlId + 7;

int Fail(const char* what) {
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return Fail("usage: corvane4_driver NETLIST WIRELIST REPORT PICTURE.bmp");
  HWND main_window = nullptr;
  if (!WaitFor([&] { return (main_window = FindWindowA("TForm1", "Corvane 1.0")) != nullptr; }, 60))
    return Fail("no window captioned Corvane 1.0");
  Sleep(1000);
  RECT client;
  GetClientRect(main_window, &client);
  std::printf("client %ldx%ld\n", client.right, client.bottom);
  if (client.right != 273 || client.bottom != 181) return Fail("the client area is not 273 by 181");
  for (HWND c = GetWindow(main_window, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    RECT r;
    GetWindowRect(c, &r);
    MapWindowPoints(nullptr, main_window, reinterpret_cast<POINT*>(&r), 2);
    std::printf("control %d at %ld,%ld size %ldx%ld: \"%s\"\n", GetDlgCtrlID(c), r.left, r.top,
                r.right - r.left, r.bottom - r.top, TextOf(c).c_str());
  }
  if (!SavePicture(main_window, argv[4])) return Fail("cannot save the picture");

  if (!Pick(main_window, kEdit1, argv[1])) return Fail("the netlist pick did not finish");
  if (!Pick(main_window, kEdit2, argv[2])) return Fail("the wire list pick did not finish");
  std::printf("Edit1 \"%s\", Edit2 \"%s\"\n", TextOf(GetDlgItem(main_window, kEdit1)).c_str(),
              TextOf(GetDlgItem(main_window, kEdit2)).c_str());
  // No viewer is started under test.
  SendMessageA(GetDlgItem(main_window, kCheckBox1), BM_SETCHECK, BST_UNCHECKED, 0);
  PostMessageA(GetDlgItem(main_window, kButton1), BM_CLICK, 0, 0);
  const std::string report = argv[3];
  if (!WaitFor([&] { return GetFileAttributesA(report.c_str()) != INVALID_FILE_ATTRIBUTES; }, 120))
    return Fail("no report was written");
  // The window answers again once the script has ended.
  DWORD_PTR answer = 0;
  if (!WaitFor([&] { return SendMessageTimeoutA(main_window, WM_NULL, 0, 0, SMTO_NORMAL, 500, &answer) != 0; }, 120))
    return Fail("the window did not come back after the run");
  PostMessageA(main_window, WM_CLOSE, 0, 0);
  if (!WaitFor([&] { return !IsWindow(main_window); }, 30)) return Fail("the window did not close");
  std::printf("driver: ok\n");
  return 0;
}
