#include "json_document.h"

#include <nlohmann/json.hpp>

#include "text_io.h"

namespace brax {

namespace {

using Json = nlohmann::ordered_json;

/// The length of the well-formed UTF-8 sequence at `p` (at most `left`
/// bytes), or 0 when none starts there: no overlong forms, no surrogates,
/// nothing above U+10FFFF.
std::size_t Utf8Length(const unsigned char* p, std::size_t left) {
  const unsigned char c = p[0];
  if (c < 0x80) return 1;
  std::size_t n;
  unsigned char low = 0x80, high = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (left < n) return 0;
  if (p[1] < low || p[1] > high) return 0;
  for (std::size_t i = 2; i < n; ++i)
    if (p[i] < 0x80 || p[i] > 0xBF) return 0;
  return n;
}

/// A field as far as its NUL, without the fill spaces after it.
std::string FieldText(const unsigned char* field, int width) {
  int n = 0;
  while (n < width && field[n] != '\0') ++n;
  while (n > 0 && field[n - 1] == ' ') --n;
  return JsonText(std::string(reinterpret_cast<const char*>(field), static_cast<std::size_t>(n)));
}

std::string NameText(const NetTable& t, int k) { return FieldText(t.Name(k), kNameChars); }
std::string NodeText(const unsigned char* node) { return FieldText(node, kNodeChars); }

Json NodeList(const NetTable& t, int k) {
  Json nodes = Json::array();
  for (int i = 0; i < t.NodeCount(k); ++i) nodes.push_back(NodeText(t.Node(k, i)));
  return nodes;
}

/// The part of a node: up to its last "-" that is neither first nor last.
std::string PartOf(const std::string& node) {
  const std::size_t dash = node.size() < 3 ? std::string::npos : node.rfind('-', node.size() - 2);
  return dash == std::string::npos || dash == 0 ? node : node.substr(0, dash);
}

Json Nodes(const std::vector<const unsigned char*>& nodes) {
  Json list = Json::array();
  for (const unsigned char* node : nodes) list.push_back(NodeText(node));
  return list;
}

/// One accepted difference: the line that accepted it and what it matched.
Json AcceptedJson(const JsonInputs& inputs, const ComparedLists& lists,
                  const AcceptedDifference& d) {
  const Acceptance& a = *d.by;
  Json e = {{"file", JsonText(inputs.accept_file)},
            {"line", a.line},
            {"text", JsonText(a.text)},
            {"kind", AcceptKindName(a.kind)}};
  auto name1 = [&]() { return d.net1 < 0 ? Json(nullptr) : Json(NameText(*lists.shown1, d.net1)); };
  auto name2 = [&]() { return d.net2 < 0 ? Json(nullptr) : Json(NameText(*lists.shown2, d.net2)); };
  switch (a.kind) {
    case AcceptKind::kRename:
      e["file1"] = name1();
      e["file2"] = name2();
      break;
    case AcceptKind::kAdd:
      e["name"] = name2();
      e["nodes"] = Nodes(d.added);
      break;
    case AcceptKind::kDelete:
      e["name"] = name1();
      e["nodes"] = Nodes(d.deleted);
      break;
    case AcceptKind::kNode:
      e["net"] = name1();
      e["delete"] = Nodes(d.deleted);
      e["add"] = Nodes(d.added);
      break;
    case AcceptKind::kNet:
      e["file1"] = name1();
      e["file2"] = name2();
      e["delete"] = Nodes(d.deleted);
      e["add"] = Nodes(d.added);
      e["renamed"] = d.rename;
      break;
  }
  return e;
}

}  // namespace

std::string JsonText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t left = text.size();
  while (left > 0) {
    const std::size_t n = Utf8Length(p, left);
    if (n > 0) {
      out.append(reinterpret_cast<const char*>(p), n);
      p += n;
      left -= n;
    } else {
      out += static_cast<char>(0xC0 | (*p >> 6));
      out += static_cast<char>(0x80 | (*p & 0x3F));
      ++p;
      --left;
    }
  }
  return out;
}

