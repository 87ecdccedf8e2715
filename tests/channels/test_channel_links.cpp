// Linking and copying through the real link selection and copy dialogs,
// online against the emulator and offline.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QWindow>
#include <cstring>

#include "mainwindow/FCopy.h"
#include "mainwindow/FInformation.h"
#include "mainwindow/FLinkSel.h"
#include "mainwindow/FormShow.h"
#include "platform/Widgets.h"
#include "tests/channels/channel_rig.h"
#include "tools/emulator/Handlers.h"

namespace {

using chtest::Frame;

// Every command the device received, polls included, level requests not.
std::vector<Frame> commands(chtest::Rig& rig) {
  std::vector<Frame> out;
  for (const auto& f : rig.em.device().received()) {
    const LCmd c(f.bytes, 1);
    if (c.Code() != MCS_LEVELS) out.push_back({c.Code(), c.Payload()});
  }
  return out;
}

std::vector<Frame> head(const std::vector<Frame>& v, std::size_t n) {
  return {v.begin(), v.begin() + static_cast<std::ptrdiff_t>(std::min(n, v.size()))};
}

// An output with a FIR of `taps` coefficients from a file (mode FIR), or in
// IIR mode.
void fileFir(emu::DeviceState& s, int ch, int taps) {
  const std::size_t r = emu::block::recordOffset(ch);
  emu::put16(s.params, r + emu::block::out::kMode, taps ? 1 : 0);
  s.params[r + emu::block::out::kFir] = taps ? 4 : 0;
  emu::put16(s.params, r + emu::block::out::kFir + 6, static_cast<std::uint16_t>(taps));
}

// Both inputs with 2048 taps in use, Out1 with a file FIR of 512, Out6 with
// `out6Taps`, the rest in IIR mode.
void budgetDevice(emu::DeviceState& s, int out6Taps) {
  for (int ch = 0; ch < 2; ++ch) {
    const std::size_t r = emu::block::recordOffset(ch);
    emu::put16(s.params, r + emu::block::in::kFirTaps, 2048);
    emu::put16(s.params, r + emu::block::in::kFirBypass, 0);
  }
  for (int ch = 2; ch < 8; ++ch) fileFir(s, ch, 0);
  fileFir(s, 2, 512);
  fileFir(s, 7, out6Taps);
}

class Links : public ::testing::Test {
 protected:
  void start(const std::function<void(emu::DeviceState&)>& setup = {}) {
    rig = std::make_unique<chtest::Rig>(setup);
    ASSERT_TRUE(rig->connect());
    rig->clear();
  }
  void startOffline() {
    rig = std::make_unique<chtest::Rig>(nullptr, false);
    ASSERT_TRUE(rig->offline());
  }
  TfmLinkSel* dialog() { return rig->forms->fmLinkSel; }
  TfmCopy* copyDialog() { return rig->forms->fmCopy; }
  TfmInformation* info() { return rig->forms->fmInformation; }
  // The Link and Copy entries of the main window's menu.
  void openLinks() {
    rig->m().Find<QAction>("Link")->trigger();
    ASSERT_TRUE(dialog()->isVisible());
    ASSERT_TRUE(dialog()->isModal());
  }
  void openCopy() {
    rig->m().Find<QAction>("Copy")->trigger();
    ASSERT_TRUE(copyDialog()->isVisible());
  }
  // A click on the grid button of Out/In row following column.
  void follow(int row, int column) {
    auto* b = dialog()->LinkButton(row, column);
    ASSERT_TRUE(b) << row << "," << column;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  void closeInfo() {
    if (info()->isVisible()) info()->btnOK->click();
  }
  // Every member of every group holds its master's settings, in the model
  // and on the device.
  void expectNoDivergentGroup() {
    TfmMain& m = rig->m();
    for (int ch = 0; ch < 8; ++ch) {
      const std::uint16_t group = m.FModel->LinkedChannels(ch);
      const int first = ch < 2 ? 0 : 2;
      int master = ch;
      for (int c = ch < 2 ? 1 : 7; c >= first; --c)
        if (group & (1u << (c - first))) master = c;
      if (ch < 2) continue;
      EXPECT_EQ(m.FModel->GetOutputFilterSettings(ch), m.FModel->GetOutputFilterSettings(master)) << ch;
      const std::size_t at = emu::block::out::kMode;
      const emu::Block b = rig->em.device().params();
      EXPECT_TRUE(std::equal(b.begin() + emu::block::recordOffset(ch) + at,
                             b.begin() + emu::block::recordOffset(ch) + emu::block::out::kPeq,
                             b.begin() + emu::block::recordOffset(master) + at))
          << ch;
    }
  }

  std::unique_ptr<chtest::Rig> rig;
};

TEST_F(Links, SetSendsCopiesAndMasksInOrderThenReadsTheDeviceAgain) {
  start();
  TfmMain& m = rig->m();
  // Distinct settings to copy: InA's gain, Out1's delay, Out4's polarity.
  m.FModel->SetGain(0, 300);
  m.FModel->SetDelay(2, 480);
  m.FModel->SetPolarity(5, 1);
  ASSERT_TRUE(rig->settle());
  rig->clear();
  openLinks();
  follow(1, 0);  // InB follows InA
  follow(3, 2);  // Out2 and Out3 follow Out1
  follow(4, 2);
  follow(6, 5);  // Out5 follows Out4
  QTest::mouseClick(dialog()->bnSet, Qt::LeftButton);
  EXPECT_FALSE(dialog()->isVisible());
  EXPECT_EQ(m.FAckState, 6);
  ASSERT_TRUE(qtpump::pumpUntil([&] { return rig->ready(); }, 15000));
  const std::vector<Frame> sent = commands(*rig);
  EXPECT_EQ(head(sent, 13), (std::vector<Frame>{{MCS_COPY_CHANNEL, {0, 1}},
                                               {MCS_SET_LINK, {0, 3}},
                                               {MCS_SET_LINK, {1, 0}},
                                               {MCS_COPY_CHANNEL, {2, 3}},
                                               {MCS_COPY_CHANNEL, {2, 4}},
                                               {MCS_SET_LINK, {2, 7}},
                                               {MCS_SET_LINK, {3, 0}},
                                               {MCS_SET_LINK, {4, 0}},
                                               {MCS_COPY_CHANNEL, {5, 6}},
                                               {MCS_SET_LINK, {5, 0x18}},
                                               {MCS_SET_LINK, {6, 0}},
                                               {MCS_POLL, {}},
                                               {MCS_PRESET_TABLE, {}}}));
  // The whole read follows, to its last parameter chunk.
  EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const Frame& f) {
    return f.code == MCS_GET_PARAM_CHUNK && !f.payload.empty() && f.payload[0] == 16;
  }));
  EXPECT_EQ(rig->modelBlock(), rig->deviceBlock());
  EXPECT_EQ(m.FModel->GetGain(1), 300);
  EXPECT_EQ(m.FModel->GetDelay(3), 480);
  EXPECT_EQ(m.FModel->GetDelay(4), 480);
  EXPECT_TRUE(m.FModel->GetPolarity(6));
  EXPECT_EQ(m.FModel->LinkedChannels(4), 0x07);
  EXPECT_EQ(m.FModel->LinkedChannels(6), 0x18);
}

