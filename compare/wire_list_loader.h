// Loads one wire list into a NetTable: net records in file order, the nodes
// of every net sorted, within the limits MAXNETS and NETSZ.
#ifndef BRAX_WIRE_LIST_LOADER_H_
#define BRAX_WIRE_LIST_LOADER_H_

#include <array>
#include <string>

#include "net_table.h"
#include "wire_line_reader.h"

namespace brax {

using NodeKey = std::array<unsigned char, kNodeChars>;

/// Working room for sorting the nodes of the largest net an arena can hold.
struct SortScratch {
  /// Left empty: the radix passes go between the net's own fields and
  /// `spare`, so that a large net touches one block of room, not two.
  FixedBuffer<NodeKey> keys;
  FixedBuffer<NodeKey> spare;  ///< the other half of each radix pass
  void Allocate() { spare.Allocate(kMaxNodes); }
};

/// Sorts the `count` node fields that start at `first` by their 12 bytes,
/// compared as unsigned values. The terminating NULs stay where they are.
void SortNetNodes(int count, unsigned char* first, SortScratch* scratch);

/// What a load tells beside the table; the table is the same whether
/// anyone listens or not.
class LoadWarnings {
 public:
  virtual ~LoadWarnings() = default;
  /// The net name of line `line` (counted from 1) runs on into the column of
  /// the first node, so that the line's nodes are likely misread.
  virtual void NameIntoNodeColumn(long line) = 0;
};

/// Fills `table` from the lines of `source` and returns the net count.
/// On a limit or a read error it returns -1 with the message in `*err`;
/// `name` is the file's name as typed, used only in messages.
int LoadWireList(ByteSource* source, const std::string& name, NetTable* table, SortScratch* scratch,
                 std::string* err, LoadWarnings* warnings = nullptr);

}  // namespace brax

#endif  // BRAX_WIRE_LIST_LOADER_H_
