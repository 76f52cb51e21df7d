// The pins of a board as its IPC-D-356 test netlist places them, read with
// wrl-import's record reader: each 317 (through-hole) and 327 (surface)
// record's net, reference, pin, side and position, and the board's outline
// from its 389 BOARD_EDGE records. Aliases stand for the names they define;
// vias are left out, and pads on no net ("N/C" or a blank name) are kept
// with an empty net.
#ifndef WRL_VIEW_BOARD_H_
#define WRL_VIEW_BOARD_H_

#include <cstddef>
#include <string>
#include <vector>

namespace wrl_view {

/// How much one board may hold: as much as the converter reads.
constexpr std::size_t kMaxBoardPins = 200000;
constexpr std::size_t kMaxBoardNames = 49999;

struct BoardPin {
  std::string net;  ///< empty for a pad on no net
  std::string ref;
  std::string pin;
  char side = 't';    ///< 't' top, 'b' bottom, 'a' both (a through-hole pad)
  long x = 0, y = 0;  ///< in the file's units, y upwards
  long line = 0;      ///< the line of its first record
};

struct BoardPoint {
  long x = 0, y = 0;
};

struct Board {
  /// One pin per node (reference and pin), in the order first read; the
  /// records of one node on both sides make it a pin of both sides.
  std::vector<BoardPin> pins;
  /// The board edge's polylines, as the file draws them; empty when it has none.
  std::vector<std::vector<BoardPoint>> outline;
  double mm_per_unit = 0.00254;       ///< 0.0001 inch unless the file says otherwise
  std::string units = "0.0001 inch";  ///< the unit as shown
};

/// Reads the file's text into `*board`. False, with `*line` and `*error`
/// set, on what the record reader refuses (a line that is no IPC-D-356
/// record, an alias defined twice or after records use it, a file that ends
/// without its 999 record...), a test record whose position cannot be read,
/// or more pins or names than a board may hold. CRs are dropped and a
/// Ctrl-Z ends the text.
bool ReadBoard(const std::string& text, Board* board, long* line, std::string* error);

}  // namespace wrl_view

#endif  // WRL_VIEW_BOARD_H_
