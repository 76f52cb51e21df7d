// Converts an IPC-D-356 test netlist into a wire list's nets, with the
// record reader of ipc_records.h.
//
// The conversion, ReadIpcD356, is one handler of the records: the
// records of one net are spread over the file, so they are gathered in
// storage of a fixed size, taken once, and handed to the sink net by net, in
// the order in which the nets first appear, when the 999 record ends the
// file. Vias and pads on no net are left out.
#ifndef WRL_IMPORT_IPC_D356_H_
#define WRL_IMPORT_IPC_D356_H_

#include "gathered_pins.h"
#include "ipc_records.h"
#include "net_sink.h"
#include "text_input.h"

namespace wrl_import {

/// The storage of one conversion, taken at full size at start.
struct IpcStorage {
  IpcRecordStorage records;
  GatheredPins gathered;
};

/// Converts the file; false, with `*failure` set, on a record that cannot be
/// read, a node that a wire list cannot hold, storage run out, or a file
/// that ends without its 999 record.
bool ReadIpcD356(TextInput* input, IpcStorage* storage, NetSink* sink, ImportFailure* failure);

}  // namespace wrl_import

#endif  // WRL_IMPORT_IPC_D356_H_
