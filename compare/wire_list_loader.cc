#include "wire_list_loader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "fixed_compare.h"

namespace brax {

namespace {

constexpr int kNameStart = 2;
constexpr int kFirstNodeStart = 26;
constexpr int kSecondNodeStart = 46;

/// The character at index i, a space where the line has ended: a short line
/// reads as if filled out with spaces.
unsigned char CharAt(const WireLine& line, int i) { return i < line.length ? line.text[i] : ' '; }

/// True when a window that the loader copies from a line of `length`
/// characters reaches past its end: the name (columns 2 to 23) of a line
/// shorter than 24, or a node window of a line that ends inside it. Such a
/// line is padded first, so that it reads as if filled out with spaces.
bool WindowsPassEnd(int length) {
  return length < kNameStart + kNameChars ||
         (length > kFirstNodeStart && length < kFirstNodeStart + kNodeChars) ||
         (length > kSecondNodeStart && length < kSecondNodeStart + kNodeChars);
}

/// The node rule: a 12-character window from `start`, moved right while the
/// character after it is not a space. A window that would reach past the
/// line's end is read from its padding of blanks.
void CopyNodeWindow(const WireLine& line, int start, unsigned char* out) {
  static_assert(kLinePadding >= kNodeChars, "a window past the line end stays in the padding");
  int from = start;
  while (from + static_cast<int>(kNodeChars) < line.length && line.text[from + kNodeChars] != ' ')
    ++from;
  std::memcpy(out, line.text + from, kNodeChars);
  out[kNodeChars] = 0;
}

}  // namespace

namespace {

/// Nets of up to this many nodes are sorted in place by insertion; larger
/// ones by a radix sort, whose passes cost the same whatever the order.
constexpr int kSmallNet = 32;

/// A node field as two integers that order as its bytes do.
struct NodeInts {
  std::uint64_t high;  ///< bytes 0 to 7
  std::uint32_t low;   ///< bytes 8 to 11
  bool operator<(const NodeInts& other) const {
    return high != other.high ? high < other.high : low < other.low;
  }
};

NodeInts LoadNode(const unsigned char* field) {
  return {LoadBigEndian(field, 8), static_cast<std::uint32_t>(LoadBigEndian(field + 8, 4))};
}

void StoreNode(const NodeInts& node, unsigned char* field) {
  for (int i = 0; i < 8; ++i) field[i] = static_cast<unsigned char>(node.high >> (56 - 8 * i));
  for (int i = 0; i < 4; ++i) field[8 + i] = static_cast<unsigned char>(node.low >> (24 - 8 * i));
}

void InsertionSort(int count, unsigned char* first) {
  NodeInts nodes[kSmallNet];
  for (int i = 0; i < count; ++i) {
    const NodeInts node = LoadNode(first + static_cast<std::size_t>(i) * kNodeField);
    int at = i;
    while (at > 0 && node < nodes[at - 1]) {
      nodes[at] = nodes[at - 1];
      --at;
    }
    nodes[at] = node;
  }
  for (int i = 0; i < count; ++i)
    StoreNode(nodes[i], first + static_cast<std::size_t>(i) * kNodeField);
}

/// Node i of a run of `Stride`-byte fields that begin with its 12 bytes.
template <std::size_t Stride>
struct FieldRun {
  unsigned char* first;
  unsigned char* At(std::size_t i) const { return first + i * Stride; }
};

/// One stable pass by byte `b`, from `from` into `to`; `starts` holds the
/// first position of every byte value.
template <typename From, typename To>
void RadixPass(int count, int b, From from, To to, std::uint32_t* starts) {
  for (int i = 0; i < count; ++i) {
    const unsigned char* node = from.At(static_cast<std::size_t>(i));
    std::memcpy(to.At(starts[node[b]]++), node, kNodeChars);
  }
}

/// Least significant byte first, one stable pass per byte position; a
/// position at which every node has the same byte is passed over. The
/// passes go from the net's fields into `scratch` and back, and the NUL of
/// every field stays where it is.
void RadixSort(int count, unsigned char* first, SortScratch* scratch) {
  const FieldRun<kNodeField> fields{first};
  const FieldRun<sizeof(NodeKey)> spare{scratch->spare.data()->data()};
  // The byte positions at which the nodes differ, found a word at a time
  // first: only those are counted and sorted by (counting a position where
  // every node has a blank would add to one counter again and again).
  std::uint64_t base_high, base_low = 0, diff_high = 0, diff_low = 0;
  std::memcpy(&base_high, first, 8);
  std::memcpy(&base_low, first + 8, kNodeChars - 8);
  for (int i = 1; i < count; ++i) {
    const unsigned char* field = fields.At(static_cast<std::size_t>(i));
    std::uint64_t high, low = 0;
    std::memcpy(&high, field, 8);
    std::memcpy(&low, field + 8, kNodeChars - 8);
    diff_high |= high ^ base_high;
    diff_low |= low ^ base_low;
  }
  unsigned char differ[16];
  std::memcpy(differ, &diff_high, 8);
  std::memcpy(differ + 8, &diff_low, 8);
  int positions[kNodeChars];
  int varying = 0;
  for (int b = 0; b < kNodeChars; ++b)
    if (differ[b] != 0) positions[varying++] = b;

  std::uint32_t histogram[kNodeChars][256] = {};
  for (int i = 0; i < count; ++i) {
    const unsigned char* field = fields.At(static_cast<std::size_t>(i));
    for (int p = 0; p < varying; ++p) ++histogram[p][field[positions[p]]];
  }
  bool in_spare = false;  // where the nodes are now
  for (int p = varying - 1; p >= 0; --p) {
    const int b = positions[p];
    std::uint32_t* counts = histogram[p];
    std::uint32_t sum = 0;
    for (int v = 0; v < 256; ++v) {
      const std::uint32_t c = counts[v];
      counts[v] = sum;
      sum += c;
    }
    if (in_spare) {
      RadixPass(count, b, spare, fields, counts);
    } else {
      RadixPass(count, b, fields, spare, counts);
    }
    in_spare = !in_spare;
  }
  if (in_spare)
    for (int i = 0; i < count; ++i)
      std::memcpy(fields.At(static_cast<std::size_t>(i)), spare.At(static_cast<std::size_t>(i)),
                  kNodeChars);
}

}  // namespace

void SortNetNodes(int count, unsigned char* first, SortScratch* scratch) {
  if (count < 2) return;
  if (count <= kSmallNet) {
    InsertionSort(count, first);
  } else {
    RadixSort(count, first, scratch);
  }
}

int LoadWireList(ByteSource* source, const std::string& name, NetTable* table, SortScratch* scratch,
                 std::string* err, LoadWarnings* warnings) {
  WireLineReader reader(source);
  WireLine line;
  unsigned char* arena = table->arena.data();
  std::size_t used = 0;  // bytes in use, which is also the write position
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
    if (!line.padded && WindowsPassEnd(line.length)) line.Pad();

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
      static_assert(kNameStart + kNameChars <= kLinePadding,
                    "a name past the line end stays in the padding");
      if (header)
        std::memcpy(arena + used, line.text + kNameStart, kNameChars);
      else
        std::memset(arena + used, ' ', kNameChars);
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
