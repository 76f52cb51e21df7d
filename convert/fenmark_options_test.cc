// The options of the fenmark command line: the whole text on both streams,
// the status, and which files exist afterwards, for each command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <string>
#include <vector>

#include "testsupport/cli_harness.h"

namespace {

using testsupport::Exists;
using testsupport::ReadFile;
using testsupport::RunResult;
using testsupport::TempDir;
using testsupport::WriteFile;

const std::string kBanner = "Fenmark  ver 1.4  Orcad netlist to PCAD wire list \n";
const std::string kOptionsUsage = " Usage : Fenmark [options] FileName[.alt] <output.wrl>\n";
const std::string kHelp =
    "Usage: fenmark [options] FileName[.alt] <output.wrl>\n"
    "Converts an Orcad netlist into a PCAD wire list (by default the netlist's stem and .wrl).\n"
    "FileName - reads the standard input; the wire list must then be named.\n"
    "Options may stand anywhere; -- ends them (a file named -x: ./-x or -- -x).\n"
    "  --help               show this text and exit\n"
    "  --version            show the program's version and the wire list format's, and exit\n";
const std::string kHeader = "% Fenmark converter   Orcad netlist to PCAD wire list \r\n\r\n\r\n";
const std::string kNetlist = "NETS\r\n\r\nN1= U1/1 U2/3 ;\r\n";
const std::string kWireList =
    kHeader + "  N1                      U1-1                U2-3                  \r\n";
const std::string kNoInput = "Can't open input file \n: No such file or directory\n";
const std::string kNeedsName =
    "Reading the standard input (-) needs the wire list's name after it\n";
const std::string kNoNets = ": no line NETS found; the wire list holds no nets\n";

std::string Fenmark() { return testsupport::EnvOr("FENMARK_EXE", DEFAULT_FENMARK_EXE); }
std::string Saved(const std::string& name) { return "\n... Wire List saved as " + name + " \n"; }
std::string Foreign(const std::string& name, const std::string& format,
                    const std::string& advice = "wrl-import converts it") {
  return "Warning: " + name + kNoNets + "Warning: " + name + " looks like " + format +
         ", not an Orcad netlist; " + advice + "\n";
}

TEST(FenmarkOptions, CommandLineTable) {
  struct Row {
    const char* reason;
    std::vector<std::string> args;
    std::string out;
    std::string err;
    int status;
    /// The wire lists the run leaves, with their bytes.
    std::vector<std::pair<std::string, std::string>> written;
    std::string input = "/dev/null";  ///< the standard input: a file of the folder or a path
    bool posix_only = false;          ///< not run against the Windows build under Wine
  };
  const std::string endless =
      "Error processing file \n: /dev/zero: a line runs past 1048576 bytes without a line feed: "
      "taken for an endless input\n";
  const Row rows[] = {
      {"help", {"--help"}, kHelp, "", 0, {}},
      {"help wins over the files", {"--help", "a.alt"}, kHelp, "", 0, {}},
      {"version: the program's and the format's", {"--version"},
       "fenmark " EXPECTED_VERSION " (wire list format 1.4)\n", "", 0, {}},
      {"help and version", {"--version", "--help"}, kHelp, "", 0, {}},
      {"unknown option", {"-x", "a.alt"}, kBanner + kOptionsUsage, "Unknown option -x\n", 1, {}},
      {"names are exact", {"--Version"}, kBanner + kOptionsUsage, "Unknown option --Version\n", 1,
       {}},
      {"a fault wins over help", {"--help", "--bogus"}, kBanner + kOptionsUsage,
       "Unknown option --bogus\n", 1, {}},
      {"an option after the files", {"a.alt", "out.wrl", "--help"}, kHelp, "", 0, {}},
      {"an unknown option after the netlist", {"a.alt", "-x"}, kBanner + kOptionsUsage,
       "Unknown option -x\n", 1, {}},
      {"-- ends the options", {"--", "-x.alt"}, kBanner + Saved("-x.wrl"), "", 0,
       {{"-x.wrl", kWireList}}},
      {"after --, an option's name is a wire list's", {"a.alt", "--", "--help"},
       kBanner + Saved("--help"), "", 0, {{"--help", kWireList}}},
      {"a dashed name through ./", {"./-x.alt", "out.wrl"}, kBanner + Saved("out.wrl"), "", 0,
       {{"out.wrl", kWireList}}},
      {"-- then an option's name is a file", {"--", "--help"}, kBanner, kNoInput, 1, {}},
      {"no file after --", {"--"}, kBanner + kOptionsUsage, "", 1, {}},
      {"no option: as always", {"a.alt"}, kBanner + Saved("a.wrl"), "", 0, {{"a.wrl", kWireList}}},
      {"three names: the second is ignored", {"a.alt", "out.wrl", "x"}, kBanner + Saved("a.wrl"),
       "", 0, {{"a.wrl", kWireList}}},
      {"- reads the standard input", {"-", "out.wrl"}, kBanner + Saved("out.wrl"), "", 0,
       {{"out.wrl", kWireList}}, "a.alt"},
      {"- after -- is the standard input too", {"--", "-", "out.wrl"}, kBanner + Saved("out.wrl"),
       "", 0, {{"out.wrl", kWireList}}, "a.alt"},
      {"- alone has no name to derive", {"-"}, kBanner + kOptionsUsage, kNeedsName, 1, {},
       "a.alt"},
      {"- with three names", {"-", "out.wrl", "x"}, kBanner + kOptionsUsage, kNeedsName, 1, {},
       "a.alt"},
      // (Wine gives a standard input redirected from a Unix file no identity.)
      {"the standard input is the named wire list", {"-", "a.alt"}, kBanner,
       "Can't open output file \n: a.alt is the netlist - itself; it is left as it is\n", 2, {},
       "a.alt", true},
      {"a KiCad netlist: said, and converted as the rules say", {"kicad.net", "out.wrl"},
       kBanner + Saved("out.wrl"), Foreign("kicad.net", "a KiCad netlist"), 0,
       {{"out.wrl", kHeader}}},
      {"an IPC-D-356 netlist", {"board.d356", "out.wrl"}, kBanner + Saved("out.wrl"),
       Foreign("board.d356", "an IPC-D-356 netlist"), 0, {{"out.wrl", kHeader}}},
      {"a wire list", {"layout.wrl", "out.wrl"}, kBanner + Saved("out.wrl"),
       Foreign("layout.wrl", "a wire list", "brax reads it as it is"), 0, {{"out.wrl", kHeader}}},
      {"a foreign format from the standard input", {"-", "out.wrl"}, kBanner + Saved("out.wrl"),
       Foreign("-", "a KiCad netlist"), 0, {{"out.wrl", kHeader}}, "kicad.net"},
      {"plain text is only without nets", {"plain.alt", "out.wrl"}, kBanner + Saved("out.wrl"),
       "Warning: plain.alt" + kNoNets, 0, {{"out.wrl", kHeader}}},
      {"an endless device stops", {"/dev/zero", "out.wrl"}, kBanner, endless, 3, {}, "/dev/null",
       true},
      {"an endless standard input stops", {"-", "out.wrl"}, kBanner,
       "Error processing file \n: -: a line runs past 1048576 bytes without a line feed: taken "
       "for an endless input\n",
       3, {}, "/dev/zero", true},
      {"a read error", {"/proc/self/mem", "out.wrl"}, kBanner,
       "Error processing file \n: can't read /proc/self/mem: Input/output error\n", 3, {},
       "/dev/null", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    if (row.posix_only && testsupport::TargetIsWindows()) continue;
    TempDir dir;
    WriteFile(dir / "a.alt", kNetlist);
    WriteFile(dir / "-x.alt", kNetlist);
    WriteFile(dir / "kicad.net", "(export (version D)\n  (nets\n    (net (code 1) (name GND))))\n");
    WriteFile(dir / "board.d356", "C  IPC-D-356 netlist\r\nP  JOB   BOARD\r\n317GND   R1  -2\r\n");
    WriteFile(dir / "layout.wrl", "\r\n  GND                     R1-2                R2-2\r\n");
    WriteFile(dir / "plain.alt", "  ordinary text\r\nwithout a net section\r\n");
    const std::string input = row.input[0] == '/' ? row.input : dir / row.input;
    RunResult r = testsupport::RunToolWithInput(Fenmark(), row.args, dir.path(), input);
    EXPECT_EQ(row.status, r.status);
    EXPECT_EQ(row.out, r.out);
    EXPECT_EQ(row.err, r.err);
    std::vector<std::string> present;
    for (const char* name : {"a.wrl", "-x.wrl", "out.wrl", "--help", "net.wrl", "-.wrl", "-"})
      if (Exists(dir / name)) present.push_back(name);
    std::vector<std::string> expected;
    for (const auto& file : row.written) expected.push_back(file.first);
    std::sort(present.begin(), present.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, present);
    for (const auto& file : row.written) EXPECT_EQ(file.second, ReadFile(dir / file.first));
    EXPECT_EQ(kNetlist, ReadFile(dir / "a.alt"));
  }
}

TEST(FenmarkOptions, PipesAreReadAsFilesAre) {
  struct Row {
    const char* reason;
    std::vector<std::string> args;
    bool as_stdin;
  };
  const Row rows[] = {
      {"- from a pipe", {"-", "out.wrl"}, true},
      {"a named pipe", {"board.fifo", "out.wrl"}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    if (testsupport::TargetIsWindows() && !row.as_stdin) continue;  // no named pipes there
    TempDir dir;
    RunResult r = testsupport::RunToolWithPipe(Fenmark(), row.args, dir.path(),
                                               dir / "board.fifo", kNetlist, row.as_stdin);
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(kBanner + Saved("out.wrl"), r.out);
    EXPECT_EQ("", r.err);
    EXPECT_EQ(kWireList, ReadFile(dir / "out.wrl"));
  }
}

}  // namespace
