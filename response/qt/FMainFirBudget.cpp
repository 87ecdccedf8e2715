// The FIR tap budget of the main window: the counter of reserved taps and
// the one rule of taps in use per channel.
#include "device/LUnitControl.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FInformation.h"
#include "mainwindow/Forms.h"
#include "response/FirTaps.h"

int TfmMain::ChannelFirTaps(int channel) const {
  if (!FModel || channel < 0 || channel > 7) return 0;
  if (channel < 2) return firtaps::InputTapsInUse(FModel->InputFirBypassed(channel), FModel->InputFirTaps(channel));
  return firtaps::OutputTapsInUse(FModel->GetOutputFilterSettings(channel));
}

int TfmMain::TotalFirTaps() const {
  int sum = 0;
  for (int ch = 0; ch < 8; ++ch) sum += ChannelFirTaps(ch);
  return sum;
}

bool TfmMain::ReserveFirTaps(int demand) {
  if (firtaps::Grants(FFirTapsUsed, demand)) {
    FFirTapsUsed += demand;
    return false;
  }
  if (AppForms* f = appForms(); f && f->fmInformation)
    f->fmInformation->ShowMessage(LangText("SID_INFO_ERROR_FIR_TAPS"));
  return true;
}
