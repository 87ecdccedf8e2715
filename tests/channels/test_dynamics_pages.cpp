// The compressor, limiter and gate pages through the real main window, on
// line to the emulator over TCP on 127.0.0.1: frames sent per change, the
// link group kept in line, the transfer curves and their one drawing per
// burst, typed values with their mends, the gate that sends nothing, and a
// session over every handler that ends with the emulator and the model
// holding the same block.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <array>
#include <cstdlib>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "channels/TransferCurve.h"
#include "controls/LProgressBar.h"
#include "device/Commands.h"
#include "device/Constants.h"
#include "device/LinkCore.h"
#include "device/LUnitControl.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FProcess.h"
#include "mainwindow/Forms.h"
#include "platform/Controls.h"
#include "platform/Widgets.h"
#include "tests/channels/channel_rig.h"
#include "tests/common/lookup_misses.h"
#include "tests/common/qt_pump.h"
#include "tools/emulator/Emulator.h"
#include "tools/emulator/Handlers.h"

namespace {

namespace eb = emu::block;

using chtest::Frame;

// Outputs Out1..Out3 linked; each group with compressor and limiter values
// of its own, so a change that took another output's record would show.
emu::Block startBlock() {
  emu::Block b = emu::Device::defaultParams();
  for (int ch = 2; ch < 8; ++ch) {
    const std::size_t r = eb::recordOffset(ch);
    const int i = ch <= 4 ? 0 : ch - 4;  // the linked outputs share one record
    const std::uint16_t comp[5] = {std::uint16_t(9 - i), std::uint16_t(99 + 20 * i), std::uint16_t(199 + i),
                                   std::uint16_t(6 - i), std::uint16_t(140 + 4 * i)};
    const std::uint16_t limit[5] = {std::uint16_t(15 - i), std::uint16_t(9 + i), std::uint16_t(99 + i),
                                    std::uint16_t(2 + i), std::uint16_t(180 - 2 * i)};
    for (int f = 0; f < 5; ++f) {
      emu::put16(b, r + eb::out::kComp + 2 * f, comp[f]);
      emu::put16(b, r + eb::out::kLimit + 2 * f, limit[f]);
    }
    emu::put16(b, r + eb::out::kLink, ch <= 4 ? 0x07 : std::uint16_t(1u << (ch - 2)));
  }
  return b;
}

DynamicsParams emuRecord(const emu::Block& b, int ch, bool limiter) {
  return records::readDynamicsParams(b.data() + eb::recordOffset(ch) + (limiter ? eb::out::kLimit : eb::out::kComp));
}

ByteSeq recordPayload(int ch, const DynamicsParams& d) {
  ByteSeq p{static_cast<std::uint8_t>(ch)};
  for (std::uint16_t v : {d.ratio, d.attack, d.release, d.knee, d.threshold}) {
    p.push_back(static_cast<std::uint8_t>(v & 0xFF));
    p.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  return p;
}

// One window on line to one emulator for the whole suite: building the
// window and reading the device take most of a test's time otherwise. Each
// test sets the controls it relies on. The level poll runs, for the meters.
class DynamicsPages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    session = new chtest::Rig([](emu::DeviceState& s) { s.params = startBlock(); }, true, 100);
  }
  static void TearDownTestSuite() {
    delete session;
    session = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(qtpump::pumpUntil([this] { return ready(); }, 15000)) << "not connected";
    settle();
    em.device().clearLog();
  }

  static inline chtest::Rig* session = nullptr;
  emu::Emulator& em = session->em;
  std::unique_ptr<AppForms>& forms = session->forms;

  TfmMain& m() { return session->m(); }
  template <class T>
  T* find(const QString& name) {
    return session->find<T>(name);
  }
  QSlider* slider(const QString& n) { return find<QSlider>(n); }
  platform::UpDown* updown(const QString& n) { return find<platform::UpDown>(n); }
  QLineEdit* edit(const QString& n) { return find<QLineEdit>(n); }
  platform::XYPlot* graph(const QString& n) { return find<platform::XYPlot>(n); }

  bool ready() { return session->ready() && session->levelPolling(); }
  // The link idle and the emulator done answering, the redraw timers run.
  bool idle() {
    const LinkCore* link = m().OpenLink();
    auto* c = m().Find<QTimer>("tmCompDisp");
    auto* l = m().Find<QTimer>("tmLimitDisp");
    return link && !link->Busy() && !em.device().awaitingReply() && !c->isActive() && !l->isActive();
  }
  // A change posts its frame at once (the link is busy from then on until
  // the reply), so once the link is idle every frame of it has gone out.
  void settle() {
    ASSERT_TRUE(qtpump::pumpUntil([this] { return idle(); }, 5000));
    QCoreApplication::processEvents();
    ASSERT_TRUE(qtpump::pumpUntil([this] { return idle(); }, 5000));
  }
  // Frames of the parameter commands (no polls) received since the log was
  // cleared.
  std::vector<Frame> sent() { return session->frames(); }
  std::vector<std::uint8_t> modelBlock() { return session->modelBlock(); }
  // The model's block equals the device's (the head is the editor's own).
  void expectSameBlock(const emu::Block& dev) {
    const auto mine = modelBlock();
    for (std::size_t i = 2; i < mine.size(); ++i) ASSERT_EQ(mine[i], dev[i]) << "byte " << i;
  }

