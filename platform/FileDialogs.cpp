#include "platform/FileDialogs.h"

#include <QFileDialog>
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

FileDialogs& fileDialogs() { return gCurrentDialogs ? *gCurrentDialogs : gSystem; }
void setFileDialogs(FileDialogs* d) { gCurrentDialogs = d; }

}  // namespace platform
