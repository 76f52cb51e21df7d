#include "wire_list_writer.h"

namespace fenmark {

namespace layout {
const char kBlanks[64] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                          ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                          ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                          ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                          ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
}  // namespace layout

namespace {
static_assert(kMaxWireLineBytes <= WireListWriter::kBlockBytes, "a line fits the writer's block");
}  // namespace

void WriteNetLine(WireListWriter* out, const NetName& name, const char* first,
                  std::size_t first_length, const char* second, std::size_t second_length) {
  // The line is laid out in place: blanks under each field, then the values.
  char* line = out->Room(kMaxWireLineBytes);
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

}  // namespace fenmark
