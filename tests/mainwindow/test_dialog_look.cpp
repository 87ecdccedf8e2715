// Every dialog of the program's window set, shown as the program shows it:
// each is grabbed to a PNG, every caption (label, button, group title) fits
// its control, no control sticks out of its parent or covers a group title,
// and every text stands out from the colour behind it. The dialogs share the
// main window's dark look. DSP_SCREENSHOT_DIR keeps the pictures.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <map>

#include "device/qt/FNetworkSetup.h"
#include "mainwindow/CodeTableWindow.h"
#include "mainwindow/FRs232CodeDoc.h"
#include "mainwindow/FRs232CodeDocEnglish.h"
#include "mainwindow/FInformation.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FNetWorkScan.h"
#include "mainwindow/Forms.h"
#include "tests/common/window_set.h"

namespace {

double Luminance(QColor c) {
  auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

// The contrast ratio of two colours: 1 (the same) to 21 (black on white).
double Contrast(QColor a, QColor b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour that covers most of a rectangle of the picture: what a text in
// it is drawn on.
QColor Background(const QImage& img, const QRect& r) {
  std::map<QRgb, int> count;
  const QRect in = r.intersected(img.rect());
  for (int y = in.top(); y <= in.bottom(); ++y)
    for (int x = in.left(); x <= in.right(); ++x) ++count[img.pixel(x, y) | 0xFF000000u];
  QRgb best = 0;
  int most = -1;
  for (auto [rgb, n] : count)
    if (n > most) best = rgb, most = n;
  return QColor::fromRgb(best);
}

// Scrolled content may be larger than its view.
bool InsideScrolledContent(const QWidget* w) {
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (auto* a = qobject_cast<const QAbstractScrollArea*>(p); a && a->viewport()->isAncestorOf(w))
      return true;
  return false;
}

// What is wrong with the look of one shown window; empty when nothing.
QStringList LookFaults(QWidget* window, const QImage& shot) {
  QStringList faults;
  const qreal dpr = shot.devicePixelRatio();
  auto clipped = [](const QString& where, QSize need, QSize has) {
    return where + QStringLiteral(" is clipped: needs %1x%2, has %3x%4")
                       .arg(need.width()).arg(need.height()).arg(has.width()).arg(has.height());
  };
  auto where = [&](QWidget* w) {
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(window->objectName(), w->objectName().isEmpty() ? QString(w->metaObject()->className())
                                                             : w->objectName());
  };
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window) || w->isWindow() || InsideScrolledContent(w)) continue;
    QWidget* parent = w->parentWidget();
    if (!parent->rect().contains(w->geometry()))
      faults << where(w).arg(QString()) + " sticks out of its parent";
    const QFontMetrics fm(w->font());
    QString text;
    QRect room;  // where the text must fit, in the widget's coordinates
    if (auto* l = qobject_cast<QLabel*>(w)) {
      text = l->text();
      if (text.isEmpty() || Qt::mightBeRichText(text)) continue;
      room = l->contentsRect();
      const int m = l->margin() + std::max(0, l->indent());
      room.adjust(m, l->margin(), -m, -l->margin());
      const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
      const QRect need = fm.boundingRect(room, flags, text);
      if (need.width() > room.width() || need.height() > room.height())
        faults << clipped(where(w).arg(text), need.size(), room.size());
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      text = b->text();
      if (text.isEmpty()) continue;
      QStyleOptionButton opt;
      opt.initFrom(b);
      opt.text = text;
      const QStyle::SubElement el = qobject_cast<QRadioButton*>(b) ? QStyle::SE_RadioButtonContents
                                    : qobject_cast<QCheckBox*>(b)  ? QStyle::SE_CheckBoxContents
                                                                   : QStyle::SE_PushButtonContents;
      room = b->style()->subElementRect(el, &opt, b);
      const QSize need(fm.horizontalAdvance(QString(text).remove('&')), fm.height());
      if (need.width() > room.width() || need.height() > room.height())
        faults << clipped(where(w).arg(text), need, room.size());
      // A push button's caption stands in the middle of its face: what lies
      // behind it there (not the focus ring along the face's edge) is what
      // it must stand out from.
      if (el == QStyle::SE_PushButtonContents)
        room = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, need.boundedTo(room.size()), room);
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      text = g->title();
      if (text.isEmpty()) continue;
      QStyleOptionGroupBox opt;
      opt.initFrom(g);
      opt.text = text;
      opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
      opt.lineWidth = 1;
      opt.textAlignment = g->alignment();
      room = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
      if (fm.horizontalAdvance(text) > room.width() || !g->rect().contains(room))
        faults << where(w).arg(text) + " title is clipped";
      for (QWidget* c : g->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (c->isVisibleTo(window) && c->geometry().intersects(room))
          faults << where(w).arg(text) + " title is covered by " + c->objectName() +
                        c->metaObject()->className();
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
      // Typed text is not a caption, but it must be readable.
      text = e->displayText();
      if (text.isEmpty()) continue;
      room = e->contentsRect();
    } else {
      continue;
    }
    // Legible: the text against what it is drawn on.
    const QRect onShot(QPointF(w->mapTo(window, room.topLeft()) * dpr).toPoint(),
                       (QSizeF(room.size()) * dpr).toSize());
    const QColor fg = w->palette().color(w->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                         qobject_cast<QLineEdit*>(w) ? QPalette::Text : w->foregroundRole());
    const QColor bg = Background(shot, onShot);
    const double minimum = w->isEnabled() ? 4.5 : 2.0;
    if (Contrast(fg, bg) < minimum)
      faults << where(w).arg(text) + QStringLiteral(" is hard to read: %1 on %2 (contrast %3)")
                                        .arg(fg.name(), bg.name())
                                        .arg(Contrast(fg, bg), 0, 'f', 1);
  }
  return faults;
}

