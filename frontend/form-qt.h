// The Qt window of the main form: built from the form description, it shows
// the controls and forwards their events to TForm1.
#ifndef CORVANE4_FORM_QT_H_
#define CORVANE4_FORM_QT_H_

#include <QFileDialog>
#include <QIcon>
#include <QWidget>
#include <map>
#include <memory>

#include "corvan4.h"
#include "form_description.h"

class QCheckBox;

namespace corvane4 {

/// The file dialog on Qt: one dialog object that keeps the last chosen name.
/// It leaves the current folder at the chosen file's folder, as the form's
/// run relies on.
class QtFileOpenDialog : public FileOpenDialog {
 public:
  explicit QtFileOpenDialog(QWidget* parent);
  bool Execute(int filter_index) override;
  std::string FileName() const override { return file_name_; }
  QFileDialog* dialog() { return &dialog_; }

 private:
  QFileDialog dialog_;
  std::string file_name_;
};

class QtForm : public QWidget, public FormControls {
 public:
  /// `dialog`, `runner` and `opener` may be left null for the platform's own.
  QtForm(FileOpenDialog* dialog = nullptr, ScriptRunner* runner = nullptr,
         DocumentOpener* opener = nullptr);
  ~QtForm() override;

  // FormControls
  std::string Text(Control control) const override;
  void SetText(Control control, const std::string& text) override;
  void SetFocus(Control control) override;
  bool Checked(Control control) const override;
  void SetEnabled(Control control, bool enabled) override;
  void SetBusy(bool busy) override;
  void CloseWindow() override;
  void ShowMessage(const std::string& text) override;
  bool Ask(const std::string& question) override;

  TForm1& form() { return *form_; }
  QWidget* control(Control id) const { return controls_.at(id); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* MakeControl(const ControlSpec& item);
  /// Places the controls for the fonts at hand, and sizes the window.
  void LayOut();
  /// Runs a handler; an exception that escapes is shown in a message box.
  void Dispatch(FormEvent event);

  std::map<Control, QWidget*> controls_;
  std::map<QObject*, FormEvent> double_clicks_;
  std::unique_ptr<QtFileOpenDialog> own_dialog_;
  std::unique_ptr<ScriptRunner> own_runner_;
  std::unique_ptr<DocumentOpener> own_opener_;
  std::unique_ptr<TForm1> form_;
  bool placed_ = false;
};

/// The program's icon, 32 by 32 pixels, from the program's resources.
QIcon ProgramIcon();

/// The font of the description with the size in pixels as stored.
QFont MakeFont(const FontSpec& item);

/// Where fonts named in the description are missing, their metric-compatible
/// stand-ins are used.
void InstallFontSubstitutes();

}  // namespace corvane4

#endif  // CORVANE4_FORM_QT_H_
