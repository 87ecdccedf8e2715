// Gain, mute and polarity strips and typed gains through the real main
// window against the emulator.
#include <QLineEdit>
#include <QSlider>

#include "platform/Widgets.h"
#include "tests/channels/channel_rig.h"

namespace {

using chtest::Frame;
using chtest::gainAt;

constexpr char kGainPage[] = "";

class Strips : public chtest::SharedRig<kGainPage> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig);
    // Every channel alone again, at 0 dB, unmuted, normal polarity.
    TfmMain& m = rig->m();
    for (int ch = 0; ch < 8; ++ch) m.SetChannelLink(ch, ch < 2 ? 1u << ch : 1u << (ch - 2));
    for (int ch = 0; ch < 8; ++ch) {
      m.FModel->SetGain(ch, 280);
      m.FModel->SetMute(ch, 0);
      m.FModel->SetPolarity(ch, 0);
    }
    m.ShowModel();
    ASSERT_TRUE(rig->fresh());
  }
};

QString stripSfx(int ch) { return platform::channelSuffix(ch); }

TEST_F(Strips, GainOnALinkedGroupSendsOneFrameAndEveryMirrorFollows) {
  TfmMain& m = rig->m();
  // Out1..Out3 linked: Out1 holds the group, Out2 and Out3 follow it.
  m.SetChannelLink(2, 0x07);
  m.SetChannelLink(3, 0);
  m.SetChannelLink(4, 0);
  ASSERT_TRUE(rig->fresh());

  rig->find<QSlider>("isGainBackupOut2")->setValue(-201);
  ASSERT_TRUE(rig->settle());
  EXPECT_EQ(rig->frames(), (std::vector<Frame>{{MCS_GAIN, {3, 79, 0}}}));
  for (int ch = 2; ch <= 4; ++ch) {
    EXPECT_EQ(m.FModel->GetGain(ch), 79) << ch;
    EXPECT_EQ(rig->em.device().param16(gainAt(ch)), 79) << ch;
    EXPECT_EQ(rig->find<QSlider>("isGain" + stripSfx(ch))->value(), -201) << ch;
    EXPECT_EQ(rig->find<QSlider>("isGainBackup" + stripSfx(ch))->value(), -201) << ch;
    EXPECT_EQ(rig->find<QLineEdit>("cvdGain" + stripSfx(ch))->text(), "-20.5dB") << ch;
    EXPECT_EQ(rig->find<QLineEdit>("cvdGainBackup" + stripSfx(ch))->text(), "-20.5dB") << ch;
  }
  // Out4 is no member.
  EXPECT_EQ(m.FModel->GetGain(5), 280);
  EXPECT_EQ(rig->find<QSlider>("isGainOut4")->value(), 0);
  EXPECT_EQ(rig->find<QLineEdit>("cvdGainOut4")->text(), "+0.0dB");

  // A move on the channel page: the same, with its own code.
  rig->clear();
  rig->find<QSlider>("isGainOut1")->setValue(120);
  ASSERT_TRUE(rig->settle());
  EXPECT_EQ(rig->frames(), (std::vector<Frame>{{MCS_GAIN, {2, 0x90, 0x01}}}));
  EXPECT_EQ(rig->find<QLineEdit>("cvdGainBackupOut3")->text(), "+12.0dB");
  EXPECT_EQ(rig->em.device().param16(gainAt(4)), 400);

  // While the model is written onto the controls nothing is sent.
  rig->clear();
  m.ShowModel();
  {
    m.FUpdating = 1;
    rig->find<QSlider>("isGainOut1")->setValue(-280);
    rig->find<QSlider>("isGainBackupOut5")->setValue(-280);
    m.FUpdating = 0;
  }
  ASSERT_TRUE(rig->settle());
  EXPECT_TRUE(rig->frames().empty());
  EXPECT_EQ(m.FModel->GetGain(2), 400);
  EXPECT_EQ(rig->find<QLineEdit>("cvdGainOut1")->text(), "+12.0dB");
}

TEST_F(Strips, MovesWhileAReplyIsHeldLeaveOneWaitingFrameWithTheLastValue) {
  TfmMain& m = rig->m();
  auto* slider = rig->find<QSlider>("isGainInB");
  rig->em.device().setHold(true);
  for (int i = 1; i <= 50; ++i) slider->setValue(-4 * i);
  const LinkCore* link = m.OpenLink();
  ASSERT_TRUE(link);
  std::vector<ByteSeq> waitingGains;
  for (const ByteSeq& f : link->QueuedFrames())
    if (f.size() > 5 && f[5] == MCS_GAIN) waitingGains.push_back(f);
  ASSERT_EQ(waitingGains.size(), 1u);
  const LCmd last(waitingGains[0], 1);
  EXPECT_EQ(last.Payload(), (ByteSeq{1, 80, 0}));  // -200: code 80
  rig->em.device().setHold(false);
  rig->em.device().releaseHeld();
  ASSERT_TRUE(rig->settle());
  // The first move went out at once, the last one after its reply.
  EXPECT_EQ(rig->frames(), (std::vector<Frame>{{MCS_GAIN, {1, 0x14, 0x01}}, {MCS_GAIN, {1, 80, 0}}}));
  EXPECT_EQ(rig->em.device().param16(gainAt(1)), 80);
}