TEST_F(Links, SetWithoutChangesSendsNothing) {
  start();
  openLinks();
  QTest::mouseClick(dialog()->bnSet, Qt::LeftButton);
  EXPECT_FALSE(dialog()->isVisible());
  EXPECT_EQ(rig->m().FAckState, 0);
  ASSERT_TRUE(rig->settle());
  EXPECT_TRUE(rig->frames().empty());
}

// The grid's total may reach the budget of 7168 taps, not pass it.
TEST_F(Links, TapBudgetOfTheGrid) {
  start([](emu::DeviceState& s) { budgetDevice(s, 513); });
  TfmMain& m = rig->m();
  // 7169: Out1..Out5 on Out1's 512 taps, Out6 alone with 513, the inputs 4096.
  openLinks();
  for (int row = 3; row <= 6; ++row) follow(row, 2);
  QTest::mouseClick(dialog()->bnSet, Qt::LeftButton);
  EXPECT_TRUE(info()->isVisible());
  EXPECT_EQ(info()->lbMessage->text(), "Run Out of FIR Resource!!");
  EXPECT_TRUE(dialog()->isVisible());
  for (int row = 3; row <= 6; ++row) EXPECT_TRUE(dialog()->LinkButton(row, row)->isDown()) << row;
  EXPECT_EQ(dialog()->FTapTotal, 4096 + 5 * 512 + 513);
  closeInfo();
  ASSERT_TRUE(rig->settle());
  EXPECT_TRUE(rig->frames().empty());

  // 7168: Out6 follows Out1 too. Out2..Out5 each take 512 taps and Out6
  // gives one back: the grid's net demand (2047) is reserved once, so no
  // copy is refused on the way although the taps are counted before Out6's
  // copy comes.
  ASSERT_EQ(m.FFirTapsUsed, 4096 + 512 + 513);  // as the upload's end counted them
  for (int row = 3; row <= 7; ++row) follow(row, 2);
  QTest::mouseClick(dialog()->bnSet, Qt::LeftButton);
  EXPECT_EQ(dialog()->FTapTotal, 7168);
  EXPECT_FALSE(info()->isVisible());
  EXPECT_FALSE(dialog()->isVisible());
  EXPECT_EQ(m.FFirTapsUsed, 7168);
  ASSERT_TRUE(qtpump::pumpUntil([&] { return rig->ready(); }, 15000));
  EXPECT_EQ(head(commands(*rig), 12), (std::vector<Frame>{{MCS_COPY_CHANNEL, {2, 3}},
                                                         {MCS_COPY_CHANNEL, {2, 4}},
                                                         {MCS_COPY_CHANNEL, {2, 5}},
                                                         {MCS_COPY_CHANNEL, {2, 6}},
                                                         {MCS_COPY_CHANNEL, {2, 7}},
                                                         {MCS_SET_LINK, {2, 0x3F}},
                                                         {MCS_SET_LINK, {3, 0}},
                                                         {MCS_SET_LINK, {4, 0}},
                                                         {MCS_SET_LINK, {5, 0}},
                                                         {MCS_SET_LINK, {6, 0}},
                                                         {MCS_SET_LINK, {7, 0}},
                                                         {MCS_POLL, {}}}));
  EXPECT_EQ(rig->modelBlock(), rig->deviceBlock());
  EXPECT_EQ(m.FModel->LinkedChannels(7), 0x3F);
  for (int ch = 3; ch <= 7; ++ch) EXPECT_EQ(m.FModel->GetOutputFilterSettings(ch).fir.taps, 512) << ch;
  EXPECT_EQ(m.FFirTapsUsed, 7168);  // counted again from the device's state
  expectNoDivergentGroup();
}

