// What the compare tool asks of the file system beyond standard streams:
// opening an input that is a file (not a directory) and telling whether two
// names lead to the same file. One implementation per platform.
#ifndef BRAX_FILE_SYSTEM_H_
#define BRAX_FILE_SYSTEM_H_

#include <cstdint>
#include <cstdio>
#include <string>

namespace brax {

/// Which file a name leads to; equal identities mean one file on disk.
struct FileIdentity {
  bool known = false;
  std::uint64_t volume = 0;
  std::uint64_t file = 0;

  bool SameFileAs(const FileIdentity& other) const {
    return known && other.known && volume == other.volume && file == other.file;
  }
};

/// Opens `name` for reading in binary mode and tells which file it is.
/// A directory is refused as a missing file is. Returns null on failure.
std::FILE* OpenInputFile(const std::string& name, FileIdentity* identity);

/// Fills `identity` for an existing `name` and returns true; false when there
/// is nothing of that name.
bool IdentifyFile(const std::string& name, FileIdentity* identity);

}  // namespace brax

#endif  // BRAX_FILE_SYSTEM_H_
