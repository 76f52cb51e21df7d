#include "net_section.h"

#include <cstdint>
#include <cstring>

namespace fenmark {

namespace {

#if defined(__BYTE_ORDER__)
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the word scans take byte 0 as the lowest");
#endif

/// The scanned characters of one net's node text: its bytes less the
/// closing blank and zero byte.
constexpr std::size_t kNodeTextChars = kNodeTextBytes - 2;
/// A net name: what the header line holds before its "=".
constexpr std::size_t kMaxNameChars = NetName::kMaxChars;

const char kNodeTextMessage[] = "the nodes of a net exceed 127998 characters";
const char kNodeMessage[] = "a node longer than 39 characters";
const char kNameMessage[] = "a net name longer than 127 characters";

// Eight bytes at a time.
using Word = std::uint64_t;
constexpr Word kOnes = 0x0101010101010101u;
constexpr Word kLows = 0x7f7f7f7f7f7f7f7fu;
constexpr Word kHighs = 0x8080808080808080u;
constexpr Word kBlankWord = 0x2020202020202020u;

inline Word Load(const char* at) {
  Word w;
  std::memcpy(&w, at, sizeof w);
  return w;
}
inline void Store(char* at, Word w) { std::memcpy(at, &w, sizeof w); }

/// The high bit of each byte of `w` that is `c`, and of no other.
inline Word BytesOf(Word w, unsigned char c) {
  const Word x = w ^ (kOnes * c);
  return ~(((x & kLows) + kLows) | x) & kHighs;
}

/// The index of the first byte marked in a nonzero `mask` of high bits.
inline std::size_t FirstMarked(Word mask) {
  return static_cast<std::size_t>(__builtin_ctzll(mask)) / 8;
}

/// The first `count` bytes of `w` (fewer than 8), blanks after them.
inline Word KeepBytes(Word w, std::size_t count) {
  const Word keep = (Word{1} << (8 * count)) - 1;
  return (w & keep) | (kBlankWord & ~keep);
}

enum class State {
  kSearching,  ///< before the section start: looking for the line NETS
  kSkipping,   ///< the line after the section start
  kLineStart,  ///< at the first character of a line of the section
  kName,       ///< reading a header line's name, up to its "="
  kLead,       ///< blanks before the first node of a line: not scanned
  kNodeStart,  ///< a node or the line feed comes next
  kNode,       ///< inside a node
  kBlanks,     ///< after a scanned blank: a ";" now ends the net
  kPassOver,   ///< the rest of the line is not looked at
};

/// The net section, scanned block by block. Every state resumes at any
/// byte, so that a block may end inside a line. Carriage returns are passed
/// over wherever they stand, as if the netlist did not hold them.
///
/// Each node is written into the output block as it is scanned: the lines
/// of the open net stand after `net_start_` until the net is completed, and
/// are dropped when a header line or the end of the input comes first.
class SectionScanner {
 public:
  SectionScanner(WireListWriter* out, ConvertStorage* storage, ConvertFailure* failure,
                 ConvertWarnings* warnings)
      : out_(out), block_(storage->output.get()), failure_(failure), warnings_(warnings) {}

  bool found_section() const { return state_ != State::kSearching; }

  /// Scans [p, end); `*end` is a line feed that belongs to no line. False
  /// once the conversion has failed.
  bool Scan(const char* p, const char* end);

  /// At the end of the input: an open net is dropped, the rest handed on.
  void Finish() {
    used_ = net_start_;
    if (used_ > 0) out_->PutRun(block_, used_);
    used_ = net_start_ = 0;
  }

 private:
  bool Fail(const char* reason) {
    failure_->failed = true;
    failure_->line = line_number_;
    failure_->reason = reason;
    return false;
  }

  /// One scanned blank, for a blank or a line feed.
  bool ScanBlank() {
    if (text_size_ + 1 > kNodeTextChars) return Fail(kNodeTextMessage);
    ++text_size_;
    return true;
  }

  /// `count` more characters of the node being scanned: which limit they
  /// break, if any. A character that breaks both tells the node's.
  bool NodeRoom(std::size_t count) {
    const std::size_t node_room = kMaxNodeChars - node_length_;
    const std::size_t text_room = kNodeTextChars - text_size_;
    if (count <= node_room && count <= text_room) return true;
    return Fail(node_room <= text_room ? kNodeMessage : kNodeTextMessage);
  }

