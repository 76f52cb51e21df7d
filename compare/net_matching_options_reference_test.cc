// Differential check of the comparison options: seeded random wire list
// pairs made to hit each rule (letter case, one-node nets, machine-made
// names, two-pin parts with exchanged pins), compared by brax with each
// option and with all of them, against a plain model of the rules written
// here on its own (scans in file order, no indexes, no shared code), and
// the JSON document of the same pairing read back against the report.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "json_body_check.h"
#include "json_document.h"
#include "net_matching.h"
#include "test_wire_text.h"

namespace brax {
namespace {

struct ModelNet {
  std::string name;                // 22 characters, fill spaces included
  std::vector<std::string> nodes;  // 12 characters each, sorted as loaded
};

class Random {
 public:
  explicit Random(unsigned seed) : state_(seed * 2246822519u + 7) {}
  unsigned Below(unsigned n) {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) % n;
  }

 private:
  unsigned state_;
};

std::string Pad(const std::string& s, std::size_t n) { return (s + std::string(n, ' ')).substr(0, n); }

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string Trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

/// "*" and "?" only: the patterns the generator uses.
bool Wild(const char* p, const char* t) {
  if (*p == '\0') return *t == '\0';
  if (*p == '*') return Wild(p + 1, t) || (*t != '\0' && Wild(p, t + 1));
  return *t != '\0' && (*p == '?' || *p == *t) && Wild(p + 1, t + 1);
}

struct DrawnNet {
  std::string name;
  std::vector<std::string> written;  // nodes as the file holds them
};

/// A list drawn from a small pool, so that names, nodes and parts repeat.
std::vector<DrawnNet> DrawList(Random* r) {
  std::vector<DrawnNet> nets(r->Below(16));
  for (DrawnNet& net : nets) {
    switch (r->Below(4)) {
      case 0: net.name = "N-0" + std::to_string(r->Below(8)); break;
      case 1: net.name = "unnamed_net" + std::to_string(r->Below(8)); break;
      case 2: net.name = std::string(r->Below(2) ? "sig" : "SIG") + std::to_string(r->Below(5)); break;
      default: net.name = std::string(r->Below(2) ? "Gnd" : "GND"); break;
    }
    const int count = 1 + static_cast<int>(r->Below(r->Below(3) == 0 ? 1 : 4));
    for (int i = 0; i < count; ++i) {
      const char* refs[] = {"R", "r", "U", "u", "C", "Q"};
      const unsigned ref = r->Below(6);
      // Resistors and capacitors have pins 1 and 2, the rest more.
      const unsigned pins = ref < 2 || ref == 4 ? 2 : 3;
      net.written.push_back(std::string(refs[ref]) + std::to_string(r->Below(6)) + "-" +
                            std::to_string(1 + r->Below(pins)));
    }
  }
  return nets;
}

/// File2 made from File1: fresh two-pin parts whose pins are exchanged
/// between two nets (sometimes with a third pin elsewhere, which makes
/// them no swap), names in other letter cases, and a node moved.
std::vector<DrawnNet> Revise(Random* r, std::vector<DrawnNet>* first) {
  std::vector<DrawnNet> second = *first;
  const std::size_t n = first->size();
  if (n >= 2) {
    for (unsigned t = r->Below(4); t > 0; --t) {
      const std::size_t x = r->Below(static_cast<unsigned>(n)), y = r->Below(static_cast<unsigned>(n));
      if (x == y) continue;
      const std::string part = "FB" + std::to_string(t) + std::string(r->Below(2) ? "" : "x");
      (*first)[x].written.push_back(part + "-1");
      (*first)[y].written.push_back(part + "-2");
      second[x].written.push_back(part + "-2");
      second[y].written.push_back(part + "-1");
      if (r->Below(4) == 0) {
        const std::size_t z = r->Below(static_cast<unsigned>(n));
        (*first)[z].written.push_back(part + "-3");
        second[z].written.push_back(part + "-3");
      }
    }
  }
  for (DrawnNet& net : second) {
    if (r->Below(4) == 0)
      for (char& c : net.name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (r->Below(8) == 0 && net.written.size() > 1) net.written.pop_back();
  }
  return second;
}

std::string ListText(const std::vector<DrawnNet>& nets, std::vector<ModelNet>* model) {
  std::string text = "% generated\r\n\r\n\r\n";
  for (const DrawnNet& net : nets) {
    ModelNet m;
    m.name = Pad(net.name, 22);
    for (const std::string& node : net.written) m.nodes.push_back(Pad(node, 12));
    std::sort(m.nodes.begin(), m.nodes.end());
    model->push_back(m);
    for (std::size_t i = 0; i < net.written.size(); i += 2) {
      char line[128];
      const char* shown = i == 0 ? net.name.c_str() : "";
      if (i + 1 < net.written.size())
        std::snprintf(line, sizeof line, "  %-23s %-19s %-20s  \r\n", shown, net.written[i].c_str(),
                      net.written[i + 1].c_str());
      else
        std::snprintf(line, sizeof line, "  %-23s %-19s \r\n", shown, net.written[i].c_str());
      text += line;
    }
  }
  return text;
}

/// The body by the rules of the options, the plain way.
std::string ModelBody(std::vector<ModelNet> a, std::vector<ModelNet> b, const MatchOptions& o,
                      int* left_out1, int* left_out2) {
  auto key = [&o](const std::string& s) { return o.ignore_case ? Upper(s) : s; };
  if (o.ignore_case)
    for (auto* list : {&a, &b})
      for (ModelNet& n : *list)
        std::sort(n.nodes.begin(), n.nodes.end(), [&](const std::string& x, const std::string& y) {
          return std::make_pair(Upper(x), x) < std::make_pair(Upper(y), y);
        });
  auto anonymous = [&](const ModelNet& n) {
    for (const std::string& p : o.anonymous)
      if (Wild(key(p).c_str(), key(Trim(n.name)).c_str())) return true;
    return false;
  };
  std::vector<int> partner(a.size(), -1), by(a.size(), 0);
  std::vector<bool> done1(a.size()), done2(b.size()), out1(a.size()), out2(b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (anonymous(a[i])) continue;
    for (std::size_t j = 0; j < b.size(); ++j)
      if (!done2[j] && !anonymous(b[j]) && key(a[i].name) == key(b[j].name)) {
        partner[i] = static_cast<int>(j), by[i] = 1, done1[i] = done2[j] = true;
        break;
      }
  }
  if (o.ignore_single) {
    for (std::size_t i = 0; i < a.size(); ++i)
      if (by[i] == 1 && a[i].nodes.size() == 1 && b[partner[i]].nodes.size() == 1)
        by[i] = 0, out1[i] = out2[partner[i]] = true;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!done1[i] && a[i].nodes.size() == 1) done1[i] = out1[i] = true;
    for (std::size_t j = 0; j < b.size(); ++j)
      if (!done2[j] && b[j].nodes.size() == 1) done2[j] = out2[j] = true;
  }
  *left_out1 = static_cast<int>(std::count(out1.begin(), out1.end(), true));
  *left_out2 = static_cast<int>(std::count(out2.begin(), out2.end(), true));
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (done1[i]) continue;
    std::string k = key(a[i].nodes.back());
    for (const std::string& n : a[i].nodes)
      if (key(n)[0] == 'U') {
        k = key(n);
        break;
      }
    for (std::size_t j = 0; j < b.size(); ++j) {
      if (done2[j]) continue;
      bool holds = false;
      for (const std::string& n : b[j].nodes) holds = holds || key(n) == k;
      if (holds) {
        partner[i] = static_cast<int>(j), by[i] = 2, done1[i] = done2[j] = true;
        break;
      }
    }
  }

