// Level meters, lamps, gain-reduction meters and the DSP load against the
// emulator's level reports; the overload warning's hold; the blanking on
// disconnect.
#include <QLabel>
#include <QTimer>
#include <QtTest/QTest>

#include "controls/LProgressBar.h"
#include "device/LCmd.h"
#include "device/LinkCore.h"
#include "platform/Widgets.h"
#include "tests/mainwindow/main_fixture.h"

namespace {

using namespace mwtest;
namespace eb = emu::block;

using Payload = std::array<std::uint8_t, 26>;

Payload payload(const std::array<int, 8>& levels, int compGr, int limitGr, unsigned mask, std::int32_t free) {
  Payload p{};
  for (std::size_t i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(levels[i]);
  for (std::size_t i = 0; i < 6; ++i) {
    p[8 + i] = static_cast<std::uint8_t>(compGr);
    p[14 + i] = static_cast<std::uint8_t>(limitGr);
  }
  p[20] = static_cast<std::uint8_t>(mask & 0xFF);
  p[21] = static_cast<std::uint8_t>(mask >> 8);
  const auto u = static_cast<std::uint32_t>(free);
  for (std::size_t i = 0; i < 4; ++i) p[22 + i] = static_cast<std::uint8_t>(u >> (8 * i));
  return p;
}

class Meters : public MainWindowTest {
 protected:
  // Out1: compressor and limiter able to work; Out2: compressor ratio 0,
  // limiter threshold at its maximum; Out3: compressor threshold at its
  // maximum; Out4..Out6: both able to work.
  void SetUp() override {
    MainWindowTest::SetUp();
    emu::Block b = emu::Device::defaultParams();
    const unsigned comp[6][2] = {{3, 100}, {0, 100}, {4, 220}, {1, 0}, {1, 0}, {1, 0}};
    const unsigned limit[6][2] = {{5, 50}, {15, 220}, {2, 10}, {1, 0}, {1, 0}, {1, 0}};
    for (int k = 0; k < 6; ++k) {
      const std::size_t r = eb::recordOffset(k + 2);
      put16(b, r + eb::out::kComp, comp[k][0]);
      put16(b, r + eb::out::kComp + 8, comp[k][1]);
      put16(b, r + eb::out::kLimit, limit[k][0]);
      put16(b, r + eb::out::kLimit + 8, limit[k][1]);
    }
    em.device().setParams(b);
    em.device().setLevels(payload({-128, -128, -128, -128, -128, -128, -128, -128}, 0, 0, 0, 8181));
  }
  int meter(const QString& name) {
    if (auto* m = main->Find<LProgressBar>(name)) return m->GetPosition();
    if (auto* m = main->Find<platform::RzMeter>(name)) return m->value();
    ADD_FAILURE() << "no meter " << name.toStdString();
    return -1;
  }
  QLabel* mips() { return main->Find<QLabel>("lbDspMips"); }
  bool red() { return mips()->property("FontColor").toUInt() == 0x0000FFu; }
  // Sets the report and waits until the editor has taken one with it.
  void report(const Payload& p, std::int32_t free) {
    em.device().setLevels(p);
    ASSERT_TRUE(pumpUntil([&] { return main->FDspResource == free; }, 5000));
  }
};

TEST_F(Meters, ReportsLightEveryMeterAndLampAndDisconnectBlanksThem) {
  ASSERT_TRUE(startUploaded());
  // The form's configurations: lamps one segment in their colours, gate
  // meters 9 segments up to 9, level meters 8.
  auto* lamp = main->Find<LProgressBar>("pbLimitBackupOut3");
  EXPECT_EQ(lamp->SegmentCount(), 1);
  EXPECT_EQ(lamp->GetMax(), 1);
  EXPECT_EQ(lamp->Segment(1)->BrushColor(), 0x061E34u);  // dark unlit orange
  EXPECT_EQ(main->Find<LProgressBar>("pbLevelGateInB")->SegmentCount(), 9);
  EXPECT_EQ(main->Find<LProgressBar>("pbLevelGateIn")->GetMax(), 9);
  EXPECT_EQ(main->Find<LProgressBar>("pbLevelOut6")->SegmentCount(), 8);

  struct Expect {
    int level, comp, limit, compGr, limitGr;
  };
  struct Case {
    const char* what;
    Payload p;
    std::int32_t free;
    const char* text;
    bool warning;
    Expect ch[8];  // inputs use level only
  } cases[] = {
      {"loud, everything at work",
       payload({-3, -3, -3, -3, -3, -3, -3, -3}, -4, -50, 0x3F3F, 8180),
       8180, "DSP:0.0%", false,
       {{8, 0, 0, 0, 0}, {8, 0, 0, 0, 0}, {8, 1, 1, 3, 9}, {8, 0, 0, 0, 0}, {8, 0, 1, 0, 9}, {8, 1, 1, 3, 9}, {8, 1, 1, 3, 9}, {8, 1, 1, 3, 9}}},
      {"the level tables, nothing at work",
       payload({-10, -72, -10, -71, 127, -4, -27, -128}, -4, -4, 0, 4090),
       4090, "DSP:50.0%", false,
       {{7, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {6, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {8, 0, 0, 0, 0}, {7, 0, 0, 0, 0}, {3, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
      {"one compressor and one limiter, overloaded DSP",
       payload({-26, -27, 0, 0, 0, 0, 0, 0}, 0, -1, 0x2001, 81),
       81, "DSP:99.0%", true,
       {{4, 0, 0, 0, 0}, {3, 0, 0, 0, 0}, {8, 1, 0, 0, 0}, {8, 0, 0, 0, 0}, {8, 0, 0, 0, 0}, {8, 0, 0, 0, 0}, {8, 0, 0, 0, 0}, {8, 0, 1, 0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    report(c.p, c.free);
    EXPECT_EQ(mips()->text(), c.text);
    EXPECT_EQ(red(), c.warning);
    EXPECT_EQ(mips()->property("FontSize").toInt(), c.warning ? 12 : 10);
    for (int ch = 0; ch < 8; ++ch) {
      SCOPED_TRACE(ch);
      const QString s = platform::channelSuffix(ch);
      const Expect& e = c.ch[ch];
      if (ch < 2) {
        for (const QString& m : {"pbLevel" + s, "pbLevelBackup" + s, "pbLevelGate" + s}) EXPECT_EQ(meter(m), e.level) << m.toStdString();
        continue;
      }
      for (const QString& m : {"pbLevel" + s, "pbLevelBackup" + s, "pbLevelComp" + s, "pbLevelLimit" + s})
        EXPECT_EQ(meter(m), e.level) << m.toStdString();
      EXPECT_EQ(meter("pbLimitComp" + s), e.comp);
      EXPECT_EQ(meter("pbLimitLimit" + s), e.limit);
      EXPECT_EQ(meter("pbLimit" + s), e.comp || e.limit ? 1 : 0);
      EXPECT_EQ(meter("pbLimitBackup" + s), e.comp || e.limit ? 1 : 0);
      EXPECT_EQ(meter("rzmGrComp" + s), e.compGr);
      EXPECT_EQ(meter("rzmGrLimit" + s), e.limitGr);
    }
    // The single meters of the compressor, limiter and gate pages follow
    // the channel each page shows (Out1, Out1, InA).
    EXPECT_EQ(meter("pbLevelCompOut"), c.ch[2].level);
    EXPECT_EQ(meter("pbLimitCompOut"), c.ch[2].comp);
    EXPECT_EQ(meter("pbLevelLimitOut"), c.ch[2].level);
    EXPECT_EQ(meter("pbLimitLimitOut"), c.ch[2].limit);
    EXPECT_EQ(meter("pbLevelGateIn"), c.ch[0].level);
  }
  EXPECT_TRUE(main->Find<QTimer>("tmMipsFlash")->isActive());

  // Disconnect: every meter and lamp at 0, the load at 0.0 in white.
  QTest::mouseClick(main->Find<QWidget>("rzbMenuLink"), Qt::LeftButton);
  ASSERT_TRUE(pumpUntil([&] { return main->OpenLink() == nullptr; }, 5000));
  EXPECT_EQ(mips()->text(), "DSP:0.0%");
  EXPECT_FALSE(red());
  EXPECT_EQ(mips()->property("FontSize").toInt(), 10);
  EXPECT_FALSE(main->Find<QTimer>("tmMipsFlash")->isActive());
  EXPECT_EQ(main->FDspOverloadHold, 0);
  for (int ch = 0; ch < 8; ++ch) {
    const QString s = platform::channelSuffix(ch);
    QStringList names{"pbLevel" + s, "pbLevelBackup" + s};
    if (ch < 2)
      names << "pbLevelGate" + s;
    else
      names << "pbLevelComp" + s << "pbLevelLimit" + s << "pbLimit" + s << "pbLimitBackup" + s << "pbLimitComp" + s
            << "pbLimitLimit" + s << "rzmGrComp" + s << "rzmGrLimit" + s;
    for (const QString& n : names) EXPECT_EQ(meter(n), 0) << n.toStdString();
  }
  for (const char* n : {"pbLevelCompOut", "pbLimitCompOut", "pbLevelLimitOut", "pbLimitLimitOut", "pbLevelGateIn"})
    EXPECT_EQ(meter(n), 0) << n;
}

// The warning starts with a load of 99 % or more, blinks, and ends with the
// third reply in a row below 99 %; an overloaded reply re-arms the hold.
// The replies reach the window as the link delivers them.
TEST_F(Meters, OverloadWarningHoldsForThreeReplies) {
  start(false);
  const auto reply = [&](std::int32_t free) {
    const Payload p = payload({0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0, free);
    LCmd r(1, MCS_LEVELS);
    r.Payload().assign(p.begin(), p.end());
    ByteSeq frame = r.BuildFrame(1);
    frame[2] = 1;  // from the device
    frame[3] = 0;
    std::uint8_t check = 0;
    for (std::size_t i = 0; i + 1 < frame.size(); ++i) check ^= frame[i];
    frame.back() = check;
    TMessage m;
    m.Msg = WM_CMD_RECEIVED;
    m.Frame.assign(frame.begin(), frame.end());
    main->Dispatch(m);
  };
  struct Step {
    std::int32_t free;
    int hold;
    bool red;
  } steps[] = {{8181, 0, false}, {0, 3, true},    {8000, 2, true}, {8001, 1, true}, {81, 3, true},
               {8002, 2, true},  {8003, 1, true}, {8004, 0, false}, {9000, 0, false}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.free);
    reply(s.free);
    EXPECT_EQ(main->FDspResource, s.free);
    EXPECT_EQ(main->FDspOverloadHold, s.hold);
    EXPECT_EQ(main->Find<QTimer>("tmMipsFlash")->isActive(), s.red);
    EXPECT_EQ(main->Find<QLabel>("lbDspMips")->property("FontSize").toInt(), s.red ? 12 : 10);
    if (!s.red) {
      EXPECT_FALSE(red());
    }
  }
  // A load below 0 (free resource above 8181) leaves the text as it was.
  EXPECT_EQ(mips()->text(), "DSP:2.2%");
  // A short reply changes nothing.
  LCmd shortReply(1, MCS_LEVELS);
  main->OnLevelReply(shortReply);
  EXPECT_EQ(main->FDspResource, 9000);
}

// The blink: the timer turns the text red and white in turn at 12 pt, and
// the look is the label's own (style sheet) colour.
TEST_F(Meters, BlinkAlternatesTheColour) {
  start(false);
  main->SetDspLoadLook(true, 12);
  mips()->ensurePolished();
  EXPECT_EQ(mips()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  main->tmMipsFlashTimer();
  EXPECT_FALSE(red());
  mips()->ensurePolished();
  EXPECT_EQ(mips()->palette().color(QPalette::WindowText), QColor(255, 255, 255));
  main->tmMipsFlashTimer();
  EXPECT_TRUE(red());
  EXPECT_EQ(mips()->property("FontSize").toInt(), 12);
}

}  // namespace
