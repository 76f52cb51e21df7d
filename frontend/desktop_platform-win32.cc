// Windows: the script is corvan.bat, started with _spawnlp in mode _P_WAIT,
// which runs it through the command interpreter; the report is opened with
// ShellExecuteA. The spawn call joins its arguments with blanks and hands
// them to the interpreter unquoted, so a name that needs it is quoted here,
// and a name that quoting cannot make safe is not handed over at all.
#include "desktop_platform.h"

#include <process.h>
#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "interpreter_quoting.h"

namespace corvane4 {

const char kPathSeparators[] = "\\:";
const char kScriptName[] = "corvan.bat";

namespace {

class BatchScriptRunner : public ScriptRunner {
 public:
  ScriptOutcome RunAndWait(const std::vector<std::string>& args) override {
    ScriptOutcome outcome;
    outcome.script = kScriptName;
    std::vector<std::string> quoted(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (!QuoteForInterpreter(args[i], &quoted[i])) {
        outcome.kind = ScriptOutcome::Kind::NameRefused;
        outcome.detail = args[i];
        return outcome;
      }
    }
    const char* name = kScriptName;
    errno = 0;
    std::intptr_t result = -1;
    switch (quoted.size()) {
      case 0:
        result = _spawnlp(_P_WAIT, name, name, nullptr);
        break;
      case 1:
        result = _spawnlp(_P_WAIT, name, name, quoted[0].c_str(), nullptr);
        break;
      case 2:
        result = _spawnlp(_P_WAIT, name, name, quoted[0].c_str(), quoted[1].c_str(), nullptr);
        break;
      default:
        result = _spawnlp(_P_WAIT, name, name, quoted[0].c_str(), quoted[1].c_str(),
                          quoted[2].c_str(), nullptr);
        break;
    }
    if (result == -1 && errno != 0) {
      outcome.kind = ScriptOutcome::Kind::NotStarted;
      outcome.detail = errno == ENOENT ? "it is neither in the current folder nor along PATH"
                                       : std::strerror(errno);
      return outcome;
    }
    outcome.status = static_cast<int>(result);
    return outcome;
  }
};

class ShellDocumentOpener : public DocumentOpener {
 public:
  explicit ShellDocumentOpener(HWND owner) : owner_(owner) {}
  void Open(const std::string& document, const std::string& working_dir) override {
    ShellExecuteA(owner_, "open", document.c_str(), nullptr, working_dir.c_str(), SW_RESTORE);
  }

 private:
  HWND owner_;
};

}  // namespace

std::unique_ptr<ScriptRunner> MakeScriptRunner() { return std::make_unique<BatchScriptRunner>(); }

std::unique_ptr<DocumentOpener> MakeDocumentOpener(unsigned long long owner) {
  return std::make_unique<ShellDocumentOpener>(reinterpret_cast<HWND>(static_cast<UINT_PTR>(owner)));
}

}  // namespace corvane4
