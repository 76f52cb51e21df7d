#include "conversion_run.h"

#include <sys/stat.h>

namespace fenmark {
namespace conversion_run_platform {

bool IsRegularFile(std::FILE* file) {
  struct stat st;
  return fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace conversion_run_platform
}  // namespace fenmark
