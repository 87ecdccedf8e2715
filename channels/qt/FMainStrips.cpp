// Gain, mute and polarity strips: each channel's strip on its own page and its
// column on the Gain page are mirrors of each other; gain and polarity follow
// the channel's link group, mute stays with the one channel.
#include <QLineEdit>
#include <QSlider>

#include "channels/LinkRules.h"
#include "channels/TypedEntry.h"
#include "channels/qt/ChannelPages.h"
#include "device/Encodings.h"
#include "device/LUnitControl.h"
#include "platform/Widgets.h"

using platform::BmpButton;
using platform::tagOf;

namespace {

QString gainText(int position) { return QString::fromStdString(MixGainText(position)); }

// The upper end of the channel gain scale in dB (0.1 dB a step above 0 dB).
constexpr int kGainUpperDb = kGainPositionMax / 10;

// A gain slider moved on one page: the mirror slider follows without a run
// of its own handler, both edits show the gain, the model stores and sends
// it, and the link group follows.
void gainChange(TfmMain& m, QObject* sender, const char* editBase, const char* otherEditBase,
                const char* mirrorBase) {
  if (m.FUpdating) return;
  auto* s = qobject_cast<QSlider*>(sender);
  if (!s) return;
  const int n = tagOf(s);
  auto* edit = chpages::find<QLineEdit>(m, editBase, n);
  auto* otherEdit = chpages::find<QLineEdit>(m, otherEditBase, n);
  auto* mirror = chpages::find<QSlider>(m, mirrorBase, n);
  if (!edit || !otherEdit || !mirror) return;
  const int p = s->value();
  {
    TfmMain::UpdatingScope updating(m, 1);
    mirror->setValue(p);
  }
  const QString text = gainText(p);
  edit->setText(text);
  otherEdit->setText(text);
  m.FModel->SetGain(n, GainPositionToCode(p));
  m.SyncLinkedGain(n, p);
}

// A polarity button clicked on one page: the mirror follows with the
// button's caption, the model stores and sends, the link group follows.
void phaseClick(TfmMain& m, QObject* sender, const char* mirrorBase) {
  auto* b = qobject_cast<BmpButton*>(sender);
  if (!b) return;
  const int n = tagOf(b);
  auto* mirror = chpages::find<BmpButton>(m, mirrorBase, n);
  if (!mirror) return;
  const bool on = b->isDown();
  mirror->setDown(on);
  b->setText(m.LangText(on ? "SID_PHASE_ON" : "SID_PHASE_OFF"));
  mirror->setText(b->text());
  m.FModel->SetPolarity(n, on ? 1 : 0);
  m.SyncLinkedPhase(n, on);
}

void muteClick(TfmMain& m, QObject* sender, int n, const char* mirrorBase) {
  auto* b = qobject_cast<BmpButton*>(sender);
  if (!b || n < 0 || n > 7) return;
  auto* mirror = chpages::find<BmpButton>(m, mirrorBase, n);
  if (!mirror) return;
  mirror->setDown(b->isDown());
  m.FModel->SetMute(n, b->isDown() ? 1 : 0);
}

// A gain typed into an edit sets the edit's slider.
void gainEntry(TfmMain& m, QObject* sender, const char* sliderBase) {
  auto* e = qobject_cast<QLineEdit*>(sender);
  if (!e) return;
  auto* target = chpages::find<QSlider>(m, sliderBase, tagOf(e));
  if (!target) return;
  chpages::typedGain(
      e, kGainUpperDb, [target] { return target->value(); }, [target](int p) { target->setValue(p); });
}

}  // namespace

void TfmMain::isGainInAChange(QObject* sender) { gainChange(*this, sender, "cvdGain", "cvdGainBackup", "isGainBackup"); }

void TfmMain::isGainBackupInAChange(QObject* sender) {
  gainChange(*this, sender, "cvdGainBackup", "cvdGain", "isGain");
}

// The channel-page strip acts on the channel whose page button was pressed
// last: a linked channel is shown on its master's page, captioned with its
// own name, so the strip's own Tag may name another channel.
void TfmMain::rzbMuteInAClick(QObject* sender) { muteClick(*this, sender, FCurrentPage, "rzbMuteBackup"); }

void TfmMain::rzbMuteBackupInAClick(QObject* sender) { muteClick(*this, sender, tagOf(sender), "rzbMute"); }

void TfmMain::rzbPhaseInAClick(QObject* sender) { phaseClick(*this, sender, "rzbPhaseBackup"); }

