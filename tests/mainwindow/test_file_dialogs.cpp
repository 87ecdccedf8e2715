// The file dialogs of the real main window: the system dialog's look in
// the window's style (tool bar pictures, every column of the detail view
// whole), and the folder every preset, unit and FIR file dialog opens in.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QProcessEnvironment>
#include <QScrollBar>
#include <QSettings>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "mainwindow/FFactory.h"
#include "mainwindow/FProcess.h"
#include "tests/common/child_run.h"
#include "tests/mainwindow/main_fixture.h"

namespace {

using mwtest::MainWindowTest;
using mwtest::pumpUntil;

using mwtest::InFolder;
using mwtest::shownFileDialog;

class FileDialogLook : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::setFileDialogs(nullptr);  // the system's dialogs
  }
};

// File > Open shows the system dialog in the window's style: every tool bar
// button shows its picture, and every date in the detail view is shown
// whole, inside the view.
TEST_F(FileDialogLook, ToolBarPicturesShowAndDatesAreWhole) {
  QTemporaryDir dir;
  for (const char* name : {"first.prs", "second.prs"}) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
  InFolder here(dir.path());
  start(false);
  main->Find<QAction>("Open")->trigger();
  QFileDialog* d = nullptr;
  ASSERT_TRUE(pumpUntil([&] { return (d = shownFileDialog()) != nullptr; }, 5000));
  auto* view = d->findChild<QTreeView*>("treeView");
  ASSERT_TRUE(view);
  ASSERT_TRUE(pumpUntil([&] { return view->model()->rowCount(view->rootIndex()) == 3; }, 5000));
  view->setVisible(true);

  for (const char* name : {"backButton", "forwardButton", "toParentButton", "newFolderButton", "listModeButton",
                           "detailModeButton"}) {
    SCOPED_TRACE(name);
    auto* b = d->findChild<QToolButton*>(name);
    ASSERT_TRUE(b);
    const QImage with = b->grab().toImage();
    const QIcon icon = b->icon();
    b->setIcon(QIcon());
    const QImage without = b->grab().toImage();
    b->setIcon(icon);
    int changed = 0;
    for (int y = 0; y < with.height(); ++y)
      for (int x = 0; x < with.width(); ++x) changed += with.pixel(x, y) != without.pixel(x, y);
    EXPECT_GT(changed, 20);
  }

  const QFontMetrics fm(view->font());
  const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
  for (int row = 0; row < 3; ++row) {
    const QModelIndex date = view->model()->index(row, 3, view->rootIndex());
    const QString text = date.data().toString();
    SCOPED_TRACE(text.toStdString());
    ASSERT_FALSE(text.isEmpty());
    const QRect cell = view->visualRect(date);
    EXPECT_LE(fm.horizontalAdvance(text) + margins, cell.width());
    EXPECT_GE(cell.left(), 0);
    EXPECT_LE(cell.right(), view->viewport()->width());
  }
  const QFontMetrics hm(view->header()->font());
  EXPECT_LE(hm.horizontalAdvance(view->model()->headerData(3, Qt::Horizontal).toString()),
            view->header()->sectionSize(3));
  d->reject();
  ASSERT_TRUE(pumpUntil([&] { return shownFileDialog() == nullptr; }, 5000));
}

// The horizontal extent of what is drawn in a rectangle of the picture: the
// pixels that stand apart from the colour that covers most of it. Empty
// when nothing is drawn there.
std::pair<int, int> InkExtent(const QImage& img, const QRect& r) {
  std::map<QRgb, int> count;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) ++count[img.pixel(x, y)];
  const QRgb back = std::max_element(count.begin(), count.end(), [](auto& a, auto& b) {
                      return a.second < b.second;
                    })->first;
  int left = r.right() + 1, right = r.left() - 1;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QRgb p = img.pixel(x, y);
      if (std::max({std::abs(qRed(p) - qRed(back)), std::abs(qGreen(p) - qGreen(back)),
                    std::abs(qBlue(p) - qBlue(back))}) > 48) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  return {left, right};
}