  // Types into the edit as a user does and ends with Enter or by leaving it.
  void type(QLineEdit* e, const QString& text, bool enter) {
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    if (!text.isEmpty()) QTest::keyClicks(e, text);
    if (enter) {
      QTest::keyClick(e, Qt::Key_Return);
    } else {
      QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
      QApplication::sendEvent(e, &out);
    }
  }
  // Makes sure a later setValue(v) is a change: a slider already at v moves
  // off it first (and what that sends goes out before the test goes on).
  void away(QSlider* sl, int v) {
    if (sl->value() != v) return;
    sl->setValue(v > sl->minimum() ? v - 1 : v + 1);
    settle();
  }
  // A click: the press reaches the handlers, the release ends what the press
  // began (a slider pressed on its groove keeps paging while held).
  void pressMouse(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, 3)); }
  // A click on the up-down's upper (up) or lower (down) arrow.
  void clickArrow(platform::UpDown* u, bool up) {
    const QPoint at(u->width() / 2, up ? 2 : u->height() - 3);
    QTest::mouseClick(u, Qt::LeftButton, {}, at);
  }

};

QString out(int ch) { return platform::channelSuffix(ch); }

TEST_F(DynamicsPages, EachChangeSendsOneFrameEqualToTheRecordAcrossTheLinkGroup) {
  // A slider moved to v by program, as a drag ends there.
  const auto set = [&](const char* name, int v) {
    auto* sl = slider(name);
    away(sl, v);
    em.device().clearLog();
    sl->setValue(v);
  };
  struct Step {
    const char* what;
    bool limiter;
    int ch;
    std::function<void()> act;  // what the user does (after the log is cleared)
    // Field number, value and the text every member's edit then shows.
    int field, value;
    QString text;
  };
  const std::vector<Step> steps = {
      {"threshold of linked Out3 by program", false, 4, [&] { set("isCompThresholdOut3", -20); }, 0, -20,
       "-10.0dB"},
      {"attack of linked Out2 by keyboard", false, 3,
       [&] {
         auto* s = slider("isCompAttackOut2");
         s->setValue(98);
         settle();
         em.device().clearLog();
         QTest::keyClick(s, Qt::Key_Up);
       },
       1, 99, "10.0ms"},
      {"release of Out5 alone", false, 6, [&] { set("isCompReleaseOut5", 4); }, 2, 4, "  5ms"},
      {"ratio of linked Out1 by its up arrow", false, 2, [&] { clickArrow(updown("udCompRatioOut1"), true); }, 3,
       -1, QString()},
      {"knee of Out6 by its up arrow", false, 7, [&] { clickArrow(updown("udCompKneeOut6"), true); }, 4, -1,
       QString()},
      {"limiter threshold of linked Out2", true, 3, [&] { set("isLimitThresholdOut2", -7); }, 0, -7,
       "-3.5dB"},
      {"limiter attack of linked Out1", true, 2, [&] { set("isLimitAttackOut1", 99); }, 1, 99,
       "10.0ms"},
      {"limiter release of Out4", true, 5, [&] { set("isLimitReleaseOut4", 4); }, 2, 4, "  5ms"},
      {"limiter ratio of linked Out3 by its down arrow", true, 4,
       [&] {
         updown("udLimitRatioOut3")->setPosition(10);
         settle();
         em.device().clearLog();
         clickArrow(updown("udLimitRatioOut3"), false);
       },
       3, 9, "1:4.0"},
      {"limiter knee of Out5 by its down arrow", true, 6,
       [&] {
         updown("udLimitKneeOut5")->setPosition(10);
         settle();
         em.device().clearLog();
         clickArrow(updown("udLimitKneeOut5"), false);
       },
       4, 9, "9dB"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    settle();
    em.device().clearLog();
    s.act();
    settle();
    const std::uint8_t code = s.limiter ? MCS_LIMIT : MCS_COMP;
    const auto got = sent();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].code, code);
    const DynamicsParams rec = s.limiter ? m().FModel->GetLimiter(s.ch) : m().FModel->GetCompressor(s.ch);
    EXPECT_EQ(got[0].payload, recordPayload(s.ch, rec));
    // The stored field is the control's position.
    const QString k = s.limiter ? "Limit" : "Comp";
    const int f[5] = {rec.threshold - 180, rec.attack, rec.release, rec.ratio, rec.knee};
    const char* names[5] = {"Threshold", "Attack", "Release", "Ratio", "Knee"};
    const QString control = (s.field < 3 ? "is" : "ud") + k + names[s.field] + out(s.ch);
    const int position = s.field < 3 ? slider(control)->value() : updown(control)->position();
    EXPECT_EQ(f[s.field], position);
    if (s.value >= 0) {
      EXPECT_EQ(position, s.value);
    }
    // Every member holds the record, in the model, in the emulator and on
    // its controls.
    const std::uint16_t group = m().FModel->LinkedChannels(s.ch);
    const auto dev = em.device().params();
    const QString text = s.text.isEmpty() ? edit("cvd" + k + names[s.field] + out(s.ch))->text() : s.text;
    for (int g = 2; g < 8; ++g) {
      if (!(group & (1u << (g - 2)))) continue;
      EXPECT_EQ(s.limiter ? m().FModel->GetLimiter(g) : m().FModel->GetCompressor(g), rec) << g;
      EXPECT_EQ(emuRecord(dev, g, s.limiter), rec) << g;
      const QString c = (s.field < 3 ? "is" : "ud") + k + names[s.field] + out(g);
      EXPECT_EQ(s.field < 3 ? slider(c)->value() : updown(c)->position(), position) << g;
      EXPECT_EQ(edit("cvd" + k + names[s.field] + out(g))->text(), text) << g;
    }
    expectSameBlock(dev);
    // The graph and the page's meters show the output changed.
    EXPECT_EQ(s.limiter ? m().FLimitChannel : m().FCompChannel, s.ch);
    EXPECT_EQ(find<QLabel>("lbHead" + k + "Out")->text(), "Out " + QString::number(s.ch - 1));
  }
  // The up arrow at "Limit" changes nothing; the down arrow shows 1:20 and
  // sends ratio 14.
  auto* ratio = updown("udCompRatioOut4");
  ratio->setPosition(15);
  settle();
  EXPECT_EQ(edit("cvdCompRatioOut4")->text(), "Limit");
  em.device().clearLog();
  clickArrow(ratio, true);
  settle();
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(ratio->position(), 15);
  clickArrow(ratio, false);
  settle();
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0].payload[1], 14);
  EXPECT_EQ(edit("cvdCompRatioOut4")->text(), "1:20");
  // The limiter's changes left the compressor's records alone, and the reverse.
  for (int ch = 2; ch < 8; ++ch) {
    const auto dev = em.device().params();
    EXPECT_EQ(emuRecord(dev, ch, false), m().FModel->GetCompressor(ch));
    EXPECT_EQ(emuRecord(dev, ch, true), m().FModel->GetLimiter(ch));
  }
}

