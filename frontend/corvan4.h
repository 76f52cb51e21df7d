// The front end's main form, free of any window toolkit: its four fields, its
// five handlers, and the interfaces through which it reaches the outside.
#ifndef CORVANE4_CORVAN4_H_
#define CORVANE4_CORVAN4_H_

#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace corvane4 {

/// The controls that the handlers read or write.
/// `Status` is the line below the buttons that tells of a run going on.
enum class Control {
  Label1,
  Label2,
  Label3,
  Edit1,
  Edit2,
  Edit3,
  Button1,
  CheckBox1,
  Button2,
  Status
};

/// The window's controls as the handlers see them.
class FormControls {
 public:
  virtual ~FormControls() = default;
  virtual std::string Text(Control control) const = 0;
  virtual void SetText(Control control, const std::string& text) = 0;
  virtual void SetFocus(Control control) = 0;
  virtual bool Checked(Control control) const = 0;
  virtual void SetEnabled(Control control, bool enabled) = 0;
  /// The busy pointer over the window while a run goes on, or the usual one.
  virtual void SetBusy(bool busy) = 0;
  /// Asks the window to close, as its caption bar's close button does: the
  /// window then asks the form (`FormCloseQuery`) and closes, which ends the
  /// program.
  virtual void CloseWindow() = 0;
  /// Shows `text` in a message box owned by the window, and waits until the
  /// user has closed it.
  virtual void ShowMessage(const std::string& text) = 0;
  /// Asks `question` in a box owned by the window with the answers Yes and No
  /// (No the default); true for Yes.
  virtual bool Ask(const std::string& question) = 0;
};

/// The file open dialog. One object serves both picks: it keeps the full
/// name of the last chosen file and offers it at the next pick.
class FileOpenDialog {
 public:
  virtual ~FileOpenDialog() = default;
  /// Shows the dialog with the filter entry `filter_index` (from 1) chosen.
  /// True when the user picked a file; `FileName()` is then its full name.
  virtual bool Execute(int filter_index) = 0;
  virtual std::string FileName() const = 0;
};

/// How a run of the comparison script went.
struct ScriptOutcome {
  enum class Kind {
    Ended,        ///< the script ran and ended with `status`
    Signalled,    ///< the script was stopped by signal `status`
    NotStarted,   ///< the script could not be started, for the reason `detail`
    NameRefused,  ///< the name `detail` cannot reach the script intact
    Stopped,      ///< the window stopped the run
  };
  Kind kind = Kind::Ended;
  std::string script;  ///< the script's name, as the messages give it
  int status = 0;
  /// Ended, Signalled: the last lines of the script's error stream where the
  /// platform collects them (else empty).
  std::string detail;
  /// The folder the script ran in, with its final separator.
  std::string folder;
  /// When the run started, in seconds of the system clock.
  std::time_t started = 0;

  bool Succeeded() const { return kind == Kind::Ended && status == 0; }
};

/// The last `count` lines of `text`, without the line end of the last one.
std::string LastLines(const std::string& text, int count);

/// What the window tells the user about a run that did not succeed.
std::string FailureMessage(const ScriptOutcome& outcome);

/// What the window tells the user when the desktop cannot show `document`
/// (a name relative to `folder`, the run's folder) for the reason `why`.
std::string NotOpenedMessage(const std::string& document, const std::string& folder,
                             const std::string& why);

/// Starts the comparison script, one run at a time, without holding up the
/// window: the window's thread goes on serving its events while it runs.
class ScriptRunner {
 public:
  using Ended = std::function<void(const ScriptOutcome&)>;
  virtual ~ScriptRunner() = default;
  /// Starts the script with `args` in the current folder. `ended` is called
  /// once, on the window's thread, when the run is over: the script has
  /// ended (or could not start), and no program that it started goes on.
  virtual void Start(const std::vector<std::string>& args, Ended ended) = 0;
  /// Ends the run that goes on: the script and every program it started.
  /// `ended` follows, with the kind Stopped.
  virtual void Stop() = 0;
};

