// Report output: the block writer of text_io with the field forms the report
// is made of. Every LF written becomes CR LF on disk; the first failure of
// the file is kept so that the run can report it.
#ifndef BRAX_REPORT_WRITER_H_
#define BRAX_REPORT_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "text_io.h"

namespace brax {

class ReportWriter : public BlockWriter {
 public:
  using BlockWriter::BlockWriter;

  /// A NUL-terminated field of at most `width` (8 or more) characters, as
  /// far as its first NUL. Fields come from single lines: they hold no LF.
  template <std::size_t width>
  void PutField(const unsigned char* field) {
    static_assert(width >= 8, "fields of at least 8 bytes");
    char* room = Room(width);
    std::memcpy(room, field, width);
    // Nearly every field is full: look for a zero byte a word at a time.
    std::uint64_t any_zero = 0;
    for (std::size_t at = 0;; at += 8) {
      if (at > width - 8) at = width - 8;
      std::uint64_t w;
      std::memcpy(&w, room + at, 8);
      any_zero |= (w - 0x0101010101010101ULL) & ~w & 0x8080808080808080ULL;
      if (at == width - 8) break;
    }
    if (any_zero == 0) {
      Advance(width);
      return;
    }
    const void* nul = std::memchr(room, 0, width);
    Advance(nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - room)
                           : width);
  }
  /// A line end, CR LF.
  void PutLineEnd() { PutRun("\r\n", 2); }
  void PutSpaces(std::size_t count);
  void PutInt(long value);
};

}  // namespace brax

#endif  // BRAX_REPORT_WRITER_H_
