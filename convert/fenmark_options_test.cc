// The options of the fenmark command line: the whole text on both streams,
// the status, and which files exist afterwards, for each command line.
#include <gtest/gtest.h>

#include <algorithm>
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
    "Options come before the file names; -- ends them (a file named -x: ./-x or -- -x).\n"
    "  --help               show this text and exit\n"
    "  --version            show the program's name and version and exit\n";
const std::string kNetlist = "NETS\r\n\r\nN1= U1/1 U2/3 ;\r\n";
const std::string kWireList =
    "% Fenmark converter   Orcad netlist to PCAD wire list \r\n\r\n\r\n"
    "  N1                      U1-1                U2-3                  \r\n";
const std::string kNoInput = "Can't open input file \n: No such file or directory\n";

std::string Fenmark() { return testsupport::EnvOr("FENMARK_EXE", DEFAULT_FENMARK_EXE); }
std::string Saved(const std::string& name) { return "\n... Wire List saved as " + name + " \n"; }

TEST(FenmarkOptions, CommandLineTable) {
  struct Row {
    const char* reason;
    std::vector<std::string> args;
    std::string out;
    std::string err;
    int status;
    std::vector<std::string> written;  ///< wire lists the run leaves
  };
  const Row rows[] = {
      {"help", {"--help"}, kHelp, "", 0, {}},
      {"help wins over the files", {"--help", "a.alt"}, kHelp, "", 0, {}},
      {"version", {"--version"}, "fenmark " EXPECTED_VERSION "\n", "", 0, {}},
      {"help and version", {"--version", "--help"}, kHelp, "", 0, {}},
      {"unknown option", {"-x", "a.alt"}, kBanner + kOptionsUsage, "Unknown option -x\n", 1, {}},
      {"names are exact", {"--Version"}, kBanner + kOptionsUsage, "Unknown option --Version\n", 1,
       {}},
      {"a fault wins over help", {"--help", "--bogus"}, kBanner + kOptionsUsage,
       "Unknown option --bogus\n", 1, {}},
      {"-- ends the options", {"--", "-x.alt"}, kBanner + Saved("-x.wrl"), "", 0, {"-x.wrl"}},
      {"a dashed name through ./", {"./-x.alt", "out.wrl"}, kBanner + Saved("out.wrl"), "", 0,
       {"out.wrl"}},
      {"-- then an option's name is a file", {"--", "--help"}, kBanner, kNoInput, 1, {}},
      {"options after the netlist are file names", {"a.alt", "--help"},
       kBanner + Saved("--help"), "", 0, {"--help"}},
      {"a lone - is a file name", {"-"}, kBanner, kNoInput, 1, {}},
      {"no file after --", {"--"}, kBanner + " Usage : Fenmark FileName[.alt] <output.wrl>\n", "",
       1, {}},
      {"no option: as always", {"a.alt"}, kBanner + Saved("a.wrl"), "", 0, {"a.wrl"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    TempDir dir;
    WriteFile(dir / "a.alt", kNetlist);
    WriteFile(dir / "-x.alt", kNetlist);
    RunResult r = testsupport::RunTool(Fenmark(), row.args, dir.path());
    EXPECT_EQ(row.status, r.status);
    EXPECT_EQ(row.out, r.out);
    EXPECT_EQ(row.err, r.err);
    std::vector<std::string> present;
    for (const char* name : {"a.wrl", "-x.wrl", "out.wrl", "--help", "net.wrl"})
      if (Exists(dir / name)) present.push_back(name);
    std::vector<std::string> expected = row.written;
    std::sort(present.begin(), present.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, present);
    for (const std::string& name : row.written) EXPECT_EQ(kWireList, ReadFile(dir / name));
  }
}

}  // namespace
