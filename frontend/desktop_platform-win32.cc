// Windows: the script is corvan.bat, run by the command interpreter that
// COMSPEC names ("/s /c", the script and the names); the report is opened
// with ShellExecuteA. The interpreter splits its command line at blanks and
// acts on some characters, so a name that needs it is quoted here, and a name
// that quoting cannot make safe is not handed over at all. The interpreter
// starts suspended and joins a job object before it runs: a stop, the
// script's end and the window's end (the job is closed) end every program of
// the run.
#include "desktop_platform.h"

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "interpreter_quoting.h"

namespace corvane4 {

const char kPathSeparators[] = "\\:";
const char kScriptName[] = "corvan.bat";

namespace {

bool IsFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string CurrentFolder() {
  std::vector<char> buffer(MAX_PATH + 1);
  DWORD n = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
  if (n >= buffer.size()) {
    buffer.resize(n + 1);
    n = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
  }
  std::string folder(buffer.data(), n < buffer.size() ? n : 0);
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder;
}

/// The script in the current folder, else in the first folder of PATH that
/// holds it; empty when there is none.
std::string FindScript() {
  if (IsFile(kScriptName)) return CurrentFolder() + kScriptName;
  const char* path = std::getenv("PATH");
  const std::string dirs = path != nullptr ? path : "";
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(';', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (dir.size() >= 2 && dir.front() == '"' && dir.back() == '"')
      dir = dir.substr(1, dir.size() - 2);
    if (!dir.empty()) {
      if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
      if (IsFile(dir + kScriptName)) return dir + kScriptName;
    }
    start = end + 1;
  }
  return std::string();
}

std::string SystemText(DWORD error) {
  char* text = nullptr;
  const DWORD n = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message =
      n > 0 && text != nullptr ? std::string(text, n) : "error " + std::to_string(error);
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == '.' || message.back() == ' '))
    message.pop_back();
  return message;
}

/// Waits up to `ms` milliseconds until no process of `job` is left.
void WaitForJob(HANDLE job, DWORD ms) {
  for (DWORD waited = 0;; waited += 20) {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info;
    std::memset(&info, 0, sizeof info);
    if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &info, sizeof info,
                                   nullptr) ||
        info.ActiveProcesses == 0 || waited >= ms)
      return;
    Sleep(20);
  }
}

