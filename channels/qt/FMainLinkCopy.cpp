// Channel linking and copying: the link group of a channel, storing link
// masks, copying one channel's settings onto another, and the refresh after
// the links changed; the wiring of the link and copy dialogs and their menu
// items.
#include <QTimer>
#include <QWidget>

#include "channels/LinkRules.h"
#include "channels/qt/ChannelPages.h"
#include "device/Commands.h"
#include "device/LUnitControl.h"
#include "mainwindow/FCopy.h"
#include "mainwindow/FInformation.h"
#include "mainwindow/FLinkSel.h"
#include "mainwindow/FormShow.h"
#include "mainwindow/Forms.h"
#include "platform/Widgets.h"

// Without a model, the group mask is 0.
std::uint16_t TfmMain::LinkGroupMask(int channel) const {
  return FModel ? FModel->LinkedChannels(channel) : 0;
}

void TfmMain::SetChannelLink(int channel, std::uint16_t mask) { FModel->SetLinkMask(channel, mask); }

// The demand is 0 without a model, for a channel onto itself, or for an input paired with an
// output. Otherwise it comes from both channels' FIR tap counts and the destination's linked
// channel count.
int TfmMain::ChannelCopyDemand(int source, int destination) const {
  if (!FModel || source == destination || !links::SameKind(source, destination)) return 0;
  return links::CopyDemand(ChannelFirTaps(source), ChannelFirTaps(destination),
                           FModel->LinkedChannelCount(destination));
}

bool TfmMain::CopyChannelSettings(int source, int destination, bool refresh) {
  if (source == destination) return true;
  // An input's settings never go onto an output, nor the other way round.
  if (!links::SameKind(source, destination)) return false;
  // A true result from ReserveFirTaps means the taps were not reserved; the copy is refused before
  // anything changes.
  if (ReserveFirTaps(ChannelCopyDemand(source, destination))) return false;
  // With the taps reserved, the copy proper runs. The link dialog calls CopyReservedChannel
  // directly, after its own reservation.
  return CopyReservedChannel(source, destination, refresh);
}

bool TfmMain::CopyReservedChannel(int source, int destination, bool refresh) {
  if (source == destination) return true;
  if (!links::SameKind(source, destination)) return false;
  // Online, only the command is sent; the local model is not touched here.
  if (FDeviceOnline) {
    // The device copies; with refresh its acknowledgement starts a full read.
    if (refresh) FAckState = 6;
    // Device id, command, source and destination each go as one byte.
    SendCommand(CM_MCS_CMD(static_cast<std::uint8_t>(FDeviceId), MCS_COPY_CHANNEL,
                           static_cast<std::uint8_t>(source), static_cast<std::uint8_t>(destination)),
                true);
    // True means the command was sent, not that the device finished the copy.
    return true;
  }
  const std::size_t a = static_cast<std::size_t>(source);
  // Offline, the source goes onto each member of the destination's link group, so the group stays
  // alike.
  for (int v : links::ChannelsOf(destination, LinkGroupMask(destination))) {
    if (v == source) continue;  // the source may sit in the destination's group
    const std::size_t t = static_cast<std::size_t>(v);
    FModel->CopyChannel(source, v);
    // The tap count is copied with the row, so the destination's count matches the coefficients it
    // receives.
    FFirCount[t] = FFirCount[a];
    links::CopyFirRow(FFirCoeffs[a], FFirCount[a], FFirCoeffs[t]);
  }
  // Without refresh, the window is not redrawn, which lets a caller copy several channels and
  // redraw once.
  if (refresh) ShowModel();
  return true;
}

void TfmMain::ApplyLinkChanges() {
  // Online, level detection stops and a poll is sent with FAckState 6. Focus moves to the link
  // menu button. Offline, the window is redrawn from the model.
  if (FDeviceOnline) {
    if (auto* t = chpages::find<QTimer>(*this, "tmInLevelDet")) t->stop();
    FAckState = 6;
    SendCommand(CM_MCS_CMD(static_cast<std::uint8_t>(FDeviceId), MCS_POLL), true);
    if (auto* b = chpages::find<QWidget>(*this, "rzbMenuLink")) b->setFocus();
    return;
  }
  ShowModel();
}

void chpages::WireLinkCopy(TfmMain& m) {
  AppForms* f = appForms();
  // Without the forms, nothing is wired, not even the menu items.
  if (!f) return;
  // The callbacks capture m by reference, so the window must outlive both dialogs.
  const LangTextFn text = [&m](const QString& key) { return m.LangText(key); };
  if (f->fmLinkSel) {
    LinkSelHost host;
    host.linkMask = [&m](int ch) { return m.FModel->LinkMask(ch); };
    host.linkGroup = [&m](int ch) { return m.LinkGroupMask(ch); };
    host.channelFirTaps = [&m](int ch) { return m.ChannelFirTaps(ch); };
    host.copyDemand = [&m](int a, int b) { return m.ChannelCopyDemand(a, b); };
    // Negated, so the dialog reads true as "taps reserved".
    host.reserveTaps = [&m](int demand) { return !m.ReserveFirTaps(demand); };
    host.copySettings = [&m](int a, int b, bool refresh) { return m.CopyReservedChannel(a, b, refresh); };
    host.setChannelLink = [&m](int ch, std::uint16_t mask) { m.SetChannelLink(ch, mask); };
    host.applyLinkChanges = [&m] { m.ApplyLinkChanges(); };
    host.setMenuCaption = [&m](int master, int member) { m.SetMenuCaption(master, member); };
    host.refreshLinkedOverlays = [&m](int ch, bool shown) { m.RefreshLinkedOverlays(ch, shown); };
    // With no information form, the message is dropped.
    host.showError = [f](const QString& message) {
      if (f->fmInformation) f->fmInformation->ShowMessage(message);
    };
    // Runs the Gain menu button's click handler, then shows the button pressed.
    host.showGainPage = [&m] {
      if (auto* b = find<platform::BmpButton>(m, "rzbMenuGain")) {
        m.rzbMenuInAClick(b);
        b->setDown(true);
      }
    };
    f->fmLinkSel->SetLangText(text);
    f->fmLinkSel->SetHost(std::move(host));
  }
  if (f->fmCopy) {
    f->fmCopy->SetLangText(text);
    // The copy dialog goes through CopyChannelSettings, which reserves taps itself; its result is
    // not passed back.
    f->fmCopy->SetCopy([&m](int a, int b, bool refresh) { m.CopyChannelSettings(a, b, refresh); });
  }
  // The menu items are registered even when a dialog is missing.
  m.OnMenu("Link", [f] { forms::ShowModal(f->fmLinkSel); });
  m.OnMenu("Copy", [f] { forms::ShowModal(f->fmCopy); });
}
