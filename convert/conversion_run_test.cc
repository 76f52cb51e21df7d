#include "conversion_run.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fenmark_driver.h"

namespace fenmark {
namespace {

/// An endless input: `line` again and again (its size divides 64 KiB), or
/// zero bytes where it is empty. Reads of at most 64 KiB.
class EndlessSource : public ByteSource {
 public:
  explicit EndlessSource(const std::string& line) : block_(1 << 16, '\0') {
    for (std::size_t k = 0; !line.empty() && k < block_.size(); ++k)
      block_[k] = line[k % line.size()];
  }
  long Read(char* buffer, std::size_t size) override {
    if (size > block_.size()) size = block_.size();
    std::memcpy(buffer, block_.data(), size);
    return static_cast<long>(size);
  }

 private:
  std::string block_;
};

/// The bytes an InputBound gives in blocks of 64 KiB before it stops, or -1
/// where it has not stopped after `limit` bytes.
long long BytesUntilStopped(ByteSource* source, bool bounded, long long limit,
                            std::string* reason) {
  InputBound bound(source, bounded);
  static char block[1 << 16];
  long long total = 0;
  while (total <= limit) {
    const long got = bound.Read(block, sizeof block);
    if (got < 0) {
      *reason = bound.ErrorText();
      return total;
    }
    total += got;
  }
  return -1;
}

TEST(InputBound, StopsAnEndlessDeviceOrPipe) {
  std::string reason;
  // A line of zero bytes: 16 blocks make exactly 1 MiB, the 17th passes it.
  EndlessSource zeros("");
  EXPECT_EQ(1 << 20, BytesUntilStopped(&zeros, true, 1LL << 32, &reason));
  EXPECT_EQ("a line runs past 1048576 bytes without a line feed", reason);
  // Short lines: the whole passes 1 GiB.
  EndlessSource lines("N1= U1/1 U2/2 ;\n");
  EXPECT_EQ(1LL << 30, BytesUntilStopped(&lines, true, 1LL << 32, &reason));
  EXPECT_EQ("the input runs past 1073741824 bytes", reason);
  // A regular file is read whatever its lines.
  EndlessSource long_line("");
  EXPECT_EQ(-1, BytesUntilStopped(&long_line, false, 8 << 20, &reason));
}

TEST(InputBound, ALineOfExactlyTheBoundPasses) {
  // The bytes of one line, then its line feed, split across reads.
  std::string text(1 << 20, 'x');
  text += "\nN1= A/1 ;\n" + std::string((1 << 20) + 1, 'y');
  TextByteSource source(text);
  InputBound bound(&source, true);
  static char block[1000];
  long long total = 0;
  long got = 0;
  while ((got = bound.Read(block, sizeof block)) > 0) total += got;
  EXPECT_EQ(-1, got);
  // The line of 1048576 bytes passes; the second long line passes the bound
  // with its 1048577th byte, the text's last (index 2097163), in the 2098th
  // read: 2097 reads of 1000 bytes come before it.
  EXPECT_EQ(2097000, total);
}

TEST(ForeignFormat, TellsPlainlyOtherFormatsOnly) {
  struct Row {
    const char* reason;
    std::string start;
    const char* format;
  };
  const Row rows[] = {
      {"KiCad", "(export (version D)\n", "a KiCad netlist"},
      {"KiCad after a UTF-8 mark and blank lines", "\xEF\xBB\xBF\r\n  (export\n",
       "a KiCad netlist"},
      {"IPC-D-356 by its job record", "C  made by a tool\r\nP  JOB   X\r\n",
       "an IPC-D-356 netlist"},
      {"IPC-D-356 by a 317 record", "C  x\n317GND  R1  -2\n", "an IPC-D-356 netlist"},
      {"a wire list by its comment", "% layout\r\n", "a wire list"},
      {"a wire list by its columns", "\r\n  GND                     R1-2\r\n", "a wire list"},
      {"an Orcad preamble", "Orcad netlist of a board\r\n", nullptr},
      {"blanks then short text", "  ordinary text\r\n", nullptr},
      {"(export without a line feed yet", "(exported", "a KiCad netlist"},
      {"a CR-only file is one line", "% a\r  GND\r", "a wire list"},
      {"nothing", "", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    const char* got = ForeignFormat(row.start);
    if (row.format == nullptr) {
      EXPECT_EQ(nullptr, got);
    } else {
      ASSERT_NE(nullptr, got);
      EXPECT_STREQ(row.format, got);
    }
  }
}

}  // namespace
}  // namespace fenmark
