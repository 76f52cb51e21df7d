// Report output: the block writer of text_io with the field forms the report
// is made of. Every LF written becomes CR LF on disk; the first failure of
// the file is kept so that the run can report it.
#ifndef BRAX_REPORT_WRITER_H_
#define BRAX_REPORT_WRITER_H_

#include <cstddef>
#include <cstring>
#include <string>

#include "text_io.h"

namespace brax {

class ReportWriter : public BlockWriter {
 public:
  using BlockWriter::BlockWriter;

  /// A NUL-terminated field of at most `width` characters, as far as its
  /// first NUL. Fields come from single lines, so they hold no LF.
  template <std::size_t width>
  void PutField(const unsigned char* field) {
    char* room = Room(width);
    std::memcpy(room, field, width);
    const void* nul = std::memchr(room, 0, width);
    Advance(nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - room)
                           : width);
  }
  /// A NUL-terminated field of any length.
  void PutField(const unsigned char* field);
  void PutSpaces(std::size_t count);
  void PutInt(long value);
};

}  // namespace brax

#endif  // BRAX_REPORT_WRITER_H_
