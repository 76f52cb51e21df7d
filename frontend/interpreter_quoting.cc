#include "interpreter_quoting.h"

#include <cstring>

namespace corvane4 {

// Inside double quotes the interpreter takes none of & | < > ^ ( ) , ; = and
// blanks as its own. A double quote would end the quoting and a % is expanded
// even inside it; a control character may end the line.
bool QuoteForInterpreter(const std::string& name, std::string* quoted) {
  bool needs_quotes = false;
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '%' || u < 32 || u == 127) return false;
    if (std::strchr(" &|<>^(),;=", c) != nullptr) needs_quotes = true;
  }
  *quoted = needs_quotes ? "\"" + name + "\"" : name;
  return true;
}

}  // namespace corvane4
