// Test helpers: wire list text in the writer's columns, loading text, and the
// report body for two lists.
#ifndef BRAX_TEST_WIRE_TEXT_H_
#define BRAX_TEST_WIRE_TEXT_H_

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "net_matching.h"
#include "net_table.h"
#include "report_writer.h"
#include "testsupport/test_text.h"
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

/// The report body for two wire lists given as text, with LF line ends.
/// Fails the test where a list does not load or where a line end of the body
/// is not CR LF.
inline std::string ReportBody(const std::string& file1, const std::string& file2) {
  LoadedTable a(file1), b(file2);
  EXPECT_GE(a.count, 0) << a.error;
  EXPECT_GE(b.count, 0) << b.error;
  MatchIndexes indexes;
  indexes.Allocate();
  std::string text;
  {
    ReportWriter report(&text);
    WriteReportBody(&report, &a.table, &b.table, &indexes);
  }
  // Every LF reaches the report as CR LF, and nothing else gains a CR.
  std::string lf = testsupport::WithoutCR(text);
  std::size_t lfs = 0;
  for (char c : lf) lfs += c == '\n';
  EXPECT_EQ(lf.size() + lfs, text.size());
  return lf;
}

}  // namespace brax

#endif  // BRAX_TEST_WIRE_TEXT_H_
