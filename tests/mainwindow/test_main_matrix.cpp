// The matrix overview: channel names through both name dialogs, names of 8
// of the widest letters shown whole wherever a name shows, the labels that
// lead to the pages, the hover cursor, the routing lines at the design size
// and after a resize; the page button captions and overlay toggles of
// linked channels.
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QImage>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolTip>
#include <QtTest/QTest>

#include "device/LUnitControl.h"
#include "mainwindow/FChNameList.h"
#include "mainwindow/FChannelName.h"
#include "mainwindow/core/MatrixLines.h"
#include "platform/AnsiCodec.h"
#include "platform/Controls.h"
#include "platform/Widgets.h"
#include "tests/mainwindow/main_fixture.h"

namespace {

using namespace mwtest;

// ---- a name's text in the picture ----------------------------------------

// Whether a pixel shows ink of the colour `ink` drawn on `back`: it lies
// more than half way from the back colour to the ink.
bool IsInk(QColor px, QColor back, QColor ink) {
  const double d[3] = {double(ink.red() - back.red()), double(ink.green() - back.green()),
                       double(ink.blue() - back.blue())};
  const double p[3] = {double(px.red() - back.red()), double(px.green() - back.green()),
                       double(px.blue() - back.blue())};
  const double len = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  return len > 0 && (p[0] * d[0] + p[1] * d[1] + p[2] * d[2]) / len > 0.5;
}

// The right-most column of `area` in which a pixel shows ink; -1 when none.
int RightmostInk(const QImage& img, const QRect& area, QColor back, QColor ink) {
  const QRect a = area.intersected(img.rect());
  for (int x = a.right(); x >= a.left(); --x)
    for (int y = a.top(); y <= a.bottom(); ++y)
      if (IsInk(img.pixelColor(x, y), back, ink)) return x;
  return -1;
}

// Where a left-aligned one-line text starting at x0 (in the picture) ends:
// its advance and the right edge of its last letter's ink.
struct TextSpan {
  int advanceEnd;
  int inkRight;
};
TextSpan SpanOf(const QFontMetrics& fm, const QString& text, int x0) {
  const QString head = text.left(text.size() - 1);
  return {x0 + fm.horizontalAdvance(text),
          x0 + fm.horizontalAdvance(head) + fm.boundingRect(text.back()).right()};
}

// A label showing a name (its text drawn on `back`): it holds the whole
// name in its own font; with a box drawn behind it, the name lies inside the
// box. The window's picture shows the last letter's ink (inside the box).
void ExpectWholeOnLabel(QWidget* window, const QImage& shot, QLabel* label, QWidget* box, QColor back,
                        const QString& name) {
  SCOPED_TRACE(label->objectName().toStdString() + " \"" + name.toStdString() + "\"");
  ASSERT_EQ(label->text(), name);
  ASSERT_TRUE(label->alignment() & Qt::AlignLeft);
  const QFontMetrics fm(label->font());
  const QRect room = label->contentsRect().adjusted(label->margin() + std::max(0, label->indent()), 0,
                                                    -label->margin(), 0);
  const QPoint at = label == window ? QPoint(0, 0) : label->mapTo(window, QPoint(0, 0));
  const TextSpan span = SpanOf(fm, name, at.x() + room.left());
  EXPECT_LE(span.advanceEnd, at.x() + room.right() + 1) << "the label is too narrow for the name";
  const QColor ink = label->palette().color(QPalette::WindowText);
  QRect inkArea(at, label->size());
  if (box) {
    const QRect boxAt(box->mapTo(window, QPoint(0, 0)), box->size());
    EXPECT_LE(span.advanceEnd, boxAt.right() + 1) << "the name runs past its box";
    EXPECT_GE(at.x() + room.left(), boxAt.left());
    // Ink that runs past the box shows in the few pixels after it.
    inkArea.setRight(std::max(inkArea.right(), boxAt.right() + 6));
    EXPECT_LE(RightmostInk(shot, inkArea, back, ink), boxAt.right()) << "ink outside the name's box";
  }
  EXPECT_GE(RightmostInk(shot, inkArea, back, ink), span.inkRight - 1) << "the last letter is cut off";
}

// A name edit: its text room holds the whole name, and with the cursor at
// the start its picture shows the last letter's ink.
void ExpectWholeInEdit(QLineEdit* e, const QString& name) {
  SCOPED_TRACE(e->objectName().toStdString() + " \"" + name.toStdString() + "\"");
  ASSERT_EQ(e->text(), name);
  QTest::keyClick(e, Qt::Key_Home);
  QStyleOptionFrame opt;
  opt.initFrom(e);
  opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
  const QMargins m = e->textMargins();
  // The edit keeps two pixels at either side of its text.
  const QRect room =
      e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).adjusted(m.left() + 2, m.top(), -m.right() - 2, -m.bottom());
  const QFontMetrics fm(e->font());
  const TextSpan span = SpanOf(fm, name, room.left());
  EXPECT_LE(span.advanceEnd, room.right() + 1) << "the edit is too narrow for the name";
  QCoreApplication::processEvents();
  const QImage shot = e->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QColor ink = e->palette().color(QPalette::Text);
  const QColor back = e->palette().color(QPalette::Base);
  // The rows inside the frame and its focus ring.
  const QRect area(room.left(), 3, room.width(), e->height() - 6);
  EXPECT_GE(RightmostInk(shot, area, back, ink), span.inkRight - 1) << "the last letter is cut off";
}