class DialogLook : public ::testing::Test {
 protected:
  void SetUp() override {
    wintest::offlineEndpoints();
    forms = std::make_unique<AppForms>();
    const QByteArray keep = qgetenv("DSP_SCREENSHOT_DIR");
    dir = keep.isEmpty() ? tmp.path() : QString::fromLocal8Bit(keep);
    QDir().mkpath(dir);
  }
  void TearDown() override { forms.reset(); }

  // Shows the window as the program does, grabs it to a PNG and reads the
  // picture back.
  QImage Shoot(QWidget* w, const QString& suffix = QString()) {
    w->show();
    QCoreApplication::processEvents();
    const QString path = dir + "/" + w->objectName() + suffix + ".png";
    EXPECT_TRUE(w->grab().save(path)) << path.toStdString();
    QImage img(path);
    img.setDevicePixelRatio(w->devicePixelRatioF());
    return img;
  }

  std::unique_ptr<AppForms> forms;
  QTemporaryDir tmp;
  QString dir;
};

TEST_F(DialogLook, EveryDialogFitsItsCaptionsAndIsLegible) {
  const QColor mainBack = forms->fmMain->palette().color(QPalette::Window);
  int dialogs = 0;
  for (QWidget* w : *forms) {
    if (w == forms->fmMain) continue;
    ++dialogs;
    const QImage shot = Shoot(w);
    for (const QString& f : LookFaults(w, shot)) ADD_FAILURE() << f.toStdString();
    // The dialog's own face has the main window's dark look.
    EXPECT_LT(Luminance(w->palette().color(QPalette::Window)), 0.05) << w->objectName().toStdString();
    EXPECT_EQ(w->palette().color(QPalette::Window), mainBack) << w->objectName().toStdString();
    w->hide();
  }
  EXPECT_EQ(dialogs, 26);
}

