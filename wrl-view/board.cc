#include "board.h"

#include <memory>
#include <unordered_map>

#include "wrl-import/ipc_records.h"

namespace wrl_view {

namespace {

using wrl_import::ImportFailure;
using wrl_import::IpcSide;

/// Gathers the pins and the board edge of the records.
class BoardBuilder : public wrl_import::IpcRecordHandler {
 public:
  explicit BoardBuilder(Board* board) : board_(board) {}

  void OnUnits(const wrl_import::IpcUnits& units) override {
    if (units.system == wrl_import::IpcUnits::System::kMillimetre) {
      board_->mm_per_unit = 0.001;
      board_->units = "0.001 mm";
    }
  }

  bool OnTestRecord(const wrl_import::IpcTestRecord& r, ImportFailure* failure) override {
    if (r.reference.empty() || r.reference == "VIA") return true;
    auto fail = [failure, &r](const std::string& reason) {
      failure->line = r.line;
      failure->reason = reason;
      return false;
    };
    const std::string ref(r.reference), pin_name(r.pin);
    if (!r.has_position)
      return fail("a " + std::to_string(r.code) + " record of " + ref + "-" + pin_name +
                  " without a position");
    const char side = r.side == IpcSide::kBoth ? 'a' : r.side == IpcSide::kTop ? 't' : 'b';
    std::string node = ref + "-" + pin_name;
    auto seen = nodes_.find(node);
    if (seen != nodes_.end()) {
      // The records of one node on both sides make it a pin of both sides.
      BoardPin& first = board_->pins[seen->second];
      if (first.side != side) first.side = 'a';
      if (first.net.empty()) first.net = std::string(r.net);
      return true;
    }
    if (board_->pins.size() == kMaxBoardPins) return fail("more than 200000 pins");
    const std::string net(r.net);
    if (!net.empty() && names_.emplace(net, true).second && names_.size() > kMaxBoardNames)
      return fail("more than 49999 nets");
    BoardPin pin;
    pin.net = net;
    pin.ref = ref;
    pin.pin = pin_name;
    pin.side = side;
    pin.x = r.x;
    pin.y = r.y;
    pin.line = r.line;
    nodes_.emplace(std::move(node), board_->pins.size());
    board_->pins.push_back(std::move(pin));
    return true;
  }

  void OnOutline(const wrl_import::IpcOutline& o) override {
    if (o.kind != "BOARD_EDGE" || o.count < 2) return;  // a single point draws nothing
    std::vector<BoardPoint> polyline(o.count);
    for (std::size_t k = 0; k < o.count; ++k) polyline[k] = {o.points[k].x, o.points[k].y};
    board_->outline.push_back(std::move(polyline));
  }

 private:
  Board* board_;
  std::unordered_map<std::string, std::size_t> nodes_;  // "REF-PIN" to its pin
  std::unordered_map<std::string, bool> names_;
};

}  // namespace

bool ReadBoard(const std::string& text, Board* board, long* line, std::string* error) {
  *board = Board();
  const std::unique_ptr<wrl_import::IpcRecordStorage> storage(new wrl_import::IpcRecordStorage);
  wrl_import::StringLineInput input(text);
  BoardBuilder builder(board);
  ImportFailure failure;
  if (wrl_import::ReadIpcRecords(&input, storage.get(), &builder, &failure)) return true;
  *line = failure.line;
  *error = failure.reason;
  return false;
}

}  // namespace wrl_view
