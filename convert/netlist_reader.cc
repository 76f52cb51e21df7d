#include "netlist_reader.h"

#include <cstring>

namespace fenmark {

namespace {
constexpr char kCtrlZ = 26;
}  // namespace

bool NetlistReader::Fill() {
  if (ended_) return false;
  long got = source_->Read(buffer_, sizeof buffer_);
  if (got <= 0) {
    ended_ = true;
    failed_ = got < 0;
    return false;
  }
  pos_ = 0;
  filled_ = static_cast<std::size_t>(got);
  // A Ctrl-Z ends the input: the bytes from it on are never looked at.
  const void* stop = std::memchr(buffer_, kCtrlZ, filled_);
  if (stop != nullptr) {
    filled_ = static_cast<std::size_t>(static_cast<const char*>(stop) - buffer_);
    ended_ = true;
  }
  return true;
}

ReadStatus NetlistReader::Next(Piece* piece) {
  piece->length = 0;
  while (piece->length < kMaxPieceChars) {
    if (pos_ == filled_ && !Fill()) break;
    // The longest stretch that can go into the piece: up to and with its LF,
    // within the room left; CRs are dropped.
    const char* start = buffer_ + pos_;
    std::size_t span = filled_ - pos_;
    const std::size_t room = static_cast<std::size_t>(kMaxPieceChars - piece->length);
    if (span > room) span = room;
    const char* lf = static_cast<const char*>(std::memchr(start, '\n', span));
    if (lf != nullptr) span = static_cast<std::size_t>(lf - start) + 1;
    // The common case: no CR but the one before the LF.
    const std::size_t plain = lf != nullptr && span >= 2 && lf[-1] == '\r' ? span - 2 : span;
    if (std::memchr(start, '\r', plain) == nullptr) {
      std::memcpy(piece->text + piece->length, start, plain);
      piece->length += static_cast<int>(plain);
      if (plain != span) piece->text[piece->length++] = '\n';
    } else {
      // Copy the stretch run by run between its CRs, which are dropped.
      for (std::size_t i = 0; i < span;) {
        const char* cr = static_cast<const char*>(std::memchr(start + i, '\r', span - i));
        const std::size_t run = cr != nullptr ? static_cast<std::size_t>(cr - start) - i : span - i;
        std::memcpy(piece->text + piece->length, start + i, run);
        piece->length += static_cast<int>(run);
        i += run + (cr != nullptr ? 1 : 0);
      }
    }
    pos_ += span;
    if (lf != nullptr) break;
  }
  piece->text[piece->length] = '\0';
  if (failed_) return ReadStatus::kError;
  return piece->length > 0 ? ReadStatus::kPiece : ReadStatus::kEnd;
}

}  // namespace fenmark
