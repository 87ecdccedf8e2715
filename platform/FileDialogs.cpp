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
#include <QScrollBar>
#include <QSettings>
#include <QStringList>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <array>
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
  for (int month = 1; month <= 12; ++month) {
    const QDateTime late(QDate(2000, month, 28), QTime(20, 58, 58));
    widest = std::max(widest, WidestDigitsAdvance(fm, locale.toString(late, QLocale::ShortFormat)));
  }
  return widest;
}

// Keeps every column of a dialog's detail view (name, size, type, date) as
// wide as the widest text it shows, measured with the view's font: the
// sizes and dates in any unit and at any time, the names and types of the
// folders shown (the types come after the names from the model's worker,
// so each change of the list is measured). A column only grows, so a width
// the user gave it stays where it is wide enough. The dialog is widened,
// within its screen, until every column is in view with room kept for the
// vertical scroll bar, so that the last column, which takes the rest of the
// view, keeps its width when the bar comes with a longer list. Where the
// screen is too narrow, the view scrolls sideways and no text is cut.
class ColumnFit : public QObject {
 public:
  ColumnFit(QFileDialog* d, QTreeView* view) : QObject(d), d_(d), view_(view) {
    pending_.setSingleShot(true);
    pending_.setInterval(0);
    connect(&pending_, &QTimer::timeout, this, [this] { fit(); });
    QAbstractItemModel* model = view->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
      measure(parent, first, last);
      schedule();
    });
    connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
      measure(from.parent(), from.row(), to.row());
      schedule();
    });
    // Shown (the detail view chosen), resized (the dialog, the scroll bar)
    // or another folder shown.
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    connect(d, &QFileDialog::directoryEntered, this, [this] { schedule(); });
    // The name and type columns start from their titles and grow with what
    // they show.
    if (QHeaderView* header = view->header(); header && header->count() >= 4)
      for (int column : {kName, kType}) header->resizeSection(column, header->sectionSizeHint(column));
    fit();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Show || e->type() == QEvent::Resize) schedule();
    return QObject::eventFilter(watched, e);
  }

 private:
  static constexpr int kName = 0, kSize = 1, kType = 2, kDate = 3;

  void schedule() {
    if (!pending_.isActive()) pending_.start();
  }

  // The names and types of rows first..last of the folder shown.
  void measure(const QModelIndex& parent, int first, int last) {
    if (parent != root_) return;  // another folder: measured whole when it is shown
    const QFontMetrics fm(view_->font());
    const QAbstractItemModel* model = view_->model();
    for (int row = first; row <= last; ++row)
      for (int column : {kName, kType}) {
        const QString text = model->index(row, column, parent).data().toString();
        widest_[column] = std::max(widest_[column], fm.horizontalAdvance(text));
      }
  }

  void fit() {
    QHeaderView* header = view_->header();
    const QAbstractItemModel* model = view_->model();
    if (!header || !model || header->count() < 4) return;
    if (root_ != view_->rootIndex()) {
      root_ = view_->rootIndex();
      measure(root_, 0, model->rowCount(root_) - 1);
    }
    const QFontMetrics fm(view_->font());
    QStyle* style = view_->style();
    // The item's text margins on both sides, and a little air; the name's
    // picture with its own margins.
    const int textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 1;
    const int margins = 2 * textMargin + 6;
    const int picture = (view_->iconSize().isValid() ? view_->iconSize().width()
                                                     : style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view_)) +
                        2 * textMargin;
    std::array<int, 4> widest = widest_;
    widest[kName] += picture;
    widest[kSize] = WidestSize(fm);
    widest[kDate] = WidestDate(fm);
    // A last column that stretches takes the rest of the view's width: the
    // view must leave it its width.
    const int stretched = header->stretchLastSection() ? header->logicalIndex(header->count() - 1) : -1;
    int needed = 0;
    for (int column = 0; column < 4; ++column) {
      if (header->isSectionHidden(column)) continue;
      const int width = std::max(header->sectionSizeHint(column), widest[column] + margins);
      if (column == stretched) {
        needed += width;
        continue;
      }
      if (header->sectionSize(column) < width) header->resizeSection(column, width);
      needed += header->sectionSize(column);
    }
    QScrollBar* bar = view_->verticalScrollBar();
    if (!bar->isVisible()) needed += bar->sizeHint().width();
    const int missing = needed - view_->viewport()->width();
    if (missing <= 0 || !view_->isVisible()) return;
    int width = d_->width() + missing;
    if (const QScreen* screen = d_->screen()) {
      // The frame stays on the screen's free area.
      const QRect free = screen->availableGeometry();
      const QRect frame = d_->frameGeometry();
      const int border = frame.width() - d_->width();
      width = std::min(width, free.width() - border);
      const int overRight = frame.left() + width + border - 1 - free.right();
      if (overRight > 0) d_->move(std::max(free.left(), frame.left() - overRight), frame.top());
    }
    if (width > d_->width()) d_->resize(width, d_->height());
  }

  QFileDialog* d_;
  QTreeView* view_;
  QTimer pending_;
  QPersistentModelIndex root_;  // the folder whose rows are measured
  std::array<int, 4> widest_{};  // the widest name and type measured
};

