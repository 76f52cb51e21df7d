#include "wire_list_loader.h"

#include <algorithm>
#include <cstring>

#include "fixed_compare.h"

namespace brax {

namespace {

constexpr int kNameStart = 2;
constexpr int kFirstNodeStart = 26;
constexpr int kSecondNodeStart = 46;

/// The character at index i, a space where the line has ended: a short line
/// reads as if filled out with spaces.
unsigned char CharAt(const WireLine& line, int i) {
  return i < line.length ? line.text[i] : ' ';
}

/// The node rule: a 12-character window from `start`, moved right while the
/// character after it is not a space.
void CopyNodeWindow(const WireLine& line, int start, unsigned char* out) {
  int from = start;
  while (from + static_cast<int>(kNodeChars) < line.length &&
         line.text[from + kNodeChars] != ' ')
    ++from;
  for (std::size_t i = 0; i < kNodeChars; ++i)
    out[i] = CharAt(line, from + static_cast<int>(i));
  out[kNodeChars] = 0;
}

}  // namespace

void SortNetNodes(int count, unsigned char* first, SortScratch* scratch) {
  if (count < 2) return;
  NodeKey* keys = scratch->keys.data();
  for (int i = 0; i < count; ++i)
    std::memcpy(keys[i].data(), first + static_cast<std::size_t>(i) * kNodeField, kNodeChars);
  std::sort(keys, keys + count, [](const NodeKey& a, const NodeKey& b) {
    return CompareFixed<kNodeChars>(a.data(), b.data()) < 0;
  });
  for (int i = 0; i < count; ++i)
    std::memcpy(first + static_cast<std::size_t>(i) * kNodeField, keys[i].data(), kNodeChars);
}

int LoadWireList(ByteSource* source, const std::string& name, NetTable* table,
                 SortScratch* scratch, std::string* err, LoadWarnings* warnings) {
  WireLineReader reader(source);
  WireLine line;
  unsigned char* arena = table->arena.data();
  std::size_t used = 0;       // bytes in use, which is also the write position
  int count = 0;
  bool have_net = false;
  std::size_t net_nodes = 0;  // first node position of the current net
  int node_count = 0;
  long line_number = 0;

  auto finish_net = [&]() {
    if (have_net) SortNetNodes(node_count, arena + net_nodes, scratch);
  };

  for (;;) {
    ReadStatus status = reader.Next(&line);
    if (status == ReadStatus::kEnd) break;
    if (status == ReadStatus::kError) {
      *err = "Can't read file " + name + ": " + source->ErrorText();
      return -1;
    }
    ++line_number;
    if (line.length == 0 || line.text[0] == '%') continue;

    bool header = CharAt(line, kNameStart) != ' ';
    // A name wider than its field leaves no blank before the node column.
    if (header && warnings != nullptr && line.length > kFirstNodeStart - 1 &&
        line.text[kFirstNodeStart - 2] != ' ' && line.text[kFirstNodeStart - 1] != ' ')
      warnings->NameIntoNodeColumn(line_number);
    // Nodes ahead of the first header line form a net with a blank name, so
    // that they stay in view in the report instead of being dropped.
    bool orphan = !header && !have_net;
    if (orphan && line.length <= kFirstNodeStart) continue;  // carries no node

    if (header || orphan) {
      finish_net();
      table->starts[count] = static_cast<std::uint32_t>(used);
      table->matched[count] = 0;
      ++count;
      if (count >= MAXNETS) {
        *err = "To many nets; Increase MAXNETS";
        return -1;
      }
    }
    if (used + ((header || orphan) ? kNameField : 0) >= NETSZ) {
      *err = "File too big; Increase NETSZ";
      return -1;
    }
    if (header || orphan) {
      for (std::size_t i = 0; i < kNameChars; ++i)
        arena[used + i] = header ? CharAt(line, kNameStart + static_cast<int>(i)) : ' ';
      arena[used + kNameChars] = 0;
      used += kNameField;
      have_net = true;
      net_nodes = used;
      node_count = 0;
    }
    if (line.length > kFirstNodeStart) {
      CopyNodeWindow(line, kFirstNodeStart, arena + used);
      used += kNodeField;
      ++node_count;
    }
    if (line.length > kSecondNodeStart) {
      CopyNodeWindow(line, kSecondNodeStart, arena + used);
      used += kNodeField;
      ++node_count;
    }
  }
  finish_net();
  table->starts[count] = static_cast<std::uint32_t>(used);
  table->count = count;
  return count;
}

}  // namespace brax
