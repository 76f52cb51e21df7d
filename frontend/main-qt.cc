// Corvane4 on Qt: the application object, the main form and its message loop.
#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "form-qt.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  try {
    corvane4::InstallFontSubstitutes();
    corvane4::QtForm form;
    form.show();
    app.exec();
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, "Corvane 1.0", QString::fromLocal8Bit(e.what()));
  }
  return 0;
}