TEST_F(DynamicsPages, CurvesFollowTheFormulaAndABurstDrawsOnce) {
  // The transfer curve from the controls, over ratio x knee x threshold, on
  // both graphs.
  for (bool limiter : {false, true}) {
    const QString k = limiter ? "Limit" : "Comp";
    auto* ip = graph("ip" + k);
    // Off every value of the table, so its first row is a change.
    slider("is" + k + "ThresholdOut5")->setValue(1);
    updown("ud" + k + "KneeOut5")->setPosition(1);
    updown("ud" + k + "RatioOut5")->setPosition(1);
    for (int t : {-180, -101, -20, 0, 40})
      for (int knee : {0, 5, 12})
        for (int r : {0, 3, 9, 14, 15}) {
          SCOPED_TRACE(testing::Message() << k.toStdString() << " threshold " << t << " knee " << knee << " ratio " << r);
          slider("is" + k + "ThresholdOut5")->setValue(t);
          updown("ud" + k + "KneeOut5")->setPosition(knee);
          updown("ud" + k + "RatioOut5")->setPosition(r);
          ASSERT_TRUE(qtpump::pumpUntil([this] { return idle(); }, 5000));
          const float T = static_cast<float>(t) * 0.5f;
          const float K = static_cast<float>(knee);
          const float ratio = static_cast<float>(RatioValues[static_cast<std::size_t>(r)]);
          const float A = r == 15 ? 0.0f : (20.0f - T) / ratio;
          const float B = r == 15 ? 0.0f : K / ratio;
          const QVector<QPointF> want = {{20.0, T + A}, {T + K, T + B}, {T - K, T - K}, {-100.0, -100.0}};
          EXPECT_EQ(ip->points(0), want);
          EXPECT_EQ(ip->points(1), QVector<QPointF>({{T + 0.2, T - 0.4}}));
          EXPECT_EQ(find<QLabel>("lb" + k + "Name")->text(),
                    limiter ? "Out 5  Peak Limit" : "Out 5  RMS Compressor");
        }
  }
  ASSERT_TRUE(qtpump::pumpUntil([this] { return idle(); }, 5000));

  // One drawing: the changes a drawing makes to the graph.
  auto* ip = graph("ipComp");
  away(slider("isCompAttackOut2"), 700);
  auto before = ip->changeCount();
  slider("isCompAttackOut2")->setValue(700);
  ASSERT_TRUE(qtpump::pumpUntil([this] { return idle(); }, 5000));
  const auto oneDrawing = ip->changeCount() - before;
  ASSERT_GT(oneDrawing, 0u);
  EXPECT_EQ(m().FCompChannel, 3);

  // Two changes on different outputs in one pass of the event loop: one
  // drawing, of the output changed last; nothing is drawn before.
  away(slider("isCompAttackOut4"), 123);
  if (updown("udCompKneeOut6")->position() == 7) updown("udCompKneeOut6")->setPosition(6);
  ASSERT_TRUE(qtpump::pumpUntil([this] { return idle(); }, 5000));
  before = ip->changeCount();
  slider("isCompAttackOut4")->setValue(123);
  updown("udCompKneeOut6")->setPosition(7);
  EXPECT_EQ(ip->changeCount(), before);
  EXPECT_EQ(m().FCompDispChannel, 7);
  ASSERT_TRUE(qtpump::pumpUntil([this] { return idle(); }, 5000));
  EXPECT_EQ(ip->changeCount() - before, oneDrawing);
  EXPECT_EQ(ip->points(0)[1].x(), slider("isCompThresholdOut6")->value() * 0.5 + 7);
  EXPECT_EQ(find<QLabel>("lbCompName")->text(), "Out 6  RMS Compressor");
  EXPECT_EQ(find<QLabel>("lbHeadCompOut")->text(), "Out 6");
  EXPECT_EQ(m().FCompChannel, 7);
  // The limiter's graph and channel are untouched by the compressor page.
  EXPECT_EQ(m().FLimitChannel, 6);
}

