// A stand-in for a long tool run, for the window's test under Wine: appends
// its parent's process id (the command interpreter) and its own to FILE,
// starts one more of itself that appends its own id, and sleeps.
// Usage: corvane4_sleeper FILE [--leaf]
#include <windows.h>
// after windows.h, which it needs
#include <tlhelp32.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

DWORD ParentId() {
  const DWORD self = GetCurrentProcessId();
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry;
  entry.dwSize = sizeof entry;
  DWORD parent = 0;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
    if (entry.th32ProcessID == self) parent = entry.th32ParentProcessID;
  CloseHandle(snapshot);
  return parent;
}

void Append(const char* file, DWORD id) {
  if (std::FILE* out = std::fopen(file, "a")) {
    std::fprintf(out, "%lu\n", static_cast<unsigned long>(id));
    std::fclose(out);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const bool leaf = argc > 2 && std::strcmp(argv[2], "--leaf") == 0;
  if (!leaf) {
    Append(argv[1], ParentId());
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string command = std::string("\"") + self + "\" \"" + argv[1] + "\" --leaf";
    STARTUPINFOA startup;
    std::memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info;
    if (CreateProcessA(self, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &info)) {
      CloseHandle(info.hThread);
      CloseHandle(info.hProcess);
    }
    Sleep(500);  // the leaf's id comes after ours
  }
  Append(argv[1], GetCurrentProcessId());
  Sleep(300000);
  return 0;
}