std::string BuildJsonDocument(const JsonInputs& inputs, const ComparedLists& lists,
                              const Pairing& pairing) {
  const NetTable& shown1 = *lists.shown1;
  const NetTable& shown2 = *lists.shown2;
  const MatchOptions& options = *inputs.options;
  // The document is written member by member, and each array element by the
  // library as one line of its own, so that no tree of a whole board is
  // held and a line-oriented tool can take one pair at a time.
  std::string out = "{\n";
  auto member = [&out](const char* key, const Json& value, bool last = false) {
    out += "  " + Json(key).dump() + ": " + value.dump() + (last ? "\n" : ",\n");
  };
  auto open_array = [&out](const char* key) { out += "  " + Json(key).dump() + ": ["; };
  auto element = [&out](std::size_t* count, const Json& value) {
    out += (*count)++ == 0 ? "\n    " : ",\n    ";
    out += value.dump();
  };
  auto close_array = [&out](std::size_t count) { out += count == 0 ? "],\n" : "\n  ],\n"; };

  member("format", "brax difference");
  member("version", 1);
  member("date", inputs.dated ? Json(inputs.date) : Json(nullptr));
  member("report", JsonText(inputs.report));
  member("file1", {{"name", JsonText(inputs.file1)},
                   {"nets", shown1.count},
                   {"single_node_nets_left_out", pairing.left_out_count1}});
  member("file2", {{"name", JsonText(inputs.file2)},
                   {"nets", shown2.count},
                   {"single_node_nets_left_out", pairing.left_out_count2}});
  Json anonymous = Json::array();
  for (const std::string& p : options.anonymous) anonymous.push_back(JsonText(p));
  member("options", {{"ignore_case", options.ignore_case},
                     {"ignore_single", options.ignore_single},
                     {"pin_swaps", options.pin_swaps},
                     {"anonymous", anonymous},
                     {"ignore_renames", options.ignore_renames},
                     {"accept", inputs.accept_file.empty() ? Json(nullptr)
                                                           : Json(JsonText(inputs.accept_file))}});

  long renames = 0, to_delete = 0, to_add = 0, with_differences = 0, renames_ignored = 0;
  std::size_t pairs = 0;
  open_array("pairs");
  for (PairedBy pass : {kPairedByName, kPairedByNode}) {
    for (int a = 0; a < shown1.count; ++a) {
      if (pairing.paired_by[a] != pass) continue;
      const int b = static_cast<int>(pairing.partner[a]);
      Json minus = Json::array(), plus = Json::array();
      ForEachDifference(lists, pairing, a, [&](char sign, const unsigned char* node) {
        if (EntryReported(lists, pairing, sign, node))
          (sign == '-' ? minus : plus).push_back(NodeText(node));
      });
      const bool renamed = RenameShown(lists, pairing, a);
      const bool reported = RenameReported(lists, pairing, a);
      renames += reported;
      renames_ignored += renamed && pairing.renames_ignored;
      to_delete += static_cast<long>(minus.size());
      to_add += static_cast<long>(plus.size());
      with_differences += reported || !minus.empty() || !plus.empty();
      element(&pairs, {{"file1", NameText(shown1, a)},
                       {"file2", NameText(shown2, b)},
                       {"paired_by", pass == kPairedByName ? "name" : "node"},
                       {"renamed", renamed},
                       {"rename_reported", reported},
                       {"file1_machine_made", pairing.anonymous1[a] != 0},
                       {"file2_machine_made", pairing.anonymous2[b] != 0},
                       {"delete", minus},
                       {"add", plus}});
    }
  }
  close_array(pairs);

  std::size_t swaps = 0;
  open_array("swapped_pins");
  for (const PinSwap& s : pairing.swaps) {
    const std::string pin1 = NodeText(shown1.Node(s.net1, s.node1));
    const std::string pin2 = NodeText(shown1.Node(s.net2, s.node2));
    element(&swaps, {{"part", PartOf(pin1)},
                     {"pins", {pin1, pin2}},
                     {"file1_nets", {NameText(shown1, s.net1), NameText(shown1, s.net2)}},
                     {"file2_nets",
                      {NameText(shown2, static_cast<int>(pairing.partner[s.net2])),
                       NameText(shown2, static_cast<int>(pairing.partner[s.net1]))}}});
  }
  close_array(swaps);

  auto unmatched = [&](const char* key, const NetTable& shown, const NetTable& keys,
                       const unsigned char* anon) {
    std::size_t count = 0;
    open_array(key);
    for (int k = 0; k < shown.count; ++k)
      if (!keys.matched[k])
        element(&count, {{"name", NameText(shown, k)},
                         {"machine_made", anon[k] != 0},
                         {"nodes", NodeList(shown, k)}});
    close_array(count);
    return count;
  };
  const std::size_t nets_to_add = unmatched("add", shown2, *lists.keys2, pairing.anonymous2.data());
  const std::size_t nets_to_delete =
      unmatched("delete", shown1, *lists.keys1, pairing.anonymous1.data());

  std::size_t accepted = 0, stale = 0;
  open_array("accepted");
  if (inputs.acceptance != nullptr) {
    stale = inputs.acceptance->stale.size();
    for (const AcceptedDifference& d : inputs.acceptance->accepted)
      element(&accepted, AcceptedJson(inputs, lists, d));
  }
  close_array(accepted);

  member("counts",
         {{"pairs", pairs},
          {"pairs_with_differences", with_differences},
          {"renames", renames},
          {"nodes_to_delete", to_delete},
          {"nodes_to_add", to_add},
          {"swapped_pins", swaps},
          {"nets_to_add", nets_to_add},
          {"nets_to_delete", nets_to_delete},
          {"accepted", accepted},
          {"stale_acceptances", stale},
          {"renames_ignored", renames_ignored},
          {"single_node_nets_left_out", pairing.left_out_count1 + pairing.left_out_count2}},
         true);
  out += "}\n";
  return out;
}

bool WriteJsonFile(const std::string& name, const std::string& text, std::string* err) {
  BlockWriter out;
  if (!out.Open(name) || (out.Put(text), !out.Commit())) {
    *err = out.error();
    return false;
  }
  return true;
}

}  // namespace brax
