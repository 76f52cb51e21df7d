// The fenmark command line, run as a user runs it: console texts on both
// streams, exit statuses, and which files exist afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <regex>
#include <string>

#include "testsupport/cli_harness.h"
#include "testsupport/test_text.h"
#include "testsupport/unprivileged_run.h"

namespace {

using testsupport::Exists;
using testsupport::MaskStamp;
using testsupport::ReadFile;
using testsupport::ReportHeader;
using testsupport::RunResult;
using testsupport::TempDir;
using testsupport::WriteFile;

const std::string kBanner = "Fenmark  ver 1.4  Orcad netlist to PCAD wire list \n";
const std::string kHeader = "% Fenmark converter   Orcad netlist to PCAD wire list \r\n\r\n\r\n";
const std::string kNetlist = "title\r\nNETS\r\n\r\nN1= U1/1 U2/3 R5/2\r\n C1/1 U9/14 ;\r\nN2= U3/4 U5/6 ;\r\n";
// clang-format off
const std::string kWireList = kHeader +
    "  N1                      U1-1                U2-3                  \r\n"
    "                          R5-2                C1-1                  \r\n"
    "                          U9-14               \r\n"
    "  N2                      U3-4                U5-6                  \r\n";
// clang-format on

std::string Fenmark() { return testsupport::EnvOr("FENMARK_EXE", DEFAULT_FENMARK_EXE); }
std::string Brax() { return testsupport::EnvOr("BRAX_EXE", DEFAULT_BRAX_EXE); }
std::string Saved(const std::string& name) { return "\n... Wire List saved as " + name + " \n"; }

class FenmarkCli : public testing::Test {
 protected:
  RunResult Run(const std::vector<std::string>& args) {
    return testsupport::RunTool(Fenmark(), args, dir_.path());
  }
  TempDir dir_;
};

TEST_F(FenmarkCli, NamingTable) {
  ASSERT_EQ(0, mkdir((dir_ / "pcb").c_str(), 0755));
  WriteFile(dir_ / "pcb/board.rev.alt", kNetlist);
  WriteFile(dir_ / "a.alt", kNetlist);
  // A Windows path; on POSIX a file name that holds backslashes and a colon.
  const std::string windows_path =
      testsupport::TargetIsWindows() ? "pcb\\cpu.alt" : "D:\\pcb\\cpu.alt";
  WriteFile(dir_ / (testsupport::TargetIsWindows() ? "pcb/cpu.alt" : windows_path), kNetlist);
  const std::string long_input(140, 'i');
  WriteFile(dir_ / long_input, kNetlist);
  struct Row {
    const char* reason;
    std::vector<std::string> args;
    std::string wire_list;
  };
  const Row rows[] = {
      {"one argument: stem and .wrl in the current folder", {"pcb/board.rev.alt"}, "board.rev.wrl"},
      {"the stem follows the last backslash or colon", {windows_path}, "cpu.wrl"},
      {"two arguments: the second unchanged", {"a.alt", "out"}, "out"},
      {"three arguments: the second is ignored", {"a.alt", "out3.wrl", "x"}, "a.wrl"},
      {"an input name beyond 127 characters", {long_input}, long_input + ".wrl"},
      {"a wire list name beyond 15 characters", {"a.alt", "a-wire-list-of-many-characters.wrl"},
       "a-wire-list-of-many-characters.wrl"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    RunResult r = Run(row.args);
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(kBanner + Saved(row.wire_list), r.out);
    EXPECT_EQ("", r.err);
    EXPECT_EQ(kWireList, ReadFile(dir_ / row.wire_list));
  }
  EXPECT_FALSE(Exists(dir_ / "out3.wrl"));
  EXPECT_FALSE(Exists(dir_ / "pcb/board.rev.wrl"));
}

TEST_F(FenmarkCli, NoArgumentPrintsUsage) {
  RunResult r = Run({});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(kBanner + " Usage : Fenmark [options] FileName[.alt] <output.wrl>\n", r.out);
  EXPECT_EQ("", r.err);
  EXPECT_FALSE(Exists(dir_ / "net.wrl"));
}

TEST_F(FenmarkCli, NoNetSectionLeavesTheHeaderOnly) {
  WriteFile(dir_ / "plain.alt", "no nets here\r\nN1= A/1 ;\r\n");
  RunResult r = Run({"plain.alt"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(kBanner + Saved("plain.wrl"), r.out);
  EXPECT_EQ(kHeader, ReadFile(dir_ / "plain.wrl"));
}

TEST_F(FenmarkCli, FailureExits) {
  WriteFile(dir_ / "board.alt", kNetlist);
  WriteFile(dir_ / "x.wrl", kNetlist);
  WriteFile(dir_ / "long.alt", "NETS\n\nN= A/1 ;\nM= " + std::string(40, 'x') + " ;\n");
  WriteFile(dir_ / "kept.wrl", "an older wire list\r\n");
  ASSERT_EQ(0, mkdir((dir_ / "folder.alt").c_str(), 0755));
  ASSERT_EQ(0, symlink("board.alt", (dir_ / "link.wrl").c_str()));
  struct Row {
    const char* reason;
    std::vector<std::string> args;
    int status;
    std::string err;
    const char* absent;  // a wire list that must not exist afterwards
  };
  const Row rows[] = {
      {"the name is used as typed: .alt is not tried", {"board"}, 1,
       "Can't open input file \n: No such file or directory\n", "board.wrl"},
      {"a missing netlist", {"missing.alt"}, 1,
       "Can't open input file \n: No such file or directory\n", "missing.wrl"},
      {"a folder is no netlist", {"folder.alt"}, 1,
       std::string("Can't open input file \n: ") +
           (testsupport::TargetIsWindows() ? "Permission denied\n" : "Is a directory\n"),
       "folder.wrl"},
      {"a wire list in a missing folder", {"board.alt", "no/such/out.wrl"}, 2,
       "Can't open output file \n: No such file or directory\n", "no"},
      {"fenmark x.wrl derives x.wrl: the netlist itself", {"x.wrl"}, 2,
       "Can't open output file \n: x.wrl is the netlist x.wrl itself; it is left as it is\n", ""},
      {"the netlist through another path", {"board.alt", "./board.alt"}, 2,
       "Can't open output file \n: ./board.alt is the netlist board.alt itself; it is left as it is\n",
       ""},
      {"the netlist through a symbolic link", {"board.alt", "link.wrl"}, 2,
       "Can't open output file \n: link.wrl is the netlist board.alt itself; it is left as it is\n",
       ""},
      {"a wire list name of 4,000 characters: refused before anything is written",
       {"board.alt", std::string(4000, 'w') + ".wrl"}, 2,
       "Can't open output file \n: File name too long\n", ""},
      {"a node beyond 39 characters: the wire list of this run goes", {"long.alt"}, 3,
       "Error processing file \n: long.alt:4: a node longer than 39 characters\n", "long.wrl"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    RunResult r = Run(row.args);
    EXPECT_EQ(row.status, r.status);
    EXPECT_EQ(kBanner, r.out);
    EXPECT_EQ(row.err, r.err);
    if (*row.absent != '\0') {
      EXPECT_FALSE(Exists(dir_ / row.absent));
    }
    EXPECT_EQ(kNetlist, ReadFile(dir_ / "board.alt"));
    EXPECT_EQ(kNetlist, ReadFile(dir_ / "x.wrl"));
    EXPECT_EQ("an older wire list\r\n", ReadFile(dir_ / "kept.wrl"));
  }
}

TEST_F(FenmarkCli, WriteFailureIsAFailure) {
  if (!Exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  WriteFile(dir_ / "board.alt", kNetlist);
  RunResult r = Run({"board.alt", "/dev/full"});
  EXPECT_EQ(3, r.status);
  EXPECT_EQ(kBanner, r.out);
  EXPECT_EQ("Error processing file \n: can't write /dev/full: No space left on device\n", r.err);
  EXPECT_TRUE(Exists("/dev/full"));
}

TEST_F(FenmarkCli, ConvertedListComparedWithItselfHasNoBody) {
  WriteFile(dir_ / "cpu.alt", ReadFile(std::string(EXAMPLES_DIR) + "/cpu.alt"));
  ASSERT_EQ(0, Run({"cpu.alt", "converted.wrl"}).status);
  RunResult r = testsupport::RunTool(Brax(), {"converted.wrl", "converted.wrl", "self.rep"},
                                     dir_.path());
  ASSERT_EQ(0, r.status);
  EXPECT_EQ(ReportHeader("converted.wrl", 8, "converted.wrl", 8) + testsupport::kNoDifferenceEnd,
            MaskStamp(ReadFile(dir_ / "self.rep")));
}

TEST_F(FenmarkCli, ExampleBoardChainGivesTheBundledReport) {
  // The layout's wire list is File1, the converted schematic File2: the report
  // lists the changes that bring the layout in line with the schematic.
  const std::string examples = EXAMPLES_DIR;
  ASSERT_EQ(0, Run({examples + "/cpu.alt", "cpu-schematic.wrl"}).status);
  RunResult r = testsupport::RunTool(
      Brax(), {examples + "/cpu.wrl", "cpu-schematic.wrl", "cpu.rep"}, dir_.path());
  ASSERT_EQ(0, r.status);
  std::string expected = ReadFile(examples + "/cpu.rep");
  // The bundled report names the files as the example script types them.
  expected = std::regex_replace(expected, std::regex("File1 = [^ ]*"), "File1 = X");
  EXPECT_EQ(MaskStamp(expected),
            std::regex_replace(MaskStamp(ReadFile(dir_ / "cpu.rep")), std::regex("File1 = [^ ]*"),
                               "File1 = X"));
}

}  // namespace

namespace {

using testsupport::Garbage;

TEST_F(FenmarkCli, BadInputsNeverLoseAFile) {
  static const char kNul[] = "NETS\n\nN= A\0B/1 C/2 ;\n";
  static const char kNoNets[] = "Warning: bad.alt: no line NETS found; the wire list holds no nets\n";
  struct Row {
    const char* reason;
    std::string netlist;
    int status;
    std::string err;
    std::string wire_list;  // after the header comment; for status 0 only
  };
  const Row rows[] = {
      {"binary garbage", Garbage(11, 100000), 0, kNoNets, ""},
      {"NUL bytes inside lines", std::string(kNul, sizeof kNul - 1), 0, "",
       "  N" + std::string(22, ' ') + " " + std::string("A\0B-1", 5) + std::string(14, ' ') +
           " C-2" + std::string(17, ' ') + "  \r\n"},
      {"a 10 MB line without line feed, no net section", std::string(10 << 20, 'x'), 0, kNoNets,
       ""},
      {"a 10 MB node", "NETS\n\nN= " + std::string(10 << 20, 'x'), 3,
       "Error processing file \n: bad.alt:3: a node longer than 39 characters\n", ""},
      {"a file that ends without a line end", "NETS\n\nN= A/1 ;", 0, "",
       "  N                       A-1                 \r\n"},
      {"a Ctrl-Z as the first byte", "\x1aNETS\n\nN= A/1 ;\n", 0, kNoNets, ""},
      {"an empty file", "", 0, kNoNets, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    WriteFile(dir_ / "bad.alt", row.netlist);
    std::remove((dir_ / "bad.wrl").c_str());
    RunResult r = Run({"bad.alt"});
    EXPECT_EQ(row.status, r.status);
    EXPECT_EQ(row.err, r.err);
    EXPECT_EQ(row.netlist, ReadFile(dir_ / "bad.alt"));
    if (row.status == 0) {
      EXPECT_EQ(kBanner + Saved("bad.wrl"), r.out);
      EXPECT_EQ(kHeader + row.wire_list, ReadFile(dir_ / "bad.wrl"));
    } else {
      EXPECT_FALSE(Exists(dir_ / "bad.wrl"));  // the wire list of this run is removed
    }
  }
}

TEST_F(FenmarkCli, UnreadableNetlist) {
  if (testsupport::TargetIsWindows()) GTEST_SKIP() << "no file modes on Windows";
  WriteFile(dir_ / "locked.alt", kNetlist);
  chmod((dir_ / "locked.alt").c_str(), 0);
  RunResult r = testsupport::RunToolUnprivileged(Fenmark(), {"locked.alt"}, dir_.path());
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("Can't open input file \n: Permission denied\n", r.err);
  EXPECT_FALSE(Exists(dir_ / "locked.wrl"));
}

TEST_F(FenmarkCli, RunKilledWhileWritingLeavesTheNetlistAndTheNextRunIsWhole) {
  std::string netlist = "NETS\r\n\r\n";
  for (int k = 0; k < 200000; ++k)
    netlist += "NET" + std::to_string(k) + "= U" + std::to_string(k) + "/1 R" + std::to_string(k) +
               "/2\r\n C" + std::to_string(k) + "/1 ;\r\n";
  WriteFile(dir_ / "big.alt", netlist);
  ASSERT_EQ(0, Run({"big.alt", "whole.wrl"}).status);
  const std::string whole = ReadFile(dir_ / "whole.wrl");
  // An earlier wire list of the name stays whole while the new one is
  // written beside it; the file the killed run left does not disturb the next.
  const std::string earlier = "% Fenmark converter   Orcad netlist to PCAD wire list \r\nearlier\r\n";
  WriteFile(dir_ / "cut.wrl", earlier);
  EXPECT_TRUE(testsupport::RunToolKilledWhileWriting(Fenmark(), {"big.alt", "cut.wrl"}, dir_.path(),
                                                     "cut.wrl.*", 1 << 16));
  EXPECT_EQ(netlist, ReadFile(dir_ / "big.alt"));
  EXPECT_EQ(earlier, ReadFile(dir_ / "cut.wrl"));
  ASSERT_EQ(0, Run({"big.alt", "cut.wrl"}).status);
  EXPECT_EQ(whole, ReadFile(dir_ / "cut.wrl"));
  // The same with one argument: the earlier file was written by fenmark.
  WriteFile(dir_ / "big.wrl", earlier);
  EXPECT_TRUE(testsupport::RunToolKilledWhileWriting(Fenmark(), {"big.alt"}, dir_.path(),
                                                     "big.wrl.*", 1 << 16));
  EXPECT_EQ(earlier, ReadFile(dir_ / "big.wrl"));
  ASSERT_EQ(0, Run({"big.alt"}).status);
  EXPECT_EQ(whole, ReadFile(dir_ / "big.wrl"));
}

TEST_F(FenmarkCli, FileSizeLimitPartWayLeavesTheEarlierWireListWhole) {
  if (testsupport::TargetIsWindows()) GTEST_SKIP() << "a POSIX file-size limit";
  std::string netlist = "NETS\r\n\r\n";
  for (int k = 0; k < 20000; ++k)
    netlist += "NET" + std::to_string(k) + "= U" + std::to_string(k) + "/1 R" + std::to_string(k) + "/2 ;\r\n";
  WriteFile(dir_ / "big.alt", netlist);
  ASSERT_EQ(0, Run({"big.alt", "whole.wrl"}).status);
  const std::string whole = ReadFile(dir_ / "whole.wrl");
  ASSERT_GT(whole.size(), 200000u);
  const std::string earlier = "an earlier wire list\r\n";
  // 64 blocks of 512 bytes: the limit is reached part way through the list.
  // Whether the shell ignores the signal or not, the write fails with its
  // message and the new file is removed: fenmark ignores the signal itself.
  const struct {
    const char* shell;
    int status;
    std::string err;
  } rows[] = {
      {"ulimit -f 64; trap '' XFSZ; exec \"$0\" \"$@\"", 3,
       "Error processing file \n: can't write cut.wrl: File too large\n"},
      {"ulimit -f 64; exec \"$0\" \"$@\"", 3,
       "Error processing file \n: can't write cut.wrl: File too large\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.shell);
    WriteFile(dir_ / "cut.wrl", earlier);
    RunResult r = testsupport::RunTool("/bin/sh", {"-c", row.shell, Fenmark(), "big.alt", "cut.wrl"},
                                       dir_.path());
    EXPECT_EQ(row.status, r.status);
    EXPECT_EQ(row.err, r.err);
    EXPECT_EQ(earlier, ReadFile(dir_ / "cut.wrl"));
    EXPECT_EQ((std::vector<std::string>{"big.alt", "cut.wrl", "whole.wrl"}),
              testsupport::FolderListing(dir_.path()));
    ASSERT_EQ(0, Run({"big.alt", "cut.wrl"}).status);
    EXPECT_EQ(whole, ReadFile(dir_ / "cut.wrl"));
  }
}

/// A seeded random netlist and the wire list it must give, written by a
/// writer of its own: nets of one to nine nodes over one or more lines, runs
/// of blanks, empty lines inside and between nets, CR LF or LF, unterminated
/// nets that must be dropped, and a Ctrl-Z with text after it.
struct RandomNetlist {
  std::string netlist;
  std::string wire_list;  // the expected lines after the header comment
  int listed = 0;         // the nets in the wire list

  explicit RandomNetlist(unsigned seed) {
    unsigned state = seed;
    auto next = [&state](unsigned n) {
      state = state * 1664525u + 1013904223u;
      return (state >> 8) % n;
    };
    const std::string eol = next(2) ? "\r\n" : "\n";
    netlist = "generated netlist" + eol + "NETS" + eol + eol;
    const int nets = 1 + static_cast<int>(next(40));
    for (int k = 0; k < nets; ++k) {
      const std::string name = "N" + std::to_string(next(30)) + (next(4) ? "" : "/X");
      std::vector<std::string> nodes;
      const int count = 1 + static_cast<int>(next(9));
      for (int i = 0; i < count; ++i)
        nodes.push_back((next(2) ? "U" : "R") + std::to_string(next(200)) + "/" +
                        std::to_string(1 + next(64)));
      const bool terminated = next(8) != 0;
      netlist += name + "=";
      for (std::size_t i = 0; i < nodes.size(); ++i) {
        netlist += std::string(1 + next(3), ' ') + nodes[i];
        // A line break after a node, never after the last: a ";" that
        // begins a node line is a node, not the terminator.
        if (i + 1 < nodes.size() && next(4) == 0) netlist += eol + (next(3) == 0 ? eol : "") + " ";
      }
      netlist += terminated ? " ;" + eol : eol;
      if (next(5) == 0) netlist += eol;
      if (!terminated) continue;
      ++listed;
      for (std::size_t i = 0; i < nodes.size(); i += 2) {
        char line[256];
        auto wire = [](std::string node) {
          for (char& c : node) c = c == '/' ? '-' : c;
          return node;
        };
        if (i + 1 < nodes.size())
          std::snprintf(line, sizeof line, "  %-23s %-19s %-20s  \r\n", i == 0 ? name.c_str() : "",
                        wire(nodes[i]).c_str(), wire(nodes[i + 1]).c_str());
        else
          std::snprintf(line, sizeof line, "  %-23s %-19s \r\n", i == 0 ? name.c_str() : "",
                        wire(nodes[i]).c_str());
        wire_list += line;
      }
    }
    if (next(3) == 0) netlist += "\x1aLATE= A/1 ;" + eol;
  }
};

TEST_F(FenmarkCli, RandomNetlistsConvertAsAnIndependentWriterSays) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    RandomNetlist random(seed);
    WriteFile(dir_ / "random.alt", random.netlist);
    RunResult converting = Run({"random.alt"});
    ASSERT_EQ(0, converting.status) << converting.out << converting.err;
    const std::string converted = ReadFile(dir_ / "random.wrl");
    ASSERT_EQ(kHeader + random.wire_list, converted);
    // Read back by brax, the list compared with itself has no body.
    RunResult r = testsupport::RunTool(Brax(), {"random.wrl", "random.wrl", "self.rep"}, dir_.path());
    ASSERT_EQ(0, r.status) << r.out << r.err;
    EXPECT_EQ(ReportHeader("random.wrl", random.listed, "random.wrl", random.listed) +
                  testsupport::kNoDifferenceEnd,
              MaskStamp(ReadFile(dir_ / "self.rep")));
  }
}

TEST_F(FenmarkCli, OneArgumentReplacesOnlyAWireListThatFenmarkWrote) {
  WriteFile(dir_ / "board.alt", kNetlist);
  const std::string refused =
      "Can't open output file \n: board.wrl exists and was not written by fenmark; it is left as "
      "it is (name the wire list as the second argument to replace it)\n";
  const struct {
    const char* reason;
    std::string earlier;  // the file of the wire list's name before the run
    std::vector<std::string> args;
    int status;
    std::string err;
  } rows[] = {
      {"the layout's own wire list", "% layout wire list\r\n  GND  U1-7\r\n", {"board.alt"}, 2, refused},
      {"an empty file", "", {"board.alt"}, 2, refused},
      {"the header comment further down", "\r\n" + kHeader, {"board.alt"}, 2, refused},
      {"the header comment without its last blank",
       "% Fenmark converter   Orcad netlist to PCAD wire list\r\n", {"board.alt"}, 2, refused},
      {"the three-argument form names the wire list from the netlist too",
       "% layout wire list\r\n", {"board.alt", "a", "b"}, 2, refused},
      {"a wire list that fenmark wrote", kHeader + "  OLD  X-1\r\n", {"board.alt"}, 0, ""},
      {"one written with LF line ends", "% Fenmark converter   Orcad netlist to PCAD wire list \n",
       {"board.alt"}, 0, ""},
      {"two arguments: the named file is replaced", "% layout wire list\r\n",
       {"board.alt", "board.wrl"}, 0, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.reason);
    WriteFile(dir_ / "board.wrl", row.earlier);
    RunResult r = Run(row.args);
    EXPECT_EQ(row.status, r.status);
    EXPECT_EQ(row.err, r.err);
    EXPECT_EQ(row.status == 0 ? kWireList : row.earlier, ReadFile(dir_ / "board.wrl"));
    EXPECT_EQ(row.status == 0 ? kBanner + Saved("board.wrl") : kBanner, r.out);
  }
  // Nothing of that name: written as ever.
  std::remove((dir_ / "board.wrl").c_str());
  EXPECT_EQ(0, Run({"board.alt"}).status);
  EXPECT_EQ(kWireList, ReadFile(dir_ / "board.wrl"));
}

TEST_F(FenmarkCli, WarningsNameTheNetlistAndLineAndChangeNoOutputByte) {
  const std::string wide(24, 'W');
  WriteFile(dir_ / "wide.alt", "title\nNETS\n\nOK= A/1 B/2 ;\n" + wide + "= C/3\n D/4 E/5 ;\n" +
                                   std::string(30, 'V') + "= ;\n" + std::string(23, 'X') + "= F/6 ;\n");
  RunResult r = Run({"wide.alt", "wide.wrl"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(kBanner + Saved("wide.wrl"), r.out);
  // A net without nodes writes no line, and a name of 23 fills its column exactly.
  EXPECT_EQ("Warning: wide.alt:5: net name " + wide +
                " is 24 characters wide, wider than its column of 23; its nodes are out of their "
                "columns\n",
            r.err);
  // clang-format off
  EXPECT_EQ(kHeader +
            "  OK                      A-1                 B-2                   \r\n"
            "  " + wide + " C-3                 D-4                   \r\n"
            "                          E-5                 \r\n"
            "  XXXXXXXXXXXXXXXXXXXXXXX F-6                 \r\n",
            ReadFile(dir_ / "wide.wrl"));
  // clang-format on

  WriteFile(dir_ / "kicad.net", "(export (version D)\n  (nets\n    (net (code 1) (name GND))))\n");
  r = Run({"kicad.net", "kicad.wrl"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(kBanner + Saved("kicad.wrl"), r.out);
  EXPECT_EQ("Warning: kicad.net: no line NETS found; the wire list holds no nets\n"
            "Warning: kicad.net looks like a KiCad netlist, not an Orcad netlist; wrl-import "
            "converts it\n",
            r.err);
  EXPECT_EQ(kHeader, ReadFile(dir_ / "kicad.wrl"));
}

}  // namespace
