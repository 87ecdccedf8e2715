// The file dialogs of the real main window: the system dialog's look in
// the window's style (tool bar pictures, the size and date columns), and
// the folder every preset, unit and FIR file dialog opens in.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>

#include "mainwindow/FProcess.h"
#include "tests/mainwindow/main_fixture.h"

namespace {

using mwtest::MainWindowTest;
using mwtest::pumpUntil;

QFileDialog* shownFileDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) return d;
  return nullptr;
}

// The current folder for the time of a test.
struct InFolder {
  explicit InFolder(const QString& path) : before(QDir::currentPath()) { QDir::setCurrent(path); }
  ~InFolder() { QDir::setCurrent(before); }
  QString before;
};

class FileDialogLook : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // The dialogs keep their state (column widths, folders) in a settings
    // file: this run's own, not the user's, none from an earlier run and
    // none shared with a run beside it.
    ASSERT_TRUE(configHome.isValid());
    savedConfigHome = qgetenv("XDG_CONFIG_HOME");
    hadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    platform::setFileDialogs(nullptr);  // the system's dialogs
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    if (hadConfigHome) qputenv("XDG_CONFIG_HOME", savedConfigHome);
    else qunsetenv("XDG_CONFIG_HOME");
  }
  QTemporaryDir configHome;
  QByteArray savedConfigHome;
  bool hadConfigHome = false;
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
    QImage alone(advance + 2 * band, band, QImage::Format_RGB32);
    alone.fill(view->palette().color(QPalette::Base));
    {
      QPainter p(&alone);
      p.setFont(view->font());
      p.setPen(view->palette().color(QPalette::Text));
      p.drawText(band, fm.ascent(), text);
    }
    const auto [aloneLeft, aloneRight] = InkExtent(alone, alone.rect());
    EXPECT_GE(right - left, aloneRight - aloneLeft - 1);
  }
  EXPECT_EQ(units.size(), 4u);  // bytes, KiB, MiB, GiB in the system's words
  d->reject();
  ASSERT_TRUE(pumpUntil([&] { return shownFileDialog() == nullptr; }, 5000));
}

class FileDialogFolders : public MainWindowTest {};

// The preset, unit and FIR file dialogs open in the folder of the last file
// opened or saved in this run; a cancelled dialog changes nothing.
TEST_F(FileDialogFolders, EachOpensInTheFolderOfTheLastFileOpenedOrSaved) {
  em.device().withState([](emu::DeviceState& s) {
    s.presetStored[0] = true;
    s.presetBlocks[0] = emu::Device::defaultParams();
    s.presetBlocks[0][0] = 0xFF;
  });
  ASSERT_TRUE(startUploaded());
  QTemporaryDir root;
  QDir(root.path()).mkdir("a");
  QDir(root.path()).mkdir("b");
  QDir(root.path()).mkdir("c");
  const QString a = root.filePath("a"), b = root.filePath("b"), c = root.filePath("c");

  dialogs.next = a + "/one.prs";
  main->Find<QAction>("Save")->trigger();
  ASSERT_TRUE(QFile::exists(dialogs.next));
  dialogs.next.clear();
  main->Find<QAction>("Open")->trigger();  // cancelled

  const QString taps = b + "/taps.csv";
  ASSERT_TRUE(wintest::writeFile(taps, std::vector<std::uint8_t>{'1', '\n', '0', '.', '5', '\n'}));
  dialogs.next = taps;
  main->Find<QAbstractButton>("sbOpenFileOut1")->click();
  ASSERT_TRUE(pumpUntil([&] { return count(MCS_EXT_FIR) > 0; }, 5000));
  ASSERT_TRUE(settle());
  dialogs.next.clear();
  main->Find<QAction>("Download")->trigger();  // cancelled

  dialogs.next = c + "/unit";
  main->Find<QAction>("Upload")->trigger();
  ASSERT_TRUE(pumpUntil([&] { return QFile::exists(c + "/unit.unt") && ready(); }, 30000));
  dialogs.next.clear();
  main->Find<QAction>("Open")->trigger();  // cancelled

  std::vector<std::string> folders;
  for (const QString& f : dialogs.folders) folders.push_back(f.toStdString());
  EXPECT_EQ(folders, (std::vector<std::string>{"", a.toStdString(), a.toStdString(), b.toStdString(),
                                               b.toStdString(), c.toStdString()}));
}

}  // namespace