// The grid fits, but its copies together do not: Out2 heads a group with
// Out3, so Out1's 1200 taps copied onto Out2 count twice (4096 + 1200 +
// 2400 > 7168). Nothing is applied, as when the grid itself does not fit.
TEST_F(Links, GridWhoseCopiesTogetherPassTheBudgetIsRefusedWhole) {
  start([](emu::DeviceState& s) {
    budgetDevice(s, 0);
    fileFir(s, 2, 1200);
    emu::put16(s.params, emu::block::recordOffset(3) + emu::block::out::kLink, 0x06);
    emu::put16(s.params, emu::block::recordOffset(4) + emu::block::out::kLink, 0);
  });
  TfmMain& m = rig->m();
  ASSERT_EQ(m.FFirTapsUsed, 4096 + 1200);
  openLinks();
  follow(3, 2);  // Out2 follows Out1; Out3 heads itself again
  QTest::mouseClick(dialog()->bnSet, Qt::LeftButton);
  EXPECT_EQ(dialog()->FTapTotal, 4096 + 2 * 1200);
  EXPECT_TRUE(info()->isVisible());
  EXPECT_EQ(info()->lbMessage->text(), "Run Out of FIR Resource!!");
  EXPECT_TRUE(dialog()->isVisible());
  EXPECT_TRUE(dialog()->LinkButton(3, 3)->isDown());  // the stored links again
  EXPECT_TRUE(dialog()->LinkButton(4, 3)->isDown());
  EXPECT_EQ(m.FFirTapsUsed, 4096 + 1200);
  closeInfo();
  ASSERT_TRUE(rig->settle());
  EXPECT_TRUE(rig->frames().empty());
  EXPECT_EQ(m.FModel->LinkedChannels(3), 0x06);
}

