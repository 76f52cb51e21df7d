#include "netlist_reader.h"

#include <cstring>

namespace fenmark {

namespace {
constexpr char kCtrlZ = 26;
}  // namespace

ReadStatus NetlistReader::Next(Piece* piece) {
  piece->length = 0;
  while (piece->length < kMaxPieceChars) {
    if (pos_ == filled_) {
      if (ended_) break;
      long got = source_->Read(buffer_, sizeof buffer_);
      if (got <= 0) {
        ended_ = true;
        failed_ = got < 0;
        break;
      }
      pos_ = 0;
      filled_ = static_cast<std::size_t>(got);
    }
    // The longest stretch that can go into the piece: up to and with its LF,
    // within the room left; CRs are dropped and a Ctrl-Z ends the input.
    const char* start = buffer_ + pos_;
    std::size_t span = filled_ - pos_;
    const std::size_t room = static_cast<std::size_t>(kMaxPieceChars - piece->length);
    if (span > room) span = room;
    const char* lf = static_cast<const char*>(std::memchr(start, '\n', span));
    if (lf != nullptr) span = static_cast<std::size_t>(lf - start) + 1;
    const char* stop = static_cast<const char*>(std::memchr(start, kCtrlZ, span));
    if (stop != nullptr) span = static_cast<std::size_t>(stop - start);
    // Copy the stretch run by run between its CRs, which are dropped.
    for (std::size_t i = 0; i < span;) {
      const char* cr = static_cast<const char*>(std::memchr(start + i, '\r', span - i));
      const std::size_t run = cr != nullptr ? static_cast<std::size_t>(cr - start) - i : span - i;
      std::memcpy(piece->text + piece->length, start + i, run);
      piece->length += static_cast<int>(run);
      i += run + (cr != nullptr ? 1 : 0);
    }
    pos_ += span;
    if (stop != nullptr) {
      ended_ = true;
      pos_ = filled_;
      break;
    }
    if (lf != nullptr) break;
  }
  piece->text[piece->length] = '\0';
  if (failed_) return ReadStatus::kError;
  return piece->length > 0 ? ReadStatus::kPiece : ReadStatus::kEnd;
}

}  // namespace fenmark
