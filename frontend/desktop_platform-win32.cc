// Windows: the script is corvan.bat, started with _spawnlp in mode _P_WAIT,
// which runs it through the command interpreter; the report is opened with
// ShellExecuteA. The spawn call joins its arguments with blanks and hands
// them to the interpreter unquoted, so each name is quoted here, and a name
// that quoting cannot make safe is not handed over at all.
#include "desktop_platform.h"

#include <process.h>
#include <windows.h>

#include <string>
#include <vector>

namespace corvane4 {

const char kPathSeparators[] = "\\:";

namespace {

const char kScriptName[] = "corvan.bat";

class BatchScriptRunner : public ScriptRunner {
 public:
  void RunAndWait(const std::vector<std::string>& args) override {
    std::vector<std::string> quoted(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (!QuoteForInterpreter(args[i], &quoted[i])) return;  // as a failed start
    }
    const char* name = kScriptName;
    switch (quoted.size()) {
      case 0:
        _spawnlp(_P_WAIT, name, name, nullptr);
        break;
      case 1:
        _spawnlp(_P_WAIT, name, name, quoted[0].c_str(), nullptr);
        break;
      case 2:
        _spawnlp(_P_WAIT, name, name, quoted[0].c_str(), quoted[1].c_str(), nullptr);
        break;
      default:
        _spawnlp(_P_WAIT, name, name, quoted[0].c_str(), quoted[1].c_str(), quoted[2].c_str(),
                 nullptr);
        break;
    }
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

// Inside double quotes the interpreter takes none of & | < > ^ and blanks as
// its own. A double quote would end the quoting and a % is expanded even
// inside it; such a name, or one holding a control character, cannot pass.
bool QuoteForInterpreter(const std::string& name, std::string* quoted) {
  for (char c : name) {
    if (c == '"' || c == '%' || static_cast<unsigned char>(c) < 32) return false;
  }
  *quoted = "\"" + name + "\"";
  return true;
}

std::unique_ptr<ScriptRunner> MakeScriptRunner() { return std::make_unique<BatchScriptRunner>(); }

std::unique_ptr<DocumentOpener> MakeDocumentOpener(unsigned long long owner) {
  return std::make_unique<ShellDocumentOpener>(reinterpret_cast<HWND>(static_cast<UINT_PTR>(owner)));
}

}  // namespace corvane4
