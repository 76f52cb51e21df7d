// The compare tool, the converter and wrl-view each keep their own copy of text_io. The
// copies must stay one code: they may differ only in their namespace, their
// include guard and their comments.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// The code lines of `source`: comments removed (string and character
/// literals kept whole), blanks at the line ends dropped, empty lines left
/// out, and the tool's namespace and include guard written as NS and GUARD.
std::vector<std::string> CodeLines(const std::string& source, const std::string& ns,
                                   const std::string& guard) {
  std::string code;
  for (std::size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    const char next = i + 1 < source.size() ? source[i + 1] : '\0';
    if (c == '/' && next == '/') {
      while (i < source.size() && source[i] != '\n') ++i;
      code += '\n';
    } else if (c == '/' && next == '*') {
      for (i += 2; i + 1 < source.size() && !(source[i] == '*' && source[i + 1] == '/'); ++i)
        if (source[i] == '\n') code += '\n';
      ++i;
    } else if (c == '"' || c == '\'') {
      code += c;
      for (++i; i < source.size() && source[i] != c; ++i) {
        code += source[i];
        if (source[i] == '\\' && i + 1 < source.size()) code += source[++i];
      }
      if (i < source.size()) code += c;
    } else {
      code += c;
    }
  }
  auto replace_all = [&code](const std::string& from, const std::string& to) {
    for (std::size_t at = code.find(from); at != std::string::npos;
         at = code.find(from, at + to.size()))
      code.replace(at, from.size(), to);
  };
  replace_all(guard, "GUARD");
  replace_all("namespace " + ns + " ", "namespace NS ");
  replace_all("namespace " + ns + "\n", "namespace NS\n");
  std::vector<std::string> lines;
  std::istringstream in(code);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(TextIoCopies, CodeLinesIgnoreCommentsNamespaceAndGuardOnly) {
  const std::string a =
      "// one tool\n#ifndef A_H_\nnamespace a {\nconst char* k = \"x//y\";  // note\n"
      "/* block\n   comment */\nint f();\n}  // namespace a\n";
  const std::string b = "// the other tool, said otherwise\n#ifndef B_H_\nnamespace b {\n"
                        "const char* k = \"x//y\";\nint f();\n}  // namespace b\n";
  EXPECT_EQ(CodeLines(a, "a", "A_H_"), CodeLines(b, "b", "B_H_"));
  const std::vector<std::string> expected = {"#ifndef GUARD", "namespace NS {",
                                             "const char* k = \"x//y\";", "int f();", "}"};
  EXPECT_EQ(expected, CodeLines(b, "b", "B_H_"));
  // Code inside a string, a changed literal or a name that merely holds the
  // namespace's letters is code.
  EXPECT_NE(CodeLines("const char* k = \"x//y\";\n", "a", "A_H_"),
            CodeLines("const char* k = \"x//z\";\n", "b", "B_H_"));
  EXPECT_NE(CodeLines("int a_count;\n", "a", "A_H_"), CodeLines("int b_count;\n", "b", "B_H_"));
}

TEST(TextIoCopies, TheCopiesAreOneCode) {
  for (const char* file : {"text_io.h", "text_io.cc", "text_io-posix.cc", "text_io-win32.cc"}) {
    SCOPED_TRACE(file);
    const std::vector<std::string> brax =
        CodeLines(Slurp(std::string(SOURCE_DIR) + "/compare/" + file), "brax", "BRAX_TEXT_IO_H_");
    const std::vector<std::string> fenmark = CodeLines(
        Slurp(std::string(SOURCE_DIR) + "/convert/" + file), "fenmark", "FENMARK_TEXT_IO_H_");
    // wrl-view's copy is named after its program: view_io.h for text_io.h.
    std::string view_file = std::string(file).replace(0, 7, "view_io");
    std::vector<std::string> view = CodeLines(
        Slurp(std::string(SOURCE_DIR) + "/wrl-view/" + view_file), "wrl_view", "WRL_VIEW_VIEW_IO_H_");
    for (std::string& line : view)
      if (line == "#include \"view_io.h\"") line = "#include \"text_io.h\"";
    ASSERT_FALSE(brax.empty());
    for (std::size_t k = 0; k < brax.size() || k < fenmark.size() || k < view.size(); ++k) {
      const std::string left = k < brax.size() ? brax[k] : "(end)";
      const std::string right = k < fenmark.size() ? fenmark[k] : "(end)";
      const std::string third = k < view.size() ? view[k] : "(end)";
      ASSERT_EQ(left, right) << "code line " << k + 1 << " of compare/" << file
                             << " and of convert/" << file;
      ASSERT_EQ(left, third) << "code line " << k + 1 << " of compare/" << file
                             << " and of wrl-view/" << view_file;
    }
  }
}

}  // namespace
