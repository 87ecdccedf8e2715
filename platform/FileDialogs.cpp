#include "platform/FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

namespace platform {

QString toQtFilter(const QString& filter) {
  if (!filter.contains('|')) return filter;
  const QStringList parts = filter.split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2)
    out << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
  return out.join(";;");
}

namespace {
class SystemDialogs : public FileDialogs {
 public:
  void openFileName(QWidget* parent, const QString& caption, const QString& filter,
                    Done done) override {
    auto* d = new QFileDialog(parent, caption, QString(), toQtFilter(filter));
    d->setAcceptMode(QFileDialog::AcceptOpen);
    d->setFileMode(QFileDialog::ExistingFile);
    run(d, std::move(done));
  }
  void saveFileName(QWidget* parent, const QString& caption, const QString& filter,
                    const QString& defaultSuffix, Done done) override {
    auto* d = new QFileDialog(parent, caption, QString(), toQtFilter(filter));
    d->setAcceptMode(QFileDialog::AcceptSave);
    d->setFileMode(QFileDialog::AnyFile);
    d->setDefaultSuffix(defaultSuffix);
    // The name written may differ from the one chosen: saveFileAs asks.
    d->setOption(QFileDialog::DontConfirmOverwrite, true);
    run(d, std::move(done));
  }

 private:
  static void run(QFileDialog* d, Done done) {
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setModal(true);
    QObject::connect(d, &QDialog::finished, d, [d, done](int result) {
      QString name;
      if (result == QDialog::Accepted && !d->selectedFiles().isEmpty())
        name = d->selectedFiles().first();
      if (done) done(name);
    });
    d->open();
  }
};

SystemDialogs gSystem;
FileDialogs* gCurrentDialogs = nullptr;
}  // namespace

void FileDialogs::confirmOverwrite(QWidget* parent, const QString& path, std::function<void(bool)> done) {
  auto* box = new QMessageBox(QMessageBox::Warning, QObject::tr("Confirm Save As"),
                              QObject::tr("%1 already exists.\nDo you want to replace it?")
                                  .arg(QDir::toNativeSeparators(path)),
                              QMessageBox::Yes | QMessageBox::No, parent);
  box->setDefaultButton(QMessageBox::No);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(true);
  QObject::connect(box, &QMessageBox::finished, box, [box, done](int) {
    if (done) done(box->clickedButton() == box->button(QMessageBox::Yes));
  });
  box->open();
}

FileDialogs& fileDialogs() { return gCurrentDialogs ? *gCurrentDialogs : gSystem; }
void setFileDialogs(FileDialogs* d) { gCurrentDialogs = d; }

void saveFileAs(QWidget* parent, const QString& caption, const QString& filter, const QString& defaultSuffix,
                std::function<QString(const QString&)> finalName, FileDialogs::Done done) {
  fileDialogs().saveFileName(
      parent, caption, filter, defaultSuffix,
      [parent, caption, filter, defaultSuffix, finalName, done](const QString& chosen) {
        if (chosen.isEmpty()) {
          if (done) done(QString());
          return;
        }
        const QString path = finalName ? finalName(chosen) : chosen;
        if (!QFileInfo::exists(path)) {
          if (done) done(path);
          return;
        }
        fileDialogs().confirmOverwrite(parent, path, [=](bool replace) {
          if (replace) {
            if (done) done(path);
          } else {
            saveFileAs(parent, caption, filter, defaultSuffix, finalName, done);
          }
        });
      });
}

}  // namespace platform
