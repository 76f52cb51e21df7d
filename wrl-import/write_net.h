// Writes one net given as node text (nodes apart by runs of blanks) as wire
// list lines, through the converter's line layout.
#ifndef WRL_IMPORT_WRITE_NET_H_
#define WRL_IMPORT_WRITE_NET_H_

#include <cstddef>

#include "convert/wire_list_writer.h"

namespace wrl_import {

/// Writes one completed net and leaves `name` empty, as it is after the first
/// line. `nodes` is the node text: nodes separated by runs of blanks.
void WriteNet(fenmark::WireListWriter* out, fenmark::NetName* name, const char* nodes,
              std::size_t size);

}  // namespace wrl_import

#endif  // WRL_IMPORT_WRITE_NET_H_
