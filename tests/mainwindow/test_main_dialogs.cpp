// The test signal, source select and limiter calculator dialogs through the
// real window against the emulator; the preset strip after a recall; Enter in
// the preset name dialog; leaving the network setup by Esc or the close box.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QStyleHints>
#include <QTableWidget>
#include <QWindow>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <cstring>

#include "device/LUnitControl.h"
#include "device/qt/FNetworkSetup.h"
#include "mainwindow/FLimitCalculate.h"
#include "mainwindow/FProcess.h"
#include "mainwindow/FRecallPreset.h"
#include "mainwindow/FStorePreset.h"
#include "mainwindow/FSourceSelect.h"
#include "mainwindow/FStoreName.h"
#include "mainwindow/FTest.h"
#include "tests/mainwindow/main_fixture.h"

namespace {

using namespace mwtest;

// A radio button takes a click on its mark or its caption only; the middle
// of a button wider than its caption is neither.
QPoint onCaption(QWidget* radio) { return {8, radio->height() / 2}; }

// A key as the user presses it: to the control that has the window's focus.
void pressKey(QWidget* window, Qt::Key key) {
  QWidget* focus = window->focusWidget();
  QTest::keyClick(focus ? focus : window, key);
}

// A control's picture with the mouse over no control (a control under the
// mouse may be drawn hot).
QImage picture(QWidget* w) {
  QTest::mouseMove(w->window(), QPoint(1, 1));
  QCoreApplication::processEvents();
  return w->grab().toImage();
}

class Dialogs : public MainWindowTest {
 protected:
  // Every MCS_WORK_MODE payload received, in order.
  std::vector<std::vector<std::uint8_t>> workModes() {
    std::vector<std::vector<std::uint8_t>> out;
    for (const auto& f : received(MCS_WORK_MODE)) out.emplace_back(f.bytes.begin() + 6, f.bytes.end() - 3);
    return out;
  }
};

TEST_F(Dialogs, TestSignalFramesOnTheWireAndKeptAcrossAPresetFile) {
  ASSERT_TRUE(startUploaded());
  TfmTest* t = forms->fmTest;
  main->Find<QAction>("TestTone")->trigger();
  ASSERT_TRUE(t->isVisible());
  EXPECT_TRUE(t->isModal());
  EXPECT_EQ(t->windowTitle(), "Input Signal Select");
  EXPECT_EQ(t->rbPinkNoise->text(), "Pink Noise");
  EXPECT_TRUE(t->rbAnalogIn->isChecked());
  EXPECT_EQ(t->lbToneGain->text(), " 0.0 dB");  // the device's level
  EXPECT_EQ(count(MCS_WORK_MODE), 0) << "showing sends nothing";

  QTest::mouseClick(t->rbPinkNoise, Qt::LeftButton, {}, onCaption(t->rbPinkNoise));
  ASSERT_TRUE(pumpUntil([&] { return count(MCS_WORK_MODE) == 1; }, 5000));
  EXPECT_EQ(workModes().back(), (std::vector<std::uint8_t>{1, 0, 0}));

  // "1KHz" while pink noise plays: the sine wave is selected, its own click
  // sends, then the list sends; both with index 17.
  t->cbSineFreq->setCurrentIndex(17);
  emit t->cbSineFreq->activated(17);
  EXPECT_TRUE(t->rbSineWave->isChecked());
  ASSERT_TRUE(pumpUntil([&] { return count(MCS_WORK_MODE) == 3; }, 5000));
  EXPECT_EQ(workModes()[1], (std::vector<std::uint8_t>{3, 17, 0}));
  EXPECT_EQ(workModes()[2], (std::vector<std::uint8_t>{3, 17, 0}));

  // The level: -20 is -10.0 dB, level byte 20.
  t->isToneGain->setValue(-20);
  EXPECT_EQ(t->lbToneGain->text(), "-10.0 dB");
  ASSERT_TRUE(pumpUntil([&] { return !workModes().empty() && workModes().back() == std::vector<std::uint8_t>{3, 17, 20}; }, 5000));
  // The model and the device hold what was sent.
  EXPECT_EQ(main->FModel->TestSource(), 3);
  EXPECT_EQ(main->FModel->TestSineFreq(), 17);
  EXPECT_EQ(main->FModel->TestToneGain(), 20);
  EXPECT_TRUE(pumpUntil([&] { return em.device().param8(emu::block::kTestLevel) == 20; }, 5000));
  EXPECT_EQ(em.device().param16(emu::block::kTestSource), 3);
  EXPECT_EQ(em.device().param8(emu::block::kTestSine), 17);
  t->bnExit->click();
  EXPECT_FALSE(t->isVisible());

  // Saved to a preset file and opened again: the dialog still shows what
  // the device plays.
  QTemporaryDir dir;
  dialogs.next = dir.filePath("tone.prs");
  main->Find<QAction>("Save")->trigger();
  ASSERT_TRUE(QFile::exists(dialogs.next));
  main->Find<QAction>("Open")->trigger();
  ASSERT_TRUE(pumpUntil([&] { return ready(); }, 30000));
  EXPECT_TRUE(t->rbSineWave->isChecked());
  EXPECT_EQ(t->Source(), 3);
  EXPECT_EQ(t->cbSineFreq->currentIndex(), 17);
  EXPECT_EQ(t->isToneGain->value(), -20);
  EXPECT_EQ(t->lbToneGain->text(), "-10.0 dB");
  EXPECT_EQ(em.device().param16(emu::block::kTestSource), 3);
  EXPECT_EQ(em.device().param8(emu::block::kTestLevel), 20);
}

TEST_F(Dialogs, SourceSelectShowsTheModelAndSendsAChoice) {
  emu::Block b = emu::Device::defaultParams();
  put16(b, emu::block::kSourceMask, 0x81);  // InA and Out6 take their pair's sum
  em.device().setParams(b);
  ASSERT_TRUE(startUploaded());
  TfmSourceSelect* d = forms->fmSourceSelect;
  main->Find<QAction>("SourceSelect")->trigger();
  ASSERT_TRUE(d->isVisible());
  EXPECT_TRUE(d->isModal());
  const int expect[8] = {1, 0, 0, 0, 0, 0, 0, 1};
  for (int ch = 0; ch < 8; ++ch) EXPECT_EQ(d->SourceList(ch)->currentIndex(), expect[ch]) << ch;
  EXPECT_EQ(d->SourceList(0)->itemText(1), "       InA + InB");
  EXPECT_EQ(d->SourceList(4)->itemText(0), "            Out3");
  EXPECT_EQ(d->SourceList(4)->itemText(1), "     Out3 + Out4");
  pumpFor(30);
  EXPECT_EQ(count(MCS_SET_SOURCE), 0) << "showing sends nothing";

  d->SourceList(4)->setCurrentIndex(1);  // Out3: "     Out3 + Out4"
  ASSERT_TRUE(pumpUntil([&] { return count(MCS_SET_SOURCE) == 1; }, 5000));
  EXPECT_EQ(lastPayload(MCS_SET_SOURCE), (std::vector<std::uint8_t>{4, 1}));
  EXPECT_TRUE(main->ChannelSourceBit(4));
  EXPECT_FALSE(main->ChannelSourceBit(5)) << "the pair's other channel keeps its choice";
  EXPECT_TRUE(pumpUntil([&] { return em.device().param16(emu::block::kSourceMask) == 0x91; }, 5000));
  d->SourceList(0)->setCurrentIndex(0);
  ASSERT_TRUE(pumpUntil([&] { return count(MCS_SET_SOURCE) == 2; }, 5000));
  EXPECT_EQ(lastPayload(MCS_SET_SOURCE), (std::vector<std::uint8_t>{0, 0}));
  d->bnExit->click();
  EXPECT_FALSE(d->isVisible());
}

TEST_F(Dialogs, LimiterCalculatorTypedValues) {
  start(false);
  TfmLimitCalculate* c = forms->fmLimitCalculate;
  main->Find<QAction>("LimitCalculate")->trigger();
  ASSERT_TRUE(c->isVisible());
  EXPECT_FALSE(c->isModal());
  EXPECT_EQ(c->windowTitle(), "Limiter Calculate");
  // Start values and results.
  EXPECT_EQ(c->edImpedance->text(), "  8.0");
  EXPECT_EQ(c->lbThresholdResultAes->text(), " 4.8");
  EXPECT_EQ(c->lbReleaseResultPeak->text(), "  80 -  160");

  struct Row {
    QLineEdit* edit;
    const char* typed;
    const char* shown;  // the edit afterwards
    const char* aes;    // threshold RMS afterwards
    const char* attack; // attack RMS afterwards
    const char* release;
  } rows[] = {
      {c->edXoverFreq, "125", "125.0", " 4.8", " 8.0 - 32.0", " 128 -  512"},
      {c->edXoverFreq, "abc", "125.0", " 4.8", " 8.0 - 32.0", " 128 -  512"},
      {c->edXoverFreq, "0", "125.0", " 4.8", " 8.0 - 32.0", " 128 -  512"},
      {c->edXoverFreq, "0.01", "125.0", " 4.8", " 8.0 - 32.0", " 128 -  512"},
      {c->edXoverFreq, " ", "125.0", " 4.8", " 8.0 - 32.0", " 128 -  512"},
      {c->edXoverFreq, "1000,5", "1000.0", " 4.8", " 1.0 -  4.0", "   4 -   16"},
      {c->edPowerAes, "0", "300.0", " 4.8", " 1.0 -  4.0", "   4 -   16"},
      {c->edImpedance, "", "  8.0", " 4.8", " 1.0 -  4.0", "   4 -   16"},
      {c->edSentivity1, "31.24", "31.2", " 4.8", " 1.0 -  4.0", "   4 -   16"},
      {c->edSentivity1, "20", "20.0", "16.0", " 1.0 -  4.0", "   4 -   16"},
      {c->edSentivity1, "0", " 0.0", "36.0", " 1.0 -  4.0", "   4 -   16"},
      {c->edPowerAes, "1200", "1200.0", "42.0", " 1.0 -  4.0", "   4 -   16"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.edit->objectName().toStdString()) + " \"" + r.typed + "\"");
    r.edit->setFocus();
    r.edit->setText(r.typed);
    QTest::keyClick(r.edit, Qt::Key_Return);
    EXPECT_EQ(r.edit->text(), r.shown);
    EXPECT_EQ(r.edit->cursorPosition(), r.edit->text().size());
    EXPECT_EQ(c->lbThresholdResultAes->text(), r.aes);
    EXPECT_EQ(c->lbAttackResultAes->text(), r.attack);
    EXPECT_EQ(c->lbReleaseResultAes->text(), r.release);
    for (QLabel* l : {c->lbThresholdResultAes, c->lbThresholdResultPeak, c->lbAttackResultAes, c->lbReleaseResultAes,
                      c->lbAttackResultPeak, c->lbReleaseResultPeak, c->lbResultSentivity2}) {
      EXPECT_FALSE(l->text().contains("inf", Qt::CaseInsensitive)) << l->objectName().toStdString();
      EXPECT_FALSE(l->text().contains("nan", Qt::CaseInsensitive)) << l->objectName().toStdString();
    }
  }
  EXPECT_DOUBLE_EQ(c->FSensitivity, 0.0);
  // The computed sensitivity: 31.24 from the start values; 0 volts refused.
  QTest::mouseClick(c->rbSentivity2, Qt::LeftButton, {}, onCaption(c->rbSentivity2));
  EXPECT_EQ(c->lbResultSentivity2->text(), "31.2");
  EXPECT_EQ(c->lbThresholdResultAes->text(), "10.8");  // 1200 W at 8 ohm
  c->edSentivity2Volt->setText("0");
  QTest::keyClick(c->edSentivity2Volt, Qt::Key_Return);
  EXPECT_EQ(c->edSentivity2Volt->text(), "0.775");
  // Leaving an edit takes its value too.
  c->edSentivity2Watt->setText("800");
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(c->edSentivity2Watt, &out);
  EXPECT_EQ(c->edSentivity2Watt->text(), "800.0");
  EXPECT_EQ(c->lbResultSentivity2->text(), "37.3");
  QTest::mouseClick(c->rbSentivity1, Qt::LeftButton, {}, onCaption(c->rbSentivity1));
  EXPECT_EQ(c->lbThresholdResultAes->text(), "42.0");
}

