#include "net_section.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "background_hand_on.h"

namespace fenmark {

namespace {

#if defined(__BYTE_ORDER__)
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the word scans take byte 0 as the lowest");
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

/// The high bit of each byte of `w` that is a blank or below it: the bytes
/// that may end a node (a blank, a line feed, a carriage return) and the
/// few other control bytes.
inline Word BlanksAndBelow(Word w) { return ~(((w | kHighs) - kOnes * 0x21) | w) & kHighs; }

/// The index of the first byte marked in a nonzero `mask` of high bits.
inline std::size_t FirstMarked(Word mask) {
  return static_cast<std::size_t>(__builtin_ctzll(mask)) / 8;
}

/// The first `count` bytes of `w` (fewer than 8), blanks after them.
inline Word KeepBytes(Word w, std::size_t count) {
  const Word keep = (Word{1} << (8 * count)) - 1;
  return (w & keep) | (kBlankWord & ~keep);
}

// Sixteen bytes at a time: SSE2 where the build has it (every x86-64
// build), two words otherwise. The netlist block keeps readable bytes past
// its end, and every store lands within room laid out for it.
#if defined(__SSE2__)
inline __m128i Load16(const char* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}
inline unsigned MaskOf(__m128i marks) { return static_cast<unsigned>(_mm_movemask_epi8(marks)); }
inline __m128i BlanksAndBelow16(__m128i v) {
  return _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(' ')), v);
}

/// The first 16 bytes at `at`, each "/" written as "-", stored at `to`.
/// Returns a mask of them with bit i set where byte i is a blank or below
/// it (the bytes that may end a node, and the other control bytes).
inline unsigned NodeChunk(const char* at, char* to) {
  const __m128i v = Load16(at);
  const __m128i slash = _mm_cmpeq_epi8(v, _mm_set1_epi8('/'));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                   _mm_xor_si128(v, _mm_and_si128(slash, _mm_set1_epi8('/' ^ '-'))));
  return MaskOf(BlanksAndBelow16(v));
}

/// A mask of the first 16 bytes at `at`, bit i set where byte i is a "=",
/// a blank or below it.
inline unsigned NameStops(const char* at) {
  const __m128i v = Load16(at);
  return MaskOf(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('=')), BlanksAndBelow16(v)));
}

/// The name column of a name of `count` characters (fewer than 16) at
/// `at`: its characters and blanks after them, 32 bytes at `to`, in two
/// stores that the copies out of it read whole.
inline void NameColumn(const char* at, std::size_t count, char* to) {
  const __m128i index = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m128i keep = _mm_cmplt_epi8(index, _mm_set1_epi8(static_cast<char>(count)));
  const __m128i blanks = _mm_set1_epi8(' ');
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                   _mm_or_si128(_mm_and_si128(keep, Load16(at)), _mm_andnot_si128(keep, blanks)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16), blanks);
}
#else
/// The high bit of each byte gathered, byte i to bit i.
inline unsigned MaskOf(Word high_bits) {
  return static_cast<unsigned>(((high_bits >> 7) * Word{0x0102040810204080u}) >> 56);
}

inline unsigned NodeChunk(const char* at, char* to) {
  unsigned mask = 0;
  for (std::size_t half = 0; half < 2; ++half) {
    const Word w = Load(at + 8 * half);
    Store(to + 8 * half, w ^ ((BytesOf(w, '/') >> 7) * static_cast<unsigned char>('/' ^ '-')));
    mask |= MaskOf(BlanksAndBelow(w)) << (8 * half);
  }
  return mask;
}

inline unsigned NameStops(const char* at) {
  const Word low = Load(at), high = Load(at + 8);
  return MaskOf(BytesOf(low, '=') | BlanksAndBelow(low)) |
         MaskOf(BytesOf(high, '=') | BlanksAndBelow(high)) << 8;
}

inline void NameColumn(const char* at, std::size_t count, char* to) {
  std::memcpy(to, layout::kBlanks, 32);
  std::memcpy(to, at, count);
}
#endif

