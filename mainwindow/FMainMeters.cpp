// The level meters, the compressor and limiter lamps and gain-reduction
// meters, and the DSP load read-out with its overload warning and its blink.
#include <QLabel>
#include <QSlider>
#include <QTimer>

#include "controls/LProgressBar.h"
#include "controls/PlotTypes.h"
#include "device/LCmd.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FMainStyle.h"
#include "mainwindow/core/Meters.h"
#include "platform/Application.h"
#include "platform/Widgets.h"

namespace levelmeters {

constexpr TColor kWhite = 0xFFFFFF;
// SetDspLoadLook stores one of these two values in the label's FontColor property, and
// tmMipsFlashTimer tells the blink phase by comparing that property with kRed, so the two values
// must stay distinct.
constexpr TColor kRed = 0x0000FF;

// Sets a meter found by name; false (the caller ends) when it is missing.
bool setMeter(TfmMain& w, const QString& name, int value) {
  // An LProgressBar is tried first, then an RzMeter, so a name may refer to a control of either
  // type.
  if (auto* m = w.Find<LProgressBar>(name)) {
    m->SetPosition(value);
    return true;
  }
  if (auto* m = w.Find<platform::RzMeter>(name)) {
    m->setValue(value);
    return true;
  }
  return false;
}

// A compressor or limiter counts as working when the device says so, its
// ratio is not 0 and its threshold is not at its maximum.
bool working(TfmMain& w, bool active, const QString& kind, const QString& s, bool* found) {
  // The names are built from the parts, e.g. kind "Comp" and a channel's suffix give "udCompRatio"
  // plus the suffix and "isCompThreshold" plus the suffix.
  auto* ratio = w.Find<platform::UpDown>("ud" + kind + "Ratio" + s);
  auto* threshold = w.Find<QSlider>("is" + kind + "Threshold" + s);
  *found = ratio && threshold;
  // found is set before the activity test, so callers can tell a missing control from an idle unit
  // even when the device reports it inactive.
  return *found && active && ratio->position() != 0 && threshold->value() != threshold->maximum();
}

}  // namespace levelmeters


void TfmMain::SetDspLoadLook(bool red, int pointSize) {
  auto* l = Find<QLabel>("lbDspMips");
  if (!l) return;
  const TColor c = red ? levelmeters::kRed : levelmeters::kWhite;
  // The colour is stored as uint because tmMipsFlashTimer reads it back with toUInt to compare
  // against kRed.
  l->setProperty("FontColor", static_cast<uint>(c));
  l->setProperty("FontSize", pointSize);
  ::SetDspLoadLook(l, ToQColor(c), pointSize);
}

