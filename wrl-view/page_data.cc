#include "page_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace wrl_view {

namespace {

/// The length of the well-formed UTF-8 sequence at `p`, or 0 when none starts there.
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
  if (left < n || p[1] < low || p[1] > high) return 0;
  for (std::size_t i = 2; i < n; ++i)
    if (p[i] < 0x80 || p[i] > 0xBF) return 0;
  return n;
}

/// `text` as a JSON string; a byte that starts no UTF-8 sequence is taken
/// as the Latin-1 character of its value, as brax writes names.
std::string Quoted(const std::string& text) {
  std::string utf8;
  utf8.reserve(text.size());
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t left = text.size();
  while (left > 0) {
    const std::size_t n = Utf8Length(p, left);
    if (n > 0) {
      utf8.append(reinterpret_cast<const char*>(p), n);
      p += n;
      left -= n;
    } else {
      utf8 += static_cast<char>(0xC0 | (*p >> 6));
      utf8 += static_cast<char>(0x80 | (*p & 0x3F));
      ++p;
      --left;
    }
  }
  std::string out = nlohmann::json(utf8).dump();
  // Nothing in the data may close the <script> element that holds it.
  std::string safe;
  safe.reserve(out.size());
  for (char c : out) {
    if (c == '<')
      safe += "\\u003c";
    else if (c == '>')
      safe += "\\u003e";
    else if (c == '&')
      safe += "\\u0026";
    else
      safe += c;
  }
  return safe;
}

/// Where a list's net name leads: a listed PageNet, or an unchanged pair
/// whose two names are that one name.
struct NameIndex {
  std::unordered_map<std::string, int> names;   ///< to a PageNet, or -2 for an unchanged pair
  std::unordered_map<std::string, int> folded;  ///< the same by ASCII lower case

  static std::string Folded(std::string text) {
    for (char& c : text)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
  }
  /// A name that ends in "~" and a four-character code is a shortened one:
  /// the converter kept the long name's end before it (at most 17
  /// characters, from a "/" where one falls inside).
  void Add(const std::string& name, int net) {
    names.emplace(name, net);
    folded.emplace(Folded(name), net);
    const std::size_t n = name.size();
    if (n >= 6 && n <= 22 && name[n - 5] == '~') {
      names.emplace("~" + name.substr(0, n - 5), net);
      folded.emplace("~" + Folded(name.substr(0, n - 5)), net);
    }
  }
  int Look(const std::string& key) const {
    auto it = names.find(key);
    if (it != names.end()) return it->second;
    it = folded.find(Folded(key));  // a comparison made with --ignore-case
    return it == folded.end() ? -1 : it->second;
  }
  /// The PageNet of a board's net name, -2 for an unchanged pair, -1 for none.
  int Find(const std::string& raw) const {
    if (raw.size() <= 22) return Look(raw);
    const std::string end = raw.substr(raw.size() - 17);
    int found = Look("~" + end);
    for (std::size_t slash = end.find('/'); found == -1 && slash != std::string::npos;
         slash = end.find('/', slash + 1))
      found = Look("~" + end.substr(slash));
    return found;
  }
};

bool NaturalLess(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const bool da = a[i] >= '0' && a[i] <= '9', db = b[j] >= '0' && b[j] <= '9';
    if (da && db) {
      std::size_t ie = i, je = j;
      while (ie < a.size() && a[ie] >= '0' && a[ie] <= '9') ++ie;
      while (je < b.size() && b[je] >= '0' && b[je] <= '9') ++je;
      std::size_t is = i, js = j;
      while (is + 1 < ie && a[is] == '0') ++is;
      while (js + 1 < je && b[js] == '0') ++js;
      if (ie - is != je - js) return ie - is < je - js;
      const int c = a.compare(is, ie - is, b, js, je - js);
      if (c != 0) return c < 0;
      i = ie;
      j = je;
      continue;
    }
    if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
    ++i;
    ++j;
  }
  if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
  return a < b;
}

}  // namespace

std::string PartOf(const std::string& node) {
  const std::size_t dash = node.size() < 3 ? std::string::npos : node.rfind('-', node.size() - 2);
  return dash == std::string::npos || dash == 0 ? node : node.substr(0, dash);
}

