#include "kicad_netlist.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace wrl_import {

namespace {

enum class Token { kOpen, kClose, kValue, kEnd, kError };

/// The classes of the bytes between and inside tokens.
enum : unsigned char { kSymbol = 0, kBlank = 1, kLineEnd = 2, kStop = 3 };

struct ByteClasses {
  unsigned char of[256] = {};
  ByteClasses() {
    for (unsigned char c : {' ', '\t', '\f', '\v'}) of[c] = kBlank;
    of[static_cast<unsigned char>('\n')] = kLineEnd;
    for (unsigned char c : {'(', ')', '"'}) of[c] = kStop;
  }
};
const ByteClasses kClasses;

/// Splits the input into "(", ")" and values: symbols, and quoted strings
/// with their escapes resolved. Reads the input a block at a time; a value
/// is a view into the block (or, for a string with escapes, into a copy)
/// that stays valid until the next token.
class Tokenizer {
 public:
  explicit Tokenizer(TextInput* input) : input_(input), block_(kBlockBytes) {}

  Token Next(ImportFailure* failure) {
    quoted_ = false;
    if (at_start_) {
      // A UTF-8 mark before "(export" is passed over.
      at_start_ = false;
      while (end_ - pos_ < 3 && !eof_) Refill(pos_);
      if (end_ - pos_ >= 3 && std::memcmp(&block_[pos_], "\xEF\xBB\xBF", 3) == 0) pos_ += 3;
    }
    // The blanks between tokens.
    for (;;) {
      std::size_t k = pos_;
      SkipBlanks(&k, &line_);
      pos_ = k;
      if (pos_ < end_ || !Refill(end_)) break;
    }
    token_line_ = line_;
    if (pos_ == end_) return input_->failed() ? ReadError(failure) : Token::kEnd;
    const char c = block_[pos_];
    if (c == '(') {
      ++pos_;
      return Token::kOpen;
    }
    if (c == ')') {
      ++pos_;
      return Token::kClose;
    }
    if (c == '"') return Quoted(failure);
    return Symbol(failure);
  }

  /// At the end of a "(node" head: when the list goes on as "(ref R)
  /// (pin P))" with plain values, all in the block read, passes over it and
  /// gives R and P (views valid until the next token). False, with nothing
  /// passed over, for any other form, which the caller reads token by token.
  bool MatchNode(std::string_view* ref, std::string_view* pin) {
    std::size_t k = pos_;
    long lines = 0;
    if (!Item(&k, &lines, "ref", ref) || !Item(&k, &lines, "pin", pin)) return false;
    SkipBlanks(&k, &lines);
    if (k == end_ || block_[k] != ')') return false;
    pos_ = k + 1;
    line_ += lines;
    return true;
  }

  std::string_view value() const { return value_; }
  bool quoted() const { return quoted_; }
  long line() const { return token_line_; }

 private:
  /// A symbol or a string's plain part is refused past 65536 characters
  /// before the block is refilled, so that what is kept of a token always
  /// leaves room for more; a string's part after its first backslash is
  /// copied out as it is read.
  static constexpr std::size_t kBlockBytes = 1 << 18;
  static_assert(kBlockBytes > 2 * (kMaxTokenChars + 2), "a block holds a token and more");

  /// Passes over the blanks from `*k` on, counting line ends into `*lines`.
  void SkipBlanks(std::size_t* k, long* lines) const {
    const char* const b = block_.data();
    const std::size_t end = end_;
    std::size_t at = *k;
    long n = 0;
    while (at < end) {
      const char c = b[at];
      if (c == ' ') {  // most of them
        ++at;
        continue;
      }
      const unsigned char kind = kClasses.of[static_cast<unsigned char>(c)];
      if (kind == kLineEnd)
        ++n;
      else if (kind != kBlank)
        break;
      ++at;
    }
    *k = at;
    *lines += n;
  }

  /// "(HEAD VALUE)" at `*k` after blanks, VALUE a symbol or a string
  /// without escapes or line ends.
  bool Item(std::size_t* k, long* lines, const char (&head)[4], std::string_view* value) const {
    SkipBlanks(k, lines);
    std::size_t j = *k;
    if (end_ - j < 6 || block_[j] != '(' || std::memcmp(&block_[j + 1], head, 3) != 0) return false;
    j += 4;
    const unsigned char after = kClasses.of[static_cast<unsigned char>(block_[j])];
    if (after != kBlank && after != kLineEnd) return false;
    SkipBlanks(&j, lines);
    if (j == end_) return false;
    const std::size_t start = j;
    if (block_[j] == '"') {
      ++j;
      while (j < end_ && block_[j] != '"' && block_[j] != '\\' && block_[j] != '\n') ++j;
      if (j == end_ || block_[j] != '"') return false;
      *value = std::string_view(&block_[start + 1], j - start - 1);
      ++j;
    } else {
      while (j < end_ &&
             (kClasses.of[static_cast<unsigned char>(block_[j])] == kSymbol || block_[j] == '"'))
        ++j;
      if (j == start) return false;
      *value = std::string_view(&block_[start], j - start);
    }
    if (value->size() > kMaxTokenChars) return false;
    SkipBlanks(&j, lines);
    if (j == end_ || block_[j] != ')') return false;
    *k = j + 1;
    return true;
  }

