// libFuzzer target: the input is a netlist, converted into wire list text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "net_section.h"
#include "wire_list_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fenmark::ConvertStorage* storage = new fenmark::ConvertStorage;
  const std::string netlist(reinterpret_cast<const char*>(data), size);
  std::string out;
  {
    fenmark::WireListWriter writer(&out);
    fenmark::TextByteSource source(netlist);
    fenmark::ConvertFailure failure;
    fenmark::ConvertNetSection(&source, &writer, storage, &failure);
  }
  return 0;
}
