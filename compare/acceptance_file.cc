#include "acceptance_file.h"

namespace brax {

const char* AcceptKindName(AcceptKind kind) {
  switch (kind) {
    case AcceptKind::kRename:
      return "rename";
    case AcceptKind::kAdd:
      return "add";
    case AcceptKind::kDelete:
      return "delete";
    case AcceptKind::kNode:
      return "node";
    case AcceptKind::kNet:
      return "net";
  }
  return "";
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    std::size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

/// Reads one line that is not blank; the reason of a fault in `*error`.
bool ParseLine(const std::vector<std::string>& w, Acceptance* a, std::string* error) {
  static const char kForms[] =
      " (rename OLD NEW, add NET, delete NET, node NET +NODE, node NET -NODE or net NET)";
  const std::string& kind = w[0];
  if (kind == "rename") {
    a->kind = AcceptKind::kRename;
    if (w.size() != 3) return *error = "rename takes two net names: rename OLD NEW", false;
    a->name = w[1];
    a->other = w[2];
    return true;
  }
  if (kind == "add" || kind == "delete" || kind == "net") {
    a->kind = kind == "add"      ? AcceptKind::kAdd
              : kind == "delete" ? AcceptKind::kDelete
                                 : AcceptKind::kNet;
    if (w.size() != 2) return *error = kind + " takes one net name: " + kind + " NET", false;
    a->name = w[1];
    return true;
  }
  if (kind == "node") {
    a->kind = AcceptKind::kNode;
    if (w.size() != 3 || (w[2][0] != '+' && w[2][0] != '-') || w[2].size() < 2)
      return *error = "node takes a net name and a node with its sign: node NET +NODE or "
                      "node NET -NODE",
             false;
    a->name = w[1];
    a->sign = w[2][0];
    a->node = w[2].substr(1);
    return true;
  }
  *error = "\"" + kind + "\" is no kind of acceptance" + kForms;
  return false;
}

}  // namespace

bool ParseAcceptances(const std::string& text, const std::string& file,
                      std::vector<Acceptance>* out, std::string* error) {
  out->clear();
  long number = 0;
  std::size_t at = 0;
  const std::size_t end = text.find('\x1a') == std::string::npos ? text.size() : text.find('\x1a');
  while (at < end) {
    std::size_t stop = text.find('\n', at);
    if (stop == std::string::npos || stop > end) stop = end;
    std::string line;
    for (std::size_t i = at; i < stop; ++i)
      if (text[i] != '\r') line += text[i];
    at = stop + 1;
    ++number;
    const std::size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    const std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    Acceptance a;
    a.line = number;
    std::size_t first = 0, last = line.size();
    while (IsBlank(line[first])) ++first;
    while (IsBlank(line[last - 1])) --last;
    a.text = line.substr(first, last - first);
    std::string reason;
    if (!ParseLine(words, &a, &reason)) {
      *error = file + ":" + std::to_string(number) + ": " + reason;
      return false;
    }
    out->push_back(a);
  }
  return true;
}

}  // namespace brax