void TfmMain::rzbPhaseBackupInAClick(QObject* sender) { phaseClick(*this, sender, "rzbPhase"); }

void TfmMain::cvdGainInAExit(QObject* sender) { gainEntry(*this, sender, "isGain"); }

void TfmMain::cvdGainInAKeyDown(QObject* sender, int key) {
  if (key == 13) gainEntry(*this, sender, "isGain");
}

void TfmMain::cvdGainBackupInAExit(QObject* sender) { gainEntry(*this, sender, "isGainBackup"); }

void TfmMain::cvdGainBackupInAKeyDown(QObject* sender, int key) {
  if (key == 13) gainEntry(*this, sender, "isGainBackup");
}

void chpages::typedGain(QObject* edit, int upperDb, const std::function<int()>& position,
                        const std::function<void(int)>& setPosition) {
  auto* e = qobject_cast<QLineEdit*>(edit);
  if (!e) return;
  const entry::Result r = entry::TypedGain(e->text().toStdString(), upperDb, position());
  if (r.outcome == entry::Outcome::Changed) setPosition(r.position);
  e->setText(gainText(position()));
  if (r.outcome != entry::Outcome::Changed) sendEndKey(e);
}

// ---- link group sync of the strips ------------------------------------------

void TfmMain::SyncLinkedGain(int ch, int position) {
  UpdatingScope updating(*this, 1);
  const QString text = gainText(position);
  for (int m : links::ChannelsOf(ch, LinkGroupMask(ch))) {
    auto* edit = chpages::find<QLineEdit>(*this, "cvdGain", m);
    auto* slider = chpages::find<QSlider>(*this, "isGain", m);
    auto* backupEdit = chpages::find<QLineEdit>(*this, "cvdGainBackup", m);
    auto* backupSlider = chpages::find<QSlider>(*this, "isGainBackup", m);
    if (!edit || !slider || !backupEdit || !backupSlider) break;
    edit->setText(text);
    backupEdit->setText(text);
    slider->setValue(position);
    backupSlider->setValue(position);
  }
}

void TfmMain::SyncLinkedPhase(int ch, bool on) {
  const QString caption = LangText(on ? "SID_PHASE_ON" : "SID_PHASE_OFF");
  for (int m : links::ChannelsOf(ch, LinkGroupMask(ch))) {
    auto* b = chpages::find<BmpButton>(*this, "rzbPhase", m);
    auto* backup = chpages::find<BmpButton>(*this, "rzbPhaseBackup", m);
    if (!b || !backup) break;
    b->setDown(on);
    b->setText(caption);
    backup->setDown(on);
    backup->setText(b->text());
  }
}

// Mute belongs to one channel: nothing to bring in line.
void TfmMain::SyncLinkedMute(int, bool) {}

void chpages::WireStrips(TfmMain& m) {
  for (int ch = 0; ch < 8; ++ch) {
    if (auto* s = find<QSlider>(m, "isGain", ch))
      QObject::connect(s, &QSlider::valueChanged, &m, [&m, s] { m.isGainInAChange(s); });
    if (auto* s = find<QSlider>(m, "isGainBackup", ch))
      QObject::connect(s, &QSlider::valueChanged, &m, [&m, s] { m.isGainBackupInAChange(s); });
    if (auto* b = find<BmpButton>(m, "rzbMute", ch))
      QObject::connect(b, &QAbstractButton::clicked, &m, [&m, b] { m.rzbMuteInAClick(b); });
    if (auto* b = find<BmpButton>(m, "rzbMuteBackup", ch))
      QObject::connect(b, &QAbstractButton::clicked, &m, [&m, b] { m.rzbMuteBackupInAClick(b); });
    if (auto* b = find<BmpButton>(m, "rzbPhase", ch))
      QObject::connect(b, &QAbstractButton::clicked, &m, [&m, b] { m.rzbPhaseInAClick(b); });
    if (auto* b = find<BmpButton>(m, "rzbPhaseBackup", ch))
      QObject::connect(b, &QAbstractButton::clicked, &m, [&m, b] { m.rzbPhaseBackupInAClick(b); });
    onEditEvents(
        m, find<QLineEdit>(m, "cvdGain", ch), [&m](QObject* e) { m.cvdGainInAExit(e); },
        [&m](QObject* e, int key) { m.cvdGainInAKeyDown(e, key); });
    onEditEvents(
        m, find<QLineEdit>(m, "cvdGainBackup", ch), [&m](QObject* e) { m.cvdGainBackupInAExit(e); },
        [&m](QObject* e, int key) { m.cvdGainBackupInAKeyDown(e, key); });
  }
}