void TfmMain::OnLevelReply(const LCmd& reply) {
  const auto report = meters::Decode(reply.Payload());
  if (!report) return;
  // FDspResource is the same free-resource quantity that ResetMeters seeds with 8181, and both
  // pass it through DspLoad.
  FDspResource = report->freeResource;
  const float load = meters::DspLoad(FDspResource);
  auto* mips = Find<QLabel>("lbDspMips");
  // A negative load leaves the previous read-out text in place.
  if (mips && load >= 0.0f) mips->setText(QString::fromStdString(meters::DspLoadText(load)));
  // Step keeps its state in FDspOverloadHold across replies; Start turns the label red at 12
  // points and begins the blink, while End restores white at 10 points and stops it.
  switch (meters::Warning::Step(load, FDspOverloadHold)) {
    case meters::Warning::Start:
      SetDspLoadLook(true, 12);
      // The isActive test keeps a repeated Start from restarting the blink timer's interval.
      if (auto* t = Find<QTimer>("tmMipsFlash"); t && !t->isActive()) t->start();
      break;
    case meters::Warning::End:
      SetDspLoadLook(false, 10);
      if (auto* t = Find<QTimer>("tmMipsFlash")) t->stop();
      break;
    case meters::Warning::None:
      break;
  }

  // Channels 0 and 1 are inputs with gate meters; channels 2 to 7 are outputs whose compressor and
  // limiter data sit at index k = ch - 2, so 0 to 5.
  for (int ch = 0; ch < 8; ++ch) {
    const QString s = platform::channelSuffix(ch);
    const int level = meters::LevelSegments(report->level[static_cast<std::size_t>(ch)], ch >= 2);
    if (ch < 2) {
      // Any missing meter ends the whole update, so this and later channels keep their previous
      // readings.
      if (!levelmeters::setMeter(*this, "pbLevelBackup" + s, level) || !levelmeters::setMeter(*this, "pbLevel" + s, level) ||
          !levelmeters::setMeter(*this, "pbLevelGate" + s, level))
        return;
      // Only the channel held in FGateChannel also drives the gate page's input meter.
      if (ch == FGateChannel && !levelmeters::setMeter(*this, "pbLevelGateIn", level)) return;
      continue;
    }
    const int k = ch - 2;
    bool found = false;
    const bool comp = levelmeters::working(*this, report->CompressorActive(k), "Comp", s, &found);
    if (!found) return;
    const bool limit = levelmeters::working(*this, report->LimiterActive(k), "Limit", s, &found);
    if (!found) return;
    // A unit that is not working shows 0 gain reduction, whatever the report holds.
    const int compGr = comp ? meters::GainReductionSegments(report->comp[static_cast<std::size_t>(k)]) : 0;
    const int limitGr = limit ? meters::GainReductionSegments(report->limit[static_cast<std::size_t>(k)]) : 0;
    if (!levelmeters::setMeter(*this, "rzmGrComp" + s, compGr) || !levelmeters::setMeter(*this, "pbLevelComp" + s, level) ||
        !levelmeters::setMeter(*this, "pbLevelBackup" + s, level) || !levelmeters::setMeter(*this, "pbLevel" + s, level) ||
        !levelmeters::setMeter(*this, "pbLimitComp" + s, comp ? 1 : 0))
      return;
    if (ch == FCompChannel &&
        (!levelmeters::setMeter(*this, "pbLimitCompOut", comp ? 1 : 0) || !levelmeters::setMeter(*this, "pbLevelCompOut", level)))
      return;
    if (!levelmeters::setMeter(*this, "pbLevelLimit" + s, level) || !levelmeters::setMeter(*this, "pbLimitLimit" + s, limit ? 1 : 0))
      return;
    if (ch == FLimitChannel &&
        (!levelmeters::setMeter(*this, "pbLimitLimitOut", limit ? 1 : 0) || !levelmeters::setMeter(*this, "pbLevelLimitOut", level)))
      return;
    // The shared lamps light when either the compressor or the limiter works.
    if (!levelmeters::setMeter(*this, "pbLimitBackup" + s, comp || limit ? 1 : 0) ||
        !levelmeters::setMeter(*this, "pbLimit" + s, comp || limit ? 1 : 0) || !levelmeters::setMeter(*this, "rzmGrLimit" + s, limitGr))
      return;
  }
}

void TfmMain::ResetMeters() {
  FDspResource = 8181;
  if (auto* l = Find<QLabel>("lbDspMips"))
    l->setText(QString::fromStdString(meters::DspLoadText(meters::DspLoad(FDspResource))));
  SetDspLoadLook(false, 10);
  // These lists name the same meters that OnLevelReply writes for inputs and outputs.
  for (int ch = 0; ch < 8; ++ch) {
    const QString s = platform::channelSuffix(ch);
    const QStringList names =
        ch < 2 ? QStringList{"pbLevel" + s, "pbLevelBackup" + s, "pbLevelGate" + s}
               : QStringList{"pbLevel" + s,     "pbLevelBackup" + s, "pbLevelComp" + s,
                             "pbLevelLimit" + s, "rzmGrComp" + s,     "pbLimit" + s,
                             "pbLimitBackup" + s, "pbLimitComp" + s,  "pbLimitLimit" + s,
                             "rzmGrLimit" + s};
    for (const QString& n : names)
      if (!levelmeters::setMeter(*this, n, 0)) return;
  }
  for (const char* n : {"pbLevelCompOut", "pbLimitCompOut", "pbLevelGateIn", "pbLevelLimitOut", "pbLimitLimitOut"})
    if (!levelmeters::setMeter(*this, n, 0)) return;
}

void TfmMain::tmMipsFlashTimer() {
  auto* l = Find<QLabel>("lbDspMips");
  if (!l) return;
  // Any stored colour other than kRed counts as white, so each tick flips the phase.
  const bool red = l->property("FontColor").toUInt() == levelmeters::kRed;
  // The point size stays 12 during the blink; only a Warning::End brings it back to 10.
  SetDspLoadLook(!red, 12);
}

void TfmMain::WireMeters() {
  if (auto* t = Find<QTimer>("tmMipsFlash")) {
    t->setSingleShot(false);
    connect(t, &QTimer::timeout, this, platform::guard([this] { tmMipsFlashTimer(); }));
  }
}