  // Swaps: (file, net, node index) of the entries that the swaps take out.
  std::set<std::pair<int, std::pair<int, int>>> hidden;
  std::vector<std::string> swap_lines;
  if (o.pin_swaps) {
    // part -> pin -> where it stands in each file
    std::map<std::string, std::map<std::string, std::vector<std::pair<int, std::pair<int, int>>>>> parts;
    for (int f = 0; f < 2; ++f) {
      const auto& list = f == 0 ? a : b;
      for (std::size_t k = 0; k < list.size(); ++k)
        for (std::size_t i = 0; i < list[k].nodes.size(); ++i) {
          const std::string node = key(Trim(list[k].nodes[i]));
          const std::size_t dash = node.rfind('-', node.size() - 2);
          parts[node.substr(0, dash)][node].push_back({f, {static_cast<int>(k), static_cast<int>(i)}});
        }
    }
    std::vector<std::pair<std::pair<int, int>, std::string>> found;
    for (const auto& part : parts) {
      if (part.second.size() != 2) continue;
      const auto& p = part.second.begin()->second;
      const auto& q = std::next(part.second.begin())->second;
      auto once = [](const std::vector<std::pair<int, std::pair<int, int>>>& at) {
        return at.size() == 2 && at[0].first == 0 && at[1].first == 1;
      };
      if (!once(p) || !once(q)) continue;
      const int n1p = p[0].second.first, n1q = q[0].second.first;
      if (n1p == n1q || by[n1p] == 0 || by[n1q] == 0) continue;
      if (partner[n1p] != q[1].second.first || partner[n1q] != p[1].second.first) continue;
      for (const auto* at : {&p, &q})
        for (const auto& where : *at) hidden.insert(where);
      auto pin = [&](int net, int i) { return a[net].nodes[i]; };
      std::pair<int, int> first = p[0].second, second = q[0].second;
      if (second < first) std::swap(first, second);
      const std::string shown = Trim(pin(first.first, first.second));
      found.push_back({first, "\n" + Pad(shown.substr(0, shown.rfind('-', shown.size() - 2)), 22) +
                                  "   " + pin(first.first, first.second) + " on " + a[first.first].name +
                                  "   " + pin(second.first, second.second) + " on " +
                                  a[second.first].name});
    }
    std::sort(found.begin(), found.end());
    for (const auto& f : found) swap_lines.push_back(f.second);
  }