TEST_F(DynamicsPages, APressShowsTheOutputsCurveAndSendsNothing) {
  settle();
  em.device().clearLog();
  pressMouse(edit("cvdCompReleaseOut5"));
  EXPECT_EQ(m().FCompChannel, 6);
  EXPECT_EQ(find<QLabel>("lbCompName")->text(), "Out 5  RMS Compressor");
  EXPECT_EQ(find<QLabel>("lbHeadCompOut")->text(), "Out 5");
  const float T = static_cast<float>(slider("isCompThresholdOut5")->value()) * 0.5f;
  EXPECT_EQ(graph("ipComp")->points(1), QVector<QPointF>({{T + 0.2, T - 0.4}}));
  pressMouse(find<QLabel>("lbCompOut2"));
  EXPECT_EQ(m().FCompChannel, 3);
  pressMouse(find<QLabel>("lbLimitOut6"));
  EXPECT_EQ(m().FLimitChannel, 7);
  EXPECT_EQ(find<QLabel>("lbLimitName")->text(), "Out 6  Peak Limit");
  EXPECT_EQ(find<QLabel>("lbHeadLimitOut")->text(), "Out 6");
  for (int ch = 2; ch < 8; ++ch) {
    pressMouse(edit("cvdLimitThreshold" + out(ch)));
    EXPECT_EQ(m().FLimitChannel, ch);
  }
  EXPECT_EQ(m().FCompChannel, 3);  // the compressor's graph stays
  // The gate: the input's curve, title and meter head.
  pressMouse(find<QLabel>("lbGateInB"));
  EXPECT_EQ(m().FGateChannel, 1);
  EXPECT_EQ(find<QLabel>("lbGateName")->text(), "In B  Gate");
  EXPECT_EQ(find<QLabel>("lbHeadGateIn")->text(), "In B");
  pressMouse(edit("cvdGateHoldInA"));
  EXPECT_EQ(m().FGateChannel, 0);
  EXPECT_EQ(find<QLabel>("lbHeadGateIn")->text(), "In A");
  settle();
  EXPECT_TRUE(sent().empty());
  // A slider selects its output as the press reaches it.
  pressMouse(slider("isLimitReleaseOut3"));
  EXPECT_EQ(m().FLimitChannel, 4);
  pressMouse(slider("isCompAttackOut6"));
  EXPECT_EQ(m().FCompChannel, 7);
  pressMouse(slider("isGateHoldInB"));
  EXPECT_EQ(m().FGateChannel, 1);
  settle();
}