PageData BuildPageData(const DiffDocument& doc, const Board* board, const std::string& board_name,
                       int board_list) {
  PageData data;
  data.doc = &doc;
  NameIndex names1, names2;
  long changed = 0, renamed = 0;
  for (const DiffPair& p : doc.pairs) {
    const bool differs = !p.del.empty() || !p.add.empty();
    if (!differs && !p.renamed && !p.rename_reported) {
      names1.Add(p.file1, -2);
      names2.Add(p.file2, -2);
      continue;
    }
    const int id = static_cast<int>(data.nets.size());
    PageNet net;
    net.kind = 'p';
    net.name1 = p.file1;
    net.name2 = p.file2;
    net.by_node = p.by_node;
    net.renamed = p.renamed;
    net.rename_reported = p.rename_reported;
    net.del = p.del;
    net.add = p.add;
    data.nets.push_back(std::move(net));
    names1.Add(p.file1, id);
    names2.Add(p.file2, id);
    if (differs) {
      data.body.push_back({id, false});
      ++changed;
    }
    if (p.rename_reported) {
      data.body.push_back({id, true});
      ++renamed;
    }
  }
  auto listed = [&data](const std::vector<DiffNet>& list, char kind, NameIndex* index,
                        std::vector<int>* ids) {
    for (const DiffNet& n : list) {
      const int id = static_cast<int>(data.nets.size());
      PageNet net;
      net.kind = kind;
      (kind == 'a' ? net.name2 : net.name1) = n.name;
      net.machine_made = n.machine_made;
      net.nodes = n.nodes;
      data.nets.push_back(std::move(net));
      index->Add(n.name, id);
      ids->push_back(id);
    }
  };
  listed(doc.add, 'a', &names2, &data.add);
  listed(doc.del, 'd', &names1, &data.del);

  data.counts = {{"changed", changed},
                 {"renamed", renamed},
                 {"add", static_cast<long>(doc.add.size())},
                 {"delete", static_cast<long>(doc.del.size())},
                 {"swaps", static_cast<long>(doc.swaps.size())},
                 {"left_out", doc.left_out1 + doc.left_out2},
                 {"accepted", static_cast<long>(doc.accepted.size())}};

  // Where each changed node went: the net it was added to, the net it was deleted from.
  std::unordered_map<std::string, int> added_to, deleted_from;
  for (int id = 0; id < static_cast<int>(data.nets.size()); ++id) {
    const PageNet& n = data.nets[id];
    for (const std::string& node : n.add) added_to.emplace(node, id);
    for (const std::string& node : n.del) deleted_from.emplace(node, id);
    for (const std::string& node : n.nodes)
      (n.kind == 'a' ? added_to : deleted_from).emplace(node, id);
  }
  auto state_of = [&](const std::string& node, int net) {
    const bool a = added_to.count(node) != 0, d = deleted_from.count(node) != 0;
    if (a && d) return kPinMoved;
    if (a) return kPinAdded;
    if (d) return kPinDeleted;
    if (net < 0) return kPinSame;
    const PageNet& n = data.nets[static_cast<std::size_t>(net)];
    if (n.kind == 'p' && n.del.empty() && n.add.empty())
      return n.rename_reported ? kPinRenamed : kPinSame;
    return kPinChanged;
  };
  auto find = [](const std::unordered_map<std::string, int>& m, const std::string& key) {
    auto it = m.find(key);
    return it == m.end() ? -1 : it->second;
  };
  auto name_in = [&data](int net, int list) -> std::string {
    if (net < 0) return std::string();
    const PageNet& n = data.nets[static_cast<std::size_t>(net)];
    return list == 1 ? n.name1 : n.name2;
  };

  std::unordered_map<std::string, bool> on_board;
  if (board != nullptr) {
    data.board_name = board_name;
    data.mm_per_unit = board->mm_per_unit;
    data.units = board->units;
    data.board_list = board_list;
    if (board_list != 1 && board_list != 2) {
      // The list that knows more of the board's net names.
      std::unordered_map<std::string, bool> seen;
      long shared1 = 0, shared2 = 0;
      for (const BoardPin& p : board->pins) {
        if (p.net.empty() || !seen.emplace(p.net, true).second) continue;
        shared1 += names1.Find(p.net) != -1;
        shared2 += names2.Find(p.net) != -1;
      }
      data.board_list = shared2 > shared1 ? 2 : 1;
    }
    const int list = data.board_list, other_list = 3 - list;
    const NameIndex& index = list == 1 ? names1 : names2;
    const std::unordered_map<std::string, int>& moved = list == 1 ? added_to : deleted_from;
    data.pins.reserve(board->pins.size());
    for (const BoardPin& p : board->pins) {
      PagePin pin;
      pin.node = p.ref + "-" + p.pin;
      pin.part = p.ref;
      pin.side = p.side;
      pin.x = p.x;
      pin.y = p.y;
      const int found = p.net.empty() ? -1 : index.Find(p.net);
      const int net = found >= 0 ? found : -1;
      const int there = find(moved, pin.node);  // its net in the other list, where it moved
      std::string here = found >= 0 ? name_in(net, list) : p.net;
      std::string away;
      if (there >= 0)
        away = name_in(there, other_list);
      else if (found == -2)
        away = p.net;  // an unchanged pair: one name in both lists
      else if (found >= 0 && find(list == 1 ? deleted_from : added_to, pin.node) < 0)
        away = name_in(net, other_list);
      (list == 1 ? pin.net1 : pin.net2) = here;
      (list == 1 ? pin.net2 : pin.net1) = away;
      pin.net = net >= 0 ? net : there;
      pin.other = there != pin.net ? there : -1;
      pin.state = state_of(pin.node, net);
      on_board.emplace(pin.node, true);
      data.pins.push_back(std::move(pin));
    }
  }
  // The changed nodes that the board does not place, for the per-part view.
  for (int id = 0; id < static_cast<int>(data.nets.size()); ++id) {
    const PageNet& n = data.nets[id];
    for (const auto* list : {&n.del, &n.add, &n.nodes})
      for (const std::string& node : *list) {
        if (!on_board.emplace(node, true).second) continue;
        PagePin pin;
        pin.node = node;
        pin.part = PartOf(node);
        const int from = find(deleted_from, node), to = find(added_to, node);
        pin.net1 = name_in(from, 1);
        pin.net2 = name_in(to, 2);
        pin.net = id;
        const int second = from == id ? to : from;
        pin.other = second != id ? second : -1;
        pin.state = state_of(node, id);
        data.pins.push_back(std::move(pin));
      }
  }
  std::unordered_map<std::string, bool> parts;
  for (const PagePin& p : data.pins)
    if (parts.emplace(p.part, true).second) data.parts.push_back(p.part);
  std::sort(data.parts.begin(), data.parts.end(), NaturalLess);

  if (board != nullptr) {
    data.outline = board->outline;
    if (data.outline.empty()) {
      // The pins' extent, with a margin of a twentieth of its larger side.
      bool any = false;
      long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      for (const PagePin& p : data.pins) {
        if (p.side == '-') continue;
        if (!any) {
          x0 = x1 = p.x;
          y0 = y1 = p.y;
          any = true;
        }
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
      }
      if (any) {
        const long margin = std::max(std::max(x1 - x0, y1 - y0) / 20, 1L);
        x0 -= margin;
        y0 -= margin;
        x1 += margin;
        y1 += margin;
        data.outline.push_back({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
        data.outline_from_pins = true;
      }
    }
  }
  return data;
}

namespace {

void Strings(std::string* out, const std::vector<std::string>& list) {
  *out += '[';
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (k > 0) *out += ',';
    *out += Quoted(list[k]);
  }
  *out += ']';
}

template <typename T, typename F>
void Column(std::string* out, const char* key, const std::vector<T>& rows, F value) {
  *out += '"';
  *out += key;
  *out += "\":[";
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (k > 0) *out += ',';
    *out += value(rows[k]);
  }
  *out += ']';
}

std::string Ints(const std::vector<int>& list) {
  std::string out = "[";
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (k > 0) out += ',';
    out += std::to_string(list[k]);
  }
  return out + "]";
}

}  // namespace

