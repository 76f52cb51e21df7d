// corvan.sh, the script that the window runs, with the real tools beside it
// (or a stand-in): the cases of corvan_cases.txt, which corvan.bat's Wine
// harness reads too. For each case its status, its whole error stream, the
// files of the boards' folder afterwards, the inputs byte for byte, and the
// files or report bodies that the case names.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "example_report.h"
#include "testsupport/cli_harness.h"

namespace {

struct ExpectedLines {
  std::string name;
  bool body = false;  ///< the report's body rather than the whole file
  std::vector<std::string> lines;
};

struct ScriptCase {
  std::string label;
  std::string only;                                        ///< "sh", "bat" or empty for both
  std::vector<std::pair<std::string, std::string>> files;  ///< name, source
  std::vector<std::string> older, stand_ins, env, args, changes;
  int status = -1;
  std::vector<std::string> out, err, after;
  std::vector<ExpectedLines> contents;
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.label; }

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string::size_type start = 0;
  for (;;) {
    const std::string::size_type tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

std::string Unescape(const std::string& text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      bytes += text[i];
      continue;
    }
    const char c = text[++i];
    switch (c) {
      case 'r':
        bytes += '\r';
        break;
      case 'n':
        bytes += '\n';
        break;
      case 't':
        bytes += '\t';
        break;
      case 's':
        bytes += ' ';
        break;
      case '\\':
        bytes += '\\';
        break;
      default:
        bytes += std::string("\\") + c;  // a Windows name: kept as it is
    }
  }
  return bytes;
}

std::vector<ScriptCase> LoadCases() {
  std::ifstream in(CORVAN_CASES);
  std::vector<ScriptCase> cases;
  ScriptCase c;
  ExpectedLines* block = nullptr;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f = Fields(line);
    const std::string& key = f[0];
    const std::string first = f.size() > 1 ? Unescape(f[1]) : std::string();
    if (key == "case") {
      c = ScriptCase();
      block = nullptr;
      c.label = f[1];
      if (f.size() > 2) c.only = f[2];
    } else if (key == "file") {
      c.files.emplace_back(first, f.size() > 2 ? f[2] : std::string());
    } else if (key == "older") {
      c.older.push_back(first);
    } else if (key == "stand-in") {
      c.stand_ins.push_back(first);
    } else if (key == "env") {
      c.env.push_back(first);
    } else if (key == "run") {
      for (std::size_t i = 1; i < f.size(); ++i) c.args.push_back(Unescape(f[i]));
    } else if (key == "status") {
      c.status = std::atoi(first.c_str());
    } else if (key == "out") {
      c.out.push_back(first);
    } else if (key == "err") {
      c.err.push_back(first);
    } else if (key == "files") {
      for (std::size_t i = 1; i < f.size(); ++i) c.after.push_back(Unescape(f[i]));
    } else if (key == "changes") {
      c.changes.push_back(first);
    } else if (key == "content" || key == "body") {
      c.contents.push_back({first, key == "body", {}});
      block = &c.contents.back();
    } else if (key == "line" && block != nullptr) {
      block->lines.push_back(first);
    } else if (key == "end") {
      if (c.only != "bat") cases.push_back(c);
    } else {
      ADD_FAILURE() << "corvan_cases.txt: a line of no kind: " << line;
    }
  }
  return cases;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

