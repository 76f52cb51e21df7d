#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

#include "big_pages.h"

namespace brax {

namespace {

constexpr std::size_t kBigPage = std::size_t{2} << 20;

std::size_t Rounded(std::size_t bytes) { return (bytes + kBigPage - 1) / kBigPage * kBigPage; }

}  // namespace

void* TakeStorage(std::size_t bytes) {
  if (bytes < kBigPageThreshold) return std::malloc(bytes == 0 ? 1 : bytes);
  // Mapped with a big page's room to spare, then cut to a block that starts
  // and ends on big page bounds.
  const std::size_t size = Rounded(bytes);
  void* mapped =
      mmap(nullptr, size + kBigPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kBigPage - 1) / kBigPage * kBigPage;
  if (aligned > start) munmap(mapped, aligned - start);
  const std::size_t tail = kBigPage - (aligned - start);
  if (tail > 0) munmap(reinterpret_cast<void*>(aligned + size), tail);
  return reinterpret_cast<void*>(aligned);
}

void PreferBigPages(void* block, std::size_t bytes) {
  if (block == nullptr || bytes < kBigPageThreshold) return;
#ifdef MADV_HUGEPAGE
  (void)madvise(block, Rounded(bytes), MADV_HUGEPAGE);  // small pages serve as well
#endif
}

void ReleaseStorage(void* block, std::size_t bytes) {
  if (block == nullptr) return;
  if (bytes < kBigPageThreshold) {
    std::free(block);
    return;
  }
  munmap(block, Rounded(bytes));
}

}  // namespace brax
