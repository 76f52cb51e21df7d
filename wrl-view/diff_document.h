// The comparison as brax's JSON document holds it: the two lists, the
// options, the pairs with their differences, the swapped pins, the nets to
// add and to delete and the accepted differences. Keys this reader does not
// know are passed over; a document of another format or version is refused.
#ifndef WRL_VIEW_DIFF_DOCUMENT_H_
#define WRL_VIEW_DIFF_DOCUMENT_H_

#include <string>
#include <utility>
#include <vector>

namespace wrl_view {

struct DiffPair {
  std::string file1, file2;
  bool by_node = false;          ///< paired by a shared node rather than by name
  bool renamed = false;          ///< the names differ
  bool rename_reported = false;  ///< the report carries the rename line
  std::vector<std::string> del, add;
};

struct DiffNet {
  std::string name;
  bool machine_made = false;
  std::vector<std::string> nodes;
};

struct DiffSwap {
  std::string part;
  std::string pins[2];
  std::string file1_nets[2];
  std::string file2_nets[2];
};

struct DiffAccepted {
  std::string file;
  long line = 0;
  std::string text;
  std::string kind;
  std::vector<std::string> nets;   ///< the net names it matched
  std::vector<std::string> nodes;  ///< the nodes it matched
};

struct DiffDocument {
  std::string file1, file2;
  long nets1 = 0, nets2 = 0;
  long left_out1 = 0, left_out2 = 0;
  bool has_date = false;  ///< the document names a date (absent or null: none)
  std::string date;
  std::string report;
  /// The options of the comparison as shown: name and value, in the document's order.
  std::vector<std::pair<std::string, std::string>> options;
  std::vector<DiffPair> pairs;
  std::vector<DiffSwap> swaps;
  std::vector<DiffNet> add, del;
  std::vector<DiffAccepted> accepted;
  /// The document's counts, each by its key, in the document's order.
  std::vector<std::pair<std::string, long>> counts;

  /// A count by key, or `fallback` when the document has none.
  long Count(const std::string& key, long fallback) const;
};

/// Reads `text` into `*doc`. False, with the reason in `*error`, when it is
/// not JSON, not brax's difference document, of another version, or when a
/// member has the wrong type.
bool ParseDiffDocument(const std::string& text, DiffDocument* doc, std::string* error);

}  // namespace wrl_view

#endif  // WRL_VIEW_DIFF_DOCUMENT_H_
