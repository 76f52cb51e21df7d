#include "wire_list_writer.h"

#include <cstring>

namespace fenmark {

void WireListWriter::PutPadded(const char* text, std::size_t size, std::size_t width) {
  // Names and nodes come from within one line: they hold no LF.
  PutRun(text, size);
  static const char kBlanks[] = "                        ";  // wider than every column
  if (size < width) PutRun(kBlanks, width - size);
}

void WriteNetLine(WireListWriter* out, const NetName& name, const char* first,
                  std::size_t first_length, const char* second, std::size_t second_length) {
  const bool two = second != nullptr;
  const std::size_t name_width = name.length > kNameColumn ? name.length : kNameColumn;
  const std::size_t first_width = first_length > kFirstNodeColumn ? first_length : kFirstNodeColumn;
  const std::size_t second_width =
      !two ? 0 : second_length > kSecondNodeColumn ? second_length : kSecondNodeColumn;
  const std::size_t length = 2 + name_width + 1 + first_width + 1 + (two ? second_width + 2 : 0) + 2;
  if (length <= WireListWriter::kBlockBytes) {
    // The line is laid out in place: blanks first, then the fields over them.
    char* line = out->Room(length);
    std::memset(line, ' ', length - 2);
    std::memcpy(line + 2, name.text, name.length);
    std::size_t at = 2 + name_width + 1;
    std::memcpy(line + at, first, first_length);
    at += first_width + 1;
    if (two) std::memcpy(line + at, second, second_length);
    line[length - 2] = '\r';
    line[length - 1] = '\n';
    out->Advance(length);
    return;
  }
  out->PutRun("  ", 2);
  out->PutPadded(name.text, name.length, kNameColumn);
  out->PutRun(" ", 1);
  out->PutPadded(first, first_length, kFirstNodeColumn);
  out->PutRun(" ", 1);
  if (two) {
    out->PutPadded(second, second_length, kSecondNodeColumn);
    out->PutRun("  ", 2);
  }
  out->PutRun("\r\n", 2);
}

}  // namespace fenmark
