#include "conversion_run.h"

#include <io.h>
#include <sys/stat.h>

namespace fenmark {
namespace conversion_run_platform {

bool IsRegularFile(std::FILE* file) {
  struct _stat st;
  return _fstat(_fileno(file), &st) == 0 && (st.st_mode & _S_IFMT) == _S_IFREG;
}

}  // namespace conversion_run_platform
}  // namespace fenmark
