// Test helper: the report body written out again from a JSON document read
// back with the library, in the report's own layout, so that a document and
// a report can be compared entry by entry. Written here on its own, from the
// documented layouts, not from the tool's writers.
#ifndef BRAX_JSON_BODY_CHECK_H_
#define BRAX_JSON_BODY_CHECK_H_

#include <string>

#include <nlohmann/json.hpp>

namespace brax {

inline std::string Padded(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

/// The body (LF line ends) that the report shows for `doc`.
inline std::string BodyFromJson(const nlohmann::json& doc) {
  std::string out;
  // Entries stand in the order of their nodes, letter case folded when it
  // was ignored.
  const bool fold = doc.at("options").at("ignore_case");
  auto order = [fold](std::string node) {
    node = Padded(node, 12);
    if (fold)
      for (char& c : node)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return node;
  };
  for (const auto& pair : doc.at("pairs")) {
    int state = 0;
    // "-" and "+" entries merged as the report does.
    auto entries = [&](const nlohmann::json& minus, const nlohmann::json& plus) {
      std::size_t i = 0, j = 0;
      auto put = [&](char sign, const std::string& node) {
        if (state == 0) out += Padded(pair.at("file1"), 22);
        if (state == 3) {
          state = 0;
          out += "\n" + std::string(22, ' ');
        }
        ++state;
        out += std::string("  ") + sign + " " + Padded(node, 12);
      };
      while (i < minus.size() || j < plus.size()) {
        if (j == plus.size() || (i < minus.size() && order(minus[i]) < order(plus[j])))
          put('-', minus[i++]);
        else
          put('+', plus[j++]);
      }
    };
    entries(pair.at("delete"), pair.at("add"));
    if (state != 0) out += "\n";
    // A rename that is not reported (ignored or accepted) leaves no line.
    if (pair.value("rename_reported", pair.at("renamed").get<bool>()))
      out += "\nRename net : " + Padded(pair.at("file1"), 22) + " to " +
             Padded(pair.at("file2"), 22) + "\n";
  }
  if (!doc.at("swapped_pins").empty()) {
    out += "\nSwapped pins: ------------------------------------\n";
    for (const auto& s : doc.at("swapped_pins"))
      out += "\n" + Padded(s.at("part"), 22) + "   " + Padded(s.at("pins")[0], 12) + " on " +
             Padded(s.at("file1_nets")[0], 22) + "   " + Padded(s.at("pins")[1], 12) + " on " +
             Padded(s.at("file1_nets")[1], 22);
  }
  auto list = [&out](const nlohmann::json& nets) {
    for (const auto& net : nets) {
      out += "\n" + Padded(net.at("name"), 22);
      const auto& nodes = net.at("nodes");
      for (std::size_t k = 0; k < nodes.size(); ++k) {
        if (k > 0 && k % 3 == 0) out += "\n" + std::string(22, ' ');
        out += "   " + Padded(nodes[k], 12);
      }
    }
  };
  if (!doc.at("add").empty()) {
    out += "\nAdd the following nets: --------------------------\n";
    list(doc.at("add"));
  }
  if (!doc.at("delete").empty()) {
    out += "\n\nDelete the following nets: -----------------------\n";
    list(doc.at("delete"));
  }
  return out;
}

/// The body of a report file: between the header's hyphen line (and the
/// empty line after it) and the closing line, CRs dropped.
inline std::string BodyOfReport(const std::string& report) {
  std::string text;
  for (char c : report)
    if (c != '\r') text += c;
  const std::string rule = std::string(46, '-') + "\n\n";
  const std::size_t from = text.find(rule) + rule.size();
  const std::size_t to = text.rfind("\n\nEnd of compare");
  return text.substr(from, to - from);
}

}  // namespace brax

#endif  // BRAX_JSON_BODY_CHECK_H_