// The width of the ink of text drawn alone with the view's font and colours.
int InkWidthAlone(const QAbstractItemView* view, const QString& text) {
  const QFontMetrics fm(view->font());
  const int band = fm.height();
  QImage alone(fm.horizontalAdvance(text) + 2 * band, band, QImage::Format_RGB32);
  alone.fill(view->palette().color(QPalette::Base));
  {
    QPainter p(&alone);
    p.setFont(view->font());
    p.setPen(view->palette().color(QPalette::Text));
    p.drawText(band, fm.ascent(), text);
  }
  const auto [left, right] = InkExtent(alone, alone.rect());
  return right - left;
}

// File > Open, detail view: the size of every file is shown whole, in
// bytes, KiB, MiB and GiB alike (the largest of each unit, with the most
// digits, and 64.80 KiB). The column holds each text with the view's font
// and the cell's margins, and the text drawn in the picture is as wide as
// the whole text (an elided one is narrower than its cell).
TEST_F(FileDialogLook, SizesOfEveryUnitAreWhole) {
  QTemporaryDir dir;
  // Sparse files: the large ones take no room on the disk.
  const qint64 sizes[] = {1023, 66355, 1048552, 1048471142, 1099511627775};
  for (qint64 size : sizes) {
    QFile f(dir.filePath(QStringLiteral("f%1.prs").arg(size)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(size)) << size;
  }
  const int files = int(std::size(sizes));
  start(false);
  main->Find<QAction>("Open")->trigger();
  QFileDialog* d = nullptr;
  ASSERT_TRUE(pumpUntil([&] { return (d = shownFileDialog()) != nullptr; }, 5000));
  d->setDirectory(dir.path());  // where the user goes
  auto* detail = d->findChild<QToolButton*>("detailModeButton");
  ASSERT_TRUE(detail);
  detail->click();
  auto* view = d->findChild<QTreeView*>("treeView");
  ASSERT_TRUE(view);
  ASSERT_TRUE(view->isVisible());
  ASSERT_TRUE(pumpUntil([&] { return view->model()->rowCount(view->rootIndex()) == files; }, 5000));
  // The sizes come from a gatherer thread after the names.
  ASSERT_TRUE(pumpUntil(
      [&] {
        for (int row = 0; row < files; ++row)
          if (view->model()->index(row, 1, view->rootIndex()).data().toString().isEmpty()) return false;
        return true;
      },
      5000));

  const QFontMetrics fm(view->font());
  const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
  const QImage shot = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  std::set<QString> units;
  for (int row = 0; row < files; ++row) {
    const QModelIndex size = view->model()->index(row, 1, view->rootIndex());
    const QString text = size.data().toString();
    SCOPED_TRACE(text.toStdString());
    units.insert(text.section(' ', -1));
    const QRect cell = view->visualRect(size);
    const int advance = fm.horizontalAdvance(text);
    EXPECT_LE(advance + margins, cell.width());
    EXPECT_GE(cell.left(), 0);
    EXPECT_LE(cell.right(), view->viewport()->width());
    // What is drawn in the cell is as wide as the whole text drawn alone
    // with the view's font and colours (a pixel apart where the smoothing
    // of the first and last glyphs falls otherwise).
    const int band = fm.height();
    const QRect drawn(cell.left() + 1, cell.center().y() - band / 2, cell.width() - 2, band);
    const auto [left, right] = InkExtent(shot, drawn.intersected(shot.rect()));
    EXPECT_GE(right - left, InkWidthAlone(view, text) - 1);
  }
  EXPECT_EQ(units.size(), 4u);  // bytes, KiB, MiB, GiB in the system's words
  d->reject();
  ASSERT_TRUE(pumpUntil([&] { return shownFileDialog() == nullptr; }, 5000));
}

// Where a user goes in a shown dialog: up with the "parent folder" button
// until the folder is below the one shown, then down into each folder on
// the way: a click on it in the view shown (list or detail), and Return.
void goToFolder(QFileDialog* d, const QString& folder) {
  const QString target = QDir(folder).absolutePath();
  const auto shown = [&] { return d->directory().absolutePath(); };
  while (shown() != target) {
    const QString from = shown();
    if (!target.startsWith(from.endsWith('/') ? from : from + '/')) {
      d->findChild<QToolButton*>("toParentButton")->click();
    } else {
      const QString next = QDir(from).filePath(QDir(from).relativeFilePath(target).section('/', 0, 0));
      QAbstractItemView* view = d->findChild<QTreeView*>("treeView");
      if (!view->isVisible()) view = d->findChild<QAbstractItemView*>("listView");
      auto* model = qobject_cast<QFileSystemModel*>(view->model());
      ASSERT_TRUE(model);
      QRect item;
      ASSERT_TRUE(pumpUntil(
          [&] {
            const QModelIndex index = model->index(next);
            view->scrollTo(index);
            item = view->visualRect(index);
            return index.isValid() && !item.isEmpty();
          },
          5000))
          << next.toStdString();
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
      QTest::keyClick(view, Qt::Key_Return);
    }
    ASSERT_TRUE(pumpUntil([&] { return shown() != from; }, 5000))
        << from.toStdString() << " towards " << target.toStdString();
  }
}

// Runs the events that are waiting, and those they post, a few rounds: the
// view's delayed layout, its scroll bars and the dialog's own fitting.
void settleEvents() {
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
}

// The tree view of a shown dialog in its detail mode, once it lists `rows`
// entries with every column of each filled in (sizes, types and dates come
// from a worker thread after the names).
QTreeView* detailView(QFileDialog* d, int rows) {
  auto* detail = d->findChild<QToolButton*>("detailModeButton");
  auto* view = d->findChild<QTreeView*>("treeView");
  if (!detail || !view) return nullptr;
  detail->click();
  const bool filled = pumpUntil(
      [&] {
        if (view->model()->rowCount(view->rootIndex()) != rows) return false;
        const auto* model = qobject_cast<const QFileSystemModel*>(view->model());
        if (!model) return false;
        for (int row = 0; row < rows; ++row)
          for (int column = 0; column < 4; ++column) {
            const QModelIndex index = model->index(row, column, view->rootIndex());
            // A folder shows no size.
            if (index.data().toString().isEmpty() && !(column == 1 && model->isDir(index))) return false;
          }
        return true;
      },
      5000);
  settleEvents();
  return filled && view->isVisible() ? view : nullptr;
}

// Every cell of the detail view that is in view shows its whole text: the
// column holds the text's advance in the view's font with the item's
// margins (and the Name column's picture), the cell lies inside the
// viewport (not under the vertical scroll bar), and the ink drawn in the
// cell's text area is as wide as the whole text drawn alone (an elided or
// cut text is narrower). The header names each column whole. A column's
// first cell that fails is reported.
void expectWholeTexts(QTreeView* view) {
  const QFontMetrics fm(view->font());
  QStyle* style = view->style();
  const int textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
  const QImage shot = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QAbstractItemModel* model = view->model();
  const int rows = model->rowCount(view->rootIndex());
  int inView = 0;
  std::map<int, std::string> cut;  // column: its first cell that is not whole
  for (int row = 0; row < rows; ++row) {
    inView += view->visualRect(model->index(row, 0, view->rootIndex())).intersects(view->viewport()->rect());
    for (int column = 0; column < 4; ++column) {
      const QModelIndex index = model->index(row, column, view->rootIndex());
      const QRect cell = view->visualRect(index);
      if (cell.top() < 0 || cell.bottom() >= view->viewport()->height()) continue;  // not wholly in view
      const QString text = index.data().toString();
      if (text.isEmpty() || cut.count(column)) continue;  // a folder's size, or a column reported
      // The Name column's picture and its margins come before the text.
      int picture = 0;
      if (!index.data(Qt::DecorationRole).value<QIcon>().isNull())
        picture = (view->iconSize().isValid() ? view->iconSize().width()
                                              : style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view)) +
                  2 * textMargin;
      const int advance = fm.horizontalAdvance(text);
      const int band = fm.height();
      const QRect area(cell.left() + picture + 1, cell.center().y() - band / 2, cell.width() - picture - 2, band);
      const auto [left, right] = InkExtent(shot, area.intersected(shot.rect()));
      const int aloneInk = InkWidthAlone(view, text);
      if (advance + 2 * textMargin + picture > cell.width() || cell.left() < 0 ||
          cell.right() > view->viewport()->width() - 1 || right - left < aloneInk - 1)
        cut[column] = QStringLiteral("row %1 \"%2\": needs %3 px in a cell of %4 (%5..%6 in a view %7 wide); "
                                     "ink %8 px of %9")
                          .arg(row)
                          .arg(text)
                          .arg(advance + 2 * textMargin + picture)
                          .arg(cell.width())
                          .arg(cell.left())
                          .arg(cell.right())
                          .arg(view->viewport()->width())
                          .arg(right - left + 1)
                          .arg(aloneInk + 1)
                          .toStdString();
    }
  }
  for (const auto& [column, what] : cut) ADD_FAILURE() << "column " << column << " cuts " << what;
  EXPECT_GE(inView, std::min(rows, 10));
  const QFontMetrics hm(view->header()->font());
  for (int column = 0; column < 4; ++column) {
    const QString name = model->headerData(column, Qt::Horizontal).toString();
    SCOPED_TRACE(name.toStdString());
    EXPECT_LE(hm.horizontalAdvance(name) + 2 * textMargin, view->header()->sectionSize(column));
  }
}