// With Sentivity1 chosen the Sentivity2 group behind it takes no focus: Tab
// from the typed sensitivity goes on to the speaker's power, and what is typed
// next changes nothing the user cannot see.
TEST_F(Dialogs, LimiterCalculatorTabSkipsTheCoveredSensitivityGroup) {
  start(false);
  TfmLimitCalculate* c = forms->fmLimitCalculate;
  main->Find<QAction>("LimitCalculate")->trigger();
  ASSERT_TRUE(QTest::qWaitForWindowActive(c));
  QTest::mouseClick(c->rbSentivity2, Qt::LeftButton, {}, onCaption(c->rbSentivity2));
  const QImage computed = picture(c->gbSentivity2);
  QTest::mouseClick(c->rbSentivity1, Qt::LeftButton, {}, onCaption(c->rbSentivity1));

  QTest::mouseClick(c->edSentivity1, Qt::LeftButton);
  ASSERT_EQ(QApplication::focusWidget(), c->edSentivity1);
  pressKey(c, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), c->edPowerAes);
  QTest::keyClicks(QApplication::focusWidget(), "600");
  pressKey(c, Qt::Key_Tab);
  EXPECT_EQ(c->edPowerAes->text(), "600.0");
  EXPECT_EQ(c->lbThresholdResultAes->text(), " 7.8");
  EXPECT_DOUBLE_EQ(c->FAmpVolts, 0.775);
  EXPECT_DOUBLE_EQ(c->FAmpPower, 200.0);
  EXPECT_DOUBLE_EQ(c->FAmpLoad, 4.0);

  // The other way round: the typed sensitivity is out of reach.
  QTest::mouseClick(c->rbSentivity2, Qt::LeftButton, {}, onCaption(c->rbSentivity2));
  EXPECT_TRUE(picture(c->gbSentivity2) == computed);
  EXPECT_EQ(c->lbThresholdResultAes->text(), " 7.8");
  QTest::mouseClick(c->edSentivity2Ohms, Qt::LeftButton);
  pressKey(c, Qt::Key_Backtab);
  pressKey(c, Qt::Key_Backtab);
  pressKey(c, Qt::Key_Backtab);
  EXPECT_NE(QApplication::focusWidget(), c->edSentivity1);
  QTest::keyClicks(QApplication::focusWidget(), "9");
  EXPECT_EQ(c->edSentivity1->text(), "31.2");
}

