// A stand-in for a tool that the comparison scripts start, for their tests:
// started under a tool's name (brax, wrl-view), it writes its arguments, one
// a line, into NAME.args in the current folder, writes "page" into the file
// after -o, and ends with the status that STAND_IN_STATUS gives (0 without
// it; "kill" ends it by a signal where there are signals).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  std::string name = argv[0];
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0)
    name.resize(name.size() - 4);
  std::FILE* args = std::fopen((name + ".args").c_str(), "wb");
  if (args == nullptr) return 125;
  for (int i = 1; i < argc; ++i) std::fprintf(args, "%s\n", argv[i]);
  std::fclose(args);
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "-o") != 0) continue;
    std::FILE* page = std::fopen(argv[i + 1], "wb");
    if (page == nullptr) return 125;
    std::fputs("page\n", page);
    std::fclose(page);
  }
  const char* status = std::getenv("STAND_IN_STATUS");
  if (status == nullptr) return 0;
#ifdef SIGKILL
  if (std::strcmp(status, "kill") == 0) std::raise(SIGKILL);
#endif
  return std::atoi(status);
}