TEST_F(Strips, MuteActsOnTheSelectedChannelAlone) {
  TfmMain& m = rig->m();
  // InA and InB linked; the InB page shows InA's strip captioned InB.
  m.SetChannelLink(0, 0x03);
  m.SetChannelLink(1, 0);
  ASSERT_TRUE(rig->fresh());
  rig->showPage("InB");
  EXPECT_EQ(m.FCurrentPage, 1);
  QTest::mouseClick(rig->find<platform::BmpButton>("rzbMuteInA"), Qt::LeftButton);
  ASSERT_TRUE(rig->settle());
  EXPECT_EQ(rig->frames(), (std::vector<Frame>{{MCS_MUTE, {1, 1}}}));
  EXPECT_TRUE(m.FModel->IsMuted(1));
  EXPECT_FALSE(m.FModel->IsMuted(0));
  EXPECT_TRUE(rig->find<platform::BmpButton>("rzbMuteBackupInB")->isDown());
  EXPECT_FALSE(rig->find<platform::BmpButton>("rzbMuteBackupInA")->isDown());

  // The Gain page's mute of a linked output mutes that output only.
  m.SetChannelLink(4, 0x1C);
  m.SetChannelLink(5, 0);
  m.SetChannelLink(6, 0);
  ASSERT_TRUE(rig->fresh());
  QTest::mouseClick(rig->find<platform::BmpButton>("rzbMuteBackupOut3"), Qt::LeftButton);
  ASSERT_TRUE(rig->settle());
  EXPECT_EQ(rig->frames(), (std::vector<Frame>{{MCS_MUTE, {4, 1}}}));
  EXPECT_TRUE(rig->find<platform::BmpButton>("rzbMuteOut3")->isDown());
  for (int ch : {5, 6}) EXPECT_FALSE(m.FModel->IsMuted(ch));
  EXPECT_EQ(rig->em.device().param16(emu::block::kOutputMute), 0x04);

  // The channel-page strip acts for a channel page only.
  rig->clear();
  for (const char* page : {"Comp", "Delay", "Matrix", "Limit", "Gain"}) {
    rig->showPage(page);
    QTest::mouseClick(rig->find<platform::BmpButton>("rzbMuteOut6"), Qt::LeftButton);
  }
  EXPECT_EQ(m.FCurrentPage, 10);
  ASSERT_TRUE(rig->settle());
  EXPECT_TRUE(rig->frames().empty());
  EXPECT_EQ(m.FModel->Block().outputMute, 0x04);
}

TEST_F(Strips, PolarityFollowsTheGroupOnBothPages) {
  TfmMain& m = rig->m();
  m.SetChannelLink(2, 0x07);
  m.SetChannelLink(3, 0);
  m.SetChannelLink(4, 0);
  ASSERT_TRUE(rig->fresh());
  QTest::mouseClick(rig->find<platform::BmpButton>("rzbPhaseOut1"), Qt::LeftButton);
  ASSERT_TRUE(rig->settle());
  EXPECT_EQ(rig->frames(), (std::vector<Frame>{{MCS_POLARITY, {2, 1}}}));
  for (int ch = 2; ch <= 4; ++ch) {
    for (const char* base : {"rzbPhase", "rzbPhaseBackup"}) {
      auto* b = rig->find<platform::BmpButton>(base + stripSfx(ch));
      EXPECT_TRUE(b->isDown()) << base << ch;
      EXPECT_EQ(b->text(), "Inverse") << base << ch;
    }
    EXPECT_TRUE(m.FModel->GetPolarity(ch));
    EXPECT_EQ(rig->em.device().param16(chtest::polarityAt(ch)), 1);
  }
  EXPECT_FALSE(rig->find<platform::BmpButton>("rzbPhaseOut4")->isDown());
  // Back from the Gain page of a member.
  rig->clear();
  QTest::mouseClick(rig->find<platform::BmpButton>("rzbPhaseBackupOut3"), Qt::LeftButton);
  ASSERT_TRUE(rig->settle());
  EXPECT_EQ(rig->frames(), (std::vector<Frame>{{MCS_POLARITY, {4, 0}}}));
  EXPECT_EQ(rig->find<platform::BmpButton>("rzbPhaseOut1")->text(), "Normal");
  EXPECT_FALSE(rig->find<platform::BmpButton>("rzbPhaseBackupOut2")->isDown());
}

