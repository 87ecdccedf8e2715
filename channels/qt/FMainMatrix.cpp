// Routing matrix and mix gains: for each output which inputs feed it and at
// what level. Routing and mix gains belong to the one output: they never
// reach the other outputs of its link group.
#include <QLabel>
#include <QLineEdit>

#include "channels/qt/ChannelPages.h"
#include "device/Encodings.h"
#include "device/LUnitControl.h"
#include "platform/Widgets.h"

using platform::BmpButton;
using platform::tagOf;
using platform::UpDown;

namespace {

QString mixText(int position) { return QString::fromStdString(MixGainText(position)); }

// The letter of a row's controls: A for InA's row (Tag 0), B for InB's.
QChar rowLetter(const QObject* o) { return QChar('A' + (tagOf(o) == 1 ? 1 : 0)); }

// The mix gains reach the device at 0 dB and above -60 dB only.
constexpr int kMixUpperDb = 0;

void mixEntry(TfmMain& m, int ch, QObject* sender) {
  auto* e = qobject_cast<QLineEdit*>(sender);
  if (!e || ch < 2 || ch > 7) return;
  auto* target = chpages::find<UpDown>(m, QStringLiteral("udMixGain") + rowLetter(e) + platform::channelSuffix(ch));
  if (!target) return;
  chpages::typedGain(
      e, kMixUpperDb, [target] { return target->position(); }, [target](int p) { target->setPosition(p); });
}

}  // namespace

void TfmMain::rzbAMatrixOutClick(int ch, QObject* sender) {
  auto* b = qobject_cast<BmpButton*>(sender);
  if (!b) return;
  FModel->SetMatrix(ch, tagOf(b), b->isDown());
  PaintMatrixLines();
}

void TfmMain::udMixGainAOutChangingEx(int ch, QObject* sender, bool* /*allowChange*/, int newValue) {
  auto* ud = qobject_cast<UpDown*>(sender);
  if (!ud || ch < 2 || ch > 7) return;
  // An arrow pressed at either end.
  if (newValue < ud->minimum() || newValue > ud->maximum()) return;
  const QChar letter = rowLetter(ud);
  auto* route = chpages::find<BmpButton>(*this, QStringLiteral("rzb") + letter + "Matrix" + platform::channelSuffix(ch));
  auto* edit = chpages::find<QLineEdit>(*this, QStringLiteral("cvd") + letter + "Matrix" + platform::channelSuffix(ch));
  if (!route || !edit) return;
  edit->setText(mixText(newValue));
  if (FUpdating) return;
  FModel->SetMix(ch, tagOf(route), newValue - ud->minimum());
  PaintMatrixLines();
}

void TfmMain::cvdAMatrixOutKeyDown(int ch, QObject* sender, int key) {
  if (key == 13) mixEntry(*this, ch, sender);
}

void TfmMain::cvdAMatrixOutExit(int ch, QObject* sender) { mixEntry(*this, ch, sender); }

void chpages::WireMatrix(TfmMain& m) {
  for (int ch = 2; ch < 8; ++ch) {
    const QString out = platform::channelSuffix(ch);
    for (const QChar letter : {QChar('A'), QChar('B')}) {
      if (auto* b = find<BmpButton>(m, QStringLiteral("rzb") + letter + "Matrix" + out))
        QObject::connect(b, &QAbstractButton::clicked, &m, [&m, ch, b] { m.rzbAMatrixOutClick(ch, b); });
      if (auto* ud = find<UpDown>(m, QStringLiteral("udMixGain") + letter + out))
        QObject::connect(ud, &UpDown::changing, &m, [&m, ch, ud](int value, int, bool* allow) {
          m.udMixGainAOutChangingEx(ch, ud, allow, value);
        });
      onEditEvents(
          m, find<QLineEdit>(m, QStringLiteral("cvd") + letter + "Matrix" + out),
          [&m, ch](QObject* e) { m.cvdAMatrixOutExit(ch, e); },
          [&m, ch](QObject* e, int key) { m.cvdAMatrixOutKeyDown(ch, e, key); });
    }
  }
}