TEST_F(DialogLook, EveryMessageFitsTheInformationDialog) {
  TfmInformation* info = forms->fmInformation;
  for (const char* key : {"SID_INFO_CON_FIRST", "SID_INFO_NO_SAVE_EXIST", "SID_INFO_ERROR_CMD",
                          "SID_INFO_ERROR_FILE", "SID_INFO_ERROR_UNIT", "SID_INFO_ERROR_VERSION",
                          "SID_INFO_ERROR_DOWNLAOD", "SID_INFO_ERROR_MIPS", "SID_INFO_ERROR_FIR_TAPS",
                          "SID_INFO_ERROR_FIR_COEFF", "SID_INFO_ERROR_TAP_OVER_2048",
                          "SID_INFO_ERROR_TAP_OVER_1024", "SID_ID_NUMBER_ERROR"}) {
    info->ShowMessage(forms->fmMain->LangText(QString::fromLatin1(key)));
    ASSERT_FALSE(info->lbMessage->text().isEmpty()) << key;
    const QImage shot = Shoot(info, QString("-") + key);
    for (const QString& f : LookFaults(info, shot)) ADD_FAILURE() << f.toStdString();
    info->hide();
  }
}

TEST_F(DialogLook, TheScanStatusStandsOut) {
  // No device to try: the scan ends at once with its status line.
  TfmNetwork* scan = forms->fmNetwork;
  scan->ShowScan();
  scan->btnOK->click();
  ASSERT_EQ(scan->lblScan->text(), "No Device found.");
  const QImage shot = Shoot(scan, "-scanned");
  for (const QString& f : LookFaults(scan, shot)) ADD_FAILURE() << f.toStdString();
}

TEST_F(DialogLook, TheNetworkSetupStaysLegibleWhileConnected) {
  // Connected, the address fields are greyed and refuse edits.
  forms->fmNetworkSetup->SetConnectedLook(true);
  const QImage shot = Shoot(forms->fmNetworkSetup, "-connected");
  for (const QString& f : LookFaults(forms->fmNetworkSetup, shot)) ADD_FAILURE() << f.toStdString();
}

// The strongest contrast any pixel of a picture has against its background:
// what its text stands out with.
double StrongestContrast(const QImage& img) {
  const QColor back = Background(img, img.rect());
  double best = 1;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) best = std::max(best, Contrast(QColor::fromRgb(img.pixel(x, y)), back));
  return best;
}

// Help > RS232 Code Table, in either language: the page, its heading and
// every table picture are dark as the main window, their texts legible; the
// close button in the strip under the page shows in the window's own picture
// (no window manager draws a title bar here) and closes it, and so does Esc.
TEST_F(DialogLook, TheCodeTablesHaveTheWindowsLookAndClose) {
  TfmMain* main = forms->fmMain;
  const QColor mainBack = main->palette().color(QPalette::Window);
  QAction* entry = main->Find<QAction>("Rs232Code");
  ASSERT_TRUE(entry);
  const struct {
    int language;
    LCodeTableWindow* window;
  } cases[] = {{2, forms->fmRs232CodeEnglish}, {0, forms->fmRs232Code}};
  for (const auto& c : cases) {
    LCodeTableWindow* w = c.window;
    SCOPED_TRACE(w->objectName().toStdString());
    main->LanguageMenuClick(c.language);
    entry->trigger();
    ASSERT_TRUE(w->isVisible());
    const QImage shot = Shoot(w, "-shown");
    for (const QString& f : LookFaults(w, shot)) ADD_FAILURE() << f.toStdString();
    const QRect view(w->viewport()->mapTo(w, QPoint(0, 0)), w->viewport()->size());
    EXPECT_EQ(Background(shot, view), mainBack);
    std::vector<QWidget*> parts{w->RTFLabel};
    parts.insert(parts.end(), w->AdvOfficeImage.begin(), w->AdvOfficeImage.end());
    for (QWidget* part : parts) {
      const QImage img = part->grab().toImage().convertToFormat(QImage::Format_RGB32);
      EXPECT_LT(Luminance(Background(img, img.rect())), 0.05) << part->objectName().toStdString();
      EXPECT_GE(StrongestContrast(img), 7.0) << part->objectName().toStdString();
    }
    QPushButton* close = w->btnClose;
    const QRect button(close->mapTo(w, QPoint(0, 0)), close->size());
    ASSERT_TRUE(w->rect().contains(button));
    EXPECT_FALSE(view.intersects(button));
    EXPECT_GE(StrongestContrast(shot.copy(button)), 4.5);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    entry->trigger();
    ASSERT_TRUE(w->isVisible());
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
  }
  main->LanguageMenuClick(2);
}