std::string PageDataJson(const PageData& data) {
  const DiffDocument& doc = *data.doc;
  std::string out;
  out.reserve(1 << 20);
  out += "{\"v\":1,\n\"head\":{\"file1\":" + Quoted(doc.file1) + ",\"file2\":" + Quoted(doc.file2) +
         ",\"nets1\":" + std::to_string(doc.nets1) + ",\"nets2\":" + std::to_string(doc.nets2) +
         ",\"date\":" + (doc.has_date ? Quoted(doc.date) : "null") +
         ",\"report\":" + (doc.report.empty() ? "null" : Quoted(doc.report)) + ",\"options\":[";
  for (std::size_t k = 0; k < doc.options.size(); ++k)
    out += (k > 0 ? ",[" : "[") + Quoted(doc.options[k].first) + "," +
           Quoted(doc.options[k].second) + "]";
  out += "],\"counts\":{";
  for (std::size_t k = 0; k < data.counts.size(); ++k)
    out += (k > 0 ? ",\"" : "\"") + data.counts[k].first +
           "\":" + std::to_string(data.counts[k].second);
  out += "}},\n\"nets\":[";
  // Each net as [kind, File1 name, File2 name, flags, delete, add, nodes];
  // flags: 1 paired by node, 2 renamed, 4 rename reported, 8 machine-made.
  for (std::size_t k = 0; k < data.nets.size(); ++k) {
    const PageNet& n = data.nets[k];
    out += k > 0 ? ",\n[\"" : "\n[\"";
    out += n.kind;
    out += "\"," + Quoted(n.name1) + "," + Quoted(n.name2) + ",";
    out += std::to_string((n.by_node ? 1 : 0) | (n.renamed ? 2 : 0) | (n.rename_reported ? 4 : 0) |
                          (n.machine_made ? 8 : 0));
    out += ',';
    Strings(&out, n.del);
    out += ',';
    Strings(&out, n.add);
    out += ',';
    Strings(&out, n.nodes);
    out += ']';
  }
  // A body row is the net's number, or -1 less its number for its rename line.
  out += "],\n\"body\":[";
  for (std::size_t k = 0; k < data.body.size(); ++k) {
    if (k > 0) out += ',';
    out += std::to_string(data.body[k].rename ? -data.body[k].net - 1 : data.body[k].net);
  }
  out += "],\n\"add\":" + Ints(data.add) + ",\n\"del\":" + Ints(data.del) + ",\n\"swaps\":[";
  for (std::size_t k = 0; k < doc.swaps.size(); ++k) {
    const DiffSwap& s = doc.swaps[k];
    if (k > 0) out += ',';
    Strings(&out, {s.part, s.pins[0], s.pins[1], s.file1_nets[0], s.file1_nets[1], s.file2_nets[0],
                   s.file2_nets[1]});
  }
  out += "],\n\"accepted\":[";
  for (std::size_t k = 0; k < doc.accepted.size(); ++k) {
    const DiffAccepted& a = doc.accepted[k];
    out += (k > 0 ? ",[" : "[") + Quoted(a.file) + "," + std::to_string(a.line) + "," +
           Quoted(a.text) + "," + Quoted(a.kind) + ",";
    Strings(&out, a.nets);
    out += ',';
    Strings(&out, a.nodes);
    out += ']';
  }
  out += "],\n\"parts\":";
  Strings(&out, data.parts);
  std::unordered_map<std::string, int> part_index;
  for (std::size_t k = 0; k < data.parts.size(); ++k)
    part_index.emplace(data.parts[k], static_cast<int>(k));
  out += ",\n\"pins\":{";
  Column(&out, "node", data.pins, [](const PagePin& p) { return Quoted(p.node); });
  out += ",\n";
  Column(&out, "part", data.pins,
         [&](const PagePin& p) { return std::to_string(part_index[p.part]); });
  out += ",\n";
  Column(&out, "n1", data.pins, [](const PagePin& p) { return Quoted(p.net1); });
  out += ",\n";
  Column(&out, "n2", data.pins, [](const PagePin& p) { return Quoted(p.net2); });
  out += ",\n";
  Column(&out, "net", data.pins, [](const PagePin& p) { return std::to_string(p.net); });
  out += ",\n";
  Column(&out, "other", data.pins, [](const PagePin& p) { return std::to_string(p.other); });
  out += ",\n";
  Column(&out, "x", data.pins, [](const PagePin& p) { return std::to_string(p.x); });
  out += ",\n";
  Column(&out, "y", data.pins, [](const PagePin& p) { return std::to_string(p.y); });
  out += ",\n\"st\":\"";
  for (const PagePin& p : data.pins) out += p.state;
  out += "\",\n\"side\":\"";
  for (const PagePin& p : data.pins) out += p.side;
  out += "\"},\n\"board\":";
  if (data.board_list == 0) {
    out += "null";
  } else {
    char mm[32];
    std::snprintf(mm, sizeof mm, "%.6g", data.mm_per_unit);
    out += "{\"name\":" + Quoted(data.board_name) + ",\"list\":" + std::to_string(data.board_list) +
           ",\"units\":" + Quoted(data.units) + ",\"mm\":" + mm +
           ",\"from_pins\":" + (data.outline_from_pins ? "true" : "false") + ",\"outline\":[";
    for (std::size_t k = 0; k < data.outline.size(); ++k) {
      out += k > 0 ? ",[" : "[";
      for (std::size_t i = 0; i < data.outline[k].size(); ++i)
        out += (i > 0 ? "," : "") + std::to_string(data.outline[k][i].x) + "," +
               std::to_string(data.outline[k][i].y);
      out += ']';
    }
    out += "]}";
  }
  out += "}\n";
  return out;
}

