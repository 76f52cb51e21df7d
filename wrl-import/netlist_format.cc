#include "netlist_format.h"

#include <cstring>

namespace wrl_import {

NetlistFormat DetectFormat(const char* start, std::size_t size) {
  const void* ctrl_z = std::memchr(start, 26, size);
  if (ctrl_z != nullptr) size = static_cast<std::size_t>(static_cast<const char*>(ctrl_z) - start);
  std::size_t k = 0;
  if (size >= 3 && std::memcmp(start, "\xEF\xBB\xBF", 3) == 0) k = 3;  // a UTF-8 mark
  const std::size_t line_start = k;
  while (k < size && (start[k] == ' ' || start[k] == '\t' || start[k] == '\r' || start[k] == '\n'))
    ++k;
  static const char kExport[] = "(export";
  const std::size_t n = sizeof kExport - 1;
  if (size - k >= n && std::memcmp(start + k, kExport, n) == 0) {
    char next = size - k > n ? start[k + n] : ' ';
    if (next == ' ' || next == '\t' || next == '\r' || next == '\n' || next == '(' || next == ')')
      return NetlistFormat::kKicad;
  }
  k = line_start;
  // The legacy netlist's title, after "#" or "( {".
  std::size_t t = k;
  auto skip_blanks = [&]() {
    while (t < size && (start[t] == ' ' || start[t] == '\t')) ++t;
  };
  if (t < size && start[t] == '#') {
    ++t;
  } else if (t < size && start[t] == '(') {
    ++t;
    skip_blanks();
    if (t < size && start[t] == '{')
      ++t;
    else
      t = size;
  } else {
    t = size;
  }
  skip_blanks();
  static const char kTitle[] = "eeschema netlist version";
  const std::size_t title = sizeof kTitle - 1;
  if (size - t >= title) {
    bool same = true;
    for (std::size_t j = 0; j < title && same; ++j) {
      char c = start[t + j];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      same = c == kTitle[j];
    }
    if (same) return NetlistFormat::kKicadLegacy;
  }
  auto at = [&](std::size_t i) { return k + i < size ? start[k + i] : '\n'; };
  if ((at(0) == 'C' || at(0) == 'P') && (at(1) == ' ' || at(1) == '\r' || at(1) == '\n'))
    return NetlistFormat::kIpcD356;
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (size - k >= 3 && digit(at(0)) && digit(at(1)) && digit(at(2))) return NetlistFormat::kIpcD356;
  return NetlistFormat::kUnknown;
}

const char* FormatName(NetlistFormat format) {
  switch (format) {
    case NetlistFormat::kKicad:
      return "KiCad netlist";
    case NetlistFormat::kKicadLegacy:
      return "KiCad legacy netlist";
    case NetlistFormat::kIpcD356:
      return "IPC-D-356 netlist";
    default:
      return "netlist";
  }
}

}  // namespace wrl_import