// The preset dialog (File > Open) and the FIR file dialog of Out1, each
// shown in its detail view in a folder of a few entries, then in one of
// many (the list needs its vertical scroll bar), and again in a dialog that
// opens in the folder of many: every column shows its whole text.
TEST_F(FileDialogLook, EveryColumnShowsItsWholeTextWithAndWithoutTheScrollBar) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QDir top(root.path());
  const std::pair<const char*, int> folders[] = {{"few", 2}, {"many", 60}};  // and their files of each suffix
  for (const auto& [name, files] : folders) {
    ASSERT_TRUE(top.mkpath(QStringLiteral("%1/a subfolder").arg(name)));
    for (int i = 0; i < files; ++i) {
      // Names of several lengths, text and binary contents (the type the
      // system's file types give for each).
      const QString stem = QStringLiteral("%1 Main PA Left %2").arg(i).arg(QString(i % 7, 'w'));
      for (const char* suffix : {".prs", ".csv", ".txt"}) {
        QFile file(top.filePath(QStringLiteral("%1/%2%3").arg(name, stem, suffix)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(i % 2 ? QByteArray("1.0\n0.5\n") : QByteArray(70 * (i + 1), '\x01'));
      }
    }
  }
  start(false);
  // Each filter lets one suffix through: a row per file and the subfolder.
  const std::pair<const char*, std::function<void()>> entries[] = {
      {"File > Open", [&] { main->Find<QAction>("Open")->trigger(); }},
      {"Out1's FIR file", [&] { main->Find<QAbstractButton>("sbOpenFileOut1")->click(); }},
  };
  for (const auto& [what, open] : entries) {
    for (const std::vector<int>& visit : {std::vector<int>{0, 1}, std::vector<int>{1}}) {
      open();
      QFileDialog* d = nullptr;
      ASSERT_TRUE(pumpUntil([&] { return (d = shownFileDialog()) != nullptr; }, 5000));
      for (int f : visit) {
        const auto& [name, files] = folders[f];
        SCOPED_TRACE(std::string(what) + ", folder " + name + (visit.size() > 1 ? " after few" : ""));
        goToFolder(d, top.filePath(name));
        QTreeView* view = detailView(d, 1 + files);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->verticalScrollBar()->isVisible(), files > 10);
        expectWholeTexts(view);
      }
      d->reject();
      ASSERT_TRUE(pumpUntil([&] { return shownFileDialog() == nullptr; }, 5000));
    }
  }
}