TEST_F(Links, TapBudgetOfExactly7168IsApplied) {
  start([](emu::DeviceState& s) { budgetDevice(s, 0); });
  TfmMain& m = rig->m();
  ASSERT_EQ(m.FFirTapsUsed, 4096 + 512);
  openLinks();
  for (int row = 3; row <= 7; ++row) follow(row, 2);
  QTest::mouseClick(dialog()->bnSet, Qt::LeftButton);
  EXPECT_EQ(dialog()->FTapTotal, 7168);
  EXPECT_FALSE(info()->isVisible());
  EXPECT_EQ(m.FFirTapsUsed, 7168);
  ASSERT_TRUE(qtpump::pumpUntil([&] { return rig->ready(); }, 15000));
  const std::vector<Frame> sent = commands(*rig);
  EXPECT_EQ(head(sent, 5), (std::vector<Frame>{{MCS_COPY_CHANNEL, {2, 3}},
                                              {MCS_COPY_CHANNEL, {2, 4}},
                                              {MCS_COPY_CHANNEL, {2, 5}},
                                              {MCS_COPY_CHANNEL, {2, 6}},
                                              {MCS_COPY_CHANNEL, {2, 7}}}));
  EXPECT_EQ(sent[5], (Frame{MCS_SET_LINK, {2, 0x3F}}));
  EXPECT_EQ(rig->modelBlock(), rig->deviceBlock());
  EXPECT_EQ(m.FModel->LinkedChannels(7), 0x3F);
  expectNoDivergentGroup();
}

TEST_F(Links, CopyOnLineSendsTheCopyAndReadsTheDeviceAgain) {
  start();
  TfmMain& m = rig->m();
  m.FModel->SetGain(2, 111);
  m.FModel->SetDelay(2, 2000);
  ASSERT_TRUE(rig->settle());
  rig->clear();
  const std::vector<std::uint8_t> before = rig->modelBlock();
  openCopy();
  copyDialog()->cbOutSource->setCurrentIndex(0);
  copyDialog()->cbOutDestination->setCurrentIndex(1);
  QTest::mouseClick(copyDialog()->bnOutChCopy, Qt::LeftButton);
  // The model waits for the device's copy.
  EXPECT_EQ(rig->modelBlock(), before);
  EXPECT_EQ(m.FAckState, 6);
  EXPECT_TRUE(copyDialog()->isVisible());
  ASSERT_TRUE(qtpump::pumpUntil([&] { return rig->ready(); }, 15000));
  const std::vector<Frame> sent = commands(*rig);
  EXPECT_EQ(head(sent, 2), (std::vector<Frame>{{MCS_COPY_CHANNEL, {2, 3}}, {MCS_PRESET_TABLE, {}}}));
  EXPECT_EQ(rig->modelBlock(), rig->deviceBlock());
  EXPECT_EQ(m.FModel->GetGain(3), 111);
  EXPECT_EQ(m.FModel->GetDelay(3), 2000);
  EXPECT_EQ(m.FModel->RouteMask(3), 2);  // routing stays
  copyDialog()->bnExit->click();
  EXPECT_FALSE(copyDialog()->isVisible());

  // An input's settings never go onto an output: refused before the budget
  // moves or anything is sent.
  rig->clear();
  const int used = m.FFirTapsUsed;
  EXPECT_FALSE(m.CopyChannelSettings(0, 2, true));
  EXPECT_FALSE(m.CopyChannelSettings(7, 1, false));
  EXPECT_EQ(m.FFirTapsUsed, used);
  EXPECT_EQ(m.FAckState, 0);
  EXPECT_FALSE(info()->isVisible());
  ASSERT_TRUE(rig->settle());
  EXPECT_TRUE(rig->frames().empty());
}

