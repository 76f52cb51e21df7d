// File input and output under the text conventions, in binary mode on every
// platform: a source of bytes, a block writer that turns each LF into CR LF,
// keeps the first error and replaces its target only once the output is
// complete, and the identity of files. The system calls live in
// view_io-posix.cc and view_io-win32.cc. The compare tool and the converter
// keep copies of the same code (wrl-view links none of theirs), and one
// contract test pins all three.
#ifndef WRL_VIEW_VIEW_IO_H_
#define WRL_VIEW_VIEW_IO_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace wrl_view {

/// Makes a write beyond the process's file-size limit fail with its error
/// (File too large), so that the failure is reported and cleaned up like any
/// other, rather than ending the process. Called once, at start.
void KeepFileSizeErrors();

/// Which file a name leads to; equal identities mean one file on disk.
struct FileIdentity {
  bool known = false;
  std::uint64_t volume = 0;
  std::uint64_t file = 0;

  bool SameFileAs(const FileIdentity& other) const {
    return known && other.known && volume == other.volume && file == other.file;
  }
};

/// Opens `name` for reading in binary mode and tells which file it is. A
/// folder is refused. Returns null on failure, with the reason in `*error`.
std::FILE* OpenInputFile(const std::string& name, FileIdentity* identity, std::string* error);

/// The standard input, switched to binary mode, with the identity of what
/// it is (a regular file redirected in, a pipe, a device); the stream stays
/// open. Null on failure, with the reason in `*error`.
std::FILE* OpenStandardInput(FileIdentity* identity, std::string* error);

/// Fills `identity` for an existing `name` and returns true; false when
/// there is nothing of that name.
bool IdentifyFile(const std::string& name, FileIdentity* identity);

/// Where bytes come from: a file, or text in a test.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  /// Fills up to `size` bytes; returns the count, 0 at the end, -1 on a read error.
  virtual long Read(char* buffer, std::size_t size) = 0;
  /// The system's text for the last read error.
  virtual std::string ErrorText() const { return std::string(); }
};

/// Bytes from an open stream (opened in binary mode); the stream is not owned.
class FileByteSource : public ByteSource {
 public:
  explicit FileByteSource(std::FILE* file) : file_(file) {}
  long Read(char* buffer, std::size_t size) override;
  std::string ErrorText() const override { return error_; }

 private:
  std::FILE* file_;
  std::string error_;
  std::vector<std::string> leftovers_removed_;
};

/// Bytes from a string: what the unit tests and the fuzzer feed.
class TextByteSource : public ByteSource {
 public:
  explicit TextByteSource(const std::string& text) : text_(text) {}
  long Read(char* buffer, std::size_t size) override;

 private:
  const std::string& text_;
  std::size_t pos_ = 0;
};

/// Buffered text output. Every LF put becomes CR LF; the first failure is
/// kept and every later write is dropped. Opened on a target name, it writes
/// into a new file in the target's folder and moves that over the target in
/// Commit, so that an earlier file of the name stays whole until the output
/// is complete; a run that ends before Commit leaves it untouched.
class BlockWriter {
 public:
  static constexpr std::size_t kBlockBytes = 1 << 16;

  /// Writes into `text` (the tests' form); nothing can fail.
  explicit BlockWriter(std::string* text) : text_(text) {}
  /// Writes into an open stream that the writer does not own.
  explicit BlockWriter(std::FILE* file) : file_(file) {}
  /// Writes nowhere until Open.
  BlockWriter() = default;
  /// An output opened on a target and not committed is discarded.
  ~BlockWriter();
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  /// Starts the output of `target`. A target that exists and is not a
  /// regular file (a device such as /dev/null) is written in place. Returns
  /// false, with the reason in error(), when the output cannot be started:
  /// nothing has been created then.
  bool Open(const std::string& target);

  void Put(const char* text, std::size_t size);
  void Put(const char* text);
  void Put(const std::string& text) { Put(text.data(), text.size()); }
  /// Bytes that hold no LF, copied as they are; a run of a block or more
  /// is handed on from where it stands, without a copy.
  void PutRun(const char* text, std::size_t size);
  void PutByte(char c) {
    if (used_ == kBlockBytes) Flush();
    buffer_[used_++] = c;
  }
  /// Room for `size` bytes (at most kBlockBytes) that the caller fills in
  /// place, holding no LF, and then passes to Advance.
  char* Room(std::size_t size) {
    if (kBlockBytes - used_ < size) Flush();
    return buffer_ + used_;
  }
  void Advance(std::size_t size) { used_ += size; }

  /// Hands the buffer on; false once any write has failed.
  bool Flush();
  /// Flushes and closes. An output opened on a target stays in its new file
  /// until Commit moves it (or Discard removes it), so that two outputs can
  /// both be complete before either replaces its target. False, with the
  /// reason in error(), when any step failed: the new file is removed then.
  bool Close();
  /// Flushes, closes (where Close has not) and, for an output opened on a
  /// target, moves it over the target. False, with the reason in error(), when any step failed:
  /// the new file is removed then and the target is as it was.
  bool Commit();
  /// Closes and removes the new file of an output opened on a target; the
  /// target stays as it was.
  void Discard();
  /// The system's text for the first failure, empty while none happened.
  const std::string& error() const { return error_; }
  /// The new files of ended runs that Open found beside the target and
  /// removed (each also named on the error stream).
  const std::vector<std::string>& leftovers_removed() const { return leftovers_removed_; }

 private:
  void Fail(const std::string& reason) {
    if (error_.empty()) error_ = reason;
  }
  /// Writes `size` bytes to the output, or keeps the failure.
  void Hand(const char* bytes, std::size_t size);

  std::string* text_ = nullptr;
  std::FILE* file_ = nullptr;
  bool owns_file_ = false;
  std::string replace_;  ///< the file that Commit replaces; empty when written in place
  std::string temp_;     ///< the new file beside it
  char buffer_[kBlockBytes];
  std::size_t used_ = 0;
  std::string error_;
  std::vector<std::string> leftovers_removed_;
};

/// The system calls behind BlockWriter, one implementation per platform.
namespace text_io_platform {

/// Decides how the output of `target` is made. Returns false with the reason
/// when it cannot be written at all (a folder, a file that may not be
/// written). Otherwise `*replace` is the regular file to create beside and
/// move over (links followed), or empty when the target exists and is not
/// a regular file and must be written in place.
bool PlanOutput(const std::string& target, std::string* replace, std::string* error);

/// Creates a new file in the folder of `replace` under a name no other file
/// has: the first 64 characters of its name, ".", this process's number,
/// "-", a count and ".tmp". An existing `replace` lends it its permission
/// bits (0777 alone) and, when this process may give them, its owner and
/// group. Null on failure.
std::FILE* CreateBeside(const std::string& replace, std::string* temp, std::string* error);

/// Removes the files that CreateBeside made for `replace` in runs whose
/// process no longer exists on this machine and which no process holds
/// open or locked; returns their names, the folder of `replace` before each.
std::vector<std::string> RemoveLeftovers(const std::string& replace);

/// The process number in `file_name` when it is a name that CreateBeside
/// makes from `stem` (digits without leading zeros, "-", a count, ".tmp");
/// 0 otherwise.
unsigned long LeftoverProcess(const std::string& file_name, const std::string& stem);

/// The first part of a file's name that the new files beside it keep.
constexpr std::size_t kStemChars = 64;

/// Moves `temp` over `replace` in one step.
bool MoveOver(const std::string& temp, const std::string& replace, std::string* error);

}  // namespace text_io_platform

}  // namespace wrl_view

#endif  // WRL_VIEW_VIEW_IO_H_
