// The behaviour that both tools' copies of text_io promise, written once and
// compiled into each tool's unit tests: TEXT_IO_NAMESPACE names the copy and
// TEXT_IO_HEADER its header.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include TEXT_IO_HEADER

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using namespace TEXT_IO_NAMESPACE;
namespace fs = std::filesystem;

#ifdef _WIN32
constexpr bool kWindows = true;
long ProcessNumber() { return _getpid(); }
void CloseDescriptor(std::FILE* file) { _close(_fileno(file)); }
#else
constexpr bool kWindows = false;
long ProcessNumber() { return getpid(); }
void CloseDescriptor(std::FILE* file) { close(fileno(file)); }
#endif

/// The run-time library's text for a folder named as a file.
std::string FolderText() { return std::strerror(kWindows ? EACCES : EISDIR); }

class TextIoContract : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("text-io-contract-" + std::to_string(ProcessNumber()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  /// The names in the folder, sorted.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

using Names = std::vector<std::string>;

TEST_F(TextIoContract, ReadErrors) {
  FileIdentity identity;
  std::string error;
  EXPECT_EQ(nullptr, OpenInputFile(Path("missing.txt"), &identity, &error));
  EXPECT_EQ("No such file or directory", error);

  // A stream whose descriptor has gone: the source gives -1 and the system's text.
  Write("out.txt", "bytes");
  std::FILE* broken = std::fopen(Path("out.txt").c_str(), "rb");
  ASSERT_NE(nullptr, broken);
  CloseDescriptor(broken);
  FileByteSource source(broken);
  char buffer[16];
  EXPECT_EQ(-1, source.Read(buffer, sizeof buffer));
  EXPECT_EQ(std::strerror(EBADF), source.ErrorText());
  std::fclose(broken);

  // A file that can be read gives its bytes, then 0 at the end.
  std::FILE* file = OpenInputFile(Path("out.txt"), &identity, &error);
  ASSERT_NE(nullptr, file);
  FileByteSource readable(file);
  EXPECT_EQ(5, readable.Read(buffer, sizeof buffer));
  EXPECT_EQ(0, readable.Read(buffer, sizeof buffer));
  std::fclose(file);
}

TEST_F(TextIoContract, CrLfWritten) {
  const struct {
    const char* reason;
    std::string put;
    std::string written;
  } rows[] = {
      {"one line", "a\n", "a\r\n"},
      {"empty lines", "\n\n", "\r\n\r\n"},
      {"no line end", "ab", "ab"},
      {"a CR is written as it is", "a\rb\n", "a\rb\r\n"},
      {"a line end across a block end", std::string(BlockWriter::kBlockBytes - 1, 'x') + "\ny",
       std::string(BlockWriter::kBlockBytes - 1, 'x') + "\r\ny"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.reason);
    std::string text;
    {
      BlockWriter out(&text);
      out.Put(row.put);
      EXPECT_TRUE(out.Flush());
    }
    EXPECT_EQ(row.written, text);
  }

  // The same through a file.
  BlockWriter out;
  ASSERT_TRUE(out.Open(Path("out.txt")));
  out.Put("one\ntwo\n");
  out.PutRun("three", 5);
  char* room = out.Room(4);
  std::memcpy(room, "four", 4);
  out.Advance(4);
  ASSERT_TRUE(out.Commit()) << out.error();
  EXPECT_EQ("one\r\ntwo\r\nthreefour", Read("out.txt"));
  EXPECT_EQ(Names{"out.txt"}, Listing());

  // A run of a block or more, handed on from where it stands, keeps its
  // place among the buffered bytes.
  const std::string run(2 * BlockWriter::kBlockBytes + 3, 'r');
  BlockWriter big;
  ASSERT_TRUE(big.Open(Path("big.txt")));
  big.Put("head\n");
  big.PutRun(run.data(), run.size());
  big.PutRun("tail", 4);
  ASSERT_TRUE(big.Commit()) << big.error();
  EXPECT_EQ("head\r\n" + run + "tail", Read("big.txt"));
}

TEST_F(TextIoContract, FirstErrorKept) {
  Write("in.txt", "");
  std::FILE* read_only = std::fopen(Path("in.txt").c_str(), "rb");
  ASSERT_NE(nullptr, read_only);
  BlockWriter out(read_only);
  out.Put("first\n");
  EXPECT_FALSE(out.Flush());
  const std::string first = out.error();
  EXPECT_FALSE(first.empty());
  out.Put("second\n");
  EXPECT_FALSE(out.Flush());
  EXPECT_FALSE(out.Commit());
  EXPECT_EQ(first, out.error());
  std::fclose(read_only);
  EXPECT_EQ("", Read("in.txt"));
}

// A full device and file-size limits are POSIX's; on Windows the same
// writer code takes its errors from the same calls.
#ifndef _WIN32
/// Sets a file-size limit for this process; KeepFileSizeErrors makes writes
/// beyond it fail rather than end the process.
bool LimitFileSize(long bytes) {
  KeepFileSizeErrors();
  struct rlimit limit;
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = bytes < 0 ? limit.rlim_max : static_cast<rlim_t>(bytes);
  return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

TEST_F(TextIoContract, FullDisk) {
  // A device is written in place and stays a device.
  BlockWriter device;
  ASSERT_TRUE(device.Open("/dev/full"));
  device.Put(std::string(3 * BlockWriter::kBlockBytes, 'x'));
  EXPECT_FALSE(device.Commit());
  EXPECT_EQ("No space left on device", device.error());
  EXPECT_TRUE(fs::is_character_file("/dev/full"));

  // A disk that fills part way: the earlier file stays whole, the new one goes.
  Write("out.txt", "earlier\r\n");
  ASSERT_TRUE(LimitFileSize(4096));
  BlockWriter out;
  const bool opened = out.Open(Path("out.txt"));
  out.Put(std::string(3 * BlockWriter::kBlockBytes, 'x'));
  const bool committed = out.Commit();
  LimitFileSize(-1);
  ASSERT_TRUE(opened);
  EXPECT_FALSE(committed);
  EXPECT_EQ("File too large", out.error());
  EXPECT_EQ("earlier\r\n", Read("out.txt"));
  EXPECT_EQ(Names{"out.txt"}, Listing());
}
#endif  // _WIN32

TEST_F(TextIoContract, FolderRefused) {
  fs::create_directory(dir_ / "folder");
  FileIdentity identity;
  std::string error;
  EXPECT_EQ(nullptr, OpenInputFile(Path("folder"), &identity, &error));
  EXPECT_EQ(FolderText(), error);

  BlockWriter out;
  EXPECT_FALSE(out.Open(Path("folder")));
  EXPECT_EQ(FolderText(), out.error());
  EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
  EXPECT_EQ(Names{"folder"}, Listing());
  EXPECT_TRUE(fs::is_empty(dir_ / "folder"));
}

TEST_F(TextIoContract, SameFileThroughALink) {
  Write("a.txt", "a");
  Write("b.txt", "b");
  std::error_code failed;
  fs::create_hard_link(dir_ / "a.txt", dir_ / "hard.txt", failed);
  if (failed) GTEST_SKIP() << "no links here: " << failed.message();
  FileIdentity a, b, hard, opened, missing;
  ASSERT_TRUE(IdentifyFile(Path("a.txt"), &a));
  ASSERT_TRUE(IdentifyFile(Path("b.txt"), &b));
  ASSERT_TRUE(IdentifyFile(Path("hard.txt"), &hard));
  EXPECT_TRUE(a.SameFileAs(hard));
  EXPECT_FALSE(a.SameFileAs(b));
  std::string error;
  std::FILE* file = OpenInputFile(Path("hard.txt"), &opened, &error);
  ASSERT_NE(nullptr, file);
  std::fclose(file);
  EXPECT_TRUE(opened.SameFileAs(a));
  EXPECT_FALSE(IdentifyFile(Path("missing.txt"), &missing));
  EXPECT_FALSE(missing.SameFileAs(missing));

  fs::create_symlink(dir_ / "a.txt", dir_ / "soft.txt", failed);
  if (failed) return;  // symbolic links need rights that not every system grants
  FileIdentity soft;
  ASSERT_TRUE(IdentifyFile(Path("soft.txt"), &soft));
  EXPECT_TRUE(soft.SameFileAs(a));
}

/// A process number that no process has here: beyond Linux's largest and
/// never handed out by Windows.
const std::string kEnded = "2147483644";

TEST_F(TextIoContract, TargetReplacedOnlyWhenComplete) {
  Write("out.txt", "earlier\r\n");
  // A file that a killed run left under the name this run would take first
  // (this process's number): it is passed over and the run goes on.
  const std::string mine = "out.txt." + std::to_string(ProcessNumber()) + "-0.tmp";
  Write(mine, "left");

  BlockWriter out;
  ASSERT_TRUE(out.Open(Path("out.txt")));
  out.Put("new\n");
  ASSERT_TRUE(out.Flush());
  EXPECT_EQ("earlier\r\n", Read("out.txt"));  // until Commit
  EXPECT_EQ(3u, Listing().size());
  ASSERT_TRUE(out.Commit()) << out.error();
  EXPECT_EQ("new\r\n", Read("out.txt"));
  EXPECT_EQ((Names{"out.txt", mine}), Listing());
  EXPECT_EQ("left", Read(mine));

  // An output given up leaves the earlier file as it was.
  {
    BlockWriter dropped;
    ASSERT_TRUE(dropped.Open(Path("out.txt")));
    dropped.Put("never\n");
    dropped.Flush();
  }
  EXPECT_EQ("new\r\n", Read("out.txt"));
  EXPECT_EQ((Names{"out.txt", mine}), Listing());

  // A folder that is not there: nothing is created.
  BlockWriter nowhere;
  EXPECT_FALSE(nowhere.Open(Path("no/such/out.txt")));
  EXPECT_EQ("No such file or directory", nowhere.error());
}

TEST_F(TextIoContract, OutputsClosedFirstReplaceTheirTargetsOnlyInCommit) {
  Write("a.txt", "old a\r\n");
  Write("b.txt", "old b\r\n");
  {
    BlockWriter a, b;
    ASSERT_TRUE(a.Open(Path("a.txt")));
    ASSERT_TRUE(b.Open(Path("b.txt")));
    a.Put("new a\n");
    b.Put("new b\n");
    ASSERT_TRUE(a.Close()) << a.error();
    ASSERT_TRUE(b.Close()) << b.error();
    // Both complete in their new files; neither target replaced yet.
    EXPECT_EQ("old a\r\n", Read("a.txt"));
    EXPECT_EQ("old b\r\n", Read("b.txt"));
    EXPECT_EQ(4u, Listing().size());
    ASSERT_TRUE(a.Commit()) << a.error();
    EXPECT_EQ("new a\r\n", Read("a.txt"));
    // A closed output that is given up (here by going out of scope) is removed.
  }
  EXPECT_EQ("old b\r\n", Read("b.txt"));
  EXPECT_EQ((Names{"a.txt", "b.txt"}), Listing());
  BlockWriter c;
  ASSERT_TRUE(c.Open(Path("b.txt")));
  c.Put("dropped\n");
  ASSERT_TRUE(c.Close());
  c.Discard();
  EXPECT_EQ("old b\r\n", Read("b.txt"));
  EXPECT_EQ((Names{"a.txt", "b.txt"}), Listing());
}

TEST_F(TextIoContract, LeftoversOfEndedRunsRemoved) {
  Write("out.txt", "earlier\r\n");
  const std::string mine = "out.txt." + std::to_string(ProcessNumber()) + "-0.tmp";
  const Names kept = {
      mine,                                   // a process that lives: this one
      "out.txt." + kEnded + "-1.tmp.bak",     // not a name of the rule
      "out.txt.0" + kEnded + "-0.tmp",        // a leading zero: not the rule's
      "out.txt." + kEnded + "-0001.tmp",
      "out.txt.x-0.tmp",
      "other.txt." + kEnded + "-0.tmp",       // another target's
  };
  for (const std::string& name : kept) Write(name, "left");
  Write("out.txt." + kEnded + "-0.tmp", "ended");
  Write("out.txt." + kEnded + "-999.tmp", "ended");

  BlockWriter out;
  ASSERT_TRUE(out.Open(Path("out.txt")));
  EXPECT_EQ((Names{Path("out.txt." + kEnded + "-0.tmp"), Path("out.txt." + kEnded + "-999.tmp")}),
            [&] {
              Names removed = out.leftovers_removed();
              std::sort(removed.begin(), removed.end());
              return removed;
            }());
  out.Put("new\n");
  ASSERT_TRUE(out.Commit()) << out.error();
  Names expected = kept;
  expected.push_back("out.txt");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, Listing());
  for (const std::string& name : kept) EXPECT_EQ("left", Read(name)) << name;

  // A long name's new files keep its first 64 characters: those are its leftovers.
  const std::string long_name(100, 'n');
  Write(long_name, "earlier");
  Write(std::string(64, 'n') + "." + kEnded + "-0.tmp", "ended");
  BlockWriter long_out;
  ASSERT_TRUE(long_out.Open(Path(long_name)));
  EXPECT_EQ(Names{Path(std::string(64, 'n') + "." + kEnded + "-0.tmp")}, long_out.leftovers_removed());
  long_out.Discard();
}

TEST_F(TextIoContract, LeftoverNames) {
  const struct {
    const char* name;
    unsigned long process;
  } rows[] = {
      {"out.txt.123-0.tmp", 123},
      {"out.txt.4294967295-999.tmp", 4294967295ul},
      {"out.txt.4294967296-0.tmp", 0},  // beyond any process number
      {"out.txt.0-0.tmp", 0},
      {"out.txt.123-1000.tmp", 0},      // beyond the rule's count
      {"out.txt.123-.tmp", 0},
      {"out.txt.-1.tmp", 0},
      {"out.txt.12a-1.tmp", 0},
      {"out.txt.123-1.TMP", 0},
      {"out.txt123-1.tmp", 0},
      {"out.txt..123-1.tmp", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.process, text_io_platform::LeftoverProcess(row.name, "out.txt"));
  }
}

TEST_F(TextIoContract, NameTooLongRefusedBeforeWriting) {
  BlockWriter out;
  EXPECT_FALSE(out.Open(Path(std::string(4000, 'n') + ".txt")));
  EXPECT_EQ("File name too long", out.error());
  EXPECT_EQ(Names{}, Listing());
}

// Symbolic links on Windows need rights that a plain user lacks.
#ifndef _WIN32
TEST_F(TextIoContract, ThroughASymbolicLinkTheLinkedFileIsReplaced) {
  Write("real.txt", "earlier\r\n");
  fs::create_symlink(dir_ / "real.txt", dir_ / "link.txt");
  BlockWriter out;
  ASSERT_TRUE(out.Open(Path("link.txt")));
  out.Put("new\n");
  ASSERT_TRUE(out.Commit()) << out.error();
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.txt"));
  EXPECT_EQ("new\r\n", Read("real.txt"));
  EXPECT_EQ((Names{"link.txt", "real.txt"}), Listing());
}
#endif  // _WIN32

#ifdef _WIN32
TEST_F(TextIoContract, LeftoverHeldOpenIsKept) {
  // Whatever its number says, a file that a live process holds open is kept.
  const std::string held = "out.txt." + kEnded + "-0.tmp";
  Write(held, "held");
  const int fd = _open(Path(held).c_str(), _O_RDONLY);
  ASSERT_GE(fd, 0);
  BlockWriter out;
  ASSERT_TRUE(out.Open(Path("out.txt")));
  out.Discard();
  _close(fd);
  EXPECT_EQ(Names{}, out.leftovers_removed());
  EXPECT_EQ(Names{held}, Listing());
}

TEST_F(TextIoContract, ReadOnlyTargetRefusedUpFront) {
  Write("out.txt", "earlier");
  ASSERT_TRUE(SetFileAttributesA(Path("out.txt").c_str(), FILE_ATTRIBUTE_READONLY));
  BlockWriter out;
  EXPECT_FALSE(out.Open(Path("out.txt")));
  EXPECT_EQ("Permission denied", out.error());
  SetFileAttributesA(Path("out.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(Names{"out.txt"}, Listing());

  // Held open by another for a moment: not refused, the move waits for it.
  const int fd = _open(Path("out.txt").c_str(), _O_RDONLY);
  ASSERT_GE(fd, 0);
  BlockWriter held;
  EXPECT_TRUE(held.Open(Path("out.txt"))) << held.error();
  held.Put("new\n");
  _close(fd);
  EXPECT_TRUE(held.Commit()) << held.error();
  EXPECT_EQ("new\r\n", Read("out.txt"));
}
#else
TEST_F(TextIoContract, LeftoverLockedByAnotherProcessIsKept) {
  // A run that this process cannot see (another machine, another process
  // namespace) still holds its lock: the file is kept whatever its number.
  const std::string held = "out.txt." + kEnded + "-0.tmp";
  Write(held, "held");
  int ready[2];
  ASSERT_EQ(0, pipe(ready));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int fd = open(Path(held).c_str(), O_RDWR);
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const char done = fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
    if (write(ready[1], &done, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char done = 0;
  ASSERT_EQ(1, read(ready[0], &done, 1));
  BlockWriter out;
  const bool opened = out.Open(Path("out.txt"));
  out.Discard();
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  ASSERT_EQ('y', done);
  ASSERT_TRUE(opened);
  EXPECT_EQ(Names{}, out.leftovers_removed());
  EXPECT_EQ(Names{held}, Listing());
}

TEST_F(TextIoContract, ReplacedFileKeepsPermissionBitsAndOwner) {
  Write("out.txt", "earlier");
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(0, chown(Path("out.txt").c_str(), 4321, 4322));
  }
  // Set-user-ID and set-group-ID stay with the earlier file (set after
  // chown, which clears them).
  ASSERT_EQ(0, chmod(Path("out.txt").c_str(), 06750));
  BlockWriter out;
  ASSERT_TRUE(out.Open(Path("out.txt")));
  out.Put("new\n");
  ASSERT_TRUE(out.Commit()) << out.error();
  struct stat st;
  ASSERT_EQ(0, stat(Path("out.txt").c_str(), &st));
  EXPECT_EQ(0750u, st.st_mode & 07777);
  if (root) {
    // Run as root over another user's file: the new file is still theirs.
    EXPECT_EQ(4321u, st.st_uid);
    EXPECT_EQ(4322u, st.st_gid);
  }
  EXPECT_EQ("new\r\n", Read("out.txt"));
}
#endif  // _WIN32

}  // namespace
