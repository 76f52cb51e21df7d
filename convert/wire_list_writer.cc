#include "wire_list_writer.h"

namespace fenmark {

namespace layout {
const char kBlanks[64] = {
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
}  // namespace layout

namespace {

static_assert(kMaxLineBytes <= WireListWriter::kBlockBytes, "a line fits the writer's block");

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

void WriteNetLine(WireListWriter* out, const NetName& name, const char* first,
                  std::size_t first_length, const char* second, std::size_t second_length) {
  // The line is laid out in place: blanks under each field, then the values.
  char* line = out->Room(kMaxLineBytes);
  char* field = layout::LineStart(line, name.text, name.length);
  layout::BlankField(field);
  std::memcpy(field, first, first_length);
  char* end = layout::FirstNodeEnd(field, first_length);
  if (second != nullptr) {
    layout::BlankField(end);
    std::memcpy(end, second, second_length);
    end = layout::SecondNodeEnd(end, second_length);
  } else {
    end = layout::OneNodeLineEnd(end);
  }
  out->Advance(static_cast<std::size_t>(end - line));
}

void WriteNet(WireListWriter* out, NetName* name, const char* nodes, std::size_t size) {
  std::size_t pos = 0;
  const char *first = nullptr, *second = nullptr;
  std::size_t first_length = 0, second_length = 0;
  while (NextNode(nodes, size, &pos, &first, &first_length)) {
    const bool two = NextNode(nodes, size, &pos, &second, &second_length);
    WriteNetLine(out, *name, first, first_length, two ? second : nullptr, second_length);
    name->Clear();
  }
  name->Clear();
}

}  // namespace fenmark