  /// A node begins: its field is laid out, at the start of a new line where
  /// no first node waits for its partner.
  void OpenField() {
    char* at = block_ + used_;
    if (!half_line_) {
      if (first_line_ && name_length_ > kNameColumn) {
        at = layout::LineStart(at, name_, name_length_);
      } else {
        // The name column from the blanks that follow the name, or blank.
        const char* name = first_line_ && name_length_ > 0 ? name_ : layout::kBlanks;
        std::memcpy(at, layout::kBlanks, 2);
        std::memcpy(at + 2, name, kNameColumn + 1);
        at[2 + kNameColumn] = ' ';
        at += 2 + kNameColumn + 1;
      }
      first_line_ = false;
    }
    layout::BlankField(at);
    field_ = static_cast<std::size_t>(at - block_);
    node_length_ = 0;
  }

  /// The node ends: its fill, and the line's end after a second node.
  void CloseField() {
    char* field = block_ + field_;
    if (!half_line_) {
      used_ = static_cast<std::size_t>(layout::FirstNodeEnd(field, node_length_) - block_);
      half_line_ = true;
    } else {
      used_ = static_cast<std::size_t>(layout::SecondNodeEnd(field, node_length_) - block_);
      half_line_ = false;
    }
    ++node_count_;
    node_length_ = 0;
  }

  /// A header line's "=": the open net, if not completed, is dropped and
  /// the new one begins.
  void BeginNet() {
    used_ = net_start_;
    half_line_ = false;
    // The header's name becomes the net's, blanks after it for the column.
    std::memcpy(name_, header_, header_length_);
    std::memcpy(name_ + header_length_, layout::kBlanks, kNameColumn + 1);
    name_length_ = header_length_;
    name_line_ = line_number_;
    first_line_ = true;
    text_size_ = 0;
    node_count_ = 0;
  }

  /// The terminator: the net is complete. Its closing blank and zero byte
  /// go into the room kept for them.
  void CompleteNet() {
    if (half_line_) used_ = static_cast<std::size_t>(layout::OneNodeLineEnd(block_ + used_) - block_);
    half_line_ = false;
    if (warnings_ != nullptr && name_length_ > kNameColumn && node_count_ > 0) {
      NetName name;
      std::memcpy(name.text, name_, name_length_);
      name.length = name_length_;
      name.text[name_length_] = '\0';
      warnings_->WideName(name_line_, name);
    }
    // Node lines that follow form a group without a name.
    name_length_ = 0;
    first_line_ = true;
    text_size_ = 0;
    node_count_ = 0;
    net_start_ = used_;
    if (used_ >= ConvertStorage::kHandOnBytes) {
      out_->PutRun(block_, used_);
      used_ = net_start_ = 0;
    }
  }

  /// The rest of a line passed over; false where it goes on in the next block.
  bool PassLine(const char** p, const char* end) {
    const void* lf = std::memchr(*p, '\n', static_cast<std::size_t>(end - *p));
    if (lf == nullptr) {
      *p = end;
      return false;
    }
    *p = static_cast<const char*>(lf) + 1;
    ++line_number_;
    return true;
  }

  WireListWriter* out_;
  char* block_;  ///< the output block
  ConvertFailure* failure_;
  ConvertWarnings* warnings_;
  State state_ = State::kSearching;
  long line_number_ = 1;  ///< the line being scanned
  std::size_t search_matched_ = 0;  ///< characters of "NETS" the line began with
  bool search_other_ = false;       ///< the line holds anything else

  // The header line being read, and the open net's name (blanks after it).
  char header_[kMaxNameChars + 8];
  std::size_t header_length_ = 0;
  bool header_too_long_ = false;
  char name_[kMaxNameChars + kNameColumn + 1];
  std::size_t name_length_ = 0;
  long name_line_ = 0;
  bool first_line_ = true;  ///< the next line is the net's first, with its name

