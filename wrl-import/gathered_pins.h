// The pins of a netlist whose nets are spread over the file (IPC-D-356
// records, a legacy KiCad netlist's components): gathered in storage of a
// fixed size, taken once, and handed to the sink net by net, in the order in
// which the nets first appear, each net's pins in file order.
#ifndef WRL_IMPORT_GATHERED_PINS_H_
#define WRL_IMPORT_GATHERED_PINS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "name_table.h"
#include "net_sink.h"

namespace wrl_import {

/// How much one file may hold: more pins than a wire list reader takes.
constexpr std::size_t kMaxIpcPins = 200000;

class GatheredPins {
 public:
  GatheredPins();

  void Clear();
  /// Adds node `ref`-`pin` of net `net`, read at `line`; false, with
  /// `*failure` set, for a node that a wire list cannot hold or storage run out.
  bool Add(std::string_view net, std::string_view ref, std::string_view pin, long line,
           ImportFailure* failure);
  /// Hands the nets to `sink`.
  bool WriteTo(NetSink* sink, ImportFailure* failure);

  std::size_t size() const { return pins_.size(); }

 private:
  struct Pin {
    std::uint32_t net;
    std::uint32_t order;  ///< place in the file
    std::uint8_t size;
    char node[kNodeChars];
  };

  std::vector<Pin> pins_;
  NameTable nets_;  ///< net names; value: line of the first pin
  long last_net_ = -1;
};

}  // namespace wrl_import

#endif  // WRL_IMPORT_GATHERED_PINS_H_
