#include "kicad_netlist.h"

#include <string>

namespace wrl_import {

namespace {

enum class Token { kOpen, kClose, kValue, kEnd, kError };

/// Flags for TextInput::AppendRun: the characters that end a run.
struct StopTable {
  bool stops[256] = {};
  explicit StopTable(const char* chars) {
    for (const char* c = chars; *c != '\0'; ++c) stops[static_cast<unsigned char>(*c)] = true;
    // CR, LF and Ctrl-Z end every run, for TextInput's own rules.
    for (unsigned char c : {'\r', '\n', '\x1a'}) stops[c] = true;
  }
};

/// Splits the input into "(", ")" and values: symbols, and quoted strings
/// with their escapes resolved.
class Tokenizer {
 public:
  explicit Tokenizer(TextInput* input) : input_(input) {}

  Token Next(ImportFailure* failure) {
    static const bool* const blanks = Blanks();
    input_->SkipRun(blanks);
    line_ = input_->line();
    int c = input_->Get();
    value_.clear();
    quoted_ = false;
    if (c == TextInput::kEnd) return input_->failed() ? ReadError(failure) : Token::kEnd;
    if (c == '(') return Token::kOpen;
    if (c == ')') return Token::kClose;
    if (c == '"') return Quoted(failure);
    for (;;) {
      if (!Append(c, failure)) return Token::kError;
      c = input_->AppendRun(SymbolStops(), &value_, kMaxTokenChars);
      if (c == TextInput::kEnd || c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\v' ||
          c == '(' || c == ')')
        return Token::kValue;
      input_->Get();
    }
  }

  const std::string& value() const { return value_; }
  bool quoted() const { return quoted_; }
  long line() const { return line_; }

 private:
  /// The characters between tokens.
  static const bool* Blanks() {
    static bool table[256];
    for (unsigned char c : {' ', '\t', '\n', '\f', '\v', '\r'}) table[c] = true;
    return table;
  }
  /// The characters that end a run of a symbol, and of a string's plain part.
  static const bool* SymbolStops() {
    static const StopTable table(" \t\n\f\v()");
    return table.stops;
  }
  static const bool* StringStops() {
    static const StopTable table("\"\\");
    return table.stops;
  }

  Token Quoted(ImportFailure* failure) {
    quoted_ = true;
    for (;;) {
      input_->AppendRun(StringStops(), &value_, kMaxTokenChars);
      int c = input_->Get();
      if (c == TextInput::kEnd) {
        if (input_->failed()) return ReadError(failure);
        return Fail(failure, "the file ends inside a string begun on line " +
                                 std::to_string(line_));
      }
      if (c == '"') return Token::kValue;
      if (c == '\\') {
        c = Escape();
        if (c == TextInput::kEnd) continue;  // reported at the top of the loop
      }
      if (!Append(c, failure)) return Token::kError;
    }
  }

  /// The character that a backslash and what follows stand for.
  int Escape() {
    int c = input_->Get();
    switch (c) {
      case 'a': return '\a';
      case 'b': return '\b';
      case 'f': return '\f';
      case 'n': return '\n';
      case 'r': return '\r';
      case 't': return '\t';
      case 'v': return '\v';
      case 'x': {
        int value = 0, digits = 0;
        for (; digits < 2 && IsHex(input_->Peek()); ++digits) value = value * 16 + Hex(input_->Get());
        return digits == 0 ? 'x' : value;
      }
      default:
        if (c >= '0' && c <= '7') {
          int value = c - '0';
          for (int k = 0; k < 2 && input_->Peek() >= '0' && input_->Peek() <= '7'; ++k)
            value = value * 8 + (input_->Get() - '0');
          return value & 0xff;
        }
        return c;  // \" \\ and any other character stand for themselves
    }
  }
  static bool IsHex(int c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  }
  static int Hex(int c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

  bool Append(int c, ImportFailure* failure) {
    if (value_.size() == kMaxTokenChars) {
      Fail(failure, "a string longer than 65536 characters");
      return false;
    }
    value_ += static_cast<char>(c);
    return true;
  }
  Token Fail(ImportFailure* failure, const std::string& reason) {
    failure->line = line_;
    failure->reason = reason;
    return Token::kError;
  }
  Token ReadError(ImportFailure* failure) {
    failure->read_error = true;
    failure->reason = input_->ErrorText();
    return Token::kError;
  }

  TextInput* input_;
  std::string value_;
  bool quoted_ = false;
  long line_ = 1;
};

/// What an open list is, as far as the nets are concerned.
enum class List { kExport, kNets, kNet, kName, kNode, kRef, kPin, kOther };

/// The kind of a list headed `head` inside a list of kind `parent`.
List KindOf(List parent, const std::string& head) {
  switch (parent) {
    case List::kExport: return head == "nets" ? List::kNets : List::kOther;
    case List::kNets: return head == "net" ? List::kNet : List::kOther;
    case List::kNet:
      if (head == "name") return List::kName;
      return head == "node" ? List::kNode : List::kOther;
    case List::kNode:
      if (head == "ref") return List::kRef;
      return head == "pin" ? List::kPin : List::kOther;
    default: return List::kOther;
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
  std::string name, ref, pin, node;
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
      const std::string head = t == Token::kValue ? tokens.value() : std::string();
      List parent = depth >= 2 && depth <= kTracked ? open[depth - 2] : List::kOther;
      List k;
      if (depth == 1) {
        if (head != "export") return fail(tokens.line(), "the netlist does not begin with (export");
        k = List::kExport;
      } else {
        k = depth <= kTracked ? KindOf(parent, head) : List::kOther;
      }
      if (depth <= kTracked) open[depth - 1] = k;
      if (k == List::kNet) {
        name.clear();
        sink->BeginNet(name, tokens.line());
      } else if (k == List::kNode) {
        has_ref = has_pin = false;
        node_line = tokens.line();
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
        node.assign(ref).append(1, '-').append(pin);
        if (!sink->AddNode(node.data(), node.size(), node_line, failure)) return false;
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
      case List::kName: name = tokens.value(); break;
      case List::kRef: ref = tokens.value(); has_ref = true; break;
      case List::kPin: pin = tokens.value(); has_pin = true; break;
      default: break;
    }
  }
}

}  // namespace wrl_import