class FileDialogFolders : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_TRUE(root.isValid());
    for (const char* name : {"start", "a", "b", "c"}) ASSERT_TRUE(QDir(root.path()).mkdir(name));
    // A FIR file in a and in b, for the FIR dialogs to answer with.
    const std::vector<std::uint8_t> taps{'1', '\n', '0', '.', '5', '\n'};
    for (const char* name : {"a", "b"}) ASSERT_TRUE(wintest::writeFile(folder(name) + "/taps.csv", taps));
  }
  QString folder(const char* name) const { return QDir(root.path()).filePath(name); }
  // Out1's FIR file dialog, answered with `file` (empty: cancelled).
  void firFile(const QString& file) {
    dialogs.next = file;
    main->Find<QAbstractButton>("sbOpenFileOut1")->click();
  }
  // An open dialog cancelled.
  void cancelled(const char* entry) {
    dialogs.next.clear();
    main->Find<QAction>(entry)->trigger();
  }
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    for (const QString& f : dialogs.folders) out.push_back(f.toStdString());
    return out;
  }
  QTemporaryDir root;
  const std::string program = QCoreApplication::applicationDirPath().toStdString();
};

// Offline, the folder each preset and FIR file dialog is shown in: where the
// program was started until a file is chosen in an open dialog, then that
// file's folder; after a save dialog, saved or cancelled, the program's
// folder, which is also made the process's current folder. A cancelled open
// dialog changes nothing; a save dialog shown again after "no" to replacing
// a file opens in that file's folder; a folder that is gone gives the
// nearest one above it.
TEST_F(FileDialogFolders, OpenedFilesFolderAndTheProgramsFolderAfterASave) {
  InFolder here(folder("start"));
  start(false);
  const std::string s = folder("start").toStdString(), a = folder("a").toStdString(),
                    b = folder("b").toStdString(), c = folder("c").toStdString();
  cancelled("Open");
  firFile(folder("a") + "/taps.csv");
  cancelled("Open");
  dialogs.next.clear();
  main->Find<QAction>("Save")->trigger();  // cancelled
  EXPECT_EQ(QDir::currentPath().toStdString(), program);
  cancelled("Open");
  firFile(folder("b") + "/taps.csv");
  dialogs.next = folder("c") + "/one";
  main->Find<QAction>("Save")->trigger();
  EXPECT_TRUE(QFile::exists(folder("c") + "/one.prs"));
  firFile(QString());
  // The name exists, "no", then another name.
  dialogs.queued = true;
  dialogs.saves = {folder("c") + "/one.prs", folder("c") + "/two"};
  dialogs.replace = {false};
  main->Find<QAction>("Save")->trigger();
  EXPECT_TRUE(QFile::exists(folder("c") + "/two.prs"));
  // The folder of the file opened is gone, and the one above it too.
  ASSERT_TRUE(QDir(folder("c")).mkpath("gone/deeper"));
  ASSERT_TRUE(QFile::copy(folder("a") + "/taps.csv", folder("c") + "/gone/deeper/taps.csv"));
  firFile(folder("c") + "/gone/deeper/taps.csv");
  ASSERT_TRUE(QDir(folder("c") + "/gone").removeRecursively());
  cancelled("Open");
  EXPECT_EQ(shown(), (std::vector<std::string>{s, s, a, a, program, program, b, program, program, c, program, c}));
  EXPECT_EQ(QDir::currentPath().toStdString(), program);
}

