#pragma once
// Open and save file names. The dialog is shown without a nested event loop:
// the continuation receives the chosen name, or an empty text when the user
// cancelled. Tests install a fake that answers at once.
#include <QString>
#include <functional>

class QWidget;

namespace platform {

// Where the dialogs open: every open and save dialog opens in folder(), the
// current folder of the file dialogs. At start that is the process's
// current folder (the one the program was started in). A file chosen in an
// open dialog makes its folder current. After a save dialog (saveFileAs: a
// file saved or the dialog cancelled), when the device's parameter block
// has been read and on disconnect, the program's folder (the one its
// executable is in) is made current again (makeProgramFolderCurrent). A
// cancelled open dialog, and the folders a user went through in any
// dialog, change nothing.
class FileDialogs {
 public:
  using Done = std::function<void(const QString& fileName)>;
  virtual ~FileDialogs() = default;

  // The program's open dialog: it opens in folder(), and the folder of the
  // file chosen becomes current.
  void open(QWidget* parent, const QString& caption, const QString& filter, Done done);
  // The folder the next dialog opens in: the folder made current last, or
  // the process's current folder when none was (at start and after
  // makeProgramFolderCurrent). A folder that no longer exists gives the
  // nearest one above it that does.
  QString folder() const;
  // path's folder becomes current (a file chosen in an open dialog).
  void noteFile(const QString& path);
  // The process's current folder is current again.
  void forgetFolder() { folder_.clear(); }

  // filter as "*.prs|*.prs" pairs or a Qt filter ("Preset (*.prs)"); the
  // dialog shows `folder`.
  virtual void openFileName(QWidget* parent, const QString& caption,
                            const QString& filter, const QString& folder, Done done) = 0;
  // The name chosen in a save dialog; the dialog itself asks nothing about
  // an existing file (saveFileAs does, about the name that is written).
  virtual void saveFileName(QWidget* parent, const QString& caption,
                            const QString& filter, const QString& defaultSuffix,
                            const QString& folder, Done done) = 0;
  // Asks whether the existing file `path` may be replaced; done(true) for
  // yes. The system's version is a question box.
  virtual void confirmOverwrite(QWidget* parent, const QString& path,
                                std::function<void(bool replace)> done);

 private:
  QString folder_;  // empty: the process's current folder
};

FileDialogs& fileDialogs();

// The save dialog of a file the program names itself: the chosen name goes
// through finalName (an extension added, its case changed), and when a file
// of that final name exists the user is asked about it; "no" shows the save
// dialog again, in that file's folder. done receives the final name, or an
// empty text when the user cancelled. It opens in fileDialogs().folder();
// afterwards (after done), saved or cancelled, the program's folder is made
// current again.
void saveFileAs(QWidget* parent, const QString& caption, const QString& filter,
                const QString& defaultSuffix,
                std::function<QString(const QString& chosen)> finalName,
                FileDialogs::Done done);
// The program's folder becomes the process's current folder and the folder
// the next file dialog opens in.
void makeProgramFolderCurrent();
// A path given on a program's command line, made absolute against the
// folder the program was started in (empty stays empty). Programs that
// build windows resolve their paths with it as they read the command line:
// makeProgramFolderCurrent may make another folder current later, and a
// relative path would then point into the program's folder.
QString pathFromCommandLine(const char* arg);
// Installs d (not owned); null restores the system dialogs.
void setFileDialogs(FileDialogs* d);

// "*.prs|*.prs|*.txt|*.txt" -> "*.prs (*.prs);;*.txt (*.txt)"; Qt filters pass.
QString toQtFilter(const QString& filter);

}  // namespace platform