namespace {

/// `text` as XML character data, in UTF-8.
std::string XmlText(const std::string& text) {
  std::string quoted = Quoted(text);  // well-formed UTF-8, with <, > and & escaped
  nlohmann::json value = nlohmann::json::parse(quoted);
  std::string out;
  for (char c : value.get<std::string>()) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
      out += c;
  }
  return out;
}

}  // namespace

std::string BoardSvg(const PageData& data) {
  // The extent of the edge and the pins, in the file's units.
  bool any = false;
  long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  auto take = [&](long x, long y) {
    if (!any) {
      x0 = x1 = x;
      y0 = y1 = y;
      any = true;
    }
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
  };
  for (const auto& polyline : data.outline)
    for (const BoardPoint& p : polyline) take(p.x, p.y);
  for (const PagePin& p : data.pins)
    if (p.side != '-') take(p.x, p.y);
  const long w = std::max(x1 - x0, 1L), h = std::max(y1 - y0, 1L);
  const long gap = std::max(w / 10, 1L), pad = std::max(std::max(w, h) / 40, 1L);
  const long r = std::max(std::max(w, h) / 300, 1L);
  const long label = pad;
  // Top on the left, the bottom beside it as seen from below (mirrored).
  const long width = 2 * w + gap + 2 * pad, height = h + 2 * pad + label;
  std::string out;
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(width) + " " +
         std::to_string(height) + "\" width=\"" +
         std::to_string(width > height ? 1200 : 1200 * width / height) + "\" height=\"" +
         std::to_string(width > height ? 1200 * height / width : 1200) + "\">\n";
  out += "<style>.edge{fill:#f4f1e8;stroke:#6b6455;stroke-width:" +
         std::to_string(std::max(r / 3, 1L)) +
         "}.u{fill:#b8b8b8;opacity:.45}.c{fill:#3b6fb6}.r{fill:#8a4fc0}.a{fill:#1a8a3a}"
         ".d{fill:none;stroke:#c0392b;stroke-width:" +
         std::to_string(std::max(r / 2, 1L)) +
         "}.m{fill:#d98400}text{font:" + std::to_string(label * 2 / 3) +
         "px sans-serif;fill:#333}</style>\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  for (int side = 0; side < 2; ++side) {
    const long left = pad + side * (w + gap);
    out += "<text x=\"" + std::to_string(left) + "\" y=\"" + std::to_string(label * 2 / 3) + "\">" +
           (side == 0 ? "Top" : "Bottom (seen from below)") + "</text>\n";
    // File coordinates to the picture's: y downwards, the bottom mirrored.
    auto sx = [&](long x) { return side == 0 ? left + (x - x0) : left + (x1 - x); };
    auto sy = [&](long y) { return label + pad + (y1 - y); };
    out += "<g>\n";
    for (const auto& polyline : data.outline) {
      out += "<polygon class=\"edge\" points=\"";
      for (std::size_t i = 0; i < polyline.size(); ++i)
        out += (i > 0 ? " " : "") + std::to_string(sx(polyline[i].x)) + "," +
               std::to_string(sy(polyline[i].y));
      out += "\"/>\n";
    }
    // The faint pins first, the marked ones over them.
    for (int pass = 0; pass < 2; ++pass)
      for (const PagePin& p : data.pins) {
        if (p.side == '-' || (p.side != 'a' && p.side != (side == 0 ? 't' : 'b'))) continue;
        if ((p.state == kPinSame) != (pass == 0)) continue;
        const long cx = sx(p.x), cy = sy(p.y);
        const std::string cls(1, p.state);
        const std::string title = "<title>" + XmlText(p.node) + "</title>";
        if (p.state == kPinAdded || p.state == kPinMoved) {
          out += "<rect class=\"" + cls + "\" x=\"" + std::to_string(cx - r * 2) + "\" y=\"" +
                 std::to_string(cy - r * 2) + "\" width=\"" + std::to_string(r * 4) +
                 "\" height=\"" + std::to_string(r * 4) + "\">" + title + "</rect>\n";
        } else {
          const long radius = p.state == kPinSame      ? r
                              : p.state == kPinDeleted ? r * 2
                                                       : r * 3 / 2 + 1;
          out += "<circle class=\"" + cls + "\" cx=\"" + std::to_string(cx) + "\" cy=\"" +
                 std::to_string(cy) + "\" r=\"" + std::to_string(radius) + "\">" + title +
                 "</circle>\n";
        }
      }
    out += "</g>\n";
  }
  out += "</svg>\n";
  return out;
}

}  // namespace wrl_view
