// The importer's run: its texts and its conversion step (the format told
// from the first bytes, then the KiCad or IPC-D-356 reader), run by the
// converters' one conversion run.
#ifndef WRL_IMPORT_IMPORT_DRIVER_H_
#define WRL_IMPORT_IMPORT_DRIVER_H_

#include <string>

#include "convert/wire_list_writer.h"
#include "ipc_d356.h"
#include "net_sink.h"
#include "netlist_format.h"
#include "text_input.h"

namespace wrl_import {

/// The header comment of a wire list converted from `format`, with its two
/// empty lines.
std::string HeaderComment(NetlistFormat format);

/// Converts `input`, of `format`, into wire list lines after the header.
/// `ipc` is the storage for an IPC-D-356 file (unused for other formats).
/// Warnings go to `warn`, at most 10 of a kind and then their count (line
/// 0); with `quiet`, none.
bool ImportNetlist(NetlistFormat format, TextInput* input, IpcStorage* ipc,
                   fenmark::WireListWriter* out, const NetSink::Warn& warn, ImportFailure* failure,
                   bool quiet = false);

/// Runs the importer on `argv` and returns the exit status.
int RunWrlImport(int argc, char** argv);

}  // namespace wrl_import

#endif  // WRL_IMPORT_IMPORT_DRIVER_H_
