// What a wire list's bytes tell beside its nets: a watch over the bytes a
// load reads, which ends an input that goes on far past anything a list can
// hold, and keeps the start of the file for the checks that say when an
// input is plainly another format or why it gave no net.
#ifndef BRAX_INPUT_CHECK_H_
#define BRAX_INPUT_CHECK_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "net_table.h"
#include "text_io.h"

namespace brax {

/// The bytes read of one list at which reading stops: 64 times NETSZ. A list
/// within the limits stores at least 13 bytes of every line that is not a
/// comment or empty, of at most 81 bytes, so this leaves room for ten times
/// the comment lines of the largest list; /dev/zero, a device or a file that
/// keeps growing ends here.
constexpr std::uint64_t kMaxInputBytes = 64ULL * NETSZ;

/// A source that passes the bytes of another on, counts them and keeps the
/// first kHeadBytes; past kMaxInputBytes it reports a read error.
class WatchedSource : public ByteSource {
 public:
  static constexpr std::size_t kHeadBytes = 4096;

  explicit WatchedSource(ByteSource* source) : source_(source) {}
  long Read(char* buffer, std::size_t size) override;
  std::string ErrorText() const override;

  std::uint64_t bytes() const { return bytes_; }
  const std::string& head() const { return head_; }
  bool saw_cr() const { return saw_cr_; }
  bool saw_lf() const { return saw_lf_; }

 private:
  ByteSource* source_;
  std::uint64_t bytes_ = 0;
  std::string head_;
  bool saw_cr_ = false;
  bool saw_lf_ = false;
  bool too_long_ = false;
};

/// The format that the start of a file plainly is, when it is not a wire
/// list: "a KiCad netlist", "an IPC-D-356 netlist", "an Orcad netlist"; null
/// when it is none of them.
const char* ForeignFormat(const std::string& head);

/// The likely cause of a list that is not empty and gave no net, or an empty
/// string when nothing is wrong (a list of comment and empty lines only).
std::string NoNetCause(const WatchedSource& source);

}  // namespace brax

#endif  // BRAX_INPUT_CHECK_H_
