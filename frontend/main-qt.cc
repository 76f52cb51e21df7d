// Corvane4 on Qt: the application object, the main form and its message loop.
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QSocketNotifier>
#include <exception>

#include "form-qt.h"

namespace {

int quit_pipe[2] = {-1, -1};

void AskToQuit(int) {
  const char byte = 1;
  if (write(quit_pipe[1], &byte, 1) < 0) {
  }
}

/// SIGINT, SIGTERM and SIGHUP end the message loop rather than the process,
/// so that the window's end stops a run that goes on: the run's programs are
/// a process group of their own, which the terminal's signals do not reach.
void QuitOnSignals(QApplication* app) {
  if (pipe(quit_pipe) != 0) return;
  auto* notifier = new QSocketNotifier(quit_pipe[0], QSocketNotifier::Read, app);
  QObject::connect(notifier, &QSocketNotifier::activated, app, &QApplication::quit);
  struct sigaction action = {};
  action.sa_handler = AskToQuit;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QuitOnSignals(&app);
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