// Enter in the preset name dialog presses OK once, in store mode (the edit
// has the focus) and in recall mode (the edit only shows the name).
TEST_F(Dialogs, EnterConfirmsThePresetNameDialog) {
  ASSERT_TRUE(startUploaded());
  TfmStoreName* name = forms->fmStoreName;
  struct Case {
    const char* list;  // the main window's button
    QDialog* dialog;
    int row;
    std::uint8_t code;  // what the device receives
    std::vector<std::uint8_t> payload;
  } cases[] = {
      {"bStore", forms->fmStorePreset, 2, MCS_STORE_PRESET, {3}},
      {"bRecall", forms->fmRecallPreset, 3, MCS_RECALL_PRESET, {3}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.list);
    ASSERT_TRUE(settle());
    clear();
    QTest::mouseClick(main->Find<QWidget>(k.list), Qt::LeftButton);
    ASSERT_TRUE(k.dialog->isVisible());
    auto* table = k.dialog->findChild<QTableWidget*>("vledPresetName");
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(k.row, 1)).center());
    ASSERT_TRUE(name->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(name));
    pressKey(name, Qt::Key_Return);
    ASSERT_FALSE(name->isVisible());
    EXPECT_FALSE(k.dialog->isVisible());
    ASSERT_TRUE(pumpUntil([&] { return count(k.code) == 1 && ready(); }, 30000));
    EXPECT_EQ(count(k.code), 1);
    EXPECT_EQ(lastPayload(k.code), k.payload);
    EXPECT_EQ(main->Find<QLabel>("lbPstNum")->text(), "U03");
  }
}

