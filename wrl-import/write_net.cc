#include "write_net.h"

namespace wrl_import {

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

void WriteNet(fenmark::WireListWriter* out, fenmark::NetName* name, const char* nodes,
              std::size_t size) {
  std::size_t pos = 0;
  const char *first = nullptr, *second = nullptr;
  std::size_t first_length = 0, second_length = 0;
  while (NextNode(nodes, size, &pos, &first, &first_length)) {
    const bool two = NextNode(nodes, size, &pos, &second, &second_length);
    fenmark::WriteNetLine(out, *name, first, first_length, two ? second : nullptr,
                          second_length);
    name->Clear();
  }
  name->Clear();
}

}  // namespace wrl_import
