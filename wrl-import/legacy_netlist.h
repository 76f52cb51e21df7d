// Reads a legacy KiCad netlist ("# EESchema Netlist Version 1.1", or the
// "( { EESchema Netlist Version 1.1 ... }" form): a list of components,
//
//   ( /4F1F2A3B R_0805  R1 10K {Lib=R}
//    (    1 N-000108 )
//    (    2 GND )
//   )
//
// each with its pins as "( PIN NET )" lines. Every pin on a net is the node
// REF-PIN of that net; "?" is a pin on no net. The nets are gathered and
// handed to the sink in the order in which they first appear; what follows
// the component list (footprint lists, "*") is not read.
#ifndef WRL_IMPORT_LEGACY_NETLIST_H_
#define WRL_IMPORT_LEGACY_NETLIST_H_

#include <cstddef>

#include "gathered_pins.h"
#include "net_sink.h"
#include "text_input.h"

namespace wrl_import {

/// The longest line of the component list that the reader takes.
constexpr std::size_t kLegacyLineChars = 65536;

/// Converts the netlist; false, with `*failure` set, when a line of the
/// component list cannot be read, the file ends inside it, or a node cannot
/// stand in a wire list or storage runs out.
bool ReadLegacyNetlist(TextInput* input, GatheredPins* pins, NetSink* sink, ImportFailure* failure);

}  // namespace wrl_import

#endif  // WRL_IMPORT_LEGACY_NETLIST_H_