/// Has the desktop show `document` in its associated viewer, looked for
/// from `working_dir` (empty: no folder given), without waiting for it.
class DocumentOpener {
 public:
  virtual ~DocumentOpener() = default;
  /// False, with the reason in `why`, when nothing could be started to show
  /// the document.
  virtual bool Open(const std::string& document, const std::string& working_dir,
                    std::string* why) = 0;
};

/// The report name used when the report box is empty or untouched.
extern const char kDefaultReportName[];

/// The characters before the first "."; empty when there is none or the text
/// begins with it.
std::string BaseName(const std::string& text);

/// The text without leading and trailing characters of code 32 or below.
std::string TrimControls(const std::string& text);

/// Splits a full file name after the last of `separators`: the directory
/// part keeps that character, the file name part is the rest.
void SplitFileName(const std::string& full, const char* separators, std::string* dir,
                   std::string* name);

/// The page that may stand beside the report `report`: its name with the
/// extension of its last component (from its last ".") replaced by ".html",
/// or ".html" added where it has none. Empty for an empty name or one that
/// ends a folder.
std::string PageName(const std::string& report, const char* separators);

/// `name` as found from `folder` (which ends in a separator): `name` itself
/// where it is absolute or names a drive, else the two joined.
std::string InFolder(const std::string& folder, const std::string& name, const char* separators);

/// True when `path` is a regular file last modified in the second `since`
/// or later.
bool WrittenSince(const std::string& path, std::time_t since);

/// The handler that a control's event runs.
enum class FormEvent {
  None,
  Edit1DblClick,
  Edit2DblClick,
  Edit3Change,
  Button1Click,
  Button2Click
};

class TForm1;

/// Runs the handler that `event` names on `form`.
void RunHandler(TForm1* form, FormEvent event);

/// The main form: what each event does, on the four fields below.
class TForm1 {
 public:
  /// `separators` are the characters that end a folder in a file name.
  TForm1(FormControls* controls, FileOpenDialog* dialog, ScriptRunner* runner,
         DocumentOpener* opener, const char* separators);

  void Edit1DblClick();  ///< pick the netlist
  void Edit2DblClick();  ///< pick the wire list
  void Edit3Change();    ///< keep the report name
  /// The comparison run; the report view after a run that succeeded, a
  /// message after one that did not.
  void Button1Click();
  void Button2Click();  ///< close the window
  /// The window is about to close (Exit, its caption bar, its system menu):
  /// `can_close` tells whether it may. During a run it asks whether to stop
  /// the run; if so the run is stopped and the window closes once it is over.
  void FormCloseQuery(bool* can_close);
  bool Running() const { return running_; }

  // The form's state; an empty string means that no value is set.
  std::string NetlistBase;
  std::string WireListBase;
  std::string ReportName;
  std::string NetlistDir;

 private:
  /// The run's end, on the window's thread.
  void RunEnded(const ScriptOutcome& outcome);
  /// The window back as it is between runs.
  void EndRun();
  /// Shows the page of the run where it wrote one, else the report.
  void ShowReport(const ScriptOutcome& outcome);
  /// A run that ends while a dialog of the form is open waits until it is
  /// closed.
  void EnterModal() { ++modal_; }
  void LeaveModal();

  FormControls* controls_;
  FileOpenDialog* dialog_;
  ScriptRunner* runner_;
  DocumentOpener* opener_;
  const char* separators_;
  bool running_ = false;
  bool closing_ = false;  ///< the window closes once the run is over
  int modal_ = 0;
  bool ended_while_modal_ = false;
  ScriptOutcome pending_;
  // What this run was told: later edits of the boxes or picks do not change
  // which report it shows.
  std::string run_report_;
  std::string run_dir_;
};

/// The status line's texts.
extern const char kRunningText[];
extern const char kStoppingText[];
/// The question before a run is stopped.
extern const char kStopQuestion[];

}  // namespace corvane4

#endif  // CORVANE4_CORVAN4_H_