TEST_F(DynamicsPages, TypedValuesThroughTheEdits) {
  const std::string nines(30, '9');
  const QString many = QString::fromStdString(nines);
  struct Row {
    const char* edit;
    const char* target;
    int start;
    QString text;
    bool enter;
    QString shown;
    int position;
    int frames;
    bool leaveAfter = false;
  } rows[] = {
      {"cvdCompThresholdOut4", "isCompThresholdOut4", 40, "-10.7dB", true, "-10.5dB", -21, 1},
      {"cvdCompThresholdOut4", "isCompThresholdOut4", 40, "-10.3", false, "-10.0dB", -20, 1},
      {"cvdCompThresholdOut4", "isCompThresholdOut4", 40, "-10.55", true, "-10.5dB", -21, 1},
      {"cvdCompThresholdOut4", "isCompThresholdOut4", 0, "3", true, "+3.0dB", 6, 1, true},  // Enter, then leave
      {"cvdCompThresholdOut4", "isCompThresholdOut4", 0, "-95", true, "-90.0dB", -180, 1},
      {"cvdCompThresholdOut4", "isCompThresholdOut4", 0, "25", false, "+20.0dB", 40, 1},
      {"cvdCompThresholdOut4", "isCompThresholdOut4", 40, "+20.0dB", true, "+20.0dB", 40, 0},
      {"cvdCompThresholdOut4", "isCompThresholdOut4", 10, "3.,5", true, "+5.0dB", 10, 0},
      {"cvdCompThresholdOut4", "isCompThresholdOut4", 10, ".4", true, "+5.0dB", 10, 0},
      {"cvdCompThresholdOut4", "isCompThresholdOut4", 10, "--3", false, "+5.0dB", 10, 0},
      // No digit in the leading number: the shown value comes back.
      {"cvdCompThresholdOut4", "isCompThresholdOut4", 10, "", true, "+5.0dB", 10, 0},
      {"cvdCompThresholdOut4", "isCompThresholdOut4", 10, " ", true, "+5.0dB", 10, 0},
      {"cvdCompThresholdOut4", "isCompThresholdOut4", 10, "+", false, "+5.0dB", 10, 0},
      // Many digits saturate, then clamp.
      {"cvdCompThresholdOut4", "isCompThresholdOut4", 0, many, true, "+20.0dB", 40, 1},
      {"cvdLimitThresholdOut5", "isLimitThresholdOut5", 0, "-30", true, "-30.0dB", -60, 1},
      {"cvdGateThresholdInA", "isGateThresholdInA", -20, "10", true, "+0.0dB", 0, 0},
      {"cvdGateThresholdInB", "isGateThresholdInB", 0, "-30.7", false, "-30.5dB", -61, 0},
      {"cvdCompKneeOut4", "udCompKneeOut4", 6, "3dB", true, "3dB", 3, 1},
      {"cvdCompKneeOut4", "udCompKneeOut4", 6, "6", true, "6dB", 6, 0},
      {"cvdCompKneeOut4", "udCompKneeOut4", 6, "7.9", false, "7dB", 7, 1},
      {"cvdCompKneeOut4", "udCompKneeOut4", 6, "15", true, "12dB", 12, 1},
      {"cvdCompKneeOut4", "udCompKneeOut4", 6, "-2", true, "0dB", 0, 1},
      {"cvdCompKneeOut4", "udCompKneeOut4", 6, " ", true, "6dB", 6, 0},
      {"cvdLimitKneeOut5", "udLimitKneeOut5", 0, "4.5", true, "4dB", 4, 1},
      {"cvdCompRatioOut4", "udCompRatioOut4", 0, "4", true, "1:4.0", 9, 1},
      {"cvdCompRatioOut4", "udCompRatioOut4", 0, "1:4", false, "1:4.0", 9, 1},
      {"cvdCompRatioOut4", "udCompRatioOut4", 0, "2.2", true, "1:2.5", 6, 1},
      {"cvdCompRatioOut4", "udCompRatioOut4", 0, "25", true, "Limit", 15, 1},
      {"cvdCompRatioOut4", "udCompRatioOut4", 3, "2:4", true, "1:1.5", 3, 0},
      {"cvdCompRatioOut4", "udCompRatioOut4", 3, "1:4,5", true, "1:1.5", 3, 0},
      {"cvdCompRatioOut4", "udCompRatioOut4", 3, "12:3", true, "1:1.5", 3, 0},  // only "1:" before the ratio
      {"cvdCompRatioOut4", "udCompRatioOut4", 3, "1.5:3", true, "1:1.5", 3, 0},
      {"cvdCompRatioOut4", "udCompRatioOut4", 3, "Limit", true, "1:1.5", 3, 0},
      {"cvdCompRatioOut4", "udCompRatioOut4", 15, "Limit", false, "Limit", 15, 0},
      {"cvdCompRatioOut4", "udCompRatioOut4", 9, "1:4.0", false, "1:4.0", 9, 0},
      {"cvdLimitRatioOut5", "udLimitRatioOut5", 0, "1:4,5", true, "1:4.0", 9, 1},
      {"cvdLimitRatioOut5", "udLimitRatioOut5", 0, "1:,5", true, "1:1.0", 0, 0},
      {"cvdLimitRatioOut5", "udLimitRatioOut5", 0, "20.05", true, "Limit", 15, 1},
      {"cvdCompAttackOut4", "isCompAttackOut4", 99, "0", true, "0.1ms", 0, 1},
      {"cvdCompAttackOut4", "isCompAttackOut4", 99, "1000", true, "999.9ms", 9998, 1},
      {"cvdCompAttackOut4", "isCompAttackOut4", 99, "5.15", false, "5.1ms", 50, 1},
      {"cvdCompAttackOut4", "isCompAttackOut4", 99, "-5", true, "10.0ms", 99, 0},
      {"cvdCompAttackOut4", "isCompAttackOut4", 99, " ", true, "10.0ms", 99, 0},
      {"cvdLimitAttackOut5", "isLimitAttackOut5", 0, "10ms", true, "10.0ms", 99, 1},
      {"cvdCompReleaseOut4", "isCompReleaseOut4", 99, "0", true, "1ms", 0, 1},
      {"cvdCompReleaseOut4", "isCompReleaseOut4", 99, "3500", true, "3000ms", 2999, 1},
      {"cvdCompReleaseOut4", "isCompReleaseOut4", 99, "250ms", false, "250ms", 249, 1, true},
      {"cvdCompReleaseOut4", "isCompReleaseOut4", 99, "1,000", true, "1ms", 0, 1},
      {"cvdCompReleaseOut4", "isCompReleaseOut4", 99, " ", true, "100ms", 99, 0},
      {"cvdCompReleaseOut4", "isCompReleaseOut4", 0, many, true, "3000ms", 2999, 1},
      {"cvdLimitReleaseOut5", "isLimitReleaseOut5", 99, "100", true, "100ms", 99, 0},
      {"cvdGateReleaseInA", "isGateReleaseInA", 99, "5", true, "10ms", 9, 0},
      {"cvdGateHoldInB", "isGateHoldInB", 99, "1000", false, "999ms", 998, 0},
      {"cvdGateAttackInB", "isGateAttackInB", 9, "50", true, "50ms", 49, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.edit << " \"" << r.text.toStdString() << '"' << (r.enter ? " Enter" : " leave"));
    const QString target = r.target;
    const auto position = [&] {
      return target.startsWith("ud") ? updown(target)->position() : slider(target)->value();
    };
    if (target.startsWith("ud")) updown(target)->setPosition(r.start);
    else slider(target)->setValue(r.start);
    ASSERT_EQ(position(), r.start);
    settle();
    em.device().clearLog();
    QLineEdit* e = edit(r.edit);
    type(e, r.text, r.enter);
    if (r.leaveAfter) {
      QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
      QApplication::sendEvent(e, &leave);
    }
    settle();
    EXPECT_EQ(e->text(), r.shown);
    EXPECT_EQ(e->cursorPosition(), r.shown.size());
    EXPECT_EQ(position(), r.position);
    EXPECT_EQ(static_cast<int>(sent().size()), r.frames);
  }
  expectSameBlock(em.device().params());
}