class Matrix : public MainWindowTest {
 protected:
  void showMatrix() {
    QTest::mouseClick(main->Find<QWidget>("rzbMenuMatrix"), Qt::LeftButton);
    ASSERT_EQ(main->FCurrentPage, 11);
  }
  void clickLabel(const QString& name) {
    auto* l = main->Find<QLabel>(name);
    ASSERT_TRUE(l && l->isVisible()) << name.toStdString();
    QTest::mouseClick(l, Qt::LeftButton);
  }
  // The payload of the last name the device got for channel ch.
  std::vector<std::uint8_t> lastPayloadOf(int ch) {
    std::vector<std::uint8_t> last;
    for (const auto& f : received(MCS_CHANNEL_NAME))
      if (f.bytes.size() > 6 && f.bytes[6] == ch) last.assign(f.bytes.begin() + 6, f.bytes.end() - 3);
    return last;
  }
  std::vector<std::uint8_t> namePayload(int ch, const char* text) {
    std::vector<std::uint8_t> p{static_cast<std::uint8_t>(ch)};
    for (int i = 0; i < 8; ++i) p.push_back(i < static_cast<int>(std::strlen(text)) ? static_cast<std::uint8_t>(text[i]) : 0);
    return p;
  }
};

TEST_F(Matrix, RenamingInBReachesTheDeviceTheLabelAndTheButtonHint) {
  ASSERT_TRUE(startUploaded());
  showMatrix();
  TfmChannelName* dlg = forms->fmChannelName;
  clickLabel("lbMatrixChNameInB");
  ASSERT_TRUE(dlg->isVisible());
  EXPECT_TRUE(dlg->isModal());
  EXPECT_EQ(dlg->lbChannel->text(), "InB :");
  EXPECT_EQ(dlg->edName->text(), "InB");  // the device's name
  EXPECT_EQ(dlg->edName->selectedText(), "InB");
  EXPECT_EQ(dlg->windowTitle(), "Channel Name");
  QTest::keyClicks(dlg->edName, "Kick");
  QTest::keyClick(dlg->edName, Qt::Key_Return);
  EXPECT_FALSE(dlg->isVisible());
  ASSERT_TRUE(pumpUntil([&] { return count(MCS_CHANNEL_NAME) == 1; }, 5000));
  EXPECT_EQ(lastPayload(MCS_CHANNEL_NAME), namePayload(1, "Kick"));
  EXPECT_EQ(main->Find<QLabel>("lbMatrixChNameInB")->text(), "Kick");
  EXPECT_EQ(main->Find<QWidget>("rzbMenuInB")->toolTip(), "Kick");
  EXPECT_EQ(main->GetChannelName(1), (std::array<std::uint8_t, 8>{'K', 'i', 'c', 'k', 0, 0, 0, 0}));
  ASSERT_TRUE(pumpUntil([&] { return em.device().param8(emu::block::recordOffset(1)) == 'K'; }, 5000));

  // Cancel sends nothing; an empty name is eight zero bytes; eight
  // characters show in full.
  clickLabel("lbMatrixChNameOut3");
  EXPECT_EQ(dlg->lbChannel->text(), "Out3 :");
  dlg->bnCancel->click();
  EXPECT_FALSE(dlg->isVisible());
  clickLabel("lbMatrixChNameOut3");
  dlg->edName->clear();
  dlg->btnOK->click();
  ASSERT_TRUE(pumpUntil([&] { return count(MCS_CHANNEL_NAME) == 2; }, 5000));
  EXPECT_EQ(lastPayload(MCS_CHANNEL_NAME), namePayload(4, ""));
  EXPECT_EQ(main->Find<QLabel>("lbMatrixChNameOut3")->text(), "");
  clickLabel("lbMatrixChNameOut6");
  dlg->edName->setText("Subwoofe");
  dlg->btnOK->click();
  ASSERT_TRUE(pumpUntil([&] { return count(MCS_CHANNEL_NAME) == 3; }, 5000));
  EXPECT_EQ(lastPayload(MCS_CHANNEL_NAME), namePayload(7, "Subwoofe"));
  EXPECT_EQ(main->Find<QLabel>("lbMatrixChNameOut6")->text(), "Subwoofe");
  EXPECT_EQ(main->Find<QWidget>("rzbMenuOut6")->toolTip(), "Subwoofe");
}

