#include "form-qt.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <exception>
#include <vector>

#include "background_run.h"
#include "desktop_platform.h"

namespace corvane4 {

namespace {

QString FromLocal(const std::string& text) { return QString::fromLocal8Bit(text.c_str()); }
std::string ToLocal(const QString& text) { return text.toLocal8Bit().toStdString(); }

/// "Orcad NetList " with "*.net;*.alt" as Qt writes a filter entry. Qt's
/// patterns heed letter case where the file system does, so each pattern
/// comes in upper case too, as the script takes both.
QString QtFilter(const FilterSpec& filter) {
  const QString given = QString::fromLatin1(filter.patterns);
  if (given == "*.*") return QString::fromLatin1(filter.shown) + " (*)";  // with or without a dot
  QStringList patterns;
  for (const QString& pattern : given.split(';')) {
    patterns << pattern;
    if (pattern.toUpper() != pattern) patterns << pattern.toUpper();
  }
  return QString::fromLatin1(filter.shown) + " (" + patterns.join(' ') + ")";
}

}  // namespace

QIcon ProgramIcon() { return QIcon(QStringLiteral(":/corvane4/corvane4.png")); }

QFont MakeFont(const FontSpec& item) {
  QFont font(QString::fromLatin1(item.name));
  font.setPixelSize(item.pixel_height);
  font.setBold(item.bold);
  return font;
}

void InstallFontSubstitutes() {
  QFont::insertSubstitutions("MS Sans Serif", {"Microsoft Sans Serif", "Liberation Sans", "Arimo"});
  QFont::insertSubstitutions("Arial", {"Liberation Sans", "Arimo"});
}

QtFileOpenDialog::QtFileOpenDialog(QWidget* parent) : dialog_(parent) {
  QStringList filters;
  for (int i = 0; i < kFilterCount; ++i) filters << QtFilter(kFilters[i]);
  dialog_.setNameFilters(filters);
  dialog_.setFileMode(QFileDialog::AnyFile);  // neither the file nor its path must exist
  dialog_.setAcceptMode(QFileDialog::AcceptOpen);
  dialog_.setWindowModality(Qt::WindowModal);
}

bool QtFileOpenDialog::Execute(int filter_index) {
  if (filter_index >= 1 && filter_index <= kFilterCount)
    dialog_.selectNameFilter(QtFilter(kFilters[filter_index - 1]));
  if (!file_name_.empty()) dialog_.selectFile(FromLocal(file_name_));
  if (dialog_.exec() != QDialog::Accepted || dialog_.selectedFiles().isEmpty()) return false;
  const QString chosen = QDir::toNativeSeparators(dialog_.selectedFiles().first());
  file_name_ = ToLocal(chosen);
  // The dialog does not keep the current folder: it moves to the chosen file's.
  QDir::setCurrent(QFileInfo(chosen).absolutePath());
  return true;
}

QtForm::QtForm(FileOpenDialog* dialog, ScriptRunner* runner, DocumentOpener* opener)
    : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName("Form1");
  setWindowTitle(QString::fromLatin1(kMainForm.caption));
  setWindowIcon(ProgramIcon());
  setFixedSize(kMainForm.client_width, kMainForm.client_height);
  setFont(MakeFont(kMainForm.font));
  setBackgroundRole(QPalette::Button);  // the button-face colour
  setAutoFillBackground(true);
  setAttribute(Qt::WA_DeleteOnClose, false);

  if (dialog == nullptr) {
    own_dialog_ = std::make_unique<QtFileOpenDialog>(this);
    dialog = own_dialog_.get();
  }
  if (runner == nullptr) {
    // The run's end comes back as a call queued to this window; one queued
    // to a window that is gone is dropped.
    own_runner_ = std::make_unique<BackgroundScriptRunner>(
        [] { return MakeScriptProcess(); },
        [this](std::function<void()> task) {
          QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
        });
    runner = own_runner_.get();
  }
  if (opener == nullptr) {
    own_opener_ = MakeDocumentOpener(static_cast<unsigned long long>(winId()));
    opener = own_opener_.get();
  }
  form_ = std::make_unique<TForm1>(this, dialog, runner, opener, kPathSeparators);

  std::vector<QWidget*> tab_chain(static_cast<std::size_t>(kControlCount), nullptr);
  int tab_count = 0;
  for (int i = 0; i < kControlCount; ++i) {
    QWidget* widget = MakeControl(kControls[i]);
    controls_[kControls[i].id] = widget;
    if (kControls[i].tab_order >= 0) {
      tab_chain[static_cast<std::size_t>(kControls[i].tab_order)] = widget;
      tab_count = std::max(tab_count, kControls[i].tab_order + 1);
    }
  }
  LayOut();
  for (int i = 0; i + 1 < tab_count; ++i)
    setTabOrder(tab_chain[static_cast<std::size_t>(i)], tab_chain[static_cast<std::size_t>(i) + 1]);
  if (tab_count > 0) tab_chain[0]->setFocus();
}

QtForm::~QtForm() {
  // A run that goes on is stopped and waited for while the window still is.
  own_runner_.reset();
}

