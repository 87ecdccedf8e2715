// The matrix overview: channel names through both name dialogs, the labels
// that lead to the pages, the hover cursor, the routing lines at the design
// size and after a resize; the page button captions and overlay toggles of
// linked channels.
#include <QLabel>
#include <QLineEdit>
#include <QImage>
#include <QtTest/QTest>

#include "device/LUnitControl.h"
#include "mainwindow/FChNameList.h"
#include "mainwindow/FChannelName.h"
#include "mainwindow/core/MatrixLines.h"
#include "platform/Widgets.h"
#include "tests/mainwindow/main_fixture.h"

namespace {

using namespace mwtest;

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