TEST_F(DynamicsPages, TheGateSendsNothingAndStoresNothing) {
  settle();
  em.device().clearLog();
  const auto dev = em.device().params();
  const auto model = modelBlock();
  const char* fields[] = {"Threshold", "Attack", "Release", "Hold"};
  for (int ch = 0; ch < 2; ++ch) {
    const QString s = out(ch);
    slider("isGateThreshold" + s)->setValue(-59);
    slider("isGateThreshold" + s)->setValue(-60);
    EXPECT_EQ(edit("cvdGateThreshold" + s)->text(), "-30.0dB");
    EXPECT_EQ(graph("ipGate")->points(0), QVector<QPointF>({{20, 20}, {-30, -30}, {-30, -100}}));
    EXPECT_EQ(graph("ipGate")->points(1), QVector<QPointF>({{-29.8, -30.4}}));
    slider("isGateHold" + s)->setValue(48);
    slider("isGateHold" + s)->setValue(49);
    EXPECT_EQ(edit("cvdGateHold" + s)->text(), "50ms");
    EXPECT_EQ(find<QLabel>("lbGateName")->text(), "In " + QString(QChar('A' + ch)) + "  Gate");
    EXPECT_EQ(m().FGateChannel, ch);
    for (const char* f : fields) {
      auto* sl = slider("isGate" + QString(f) + s);
      QTest::keyClick(sl, Qt::Key_PageUp);
      QTest::keyClick(sl, Qt::Key_Down);
      pressMouse(sl);
      pressMouse(edit("cvdGate" + QString(f) + s));
      type(edit("cvdGate" + QString(f) + s), "20", true);
      type(edit("cvdGate" + QString(f) + s), "x", false);
    }
    pressMouse(find<QLabel>("lbGate" + s));
    // Also while the window writes its controls.
    {
      TfmMain::UpdatingScope updating(m(), 1);
      slider("isGateAttack" + s)->setValue(300);
    }
  }
  // The gate's labels keep the form's captions.
  EXPECT_EQ(find<QLabel>("lbGateThresholdInA")->text(), QString::fromUtf8("\u95a5\u503c"));
  settle();
  for (const Frame& f : sent()) ADD_FAILURE() << "sent code " << int(f.code) << " channel " << int(f.payload.at(0));
  EXPECT_EQ(em.device().params(), dev);
  EXPECT_EQ(modelBlock(), model);
}

