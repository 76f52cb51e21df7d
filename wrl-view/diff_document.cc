#include "diff_document.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace wrl_view {

namespace {

using Json = nlohmann::ordered_json;

/// A member of the wrong type or missing; `what` names where it is.
struct ShapeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

const char kFormat[] = "brax difference";
constexpr long kVersion = 1;

const Json& Member(const Json& object, const char* key, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) throw ShapeError(where + " has no \"" + key + "\"");
  return *it;
}

std::string Where(const std::string& where, const char* key) { return where + "." + key; }
std::string Where(const std::string& where, std::size_t index) {
  return where + "[" + std::to_string(index) + "]";
}

const Json& Object(const Json& value, const std::string& where) {
  if (!value.is_object()) throw ShapeError(where + " is not an object");
  return value;
}

const Json& Array(const Json& value, const std::string& where) {
  if (!value.is_array()) throw ShapeError(where + " is not an array");
  return value;
}

std::string String(const Json& value, const std::string& where) {
  if (!value.is_string()) throw ShapeError(where + " is not a string");
  return value.get<std::string>();
}

long Number(const Json& value, const std::string& where) {
  if (!value.is_number_integer() || value.get<long long>() < 0 ||
      value.get<long long>() > 0x7fffffffLL)
    throw ShapeError(where + " is not a count");
  return static_cast<long>(value.get<long long>());
}

bool Bool(const Json& value, const std::string& where) {
  if (!value.is_boolean()) throw ShapeError(where + " is not true or false");
  return value.get<bool>();
}

std::string StringAt(const Json& object, const char* key, const std::string& where) {
  return String(Member(object, key, where), Where(where, key));
}

/// An optional member: `fallback` when absent.
bool BoolOr(const Json& object, const char* key, bool fallback, const std::string& where) {
  auto it = object.find(key);
  return it == object.end() ? fallback : Bool(*it, Where(where, key));
}

/// A string or null (empty then); absent is empty too.
std::string StringOrNull(const Json& object, const char* key, const std::string& where,
                         bool* present = nullptr) {
  auto it = object.find(key);
  if (present != nullptr) *present = it != object.end() && !it->is_null();
  if (it == object.end() || it->is_null()) return std::string();
  return String(*it, Where(where, key));
}

std::vector<std::string> Strings(const Json& value, const std::string& where) {
  std::vector<std::string> out;
  Array(value, where);
  out.reserve(value.size());
  for (std::size_t k = 0; k < value.size(); ++k) out.push_back(String(value[k], Where(where, k)));
  return out;
}

std::vector<std::string> StringsAt(const Json& object, const char* key, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) return {};
  return Strings(*it, Where(where, key));
}

void ReadList(const Json& root, const char* key, DiffDocument* doc, long* nets, long* left_out,
              std::string* name) {
  const std::string where = Where("the document", key);
  const Json& list = Object(Member(root, key, "the document"), where);
  *name = StringAt(list, "name", where);
  *nets = Number(Member(list, "nets", where), Where(where, "nets"));
  auto it = list.find("single_node_nets_left_out");
  *left_out = it == list.end() ? 0 : Number(*it, Where(where, "single_node_nets_left_out"));
  (void)doc;
}

void ReadOptions(const Json& root, DiffDocument* doc) {
  auto it = root.find("options");
  if (it == root.end()) return;
  const std::string where = "the document.options";
  Object(*it, where);
  auto yes_no = [](bool b) { return std::string(b ? "yes" : "no"); };
  // Shown in a fixed order under the names of brax's own options.
  static const std::pair<const char*, const char*> kFlags[] = {
      {"ignore_case", "--ignore-case"},
      {"ignore_single", "--ignore-single"},
      {"pin_swaps", "--pin-swaps"},
      {"ignore_renames", "--ignore-renames"}};
  for (const auto& flag : kFlags) {
    auto f = it->find(flag.first);
    if (f != it->end())
      doc->options.emplace_back(flag.second, yes_no(Bool(*f, Where(where, flag.first))));
  }
  std::string anonymous;
  for (const std::string& p : StringsAt(*it, "anonymous", where))
    anonymous += (anonymous.empty() ? "" : " ") + p;
  if (it->find("anonymous") != it->end())
    doc->options.emplace_back("--anonymous", anonymous.empty() ? "none" : anonymous);
  bool has_accept = false;
  const std::string accept = StringOrNull(*it, "accept", where, &has_accept);
  if (it->find("accept") != it->end())
    doc->options.emplace_back("--accept", has_accept ? accept : "none");
}

void ReadPairs(const Json& root, DiffDocument* doc) {
  const std::string where = "the document.pairs";
  const Json& pairs = Array(Member(root, "pairs", "the document"), where);
  doc->pairs.reserve(pairs.size());
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    const std::string at = Where(where, k);
    const Json& p = Object(pairs[k], at);
    DiffPair pair;
    pair.file1 = StringAt(p, "file1", at);
    pair.file2 = StringAt(p, "file2", at);
    auto by = p.find("paired_by");
    pair.by_node = by != p.end() && String(*by, Where(at, "paired_by")) == "node";
    pair.renamed = BoolOr(p, "renamed", pair.file1 != pair.file2, at);
    pair.rename_reported = BoolOr(p, "rename_reported", pair.renamed, at);
    pair.del = StringsAt(p, "delete", at);
    pair.add = StringsAt(p, "add", at);
    doc->pairs.push_back(std::move(pair));
  }
}

