// The compare tool's in-memory form of one wire list: an arena of fixed-width,
// NUL-terminated records, a table of net start positions and the net count.
#ifndef BRAX_NET_TABLE_H_
#define BRAX_NET_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>

#include "big_pages.h"

namespace brax {

/// Start table entries, one of which is the end entry: at most 49,999 nets load.
constexpr int MAXNETS = 50000;
/// Bytes of arena in use at which a load stops.
constexpr std::size_t NETSZ = 2000000;
/// The arena holds NETSZ plus room for the fields of the one line that passes the test.
constexpr std::size_t kArenaBytes = NETSZ + 40;

constexpr int kNameChars = 22;          ///< characters kept of a net name
constexpr std::size_t kNameField = 23;  ///< name characters and NUL
constexpr int kNodeChars = 12;          ///< characters kept of a node
constexpr std::size_t kNodeField = 13;  ///< node characters and NUL
/// The most node fields an arena can hold: an upper bound for the node indexes.
constexpr std::size_t kMaxNodes = kArenaBytes / kNodeField + 1;

/// Storage of a fixed size, taken once, of a type that needs no construction.
/// Its bytes are not cleared, so memory is only touched as far as a load fills
/// it; a large block lies on large pages where the system offers them.
template <typename T>
class FixedBuffer {
  static_assert(std::is_trivially_default_constructible<T>::value &&
                    std::is_trivially_destructible<T>::value,
                "plain storage");

 public:
  FixedBuffer() = default;
  FixedBuffer(const FixedBuffer&) = delete;
  FixedBuffer& operator=(const FixedBuffer&) = delete;
  ~FixedBuffer() { ReleaseStorage(data_, bytes_); }

  /// Takes room for `size` items; throws std::bad_alloc when memory cannot be had.
  void Allocate(std::size_t size) {
    void* block = TakeStorage(size * sizeof(T));
    if (block == nullptr) throw std::bad_alloc();
    ReleaseStorage(data_, bytes_);
    bytes_ = size * sizeof(T);
    data_ = std::uninitialized_default_construct_n(static_cast<T*>(block), size) - size;
  }
  /// Asks for large pages under a block of 1 MB or more; called before the
  /// block is first written.
  void PreferBigPages() { brax::PreferBigPages(data_, bytes_); }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }

 private:
  T* data_ = nullptr;
  std::size_t bytes_ = 0;
};

/// One wire list. The storage is taken once, at full size, by the driver.
struct NetTable {
  FixedBuffer<unsigned char> arena;    ///< NetRecords back to back, in file order
  FixedBuffer<std::uint32_t> starts;   ///< offset of each record; entry [count] is the end
  FixedBuffer<unsigned char> matched;  ///< set once a net has been paired
  int count = 0;

  /// Takes the full storage; throws std::bad_alloc when memory cannot be had.
  void Allocate() {
    arena.Allocate(kArenaBytes);
    starts.Allocate(MAXNETS);
    matched.Allocate(MAXNETS);
    count = 0;
  }

  /// The NetRecord of net k begins with its 22-character name field.
  const unsigned char* Name(int k) const { return &arena[starts[k]]; }
  /// The first NodeName field of net k.
  const unsigned char* Nodes(int k) const { return &arena[starts[k] + kNameField]; }
  int NodeCount(int k) const {
    return static_cast<int>((starts[k + 1] - starts[k] - kNameField) / kNodeField);
  }
  const unsigned char* Node(int k, int i) const {
    return Nodes(k) + static_cast<std::size_t>(i) * kNodeField;
  }
};

}  // namespace brax

#endif  // BRAX_NET_TABLE_H_