  /// Keeps the bytes from `keep` on, moved to the start, and reads more
  /// after them; false when nothing more came.
  bool Refill(std::size_t keep) {
    if (eof_) return false;
    const std::size_t kept = end_ - keep;
    if (keep > 0 && kept > 0) std::memmove(block_.data(), block_.data() + keep, kept);
    pos_ -= keep;
    end_ = kept;
    const std::size_t got = input_->ReadBlock(block_.data() + end_, block_.size() - end_);
    if (got == 0) {
      eof_ = true;
      return false;
    }
    end_ += got;
    return true;
  }

  Token Symbol(ImportFailure* failure) {
    for (;;) {
      const std::size_t start = pos_;
      std::size_t k = pos_;
      while (k < end_ && kClasses.of[static_cast<unsigned char>(block_[k])] == kSymbol) ++k;
      // A '"' inside a symbol belongs to it.
      while (k < end_ && block_[k] == '"') {
        ++k;
        while (k < end_ && kClasses.of[static_cast<unsigned char>(block_[k])] == kSymbol) ++k;
      }
      if (k - start > kMaxTokenChars) return TooLong(failure);
      if (k == end_ && !eof_) {  // the symbol may go on
        Refill(start);
        continue;
      }
      value_ = std::string_view(block_.data() + start, k - start);
      pos_ = k;
      return Token::kValue;
    }
  }

  Token Quoted(ImportFailure* failure) {
    quoted_ = true;
    for (;;) {
      const std::size_t start = pos_;
      const long start_line = line_;
      std::size_t k = start + 1;
      // The plain part, straight from the block.
      while (k < end_ && block_[k] != '"' && block_[k] != '\\') {
        if (block_[k] == '\n') ++line_;
        ++k;
      }
      if (k < end_ && block_[k] == '"') {
        if (k - start - 1 > kMaxTokenChars) return TooLong(failure);
        value_ = std::string_view(block_.data() + start + 1, k - start - 1);
        pos_ = k + 1;
        return Token::kValue;
      }
      if (k - start - 1 > kMaxTokenChars) return TooLong(failure);
      if (k < end_) return Escaped(start, k, failure);
      line_ = start_line;
      if (!eof_) {
        Refill(start);
        continue;
      }
      for (std::size_t j = start; j < end_; ++j) line_ += block_[j] == '\n';
      pos_ = end_;
      if (input_->failed()) return ReadError(failure);
      return Fail(failure,
                  "the file ends inside a string begun on line " + std::to_string(token_line_));
    }
  }

  /// The rest of a string from its first backslash at `at`, decoded into a copy.
  Token Escaped(std::size_t start, std::size_t at, ImportFailure* failure) {
    scratch_.assign(block_.data() + start + 1, at - start - 1);
    pos_ = at;
    for (;;) {
      int c = Get();
      if (c < 0) {
        if (input_->failed()) return ReadError(failure);
        return Fail(failure,
                    "the file ends inside a string begun on line " + std::to_string(token_line_));
      }
      if (c == '"') break;
      if (c == '\\') {
        c = Escape();
        if (c < 0) continue;  // reported at the top of the loop
      }
      if (scratch_.size() >= kMaxTokenChars) return TooLong(failure);
      scratch_ += static_cast<char>(c);
    }
    value_ = scratch_;
    return Token::kValue;
  }

  /// The next byte, or -1 at the end.
  int Get() {
    if (pos_ == end_ && !Refill(end_)) return -1;
    const unsigned char c = static_cast<unsigned char>(block_[pos_++]);
    if (c == '\n') ++line_;
    return c;
  }
  int Peek() {
    if (pos_ == end_ && !Refill(end_)) return -1;
    return static_cast<unsigned char>(block_[pos_]);
  }

