#include "file_system.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace fenmark {

namespace {
void FromStat(const struct stat& st, FileIdentity* identity) {
  identity->known = true;
  identity->volume = static_cast<std::uint64_t>(st.st_dev);
  identity->file = static_cast<std::uint64_t>(st.st_ino);
}
}  // namespace

std::FILE* OpenNetlist(const std::string& name, FileIdentity* identity, std::string* error) {
  errno = 0;
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) {
    *error = std::strerror(errno != 0 ? errno : ENOENT);
    return nullptr;
  }
  struct stat st;
  if (fstat(fileno(file), &st) != 0 || S_ISDIR(st.st_mode)) {
    *error = std::strerror(EISDIR);
    std::fclose(file);
    return nullptr;
  }
  FromStat(st, identity);
  return file;
}

bool IdentifyFile(const std::string& name, FileIdentity* identity) {
  struct stat st;
  if (stat(name.c_str(), &st) != 0) return false;
  FromStat(st, identity);
  return true;
}

}  // namespace fenmark
