#include "legacy_netlist.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace wrl_import {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

/// The words of `line`, split at blanks, into `*words`.
void Split(std::string_view line, std::vector<std::string_view>* words) {
  words->clear();
  std::size_t k = 0;
  while (k < line.size()) {
    while (k < line.size() && IsBlank(line[k])) ++k;
    if (k == line.size()) break;
    const std::size_t start = k;
    while (k < line.size() && !IsBlank(line[k])) ++k;
    words->push_back(line.substr(start, k - start));
  }
}

}  // namespace

bool ReadLegacyNetlist(TextInput* input, GatheredPins* pins, NetSink* sink,
                       ImportFailure* failure) {
  pins->Clear();
  std::vector<char> buffer(kLegacyLineChars);
  std::vector<std::string_view> words;
  std::string ref;
  long number = 0;
  int depth = 0;            // 1 in the component list, 2 in a component
  bool in_comment = false;  // inside the "{ ... }" after the list's "("
  bool ended = false;
  auto fail = [failure, &number](const std::string& reason) {
    failure->line = number;
    failure->reason = reason;
    return false;
  };
  std::size_t size = 0;
  bool cut = false;
  while (!ended && input->ReadLine(buffer.data(), buffer.size(), &size, &cut)) {
    ++number;
    std::string_view line(buffer.data(), size);
    if (number == 1 && line.size() >= 3 && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
      line.remove_prefix(3);                                                     // a UTF-8 mark
    if (depth == 0 && !in_comment && !line.empty() && line[0] == '#') continue;  // the title
    if (cut) return fail("a line longer than 65536 characters");
    Split(line, &words);
    std::size_t w = 0;
    if (in_comment) {
      for (; w < words.size(); ++w)
        if (words[w].back() == '}') {
          in_comment = false;
          ++w;
          break;
        }
      if (in_comment) continue;
    }
    if (w == words.size()) continue;
    if (depth == 0) {
      if (words[w] != "(") return fail("the netlist's component list does not begin with \"(\"");
      depth = 1;
      if (++w < words.size() && words[w][0] == '{') {
        in_comment = true;
        for (; w < words.size(); ++w)
          if (words[w].back() == '}') {
            in_comment = false;
            ++w;
            break;
          }
      }
      if (in_comment || w == words.size()) continue;
    }
    const std::size_t left = words.size() - w;
    if (depth == 1) {
      if (words[w] == ")" && left == 1) {
        ended = true;
        continue;
      }
      // "( TIMESTAMP FOOTPRINT REF VALUE ...": the reference is the third word.
      if (words[w] != "(" || left < 4 || words[w + 3] == ")")
        return fail("not a component of a KiCad netlist: \"" +
                    Printable(std::string(line.substr(0, std::min<std::size_t>(line.size(), 40)))) +
                    "\"");
      ref.assign(words[w + 3].data(), words[w + 3].size());
      depth = 2;
      continue;
    }
    // In a component: "( PIN NET )" lines, then ")".
    if (words[w] == ")" && left == 1) {
      depth = 1;
      continue;
    }
    if (left != 4 || words[w] != "(" || words[w + 3] != ")")
      return fail("a pin of " + Printable(ref) + " that is not \"( PIN NET )\": \"" +
                  Printable(std::string(line.substr(0, std::min<std::size_t>(line.size(), 40)))) +
                  "\"");
    const std::string_view pin = words[w + 1], net = words[w + 2];
    if (net == "?") continue;  // on no net
    if (!pins->Add(net, ref, pin, number, failure)) return false;
  }
  if (input->failed()) {
    failure->read_error = true;
    failure->reason = input->ErrorText();
    return false;
  }
  if (!ended) return fail("the file ends inside the component list");
  return pins->WriteTo(sink, failure);
}

}  // namespace wrl_import
