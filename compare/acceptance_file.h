// The waiver file of --accept: one accepted difference a line, "#" starts a
// comment, blank lines allowed. Read under the text conventions (CR dropped,
// Ctrl-Z ends the input); words are separated by spaces and tabs.
//   rename OLD NEW     the rename line of File1's OLD to File2's NEW
//   add NET            File2's NET, alone, in the add list
//   delete NET         File1's NET, alone, in the delete list
//   node NET +NODE     an entry of the pair of File1's NET; -NODE likewise
//   net NET            every difference of the net of that name, either side
#ifndef BRAX_ACCEPTANCE_FILE_H_
#define BRAX_ACCEPTANCE_FILE_H_

#include <string>
#include <vector>

namespace brax {

enum class AcceptKind { kRename, kAdd, kDelete, kNode, kNet };

/// One line of the file that accepts something.
struct Acceptance {
  AcceptKind kind = AcceptKind::kNet;
  long line = 0;      ///< counted from 1
  std::string text;   ///< the line as written, without its comment and outer blanks
  std::string name;   ///< the net (rename: the File1 name)
  std::string other;  ///< rename: the File2 name
  char sign = 0;      ///< node: '+' or '-'
  std::string node;   ///< node: the node without its sign
};

/// The kind's word in the file: "rename", "add", "delete", "node", "net".
const char* AcceptKindName(AcceptKind kind);

/// Reads the lines of `text`. On a line that cannot be read returns false
/// with "FILE:LINE: reason" in `*error`, `file` being the name as typed.
bool ParseAcceptances(const std::string& text, const std::string& file,
                      std::vector<Acceptance>* out, std::string* error);

}  // namespace brax

#endif  // BRAX_ACCEPTANCE_FILE_H_
