// How a name reaches corvan.bat through the Windows command interpreter,
// which splits a command line at blanks and acts on & | < > ^ ( ).
#ifndef CORVANE4_INTERPRETER_QUOTING_H_
#define CORVANE4_INTERPRETER_QUOTING_H_

#include <string>

namespace corvane4 {

/// `name` as one argument of the interpreter's command line that none of its
/// characters acts on: as it is where nothing needs it, else in double
/// quotes. False for a name that quoting cannot make safe (a double quote, a
/// % or a control character): such a name must not be passed.
bool QuoteForInterpreter(const std::string& name, std::string* quoted);

}  // namespace corvane4

#endif  // CORVANE4_INTERPRETER_QUOTING_H_