  /// The character that a backslash and what follows stand for.
  int Escape() {
    int c = Get();
    switch (c) {
      case 'a':
        return '\a';
      case 'b':
        return '\b';
      case 'f':
        return '\f';
      case 'n':
        return '\n';
      case 'r':
        return '\r';
      case 't':
        return '\t';
      case 'v':
        return '\v';
      case 'x': {
        int value = 0, digits = 0;
        for (; digits < 2 && IsHex(Peek()); ++digits) value = value * 16 + Hex(Get());
        return digits == 0 ? 'x' : value;
      }
      default:
        if (c >= '0' && c <= '7') {
          int value = c - '0';
          for (int k = 0; k < 2 && Peek() >= '0' && Peek() <= '7'; ++k)
            value = value * 8 + (Get() - '0');
          return value & 0xff;
        }
        return c;  // \" \\ and any other character stand for themselves
    }
  }
  static bool IsHex(int c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  }
  static int Hex(int c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

  Token TooLong(ImportFailure* failure) {
    return Fail(failure, "a string longer than 65536 characters");
  }
  Token Fail(ImportFailure* failure, const std::string& reason) {
    failure->line = token_line_;
    failure->reason = reason;
    return Token::kError;
  }
  Token ReadError(ImportFailure* failure) {
    failure->read_error = true;
    failure->reason = input_->ErrorText();
    return Token::kError;
  }

  TextInput* input_;
  std::vector<char> block_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool eof_ = false;
  bool at_start_ = true;
  std::string_view value_;
  std::string scratch_;
  bool quoted_ = false;
  long line_ = 1;
  long token_line_ = 1;
};

/// What an open list is, as far as the nets are concerned.
enum class List { kExport, kNets, kNet, kName, kNode, kRef, kPin, kOther };

bool Is(std::string_view head, const char* word, std::size_t size) {
  return head.size() == size && head[0] == word[0] && std::memcmp(head.data(), word, size) == 0;
}

/// The kind of a list headed `head` inside a list of kind `parent`.
List KindOf(List parent, std::string_view head) {
  if (head.empty()) return List::kOther;
  switch (parent) {
    case List::kExport:
      return Is(head, "nets", 4) ? List::kNets : List::kOther;
    case List::kNets:
      return Is(head, "net", 3) ? List::kNet : List::kOther;
    case List::kNet:
      if (Is(head, "node", 4)) return List::kNode;
      return Is(head, "name", 4) ? List::kName : List::kOther;
    case List::kNode:
      if (Is(head, "ref", 3)) return List::kRef;
      return Is(head, "pin", 3) ? List::kPin : List::kOther;
    default:
      return List::kOther;
  }
}

}  // namespace

bool ReadKicadNetlist(TextInput* input, NetSink* sink, ImportFailure* failure) {
  Tokenizer tokens(input);
  // The kinds of the open lists; lists below the pins are all kOther, so
  // only their count is kept.
  constexpr int kTracked = 8;
  List open[kTracked];
  long depth = 0;
  bool awaiting_head = false, ended = false;
  std::string name, ref, pin;
  bool has_ref = false, has_pin = false, first_value = false;
  long node_line = 0;
  auto fail = [failure](long line, const std::string& reason) {
    failure->line = line;
    failure->reason = reason;
    return false;
  };
  auto kind = [&open, &depth]() { return depth <= kTracked ? open[depth - 1] : List::kOther; };

  for (;;) {
    Token t = tokens.Next(failure);
    if (t == Token::kError) return false;
    if (t == Token::kEnd) {
      if (depth > 0)
        return fail(tokens.line(), "the file ends inside a list: " + std::to_string(depth) +
                                       (depth == 1 ? " list is" : " lists are") + " still open");
      if (!ended) return fail(tokens.line(), "the file holds no (export ...) list");
      return true;
    }
    if (ended) return fail(tokens.line(), "text after the end of the (export ...) list");
    if (awaiting_head) {
      awaiting_head = false;
      const std::string_view head = t == Token::kValue ? tokens.value() : std::string_view();
      List k;
      if (depth == 1) {
        if (!Is(head, "export", 6))
          return fail(tokens.line(), "the netlist does not begin with (export");
        k = List::kExport;
      } else {
        k = depth <= kTracked ? KindOf(open[depth - 2], head) : List::kOther;
      }
      if (depth <= kTracked) open[depth - 1] = k;
      if (k == List::kNet) {
        name.clear();
        sink->BeginNet(name, tokens.line());
      } else if (k == List::kNode) {
        has_ref = has_pin = false;
        node_line = tokens.line();
        std::string_view r, p;
        if (t == Token::kValue && depth < kTracked && tokens.MatchNode(&r, &p)) {
          // The whole "(node (ref R) (pin P))" at once.
          --depth;
          first_value = false;
          if (!sink->AddNode(r, p, node_line, failure)) return false;
          continue;
        }
      } else if (k == List::kName || k == List::kRef || k == List::kPin) {
        (k == List::kName ? name : k == List::kRef ? ref : pin).clear();
      }
      first_value = true;
      if (t == Token::kValue) continue;
    }
    if (t == Token::kOpen) {
      ++depth;
      awaiting_head = true;
      continue;
    }
    if (t == Token::kClose) {
      if (depth == 0) return fail(tokens.line(), "a \")\" that closes no list");
      List k = kind();
      --depth;
      if (k == List::kNode) {
        if (!has_ref) return fail(node_line, "a (node ...) without (ref ...)");
        if (!has_pin) return fail(node_line, "a (node ...) without (pin ...)");
        if (!sink->AddNode(ref, pin, node_line, failure)) return false;
      } else if (k == List::kNet) {
        if (!sink->EndNet(failure)) return false;
      } else if (k == List::kName) {
        sink->SetName(name);
      }
      if (depth == 0) ended = true;
      continue;
    }
    // A value inside a list: the first one of (name), (ref) and (pin) counts.
    if (depth == 0) return fail(tokens.line(), "the netlist does not begin with (export");
    if (!first_value) continue;
    first_value = false;
    switch (kind()) {
      case List::kName:
        name.assign(tokens.value());
        break;
      case List::kRef:
        ref.assign(tokens.value());
        has_ref = true;
        break;
      case List::kPin:
        pin.assign(tokens.value());
        has_pin = true;
        break;
      default:
        break;
    }
  }
}

}  // namespace wrl_import
