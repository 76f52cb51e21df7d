#include "name_table.h"

#include <cstring>

namespace wrl_import {

namespace {

/// A hash of `size` bytes taken eight at a time.
std::uint64_t HashOf(const char* text, std::size_t size) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ size;
  std::size_t k = 0;
  for (; k + 8 <= size; k += 8) {
    std::uint64_t w;
    std::memcpy(&w, text + k, 8);
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  std::uint64_t w = 0;
  for (std::size_t j = 0; k + j < size; ++j)
    w |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[k + j])) << (8 * j);
  h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 29);
}

}  // namespace

NameTable::NameTable() : slots_(2 * kMaxIpcNames + 1, kFree) {
  text_.reserve(kIpcNameBytes);
  entries_.reserve(kMaxIpcNames);
}

void NameTable::Clear() {
  for (const Entry& e : entries_) slots_[e.slot] = kFree;
  text_.clear();
  entries_.clear();
}

std::size_t NameTable::SlotOf(std::string_view name, std::uint32_t* tag) const {
  const std::uint64_t h = HashOf(name.data(), name.size());
  *tag = static_cast<std::uint32_t>(h >> 48) << 16;
  std::size_t k = static_cast<std::size_t>(h % slots_.size());
  for (;; k = k + 1 == slots_.size() ? 0 : k + 1) {
    const std::uint32_t slot = slots_[k];
    if (slot == kFree) return k;
    // The tag spares most of the entries and names that do not match.
    if ((slot & 0xFFFF0000u) != *tag) continue;
    const Entry& entry = entries_[slot & 0xFFFFu];
    if (entry.size == name.size() &&
        (name.empty() || std::memcmp(text_.data() + entry.start, name.data(), name.size()) == 0))
      return k;
  }
}

long NameTable::Find(std::string_view name) const {
  std::uint32_t tag = 0;
  const std::uint32_t slot = slots_[SlotOf(name, &tag)];
  return slot == kFree ? -1 : static_cast<long>(slot & 0xFFFFu);
}

long NameTable::FindOrAdd(std::string_view name, std::uint32_t value, bool* added) {
  std::uint32_t tag = 0;
  const std::size_t slot = SlotOf(name, &tag);
  *added = false;
  if (slots_[slot] != kFree) return static_cast<long>(slots_[slot] & 0xFFFFu);
  if (entries_.size() == kMaxIpcNames || text_.size() + name.size() > kIpcNameBytes) return -1;
  entries_.push_back({static_cast<std::uint32_t>(text_.size()),
                      static_cast<std::uint32_t>(name.size()), value,
                      static_cast<std::uint32_t>(slot)});
  text_.append(name.data(), name.size());
  slots_[slot] = tag | static_cast<std::uint32_t>(entries_.size() - 1);
  *added = true;
  return static_cast<long>(entries_.size() - 1);
}

long NameTable::Add(std::string_view name, std::uint32_t value) {
  bool added = false;
  return FindOrAdd(name, value, &added);
}

std::string_view NameTable::Name(long index) const {
  const Entry& e = entries_[static_cast<std::size_t>(index)];
  return std::string_view(text_.data() + e.start, e.size);
}

}  // namespace wrl_import
