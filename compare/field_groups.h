// A hash table that groups items by a fixed-width key field: each distinct
// key heads a chain of the items added with it, in the order they were
// added. The pairing passes add File2's nets (or node entries) in file order,
// so the first item of a chain not yet taken is the partner a plain scan of
// File2 would find.
#ifndef BRAX_FIELD_GROUPS_H_
#define BRAX_FIELD_GROUPS_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fixed_compare.h"
#include "net_table.h"

namespace brax {

/// A 32-bit hash of a `width`-byte field (width 8 or more), read as
/// overlapping 8-byte words that stay inside the field.
template <int width>
inline std::uint32_t HashField(const unsigned char* field) {
  static_assert(width >= 8, "fields of at least 8 bytes");
  std::uint64_t h = 0x9e3779b97f4a7c15ULL;
  for (int at = 0;; at += 8) {
    if (at > width - 8) at = width - 8;
    std::uint64_t w;
    std::memcpy(&w, field + at, 8);
    h = (h ^ w) * 0xff51afd7ed558ccdULL;
    h ^= h >> 29;
    if (at == width - 8) break;
  }
  h *= 0xc4ceb9fe1a85ec53ULL;
  return static_cast<std::uint32_t>(h >> 32);
}

template <int width>
class FieldGroups {
 public:
  static constexpr std::uint32_t kNone = 0xffffffffu;

  /// Takes storage for up to `max_items` items (and as many keys), once.
  void Allocate(std::size_t max_items) {
    std::size_t slots = 1;
    while (slots < 2 * max_items) slots *= 2;
    max_slots_ = slots;
    slots_.Allocate(slots);
    group_key_.Allocate(max_items);
    group_first_.Allocate(max_items);
    group_last_.Allocate(max_items);
    next_.Allocate(max_items);
  }

  /// Empties the table for up to `items` additions; only the slots that
  /// this many need are cleared.
  void Reset(std::size_t items) {
    std::size_t slots = 16;
    while (slots < 2 * items && slots < max_slots_) slots *= 2;
    if (slots > max_slots_) slots = max_slots_;
    mask_ = slots - 1;
    std::memset(slots_.data(), 0, slots * sizeof(std::uint64_t));
    groups_ = 0;
  }

  /// Adds `item` (below the item count given to Allocate) under `key`, which
  /// must stay in place while the table is used.
  void Add(const unsigned char* key, std::uint32_t item) {
    const std::uint32_t h = HashField<width>(key);
    std::uint64_t* slot = Probe(key, h);
    next_[item] = kNone;
    if (*slot == 0) {
      const std::uint32_t g = groups_++;
      group_key_[g] = key;
      group_first_[g] = item;
      group_last_[g] = item;
      *slot = (static_cast<std::uint64_t>(h) << 32) | (g + 1);
      return;
    }
    const std::uint32_t g = static_cast<std::uint32_t>(*slot) - 1;
    next_[group_last_[g]] = item;
    group_last_[g] = item;
  }

  /// The group of `key`, or kNone when no item has that key.
  std::uint32_t Find(const unsigned char* key) {
    const std::uint64_t slot = *Probe(key, HashField<width>(key));
    return slot == 0 ? kNone : static_cast<std::uint32_t>(slot) - 1;
  }

  /// Asks the memory for the slot where `key` would be looked up: a lookup
  /// some steps later then finds it at hand.
  void PrefetchSlot(const unsigned char* key) const {
    Prefetch(&slots_[HashField<width>(key) & mask_]);
  }
  /// Asks the memory for what a lookup of `key` reads after the slot, which
  /// PrefetchSlot has asked for some steps before: the group's key and chain.
  void PrefetchGroup(const unsigned char* key) const {
    const std::uint64_t slot = slots_[HashField<width>(key) & mask_];
    if (slot == 0) return;
    const std::uint32_t g = static_cast<std::uint32_t>(slot) - 1;
    Prefetch(group_key_[g]);
    Prefetch(&group_first_[g]);
  }

  /// The first item of group `g` for which `taken(item)` is false, or kNone.
  /// Items found taken are dropped from the head of the chain for good, so
  /// each item is passed over at most once: callers only ever take items.
  template <typename Taken>
  std::uint32_t FirstFree(std::uint32_t g, Taken taken) {
    std::uint32_t item = group_first_[g];
    while (item != kNone && taken(item)) item = next_[item];
    group_first_[g] = item;
    return item;
  }

 private:
  static void Prefetch(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
  }

  /// The slot of `key`: its group's, or the empty one where it would go.
  std::uint64_t* Probe(const unsigned char* key, std::uint32_t h) {
    std::size_t at = h & mask_;
    for (;;) {
      std::uint64_t* slot = &slots_[at];
      if (*slot == 0) return slot;
      if (static_cast<std::uint32_t>(*slot >> 32) == h &&
          CompareFixed<width>(group_key_[static_cast<std::uint32_t>(*slot) - 1], key) == 0)
        return slot;
      at = (at + 1) & mask_;
    }
  }

  /// The hash of a group's key in the high half, its index + 1 in the low
  /// half, 0 for an empty slot: most probes end without a look at the key.
  FixedBuffer<std::uint64_t> slots_;
  FixedBuffer<const unsigned char*> group_key_;
  FixedBuffer<std::uint32_t> group_first_;
  FixedBuffer<std::uint32_t> group_last_;
  FixedBuffer<std::uint32_t> next_;  ///< the item added after this one with its key
  std::size_t max_slots_ = 0;
  std::size_t mask_ = 0;
  std::uint32_t groups_ = 0;
};

}  // namespace brax

#endif  // BRAX_FIELD_GROUPS_H_