// On line: the program's folder when the device's parameter block has been
// read (at the connect and again after a factory reset), after the unit
// file's save dialog, and on disconnect; a chosen file's folder between.
TEST_F(FileDialogFolders, TheProgramsFolderAfterTheParameterReadTheUnitSaveAndADisconnect) {
  em.device().withState([](emu::DeviceState& s) {  // one stored preset for the unit file
    s.presetStored[0] = true;
    s.presetBlocks[0] = emu::Device::defaultParams();
    s.presetBlocks[0][0] = 0xFF;
  });
  InFolder here(folder("start"));
  ASSERT_TRUE(startUploaded());
  const std::string a = folder("a").toStdString(), b = folder("b").toStdString();
  cancelled("Open");
  const auto chooseFir = [&](const char* in) {
    const int before = count(MCS_EXT_FIR);
    firFile(folder(in) + "/taps.csv");
    return pumpUntil([&] { return count(MCS_EXT_FIR) > before; }, 5000) && settle();
  };
  ASSERT_TRUE(chooseFir("a"));
  dialogs.next = folder("c") + "/unit";
  main->Find<QAction>("Upload")->trigger();
  ASSERT_TRUE(pumpUntil([&] { return QFile::exists(folder("c") + "/unit.unt") && ready(); }, 30000));
  cancelled("Open");
  ASSERT_TRUE(chooseFir("b"));
  cancelled("Download");
  // A factory reset reads the whole device again.
  main->Find<QAction>("FactoryDefault")->trigger();
  forms->fmFactory->btnOK->click();
  ASSERT_TRUE(pumpUntil([&] { return count(MCS_FACTORY_RESET) == 1; }, 5000));
  ASSERT_TRUE(pumpUntil([&] { return count(MCS_GET_PARAM_CHUNK) >= 34 && ready(); }, 20000));
  cancelled("Open");
  ASSERT_TRUE(chooseFir("a"));
  cancelled("Download");
  QTest::mouseClick(main->Find<QWidget>("rzbMenuLink"), Qt::LeftButton);
  ASSERT_TRUE(pumpUntil([&] { return main->OpenLink() == nullptr; }, 5000));
  cancelled("Open");
  EXPECT_EQ(shown(), (std::vector<std::string>{program, program, a, program, program, b, program, program, a,
                                               program}));
  EXPECT_EQ(QDir::currentPath().toStdString(), program);
}

