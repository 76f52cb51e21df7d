// Differential check: seeded random wire list pairs, loaded and reported by
// brax, against a plain model of the pairing rules written here on its own
// (scans in file order, no indexes), and against the invariants a report
// must keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "net_matching.h"
#include "test_wire_text.h"

namespace brax {
namespace {

struct ModelNet {
  std::string name;                // 22 characters, fill spaces included
  std::vector<std::string> nodes;  // 12 characters each, sorted
  bool matched = false;
};

class Random {
 public:
  explicit Random(unsigned seed) : state_(seed * 2654435761u + 1) {}
  unsigned Below(unsigned n) {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) % n;
  }

 private:
  unsigned state_;
};

std::string Key(const std::string& node) {
  return node.size() >= 12 ? node.substr(node.size() - 12) : node + std::string(12 - node.size(), ' ');
}

/// A wire list in the writer's layout with comment and empty lines inside
/// nets, CR LF or LF line ends, and sometimes a Ctrl-Z with lines after it.
/// `model` receives the nets as brax must hold them.
std::string MakeList(Random* r, int nets, unsigned names, unsigned parts, std::vector<ModelNet>* model) {
  const char* eol = r->Below(2) ? "\r\n" : "\n";
  std::string text = std::string("% generated") + eol + eol + eol;
  for (int k = 0; k < nets; ++k) {
    ModelNet net;
    std::string name = "N" + std::to_string(r->Below(names));
    if (r->Below(6) == 0) name += "_LONG_NAME_OF_23_CHARS" ;  // cut at 22
    name = name.substr(0, 23);
    net.name = (name + std::string(22, ' ')).substr(0, 22);
    std::vector<std::string> written;
    const int count = 1 + static_cast<int>(r->Below(r->Below(5) == 0 ? 12 : 4));
    for (int i = 0; i < count; ++i) {
      std::string node = std::string(r->Below(3) == 0 ? "U" : r->Below(2) ? "R" : "u") +
                         std::to_string(r->Below(parts)) + "-" + std::to_string(1 + r->Below(4));
      if (r->Below(10) == 0) node = "CONN_BANK" + node;  // longer than 12: its last 12
      written.push_back(node);
      net.nodes.push_back(Key(node));
    }
    std::sort(net.nodes.begin(), net.nodes.end());
    for (std::size_t i = 0; i < written.size(); i += 2) {
      char line[256];
      const char* shown = i == 0 ? name.c_str() : "";
      if (i + 1 < written.size())
        std::snprintf(line, sizeof line, "  %-23s %-19s %-20s  %s", shown, written[i].c_str(),
                      written[i + 1].c_str(), eol);
      else
        std::snprintf(line, sizeof line, "  %-23s %-19s %s", shown, written[i].c_str(), eol);
      text += line;
      if (r->Below(8) == 0) text += r->Below(2) ? std::string("% note") + eol : std::string(eol);
    }
    model->push_back(net);
  }
  if (r->Below(4) == 0) text += "\x1a  AFTER                   X1-1\r\n";
  return text;
}

/// The report body by the rules, the plain way.
std::string ModelBody(std::vector<ModelNet> a, std::vector<ModelNet> b,
                      std::vector<std::pair<int, int>>* pairs) {
  std::string out;
  auto compare = [&](int i, int j) {
    pairs->push_back({i, j});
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
    std::size_t x = 0, y = 0;
    const auto& p = a[i].nodes;
    const auto& q = b[j].nodes;
    while (x < p.size() && y < q.size()) {
      if (p[x] < q[y]) entry('-', p[x++]);
      else if (q[y] < p[x]) entry('+', q[y++]);
      else ++x, ++y;
    }
    while (x < p.size()) entry('-', p[x++]);
    while (y < q.size()) entry('+', q[y++]);
    if (state != 0) out += "\n";
    if (a[i].name != b[j].name) out += "\nRename net : " + a[i].name + " to " + b[j].name + "\n";
    a[i].matched = b[j].matched = true;
  };
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < b.size(); ++j)
      if (!b[j].matched && b[j].name == a[i].name) {
        compare(static_cast<int>(i), static_cast<int>(j));
        break;
      }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].matched) continue;
    std::string key = a[i].nodes.back();
    for (const std::string& n : a[i].nodes)
      if (n[0] == 'U') {
        key = n;
        break;
      }
    for (std::size_t j = 0; j < b.size() && !a[i].matched; ++j)
      if (!b[j].matched && std::count(b[j].nodes.begin(), b[j].nodes.end(), key) > 0)
        compare(static_cast<int>(i), static_cast<int>(j));
  }
  auto list = [&out](const std::vector<ModelNet>& nets) {
    for (const ModelNet& n : nets) {
      if (n.matched) continue;
      out += "\n" + n.name;
      for (std::size_t k = 0; k < n.nodes.size(); ++k) {
        if (k > 0 && k % 3 == 0) out += "\n" + std::string(22, ' ');
        out += "   " + n.nodes[k];
      }
    }
  };
  if (std::any_of(b.begin(), b.end(), [](const ModelNet& n) { return !n.matched; })) {
    out += "\nAdd the following nets: --------------------------\n";
    list(b);
  }
  if (std::any_of(a.begin(), a.end(), [](const ModelNet& n) { return !n.matched; })) {
    out += "\n\nDelete the following nets: -----------------------\n";
    list(a);
  }
  return out;
}

