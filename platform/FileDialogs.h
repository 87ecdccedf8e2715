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
  // Asks before overwriting an existing file.
  virtual void saveFileName(QWidget* parent, const QString& caption,
                            const QString& filter, const QString& defaultSuffix,
                            Done done) = 0;
};

FileDialogs& fileDialogs();
// Installs d (not owned); null restores the system dialogs.
void setFileDialogs(FileDialogs* d);

// "*.prs|*.prs|*.txt|*.txt" -> "*.prs (*.prs);;*.txt (*.txt)"; Qt filters pass.
QString toQtFilter(const QString& filter);

}  // namespace platform
