// Reads the net section of a netlist and writes every completed net as wire
// list lines, in one pass, with storage taken once.
#ifndef FENMARK_NET_SECTION_H_
#define FENMARK_NET_SECTION_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "netlist_reader.h"
#include "wire_list_writer.h"

namespace fenmark {

/// The longest node a wire list field takes.
constexpr std::size_t kMaxNodeChars = 39;
/// The node text of one net, with its blanks and the closing blank and zero byte.
constexpr std::size_t kNodeTextBytes = 128000;

/// Where one node of the open net stands in its node text.
struct NodeSpan {
  std::uint32_t start;
  std::uint32_t length;
};

/// The working storage of a conversion, reused for every line and net.
struct ConvertStorage {
  Piece piece;                      ///< the line buffer: one read
  NetName name;                     ///< the name of the open net
  NetName header;                   ///< the name of a header line while it is read
  std::unique_ptr<char[]> node_text{new char[kNodeTextBytes]};
  /// The nodes of the node text: each is followed by a blank, so there are
  /// at most half as many as its bytes.
  std::unique_ptr<NodeSpan[]> nodes{new NodeSpan[kNodeTextBytes / 2 + 1]};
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
bool ConvertNetSection(ByteSource* netlist, WireListWriter* wire_list, ConvertStorage* storage,
                       ConvertFailure* failure, ConvertWarnings* warnings = nullptr);

}  // namespace fenmark

#endif  // FENMARK_NET_SECTION_H_
