// Writing the model onto the controls: after an upload of a block in which
// every field differs from its default and between channels, every control
// of every channel and page shows the model, nothing but polls is sent, and
// the tap counter follows the one taps-in-use rule.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

#include <bit>
#include <cstring>

#include "controls/MyPEQType8.h"
#include "controls/TypedBandValues.h"
#include "device/Constants.h"
#include "device/Encodings.h"
#include "device/LUnitControl.h"
#include "mainwindow/FTest.h"
#include "mainwindow/WindowLayout.h"
#include "platform/Controls.h"
#include "platform/Widgets.h"
#include "tests/mainwindow/main_fixture.h"
#include "tools/emulator/Upload.h"

namespace {

using namespace mwtest;
namespace eb = emu::block;

// A block in which every field differs from its default and between
// channels. Output FIRs: Out1 designed (IIR + FIR), Out2 from a file (FIR),
// Out3 designed but in IIR mode, Out4 designed (FIR), Out5 bypassed, Out6 a
// file in IIR mode. Out5 and Out6 are linked (Out5 heads the group).
emu::Block richBlock() {
  // Starts from the device defaults, so any field not written below keeps its default; the loops
  // then overwrite every field per channel.
  emu::Block b = emu::Device::defaultParams();
  // "Stage Left Mix" is exactly 14 characters, so the name field is filled with no terminator; the
  // first test expects the preset label to show all 14.
  std::memcpy(&b[eb::kPresetName], "Stage Left Mix", 14);
  // Channels 0 and 1 are inputs (ch < 2) and 2 to 7 are outputs, and inputs and outputs use
  // different band counts and offsets inside the record.
  for (int ch = 0; ch < 8; ++ch) {
    const std::size_t r = eb::recordOffset(ch);
    const bool in = ch < 2;
    char name[9];
    // Gives names such as "ChanA_00" for ch 0 and "ChanH_49" for ch 7. These are 8 characters, so
    // `name` needs 9 for snprintf's terminator, but only the 8 characters go into the record.
    std::snprintf(name, sizeof name, "Chan%c_%02d", 'A' + ch, ch * 7);
    std::memcpy(&b[r], name, 8);
    const int bands = in ? eb::in::kBands : eb::out::kBands;
    const std::size_t peq = r + (in ? eb::in::kPeq : eb::out::kPeq);
    for (int k = 0; k < bands; ++k) {
      // Each band takes 6 bytes: a 16-bit gain index, a 16-bit frequency index, a Q byte and a
      // type byte.
      const std::size_t at = peq + 6 * static_cast<std::size_t>(k);
      // The values depend on both band and channel so no two bands match. For example, band 2 of
      // ch 1 gets gain 40+22+3=65, freq 20+38+5=63, Q 3+14+1=18 and type (2+1)%9=3.
      put16(b, at, static_cast<unsigned>(40 + 11 * k + 3 * ch));      // gain index
      put16(b, at + 2, static_cast<unsigned>(20 + 19 * k + 5 * ch));   // freq index
      b[at + 4] = static_cast<std::uint8_t>(3 + 7 * k + ch);           // Q index
      b[at + 5] = static_cast<std::uint8_t>((k + ch) % 9);             // type
    }
    // One 16-bit band-bypass word per channel. 0x5 << ch sets bits ch and ch+2, so ch 3 writes
    // 0x28.
    put16(b, eb::kBandBypass + 2 * static_cast<std::size_t>(ch), static_cast<unsigned>(0x5 << ch));
    const std::size_t gain = r + (in ? eb::in::kGain : eb::out::kGain);
    // Gains run from 100 (ch 0) to 359 (ch 7). The check subtracts 280, so the shown values run
    // from -180 to +79.
    put16(b, gain, static_cast<unsigned>(100 + 37 * ch));
    put16(b, r + (in ? eb::in::kPolarity : eb::out::kPolarity), ch % 2);
    // Delays run from 77 for ch 0 to 7077 for ch 7.
    put16(b, r + (in ? eb::in::kDelay : eb::out::kDelay), static_cast<unsigned>(1000 * ch + 77));
  }
  // Inputs: InA's FIR on with 1000 taps, InB's bypassed with 700.
  put16(b, eb::recordOffset(0) + eb::in::kFirTaps, 1000);
  // A bypass word of 0 leaves InA's FIR on; InB gets 1 below, so the tap count expects 1000 from
  // InA and 0 from InB.
  put16(b, eb::recordOffset(0) + eb::in::kFirBypass, 0);
  put16(b, eb::recordOffset(1) + eb::in::kFirTaps, 700);
  put16(b, eb::recordOffset(1) + eb::in::kFirBypass, 1);
  // One row per output, written after the channel loop; row k belongs to channel k + 2. The
  // columns follow the order of the writes below.
  struct Out {
    unsigned route, mixA, mixB, mode, hp, lp, hpSlope, lpSlope;
    unsigned firType, window, lowCut, highCut, taps;
    unsigned ratio, knee, limitRatio;
  } outs[6] = {
      {1, 280, 150, 2, 60, 250, 3, 0, 2, 4, 100, 280, 8, 0, 2, 15},
      {2, 10, 279, 1, 70, 240, 0, 12, 4, 0, 0, 0, 300, 5, 6, 3},
      {3, 200, 100, 0, 80, 230, 20, 1, 1, 9, 120, 290, 5, 9, 12, 0},
      {0, 0, 280, 1, 90, 220, 7, 7, 3, 2, 110, 200, 3, 15, 0, 8},
      {1, 140, 141, 2, 100, 210, 10, 20, 0, 1, 89, 300, 0, 1, 3, 14},
      {2, 66, 99, 0, 110, 200, 15, 5, 4, 10, 99, 199, 100, 14, 11, 1},
  };
  for (int k = 0; k < 6; ++k) {
    const Out& o = outs[k];
    const std::size_t r = eb::recordOffset(k + 2);
    // The check reads bit 0 of the route as matrix A and bit 1 as matrix B, so route 3 sets both
    // buttons and route 0 neither.
    put16(b, r + eb::out::kRoute, o.route);
    // The two mix gains are consecutive 16-bit words, A first.
    put16(b, r + eb::out::kMix, o.mixA);
    put16(b, r + eb::out::kMix + 2, o.mixB);
    put16(b, r + eb::out::kMode, o.mode);
    put16(b, r + eb::out::kHpFreq, o.hp);
    put16(b, r + eb::out::kLpFreq, o.lp);
    // Slopes are single bytes. A slope of 0 is expected to show the filter's bypass button down.
    b[r + eb::out::kHpSlope] = static_cast<std::uint8_t>(o.hpSlope);
    b[r + eb::out::kLpSlope] = static_cast<std::uint8_t>(o.lpSlope);
    // FIR area: a type byte, a window byte, then 16-bit low cut, high cut and taps at +2, +4 and
    // +6.
    b[r + eb::out::kFir] = static_cast<std::uint8_t>(o.firType);
    b[r + eb::out::kFir + 1] = static_cast<std::uint8_t>(o.window);
    put16(b, r + eb::out::kFir + 2, o.lowCut);
    put16(b, r + eb::out::kFir + 4, o.highCut);
    put16(b, r + eb::out::kFir + 6, o.taps);
    // Compressor and limiter: ratio, attack, release, knee, threshold.
    const unsigned comp[5] = {o.ratio, 100u * static_cast<unsigned>(k) + 9, 40u * static_cast<unsigned>(k) + 3, o.knee,
                              30u * static_cast<unsigned>(k) + 5};
    // Compressor and limiter values move in opposite directions per output. Out1 (k=0) gets
    // compressor attack 9, release 3, threshold 5 and limiter attack 9000, release 2999, knee 12,
    // threshold 220.
    const unsigned lim[5] = {o.limitRatio, 9000u - 7 * static_cast<unsigned>(k), 2999u - 11 * static_cast<unsigned>(k),
                             12u - static_cast<unsigned>(k), 220u - 13 * static_cast<unsigned>(k)};
    for (int i = 0; i < 5; ++i) {
      // Both blocks are five consecutive 16-bit words in the order ratio, attack, release, knee,
      // threshold.
      put16(b, r + eb::out::kComp + 2 * static_cast<std::size_t>(i), comp[i]);
      put16(b, r + eb::out::kLimit + 2 * static_cast<std::size_t>(i), lim[i]);
    }
  }
  // The link mask is written only in Out5's record (channel 6); 0x30 sets bits 4 and 5.
  put16(b, eb::recordOffset(6) + eb::out::kLink, 0x30);  // Out5 + Out6
  // Input mute 0x2 sets bit 1 only; output mute 0x29 sets bits 0, 3 and 5.
  put16(b, eb::kInputMute, 0x2);
  put16(b, eb::kOutputMute, 0x29);
  put16(b, eb::kSourceMask, 0x91);
  // The test dialog is later expected to show source 2 with white noise checked, sine index 17,
  // and level 23 as slider -23 and "-11.5 dB" (half a dB per step).
  put16(b, eb::kTestSource, 2);
  b[eb::kTestSine] = 17;
  b[eb::kTestLevel] = 23;
  // Delay unit 1 is expected to hold the rzbUnit1 button down.
  put16(b, eb::kDelayUnit, 1);
  // Input mode 1 is expected to check InDigital and show lbInSelDigital; output mode 0 checks
  // OutAnalog and hides lbOutSelDigital.
  put16(b, eb::kInputMode, 1);
  put16(b, eb::kOutputMode, 0);
  put16(b, eb::kInputEqBypass, 0x1);
  put16(b, eb::kOutputEqBypass, 0x24);
  return b;
}

class ShowModel : public MainWindowTest {};

// Every control the model writes, for every channel, against the model.
void expectControlsShowTheModel(TfmMain& w) {
  // Reads every expected value from the window's model, not from richBlock, so the same check
  // serves the uploaded block and the default model.
  const LUnitControl& m = *w.FModel;
  // Looks for a label first, then a line edit. A missing control records a failure but returns an
  // empty string, so the remaining checks still run.
  const auto text = [&](const QString& name) {
    if (auto* l = w.Find<QLabel>(name)) return l->text();
    if (auto* e = w.Find<QLineEdit>(name)) return e->text();
    ADD_FAILURE() << "no control " << name.toStdString();
    return QString();
  };
  // A missing slider or up-down yields -99999 and a missing combo -99, so the comparison reports a
  // mismatch instead of dereferencing null.
  const auto slider = [&](const QString& name) {
    auto* s = w.Find<QSlider>(name);
    return s ? s->value() : -99999;
  };
  const auto updown = [&](const QString& name) {
    auto* u = w.Find<platform::UpDown>(name);
    return u ? u->position() : -99999;
  };
  const auto down = [&](const QString& name) {
    auto* b = w.Find<platform::BmpButton>(name);
    if (!b) ADD_FAILURE() << "no button " << name.toStdString();
    // A missing button records its own failure and reads as not down.
    return b && b->isDown();
  };
  const auto item = [&](const QString& name) {
    auto* c = w.Find<QComboBox>(name);
    return c ? c->currentIndex() : -99;
  };
  const auto q = [](const std::string& s) { return QString::fromStdString(s); };
  // Turns a frequency index into the text the frequency boxes show, through IndexToFreq and
  // FreqText.
  const auto freq = [](int i) { return FreqText(static_cast<float>(IndexToFreq(i))); };

  for (int ch = 0; ch < 8; ++ch) {
    SCOPED_TRACE(ch);
    // Every per-channel control name ends in the channel's suffix.
    const QString s = platform::channelSuffix(ch);
    const bool in = ch < 2;
    const auto name = in ? m.InputRecord(ch)->name : m.OutputRecord(ch)->name;
    // The name field is 8 bytes that may lack a terminator; strnlen stops at 8, so "ChanA_00" is
    // shown in full.
    const QString nameText =
        QString::fromLatin1(reinterpret_cast<const char*>(name.data()), static_cast<qsizetype>(strnlen(reinterpret_cast<const char*>(name.data()), 8)));
    EXPECT_EQ(text("lbMatrixChName" + s), nameText);
    EXPECT_EQ(w.Find<QWidget>("rzbMenu" + s)->toolTip(), nameText);

    auto* table = w.Find<TMyPEQType8>("peqPeq" + s);
    ASSERT_TRUE(table);
    for (int b = 0; b < (in ? 14 : 6); ++b) {
      const PeqBand band = m.GetPeqBand(ch, b);
      // FreqPosition counts from kFreqIndex1k, so the offset is added back before comparing with
      // the model's index.
      EXPECT_EQ(table->FreqPosition(b) + kFreqIndex1k, band.freq) << "band " << b;
      EXPECT_EQ(table->QIndexOf(b), band.q) << "band " << b;
      // Gain is compared as a value converted by IndexToGain, within 1e-9, rather than as an
      // index.
      EXPECT_NEAR(table->GetGainValue(b), IndexToGain(band.gain), 1e-9) << "band " << b;
      EXPECT_EQ(table->GetTypeValue(b), band.type) << "band " << b;
      EXPECT_EQ(table->GetBypassValue(b), m.IsBandBypassed(ch, b)) << "band " << b;
    }

    // Gain 280 is shown as 0; for example, ch 0's gain of 100 shows -180 on the slider.
    const int gain = m.GetGain(ch) - 280;
    // The gain, phase and mute controls each have a twin whose name adds "Backup"; both must show
    // the same model value.
    for (const QString& k : {QString(), QStringLiteral("Backup")}) {
      EXPECT_EQ(slider("isGain" + k + s), gain);
      EXPECT_EQ(text("cvdGain" + k + s), q(MixGainText(gain)));
      EXPECT_EQ(down("rzbPhase" + k + s), m.GetPolarity(ch));
      EXPECT_EQ(w.Find<QAbstractButton>("rzbPhase" + k + s)->text(),
                w.LangText(m.GetPolarity(ch) ? "SID_PHASE_ON" : "SID_PHASE_OFF"));
      EXPECT_EQ(down("rzbMute" + k + s), m.IsMuted(ch));
    }
    EXPECT_EQ(slider("isDelay" + s), m.GetDelay(ch));
    auto* line = w.Find<QWidget>("lbDelayLine" + s);
    auto* image = w.Find<QWidget>("imDelay" + s);
    // The image's left edge must equal the position layout::PlaceDelayImage computes from the
    // delay, 32640 and the line's current width.
    EXPECT_EQ(image->x(), layout::PlaceDelayImage(m.GetDelay(ch), 32640, line->width(), 0, 0).imageLeft);

    if (in) {
      EXPECT_EQ(text("lbNowFirTaps" + s), QString::number(m.InputFirTaps(ch)));
      EXPECT_EQ(w.FFirCount[ch], m.InputFirTaps(ch));
      EXPECT_EQ(down("rzbFirBypass" + s), m.InputFirBypassed(ch));
      // Inputs have no routing, mix, crossover or dynamics controls, so the output checks are
      // skipped.
      continue;
    }
    const std::uint16_t route = m.RouteMask(ch);
    EXPECT_EQ(down("rzbAMatrix" + s), (route & 1) != 0);
    EXPECT_EQ(down("rzbBMatrix" + s), (route & 2) != 0);
    for (int i = 0; i < 2; ++i) {
      const QString l(QChar('A' + i));
      // Mix gains use the same 280 offset as channel gain.
      EXPECT_EQ(updown("udMixGain" + l + s), m.MixGain(ch, i) - 280);
      EXPECT_EQ(text("cvd" + l + "Matrix" + s), q(MixGainText(m.MixGain(ch, i) - 280)));
    }
    const OutputFilterSettings f = m.GetOutputFilterSettings(ch);
    EXPECT_EQ(item("rzcMode" + s), f.mode);
    // The cut sliders hold 88 and 89 as their lowest values: Out2's lowCut and highCut of 0 show
    // 88 and 89.
    EXPECT_EQ(slider("isFirLowCut" + s), f.fir.lowCut < 88 ? 88 : f.fir.lowCut);
    EXPECT_EQ(slider("isFirHighCut" + s), f.fir.highCut < 89 ? 89 : f.fir.highCut);
    // The output panels are laid out last: in FIR mode a file FIR shows
    // BYPASS in the type combo and the designer's type handling enables OK;
    // the FIR bypass button shows the mode's view of the FIR.
    EXPECT_EQ(item("rzcFirType" + s), f.fir.type <= 3 ? f.fir.type : f.mode == 1 ? 0 : -1);
    // Only the designed types 1 to 3 have window and taps combos; OK is enabled only in mode 1
    // (Out4 yes, Out1 and Out3 no).
    if (f.fir.type >= 1 && f.fir.type <= 3) {
      EXPECT_EQ(item("rzcFirWin" + s), f.fir.window);
      EXPECT_EQ(item("rzcFirTaps" + s), f.fir.taps);
      EXPECT_EQ(w.Find<QWidget>("bnFirOK" + s)->isEnabled(), f.mode == 1);
    } else {
      // Bypassed and file FIRs show their tap count as text and in FFirCount instead.
      EXPECT_EQ(text("lbNowFirTaps" + s), QString::number(f.fir.taps));
      EXPECT_EQ(w.FFirCount[ch], f.fir.taps);
    }
    // In mode 1 the button is down only for type 0. In mode 2 it is down for any type below 4
    // (Out1 type 2, Out5 type 0). In mode 0 it is never down.
    EXPECT_EQ(down("rzbFirBypass" + s), f.mode == 1 ? f.fir.type == 0 : f.mode == 2 && f.fir.type < 4);
    EXPECT_EQ(slider("isLowCutFreq" + s), f.hpFreq);
    EXPECT_EQ(text("cvdLowCutFreq" + s), freq(f.hpFreq));
    // Slope 0 means the filter is bypassed, and the combo index is slope - 1, so the combo is
    // checked only for a non-zero slope.
    EXPECT_EQ(down("rzbLowCutBypass" + s), f.hpSlope == 0);
    if (f.hpSlope) {
      EXPECT_EQ(item("rzcLowCutSlop" + s), f.hpSlope - 1);
    }
    EXPECT_EQ(slider("isHighCutFreq" + s), f.lpFreq);
    EXPECT_EQ(text("cvdHighCutFreq" + s), freq(f.lpFreq));
    EXPECT_EQ(down("rzbHighCutBypass" + s), f.lpSlope == 0);
    if (f.lpSlope) {
      EXPECT_EQ(item("rzcHighCutSlop" + s), f.lpSlope - 1);
    }
    for (const char* kind : {"Comp", "Limit"}) {
      // Compressor and limiter share DynamicsParams and a naming pattern, so one loop checks both.
      const DynamicsParams d = QString(kind) == "Comp" ? m.GetCompressor(ch) : m.GetLimiter(ch);
      const QString k = kind;
      // The threshold is shown offset by 180 in half-dB steps: Out1's compressor threshold of 5
      // shows slider -175 and text "-87.5dB".
      const int thr = d.threshold - 180;
      EXPECT_EQ(slider("is" + k + "Threshold" + s), thr);
      EXPECT_EQ(text("cvd" + k + "Threshold" + s), QString::asprintf("%+1.1fdB", thr * 0.5));
      EXPECT_EQ(updown("ud" + k + "Ratio" + s), d.ratio);
      EXPECT_EQ(text("cvd" + k + "Ratio" + s), q(RatioText(d.ratio)));
      EXPECT_EQ(slider("is" + k + "Attack" + s), d.attack);
      // Attack is shown as (attack + 1) tenths of a ms, so 9 reads "1.0ms"; release is shown as
      // release + 1 ms padded to 3 digits, so 3 reads "  4ms".
      EXPECT_EQ(text("cvd" + k + "Attack" + s), QString::asprintf("%1.1fms", (d.attack + 1) * 0.1));
      EXPECT_EQ(slider("is" + k + "Release" + s), d.release);
      EXPECT_EQ(text("cvd" + k + "Release" + s), QString::asprintf("%3dms", d.release + 1));
      EXPECT_EQ(updown("ud" + k + "Knee" + s), d.knee);
      EXPECT_EQ(text("cvd" + k + "Knee" + s), QString::asprintf("%ddB", d.knee));
    }
  }
  // Unit-wide.
  EXPECT_TRUE(down(QStringLiteral("rzbUnit%1").arg(m.DelayUnit())));
  // The analog and digital actions must be mutually exclusive for both directions.
  EXPECT_EQ(w.Find<QAction>("InDigital")->isChecked(), m.InputIoMode() != 0);
  EXPECT_EQ(w.Find<QAction>("InAnalog")->isChecked(), m.InputIoMode() == 0);
  // isVisibleTo compares against the main group, so the label's own visibility is tested whichever
  // page is on top.
  EXPECT_EQ(w.Find<QWidget>("lbInSelDigital")->isVisibleTo(w.Find<QWidget>("rzgMain")), m.InputIoMode() != 0);
  EXPECT_EQ(w.Find<QAction>("OutDigital")->isChecked(), m.OutputIoMode() != 0);
  EXPECT_EQ(w.Find<QAction>("OutAnalog")->isChecked(), m.OutputIoMode() == 0);
  EXPECT_EQ(w.Find<QWidget>("lbOutSelDigital")->isVisibleTo(w.Find<QWidget>("rzgMain")), m.OutputIoMode() != 0);
}

TEST_F(ShowModel, EveryControlShowsAnUploadedBlockAndNothingButPollsIsSent) {
  const emu::Block blk = richBlock();
  // The device gets the block before the upload. Its state gets current preset 7, preset slot 6
  // marked stored, and two FIR files of 300 and 100 coefficients.
  em.device().setParams(blk);
  em.device().withState([](emu::DeviceState& s) {
    s.currentPreset = 7;
    s.presetStored[6] = true;
    std::vector<std::uint32_t> file(300), other(100);
    // The coefficients are stored as raw float bits: 0, 0.001, 0.002, and so on.
    for (std::size_t i = 0; i < file.size(); ++i) file[i] = std::bit_cast<std::uint32_t>(0.001f * static_cast<float>(i));
    for (std::size_t i = 0; i < other.size(); ++i) other[i] = std::bit_cast<std::uint32_t>(-0.5f);
    emu::writeFirChannel(s, 0, 3, file);
    emu::writeFirChannel(s, 0, 7, other);
  });
  ASSERT_TRUE(startUploaded());
  // The model is the device's block.
  const auto got = block::bytes(main->FModel->Block());
  // Bytes 0 and 1 are not compared; every other byte up to 823 must match the block the device
  // sent.
  for (std::size_t i = 2; i < 824; ++i) ASSERT_EQ(got[i], blk[i]) << i;

  expectControlsShowTheModel(*main);
  // ShowModel leaves FUpdating as it found it, here 0.
  EXPECT_EQ(main->FUpdating, 0);
  // The current preset 7 set on the device shows as "U07".
  EXPECT_EQ(main->Find<QLabel>("lbPstNum")->text(), "U07");
  EXPECT_EQ(main->Find<QLabel>("lbPstName")->text(), "Stage Left Mix");
  // The test dialog shows the model's generator.
  TfmTest* test = forms->fmTest;
  EXPECT_TRUE(test->rbWhiteNoise->isChecked());
  EXPECT_FALSE(test->rbAnalogIn->isChecked());
  EXPECT_EQ(test->Source(), 2);
  EXPECT_EQ(test->cbSineFreq->currentIndex(), 17);
  EXPECT_EQ(test->isToneGain->value(), -23);
  EXPECT_EQ(test->lbToneGain->text(), "-11.5 dB");

  // Taps in use, by the one rule: InA 1000, InB bypassed 0, Out1 designed
  // 512, Out2 file 300, Out3 designed but in IIR mode 0, Out4 designed 352,
  // Out5 bypassed 0, Out6 file in IIR mode 0.
  EXPECT_EQ(main->TotalFirTaps(), 2164);
  // The stored count must agree with the computed total.
  EXPECT_EQ(main->FFirTapsUsed, 2164);

  // Nothing but polls went out after the last parameter chunk, also while
  // the level poll keeps running.
  const int levels = count(MCS_LEVELS);
  // Waits, for up to 5000 ms, until at least three more level polls have gone out, so the frame
  // check covers traffic while polling runs.
  ASSERT_TRUE(pumpUntil([&] { return count(MCS_LEVELS) >= levels + 3; }, 5000));
  const auto frames = em.device().received();
  std::size_t last = 0;
  // Finds the last parameter-chunk request; only poll and level frames may follow it.
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (frames[i].code == MCS_GET_PARAM_CHUNK) last = i;
  ASSERT_GT(last, 0u);
  for (std::size_t i = last + 1; i < frames.size(); ++i)
    EXPECT_TRUE(frames[i].code == MCS_POLL || frames[i].code == MCS_LEVELS) << "code " << int(frames[i].code);
  // Showing the model must write nothing back, so the device keeps exactly the block it was given.
  EXPECT_EQ(em.device().params(), blk) << "the device's block is unchanged";
}

TEST_F(ShowModel, WritesTheDefaultModelAtStartAndKeepsFUpdatingAsTheCallerHadIt) {
  // Starts without an upload, so the window shows the default model.
  start(false);
  // The default model shows preset "F00" with the name "Default Preset", gain "+0.0dB" on every
  // channel, and ratio texts "1:1.0" and "Limit".
  EXPECT_EQ(main->Find<QLabel>("lbPstNum")->text(), "F00");
  EXPECT_EQ(main->Find<QLabel>("lbPstName")->text(), "Default Preset");
  for (int ch = 0; ch < 8; ++ch) EXPECT_EQ(main->Find<QLineEdit>("cvdGain" + platform::channelSuffix(ch))->text(), "+0.0dB");
  EXPECT_EQ(main->Find<QLineEdit>("cvdCompRatioOut1")->text(), "1:1.0");
  EXPECT_EQ(main->Find<QLineEdit>("cvdLimitRatioOut1")->text(), "Limit");
  // The start-up curves of the dynamics graphs stay (FStarting).
  EXPECT_EQ(main->Find<platform::XYPlot>("ipComp")->points(0).size(), 4);
  expectControlsShowTheModel(*main);

  // Every control it writes is found.
  const int misses = platform::lookupMisses();
  // The miss counter must not move, so every control ShowModel looks up exists.
  main->ShowModel();
  EXPECT_EQ(platform::lookupMisses(), misses);

  // A preset name of 14 characters without a terminator; one with a NUL.
  const std::uint8_t full[14] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N'};
  main->FModel->SetPresetName(std::span<const std::uint8_t, 14>(full));
  main->ShowModel();
  EXPECT_EQ(main->Find<QLabel>("lbPstName")->text(), "ABCDEFGHIJKLMN");
  // A NUL at index 3 ends the name, so the bytes after it are ignored and only "Key" is shown.
  const std::uint8_t cut[14] = {'K', 'e', 'y', 0, 'x', 'y', 'z', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  main->FModel->SetPresetName(std::span<const std::uint8_t, 14>(cut));
  main->ShowModel();
  EXPECT_EQ(main->Find<QLabel>("lbPstName")->text(), "Key");
  EXPECT_EQ(main->FUpdating, 0);
  // A caller that holds FUpdating keeps it.
  main->FUpdating = 1;
  main->ShowModel();
  EXPECT_EQ(main->FUpdating, 1);
  main->FUpdating = 0;
  // After the first write the graphs are drawn from the model.
  EXPECT_EQ(main->Find<QLabel>("lbGateName")->text(), "In A  " + main->LangText("SID_GATE"));
}

}  // namespace
