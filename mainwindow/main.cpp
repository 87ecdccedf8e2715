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
  if (ok) return rc;
  // The windows could not be built: the error is on screen; the program
  // ends when the user has closed it.
  app.exec();
  return 1;
}
