// The wrl-import command line, run as a user runs it: console texts on both
// streams, exit statuses, and which files exist afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "testsupport/cli_harness.h"
#include "testsupport/test_text.h"

namespace {

using testsupport::Exists;
using testsupport::MaskStamp;
using testsupport::ReadFile;
using testsupport::RunResult;
using testsupport::TempDir;
using testsupport::WriteFile;

const std::string kBanner = "Wrl-import  ver 1.0  KiCad or IPC-D-356 netlist to PCAD wire list \n";
const std::string kKicadHeader = "% Wrl-import converter   KiCad netlist to PCAD wire list \r\n\r\n\r\n";
const std::string kNetlist =
    "(export (version D)\r\n (nets\r\n  (net (code 1) (name N1)\r\n"
    "   (node (ref U1) (pin 1)) (node (ref U2) (pin 3)) (node (ref R5) (pin 2)))))\r\n";
// clang-format off
const std::string kWireList = kKicadHeader +
    "  N1                      U1-1                U2-3                  \r\n"
    "                          R5-2                \r\n";
// clang-format on

std::string Tool() { return testsupport::EnvOr("WRL_IMPORT_EXE", DEFAULT_WRL_IMPORT_EXE); }
std::string Brax() { return testsupport::EnvOr("BRAX_EXE", DEFAULT_BRAX_EXE); }
std::string Saved(const std::string& name) { return "\n... Wire List saved as " + name + " \n"; }
std::string TestData(const std::string& name) {
  return std::string(WRL_IMPORT_TESTDATA) + "/" + name;
}

class WrlImportCli : public testing::Test {
 protected:
  RunResult Run(const std::vector<std::string>& args) {
    return testsupport::RunTool(Tool(), args, dir_.path());
  }
  TempDir dir_;
};

TEST_F(WrlImportCli, NamingTable) {
  ASSERT_EQ(0, mkdir((dir_ / "pcb").c_str(), 0755));
  WriteFile(dir_ / "pcb/board.rev.net", kNetlist);
  WriteFile(dir_ / "a.net", kNetlist);
  struct Row {
    const char* reason;
    std::vector<std::string> args;
    std::string wire_list;
  };
  const Row rows[] = {
      {"one argument: stem and .wrl in the current folder", {"pcb/board.rev.net"}, "board.rev.wrl"},
      {"two arguments: the second unchanged", {"a.net", "out"}, "out"},
      {"three arguments: the second is ignored", {"a.net", "out3.wrl", "x"}, "a.wrl"},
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

TEST_F(WrlImportCli, WarningsTenOfAKindThenTheirCountOrNoneWhenQuiet) {
  // Twelve names that do not fit, and one IPC-D-356 alias that no record uses.
  std::string nets;
  for (int k = 1; k <= 12; ++k)
    nets += "  (net (name /a_long_hierarchical/sheet/N" + std::to_string(k) +
            ") (node (ref R" + std::to_string(k) + ") (pin 1)))\n";
  WriteFile(dir_ / "long.net", "(export (version D)\n (nets\n" + nets + "))\n");
  RunResult loud = Run({"long.net", "loud.wrl"});
  EXPECT_EQ(0, loud.status);
  // The codes differ by name; the lines before them are checked one by one.
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = loud.err.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(loud.err.substr(at, end - at));
  ASSERT_EQ(11u, lines.size()) << loud.err;
  for (int k = 1; k <= 10; ++k) {
    const std::string start = "Warning: long.net:" + std::to_string(k + 2) +
                              ": net name \"/a_long_hierarchical/sheet/N" + std::to_string(k) +
                              "\" written as \"/sheet/N" + std::to_string(k) + "~";
    EXPECT_EQ(start, lines[k - 1].substr(0, start.size()));
  }
  EXPECT_EQ("Warning: long.net: 2 more net names written in the shortened form not shown (12 in all)",
            lines[10]);
  for (const char* quiet : {"-q", "--quiet"}) {
    SCOPED_TRACE(quiet);
    RunResult r = Run({quiet, "long.net", "quiet.wrl"});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(kBanner + Saved("quiet.wrl"), r.out);
    EXPECT_EQ("", r.err);
    EXPECT_EQ(ReadFile(dir_ / "loud.wrl"), ReadFile(dir_ / "quiet.wrl"));
  }
  WriteFile(dir_ / "alias.d356",
            "P  NNAME1 NEVER_USED\r\nP  NNAMEm0001 USED_LONG_NAME\r\n"
            "327m0001            R1    -1          A01X   1000Y   1000\r\n"
            "327m0002            R2    -1          A01X   2000Y   1000\r\n999\r\n");
  RunResult ipc = Run({"alias.d356", "alias.wrl"});
  EXPECT_EQ(0, ipc.status);
  EXPECT_EQ("Warning: alias.d356:1: the alias NNAME1 (\"NEVER_USED\") is used by no record\n"
            "Warning: alias.d356:4: net \"m0002\" has the form of an alias, but no alias of "
            "that name is defined\n",
            ipc.err);
  EXPECT_EQ("% Wrl-import converter   IPC-D-356 netlist to PCAD wire list \r\n\r\n\r\n"
            "  USED_LONG_NAME          R1-1                \r\n"
            "  m0002                   R2-1                \r\n",
            ReadFile(dir_ / "alias.wrl"));
  RunResult quiet_ipc = Run({"-q", "alias.d356", "alias-q.wrl"});
  EXPECT_EQ("", quiet_ipc.err);
}

TEST_F(WrlImportCli, NoArgumentPrintsUsage) {
  RunResult r = Run({});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(kBanner + " Usage : wrl-import [options] FileName <output.wrl>\n", r.out);
  EXPECT_EQ("", r.err);
}

TEST_F(WrlImportCli, OptionsTable) {
  WriteFile(dir_ / "a.net", kNetlist);
  WriteFile(dir_ / "-x.net", kNetlist);
  const std::string help =
      "Usage: wrl-import [options] FileName <output.wrl>\n"
      "Converts a KiCad or IPC-D-356 netlist into a PCAD wire list (by default the netlist's stem and .wrl).\n"
      "FileName - reads the standard input; the wire list must then be named.\n"
      "Options may stand anywhere; -- ends them (a file named -x: ./-x or -- -x).\n"
      "  -q, --quiet          print no warnings\n"
      "  --help               show this text and exit\n"
      "  --version            show the program's version and the wire list format's, and exit\n";
  const std::string options_usage = " Usage : wrl-import [options] FileName <output.wrl>\n";
  const std::string needs_name =
      "Reading the standard input (-) needs the wire list's name after it\n";
  struct Row {
    const char* reason;
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
    const char* written;  // the wire list the run writes, or nullptr
    std::string input = "/dev/null";  // the standard input: a file of the folder or a path
    bool posix_only = false;          // a device or file that the Windows build has not
  };
  const Row rows[] = {
      {"--help", {"--help"}, 0, help, "", nullptr},
      {"--help wins over --version and the files", {"--version", "--help", "a.net"}, 0, help, "", nullptr},
      {"--version: the program's and the format's", {"--version"}, 0,
       "wrl-import " EXPECTED_VERSION " (wire list format 1.4)\n", "", nullptr},
      {"an unknown option", {"--bogus", "a.net"}, 1, kBanner + options_usage,
       "Unknown option --bogus\n", nullptr},
      {"an option after the file names", {"a.net", "out.wrl", "--help"}, 0, help, "", nullptr},
      {"an unknown option after a file name", {"a.net", "-q2"}, 1, kBanner + options_usage,
       "Unknown option -q2\n", nullptr},
      {"after --, an option's name is a file name", {"a.net", "--", "--help"}, 0,
       kBanner + Saved("--help"), "", "--help"},
      {"-- ends the options", {"--", "-x.net", "dash.wrl"}, 0, kBanner + Saved("dash.wrl"), "",
       "dash.wrl"},
      {"a name beginning with - given as ./-name", {"./-x.net"}, 0, kBanner + Saved("-x.wrl"), "",
       "-x.wrl"},
      {"-- alone leaves no file name", {"--"}, 1, kBanner + options_usage, "", nullptr},
      {"- reads the standard input", {"-", "in.wrl"}, 0, kBanner + Saved("in.wrl"), "", "in.wrl",
       "a.net"},
      {"- alone has no name to derive", {"-"}, 1, kBanner + options_usage, needs_name, nullptr,
       "a.net"},
      {"/dev/stdin is read as a pipe is", {"/dev/stdin", "in.wrl"}, 0, kBanner + Saved("in.wrl"),
       "", "in.wrl", "a.net", true},
      {"an endless device stops", {"-", "in.wrl"}, 3, kBanner,
       "Error processing file \n: -: neither a KiCad netlist nor an IPC-D-356 netlist\n", nullptr,
       "/dev/zero", true},
      {"a read error", {"/proc/self/mem", "in.wrl"}, 3, kBanner,
       "Error processing file \n: can't read /proc/self/mem: Input/output error\n", nullptr,
       "/dev/null", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    if (row.posix_only && testsupport::TargetIsWindows()) continue;
    const std::string input = row.input[0] == '/' ? row.input : dir_ / row.input;
    RunResult r = testsupport::RunToolWithInput(Tool(), row.args, dir_.path(), input);
    EXPECT_EQ(row.status, r.status);
    EXPECT_EQ(row.out, r.out);
    EXPECT_EQ(row.err, r.err);
    if (row.written != nullptr) {
      EXPECT_EQ(kWireList, ReadFile(dir_ / row.written));
      std::remove((dir_ / row.written).c_str());
    }
    EXPECT_FALSE(Exists(dir_ / "in.wrl"));
  }
  EXPECT_FALSE(Exists(dir_ / "a.wrl"));
  EXPECT_FALSE(Exists(dir_ / "-.wrl"));
}

TEST_F(WrlImportCli, PipesAreReadAsFilesAre) {
  struct Row {
    const char* reason;
    std::vector<std::string> args;
    bool as_stdin;
  };
  const Row rows[] = {
      {"- from a pipe", {"-", "in.wrl"}, true},
      {"/dev/stdin on a pipe", {"/dev/stdin", "in.wrl"}, true},
      {"a named pipe", {"board.fifo", "in.wrl"}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    if (testsupport::TargetIsWindows() && !row.as_stdin) continue;  // no named pipes there
    if (testsupport::TargetIsWindows() && row.args[0] == "/dev/stdin") continue;
    RunResult r = testsupport::RunToolWithPipe(Tool(), row.args, dir_.path(), dir_ / "board.fifo",
                                               kNetlist, row.as_stdin);
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(kBanner + Saved("in.wrl"), r.out);
    EXPECT_EQ("", r.err);
    EXPECT_EQ(kWireList, ReadFile(dir_ / "in.wrl"));
    std::remove((dir_ / "in.wrl").c_str());
  }
}

TEST_F(WrlImportCli, WarningsNameEachShortenedNetAndChangeNoByte) {
  WriteFile(dir_ / "long.net",
            "(export (version D) (nets\n (net (code 1) (name /mcu/usb/power/GPIO3_10)\n"
            "  (node (ref U1) (pin 12)))\n (net (code 2) (name \"\") (node (ref R5) (pin 2)))))\n");
  RunResult r = Run({"long.net"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(kBanner + Saved("long.wrl"), r.out);
  EXPECT_EQ(
      "Warning: long.net:2: net name \"/mcu/usb/power/GPIO3_10\" written as \"/power/GPIO3_10~7PVB\"\n"
      "Warning: long.net:4: net without a name written as \"~R5-2\"\n",
      r.err);
  // clang-format off
  EXPECT_EQ(kKicadHeader +
            "  /power/GPIO3_10~7PVB    U1-12               \r\n"
            "  ~R5-2                   R5-2                \r\n",
            ReadFile(dir_ / "long.wrl"));
  // clang-format on
}

TEST_F(WrlImportCli, FailureExits) {
  WriteFile(dir_ / "board.net", kNetlist);
  WriteFile(dir_ / "x.wrl", kNetlist);
  WriteFile(dir_ / "orcad.net", "title\r\nNETS\r\n\r\nN1= U1/1 ;\r\n");
  WriteFile(dir_ / "cut.net", kNetlist.substr(0, 60));
  WriteFile(dir_ / "cut.d356", "C  IPC-D-356\r\n327GND              R1    -2\r\n");
  WriteFile(dir_ / "kept.wrl", "an older wire list\r\n");
  WriteFile(dir_ / "kept.d356", "C  IPC-D-356\r\n999\r\n");
  ASSERT_EQ(0, mkdir((dir_ / "folder.net").c_str(), 0755));
  struct Row {
    const char* reason;
    std::vector<std::string> args;
    int status;
    std::string err;
    const char* absent;  // a wire list that must not exist afterwards
  };
  const Row rows[] = {
      {"a missing netlist", {"missing.net"}, 1,
       "Can't open input file \n: No such file or directory\n", "missing.wrl"},
      {"a folder is no netlist", {"folder.net"}, 1,
       std::string("Can't open input file \n: ") +
           (testsupport::TargetIsWindows() ? "Permission denied\n" : "Is a directory\n"),
       "folder.wrl"},
      {"a wire list in a missing folder", {"board.net", "no/such/out.wrl"}, 2,
       "Can't open output file \n: No such file or directory\n", "no"},
      {"wrl-import x.wrl derives x.wrl: the netlist itself", {"x.wrl"}, 2,
       "Can't open output file \n: x.wrl is the netlist x.wrl itself; it is left as it is\n", ""},
      {"an Orcad netlist is neither format: no wire list is made", {"orcad.net"}, 3,
       "Error processing file \n: orcad.net: neither a KiCad netlist nor an IPC-D-356 netlist\n",
       "orcad.wrl"},
      {"a truncated KiCad netlist: the wire list of this run goes", {"cut.net"}, 3,
       "Error processing file \n: cut.net:4: the file ends inside a list: 4 lists are still open\n",
       "cut.wrl"},
      {"a truncated IPC-D-356 file: an older wire list stays", {"cut.d356", "kept.wrl"}, 3,
       "Error processing file \n: cut.d356:2: the file ends without its 999 record\n", ""},
      {"one argument: a wire list of the layout's is left alone", {"kept.d356"}, 2,
       "Can't open output file \n: kept.wrl exists and was not written by wrl-import; it is left "
       "as it is (name the wire list as the second argument to replace it)\n", ""},
      {"three arguments derive the name as one does", {"kept.d356", "x", "y"}, 2,
       "Can't open output file \n: kept.wrl exists and was not written by wrl-import; it is left "
       "as it is (name the wire list as the second argument to replace it)\n", ""},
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
    EXPECT_EQ(kNetlist, ReadFile(dir_ / "board.net"));
    EXPECT_EQ(kNetlist, ReadFile(dir_ / "x.wrl"));
    EXPECT_EQ("an older wire list\r\n", ReadFile(dir_ / "kept.wrl"));
  }
  // An earlier list of its own is replaced.
  ASSERT_EQ(0, Run({"board.net"}).status);
  RunResult again = Run({"board.net"});
  EXPECT_EQ(0, again.status) << again.err;
  EXPECT_EQ(kWireList, ReadFile(dir_ / "board.wrl"));
}

TEST_F(WrlImportCli, WriteFailureIsAFailure) {
  if (!Exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  WriteFile(dir_ / "board.net", kNetlist);
  RunResult r = Run({"board.net", "/dev/full"});
  EXPECT_EQ(3, r.status);
  EXPECT_EQ(kBanner, r.out);
  EXPECT_EQ("Error processing file \n: can't write /dev/full: No space left on device\n", r.err);
}

TEST_F(WrlImportCli, BadInputsNeverLoseAFile) {
  struct Row {
    const char* reason;
    std::string netlist;
    int status;
    std::string err;
  };
  const Row rows[] = {
      {"binary garbage", testsupport::Garbage(11, 100000), 3,
       "Error processing file \n: bad.net: neither a KiCad netlist nor an IPC-D-356 netlist\n"},
      {"garbage after a KiCad start", "(export " + testsupport::Garbage(12, 1000), 3, ""},
      {"garbage after an IPC-D-356 start", "C  IPC\r\n" + testsupport::Garbage(13, 1000), 3, ""},
      {"a 10 MB symbol", "(export " + std::string(10 << 20, 'x'), 3,
       "Error processing file \n: bad.net:1: a string longer than 65536 characters\n"},
      {"a 10 MB IPC-D-356 line", "C  " + std::string(10 << 20, 'x') + "\n999\n", 0, ""},
      {"an empty file", "", 3,
       "Error processing file \n: bad.net: neither a KiCad netlist nor an IPC-D-356 netlist\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    WriteFile(dir_ / "bad.net", row.netlist);
    std::remove((dir_ / "bad.wrl").c_str());
    RunResult r = Run({"bad.net"});
    EXPECT_EQ(row.status, r.status);
    if (!row.err.empty()) {
      EXPECT_EQ(row.err, r.err);
    } else if (row.status != 0) {
      EXPECT_EQ(0u, r.err.find("Error processing file \n: bad.net:")) << r.err;
    }
    EXPECT_EQ(row.netlist, ReadFile(dir_ / "bad.net"));
    EXPECT_EQ(row.status == 0, Exists(dir_ / "bad.wrl"));
  }
}

TEST_F(WrlImportCli, RunKilledWhileWritingLeavesTheEarlierWireListWhole) {
  std::string netlist = "(export (version D)\r\n (nets\r\n";
  for (int k = 0; k < 100000; ++k)
    netlist += "  (net (code " + std::to_string(k) + ") (name NET" + std::to_string(k) +
               ") (node (ref U" + std::to_string(k) + ") (pin 1)) (node (ref R" +
               std::to_string(k) + ") (pin 2)))\r\n";
  netlist += "))\r\n";
  WriteFile(dir_ / "big.net", netlist);
  ASSERT_EQ(0, Run({"big.net", "whole.wrl"}).status);
  const std::string whole = ReadFile(dir_ / "whole.wrl");
  const std::string earlier = kKicadHeader + "earlier\r\n";
  WriteFile(dir_ / "big.wrl", earlier);
  EXPECT_TRUE(testsupport::RunToolKilledWhileWriting(Tool(), {"big.net"}, dir_.path(),
                                                     "big.wrl.*", 1 << 16));
  EXPECT_EQ(netlist, ReadFile(dir_ / "big.net"));
  EXPECT_EQ(earlier, ReadFile(dir_ / "big.wrl"));
  // The killed run's new file is left; the next run of the name removes it.
  const std::vector<std::string> listing = testsupport::FolderListing(dir_.path());
  ASSERT_EQ(4u, listing.size());  // big.net, big.wrl, big.wrl.PID-0.tmp, whole.wrl
  const std::string left = listing[2];
  ASSERT_EQ("big.wrl.", left.substr(0, 8));
  RunResult r = Run({"big.net"});
  ASSERT_EQ(0, r.status);
  EXPECT_EQ("Warning: removed " + left + ", left unfinished by a run that has ended\n", r.err);
  EXPECT_EQ(whole, ReadFile(dir_ / "big.wrl"));
  EXPECT_EQ((std::vector<std::string>{"big.net", "big.wrl", "whole.wrl"}),
            testsupport::FolderListing(dir_.path()));

  // A file-size limit reached part way: the message and status, not a kill,
  // and the earlier list stays whole.
  if (testsupport::TargetIsWindows()) return;  // a POSIX limit
  WriteFile(dir_ / "big.wrl", earlier);
  r = testsupport::RunTool("/bin/sh", {"-c", "ulimit -f 64; exec \"$0\" \"$@\"", Tool(), "big.net"},
                           dir_.path());
  EXPECT_EQ(3, r.status);
  EXPECT_EQ("Error processing file \n: can't write big.wrl: File too large\n", r.err);
  EXPECT_EQ(earlier, ReadFile(dir_ / "big.wrl"));
  EXPECT_EQ((std::vector<std::string>{"big.net", "big.wrl", "whole.wrl"}),
            testsupport::FolderListing(dir_.path()));
}

TEST_F(WrlImportCli, OneBoardInBothFormatsComparesWithoutABody) {
  WriteFile(dir_ / "board.net", ReadFile(TestData("board.kicad.net")));
  WriteFile(dir_ / "board.d356", ReadFile(TestData("board.d356")));
  ASSERT_EQ(0, Run({"board.net", "schematic.wrl"}).status);
  ASSERT_EQ(0, Run({"board.d356", "layout.wrl"}).status);
  RunResult r =
      testsupport::RunTool(Brax(), {"layout.wrl", "schematic.wrl", "board.rep"}, dir_.path());
  ASSERT_EQ(0, r.status);
  EXPECT_EQ(
      "Wire list compare:\r\n"
      "     File1 = layout.wrl  (5 nets)\r\n"
      "     File2 = schematic.wrl  (5 nets)\r\n"
      "\r\nInstructions follow to convert File1 to File2\r\n"
      " (+ means to add the node, - means delete it)\r\n"
      "----------------------------------------------\r\n\r\n"
      "\r\n\r\nEnd of compare : STAMP\r\n\r\n",
      MaskStamp(ReadFile(dir_ / "board.rep")));
}

}  // namespace
