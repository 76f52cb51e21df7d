// Reads the records of an IPC-D-356 test netlist, for wrl-import and for
// any program that draws or checks the board: it needs none of the
// converter's code.
//
// The records, one at a time: ReadIpcRecords walks the file once and hands
// each record that says something of the board to an IpcRecordHandler:
//
//   class MyHandler : public wrl_import::IpcRecordHandler {
//     void OnUnits(const IpcUnits& units) override;        // the UNITS record
//     void OnAlias(const IpcAlias& alias) override;        // each NNAME alias
//     bool OnTestRecord(const IpcTestRecord& record,       // each 317 / 327
//                       ImportFailure* failure) override;  // false stops
//     void OnOutline(const IpcOutline& outline) override;  // each 389 (+ 089)
//     void OnWarning(IpcWarning kind, long line, const std::string& text) override;
//   };
//   wrl_import::IpcRecordStorage storage;   // take once, reuse for many files
//   wrl_import::StringLineInput input(text);  // or any LineInput
//   wrl_import::ImportFailure failure;
//   bool ok = wrl_import::ReadIpcRecords(&input, &storage, &handler, &failure);
//
// IpcTestRecord: `net` (an alias already replaced by the name it stands for;
// empty for a pad on no net, blank or "N/C"), `reference` ("VIA" for a via),
// `pin`, `side` (kTop, kBottom or kBoth for a pad reached from both sides),
// `access` (the access code's number), `hole`/`plated`/`drill`, `x`/`y`
// with `has_position`, `width`/`height`/`rotation`, and `line`. Coordinates
// and sizes are integers in the file's steps: IpcUnits says whether a step
// is 0.0001 inch or 0.001 mm. OnUnits is called where the UNITS record
// stands, in the header before the records as files write it; a file without
// one is in inches. A record without an access code is kBoth for 317, kTop
// for 327. The views in the records stay valid during the call only (the
// alias names as long as the storage lives).
//
// An outline's points: each word of X and Y values (words apart by blanks or
// "*") is one point, and a coordinate that a word leaves out keeps the one
// before ("X0Y0 X22500 Y15000" is 0,0 22500,0 22500,15000).
#ifndef WRL_IMPORT_IPC_RECORDS_H_
#define WRL_IMPORT_IPC_RECORDS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import_failure.h"
#include "line_input.h"
#include "name_table.h"

namespace wrl_import {

/// Characters of a line that are looked at; a longer alias line is refused.
constexpr std::size_t kIpcLineChars = 1024;
/// Points of one outline that are kept; the rest are left out.
constexpr std::size_t kMaxIpcOutlinePoints = 65536;

/// What a step of the coordinates is, from the "P  UNITS" record.
struct IpcUnits {
  enum class System : std::uint8_t { kInch, kMillimetre };
  System system = System::kInch;
  /// One step of the coordinates and sizes in `system`: 0.0001 in or 0.001 mm.
  double step = 0.0001;
  bool radians = false;   ///< "CUST 2": rotations in radians, not degrees
  std::string_view text;  ///< the record's value as written ("CUST 0", "SI"...)
};

/// The side from which a test record's pad is reached: access code 00 is
/// both (a through hole), 01 the top (primary) side, and any higher number
/// the other side (IPC-D-356 numbers it after the last layer).
enum class IpcSide : std::uint8_t { kBoth, kTop, kBottom };

struct IpcTestRecord {
  long line = 0;
  int code = 0;                  ///< 317 (through hole) or 327 (surface)
  std::string_view net;          ///< resolved name; empty when on no net
  std::string_view written_net;  ///< columns 4-17 as written (the alias)
  std::string_view reference;    ///< "VIA" for a via; may be empty
  std::string_view pin;
  bool hole = false;    ///< a drilled hole ("D" in column 33)
  bool plated = false;  ///< "P" in column 38
  long drill = 0;       ///< the hole's diameter in steps
  int access = -1;      ///< the access code's number; -1 when missing
  IpcSide side = IpcSide::kBoth;
  bool has_position = false;
  long x = 0, y = 0;           ///< the pad's centre in steps
  long width = 0, height = 0;  ///< the feature's size in steps; 0 when missing
  int rotation = 0;            ///< counter-clockwise, as written
};

/// One "P  NNAME" alias (or "C  NNAME", as some layout tools write it):
/// records name the net by `key`, or by `key` without "NNAME" when the rest
/// is one letter and digits ("NNAMEm0000" as "m0000").
struct IpcAlias {
  long line = 0;
  std::string_view key;   ///< "NNAME1", "NNAMEm0000"
  std::string_view name;  ///< the long name it stands for
};

struct IpcPoint {
  long x, y;
};

/// A 389 record with its 089 continuations: a board, panel or other outline.
struct IpcOutline {
  long line = 0;
  std::string_view kind;  ///< "BOARD_EDGE", "PANEL_EDGE", "SCORE_LINE"...
  const IpcPoint* points = nullptr;
  std::size_t count = 0;
  bool cut = false;  ///< more than kMaxIpcOutlinePoints points; the rest left out
};

enum class IpcWarning : std::uint8_t { kUnusedAlias, kUndefinedAlias, kIgnoredAlias };

class IpcRecordHandler {
 public:
  virtual ~IpcRecordHandler() = default;
  /// False for a handler that needs the records' names alone: their pad's
  /// fields (hole, access code, side, position, size) are then not read and
  /// keep IpcTestRecord's defaults. Asked once, before the first record.
  virtual bool WantsPads() const { return true; }
  virtual void OnUnits(const IpcUnits&) {}
  virtual void OnAlias(const IpcAlias&) {}
  /// False, with `*failure` set, stops the reading.
  virtual bool OnTestRecord(const IpcTestRecord& record, ImportFailure* failure) = 0;
  virtual void OnOutline(const IpcOutline&) {}
  virtual void OnWarning(IpcWarning, long /*line*/, const std::string& /*text*/) {}
};

/// The storage of the record reader, taken at full size at start.
struct IpcRecordStorage {
  IpcRecordStorage();

  struct Alias {
    std::uint32_t text;  ///< index of the name in `texts`
    std::uint32_t key;   ///< index of the key in `aliases`
    long line;
    bool used = false;
  };

  NameTable aliases;     ///< keys, and Allegro's short keys; value: index in `defined`
  NameTable texts;       ///< the full names that aliases stand for
  NameTable unresolved;  ///< record names of an alias's form without one; value: line
  std::vector<Alias> defined;
  std::vector<IpcPoint> outline;
  std::string outline_kind;
  char line[kIpcLineChars];
};

/// Reads the records; false, with `*failure` set, on a record that cannot be
/// read, a handler that refuses one, or a file that ends without its 999
/// record.
bool ReadIpcRecords(LineInput* input, IpcRecordStorage* storage, IpcRecordHandler* handler,
                    ImportFailure* failure);

}  // namespace wrl_import

#endif  // WRL_IMPORT_IPC_RECORDS_H_
