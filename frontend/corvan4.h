// The front end's main form, free of any window toolkit: its four fields, its
// five handlers, and the interfaces through which it reaches the outside.
#ifndef CORVANE4_CORVAN4_H_
#define CORVANE4_CORVAN4_H_

#include <string>
#include <vector>

namespace corvane4 {

/// The controls that the handlers read or write.
enum class Control { Label1, Label2, Label3, Edit1, Edit2, Edit3, Button1, CheckBox1, Button2 };

/// The window's controls as the handlers see them.
class FormControls {
 public:
  virtual ~FormControls() = default;
  virtual std::string Text(Control control) const = 0;
  virtual void SetText(Control control, const std::string& text) = 0;
  virtual void SetFocus(Control control) = 0;
  virtual bool Checked(Control control) const = 0;
  /// Closes the main window, which ends the program.
  virtual void CloseWindow() = 0;
  /// Shows `text` in a message box owned by the window, and waits until the
  /// user has closed it.
  virtual void ShowMessage(const std::string& text) = 0;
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
  };
  Kind kind = Kind::Ended;
  std::string script;  ///< the script's name, as the messages give it
  int status = 0;
  /// Ended, Signalled: the last lines of the script's error stream where the
  /// platform collects them (else empty).
  std::string detail;

  bool Succeeded() const { return kind == Kind::Ended && status == 0; }
};

/// The last `count` lines of `text`, without the line end of the last one.
std::string LastLines(const std::string& text, int count);

/// What the window tells the user about a run that did not succeed.
std::string FailureMessage(const ScriptOutcome& outcome);

/// Starts the comparison script with `args` and returns when it has ended.
class ScriptRunner {
 public:
  virtual ~ScriptRunner() = default;
  virtual ScriptOutcome RunAndWait(const std::vector<std::string>& args) = 0;
};

/// Has the desktop show `document` in its associated viewer, looked for
/// from `working_dir` (empty: no folder given).
class DocumentOpener {
 public:
  virtual ~DocumentOpener() = default;
  virtual void Open(const std::string& document, const std::string& working_dir) = 0;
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

/// The handler that a control's event runs.
enum class FormEvent { None, Edit1DblClick, Edit2DblClick, Edit3Change, Button1Click, Button2Click };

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
  void Button2Click();   ///< close the window

  // The form's state; an empty string means that no value is set.
  std::string NetlistBase;
  std::string WireListBase;
  std::string ReportName;
  std::string NetlistDir;

 private:
  FormControls* controls_;
  FileOpenDialog* dialog_;
  ScriptRunner* runner_;
  DocumentOpener* opener_;
  const char* separators_;
};

}  // namespace corvane4

#endif  // CORVANE4_CORVAN4_H_
