// What the converter asks of the file system beyond standard streams: opening
// a netlist that is a file, and telling whether a name leads to it.
#ifndef FENMARK_FILE_SYSTEM_H_
#define FENMARK_FILE_SYSTEM_H_

#include <cstdint>
#include <cstdio>
#include <string>

namespace fenmark {

struct FileIdentity {
  bool known = false;
  std::uint64_t volume = 0;
  std::uint64_t file = 0;

  bool SameFileAs(const FileIdentity& other) const {
    return known && other.known && volume == other.volume && file == other.file;
  }
};

/// Opens `name` for reading in binary mode. A folder is refused; on failure
/// null is returned with `*error` set to the system's text.
std::FILE* OpenNetlist(const std::string& name, FileIdentity* identity, std::string* error);

/// Fills `identity` for an existing `name`; false when nothing has that name.
bool IdentifyFile(const std::string& name, FileIdentity* identity);

}  // namespace fenmark

#endif  // FENMARK_FILE_SYSTEM_H_
