// libFuzzer target: the input is a netlist of either format, detected from
// its first bytes as the program does, and converted into wire list text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "import_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static wrl_import::IpcStorage* ipc = new wrl_import::IpcStorage;
  const std::string netlist(reinterpret_cast<const char*>(data), size);
  wrl_import::NetlistFormat format = wrl_import::DetectFormat(
      netlist.data(), size < wrl_import::kDetectBytes ? size : wrl_import::kDetectBytes);
  if (format == wrl_import::NetlistFormat::kUnknown) return 0;
  std::string out;
  {
    fenmark::WireListWriter writer(&out);
    fenmark::TextByteSource bytes(netlist);
    wrl_import::TextInput input(&bytes);
    wrl_import::ImportFailure failure;
    wrl_import::ImportNetlist(
        format, &input, ipc, &writer, [](long, const std::string&) {}, &failure);
  }
  return 0;
}