// The system's dialogs open where the program says, whatever folder the
// user went to in a cancelled one: File > Save, another folder, Cancel,
// then File > Open opens in the program's folder (made current after the
// save dialog); a cancelled File > Open elsewhere changes nothing either.
TEST_F(FileDialogFolders, TheSystemDialogsOpenThereAfterACancelledOneElsewhere) {
  platform::setFileDialogs(nullptr);
  InFolder here(folder("start"));
  start(false);
  const auto shownIn = [&](const char* entry, const QString& want, const QString& goTo) {
    SCOPED_TRACE(entry);
    main->Find<QAction>(entry)->trigger();
    QFileDialog* d = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (d = shownFileDialog()) != nullptr; }, 5000));
    EXPECT_EQ(d->directory().absolutePath().toStdString(), want.toStdString());
    goToFolder(d, goTo);
    d->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
    ASSERT_TRUE(pumpUntil([&] { return shownFileDialog() == nullptr; }, 5000));
  };
  const QString program = QCoreApplication::applicationDirPath();
  shownIn("Save", folder("start"), folder("a"));
  shownIn("Open", program, folder("b"));
  shownIn("Open", program, folder("c"));
}

// ---- nothing kept between runs ------------------------------------------------

// The dialogs driven in a process of their own, with a home and a
// configuration folder of the test's (the parent test below starts it):
// DSP_DIALOG_RUN names a folder with the subfolders a and b, and is the
// process's current folder.
class FileDialogRun : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    work = qEnvironmentVariable("DSP_DIALOG_RUN");
    ASSERT_FALSE(work.isEmpty()) << "started by FileDialogsKeepNothing only";
    platform::setFileDialogs(nullptr);  // the system's dialogs
    start(false);
  }
  QString in(const char* name) const { return QDir(work).filePath(name); }
  // The dialog `open` shows.
  QFileDialog* shown(const std::function<void()>& open) {
    open();
    QFileDialog* d = nullptr;
    return pumpUntil([&] { return (d = shownFileDialog()) != nullptr; }, 5000) ? d : nullptr;
  }
  // The dialog closed and deleted (a dialog's state would be written then).
  static bool closed() {
    if (!pumpUntil([&] { return shownFileDialog() == nullptr; }, 5000)) return false;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
  }
  static void cancel(QFileDialog* d) {
    d->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
  }
  // A name typed into the dialog's name field, then Return.
  static void choose(QFileDialog* d, const QString& name) {
    auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
    edit->setFocus();
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
  }
  QString work;
};

