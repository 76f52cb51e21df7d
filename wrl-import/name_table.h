// Names kept for the readers whose nets are spread over the file: strings
// back to back in one arena of a fixed size, found through a hash table.
#ifndef WRL_IMPORT_NAME_TABLE_H_
#define WRL_IMPORT_NAME_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wrl_import {

/// How much one file may hold: more nets than a wire list reader takes, and
/// the bytes of their names.
constexpr std::size_t kMaxIpcNames = 49999;
constexpr std::size_t kIpcNameBytes = 1 << 21;

/// Strings kept back to back in one arena, found through a hash table; all
/// sizes are fixed when it is made, so views of its names stay valid.
class NameTable {
 public:
  NameTable();
  /// The index of `name`, or -1.
  long Find(std::string_view name) const;
  /// The index of `name`, added with `value` when not yet held; -1 when the
  /// table is full. `*added` tells which.
  long FindOrAdd(std::string_view name, std::uint32_t value, bool* added);
  /// Adds `name` (not yet held) with `value`; -1 when the table is full.
  long Add(std::string_view name, std::uint32_t value);
  std::string_view Name(long index) const;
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
  /// A slot holds an entry's index in its low 16 bits and 16 more bits of
  /// its name's hash above them; kFree when free.
  static constexpr std::uint32_t kFree = 0xFFFFFFFFu;
  static_assert(kMaxIpcNames < 0xFFFF, "an entry's index takes 16 bits");
  /// The slot of `name`, or the free slot where it would go; `*tag` is the
  /// name's tag.
  std::size_t SlotOf(std::string_view name, std::uint32_t* tag) const;

  std::string text_;
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> slots_;
};

}  // namespace wrl_import

#endif  // WRL_IMPORT_NAME_TABLE_H_
