// What the page shows, made from the comparison and, where given, the board:
// the nets the sections list, the rows of the report's body, every pin with
// its net on both sides, its state in the comparison and its place on the
// board. The page's script draws it; the drawing alone can be written as SVG.
#ifndef WRL_VIEW_PAGE_DATA_H_
#define WRL_VIEW_PAGE_DATA_H_

#include <string>
#include <utility>
#include <vector>

#include "board.h"
#include "diff_document.h"

namespace wrl_view {

/// A net that a section lists: a pair with differences or a rename, a net
/// to add (File2's alone) or a net to delete (File1's alone).
struct PageNet {
  char kind = 'p';    ///< 'p' a pair, 'a' a net to add, 'd' a net to delete
  std::string name1;  ///< the File1 name; empty for a net to add
  std::string name2;  ///< the File2 name; empty for a net to delete
  bool by_node = false;
  bool renamed = false;          ///< a pair whose names differ
  bool rename_reported = false;  ///< the report carries its rename line
  bool machine_made = false;
  std::vector<std::string> del, add;  ///< a pair's nodes to delete and to add
  std::vector<std::string> nodes;     ///< a listed net's nodes
};

/// A row of the report's body: a pair's difference line or its rename line.
struct BodyRow {
  int net = 0;
  bool rename = false;
};

/// A pin's state in the comparison, as the drawing marks it.
enum PinState : char {
  kPinAdded = 'a',    ///< added to its net, in no File1 net before
  kPinDeleted = 'd',  ///< deleted from its net, in no File2 net after
  kPinMoved = 'm',    ///< deleted from one net and added to another
  kPinRenamed = 'r',  ///< on a renamed net, itself unchanged
  kPinChanged = 'c',  ///< on a net with differences, itself unchanged
  kPinSame = 'u',     ///< on a net without differences
};

struct PagePin {
  std::string node;  ///< "REF-PIN"
  std::string part;
  std::string net1, net2;  ///< its net in File1 and File2; empty for none
  char state = kPinSame;
  char side = '-';  ///< 't', 'b', 'a' (both) on the board; '-' not on it
  long x = 0, y = 0;
  int net = -1;    ///< the PageNet it is on, or -1
  int other = -1;  ///< a second PageNet it belongs to (where it moved from or to), or -1
};

struct PageData {
  const DiffDocument* doc = nullptr;
  std::vector<PageNet> nets;
  std::vector<BodyRow> body;
  std::vector<int> add, del;  ///< the nets to add and to delete, in the report's order
  /// The summary counts as the header shows them, in its order.
  std::vector<std::pair<std::string, long>> counts;
  std::vector<PagePin> pins;
  std::vector<std::string> parts;  ///< every part that a pin names, sorted
  int board_list = 0;              ///< which list the board is: 1, 2, or 0 without a board
  std::string board_name;
  bool outline_from_pins = false;  ///< the file has no edge: the pins' extent stands for it
  std::vector<std::vector<BoardPoint>> outline;
  double mm_per_unit = 0;
  std::string units;
};

/// Which list a board is: 1 or 2 as given, or 0 to tell from the names it
/// shares with each (the first list where they share as many).
PageData BuildPageData(const DiffDocument& doc, const Board* board, const std::string& board_name,
                       int board_list);

/// The part of a node: up to its last "-" that is neither first nor last.
std::string PartOf(const std::string& node);

/// The page's data as JSON, safe to stand inside a <script> element.
std::string PageDataJson(const PageData& data);

/// The board drawing alone: both sides, the changed nets' pins marked.
std::string BoardSvg(const PageData& data);

}  // namespace wrl_view

#endif  // WRL_VIEW_PAGE_DATA_H_
