#include <cstdlib>

#include "big_pages.h"

namespace brax {

// Large pages need a privilege that a user's process seldom holds: the
// blocks come from the ordinary heap.
void* TakeStorage(std::size_t bytes) { return std::malloc(bytes == 0 ? 1 : bytes); }

void PreferBigPages(void*, std::size_t) {}

void ReleaseStorage(void* block, std::size_t) { std::free(block); }

}  // namespace brax