TEST_F(Links, CopyOffLineFieldByField) {
  startOffline();
  TfmMain& m = rig->m();
  LUnitControl& model = *m.FModel;
  ParameterBlock& b = model.Block();
  InputChannelRecord& a = b.inputs[0];
  for (std::size_t i = 0; i < a.peq.size(); ++i)
    a.peq[i] = PeqBand{static_cast<std::uint16_t>(100 + i), static_cast<std::uint16_t>(10 * i),
                       static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i % 9)};
  a.firTaps = 100;
  a.firBypass = 1;
  a.gain = 300;
  a.polarity = 1;
  a.delay = 1234;
  std::memcpy(a.name.data(), "Kick\0\0\0\0", 8);
  std::memcpy(b.inputs[1].name.data(), "Snare\0\0\0", 8);
  b.bandBypass[0] = 0x1234;
  b.inputEqBypass = 0x01;
  b.inputMute = 0x01;
  m.FFirCount[0] = 100;
  for (int i = 0; i < 2048; ++i) {
    m.FFirCoeffs[0][i] = 0.5f * static_cast<float>(i);
    m.FFirCoeffs[1][i] = -1.0f;
  }
  const InputChannelRecord inB = b.inputs[1];
  openCopy();
  copyDialog()->cbInSource->setCurrentIndex(0);
  copyDialog()->cbInDestination->setCurrentIndex(1);
  QTest::mouseClick(copyDialog()->bnInChCopy, Qt::LeftButton);
  const InputChannelRecord& t = b.inputs[1];
  EXPECT_EQ(t.peq, a.peq);
  EXPECT_EQ(t.firTaps, 100);
  EXPECT_EQ(t.firBypass, 1);
  EXPECT_EQ(t.gain, 300);
  EXPECT_EQ(t.polarity, 1);
  EXPECT_EQ(t.delay, 1234);
  EXPECT_EQ(t.name, inB.name);
  EXPECT_EQ(t.linkMask, inB.linkMask);
  EXPECT_EQ(b.bandBypass[1], 0x1234);
  EXPECT_EQ(b.inputEqBypass, 0x03);
  EXPECT_EQ(b.inputMute, 0x01);  // mute stays with its channel
  EXPECT_EQ(m.FFirCount[1], 100);
  EXPECT_EQ(m.FFirCoeffs[1][99], 49.5f);
  EXPECT_EQ(m.FFirCoeffs[1][100], -1.0f);
  // The controls show the copy.
  EXPECT_EQ(rig->find<QSlider>("isGainBackupInB")->value(), 20);
  EXPECT_EQ(rig->find<QLineEdit>("cvdGainInB")->text(), "+2.0dB");
  EXPECT_EQ(rig->find<QSlider>("isDelayInB")->value(), 1234);
  EXPECT_EQ(rig->find<QLineEdit>("cvdDelayInB")->text(), "25.708ms");
  EXPECT_TRUE(rig->find<platform::BmpButton>("rzbPhaseBackupInB")->isDown());
  EXPECT_FALSE(rig->find<platform::BmpButton>("rzbMuteBackupInB")->isDown());
  // The copy to itself does nothing.
  copyDialog()->cbInDestination->setCurrentIndex(0);
  QTest::mouseClick(copyDialog()->bnInChCopy, Qt::LeftButton);
  EXPECT_EQ(b.inputs[0].gain, 300);
  EXPECT_FALSE(info()->isVisible());

  // Out1 onto Out2, whose group holds Out3 too: both take it; names,
  // routing and mix gains stay.
  model.SetLinkMask(3, 0x06);
  model.SetLinkMask(4, 0);
  OutputChannelRecord& o1 = b.outputs[0];
  o1.filter = OutputFilterSettings{1, 20, 280, 3, 4, FirSettings{4, 0, 0, 0, 300}};
  o1.gain = 222;
  o1.delay = 4000;
  o1.compressor.threshold = 77;
  m.FFirCount[2] = 300;
  for (int i = 0; i < 2048; ++i) m.FFirCoeffs[2][i] = 2.0f;
  m.FFirTapsUsed = m.TotalFirTaps();
  const int used = m.FFirTapsUsed;
  copyDialog()->cbOutSource->setCurrentIndex(0);
  copyDialog()->cbOutDestination->setCurrentIndex(1);
  QTest::mouseClick(copyDialog()->bnOutChCopy, Qt::LeftButton);
  EXPECT_EQ(m.FFirTapsUsed, used + 2 * 300);
  for (int ch : {3, 4}) {
    const OutputChannelRecord& o = b.outputs[static_cast<std::size_t>(ch - 2)];
    EXPECT_EQ(o.filter, o1.filter) << ch;
    EXPECT_EQ(o.gain, 222) << ch;
    EXPECT_EQ(o.delay, 4000) << ch;
    EXPECT_EQ(o.compressor, o1.compressor) << ch;
    EXPECT_EQ(o.routeMask, ch == 3 ? 2 : 1) << ch;
    EXPECT_EQ(m.FFirCount[ch], 300) << ch;
    EXPECT_EQ(m.FFirCoeffs[ch][299], 2.0f) << ch;
  }
  EXPECT_EQ(rig->find<QLineEdit>("cvdGainBackupOut3")->text(), "-5.8dB");
  EXPECT_EQ(b.outputs[3].gain, 280);  // Out4 is no member
  EXPECT_EQ(m.FFirCount[5], 512);
}

