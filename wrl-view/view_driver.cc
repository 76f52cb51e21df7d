#include "view_driver.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "board.h"
#include "diff_document.h"
#include "page_data.h"
#include "page_writer.h"
#include "view_io.h"
#include "view_options.h"

namespace wrl_view {

namespace {

int Fail(const std::string& text) {
  std::fflush(stdout);
  std::fprintf(stderr, "wrl-view: %s\n", text.c_str());
  return kExitFailure;
}

/// The whole of file `name`; false with the reason when it cannot be read.
bool ReadWhole(const std::string& name, FileIdentity* identity, std::string* text,
               std::string* error) {
  const bool standard_input = name == "-";
  std::FILE* file =
      standard_input ? OpenStandardInput(identity, error) : OpenInputFile(name, identity, error);
  if (file == nullptr) return false;
  auto close = [file, standard_input] {
    if (!standard_input) std::fclose(file);
  };
  FileByteSource source(file);
  char buffer[1 << 16];
  for (;;) {
    const long got = source.Read(buffer, sizeof buffer);
    if (got < 0) {
      *error = source.ErrorText();
      close();
      return false;
    }
    if (got == 0) break;
    text->append(buffer, static_cast<std::size_t>(got));
  }
  close();
  return true;
}

/// Writes `text` to `name`, replacing an earlier file only once it is complete.
bool WriteWhole(const std::string& name, const std::string& text, std::string* error) {
  BlockWriter out;
  if (!out.Open(name) || (out.Put(text), !out.Commit())) {
    *error = out.error();
    return false;
  }
  return true;
}

}  // namespace

int RunWrlView(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const ViewCommandLine command = ParseViewCommandLine(args);
  if (command.help) {
    std::fputs(kHelp, stdout);
    return kExitWritten;
  }
  if (command.version) {
    std::printf("wrl-view %s\n", CORVANE_VERSION);
    return kExitWritten;
  }
  if (!command.fault.empty()) {
    std::fprintf(stderr, "wrl-view: %s\n%s", command.fault.c_str(), kUsage);
    return kExitCommandLine;
  }

  // Neither output may stand over an input or the other output.
  struct Named {
    const std::string& name;
    const char* what;
  };
  const Named inputs[] = {{command.document, "the document"}, {command.board, "the board"}};
  const Named outputs[] = {{command.page, "the page"}, {command.svg, "the drawing"}};
  for (const Named& out : outputs) {
    if (out.name.empty()) continue;
    FileIdentity out_id;
    if (!IdentifyFile(out.name, &out_id)) continue;
    for (const Named& in : inputs) {
      FileIdentity in_id;
      if (!in.name.empty() && in.name != "-" && IdentifyFile(in.name, &in_id) &&
          out_id.SameFileAs(in_id))
        return Fail(out.name + ": " + out.what + " would be written over " + in.what + " " +
                    in.name + "; it is left as it is");
    }
  }
  if (!command.page.empty() && !command.svg.empty()) {
    FileIdentity a, b;
    if (command.page == command.svg ||
        (IdentifyFile(command.page, &a) && IdentifyFile(command.svg, &b) && a.SameFileAs(b)))
      return Fail(command.svg + ": the page and the drawing cannot be one file");
  }

  FileIdentity identity;
  std::string text, error;
  if (!ReadWhole(command.document, &identity, &text, &error))
    return Fail("can't read " + command.document + ": " + error);
  DiffDocument doc;
  if (!ParseDiffDocument(text, &doc, &error)) return Fail(command.document + ": " + error);
  std::string().swap(text);

  std::unique_ptr<Board> board;
  if (!command.board.empty()) {
    if (!ReadWhole(command.board, &identity, &text, &error))
      return Fail("can't read " + command.board + ": " + error);
    board.reset(new Board);
    long line = 0;
    if (!ReadBoard(text, board.get(), &line, &error))
      return Fail(command.board + ":" + std::to_string(line) + ": " + error);
    std::string().swap(text);
  }

  const PageData data = BuildPageData(doc, board.get(), command.board, command.board_list);
  if (!command.page.empty() && !WriteWhole(command.page, BuildPage(data), &error))
    return Fail("can't write " + command.page + ": " + error);
  if (!command.svg.empty() && !WriteWhole(command.svg, BoardSvg(data), &error))
    return Fail("can't write " + command.svg + ": " + error);
  return kExitWritten;
}

}  // namespace wrl_view