class BatchScriptProcess : public ScriptProcess {
 public:
  ScriptOutcome Run(const std::vector<std::string>& args) override {
    ScriptOutcome outcome;
    outcome.script = kScriptName;
    outcome.folder = CurrentFolder();
    std::string names;
    for (const std::string& arg : args) {
      std::string quoted;
      if (!QuoteForInterpreter(arg, &quoted)) {
        outcome.kind = ScriptOutcome::Kind::NameRefused;
        outcome.detail = arg;
        return outcome;
      }
      names += " " + quoted;
    }
    const std::string script = FindScript();
    if (script.empty())
      return NotStarted(outcome, "it is neither in the current folder nor along PATH");
    const char* comspec = std::getenv("COMSPEC");
    if (comspec == nullptr || *comspec == '\0') return NotStarted(outcome, "COMSPEC is not set");
    // "/s": the interpreter takes off the outer quotes and keeps the rest.
    std::string command =
        std::string("\"") + comspec + "\" /s /c \"\"" + script + "\"" + names + "\"";
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');

    std::unique_lock<std::mutex> lock(mutex_);
    if (stop_) {
      outcome.kind = ScriptOutcome::Kind::Stopped;
      return outcome;
    }
    job_ = CreateJobObjectA(nullptr, nullptr);
    if (job_ != nullptr) {
      JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits;
      std::memset(&limits, 0, sizeof limits);
      limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
      SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }
    STARTUPINFOA startup;
    std::memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info;
    std::memset(&info, 0, sizeof info);
    if (!CreateProcessA(comspec, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                        nullptr, &startup, &info)) {
      const DWORD error = GetLastError();
      CloseJob();
      return NotStarted(outcome, SystemText(error));
    }
    // Where the job cannot take it (a job of our own that allows none), a
    // stop ends the interpreter alone.
    if (job_ != nullptr && !AssignProcessToJobObject(job_, info.hProcess)) CloseJob();
    process_ = info.hProcess;
    ResumeThread(info.hThread);
    CloseHandle(info.hThread);
    lock.unlock();

    WaitForSingleObject(info.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(info.hProcess, &status);
    lock.lock();
    const bool stopped = stop_;
    HANDLE job = job_;
    job_ = nullptr;
    process_ = nullptr;
    lock.unlock();
    // What the script left running ends with the run.
    if (job != nullptr) {
      TerminateJobObject(job, 1);
      WaitForJob(job, 3000);
      CloseHandle(job);
    }
    CloseHandle(info.hProcess);
    if (stopped) {
      outcome.kind = ScriptOutcome::Kind::Stopped;
      return outcome;
    }
    outcome.status = static_cast<int>(status);
    return outcome;
  }

  void Stop() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stop_) return;
    stop_ = true;
    if (job_ != nullptr)
      TerminateJobObject(job_, 1);
    else if (process_ != nullptr)
      TerminateProcess(process_, 1);
  }

 private:
  static ScriptOutcome NotStarted(ScriptOutcome outcome, const std::string& reason) {
    outcome.kind = ScriptOutcome::Kind::NotStarted;
    outcome.detail = reason;
    return outcome;
  }
  void CloseJob() {
    if (job_ != nullptr) CloseHandle(job_);
    job_ = nullptr;
  }

  std::mutex mutex_;
  bool stop_ = false;
  HANDLE job_ = nullptr;
  HANDLE process_ = nullptr;
};

/// Why ShellExecuteA could not open a document, from its result.
std::string ShellFailure(INT_PTR result) {
  switch (result) {
    case 0:
    case SE_ERR_OOM:
      return "the system is out of memory or resources";
    case ERROR_FILE_NOT_FOUND:
      return "the file is not there";
    case ERROR_PATH_NOT_FOUND:
      return "its folder is not there";
    case ERROR_BAD_FORMAT:
      return "the program associated with it is not a valid program";
    case SE_ERR_ACCESSDENIED:
      return "access is denied";
    case SE_ERR_SHARE:
      return "it is in use by another program";
    case SE_ERR_ASSOCINCOMPLETE:
      return "the association of its file type is incomplete";
    case SE_ERR_DDETIMEOUT:
    case SE_ERR_DDEFAIL:
    case SE_ERR_DDEBUSY:
      return "the program associated with it did not answer";
    case SE_ERR_NOASSOC:
      return "there is no program to open it (none is associated with its file type)";
    case SE_ERR_DLLNOTFOUND:
      return "a library needed to open it is missing";
    default:
      return "the shell could not open it (error " + std::to_string(result) + ")";
  }
}

class ShellDocumentOpener : public DocumentOpener {
 public:
  explicit ShellDocumentOpener(HWND owner) : owner_(owner) {}
  bool Open(const std::string& document, const std::string& working_dir,
            std::string* why) override {
    const INT_PTR result = reinterpret_cast<INT_PTR>(
        ShellExecuteA(owner_, "open", document.c_str(), nullptr, working_dir.c_str(), SW_RESTORE));
    if (result > 32) return true;
    *why = ShellFailure(result);
    return false;
  }

 private:
  HWND owner_;
};

}  // namespace

std::unique_ptr<ScriptProcess> MakeScriptProcess() {
  return std::make_unique<BatchScriptProcess>();
}

std::unique_ptr<DocumentOpener> MakeDocumentOpener(unsigned long long owner) {
  return std::make_unique<ShellDocumentOpener>(
      reinterpret_cast<HWND>(static_cast<UINT_PTR>(owner)));
}

}  // namespace corvane4