TEST_F(DynamicsPages, ASessionOverEveryHandlerEndsWithTheSameBlockOnBothSides) {
  const char* sliders[] = {"Threshold", "Attack", "Release"};
  const char* updowns[] = {"Ratio", "Knee"};
  const char* edits[] = {"Threshold", "Attack", "Release", "Ratio", "Knee"};
  const char* typed[] = {"-12.7", "35.5", "420ms", "1:3.5", "4"};
  const char* gateFields[] = {"Threshold", "Attack", "Release", "Hold"};
  int step = 0;
  for (const QString& k : {QString("Comp"), QString("Limit")}) {
    for (int ch = 2; ch < 8; ++ch) {
      const QString s = out(ch);
      pressMouse(find<QLabel>("lb" + k + s));
      for (const char* f : sliders) {
        auto* sl = slider("is" + k + f + s);
        sl->setValue(sl->minimum() + (sl->maximum() - sl->minimum()) * (ch + step++ % 3) / 11);
        QTest::keyClick(sl, Qt::Key_Up);
        pressMouse(sl);
      }
      for (const char* f : updowns) {
        auto* u = updown("ud" + k + f + s);
        clickArrow(u, true);
        clickArrow(u, true);
        clickArrow(u, false);
      }
      for (int f = 0; f < 5; ++f) {
        auto* e = edit("cvd" + k + edits[f] + s);
        pressMouse(e);
        type(e, typed[f], ch % 2 == 0);
        type(e, "?", true);  // invalid: nothing changes
      }
      if (ch % 3 == 0) qtpump::pumpFor(5);  // let some of it go out in between
    }
  }
  for (int ch = 0; ch < 2; ++ch)
    for (const char* f : gateFields) {
      slider("isGate" + QString(f) + out(ch))->setValue(200);
      type(edit("cvdGate" + QString(f) + out(ch)), "-10", true);
      pressMouse(find<QLabel>("lbGate" + out(ch)));
    }
  settle();
  const auto frames = em.device().received();
  int params = 0;
  for (const auto& f : frames) {
    EXPECT_EQ(f.faults, 0u) << "code " << int(f.code);
    params += f.code == MCS_COMP || f.code == MCS_LIMIT;
    EXPECT_TRUE(f.code == MCS_COMP || f.code == MCS_LIMIT || f.code == MCS_LEVELS || f.code == MCS_POLL)
        << int(f.code);
  }
  EXPECT_GT(params, 12);
  expectSameBlock(em.device().params());
  // The linked outputs hold one record.
  for (int ch : {3, 4}) {
    EXPECT_EQ(m().FModel->GetCompressor(ch), m().FModel->GetCompressor(2));
    EXPECT_EQ(m().FModel->GetLimiter(ch), m().FModel->GetLimiter(2));
  }
}

TEST_F(DynamicsPages, TheUpdatingFlagHoldsAndComesBack) {
  settle();
  em.device().clearLog();
  // A sync run while the flag is already set leaves it set.
  m().FUpdating = 1;
  m().SyncLinkedComp(3, 1, 50);
  EXPECT_EQ(m().FUpdating, 1);
  m().SyncLinkedLimit(3, 3, 15);
  EXPECT_EQ(m().FUpdating, 1);
  m().SyncLinkedGate(0, 2, 50);
  EXPECT_EQ(m().FUpdating, 1);
  // Handlers and setters do nothing of their own meanwhile.
  const auto c = graph("ipComp")->changeCount();
  slider("isCompThresholdOut5")->setValue(-33);
  updown("udLimitKneeOut5")->setPosition(11);
  m().SetCompParam(6, 0, -40);
  qtpump::pumpFor(20);
  EXPECT_EQ(graph("ipComp")->changeCount(), c);
  m().FUpdating = 0;
  settle();
  EXPECT_TRUE(sent().empty());
  expectSameBlock(em.device().params());
  // The sync set the linked members' controls.
  EXPECT_EQ(slider("isCompAttackOut1")->value(), 50);
  EXPECT_EQ(edit("cvdCompAttackOut3")->text(), "5.1ms");
  EXPECT_EQ(edit("cvdLimitRatioOut1")->text(), "Limit");
  EXPECT_EQ(edit("cvdGateReleaseInA")->text(), "51ms");

  // A member without its edit ends the sync there; the flag is clear again.
  auto* missing = edit("cvdCompReleaseOut2");
  missing->setObjectName("elsewhere");
  {
    dsptest::ExpectLookupMisses renamed(1);
    m().SyncLinkedComp(4, 2, 77);
  }
  missing->setObjectName("cvdCompReleaseOut2");
  EXPECT_EQ(m().FUpdating, 0);
  EXPECT_EQ(slider("isCompReleaseOut1")->value(), 77);
  EXPECT_NE(slider("isCompReleaseOut3")->value(), 77);
}

TEST_F(DynamicsPages, TheGraphsLook) {
  for (const char* name : {"ipComp", "ipLimit", "ipGate"}) {
    SCOPED_TRACE(name);
    auto* ip = graph(name);
    EXPECT_EQ(ip->channelCount(), 2);
    EXPECT_EQ(ip->channelColor(0), QColor(Qt::white));
    EXPECT_EQ(ip->channelLineWidth(0), 2);
    EXPECT_EQ(ip->channelLineStyle(0), Qt::SolidLine);
    EXPECT_EQ(ip->channelSymbolSize(0), 0);
    EXPECT_EQ(ip->channelColor(1), QColor(255, 128, 128));
    EXPECT_EQ(ip->channelLineWidth(1), 5);
    EXPECT_EQ(ip->channelLineStyle(1), Qt::DotLine);
    EXPECT_EQ(ip->channelSymbolSize(1), 5);
  }
  EXPECT_EQ(platform::XYPlot::kAxisMin, -100);
  EXPECT_EQ(platform::XYPlot::kAxisMax, 20);
  EXPECT_EQ(platform::XYPlot::kTickX, 20);
  EXPECT_EQ(platform::XYPlot::kTickY, 10);
}