// A channel no link mask names is alone: its edits never reach another
// channel (with Out1 = 0x01 and Out2 = 0 the group of Out2 is Out2 alone).
TEST_F(Strips, AChannelNoMaskNamesEditsItselfOnly) {
  TfmMain& m = rig->m();
  m.SetChannelLink(2, 0x01);
  m.SetChannelLink(3, 0);
  ASSERT_TRUE(rig->fresh());
  EXPECT_EQ(m.LinkGroupMask(3), 0x02);
  rig->find<QSlider>("isGainOut2")->setValue(-50);
  ASSERT_TRUE(rig->settle());
  EXPECT_EQ(rig->find<QSlider>("isGainOut1")->value(), 0);
  EXPECT_EQ(rig->find<QLineEdit>("cvdGainBackupOut1")->text(), "+0.0dB");
  EXPECT_EQ(rig->find<QLineEdit>("cvdGainBackupOut2")->text(), "-5.0dB");
  EXPECT_EQ(m.FModel->GetGain(2), 280);
  EXPECT_EQ(rig->em.device().param16(gainAt(2)), 280);
  EXPECT_EQ(rig->em.device().param16(gainAt(3)), 230);
}

// Typed gains through the real edits: what the edit shows, where the slider
// stands, how many gain frames went out, the caret.
TEST_F(Strips, TypedGainTable) {
  struct Row {
    const char* edit;  // the edit typed into (its slider is the target)
    int start;         // the slider's position before
    const char* text;
    bool enter;        // Enter, else the edit is left
    const char* shown;
    int position;
    int frames;
  } rows[] = {
      {"cvdGainOut1", 0, "6", true, "+6.0dB", 60, 1},
      {"cvdGainBackupOut1", 0, "-5.37dB", false, "-5.3dB", -53, 1},
      {"cvdGainInA", 0, "-20.3", true, "-20.0dB", -200, 1},
      {"cvdGainInA", 0, "-20.7", true, "-20.5dB", -201, 1},
      {"cvdGainInA", 0, "-25.3", true, "-25.0dB", -210, 1},
      {"cvdGainInA", 0, "-75", true, "-60.0dB", -280, 1},
      {"cvdGainInA", 0, "15", true, "+12.0dB", 120, 1},
      {"cvdGainInA", 0, "3 dB", true, "+3.0dB", 30, 1},
      {"cvdGainInA", 0, "-12,5", true, "-12.0dB", -120, 1},
      {"cvdGainInA", 0, "-25 .7", true, "-25.0dB", -210, 1},
      {"cvdGainInA", 0, "1.2.3", true, "+0.0dB", 0, 0},
      {"cvdGainInA", 0, "--5", true, "+0.0dB", 0, 0},
      {"cvdGainInA", 0, "5.", true, "+0.0dB", 0, 0},
      {"cvdGainInA", 0, "abc", false, "+0.0dB", 0, 0},
      {"cvdGainInA", 0, "-25 .3", true, "+0.0dB", 0, 0},
      {"cvdGainInA", 0, "0", true, "+0.0dB", 0, 0},
      // No digit in the number: the shown value comes back instead of 0 dB.
      {"cvdGainBackupInB", -280, "+", true, "-60.0dB", -280, 0},
      {"cvdGainBackupInB", -280, ",", false, "-60.0dB", -280, 0},
      {"cvdGainBackupInB", -280, " ", true, "-60.0dB", -280, 0},
      {"cvdGainBackupInB", -280, "++5", true, "-60.0dB", -280, 0},
      {"cvdGainBackupInB", -280, "+-5", true, "-60.0dB", -280, 0},
      // Many digits saturate, then clamp.
      {"cvdGainOut6", 0, "99999999999999999999999", true, "+12.0dB", 120, 1},
  };
  TfmMain& m = rig->m();
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.edit) + " \"" + r.text + "\"");
    auto* e = rig->find<QLineEdit>(r.edit);
    const QString slider = QString(r.edit).replace("cvd", "is");
    auto* s = rig->find<QSlider>(slider);
    s->setValue(r.start);
    ASSERT_TRUE(rig->fresh());
    ASSERT_TRUE(rig->enter(e, r.text, r.enter));
    EXPECT_EQ(e->text(), r.shown);
    EXPECT_EQ(s->value(), r.position);
    EXPECT_EQ(static_cast<int>(rig->frames(MCS_GAIN).size()), r.frames);
    EXPECT_EQ(m.FModel->GetGain(platform::tagOf(e)), r.position + 280);
    if (r.frames == 0) {
      EXPECT_EQ(e->cursorPosition(), e->text().size());
    }
    // Enter and then leaving the edit sends no second frame.
    if (r.enter) {
      rig->leave(e);
      ASSERT_TRUE(rig->settle());
      EXPECT_EQ(static_cast<int>(rig->frames(MCS_GAIN).size()), r.frames);
    }
  }
}

}  // namespace
