// Storage for the large tables of a comparison. A block of 1 MB or more
// starts on a 2 MB bound, so that where the system offers pages of 2 MB it
// can be asked to back the block by them: walking a table then costs one
// page-table entry per 2 MB rather than one per 4 KB, at the price of
// touching memory 2 MB at a time. The system calls live in
// big_pages-posix.cc and big_pages-win32.cc.
#ifndef BRAX_BIG_PAGES_H_
#define BRAX_BIG_PAGES_H_

#include <cstddef>

namespace brax {

/// Blocks of at least this many bytes can be backed by large pages.
constexpr std::size_t kBigPageThreshold = std::size_t{1} << 20;

/// `bytes` bytes of storage, aligned for any scalar, not cleared; null when
/// memory cannot be had.
void* TakeStorage(std::size_t bytes);

/// Asks that a block of `bytes` bytes from TakeStorage, not yet touched, be
/// backed by large pages; a hint that the system may pass over.
void PreferBigPages(void* block, std::size_t bytes);

/// Gives back a block that TakeStorage returned for `bytes` bytes.
void ReleaseStorage(void* block, std::size_t bytes);

}  // namespace brax

#endif  // BRAX_BIG_PAGES_H_