// Leaving the network setup by Esc or the close box is leaving by Exit: the
// next opening shows the current ID, and Set then applies that, not what was
// typed and dismissed.
TEST_F(Dialogs, NetworkSetupForgetsADismissedId) {
  ASSERT_TRUE(startUploaded());
  TfmNetworkSetup* d = forms->fmNetworkSetup;
  QAction* menu = main->Find<QAction>("NetworkSetup");
  // A caret that does not blink: the edit's picture is the same at every grab.
  const int flash = QGuiApplication::styleHints()->cursorFlashTime();
  QGuiApplication::styleHints()->setCursorFlashTime(0);
  const auto open = [&] {
    menu->trigger();
    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
    QCoreApplication::processEvents();  // the edit's text selected on entry
  };
  open();
  ASSERT_EQ(d->edId->text(), "1");
  const QImage shown = picture(d->edId);
  const std::pair<const char*, std::function<void()>> leaves[] = {
      {"Esc", [&] { pressKey(d, Qt::Key_Escape); }},
      {"close box", [&] { d->windowHandle()->close(); }},
  };
  for (const auto& [how, leave] : leaves) {
    SCOPED_TRACE(how);
    d->edId->setFocus(Qt::MouseFocusReason);
    d->edId->selectAll();
    QTest::keyClicks(d->edId, "99");
    ASSERT_EQ(d->edId->text(), "99");
    leave();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(main->FDeviceId, 1);
    open();
    EXPECT_EQ(d->edId->text(), "1");
    EXPECT_TRUE(picture(d->edId) == shown);
  }
  QGuiApplication::styleHints()->setCursorFlashTime(flash);

  ASSERT_TRUE(settle());
  clear();
  QTest::mouseClick(d->bnSet, Qt::LeftButton);
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(main->FDeviceId, 1);
  EXPECT_EQ(main->Find<QLabel>("lbShowIdNumber")->text(), "ID : 1");
  // The level polls that follow still go to device 1.
  ASSERT_TRUE(pumpUntil([&] { return count(MCS_LEVELS) >= 2; }, 5000));
  for (const emu::FrameRecord& r : em.device().received()) EXPECT_EQ(r.bytes.at(3), 1) << int(r.code);
}