  std::size_t text_size_ = 0;    ///< scanned characters of the open net's node text
  std::size_t node_count_ = 0;   ///< nodes of the open net
  std::size_t node_length_ = 0;  ///< characters of the node being scanned
  std::size_t net_start_ = 0;    ///< where the open net's lines begin in the output block
  std::size_t used_ = 0;         ///< end of the lines laid out
  std::size_t field_ = 0;        ///< the field of the node being scanned
  bool half_line_ = false;       ///< the last line holds one node and may take a second
};

bool SectionScanner::Scan(const char* p, const char* end) {
  while (p < end) {
    switch (state_) {
      case State::kSearching: {
        // Only a line that is exactly NETS and its line feed starts the section.
        const char c = *p++;
        if (c == '\r') break;
        if (c == '\n') {
          ++line_number_;
          if (search_matched_ == 4 && !search_other_) state_ = State::kSkipping;
          search_matched_ = 0;
          search_other_ = false;
        } else if (!search_other_ && search_matched_ < 4 && c == "NETS"[search_matched_]) {
          ++search_matched_;
        } else {
          search_other_ = true;
        }
        break;
      }
      case State::kSkipping:
        // The whole line, however long.
        if (PassLine(&p, end)) state_ = State::kLineStart;
        break;
      case State::kPassOver:
        if (PassLine(&p, end)) state_ = State::kLineStart;
        break;
      case State::kLineStart: {
        const char c = *p;
        if (c == '\r') {
          ++p;
        } else if (c == ' ') {
          ++p;
          state_ = State::kLead;
        } else {
          // A header line; an empty line is one too.
          header_length_ = 0;
          header_too_long_ = false;
          state_ = State::kName;
        }
        break;
      }
      case State::kName: {
        // Up to the "=", eight characters at a time into the header buffer.
        for (;;) {
          const Word w = Load(p);
          const Word stop = BytesOf(w, '=') | BytesOf(w, '\n') | BytesOf(w, '\r');
          const std::size_t count = stop != 0 ? FirstMarked(stop) : 8;
          if (header_length_ + count <= kMaxNameChars) {
            Store(header_ + header_length_, w);
            header_length_ += count;
          } else {
            header_too_long_ = true;
          }
          p += count;
          if (stop != 0) break;
        }
        if (p == end) return true;  // the line goes on in the next block
        const char c = *p++;
        if (c == '\r') break;
        if (c == '\n') {
          // A line with no "=" names no net: it neither ends the open net
          // nor starts one, so an empty line between nets changes nothing.
          ++line_number_;
          state_ = State::kLineStart;
          break;
        }
        if (header_too_long_) return Fail(kNameMessage);
        BeginNet();
        state_ = State::kLead;
        break;
      }
      case State::kLead:
        while (*p == ' ' || *p == '\r') ++p;
        if (p == end) return true;
        state_ = State::kNodeStart;
        break;
      case State::kBlanks: {
        const char c = *p;
        if (c == ' ') {
          if (!ScanBlank()) return false;
          ++p;
        } else if (c == '\r') {
          ++p;
        } else if (c == ';') {
          // The terminator: the rest of the line is not looked at.
          CompleteNet();
          ++p;
          state_ = State::kPassOver;
        } else {
          state_ = State::kNodeStart;
        }
        break;
      }
      case State::kNodeStart: {
        const char c = *p;
        if (c == '\r') {
          ++p;
        } else if (c == '\n') {
          if (!ScanBlank()) return false;
          ++p;
          ++line_number_;
          state_ = State::kLineStart;
        } else if (c == ' ') {
          if (!ScanBlank()) return false;
          ++p;
          state_ = State::kBlanks;
        } else {
          OpenField();
          state_ = State::kNode;
        }
        break;
      }
      case State::kNode: {
        // Eight characters at a time, each "/" written as "-", straight
        // into the node's field.
        for (;;) {
          const Word w = Load(p);
          const Word stop = BytesOf(w, ' ') | BytesOf(w, '\n') | BytesOf(w, '\r');
          const std::size_t count = stop != 0 ? FirstMarked(stop) : 8;
          if (!NodeRoom(count)) return false;
          const Word node = w ^ ((BytesOf(w, '/') >> 7) * static_cast<unsigned char>('/' ^ '-'));
          Store(block_ + field_ + node_length_, stop != 0 ? KeepBytes(node, count) : node);
          node_length_ += count;
          text_size_ += count;
          p += count;
          if (stop != 0) break;
        }
        if (p == end) return true;  // the node goes on in the next block
        const char c = *p++;
        if (c == '\r') break;  // the node goes on after it
        CloseField();
        if (!ScanBlank()) return false;
        if (c == ' ') {
          state_ = State::kBlanks;
        } else {
          ++line_number_;
          state_ = State::kLineStart;
        }
        break;
      }
    }
  }
  return true;
}

}  // namespace

bool ConvertNetSection(ByteSource* netlist, WireListWriter* wire_list, ConvertStorage* storage,
                       ConvertFailure* failure, ConvertWarnings* warnings) {
  NetlistReader reader(netlist, storage->input.get());
  SectionScanner scanner(wire_list, storage, failure, warnings);
  for (;;) {
    NetlistBlock block;
    const ReadStatus status = reader.Next(&block);
    if (status == ReadStatus::kEnd) {
      if (warnings != nullptr && !scanner.found_section()) warnings->NoNetSection();
      scanner.Finish();  // an open net is dropped
      return true;
    }
    if (status == ReadStatus::kError) {
      failure->failed = true;
      failure->read_error = true;
      failure->reason = netlist->ErrorText();
      return false;
    }
    if (!scanner.Scan(block.begin, block.end)) return false;
  }
}

}  // namespace fenmark