  std::string out;
  for (int pass = 1; pass <= 2; ++pass)
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (by[i] != pass) continue;
      const int j = partner[i];
      int state = 0;
      auto entry = [&](char sign, const std::string& node) {
        if (state == 0) out += a[i].name;
        if (state == 3) {
          state = 0;
          out += "\n" + std::string(22, ' ');
        }
        ++state;
        out += std::string("  ") + sign + " " + node;
      };
      const auto& p = a[i].nodes;
      const auto& q = b[j].nodes;
      auto shown1 = [&](std::size_t x) { return !hidden.count({0, {static_cast<int>(i), static_cast<int>(x)}}); };
      auto shown2 = [&](std::size_t y) { return !hidden.count({1, {j, static_cast<int>(y)}}); };
      std::size_t x = 0, y = 0;
      while (x < p.size() && y < q.size()) {
        if (key(p[x]) < key(q[y])) {
          if (shown1(x)) entry('-', p[x]);
          ++x;
        } else if (key(q[y]) < key(p[x])) {
          if (shown2(y)) entry('+', q[y]);
          ++y;
        } else {
          ++x, ++y;
        }
      }
      for (; x < p.size(); ++x)
        if (shown1(x)) entry('-', p[x]);
      for (; y < q.size(); ++y)
        if (shown2(y)) entry('+', q[y]);
      if (state != 0) out += "\n";
      if (key(a[i].name) != key(b[j].name) && !(anonymous(a[i]) && anonymous(b[j])))
        out += "\nRename net : " + a[i].name + " to " + b[j].name + "\n";
    }
  if (!swap_lines.empty()) {
    out += "\nSwapped pins: ------------------------------------\n";
    for (const std::string& line : swap_lines) out += line;
  }
  auto list = [&out](const std::vector<ModelNet>& nets, const std::vector<bool>& done) {
    for (std::size_t k = 0; k < nets.size(); ++k) {
      if (done[k]) continue;
      out += "\n" + nets[k].name;
      for (std::size_t i = 0; i < nets[k].nodes.size(); ++i) {
        if (i > 0 && i % 3 == 0) out += "\n" + std::string(22, ' ');
        out += "   " + nets[k].nodes[i];
      }
    }
  };
  if (std::count(done2.begin(), done2.end(), false) > 0) {
    out += "\nAdd the following nets: --------------------------\n";
    list(b, done2);
  }
  if (std::count(done1.begin(), done1.end(), false) > 0) {
    out += "\n\nDelete the following nets: -----------------------\n";
    list(a, done1);
  }
  return out;
}