TEST_F(DynamicsPages, WritingTheModelDrawsOut1OnBothGraphs) {
  // Elsewhere first, so the drawing shows.
  pressMouse(find<QLabel>("lbCompOut4"));
  pressMouse(find<QLabel>("lbLimitOut6"));
  settle();
  em.device().clearLog();
  m().ShowModel();
  settle();
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(m().FUpdating, 0);
  for (bool limiter : {false, true}) {
    SCOPED_TRACE(limiter ? "limiter" : "compressor");
    const DynamicsParams d = limiter ? m().FModel->GetLimiter(2) : m().FModel->GetCompressor(2);
    const auto c = dynamics::CompressorCurve(d.threshold - 180, d.knee, d.ratio, 15);
    QVector<QPointF> want;
    for (const auto& p : c.curve) want.push_back({p.x, p.y});
    EXPECT_EQ(graph(limiter ? "ipLimit" : "ipComp")->points(0), want);
    EXPECT_EQ(limiter ? m().FLimitChannel : m().FCompChannel, 2);
    EXPECT_EQ(find<QLabel>(limiter ? "lbLimitName" : "lbCompName")->text(),
              limiter ? "Out 1  Peak Limit" : "Out 1  RMS Compressor");
    EXPECT_EQ(find<QLabel>(limiter ? "lbHeadLimitOut" : "lbHeadCompOut")->text(), "Out 1");
  }
}

TEST_F(DynamicsPages, ThePagesMetersFollowTheOutputChangedLast) {
  // Each output at a level of its own, every compressor and limiter working.
  // The device's report at rest: no signal, an idle DSP.
  const auto quiet = [] {
    std::array<std::uint8_t, 26> l{};
    for (int i = 0; i < 8; ++i) l[static_cast<std::size_t>(i)] = 0x80;
    l[22] = 8181 & 0xFF;
    l[23] = 8181 >> 8;
    return l;
  };
  std::array<std::uint8_t, 26> levels = quiet();
  const std::int8_t outLevels[6] = {-60, -40, -30, -25, -20, -12};
  for (int k = 0; k < 6; ++k) levels[static_cast<std::size_t>(2 + k)] = static_cast<std::uint8_t>(outLevels[k]);
  levels[20] = 0x3F;
  levels[21] = 0x3F;
  em.device().setLevels(levels);
  for (int ch = 2; ch < 8; ++ch)
    for (const QString& k : {QString("Comp"), QString("Limit")}) {
      updown("ud" + k + "Ratio" + out(ch))->setPosition(5);
      slider("is" + k + "Threshold" + out(ch))->setValue(-40);
    }
  const auto meter = [&](const QString& n) { return find<LProgressBar>(n)->GetPosition(); };
  ASSERT_TRUE(qtpump::pumpUntil([&] { return meter("pbLevelCompOut6") > meter("pbLevelCompOut1"); }, 5000));
  for (int ch = 3; ch < 8; ++ch) ASSERT_NE(meter("pbLevelCompOut" + QString::number(ch - 1)), meter("pbLevelCompOut" + QString::number(ch - 2)));

  slider("isCompAttackOut4")->setValue(slider("isCompAttackOut4")->value() + 1);
  EXPECT_TRUE(qtpump::pumpUntil([&] { return meter("pbLevelCompOut") == meter("pbLevelCompOut4"); }, 5000));
  EXPECT_EQ(meter("pbLimitCompOut"), 1);
  pressMouse(find<QLabel>("lbLimitOut2"));
  EXPECT_TRUE(qtpump::pumpUntil([&] { return meter("pbLevelLimitOut") == meter("pbLevelLimitOut2"); }, 5000));
  updown("udLimitKneeOut6")->setPosition(updown("udLimitKneeOut6")->position() == 3 ? 4 : 3);
  EXPECT_TRUE(qtpump::pumpUntil([&] { return meter("pbLevelLimitOut") == meter("pbLevelLimitOut6"); }, 5000));
  // The compressor page's pair stays with its own output.
  EXPECT_EQ(meter("pbLevelCompOut"), meter("pbLevelCompOut4"));
  em.device().setLevels(quiet());
  settle();
}


// The compressor page as the user opens it.
TEST_F(DynamicsPages, TheCompressorPageAfterAnUpload) {
  QTest::mouseClick(find<QWidget>("rzbMenuComp"), Qt::LeftButton);
  EXPECT_EQ(m().FCurrentPage, 8);
  EXPECT_TRUE(find<QWidget>("rzgParamComp")->isVisible());
  EXPECT_TRUE(graph("ipComp")->isVisible());
}

}  // namespace
