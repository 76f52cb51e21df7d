#include "wire_line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_scan.h"

namespace brax {
namespace {

std::vector<std::string> ReadAll(const std::string& text) {
  TextByteSource source(text);
  WireLineReader reader(&source);
  WireLine line;
  std::vector<std::string> lines;
  while (reader.Next(&line) == ReadStatus::kLine)
    lines.emplace_back(reinterpret_cast<const char*>(line.text),
                       static_cast<std::size_t>(line.length));
  return lines;
}

struct ReaderCase {
  const char* reason;
  std::string text;
  std::vector<std::string> lines;
};

TEST(WireLineReader, TextConventions) {
  const std::string line79(79, 'a');
  const ReaderCase cases[] = {
      {"empty file", "", {}},
      {"LF lines", "ab\ncd\n", {"ab", "cd"}},
      {"CR LF reads as LF", "ab\r\ncd\r\n", {"ab", "cd"}},
      {"CR dropped inside a line", "a\rb\n", {"ab"}},
      {"last line without LF", "ab\ncd", {"ab", "cd"}},
      {"empty lines are lines", "\n\nx\n", {"", "", "x"}},
      {"Ctrl-Z ends the input", "ab\n\x1a" "cd\n", {"ab"}},
      {"Ctrl-Z inside a line ends it", "ab\x1a" "cd\n", {"ab"}},
      {"Ctrl-Z first", "\x1a" "ab\n", {}},
      {"79 characters kept whole", line79 + "\nx\n", {line79, "x"}},
      {"80th character and on passed over", line79 + "bcd\nx\n", {line79, "x"}},
      {"NUL is an ordinary byte", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
  };
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.reason);
    EXPECT_EQ(c.lines, ReadAll(c.text));
  }
}

TEST(FindLineBreak, BothSearchesFindTheFirstLfOrCr) {
  // Bytes one bit away from LF and CR, and with the high bit set, are no
  // hit; a hit in any place of a 16- or 8-byte step is found.
  const std::string near = std::string("\x0b\x0c\x0e\x8a\x8d\xff\x09\x00", 8);
  struct Case {
    std::string text;
    std::size_t at;  // where the first hit is; text.size() for none
  } const cases[] = {
      {"", 0},
      {near + near + near, 24},
      {near + near + "\n" + near, 16},
      {near + "abc\r\n", 11},
      {"\r", 0},
      {std::string(15, 'x') + "\n", 15},
      {std::string(17, 'x') + "\r", 17},
      {std::string(7, 'x') + "\n" + std::string(20, '\r'), 7},
      {near + near + near + near + "x\n", 33},
  };
  for (const Case& c : cases) {
    const char* begin = c.text.data();
    const char* end = begin + c.text.size();
    EXPECT_EQ(c.at, static_cast<std::size_t>(FindLineBreak(begin, end) - begin)) << c.at;
    EXPECT_EQ(c.at, static_cast<std::size_t>(FindLineBreakByWords(begin, end) - begin)) << c.at;
  }
}

TEST(WireLineReader, LinesLeftInTheBlockAndLinesPutTogether) {
  // Where a line stands whole in the block without a CR inside, it is left
  // there; a CR inside, or a last line without LF, puts it together padded.
  // The first line of a block is put together as the block is read.
  const std::string text = "first\nab\r\ncd\nx\ry\r\nlast";
  TextByteSource source(text);
  WireLineReader reader(&source);
  WireLine line;
  const struct {
    const char* text;
    bool padded;
  } expected[] = {{"first", true}, {"ab", false}, {"cd", false}, {"xy", true}, {"last", true}};
  for (const auto& e : expected) {
    ASSERT_EQ(ReadStatus::kLine, reader.Next(&line));
    EXPECT_EQ(e.text, std::string(reinterpret_cast<const char*>(line.text),
                                  static_cast<std::size_t>(line.length)));
    EXPECT_EQ(e.padded, line.padded) << e.text;
    if (line.padded) {
      EXPECT_EQ(std::string(kLinePadding, ' '),
                std::string(reinterpret_cast<const char*>(line.text) + line.length, kLinePadding));
    }
  }
  EXPECT_EQ(ReadStatus::kEnd, reader.Next(&line));
}

TEST(WireLineReader, LongLineAcrossBufferRefills) {
  // A line far longer than the reader's buffer still yields one line.
  std::string text(200000, 'x');
  text += "\nnext\n";
  std::vector<std::string> lines = ReadAll(text);
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ(std::string(79, 'x'), lines[0]);
  EXPECT_EQ("next", lines[1]);
}

class FailingSource : public ByteSource {
 public:
  long Read(char* buffer, std::size_t size) override {
    if (calls_++ > 0) return -1;
    std::string text = "ab\ncd";
    std::size_t n = text.size() < size ? text.size() : size;
    text.copy(buffer, n);
    return static_cast<long>(n);
  }

 private:
  int calls_ = 0;
};

TEST(WireLineReader, ReadErrorDropsTheLineInProgress) {
  FailingSource source;
  WireLineReader reader(&source);
  WireLine line;
  ASSERT_EQ(ReadStatus::kLine, reader.Next(&line));
  EXPECT_EQ(2, line.length);
  EXPECT_EQ(ReadStatus::kError, reader.Next(&line));
}

}  // namespace
}  // namespace brax