struct BraxResult {
  std::string body;
  nlohmann::json doc;
};

BraxResult BraxBody(const std::string& file1, const std::string& file2, const MatchOptions& o) {
  LoadedTable a(file1), b(file2);
  NetTable folded1, folded2;
  MatchIndexes indexes;
  indexes.Allocate();
  Pairing pairing;
  pairing.Allocate();
  ComparedLists lists{&a.table, &b.table, &a.table, &b.table};
  if (o.ignore_case) {
    folded1.Allocate();
    folded2.Allocate();
    FoldLetterCase(&a.table, &folded1);
    FoldLetterCase(&b.table, &folded2);
    lists.keys1 = &folded1;
    lists.keys2 = &folded2;
  }
  PairNets(lists, o, &indexes, &pairing);
  BraxResult result;
  {
    ReportWriter report(&result.body);
    WriteDifferences(&report, lists, pairing);
  }
  result.body.erase(std::remove(result.body.begin(), result.body.end(), '\r'), result.body.end());
  result.doc = nlohmann::json::parse(BuildJsonDocument({"a", "b", &o}, lists, pairing));
  return result;
}

TEST(OptionsAgainstModel, RandomPairs) {
  int swaps_seen = 0, left_out_seen = 0, differing = 0;
  for (unsigned seed = 1; seed <= 300; ++seed) {
    Random r(seed);
    std::vector<DrawnNet> drawn1 = DrawList(&r);
    const std::vector<DrawnNet> drawn2 = r.Below(3) == 0 ? DrawList(&r) : Revise(&r, &drawn1);
    std::vector<ModelNet> a, b;
    const std::string file1 = ListText(drawn1, &a);
    const std::string file2 = ListText(drawn2, &b);
    std::vector<MatchOptions> choices(6);
    choices[1].ignore_case = true;
    choices[2].ignore_single = true;
    choices[3].pin_swaps = true;
    choices[4].anonymous = {"N-0*", "unnamed_net?"};
    choices[5] = choices[4];
    choices[5].ignore_case = choices[5].ignore_single = choices[5].pin_swaps = true;
    for (std::size_t c = 0; c < choices.size(); ++c) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", options " + std::to_string(c));
      int out1 = 0, out2 = 0;
      const std::string model = ModelBody(a, b, choices[c], &out1, &out2);
      const BraxResult brax = BraxBody(file1, file2, choices[c]);
      ASSERT_EQ(model, brax.body);
      EXPECT_EQ(brax.body, BodyFromJson(brax.doc));
      EXPECT_EQ(out1, brax.doc["file1"]["single_node_nets_left_out"]);
      EXPECT_EQ(out2, brax.doc["file2"]["single_node_nets_left_out"]);
      // A list against itself differs in nothing (machine-made names aside:
      // the key-node pass may pair two of them that share their key node).
      if (choices[c].anonymous.empty()) {
        EXPECT_EQ("", BraxBody(file1, file1, choices[c]).body);
      }
      swaps_seen += static_cast<int>(brax.doc["swapped_pins"].size());
      left_out_seen += out1 + out2;
      differing += !brax.body.empty();
    }
  }
  // The generator reaches the rules it is there for.
  EXPECT_GT(swaps_seen, 20);
  EXPECT_GT(left_out_seen, 100);
  EXPECT_GT(differing, 1000);
}

}  // namespace
}  // namespace brax
