#include "file_system.h"

#include <sys/stat.h>

namespace brax {

namespace {
void FromStat(const struct stat& st, FileIdentity* identity) {
  identity->known = true;
  identity->volume = static_cast<std::uint64_t>(st.st_dev);
  identity->file = static_cast<std::uint64_t>(st.st_ino);
}
}  // namespace

std::FILE* OpenInputFile(const std::string& name, FileIdentity* identity) {
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) return nullptr;
  struct stat st;
  if (fstat(fileno(file), &st) != 0 || S_ISDIR(st.st_mode)) {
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

}  // namespace brax
