#include <cerrno>
#include <cstdio>
#include <cstring>

#include "replace_file.h"

namespace brax {

bool ReplaceFileWith(const std::string& from, const std::string& to, std::string* err) {
  errno = 0;
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  *err = std::strerror(errno != 0 ? errno : EIO);
  return false;
}

}  // namespace brax
