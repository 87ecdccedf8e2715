// The editor's program entry: the application, the windows (main window
// first), the message loop.
#include <QString>
#include <exception>

#include "mainwindow/FMain.h"
#include "mainwindow/Forms.h"
#include "platform/Application.h"

int main(int argc, char** argv) {
  platform::Application app(argc, argv);
  app.setApplicationName(TfmMain::ProgramCaption());
  app.setApplicationDisplayName(app.applicationName());
  int rc = 0;
  const bool ok = platform::guarded([&] {
    AppForms windows;
    windows.fmMain->show();
    rc = app.exec();
  });
  return ok ? rc : 1;
}
