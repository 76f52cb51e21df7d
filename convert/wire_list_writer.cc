#include "wire_list_writer.h"

#include <cstring>

namespace fenmark {

void WireListWriter::PutPadded(const char* text, std::size_t size, std::size_t width) {
  // Names and nodes come from within one line: they hold no LF.
  PutRun(text, size);
  static const char kBlanks[] = "                        ";  // wider than every column
  if (size < width) PutRun(kBlanks, width - size);
}

namespace {

/// The next node of the node text from `*pos` on; false when none is left.
bool NextNode(const char* nodes, std::size_t size, std::size_t* pos, const char** node,
              std::size_t* length) {
  while (*pos < size && nodes[*pos] == ' ') ++*pos;
  if (*pos == size) return false;
  *node = nodes + *pos;
  while (*pos < size && nodes[*pos] != ' ') ++*pos;
  *length = static_cast<std::size_t>(nodes + *pos - *node);
  return true;
}

}  // namespace

void WriteNet(WireListWriter* out, NetName* name, const char* nodes, std::size_t size) {
  std::size_t pos = 0;
  const char *first = nullptr, *second = nullptr;
  std::size_t first_length = 0, second_length = 0;
  while (NextNode(nodes, size, &pos, &first, &first_length)) {
    out->Put("  ");
    out->PutPadded(name->text, name->length, kNameColumn);
    out->Put(" ");
    out->PutPadded(first, first_length, kFirstNodeColumn);
    out->Put(" ");
    if (NextNode(nodes, size, &pos, &second, &second_length)) {
      out->PutPadded(second, second_length, kSecondNodeColumn);
      out->Put("  ");
    }
    out->Put("\n");
    name->Clear();
  }
  name->Clear();
}

}  // namespace fenmark