// Names of 8 characters, the widest letters of the names' code page among
// them, typed into the name list: each shows whole on its matrix label
// (inside its box), in the page button's hint, in the name list's edits and
// in the channel name dialog. DSP_SCREENSHOT_DIR keeps the matrix page's
// pictures.
TEST_F(Matrix, EightLetterNamesShowWholeWhereverANameShows) {
  ASSERT_TRUE(startUploaded());
  const QStringList names = {"WWWWWWWW", "MONITORS", QString(8, QChar(0x152)), "mmmmmmmm"};
  TfmChNameList* list = forms->fmChNameList;
  TfmChannelName* one = forms->fmChannelName;
  for (int round = 0; round < names.size(); ++round) {
    SCOPED_TRACE(round);
    auto nameOf = [&](int ch) { return names[(ch + round) % names.size()]; };
    main->Find<QAction>("ChNameList")->trigger();
    ASSERT_TRUE(list->isVisible());
    for (int ch = 0; ch < 8; ++ch) {
      QLineEdit* e = list->NameEdit(ch);
      QTest::mouseClick(e, Qt::LeftButton);
      QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
      // Typed key by key; letters beyond ASCII as the text of their key.
      for (QChar c : nameOf(ch)) QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QTest::mouseClick(list->btnOK, Qt::LeftButton);
    ASSERT_FALSE(list->isVisible());
    ASSERT_TRUE(pumpUntil([&] { return count(MCS_CHANNEL_NAME) == 8 * (round + 1); }, 5000));
    ASSERT_TRUE(settle());

    showMatrix();
    const QImage shot = main->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (const QByteArray keep = qgetenv("DSP_SCREENSHOT_DIR"); !keep.isEmpty())
      shot.save(QString::fromLocal8Bit(keep) + QStringLiteral("/matrix-names-%1.png").arg(round));
    for (int ch = 0; ch < 8; ++ch) {
      const QString s = platform::channelSuffix(ch);
      // The device and the model hold the 8 bytes of the code page.
      const QByteArray bytes = platform::toAnsi(nameOf(ch));
      ASSERT_EQ(bytes.size(), 8);
      EXPECT_EQ(lastPayloadOf(ch), namePayload(ch, bytes.constData()));
      auto* box = main->Find<QWidget>("spMatrixName" + s);
      const QColor boxColour = shot.pixelColor(box->mapTo(main, QPoint(1, box->height() - 2)));
      ExpectWholeOnLabel(main, shot, main->Find<QLabel>("lbMatrixChName" + s), box, boxColour, nameOf(ch));
      // The page button's hint, shown as the user's pointer rests on it.
      auto* page = main->Find<QWidget>("rzbMenu" + s);
      QHelpEvent hover(QEvent::ToolTip, QPoint(4, 4), page->mapToGlobal(QPoint(4, 4)));
      QCoreApplication::sendEvent(page, &hover);
      ASSERT_TRUE(QToolTip::isVisible()) << s.toStdString();
      EXPECT_EQ(QToolTip::text(), nameOf(ch));
      QLabel* tip = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == "qtooltip_label") tip = qobject_cast<QLabel*>(w);
      ASSERT_NE(tip, nullptr);
      const QImage tipShot = tip->grab().toImage().convertToFormat(QImage::Format_RGB32);
      ExpectWholeOnLabel(tip, tipShot, tip, nullptr, tip->palette().color(QPalette::Window), nameOf(ch));
      QToolTip::hideText();
    }

    main->Find<QAction>("ChNameList")->trigger();
    ASSERT_TRUE(list->isVisible());
    for (int ch = 0; ch < 8; ++ch) ExpectWholeInEdit(list->NameEdit(ch), nameOf(ch));
    list->btnCancel->click();
    const int ch = round * 2 + 1;
    clickLabel("lbMatrixChName" + platform::channelSuffix(ch));
    ASSERT_TRUE(one->isVisible());
    ExpectWholeInEdit(one->edName, nameOf(ch));
    one->bnCancel->click();
  }
}

