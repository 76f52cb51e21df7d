// Test helpers: wire list text in the writer's columns, and loading text.
#ifndef BRAX_TEST_WIRE_TEXT_H_
#define BRAX_TEST_WIRE_TEXT_H_

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "net_table.h"
#include "wire_list_loader.h"

namespace brax {

/// The lines of one net, two nodes to a line, the name on the first only.
inline std::string NetLines(const std::string& name, std::initializer_list<const char*> nodes) {
  std::string out;
  std::vector<const char*> list(nodes);
  char line[256];
  for (std::size_t i = 0; i < list.size(); i += 2) {
    const char* shown = i == 0 ? name.c_str() : "";
    if (i + 1 < list.size())
      std::snprintf(line, sizeof line, "  %-23s %-19s %-20s  \r\n", shown, list[i], list[i + 1]);
    else
      std::snprintf(line, sizeof line, "  %-23s %-19s \r\n", shown, list[i]);
    out += line;
  }
  return out;
}

/// A table with its storage, loaded from text; fails the test on an error.
struct LoadedTable {
  NetTable table;
  SortScratch scratch;
  std::string error;
  int count = 0;

  explicit LoadedTable(const std::string& text) {
    table.Allocate();
    scratch.Allocate();
    TextByteSource source(text);
    count = LoadWireList(&source, "test.wrl", &table, &scratch, &error);
  }

  std::string Name(int k) const {
    return std::string(reinterpret_cast<const char*>(table.Name(k)), kNameChars);
  }
  std::vector<std::string> Nodes(int k) const {
    std::vector<std::string> out;
    for (int i = 0; i < table.NodeCount(k); ++i)
      out.emplace_back(reinterpret_cast<const char*>(table.Node(k, i)), kNodeChars);
    return out;
  }
};

}  // namespace brax

#endif  // BRAX_TEST_WIRE_TEXT_H_
