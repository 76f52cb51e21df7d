// The difference as a JSON document, made from the same pairing as the
// report: both files, every pair with its nodes to delete and to add, the
// swapped pins, the nets to add and to delete, and the counts of each.
#ifndef BRAX_JSON_DOCUMENT_H_
#define BRAX_JSON_DOCUMENT_H_

#include <cstddef>
#include <string>
#include <utility>

#include "acceptance.h"
#include "brax_options.h"
#include "net_matching.h"

namespace brax {

struct JsonInputs {
  JsonInputs() = default;
  JsonInputs(std::string name1, std::string name2, const MatchOptions* match)
      : file1(std::move(name1)), file2(std::move(name2)), options(match) {}

  std::string file1;  ///< names as typed on the command line
  std::string file2;
  const MatchOptions* options = nullptr;
  std::string report;                            ///< the report's name as typed
  bool dated = true;                             ///< false under --no-date: "date" is null
  std::string date;                              ///< the closing line's date
  std::string accept_file;                       ///< the waiver file's name as typed; empty: none
  const AcceptanceResult* acceptance = nullptr;  ///< what it accepted; null: nothing
};

/// The one rule for bytes that are not UTF-8: the bytes of `text` that form
/// well-formed UTF-8 stay as they are; every other byte stands for the
/// Latin-1 character of its value (0xE9 is U+00E9). The result is UTF-8.
std::string JsonText(const std::string& text);

/// The document: one member of the top object to a line, and each element
/// of its arrays on a line of its own; a line feed at its end.
/// Written to a file, each line feed becomes CR LF, as in every text file
/// that the tool writes.
std::string BuildJsonDocument(const JsonInputs& inputs, const ComparedLists& lists,
                              const Pairing& pairing);

/// Writes `text` to `name` whole or not at all, as the report is written: into
/// a new file beside it, which then replaces `name`. On failure returns false
/// with the reason; an earlier file of the name is left as it was.
bool WriteJsonFile(const std::string& name, const std::string& text, std::string* err);

}  // namespace brax

#endif  // BRAX_JSON_DOCUMENT_H_
