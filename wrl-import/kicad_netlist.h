// Reads a KiCad s-expression netlist, "(export (version ...) ...)", in one
// pass and hands every "(net ...)" with its "(node (ref R) (pin P))" entries
// to the sink as the net R-P nodes; the rest of the file is only parsed.
#ifndef WRL_IMPORT_KICAD_NETLIST_H_
#define WRL_IMPORT_KICAD_NETLIST_H_

#include <cstddef>

#include "net_sink.h"
#include "text_input.h"

namespace wrl_import {

/// The longest string or symbol the reader takes.
constexpr std::size_t kMaxTokenChars = 65536;

/// Converts the netlist; false, with `*failure` set, when it does not parse,
/// ends early, or holds a node that a wire list cannot hold.
bool ReadKicadNetlist(TextInput* input, NetSink* sink, ImportFailure* failure);

}  // namespace wrl_import

#endif  // WRL_IMPORT_KICAD_NETLIST_H_
