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
  // filter as "*.prs|*.prs" pairs or a Qt filter ("Preset (*.prs)").
  virtual void openFileName(QWidget* parent, const QString& caption,
                            const QString& filter, Done done) = 0;
  // The name chosen in a save dialog; the dialog itself asks nothing about
  // an existing file (saveFileAs does, about the name that is written).
  virtual void saveFileName(QWidget* parent, const QString& caption,
                            const QString& filter, const QString& defaultSuffix,
                            Done done) = 0;
  // Asks whether the existing file `path` may be replaced; done(true) for
  // yes. The system's version is a question box.
  virtual void confirmOverwrite(QWidget* parent, const QString& path,
                                std::function<void(bool replace)> done);
};

FileDialogs& fileDialogs();

// The save dialog of a file the program names itself: the chosen name goes
// through finalName (an extension added, its case changed), and when a file
// of that final name exists the user is asked about it; "no" shows the save
// dialog again. done receives the final name, or an empty text when the
// user cancelled.
void saveFileAs(QWidget* parent, const QString& caption, const QString& filter,
                const QString& defaultSuffix,
                std::function<QString(const QString& chosen)> finalName,
                FileDialogs::Done done);
// Installs d (not owned); null restores the system dialogs.
void setFileDialogs(FileDialogs* d);

// "*.prs|*.prs|*.txt|*.txt" -> "*.prs (*.prs);;*.txt (*.txt)"; Qt filters pass.
QString toQtFilter(const QString& filter);

}  // namespace platform