// The code table's close button lies whole in the strip under the page,
// clear of the scroll bars: at the standard size (the page scrolls up and
// down) and in a window narrowed until it scrolls sideways too. The
// window's picture shows the button's whole face as the button draws it,
// and a click on the right end of the face, given to whatever lies there,
// closes the window.
TEST_F(DialogLook, TheCodeTablesCloseButtonIsClearOfTheScrollBars) {
  TfmMain* main = forms->fmMain;
  QAction* entry = main->Find<QAction>("Rs232Code");
  ASSERT_TRUE(entry);
  const struct {
    int language;
    LCodeTableWindow* window;
  } cases[] = {{2, forms->fmRs232CodeEnglish}, {0, forms->fmRs232Code}};
  const struct {
    QSize size;
    bool sideways;  // the horizontal scroll bar shows
  } sizes[] = {{LCodeTableWindow::kStandardSize, false}, {QSize(560, 420), true}};
  for (const auto& c : cases) {
    for (const auto& s : sizes) {
      LCodeTableWindow* w = c.window;
      SCOPED_TRACE(QStringLiteral("%1 at %2x%3")
                       .arg(w->objectName())
                       .arg(s.size.width())
                       .arg(s.size.height())
                       .toStdString());
      main->LanguageMenuClick(c.language);
      entry->trigger();
      ASSERT_TRUE(w->isVisible());
      w->resize(s.size);
      const QImage shot =
          Shoot(w, QStringLiteral("-%1x%2").arg(s.size.width()).arg(s.size.height())).convertToFormat(QImage::Format_RGB32);
      ASSERT_TRUE(w->verticalScrollBar()->isVisible());
      ASSERT_EQ(w->horizontalScrollBar()->isVisible(), s.sideways);

      QPushButton* close = w->btnClose;
      const QRect button(close->mapTo(w, QPoint(0, 0)), close->size());
      ASSERT_TRUE(w->rect().contains(button));
      for (QScrollBar* bar : {w->verticalScrollBar(), w->horizontalScrollBar()}) {
        if (bar->isVisible()) {
          EXPECT_FALSE(QRect(bar->mapTo(w, QPoint(0, 0)), bar->size()).intersects(button))
              << bar->orientation();
        }
      }

      // The face in the window's picture is the button's own picture (its
      // gradient may round a step apart where it lies): no scroll bar drawn
      // over any part of it.
      const QImage face = close->grab().toImage().convertToFormat(QImage::Format_RGB32);
      ASSERT_EQ(face.size(), button.size());
      const QRect inner = QRect(QPoint(0, 0), button.size()).adjusted(2, 2, -2, -2);
      int differing = 0;
      for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x) {
          const QRgb a = face.pixel(x, y), b = shot.pixel(button.left() + x, button.top() + y);
          differing += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                 std::abs(qBlue(a) - qBlue(b))}) > 4;
        }
      EXPECT_EQ(differing, 0);

      const QPoint rightEnd(button.right() - 3, button.center().y());
      QWidget* hit = w->childAt(rightEnd);
      ASSERT_TRUE(hit);
      EXPECT_EQ(hit, close) << hit->metaObject()->className();
      QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(w, rightEnd));
      EXPECT_FALSE(w->isVisible());
      if (w->isVisible()) w->close();
    }
  }
  main->LanguageMenuClick(2);
}

}  // namespace