TEST_F(Matrix, TheNameListSendsOnlyWhatChanged) {
  ASSERT_TRUE(startUploaded());
  TfmChNameList* list = forms->fmChNameList;
  main->Find<QAction>("ChNameList")->trigger();
  ASSERT_TRUE(list->isVisible());
  EXPECT_EQ(list->NameEdit(0)->text(), "InA");
  EXPECT_EQ(list->NameEdit(7)->text(), "Out6");
  EXPECT_EQ(list->btnOK->text(), "Set");
  list->btnOK->click();
  EXPECT_FALSE(list->isVisible());
  pumpFor(50);
  EXPECT_EQ(count(MCS_CHANNEL_NAME), 0) << "an unchanged list sends nothing";

  main->Find<QAction>("ChNameList")->trigger();
  list->NameEdit(4)->setText("Mid");
  list->NameEdit(0)->setText("Vocal");
  list->btnOK->click();
  ASSERT_TRUE(pumpUntil([&] { return count(MCS_CHANNEL_NAME) == 2; }, 5000));
  const auto frames = received(MCS_CHANNEL_NAME);
  EXPECT_EQ(std::vector<std::uint8_t>(frames[0].bytes.begin() + 6, frames[0].bytes.end() - 3), namePayload(0, "Vocal"));
  EXPECT_EQ(std::vector<std::uint8_t>(frames[1].bytes.begin() + 6, frames[1].bytes.end() - 3), namePayload(4, "Mid"));
  EXPECT_EQ(main->Find<QLabel>("lbMatrixChNameOut3")->text(), "Mid");
  EXPECT_EQ(main->Find<QWidget>("rzbMenuInA")->toolTip(), "Vocal");
}

