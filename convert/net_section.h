// Reads the net section of a netlist and writes every completed net as wire
// list lines, in one pass, with storage taken once.
#ifndef FENMARK_NET_SECTION_H_
#define FENMARK_NET_SECTION_H_

#include <cstddef>
#include <memory>
#include <string>

#include "netlist_reader.h"
#include "wire_list_writer.h"

namespace fenmark {

/// The node text of one net, with its blanks and the closing blank and zero byte.
constexpr std::size_t kNodeTextBytes = 128000;

/// The working storage of a conversion, taken once and reused for every
/// block and net.
struct ConvertStorage {
  /// Completed nets are handed on to the wire list once this much of them
  /// stands; the scan goes on in the other output block meanwhile.
  static constexpr std::size_t kHandOnBytes = 1 << 19;
  /// The most that one net's lines take: a node text of kNodeTextBytes holds
  /// at most 64,000 nodes, 32,000 lines of at most 70 bytes where the nodes
  /// keep their columns (a longer node takes more of the node text than it
  /// adds to its line), and the first line's name.
  static constexpr std::size_t kMaxNetBytes = 32000 * 70 + NetName::kMaxChars;
  static constexpr std::size_t kOutputBytes = kHandOnBytes + kMaxNetBytes + kMaxWireLineBytes;

  /// The netlist block being scanned.
  std::unique_ptr<char[]> input{new char[NetlistReader::kBlockBytes + NetlistReader::kBlockSlack]};
  /// The wire list lines of the nets completed since the last hand-on, and
  /// those of the open net.
  std::unique_ptr<char[]> output{new char[kOutputBytes]};
  /// The block being handed on while the scan fills the other.
  std::unique_ptr<char[]> spare_output{new char[kOutputBytes]};
};

/// Why a conversion stopped short; `line` counts the netlist's lines from 1.
struct ConvertFailure {
  bool failed = false;
  bool read_error = false;
  long line = 0;
  std::string reason;
};

/// What a conversion tells beside its output; the output is the same
/// whether anyone listens or not.
class ConvertWarnings {
 public:
  virtual ~ConvertWarnings() = default;
  /// The net whose header is on `line` was written with a name wider than
  /// its column, so that its nodes stand out of their columns.
  virtual void WideName(long line, const NetName& name) = 0;
  /// The netlist ended without a line NETS: the wire list holds no nets.
  virtual void NoNetSection() = 0;
};

/// Converts the netlist's net section into wire list lines. Returns false,
/// with `*failure` filled, when a value does not fit its storage or the
/// netlist cannot be read; nothing of the net in question is written then.
/// Completed nets are handed on to `wire_list` in blocks of about 512 KB,
/// each ending with a net, from a thread of their own; what was handed on
/// before a failure stays handed on, and every hand-on has ended when the
/// function returns.
bool ConvertNetSection(ByteSource* netlist, WireListWriter* wire_list, ConvertStorage* storage,
                       ConvertFailure* failure, ConvertWarnings* warnings = nullptr);

}  // namespace fenmark

#endif  // FENMARK_NET_SECTION_H_
