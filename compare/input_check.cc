#include "input_check.h"

#include <cstring>

namespace brax {

long WatchedSource::Read(char* buffer, std::size_t size) {
  if (too_long_) return -1;
  const long got = source_->Read(buffer, size);
  if (got <= 0) return got;
  const std::size_t n = static_cast<std::size_t>(got);
  bytes_ += n;
  if (bytes_ > kMaxInputBytes) {
    too_long_ = true;
    return -1;
  }
  if (head_.size() < kHeadBytes)
    head_.append(buffer, n < kHeadBytes - head_.size() ? n : kHeadBytes - head_.size());
  if (!saw_cr_ && std::memchr(buffer, '\r', n) != nullptr) saw_cr_ = true;
  if (!saw_lf_ && std::memchr(buffer, '\n', n) != nullptr) saw_lf_ = true;
  return got;
}

std::string WatchedSource::ErrorText() const {
  if (too_long_)
    return "it goes on past " + std::to_string(kMaxInputBytes) +
           " bytes, more than any wire list within the limits holds";
  return source_->ErrorText();
}

namespace {

/// The lines of `head` with CRs dropped; the last one may be cut short.
template <typename Visit>
bool AnyLine(const std::string& head, Visit visit) {
  std::string line;
  for (std::size_t i = 0; i <= head.size(); ++i) {
    if (i == head.size() || head[i] == '\n') {
      if (visit(line)) return true;
      line.clear();
    } else if (head[i] != '\r') {
      line += head[i];
    }
  }
  return false;
}

}  // namespace

const char* ForeignFormat(const std::string& head) {
  std::size_t at = head.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (at < head.size() && std::strchr(" \t\r\n", head[at]) != nullptr) ++at;
  if (head.compare(at, 7, "(export") == 0) return "a KiCad netlist";
  if (AnyLine(head, [](const std::string& l) {
        return l.compare(0, 6, "P  JOB") == 0 || l.compare(0, 3, "317") == 0;
      }))
    return "an IPC-D-356 netlist";
  if (AnyLine(head, [](const std::string& l) { return l == "NETS"; })) return "an Orcad netlist";
  return nullptr;
}

std::string NoNetCause(const WatchedSource& source) {
  if (source.bytes() == 0) return std::string();
  if (source.saw_cr() && !source.saw_lf())
    return "its lines end in CR alone, so it reads as one line; a wire list's lines end in CR LF "
           "or LF";
  const std::string& head = source.head();
  const std::size_t ctrl_z = head.find('\x1a');
  if (ctrl_z != std::string::npos &&
      head.find_first_not_of("\r\n\x1a", ctrl_z) != std::string::npos)
    return "a Ctrl-Z byte ends the input before any net";
  return std::string();
}

}  // namespace brax
