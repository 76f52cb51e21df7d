// Tells the input formats apart by their first bytes, never by the file name.
#ifndef WRL_IMPORT_NETLIST_FORMAT_H_
#define WRL_IMPORT_NETLIST_FORMAT_H_

#include <cstddef>

namespace wrl_import {

enum class NetlistFormat { kUnknown, kKicad, kKicadLegacy, kIpcD356 };

/// How many bytes of the start DetectFormat needs at most.
constexpr std::size_t kDetectBytes = 4096;

/// KiCad: "(export" after optional blanks and line ends. The legacy KiCad
/// netlist: a first line "# EESchema Netlist Version" or "( { EESchema
/// Netlist Version" (the name in any case). IPC-D-356: a first
/// line that is a comment or parameter record ("C" or "P" and a blank or the
/// line end) or begins with a three-digit record code.
NetlistFormat DetectFormat(const char* start, std::size_t size);

/// The format's name for the header comment and messages.
const char* FormatName(NetlistFormat format);

}  // namespace wrl_import

#endif  // WRL_IMPORT_NETLIST_FORMAT_H_