// Offline, a copy onto a group that holds the source copies the others and
// leaves the source itself alone (never a row copied onto itself).
TEST_F(Links, CopyOffLineWithinAGroupSkipsTheSource) {
  startOffline();
  TfmMain& m = rig->m();
  LUnitControl& model = *m.FModel;
  model.SetLinkMask(2, 0x03);  // Out1 and Out2
  model.SetLinkMask(3, 0);
  model.Block().outputs[0].gain = 123;
  model.Block().outputs[0].filter.fir = FirSettings{4, 0, 0, 0, 64};
  m.FFirCount[2] = 64;
  for (int i = 0; i < 2048; ++i) m.FFirCoeffs[2][i] = 3.0f;
  m.FFirTapsUsed = m.TotalFirTaps();
  EXPECT_TRUE(m.CopyChannelSettings(2, 3, true));
  EXPECT_EQ(model.GetGain(3), 123);
  EXPECT_EQ(model.GetGain(2), 123);
  EXPECT_EQ(m.FFirCount[3], 64);
  EXPECT_EQ(m.FFirCoeffs[3][63], 3.0f);
  EXPECT_EQ(m.FFirCoeffs[2][63], 3.0f);
  // Neither kind crosses over.
  const int used = m.FFirTapsUsed;
  EXPECT_FALSE(m.CopyChannelSettings(1, 3, true));
  EXPECT_EQ(m.FFirTapsUsed, used);
  EXPECT_EQ(model.GetGain(3), 123);
  EXPECT_FALSE(rig->forms->fmInformation->isVisible());
}

// Esc and the close box leave the grid as Exit does: a dismissed click is
// not shown at the next opening, and a later Set applies only what was
// clicked since, so the dismissed copy of Out1 over Out4 never reaches the
// device.
TEST_F(Links, EscAndTheCloseBoxForgetUnappliedClicks) {
  start();
  TfmMain& m = rig->m();
  // The pictures with the mouse over no button (a button under the mouse is
  // drawn hot).
  const auto picture = [](QWidget* w) {
    QTest::mouseMove(w->window(), QPoint(1, 1));
    return w->grab().toImage();
  };
  const auto grid = [&] { return picture(dialog()->findChild<QWidget*>("rzgLinkSelOut")); };
  const auto pageButton = [&](const char* page) { return picture(rig->find<QWidget>(QString("rzbMenu") + page)); };
  const QImage out4 = pageButton("Out4"), out6 = pageButton("Out6");
  openLinks();
  const QImage stored = grid();
  const std::pair<const char*, std::function<void()>> leaves[] = {
      {"Esc",
       [&] {
         QWidget* focus = dialog()->focusWidget();
         QTest::keyClick(focus ? focus : dialog(), Qt::Key_Escape);
       }},
      {"close box", [&] { dialog()->windowHandle()->close(); }},
  };
  for (const auto& [how, leave] : leaves) {
    SCOPED_TRACE(how);
    follow(5, 2);  // Out4 follows Out1
    ASSERT_TRUE(dialog()->LinkButton(5, 2)->isDown());
    leave();
    EXPECT_FALSE(dialog()->isVisible());
    openLinks();
    EXPECT_TRUE(dialog()->LinkButton(5, 5)->isDown());
    EXPECT_FALSE(dialog()->LinkButton(5, 2)->isDown());
    EXPECT_TRUE(grid() == stored);
  }
  ASSERT_TRUE(rig->settle());
  EXPECT_TRUE(rig->frames().empty());

  follow(7, 6);  // Out6 follows Out5
  QTest::mouseClick(dialog()->bnSet, Qt::LeftButton);
  EXPECT_FALSE(dialog()->isVisible());
  ASSERT_TRUE(qtpump::pumpUntil([&] { return rig->ready(); }, 15000));
  EXPECT_EQ(head(commands(*rig), 3), (std::vector<Frame>{{MCS_COPY_CHANNEL, {6, 7}},
                                                         {MCS_SET_LINK, {6, 0x30}},
                                                         {MCS_SET_LINK, {7, 0}}}));
  EXPECT_EQ(rig->frames(MCS_COPY_CHANNEL).size(), 1u);
  EXPECT_EQ(rig->frames(MCS_SET_LINK).size(), 2u);
  EXPECT_EQ(m.FModel->LinkMask(2), 0x01);
  EXPECT_EQ(m.FModel->LinkMask(5), 0x08);
  EXPECT_EQ(m.FModel->LinkedChannels(7), 0x30);
  EXPECT_EQ(rig->modelBlock(), rig->deviceBlock());
  // Out4's page button still shows its own name; Out6's shows its link.
  EXPECT_TRUE(pageButton("Out4") == out4);
  EXPECT_FALSE(pageButton("Out6") == out6);
  EXPECT_EQ(rig->find<QAbstractButton>("rzbMenuOut6")->text(), "6=5");
}

