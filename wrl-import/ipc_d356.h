// Reads an IPC-D-356 test netlist: its 317 (through-hole) and 327 (surface)
// test records name a net, a reference and a pin. The records of one net are
// spread over the file, so they are gathered in storage of a fixed size,
// taken once, and handed to the sink net by net, in the order in which the
// nets first appear, when the 999 record ends the file. "P  NNAMEn" aliases
// stand for the long names they define; vias and pads on no net ("N/C" or a
// blank name) are left out.
#ifndef WRL_IMPORT_IPC_D356_H_
#define WRL_IMPORT_IPC_D356_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "net_sink.h"
#include "text_input.h"

namespace wrl_import {

/// How much one file may hold: more pins and nets than a wire list reader takes.
constexpr std::size_t kMaxIpcPins = 200000;
constexpr std::size_t kMaxIpcNames = 49999;
constexpr std::size_t kIpcNameBytes = 1 << 21;
/// Characters of a line that are looked at; a longer alias line is refused.
constexpr std::size_t kIpcLineChars = 1024;

/// Strings kept back to back in one arena, found through a hash table; all
/// sizes are fixed when it is made.
class NameTable {
 public:
  NameTable();
  /// The index of `name`, or -1.
  long Find(const std::string& name) const;
  /// Adds `name` (not yet held) with `value`; -1 when the table is full.
  long Add(const std::string& name, std::uint32_t value);
  std::string Name(long index) const;
  std::uint32_t& Value(long index) { return entries_[static_cast<std::size_t>(index)].value; }
  std::size_t size() const { return entries_.size(); }
  void Clear();

 private:
  struct Entry {
    std::uint32_t start;
    std::uint32_t size;
    std::uint32_t value;
    std::uint32_t slot;
  };
  std::size_t SlotOf(const std::string& name) const;

  std::string text_;
  std::vector<Entry> entries_;
  std::vector<std::int32_t> slots_;  ///< index into entries_, -1 when free
};

/// The storage of one conversion, taken at full size at start.
struct IpcStorage {
  IpcStorage();

  struct Pin {
    std::uint32_t net;
    std::uint32_t order;  ///< place in the file
    std::uint8_t size;
    char node[kNodeChars];
  };

  std::vector<Pin> pins;
  NameTable nets;                ///< resolved net names; value: line of the first record
  NameTable aliases;             ///< "NNAMEn" keys; value: index of the full name in `texts`
  NameTable texts;               ///< the full names that aliases stand for
  std::string line;
};

/// Converts the file; false, with `*failure` set, on a record that cannot be
/// read, a node that a wire list cannot hold, storage run out, or a file
/// that ends without its 999 record.
bool ReadIpcD356(TextInput* input, IpcStorage* storage, NetSink* sink, ImportFailure* failure);

}  // namespace wrl_import

#endif  // WRL_IMPORT_IPC_D356_H_
