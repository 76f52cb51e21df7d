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

#include "big_pages.h"
#include "fixed_compare.h"
#include "net_table.h"
#include "prefetch.h"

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

/// The storage that tables used one after the other share. Large pages are
/// asked for only under the part that a table is about to use, and only
/// where that part is 1 MB or more: a small table costs no 2 MB page.
class SharedTableStorage {
 public:
  /// Takes `bytes` bytes; throws std::bad_alloc when memory cannot be had.
  void Allocate(std::size_t bytes) { words_.Allocate(bytes / sizeof(std::uint64_t) + 1); }
  /// Large pages are wanted where a table is large (the inputs are).
  void PreferBigPages() { prefer_big_ = true; }
  void* data() { return words_.data(); }
  /// Called before the first `bytes` bytes are written.
  void Prepare(std::size_t bytes) {
    if (!prefer_big_ || bytes < kBigPageThreshold || bytes <= advised_) return;
    brax::PreferBigPages(words_.data(), bytes);
    advised_ = bytes;
  }

 private:
  FixedBuffer<std::uint64_t> words_;
  bool prefer_big_ = false;
  std::size_t advised_ = 0;
};

template <int width>
class FieldGroups {
 public:
  static constexpr std::uint32_t kNone = 0xffffffffu;

  /// The bytes of storage that up to `max_items` items (and as many keys) need.
  static std::size_t StorageBytes(std::size_t max_items) {
    return SlotsFor(max_items) * sizeof(Slot) + max_items * sizeof(std::uint32_t);
  }

  /// Works in `storage` (of StorageBytes(max_items) bytes or more, not
  /// owned). Tables that are never used at the same time may share it, so
  /// that its memory is touched once for both.
  void Use(SharedTableStorage* storage, std::size_t max_items) {
    storage_ = storage;
    max_slots_ = SlotsFor(max_items);
    slots_ = static_cast<Slot*>(storage->data());
  }

  /// Empties the table for up to `items` additions, whose keys lie in
  /// `keys` (at the offsets given to Add; not owned, unchanged while the
  /// table is used); only the slots that this many need are cleared.
  void Reset(std::size_t items, const unsigned char* keys) {
    keys_ = keys;
    size_ = SlotsFor(items);
    if (size_ > max_slots_) size_ = max_slots_;
    storage_->Prepare(size_ * sizeof(Slot) + items * sizeof(std::uint32_t));
    std::memset(static_cast<void*>(slots_), 0, size_ * sizeof(Slot));
    // The chains right after the slots in use, so that a small table
    // touches no page beyond its own.
    next_ = reinterpret_cast<std::uint32_t*>(slots_ + size_);
  }

  /// The tag of a key, which every call below takes beside it: a caller
  /// that looks a key up in steps works it out once.
  static std::uint32_t TagOf(const unsigned char* key) { return Tag(HashField<width>(key)); }

  /// Adds `item` (below the item count given to Use) under the key at
  /// offset `key` of the key bytes, whose tag is `tag`; true when it is the
  /// first item of its key.
  bool Add(std::uint32_t key, std::uint32_t tag, std::uint32_t item) {
    Slot* slot = Probe(keys_ + key, tag);
    next_[item] = kNone;
    if (slot->tag == 0) {
      slot->tag = tag;
      slot->key = key;
      slot->first = item;
      slot->last = item;
      return true;
    }
    if (slot->first == kNone) {
      slot->first = item;
    } else {
      next_[slot->last] = item;
    }
    slot->last = item;
    return false;
  }

  /// The group of `key` (of tag `tag`), or kNone when no item has that key.
  std::uint32_t Find(const unsigned char* key, std::uint32_t tag) {
    const Slot* slot = Probe(key, tag);
    return slot->tag == 0 ? kNone : static_cast<std::uint32_t>(slot - slots_);
  }

  /// Asks the memory for the slot where a key of tag `tag` is looked up: a
  /// lookup some steps later then finds it at hand.
  void PrefetchSlot(std::uint32_t tag) const { PrefetchLine(&slots_[Home(tag)]); }

  /// The second step, once the slot has been fetched: asks for the key that
  /// a lookup of tag `tag` compares with, in the first slot on its way that
  /// holds the tag (a third of the keys stand past their home slot). Returns
  /// that slot's first item, whose data the caller may ask for too, or kNone.
  std::uint32_t PrefetchKey(std::uint32_t tag) const {
    std::size_t at = Home(tag);
    for (int step = 0; step < 8; ++step) {
      const Slot& slot = slots_[at];
      if (slot.tag == 0) return kNone;
      if (slot.tag == tag) {
        PrefetchLine(keys_ + slot.key);
        PrefetchLine(keys_ + slot.key + width - 1);  // a key may cross into the next line
        return slot.first;
      }
      if (++at == size_) at = 0;
    }
    return kNone;
  }

  /// The first item of group `g` for which `taken(item)` is false, or kNone.
  /// Items found taken are dropped from the head of the chain for good, so
  /// each item is passed over at most once: callers only ever take items.
  template <typename Taken>
  std::uint32_t FirstFree(std::uint32_t g, Taken taken) {
    std::uint32_t item = slots_[g].first;
    while (item != kNone && taken(item)) item = next_[item];
    slots_[g].first = item;
    return item;
  }

 private:
  /// One key with the head and the tail of its chain in 16 bytes, four to a
  /// cache line; the key itself stays where it is, and is only read where
  /// the tags (31 bits of its hash) agree.
  struct Slot {
    std::uint32_t tag;  ///< from the key's hash, never 0; 0 marks an empty slot
    std::uint32_t key;  ///< offset of the key in the key bytes
    std::uint32_t first;
    std::uint32_t last;
  };
  static_assert(sizeof(Slot) == 16, "four slots to a cache line");

  /// Room for `items` keys with half the slots left empty: a lookup of a
  /// key that is not there (every one, where the lists have nothing in
  /// common) then passes over 2.5 slots on average, not 5.
  static std::size_t SlotsFor(std::size_t items) { return 2 * items + 16; }
  static std::uint32_t Tag(std::uint32_t h) { return h | 1u; }
  std::size_t Home(std::uint32_t h) const {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(h) * size_) >> 32);
  }

  /// The slot of `key`: its own, or the empty one where it would go.
  Slot* Probe(const unsigned char* key, std::uint32_t tag) {
    std::size_t at = Home(tag);
    for (;;) {
      Slot* slot = &slots_[at];
      if (slot->tag == 0) return slot;
      if (slot->tag == tag && CompareFixed<width>(keys_ + slot->key, key) == 0) return slot;
      if (++at == size_) at = 0;
    }
  }

  SharedTableStorage* storage_ = nullptr;
  Slot* slots_ = nullptr;
  std::uint32_t* next_ = nullptr;  ///< the item added after this one with its key
  const unsigned char* keys_ = nullptr;
  std::size_t max_slots_ = 0;
  std::size_t size_ = 0;
};

}  // namespace brax

#endif  // BRAX_FIELD_GROUPS_H_