void QtForm::LayOut() {
  const FormLayout layout =
      LayOutForm([this](int i) { return controls_.at(kControls[i].id)->sizeHint().width(); });
  for (int i = 0; i < kControlCount; ++i) {
    const Placement& at = layout.controls[static_cast<std::size_t>(i)];
    controls_.at(kControls[i].id)->setGeometry(at.left, at.top, at.width, at.height);
  }
  setFixedSize(layout.client_width, layout.client_height);
}

QWidget* QtForm::MakeControl(const ControlSpec& item) {
  QWidget* widget = nullptr;
  const QString text = QString::fromLatin1(item.text);
  switch (item.kind) {
    case ControlKind::Label:
      widget = new QLabel(text, this);
      break;
    case ControlKind::Edit: {
      auto* edit = new QLineEdit(text, this);
      // Set before the change signal is joined: the initial text is no change.
      if (item.event == FormEvent::Edit3Change)
        connect(edit, &QLineEdit::textChanged, this, [this] { Dispatch(FormEvent::Edit3Change); });
      else if (item.event != FormEvent::None)
        double_clicks_[edit] = item.event;
      edit->installEventFilter(this);
      widget = edit;
      break;
    }
    case ControlKind::Button: {
      auto* button = new QPushButton(text, this);
      button->setAutoDefault(false);  // Enter presses no button
      button->setDefault(false);
      const FormEvent event = item.event;
      connect(button, &QPushButton::clicked, this, [this, event] { Dispatch(event); });
      widget = button;
      break;
    }
    case ControlKind::CheckBox: {
      auto* box = new QCheckBox(text, this);
      box->setChecked(item.checked);
      widget = box;
      break;
    }
  }
  widget->setObjectName(QString::fromLatin1(item.name));
  if (item.kind != ControlKind::CheckBox) widget->setFont(MakeFont(item.font));
  widget->setFocusPolicy(item.tab_order >= 0 ? Qt::StrongFocus : Qt::NoFocus);
  return widget;
}

bool QtForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    auto found = double_clicks_.find(watched);
    if (found != double_clicks_.end()) {
      Dispatch(found->second);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void QtForm::showEvent(QShowEvent* event) {
  if (!placed_) {
    // Centred on the whole desktop, all monitors together; a window larger
    // than the desktop goes to its top left corner.
    placed_ = true;
    QRect desktop;
    for (QScreen* screen : QGuiApplication::screens()) desktop |= screen->geometry();
    QRect frame = frameGeometry();
    QPoint at = desktop.topLeft();
    if (frame.width() <= desktop.width() && frame.height() <= desktop.height())
      at = desktop.center() - QPoint(frame.width() / 2, frame.height() / 2);
    move(at);
  }
  QWidget::showEvent(event);
}

void QtForm::closeEvent(QCloseEvent* event) {
  bool can_close = true;
  form_->FormCloseQuery(&can_close);
  if (can_close)
    event->accept();
  else
    event->ignore();
}

void QtForm::Dispatch(FormEvent event) {
  try {
    RunHandler(form_.get(), event);
  } catch (const std::exception& e) {
    QMessageBox::critical(this, windowTitle(), QString::fromLocal8Bit(e.what()));
  }
}

std::string QtForm::Text(Control control) const {
  QWidget* widget = controls_.at(control);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return ToLocal(edit->text());
  if (auto* label = qobject_cast<QLabel*>(widget)) return ToLocal(label->text());
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return ToLocal(button->text());
  return std::string();
}

void QtForm::SetText(Control control, const std::string& text) {
  QWidget* widget = controls_.at(control);
  if (auto* edit = qobject_cast<QLineEdit*>(widget))
    edit->setText(FromLocal(text));
  else if (auto* label = qobject_cast<QLabel*>(widget))
    label->setText(FromLocal(text));
  else if (auto* button = qobject_cast<QAbstractButton*>(widget))
    button->setText(FromLocal(text));
}

void QtForm::SetFocus(Control control) { controls_.at(control)->setFocus(Qt::OtherFocusReason); }

bool QtForm::Checked(Control control) const {
  auto* box = qobject_cast<QCheckBox*>(controls_.at(control));
  return box != nullptr && box->isChecked();
}

void QtForm::SetEnabled(Control control, bool enabled) {
  controls_.at(control)->setEnabled(enabled);
}

void QtForm::SetBusy(bool busy) {
  if (busy)
    setCursor(Qt::BusyCursor);
  else
    unsetCursor();
}

void QtForm::CloseWindow() { close(); }

bool QtForm::Ask(const std::string& question) {
  QMessageBox box(QMessageBox::Question, windowTitle(), FromLocal(question),
                  QMessageBox::Yes | QMessageBox::No, this);
  box.setDefaultButton(QMessageBox::No);
  box.setObjectName("StopQuestion");
  return box.exec() == QMessageBox::Yes;
}

void QtForm::ShowMessage(const std::string& text) {
  QMessageBox box(QMessageBox::Critical, windowTitle(), FromLocal(text), QMessageBox::Ok, this);
  box.setObjectName("RunFailedMessage");
  box.exec();
}

}  // namespace corvane4