TEST_F(Matrix, LabelsLeadToThePagesThatEditTheirBlocks) {
  start(false);
  struct Row {
    const char* label;
    int page;
  } rows[] = {{"lbMatrixPhaseOut3", 13}, {"lbMatrixMuteOut3", 4},  {"lbMatrixDeqInB", 1},  {"lbMatrixFirInA", 0},
              {"lbMatrixGateInB", 1},    {"lbMatrixGainOut6", 7}, {"lbMatrixPeqOut1", 2},  {"lbMatrixXoverOut2", 3},
              {"lbMatrixDelayInA", 9},   {"lbMatrixDelayOut4", 9}, {"lbMatrixCompOut5", 8}, {"lbMatrixPeqInA", 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    showMatrix();
    auto* l = main->Find<QLabel>(r.label);
    QTest::mouseMove(l);
    EXPECT_EQ(l->cursor().shape(), Qt::PointingHandCursor);
    clickLabel(r.label);
    EXPECT_EQ(main->FCurrentPage, r.page);
    EXPECT_FALSE(main->Find<platform::BmpButton>("rzbMenuMatrix")->isDown());
    const char* keys[] = {"InA", "InB", "Out1", "Out2", "Out3", "Out4", "Out5", "Out6", "Comp", "Delay", "Gain",
                          "Matrix", "Gate", "Limit"};
    EXPECT_TRUE(main->Find<platform::BmpButton>(QStringLiteral("rzbMenu") + keys[r.page])->isDown());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(l, &leave);
    EXPECT_EQ(l->cursor().shape(), Qt::ArrowCursor);
  }
}

TEST_F(Matrix, RoutingLinesAtTheDesignSizeAndAfterAResize) {
  start(false);
  // InA to Out1 and Out6, InB to Out3.
  for (int k = 0; k < 6; ++k) main->FModel->Block().outputs[static_cast<std::size_t>(k)].routeMask = 0;
  main->FModel->Block().outputs[0].routeMask = 1;
  main->FModel->Block().outputs[5].routeMask = 1;
  main->FModel->Block().outputs[2].routeMask = 2;
  showMatrix();
  auto* box = main->Find<QWidget>("pbMatrix");
  const auto probe = [&](int x, int y) { return box->grab().toImage().pixelColor(x, y); };
  // A point on a line: the middle of its span; a point on no line.
  const auto onLine = [&](int y0, int y1, const QColor& c) {
    const int w = box->width();
    const int x = w / 2;
    const int y = y0 + (y1 - y0) * x / w;
    bool hit = false;
    for (int dy = -1; dy <= 1; ++dy) hit = hit || probe(x, y + dy) == c;
    return hit;
  };
  const QColor purple(128, 0, 128), olive(128, 128, 0);
  EXPECT_EQ(box->size(), QSize(100, 210));
  EXPECT_TRUE(onLine(50, 0, purple));
  EXPECT_TRUE(onLine(50, 206, purple));
  EXPECT_TRUE(onLine(170, 83, olive));
  EXPECT_FALSE(onLine(170, 0, olive));
  EXPECT_FALSE(onLine(50, 41, purple));

  // 90 pixels higher: InA's lines start at 62 and reach 0 and 266.
  main->resize(main->width(), main->height() + 90);
  QCoreApplication::processEvents();
  ASSERT_EQ(main->FExtraHeight, 90);
  EXPECT_EQ(matrixlines::StartY(0, 90), 62);
  EXPECT_TRUE(onLine(62, 0, purple));
  EXPECT_TRUE(onLine(62, 266, purple));
  EXPECT_TRUE(onLine(212, 83 + 2 * 12, olive));

  // A removed route disappears with the next repaint.
  main->FModel->Block().outputs[5].routeMask = 0;
  main->PaintMatrixLines();
  EXPECT_FALSE(onLine(62, 266, purple));
}

TEST_F(Matrix, LinkedChannelsCaptionsAndOverlayToggles) {
  start(false);
  main->SetMenuCaption(2, 3);
  EXPECT_EQ(main->Find<QAbstractButton>("rzbMenuOut2")->text(), "2=1");
  main->SetMenuCaption(3, 3);
  EXPECT_EQ(main->Find<QAbstractButton>("rzbMenuOut2")->text(), "Out2");
  main->SetMenuCaption(0, 1);
  EXPECT_EQ(main->Find<QAbstractButton>("rzbMenuInB")->text(), "B=A");

  // Out2's toggles hidden (and off) on the Gain page and every other
  // output's plot, its overlay bits cleared; shown again.
  main->Find<platform::LedButton>("vrbShow2Gain")->setChecked(true);
  main->Find<platform::LedButton>("vrbShow2Out4")->setChecked(true);
  main->FOverlayDirty[9] |= 1u << 3;
  main->FOverlayDirty[5] |= 1u << 3;
  main->RefreshLinkedOverlays(3, false);
  for (const char* t : {"vrbShow2Gain", "vrbShow2Out1", "vrbShow2Out3", "vrbShow2Out4", "vrbShow2Out5", "vrbShow2Out6"}) {
    auto* b = main->Find<platform::LedButton>(t);
    EXPECT_FALSE(b->isVisibleTo(b->parentWidget())) << t;
    EXPECT_FALSE(b->isChecked()) << t;
  }
  EXPECT_EQ(main->FOverlayDirty[9] & (1u << 3), 0u);
  EXPECT_EQ(main->FOverlayDirty[5] & (1u << 3), 0u);
  main->RefreshLinkedOverlays(3, true);
  for (const char* t : {"vrbShow2Gain", "vrbShow2Out1", "vrbShow2Out6"}) {
    auto* b = main->Find<platform::LedButton>(t);
    EXPECT_TRUE(b->isVisibleTo(b->parentWidget())) << t;
  }
}

}  // namespace
