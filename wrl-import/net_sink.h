// Where both readers hand their nets: fits each net name to the wire list's
// name column, checks each node against the node column, writes every node
// of a net once, and lays the net out with the converter's wire list writer.
#ifndef WRL_IMPORT_NET_SINK_H_
#define WRL_IMPORT_NET_SINK_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/wire_list_writer.h"
#include "import_failure.h"
#include "warnings.h"

namespace wrl_import {

/// The characters of a net name and of a node that a wire list reader keeps.
constexpr std::size_t kNameChars = 22;
constexpr std::size_t kNodeChars = 12;
/// Shortened names keep this much of the original's end, then "~" and a
/// four-character code of the whole original.
constexpr std::size_t kKeptEndChars = 17;
/// Names of the shortened form that one run keeps apart: as many nets as a
/// wire list reader loads.
constexpr std::size_t kMaxFittedNames = 49999;

/// The four characters that mark a name as shortened: a code of `original`
/// (and of `round` once two originals have met in one name).
std::string NameCode(const std::string& original, unsigned round);

/// The written name for `original` by the fitting rule, before collisions:
/// unchanged when it fits, else its end with "~" and its code. `first_node`
/// names a net that has no name of its own.
std::string FitNetName(const std::string& original, const std::string& first_node,
                       unsigned round = 0);

class NetSink {
 public:
  using Warn = Warnings::Print;

  NetSink(fenmark::WireListWriter* out, Warnings* warnings);

  Warnings* warnings() { return warnings_; }

  /// Starts a net read at `line` of the input.
  void BeginNet(const std::string& name, long line);
  /// Names the open net, whose nodes may have come first.
  void SetName(const std::string& name) { name_ = name; }
  /// False, with `*failure` set, when `node` of net `net` cannot stand in a
  /// wire list: longer than the node column, or holding a blank or a control
  /// character.
  static bool CheckNode(const char* node, std::size_t size, std::string_view net, long line,
                        ImportFailure* failure);
  /// Adds a node of the open net; false, with `*failure` set, when the node
  /// cannot stand in a wire list (too long, or holding a blank).
  bool AddNode(const char* node, std::size_t size, long line, ImportFailure* failure);
  /// AddNode of the node `ref`-`pin`.
  bool AddNode(std::string_view ref, std::string_view pin, long line, ImportFailure* failure);
  /// Writes the open net, each node once in the order first read. A net
  /// without nodes has nothing to write. False when the names run out.
  bool EndNet(ImportFailure* failure);

 private:
  struct Node {
    char text[kNodeChars];
    std::uint8_t size;
  };
  /// One written name of the shortened form and the code of its original.
  struct Fitted {
    char text[kNameChars];
    std::uint8_t size = 0;
    std::uint64_t original = 0;
    bool used = false;
  };

  /// Nets of up to this many nodes find their repeated nodes without sorting.
  static constexpr std::size_t kFewNodes = 24;

  /// Writes the nodes of the open net, each once, under `written_`.
  void WriteNodes();
  /// The slot of `name`, or of the free slot where it would go.
  std::size_t Slot(const std::string& name) const;
  bool Claim(const std::string& written, const std::string& original, bool* taken,
             ImportFailure* failure);

  fenmark::WireListWriter* out_;
  Warnings* warnings_;
  std::string name_;
  long line_ = 0;
  std::vector<Node> nodes_;
  std::vector<std::size_t> order_;
  std::string text_;
  std::vector<Fitted> fitted_;
  std::size_t fitted_count_ = 0;
  fenmark::NetName written_;
};

}  // namespace wrl_import

#endif  // WRL_IMPORT_NET_SINK_H_