TEST_F(Dialogs, AfterARecallTheStripShowsTheRecalledPresetsNumberAndName) {
  em.device().withState([](emu::DeviceState& s) {
    emu::Block b = emu::Device::defaultParams();
    b[0] = 0xFF;
    std::memcpy(b.data() + emu::block::kPresetName, "Recalled Five ", 14);
    s.presetBlocks[4] = b;
    s.presetStored[4] = true;
    std::memcpy(s.presetNames[4].data(), "Recalled Five ", 14);
    std::memcpy(s.params.data() + emu::block::kPresetName, "Before Recall ", 14);
    s.currentPreset = 2;
  });
  ASSERT_TRUE(startUploaded());
  EXPECT_EQ(main->Find<QLabel>("lbPstNum")->text(), "U02");
  EXPECT_EQ(main->Find<QLabel>("lbPstName")->text(), "Before Recall ");
  forms->fmRecallPreset->vledPresetNameSelectCell(5);
  forms->fmStoreName->btnOKClick();
  ASSERT_TRUE(pumpUntil([&] { return count(MCS_RECALL_PRESET) == 1; }, 5000));
  ASSERT_TRUE(pumpUntil([&] { return count(MCS_GET_PARAM_CHUNK) == 34 && ready(); }, 30000));
  EXPECT_EQ(main->Find<QLabel>("lbPstNum")->text(), "U05");
  EXPECT_EQ(main->Find<QLabel>("lbPstName")->text(), "Recalled Five ");
}

}  // namespace