void ReadNets(const Json& root, const char* key, std::vector<DiffNet>* nets) {
  const std::string where = Where("the document", key);
  const Json& list = Array(Member(root, key, "the document"), where);
  nets->reserve(list.size());
  for (std::size_t k = 0; k < list.size(); ++k) {
    const std::string at = Where(where, k);
    const Json& n = Object(list[k], at);
    DiffNet net;
    net.name = StringAt(n, "name", at);
    net.machine_made = BoolOr(n, "machine_made", false, at);
    net.nodes = StringsAt(n, "nodes", at);
    nets->push_back(std::move(net));
  }
}

void ReadSwaps(const Json& root, DiffDocument* doc) {
  auto it = root.find("swapped_pins");
  if (it == root.end()) return;
  const std::string where = "the document.swapped_pins";
  Array(*it, where);
  for (std::size_t k = 0; k < it->size(); ++k) {
    const std::string at = Where(where, k);
    const Json& s = Object((*it)[k], at);
    DiffSwap swap;
    swap.part = StringAt(s, "part", at);
    const char* const keys[] = {"pins", "file1_nets", "file2_nets"};
    std::string* fields[] = {swap.pins, swap.file1_nets, swap.file2_nets};
    for (int f = 0; f < 3; ++f) {
      std::vector<std::string> two = Strings(Member(s, keys[f], at), Where(at, keys[f]));
      if (two.size() != 2) throw ShapeError(Where(at, keys[f]) + " does not hold two names");
      fields[f][0] = two[0];
      fields[f][1] = two[1];
    }
    doc->swaps.push_back(std::move(swap));
  }
}

void ReadAccepted(const Json& root, DiffDocument* doc) {
  auto it = root.find("accepted");
  if (it == root.end()) return;
  const std::string where = "the document.accepted";
  Array(*it, where);
  for (std::size_t k = 0; k < it->size(); ++k) {
    const std::string at = Where(where, k);
    const Json& a = Object((*it)[k], at);
    DiffAccepted accepted;
    accepted.file = StringOrNull(a, "file", at);
    auto line = a.find("line");
    if (line != a.end()) accepted.line = Number(*line, Where(at, "line"));
    accepted.text = StringOrNull(a, "text", at);
    accepted.kind = StringOrNull(a, "kind", at);
    // What it matched, whatever its kind: the names and the nodes.
    for (const char* key : {"file1", "file2", "name", "net"}) {
      const std::string name = StringOrNull(a, key, at);
      if (!name.empty()) accepted.nets.push_back(name);
    }
    for (const char* key : {"nodes", "delete", "add"})
      for (const std::string& node : StringsAt(a, key, at)) accepted.nodes.push_back(node);
    doc->accepted.push_back(std::move(accepted));
  }
}

void ReadCounts(const Json& root, DiffDocument* doc) {
  const std::string where = "the document.counts";
  const Json& counts = Object(Member(root, "counts", "the document"), where);
  for (auto it = counts.begin(); it != counts.end(); ++it)
    if (it->is_number_integer())
      doc->counts.emplace_back(it.key(), Number(*it, Where(where, it.key().c_str())));
}

}  // namespace

long DiffDocument::Count(const std::string& key, long fallback) const {
  for (const auto& c : counts)
    if (c.first == key) return c.second;
  return fallback;
}

bool ParseDiffDocument(const std::string& text, DiffDocument* doc, std::string* error) {
  *doc = DiffDocument();
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::exception& e) {
    std::string what = e.what();
    const std::size_t cut = what.find("] ");
    *error =
        "not a JSON document (" + (cut == std::string::npos ? what : what.substr(cut + 2)) + ")";
    return false;
  }
  auto format = root.is_object() ? root.find("format") : root.end();
  if (!root.is_object() || format == root.end() || !format->is_string() || *format != kFormat) {
    *error = "not a brax difference document (no \"format\": \"brax difference\")";
    return false;
  }
  auto version = root.find("version");
  if (version == root.end() || !version->is_number_integer() || *version != kVersion) {
    *error = "a brax difference document of version " +
             (version == root.end() ? std::string("(none)") : version->dump()) +
             "; wrl-view reads version 1";
    return false;
  }
  try {
    ReadList(root, "file1", doc, &doc->nets1, &doc->left_out1, &doc->file1);
    ReadList(root, "file2", doc, &doc->nets2, &doc->left_out2, &doc->file2);
    doc->date = StringOrNull(root, "date", "the document", &doc->has_date);
    doc->report = StringOrNull(root, "report", "the document");
    ReadOptions(root, doc);
    ReadPairs(root, doc);
    ReadSwaps(root, doc);
    ReadNets(root, "add", &doc->add);
    ReadNets(root, "delete", &doc->del);
    ReadAccepted(root, doc);
    ReadCounts(root, doc);
  } catch (const ShapeError& e) {
    *error = std::string("not a brax difference document as wrl-view reads it: ") + e.what();
    return false;
  }
  return true;
}

}  // namespace wrl_view