/// Reads the entries of a pair's difference block from `in`; false when the
/// block is not there.
bool ReadBlock(std::istringstream* in, const std::string& name, std::vector<std::string>* minus,
               std::vector<std::string>* plus) {
  std::string line;
  bool first = true;
  for (;;) {
    std::streampos at = in->tellg();
    if (!std::getline(*in, line)) return !first;
    const std::string lead = line.substr(0, 22);
    if (!(first ? lead == name : lead == std::string(22, ' ') && line.size() > 22)) {
      in->seekg(at);
      return !first;
    }
    first = false;
    for (std::size_t k = 22; k + 16 <= line.size(); k += 16) {
      if (line.compare(k, 2, "  ") != 0 || line[k + 3] != ' ') return false;
      (line[k + 2] == '-' ? minus : plus)->push_back(line.substr(k + 4, 12));
    }
  }
}

TEST(ReportAgainstModel, RandomPairs) {
  for (unsigned seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE(seed);
    Random r(seed);
    // Small pools of names and parts make repeated names, shared and
    // duplicate nodes, renames and nets without partner common.
    const unsigned names = 2 + r.Below(40), parts = 2 + r.Below(60);
    std::vector<ModelNet> a, b;
    const std::string file1 = MakeList(&r, static_cast<int>(r.Below(30)), names, parts, &a);
    const std::string file2 = MakeList(&r, static_cast<int>(r.Below(30)), names, parts, &b);
    // What follows a Ctrl-Z is not part of the list.
    std::vector<std::pair<int, int>> pairs;
    const std::string body = ReportBody(file1, file2);
    ASSERT_EQ(ModelBody(a, b, &pairs), body);
    EXPECT_EQ(body, ReportBody(file1, file2));  // the same bytes every time
    EXPECT_EQ("", ReportBody(file1, file1));    // a list against itself

    // The entries of each pair turn its File1 net into its File2 net, and
    // every net is in one pair or in one list.
    std::istringstream in(body);
    std::vector<int> seen1(a.size()), seen2(b.size());
    for (const auto& pair : pairs) {
      ++seen1[pair.first];
      ++seen2[pair.second];
      std::vector<std::string> minus, plus;
      const bool same = a[pair.first].nodes == b[pair.second].nodes;
      ASSERT_EQ(!same, ReadBlock(&in, a[pair.first].name, &minus, &plus));
      std::multiset<std::string> nodes(a[pair.first].nodes.begin(), a[pair.first].nodes.end());
      for (const std::string& m : minus) {
        ASSERT_TRUE(nodes.count(m) > 0) << m;
        nodes.erase(nodes.find(m));
      }
      nodes.insert(plus.begin(), plus.end());
      EXPECT_EQ(std::multiset<std::string>(b[pair.second].nodes.begin(), b[pair.second].nodes.end()),
                nodes);
      if (a[pair.first].name != b[pair.second].name) {
        std::string empty, rename;
        std::getline(in, empty);
        std::getline(in, rename);
        EXPECT_EQ("", empty);
        EXPECT_EQ("Rename net : " + a[pair.first].name + " to " + b[pair.second].name, rename);
      }
    }
    // What is left are the lists: one line per net, and its wrapped lines.
    int listed = 0;
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line.rfind(std::string(22, ' '), 0) == 0) continue;
      if (line.rfind("Add the following nets: ", 0) == 0) continue;
      if (line.rfind("Delete the following nets: ", 0) == 0) continue;
      ++listed;
    }
    const long unpaired = std::count(seen1.begin(), seen1.end(), 0) + std::count(seen2.begin(), seen2.end(), 0);
    EXPECT_EQ(unpaired, listed);
    EXPECT_TRUE(std::all_of(seen1.begin(), seen1.end(), [](int n) { return n <= 1; }));
    EXPECT_TRUE(std::all_of(seen2.begin(), seen2.end(), [](int n) { return n <= 1; }));
  }
}

}  // namespace
}  // namespace brax
