#pragma once
// Open and save file names. The dialog is shown without a nested event loop:
// the continuation receives the chosen name, or an empty text when the user
// cancelled. Tests install a fake that answers at once.
#include <QString>
#include <functional>

class QWidget;

namespace platform {

class FileDialogs {
 public:
  using Done = std::function<void(const QString& fileName)>;
  virtual ~FileDialogs() = default;

  // The program's open dialog: it opens in lastFolder(), and the folder of
  // the file chosen becomes the next one.
  void open(QWidget* parent, const QString& caption, const QString& filter, Done done);
  // The folder of the last file opened or saved through these dialogs in
  // this run; empty (the process's current folder) before the first.
  QString lastFolder() const { return lastFolder_; }
  // A file opened or saved: its folder is where the next dialog opens.
  void noteFile(const QString& path);

  // filter as "*.prs|*.prs" pairs or a Qt filter ("Preset (*.prs)"); the
  // dialog shows `folder` (empty: the current folder).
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
  QString lastFolder_;
};

FileDialogs& fileDialogs();

// The save dialog of a file the program names itself: the chosen name goes
// through finalName (an extension added, its case changed), and when a file
// of that final name exists the user is asked about it; "no" shows the save
// dialog again. done receives the final name, or an empty text when the
// user cancelled. It opens in the folder of the last file opened or saved,
// and the final name's folder becomes the next one.
void saveFileAs(QWidget* parent, const QString& caption, const QString& filter,
                const QString& defaultSuffix,
                std::function<QString(const QString& chosen)> finalName,
                FileDialogs::Done done);
// Installs d (not owned); null restores the system dialogs.
void setFileDialogs(FileDialogs* d);

// "*.prs|*.prs|*.txt|*.txt" -> "*.prs (*.prs);;*.txt (*.txt)"; Qt filters pass.
QString toQtFilter(const QString& filter);

}  // namespace platform