/// The index of the lowest bit set in `mask`, 16 when none is.
inline std::size_t FirstOf16(unsigned mask) {
  return mask != 0 ? static_cast<std::size_t>(__builtin_ctz(mask)) : 16;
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

/// Where the open net stands, in its node text and in the output block.
/// The whole-line scan keeps a copy of it in registers.
struct Cursor {
  char* block;                  ///< the output block
  std::size_t used = 0;         ///< end of the lines laid out
  std::size_t net_start = 0;    ///< where the open net's lines begin
  std::size_t field = 0;        ///< the field of the node being scanned
  std::size_t node_length = 0;  ///< characters of the node being scanned
  std::size_t text_size = 0;    ///< scanned characters of the open net's node text
  std::size_t node_count = 0;   ///< nodes of the open net
  const char* name = nullptr;   ///< the open net's name, blanks after it
  std::size_t name_length = 0;
  bool first_line = true;  ///< the next line is the net's first, with its name
  bool half_line = false;  ///< the last line holds one node and may take a second
  long line = 1;           ///< the netlist line being scanned

  /// A node begins: its field is laid out, at the start of a new line where
  /// no first node waits for its partner.
  void OpenField() {
    char* at = block + used;
    if (!half_line) {
      if (first_line && name_length > kNameColumn) {
        at = layout::LineStart(at, name, name_length);
      } else {
        // The name column from the blanks that follow the name, or blank.
        std::memcpy(at, layout::kBlanks, 2);
        std::memcpy(at + 2, first_line && name_length > 0 ? name : layout::kBlanks,
                    kNameColumn + 1);
        at += 2 + kNameColumn + 1;
      }
      first_line = false;
    }
    layout::BlankField(at);
    field = static_cast<std::size_t>(at - block);
    node_length = 0;
  }

  /// The node ends: its fill, and the line's end after a second node.
  void CloseField() {
    char* at = block + field;
    at = half_line ? layout::SecondNodeEnd(at, node_length) : layout::FirstNodeEnd(at, node_length);
    used = static_cast<std::size_t>(at - block);
    half_line = !half_line;
    ++node_count;
  }

  /// A header line's "=": the open net, if not completed, is dropped and a
  /// net of `new_name` begins.
  void BeginNet(const char* new_name, std::size_t length) {
    used = net_start;
    half_line = false;
    name = new_name;
    name_length = length;
    first_line = true;
    text_size = 0;
    node_count = 0;
  }

  /// The terminator: the lines of the net are complete. Its closing blank
  /// and zero byte go into the room kept for them.
  void EndNet() {
    if (half_line) used = static_cast<std::size_t>(layout::OneNodeLineEnd(block + used) - block);
    half_line = false;
    net_start = used;
  }

  /// Node lines that follow a completed net form a group without a name.
  void BeginGroup() {
    name_length = 0;
    first_line = true;
    text_size = 0;
    node_count = 0;
  }
};

/// The net section, scanned block by block. Whole lines of the common
/// shapes go through one straight scan (WholeLines); every other byte goes
/// through a state machine that resumes at any byte, so that a block may
/// end inside a line and the straight scan may hand over at any point.
/// Carriage returns are passed over wherever they stand, as if the
/// netlist did not hold them.
///
/// Each node is written into the output block as it is scanned: the lines
/// of the open net stand after `net_start` until the net is completed, and
/// are dropped when a header line or the end of the input comes first.
class SectionScanner {
 public:
  SectionScanner(WireListWriter* out, ConvertStorage* storage, ConvertFailure* failure,
                 ConvertWarnings* warnings)
      : out_(out),
        hand_on_(out),
        background_(!out->in_place()),
        failure_(failure),
        warnings_(warnings) {
    cur_.block = storage->output.get();
    spare_ = storage->spare_output.get();
  }

  bool found_section() const { return state_ != State::kSearching; }

  /// Scans [p, end); `*end` is a line feed that belongs to no line. False
  /// once the conversion has failed.
  bool Scan(const char* p, const char* end);

  /// At the end of the input: an open net is dropped, the rest handed on.
  void Finish() {
    hand_on_.Wait();
    if (cur_.net_start > 0) out_->PutRun(cur_.block, cur_.net_start);
    cur_.used = cur_.net_start = 0;
  }

 private:
  /// Whole lines from `*p` on, from the start of a line, while they keep to
  /// the common shapes; leaves `*p` and state_ where the state machine goes
  /// on. False once the conversion has failed.
  bool WholeLines(const char** p, const char* end);

  // What is called off the scan's hot path takes values, never the
  // Cursor's address, so that the whole-line scan can keep it in registers.
  bool Fail(long line, const char* reason) {
    failure_->failed = true;
    failure_->line = line;
    failure_->reason = reason;
    return false;
  }

  /// `count` more characters of the node being scanned, which break a
  /// limit: the one they break first. A character that breaks both tells
  /// the node's.
  bool NodeBeyond(long line, std::size_t node_length, std::size_t text_size, std::size_t count) {
    const std::size_t node_room = kMaxNodeChars - node_length;
    const std::size_t text_room = kNodeTextChars - text_size;
    if (count <= node_room && count <= text_room) return true;
    return Fail(line, node_room <= text_room ? kNodeMessage : kNodeTextMessage);
  }

  /// Takes the header's name for the net that begins; the name buffers
  /// change places.
  void TakeHeaderName(Cursor* at, bool column_laid = false) {
    char* name = names_[header_];
    // Blanks after the name, for its column.
    if (!column_laid) std::memcpy(name + header_length_, layout::kBlanks, kNameColumn + 1);
    at->BeginNet(name, header_length_);
    name_line_ = at->line;
    header_ ^= 1;
  }

  /// The terminator: the net goes into the output, and out once a block's
  /// worth stands there.
  void CompleteNet(Cursor* at) {
    at->EndNet();
    if (warnings_ != nullptr && at->name_length > kNameColumn && at->node_count > 0)
      WarnWideName(at->name, at->name_length);
    at->BeginGroup();
    if (at->used >= ConvertStorage::kHandOnBytes) {
      if (!background_) {
        out_->PutRun(at->block, at->used);
        at->used = at->net_start = 0;
        return;
      }
      // The scan goes on in the other block while this one goes out.
      hand_on_.Start(at->block, at->used);
      char* const next = spare_;
      spare_ = at->block;
      at->block = next;
      at->used = at->net_start = 0;
    }
  }

  void WarnWideName(const char* text, std::size_t length) {
    NetName name;
    std::memcpy(name.text, text, length);
    name.length = length;
    name.text[length] = '\0';
    warnings_->WideName(name_line_, name);
  }

  /// A header line's name from `*p` up to the "=", the line feed, a
  /// carriage return or the block's end, where `*p` is left.
  const char* ReadName(const char* p) {
    char* header = names_[header_];
    for (;;) {
      const Word w = Load(p);
      const Word stop = BytesOf(w, '=') | BlanksAndBelow(w);
      std::size_t count = stop != 0 ? FirstMarked(stop) : 8;
      // A blank or a control byte other than the line end is a name character.
      const bool ends = stop != 0 && (p[count] == '=' || p[count] == '\n' || p[count] == '\r');
      if (stop != 0 && !ends) ++count;
      if (header_length_ + count <= kMaxNameChars) {
        Store(header + header_length_, w);
        header_length_ += count;
      } else {
        header_too_long_ = true;
      }
      p += count;
      if (ends) return p;
    }
  }

  /// Node characters from `*p` on, eight at a time, each "/" written as
  /// "-", straight into the node's field; up to a blank, a line feed, a
  /// carriage return or the block's end, where `*p` is left.
  /// Null once the conversion has failed.
  const char* ReadNode(Cursor* at, const char* p) {
    // The node text's limit is checked once the node's run ends: the node's
    // own limit keeps every store within the field.
    const std::size_t text_before = at->text_size - at->node_length;
    for (;;) {
      const Word w = Load(p);
      const Word stop = BlanksAndBelow(w);
      std::size_t count = stop != 0 ? FirstMarked(stop) : 8;
      if (at->node_length + count > kMaxNodeChars) break;
      const Word node = w ^ ((BytesOf(w, '/') >> 7) * static_cast<unsigned char>('/' ^ '-'));
      Store(at->block + at->field + at->node_length, stop != 0 ? KeepBytes(node, count) : node);
      at->node_length += count;
      p += count;
      if (stop == 0) continue;
      const char c = *p;
      if (c != ' ' && c != '\n' && c != '\r') {
        // A control byte such as a tab is a node character like any other.
        if (at->node_length + 1 > kMaxNodeChars) break;
        at->block[at->field + at->node_length++] = c;
        ++p;
        continue;
      }
      at->text_size = text_before + at->node_length;
      if (at->text_size > kNodeTextChars) break;
      return p;
    }
    // A limit is broken within this run: the one broken first.
    NodeBeyond(at->line, 0, text_before, at->node_length + kMaxNodeChars + 1);
    return nullptr;
  }

  WireListWriter* out_;
  /// Hands full blocks on; waits for the last with the scanner's end.
  BackgroundHandOn hand_on_;
  /// Whether blocks go out from the thread: not where the wire list is a
  /// device written in place, whose bytes keep their order among the
  /// warnings on the console.
  bool background_;
  char* spare_;  ///< the output block not being filled
  ConvertFailure* failure_;
  ConvertWarnings* warnings_;
  State state_ = State::kSearching;
  Cursor cur_;
  std::size_t search_matched_ = 0;  ///< characters of "NETS" the line began with
  bool search_other_ = false;       ///< the line holds anything else

  /// Two name buffers: the open net's, and the header line's being read.
  /// Each takes a name, the word stored past it, and the blanks after it.
  char names_[2][kMaxNameChars + 8 + kNameColumn + 1];
  int header_ = 0;  ///< which of them the header line is read into
  std::size_t header_length_ = 0;
  bool header_too_long_ = false;
  long name_line_ = 0;  ///< the line of the open net's header
};

bool SectionScanner::WholeLines(const char** from, const char* end) {
  const char* const origin = *from;
  const char* p = origin;
  Cursor at = cur_;
  State next = State::kLineStart;
  bool ok = true;
  while (p < end) {
    const char c = *p;
    if (c == ' ') {
      do ++p;
      while (*p == ' ');
    } else if (c == '\r' || c == '\n') {
      break;  // an empty line or a carriage return: the state machine's
    } else {
      header_too_long_ = false;
      // Most names end at their "=" within 16 bytes and hold no blank.
      const std::size_t count = FirstOf16(NameStops(p));
      if (count < 16 && p[count] == '=') {
        NameColumn(p, count, names_[header_]);
        header_length_ = count;
        p += count;
        TakeHeaderName(&at, true);
      } else {
        header_length_ = 0;
        p = ReadName(p);
        if (*p != '=') {
          next = State::kName;
          break;
        }
        if (header_too_long_) {
          ok = Fail(at.line, kNameMessage);
          break;
        }
        TakeHeaderName(&at);
      }
      do ++p;
      while (*p == ' ');
    }
    // The nodes of the line, up to its line feed or its terminator. At the
    // top of the loop `p` is at a byte that is no blank, in state `here`.
    // From here to the line's end every byte is scanned (a carriage return
    // hands over to the state machine), so the node text's size follows
    // from where `p` stands: TextAt(p).
    State here = State::kLead;
    const std::ptrdiff_t text_base = (p - origin) - static_cast<std::ptrdiff_t>(at.text_size);
    const auto TextAt = [origin, text_base](const char* q) {
      return static_cast<std::size_t>((q - origin) - text_base);
    };
    for (;;) {
      if (*p == '\n' || (*p == '\r' && p[1] == '\n')) {
        if (p + (*p == '\r') == end) {
          at.text_size = TextAt(p);
          next = here;  // the line goes on in the next block
          goto out;
        }
        // The line feed scans as a blank.
        if (TextAt(p) + 1 > kNodeTextChars) {
          ok = Fail(at.line, kNodeTextMessage);
          goto out;
        }
        at.text_size = TextAt(p) + 1;
        p += *p == '\r' ? 2 : 1;
        ++at.line;
        break;
      }
      if (*p == '\r') {
        at.text_size = TextAt(p);
        next = here;
        goto out;
      }
      at.OpenField();
      {
        // Most nodes end within 16 bytes, at a blank or the line's end: one
        // chunk takes them. Any other node goes through ReadNode.
        char* field = at.block + at.field;
        const std::size_t count = FirstOf16(NodeChunk(p, field));
        const char stop = p[count & 15];
        if (count < 16 && (stop == ' ' || stop == '\n' || stop == '\r') &&
            TextAt(p) + count <= kNodeTextChars) {
          std::memcpy(field + count, layout::kBlanks, 16);  // what the chunk laid past the node
          at.node_length = count;
          p += count;
        } else {
          layout::BlankField(field);
          at.text_size = TextAt(p);
          const char* after = ReadNode(&at, p);  // which leaves text_size at TextAt(after)
          if (after == nullptr) {
            ok = false;
            goto out;
          }
          p = after;
        }
      }
      if (*p != ' ') {
        if ((*p == '\n' && p != end) || (*p == '\r' && p[1] == '\n' && p + 1 != end)) {
          at.CloseField();
          here = State::kNodeStart;
          continue;  // the line feed, above
        }
        at.text_size = TextAt(p);
        next = State::kNode;  // a carriage return inside the node, or the block's end
        goto out;
      }
      at.CloseField();
      // Blanks, each scanned; a ";" after them ends the net.
      do {
        if (TextAt(p) + 1 > kNodeTextChars) {
          ok = Fail(at.line, kNodeTextMessage);
          goto out;
        }
        ++p;
      } while (*p == ' ');
      here = State::kBlanks;
      if (*p == ';') {  // the node text ends: its size is no longer needed
        CompleteNet(&at);
        ++p;
        // The rest of the line is not looked at.
        if (*p == '\n' && p != end) {
          ++p;
        } else if (*p == '\r' && p[1] == '\n' && p + 1 != end) {
          p += 2;
        } else {
          const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
          if (lf == nullptr) {
            p = end;
            next = State::kPassOver;
            goto out;
          }
          p = static_cast<const char*>(lf) + 1;
        }
        ++at.line;
        break;
      }
    }
  }
out:
  cur_ = at;
  state_ = next;
  *from = p;
  return ok;
}

bool SectionScanner::Scan(const char* p, const char* end) {
  Cursor& at = cur_;
  while (p < end) {
    switch (state_) {
      case State::kSearching: {
        // Only a line that is exactly NETS and its line feed starts the section.
        const char c = *p++;
        if (c == '\r') break;
        if (c == '\n') {
          ++at.line;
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
      case State::kPassOver: {
        // The rest of the line, however long.
        const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        if (lf == nullptr) return true;
        p = static_cast<const char*>(lf) + 1;
        ++at.line;
        state_ = State::kLineStart;
        break;
      }
      case State::kLineStart: {
        if (!WholeLines(&p, end)) return false;
        if (state_ != State::kLineStart || p == end) break;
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
        p = ReadName(p);
        if (p == end) return true;  // the line goes on in the next block
        const char c = *p++;
        if (c == '\r') break;
        if (c == '\n') {
          // A line with no "=" names no net: it neither ends the open net
          // nor starts one, so an empty line between nets changes nothing.
          ++at.line;
          state_ = State::kLineStart;
          break;
        }
        if (header_too_long_) return Fail(at.line, kNameMessage);
        TakeHeaderName(&at);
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
          if (at.text_size + 1 > kNodeTextChars) return Fail(at.line, kNodeTextMessage);
          ++at.text_size;
          ++p;
        } else if (c == '\r') {
          ++p;
        } else if (c == ';') {
          // The terminator: the rest of the line is not looked at.
          CompleteNet(&at);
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
        } else if (c == '\n' || c == ' ') {
          // A blank or the line feed scans as a blank.
          if (at.text_size + 1 > kNodeTextChars) return Fail(at.line, kNodeTextMessage);
          ++at.text_size;
          ++p;
          if (c == ' ') {
            state_ = State::kBlanks;
          } else {
            ++at.line;
            state_ = State::kLineStart;
          }
        } else {
          at.OpenField();
          state_ = State::kNode;
        }
        break;
      }
      case State::kNode: {
        p = ReadNode(&at, p);
        if (p == nullptr) return false;
        if (p == end) return true;  // the node goes on in the next block
        const char c = *p;
        if (c == '\r') {
          ++p;  // the node goes on after it
          break;
        }
        at.CloseField();
        state_ = State::kNodeStart;  // which scans the blank or the line feed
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
