// Draws the main window into a PNG file: the picture in the README.
// Usage: corvane4_screenshot FILE.png
#include <QApplication>
#include <QPixmap>
#include <cstdio>

#include "form-qt.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: corvane4_screenshot FILE.png\n");
    return 2;
  }
  QApplication app(argc, argv);
  corvane4::InstallFontSubstitutes();
  corvane4::QtForm form;
  form.show();
  app.processEvents();
  if (!form.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