// A user's run: File > Open and Out1's FIR file dialog, each through
// folders, in the detail view with a column widened, and cancelled; File >
// Save into b; File > Open of that file.
TEST_F(FileDialogRun, DISABLED_UsesTheDialogs) {
  QFileDialog* d = shown([&] { main->Find<QAction>("Open")->trigger(); });
  ASSERT_TRUE(d);
  goToFolder(d, in("a"));
  goToFolder(d, in("b"));
  d->findChild<QToolButton*>("detailModeButton")->click();
  d->findChild<QTreeView*>("treeView")->header()->resizeSection(0, 333);
  cancel(d);
  ASSERT_TRUE(closed());

  d = shown([&] { main->Find<QAction>("Save")->trigger(); });
  ASSERT_TRUE(d);
  goToFolder(d, in("b"));
  choose(d, "kept");
  ASSERT_TRUE(closed());
  ASSERT_TRUE(QFile::exists(in("b") + "/kept.prs"));

  d = shown([&] { main->Find<QAction>("Open")->trigger(); });
  ASSERT_TRUE(d);
  choose(d, in("b") + "/kept.prs");
  ASSERT_TRUE(closed());

  d = shown([&] { main->Find<QAbstractButton>("sbOpenFileOut1")->click(); });
  ASSERT_TRUE(d);
  goToFolder(d, in("a"));
  d->findChild<QToolButton*>("detailModeButton")->click();
  cancel(d);
  ASSERT_TRUE(closed());
}

// The first dialog of a run where the configuration holds a file dialog's
// state of an earlier run (a and b, the list view, the columns widened,
// hidden and moved, as a program that keeps it writes it): none of it
// shows. It opens in the folder the program started in, in Qt's own detail
// view mode, with a history, a "Look in" list and a sidebar that name
// neither a nor b, and every column shown in its place.
TEST_F(FileDialogRun, DISABLED_ShowsNothingOfAnEarlierRun) {
  QFileDialog* d = shown([&] { main->Find<QAction>("Open")->trigger(); });
  ASSERT_TRUE(d);
  const auto named = [&](const QString& text) { return text.contains(in("a")) || text.contains(in("b")); };
  EXPECT_EQ(d->directory().absolutePath(), QDir(work).absolutePath());
  for (const QString& place : d->history()) EXPECT_FALSE(named(place)) << place.toStdString();
  for (const QUrl& place : d->sidebarUrls()) EXPECT_FALSE(named(place.toLocalFile())) << place.toString().toStdString();
  // The "Look in" list as it drops down: the folders above the one shown
  // and the recent places.
  auto* lookIn = d->findChild<QComboBox*>("lookInCombo");
  ASSERT_TRUE(lookIn);
  lookIn->showPopup();
  for (int i = 0; i < lookIn->count(); ++i) {
    EXPECT_FALSE(named(lookIn->itemText(i))) << lookIn->itemText(i).toStdString();
    EXPECT_FALSE(named(lookIn->itemData(i).toUrl().toLocalFile())) << lookIn->itemText(i).toStdString();
  }
  lookIn->hidePopup();
  EXPECT_EQ(d->viewMode(), QFileDialog::Detail);
  // The columns: all shown, in their own order, the name's not as it was.
  QHeaderView* header = d->findChild<QTreeView*>("treeView")->header();
  for (int column = 0; column < header->count(); ++column) {
    EXPECT_FALSE(header->isSectionHidden(column)) << column;
    EXPECT_EQ(header->visualIndex(column), column);
  }
  EXPECT_NE(header->sectionSize(0), 333);
  cancel(d);
  ASSERT_TRUE(closed());
}