// Qt's own file dialog keeps its state (the last folder, the history of
// folders, the sidebar's places, the view mode and the columns) in the
// user's settings shared by every Qt program, writes it when a dialog
// closes and shows it again in the next one. These programs store nothing
// and show nothing of an earlier run: the user settings of the process
// point to a file below /dev/null, which can neither be read nor made, so
// every dialog starts from Qt's defaults and writes nothing. Nothing else
// of the programs uses settings.
void KeepNoDialogState() {
  static const bool done = [] {
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
    return true;
  }();
  (void)done;
}

class SystemDialogs : public FileDialogs {
 public:
  void openFileName(QWidget* parent, const QString& caption, const QString& filter, const QString& folder,
                    Done done) override {
    QFileDialog* d = make(parent, caption, filter, folder);
    d->setAcceptMode(QFileDialog::AcceptOpen);
    d->setFileMode(QFileDialog::ExistingFile);
    run(d, std::move(done));
  }
  void saveFileName(QWidget* parent, const QString& caption, const QString& filter,
                    const QString& defaultSuffix, const QString& folder, Done done) override {
    QFileDialog* d = make(parent, caption, filter, folder);
    d->setAcceptMode(QFileDialog::AcceptSave);
    d->setFileMode(QFileDialog::AnyFile);
    d->setDefaultSuffix(defaultSuffix);
    // The name written may differ from the one chosen: saveFileAs asks.
    d->setOption(QFileDialog::DontConfirmOverwrite, true);
    run(d, std::move(done));
  }

 private:
  static QFileDialog* make(QWidget* parent, const QString& caption, const QString& filter, const QString& folder) {
    KeepNoDialogState();
    auto* d = new QFileDialog(parent, caption, folder, toQtFilter(filter));
    // Qt's own dialog, never the desktop's (whose own history and recent
    // files would be written into the user's home), drawn in the window's
    // style.
    d->setOption(QFileDialog::DontUseNativeDialog, true);
    return d;
  }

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
    if (auto* view = d->findChild<QTreeView*>(QStringLiteral("treeView")); view && view->header() && view->model())
      new ColumnFit(d, view);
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
  QString path = folder_.isEmpty() ? QDir::currentPath() : folder_;
  while (!path.isEmpty() && !QFileInfo(path).isDir()) {
    const QString up = QFileInfo(path).absolutePath();
    path = up == path ? QString() : up;
  }
  return path.isEmpty() ? QCoreApplication::applicationDirPath() : QDir(path).absolutePath();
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

QString pathFromCommandLine(const char* arg) {
  const QString path = QString::fromLocal8Bit(arg);
  return path.isEmpty() ? path : QDir::cleanPath(QDir::current().absoluteFilePath(path));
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