/// The lines of `bytes` without CR; blanks at line ends dropped, and for a
/// body the lines between the header's dashes and the closing line, blank
/// lines at either end dropped.
std::vector<std::string> LinesOf(const std::string& bytes, bool body) {
  std::vector<std::string> lines;
  std::istringstream in(Replace(bytes, "\r", ""));
  std::string line;
  bool inside = !body;
  while (std::getline(in, line)) {
    if (body && line.compare(0, 5, "-----") == 0 && lines.empty() && !inside) {
      inside = true;
      continue;
    }
    if (body && line.compare(0, 16, "End of compare :") == 0) break;
    if (!inside) continue;
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  if (body) {
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    lines.erase(lines.begin(), std::find_if(lines.begin(), lines.end(),
                                            [](const std::string& l) { return !l.empty(); }));
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

class CorvanScriptTest : public testing::TestWithParam<ScriptCase> {};

TEST_P(CorvanScriptTest, StatusMessagesAndFiles) {
  const ScriptCase& c = GetParam();
  testsupport::TempDir bin, boards;
  ASSERT_EQ(0, symlink(CORVAN_SCRIPT, (bin / "corvan.sh").c_str()));
  for (const auto& tool :
       {std::make_pair("fenmark", FENMARK_EXE), std::make_pair("brax", BRAX_EXE),
        std::make_pair("wrl-import", WRL_IMPORT_EXE), std::make_pair("wrl-view", STAND_IN_EXE)}) {
    const bool stand_in =
        std::find(c.stand_ins.begin(), c.stand_ins.end(), tool.first) != c.stand_ins.end();
    if (std::string(tool.first) == "wrl-view" && !stand_in) continue;  // no page maker
    ASSERT_EQ(0, symlink(stand_in ? STAND_IN_EXE : tool.second, (bin / tool.first).c_str()));
  }

  std::vector<std::pair<std::string, std::string>> before;
  for (const auto& file : c.files) {
    const std::string& source = file.second;
    if (source.compare(0, 2, "->") == 0) {
      ASSERT_EQ(0, symlink(source.substr(2).c_str(), (boards / file.first).c_str()));
      continue;
    }
    std::string bytes = Unescape(source);
    if (source.compare(0, 10, "@examples/") == 0) {
      bytes = testsupport::ReadFile(std::string(EXAMPLES_DIR) + "/" + source.substr(10));
    } else if (source.compare(0, 10, "@testdata/") == 0) {
      bytes = testsupport::ReadFile(std::string(WRL_IMPORT_TESTDATA) + "/" + source.substr(10));
    }
    const std::string::size_type slash = file.first.rfind('/');
    if (slash != std::string::npos) mkdir((boards / file.first.substr(0, slash)).c_str(), 0755);
    testsupport::WriteFile(boards / file.first, bytes);
    if (std::find(c.changes.begin(), c.changes.end(), file.first) == c.changes.end())
      before.emplace_back(file.first, bytes);
  }
  for (const std::string& name : c.older) {
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - 3600;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ASSERT_EQ(0, utimensat(AT_FDCWD, (boards / name).c_str(), times, 0)) << name;
  }
  std::vector<std::string> args = {bin / "corvan.sh"};
  args.insert(args.end(), c.args.begin(), c.args.end());

  const testsupport::RunResult r = testsupport::RunTool("/bin/sh", args, boards.path(), c.env);

  char folder[PATH_MAX];
  ASSERT_NE(nullptr, realpath(boards.path().c_str(), folder));
  const auto expand = [&](const std::vector<std::string>& lines) {
    return Replace(Replace(Joined(lines), "$ME", "corvan.sh"), "$FOLDER", folder);
  };
  EXPECT_EQ(c.status, r.status);
  if (!c.out.empty()) {
    EXPECT_EQ(expand(c.out), r.out);
  }
  EXPECT_EQ(expand(c.err), r.err);
  for (const auto& file : before)
    EXPECT_EQ(file.second, testsupport::ReadFile(boards / file.first)) << file.first;
  std::vector<std::string> after = c.after;
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, testsupport::FolderListing(boards.path()));
  for (const ExpectedLines& expected : c.contents) {
    EXPECT_EQ(Replace(Joined(expected.lines), "$FOLDER", folder),
              Joined(LinesOf(testsupport::ReadFile(boards / expected.name), expected.body)))
        << expected.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CorvanScriptTest, testing::ValuesIn(LoadCases()),
                         [](const testing::TestParamInfo<ScriptCase>& row) {
                           std::string name;
                           for (char ch : row.param.label)
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

TEST(CorvanScript, ConvertsTheAltAndReportsTheBoard) {
  testsupport::TempDir bin, boards;
  ASSERT_EQ(0, symlink(CORVAN_SCRIPT, (bin / "corvan.sh").c_str()));
  ASSERT_EQ(0, symlink(FENMARK_EXE, (bin / "fenmark").c_str()));
  ASSERT_EQ(0, symlink(BRAX_EXE, (bin / "brax").c_str()));
  testsupport::WriteFile(boards / "cpu.alt",
                         testsupport::ReadFile(std::string(EXAMPLES_DIR) + "/cpu.alt"));
  testsupport::WriteFile(boards / "cpu.wrl",
                         testsupport::ReadFile(std::string(EXAMPLES_DIR) + "/cpu.wrl"));
  ASSERT_EQ(0, testsupport::RunTool("/bin/sh", {bin / "corvan.sh", "cpu", "cpu", "cpu.rep"},
                                    boards.path())
                   .status);
  corvane4::ExpectExampleReport(EXAMPLES_DIR, boards / "cpu.rep");
}

}  // namespace