// Neither the dialogs nor anything else of the editor writes into the
// user's home or configuration: a run of the dialogs (UsesTheDialogs, in a
// process of its own with a home and a configuration folder of this test's,
// the cache and data folders in that home) leaves both empty. And a dialog
// state an earlier run left in the configuration (as Qt's file dialog keeps
// it for every Qt program) shows in none of the next run's dialogs and
// stays as it was.
TEST(FileDialogsKeepNothing, NothingIsWrittenAndNothingOfAnEarlierRunShows) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QDir top(root.path());
  for (const char* folder : {"home", "config", "work/a", "work/b"}) ASSERT_TRUE(top.mkpath(folder));
  const QString home = top.filePath("home"), config = top.filePath("config"), work = top.filePath("work");
  QProcessEnvironment where;
  where.insert("DSP_DIALOG_RUN", work);
  using Entries = std::vector<std::string>;

  dsptest::ChildRun run = dsptest::runInHome("FileDialogRun.DISABLED_UsesTheDialogs", home, config, work, where);
  EXPECT_TRUE(run.passed) << run.output;
  EXPECT_TRUE(QFile::exists(top.filePath("work/b/kept.prs")));
  EXPECT_EQ(dsptest::entriesBelow(home), Entries{});
  EXPECT_EQ(dsptest::entriesBelow(config), Entries{});

  // The state Qt's file dialog keeps, as an earlier run would have left it.
  const QString kept = top.filePath("config/QtProject.conf");
  {
    QSettings earlier(kept, QSettings::IniFormat);
    earlier.beginGroup("FileDialog");
    const QString a = QUrl::fromLocalFile(top.filePath("work/a")).toString();
    const QString b = QUrl::fromLocalFile(top.filePath("work/b")).toString();
    earlier.setValue("history", QStringList{a, b});
    earlier.setValue("lastVisited", b);
    earlier.setValue("shortcuts", QStringList{"file:", a, b});
    earlier.setValue("sidebarWidth", 120);
    earlier.setValue("viewMode", "List");
    QHeaderView header(Qt::Horizontal);
    QStandardItemModel columns(1, 4);
    header.setModel(&columns);
    header.resizeSection(0, 333);
    header.hideSection(2);
    header.moveSection(3, 1);
    earlier.setValue("treeViewHeader", header.saveState());
    earlier.setValue("qtVersion", QT_VERSION_STR);
  }
  QFile seed(kept);
  ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
  const QByteArray before = seed.readAll();
  seed.close();
  run = dsptest::runInHome("FileDialogRun.DISABLED_ShowsNothingOfAnEarlierRun", home, config, work, where);
  EXPECT_TRUE(run.passed) << run.output;
  ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
  EXPECT_EQ(seed.readAll(), before);
  EXPECT_EQ(dsptest::entriesBelow(home), Entries{});
  EXPECT_EQ(dsptest::entriesBelow(config), Entries{"QtProject.conf"});
}

}  // namespace
