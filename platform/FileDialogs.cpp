#include "platform/FileDialogs.h"

#include <QCoreApplication>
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
#include <limits>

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

// The advance of `text` with each of its digits as wide as the font's
// widest digit: the widest text of its shape, whatever digits stand in it.
int WidestDigitsAdvance(const QFontMetrics& fm, const QString& text) {
  int width = fm.horizontalAdvance(text);
  for (const QChar c : text) {
    const int value = c.digitValue();
    if (value < 0) continue;
    const char16_t zero = char16_t(c.unicode() - value);
    int widest = 0;
    for (int digit = 0; digit < 10; ++digit)
      widest = std::max(widest, fm.horizontalAdvance(QChar(char16_t(zero + digit))));
    width += widest - fm.horizontalAdvance(c);
  }
  return width;
}

// The widest size text of the detail view. The file system model writes a
// size in the system locale's format for data sizes (bytes, KiB, MiB, ...
// with two decimals); in each unit the largest value has the most digits.
int WidestSize(const QFontMetrics& fm) {
  const QLocale locale = QLocale::system();
  int widest = 0;
  for (int power = 0; power <= 6; ++power) {
    // Just under the next unit; the last unit (EiB) ends with the range.
    const qint64 largest =
        power < 6 ? (qint64(1) << (10 * (power + 1))) - 1 : std::numeric_limits<qint64>::max();
    widest = std::max(widest, WidestDigitsAdvance(fm, locale.formattedDataSize(largest)));
  }
  return widest;
}

// The longest date of the detail view: the file system model writes the
// system locale's short date and time.
int WidestDate(const QFontMetrics& fm) {
  const QLocale locale = QLocale::system();
  int widest = 0;
  for (int month = 1; month <= 12; ++month)
    widest = std::max(widest, fm.horizontalAdvance(locale.toString(
                                  QDateTime(QDate(2000, month, 28), QTime(20, 58, 58)), QLocale::ShortFormat)));
  return widest;
}

// The detail view's size and date columns as wide as the widest text each
// shows, measured with the font the view draws with, and the dialog
// widened, within its screen, until every column is in view.
void FitColumns(QFileDialog* d) {
  auto* view = d->findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!view || !view->header() || view->header()->count() < 4) return;
  QHeaderView* header = view->header();
  const QFontMetrics fm(view->font());
  // The item's text margins on both sides, and a little air.
  const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 6;
  const int size = 1, date = 3;
  header->resizeSection(size, std::max(header->sectionSizeHint(size), WidestSize(fm) + margins));
  header->resizeSection(date, std::max(header->sectionSizeHint(date), WidestDate(fm) + margins));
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
    FitColumns(d);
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
  openFileName(parent, caption, filter, folder(), [done](const QString& name) {
    fileDialogs().noteFile(name);
    if (done) done(name);
  });
}

QString FileDialogs::folder() const {
  QDir dir(folder_.isEmpty() ? QDir::currentPath() : folder_);
  while (!dir.exists() && !dir.isRoot() && dir.cdUp()) {
  }
  return dir.exists() ? dir.absolutePath() : QCoreApplication::applicationDirPath();
}

void FileDialogs::noteFile(const QString& path) {
  if (!path.isEmpty()) folder_ = QFileInfo(path).absolutePath();
}

FileDialogs& fileDialogs() { return gCurrentDialogs ? *gCurrentDialogs : gSystem; }
void setFileDialogs(FileDialogs* d) { gCurrentDialogs = d; }

void makeProgramFolderCurrent() {
  QDir::setCurrent(QCoreApplication::applicationDirPath());
  fileDialogs().forgetFolder();
}

namespace {

void SaveIn(const QString& folder, QWidget* parent, const QString& caption, const QString& filter,
            const QString& defaultSuffix, std::function<QString(const QString&)> finalName,
            FileDialogs::Done done) {
  fileDialogs().saveFileName(
      parent, caption, filter, defaultSuffix, folder,
      [parent, caption, filter, defaultSuffix, finalName, done](const QString& chosen) {
        const auto finish = [done](const QString& path) {
          if (done) done(path);
          makeProgramFolderCurrent();
        };
        if (chosen.isEmpty()) return finish(QString());
        const QString path = finalName ? finalName(chosen) : chosen;
        if (!QFileInfo::exists(path)) return finish(path);
        fileDialogs().confirmOverwrite(parent, path, [=](bool replace) {
          if (replace) return finish(path);
          SaveIn(QFileInfo(path).absolutePath(), parent, caption, filter, defaultSuffix, finalName, done);
        });
      });
}

}  // namespace

void saveFileAs(QWidget* parent, const QString& caption, const QString& filter, const QString& defaultSuffix,
                std::function<QString(const QString&)> finalName, FileDialogs::Done done) {
  SaveIn(fileDialogs().folder(), parent, caption, filter, defaultSuffix, std::move(finalName), std::move(done));
}

}  // namespace platform