// The grid's rows: a row that follows another master has no followers, a
// row heading its own group again frees the rows below; Exit forgets.
TEST_F(Links, GridRowsAndExit) {
  startOffline();
  TfmMain& m = rig->m();
  openLinks();
  follow(4, 3);  // Out3 and Out4 follow Out2
  follow(5, 3);
  follow(3, 2);  // Out2 follows Out1: Out3 and Out4 head themselves again
  for (int row : {4, 5}) {
    EXPECT_TRUE(dialog()->LinkButton(row, row)->isDown()) << row;
    EXPECT_FALSE(dialog()->LinkButton(row, 3)->isEnabled()) << row;
  }
  for (int row = 4; row <= 7; ++row) EXPECT_FALSE(dialog()->LinkButton(row, 3)->isEnabled());
  follow(3, 3);  // Out2 back on its own: the rows below may follow it
  for (int row = 4; row <= 7; ++row) EXPECT_TRUE(dialog()->LinkButton(row, 3)->isEnabled());
  follow(4, 3);
  follow(5, 3);
  follow(3, 2);
  QTest::mouseClick(dialog()->bnSet, Qt::LeftButton);
  EXPECT_FALSE(dialog()->isVisible());
  EXPECT_EQ(m.FModel->LinkMask(2), 0x03);
  EXPECT_EQ(m.FModel->LinkMask(3), 0);
  EXPECT_EQ(m.FModel->LinkMask(4), 0x04);
  EXPECT_EQ(m.FModel->LinkMask(5), 0x08);
  EXPECT_EQ(m.FModel->LinkedChannels(3), 0x03);

  // A click in the InB row, then Exit: the grid shows the stored link again.
  openLinks();
  EXPECT_EQ(dialog()->FChanged, 0);
  follow(1, 0);
  EXPECT_EQ(dialog()->FChanged, 1);
  QTest::mouseClick(dialog()->bnExit, Qt::LeftButton);
  EXPECT_FALSE(dialog()->isVisible());
  EXPECT_TRUE(dialog()->LinkButton(1, 1)->isDown());
  EXPECT_FALSE(dialog()->LinkButton(1, 0)->isDown());
  EXPECT_EQ(m.FModel->LinkMask(0), 0x01);
  EXPECT_EQ(m.FModel->LinkMask(1), 0x02);

  // A channel whose mask is empty and that no master holds heads itself in
  // the grid, whatever the grid showed before.
  m.FModel->SetLinkMask(7, 0);
  openLinks();
  follow(7, 2);
  QTest::mouseClick(dialog()->bnExit, Qt::LeftButton);
  EXPECT_TRUE(dialog()->LinkButton(7, 7)->isDown());
  EXPECT_FALSE(dialog()->LinkButton(7, 2)->isDown());
}

}  // namespace
