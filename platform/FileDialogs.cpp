#include "platform/FileDialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QTreeView>
#include <algorithm>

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

// The detail view's date column as wide as the longest date it shows (the
// file system model writes the system locale's short date and time), and
// the dialog widened, within its screen, until every column is in view.
void FitDateColumn(QFileDialog* d) {
  auto* view = d->findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!view || !view->header() || view->header()->count() < 4) return;
  QHeaderView* header = view->header();
  const QFontMetrics fm(view->font());
  const QLocale locale = QLocale::system();
  int text = 0;
  for (int month = 1; month <= 12; ++month)
    text = std::max(text, fm.horizontalAdvance(locale.toString(
                              QDateTime(QDate(2000, month, 28), QTime(20, 58, 58)), QLocale::ShortFormat)));
  // The item's text margins on both sides, and a little air.
  const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 6;
  header->resizeSection(3, std::max(header->sectionSizeHint(3), text + margins));
  const int missing = header->length() - view->viewport()->width();
  if (missing <= 0) return;
  int width = d->width() + missing;
  if (const QScreen* screen = d->screen()) width = std::min(width, screen->availableGeometry().width());
  d->resize(width, d->height());
}

class SystemDialogs : public FileDialogs {
 public:
  void openFileName(QWidget* parent, const QString& caption, const QString& filter, const QString& folder,
                    Done done) override {
    auto* d = new QFileDialog(parent, caption, folder, toQtFilter(filter));
    d->setAcceptMode(QFileDialog::AcceptOpen);
    d->setFileMode(QFileDialog::ExistingFile);
    run(d, std::move(done));
  }
  void saveFileName(QWidget* parent, const QString& caption, const QString& filter,
                    const QString& defaultSuffix, const QString& folder, Done done) override {
    auto* d = new QFileDialog(parent, caption, folder, toQtFilter(filter));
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
    FitDateColumn(d);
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

void FileDialogs::open(QWidget* parent, const QString& caption, const QString& filter, Done done) {
  // The answer may come after another set of dialogs was installed: the
  // one in use then keeps the folder.
  openFileName(parent, caption, filter, lastFolder_, [done](const QString& name) {
    fileDialogs().noteFile(name);
    if (done) done(name);
  });
}

void FileDialogs::noteFile(const QString& path) {
  if (!path.isEmpty()) lastFolder_ = QFileInfo(path).absolutePath();
}

FileDialogs& fileDialogs() { return gCurrentDialogs ? *gCurrentDialogs : gSystem; }
void setFileDialogs(FileDialogs* d) { gCurrentDialogs = d; }

void saveFileAs(QWidget* parent, const QString& caption, const QString& filter, const QString& defaultSuffix,
                std::function<QString(const QString&)> finalName, FileDialogs::Done done) {
  fileDialogs().saveFileName(
      parent, caption, filter, defaultSuffix, fileDialogs().lastFolder(),
      [parent, caption, filter, defaultSuffix, finalName, done](const QString& chosen) {
        if (chosen.isEmpty()) {
          if (done) done(QString());
          return;
        }
        const QString path = finalName ? finalName(chosen) : chosen;
        if (!QFileInfo::exists(path)) {
          fileDialogs().noteFile(path);
          if (done) done(path);
          return;
        }
        fileDialogs().confirmOverwrite(parent, path, [=](bool replace) {
          if (replace) {
            fileDialogs().noteFile(path);
            if (done) done(path);
          } else {
            saveFileAs(parent, caption, filter, defaultSuffix, finalName, done);
          }
        });
      });
}

}  // namespace platform
