// The FIR coefficient arrays and their transfer to the device: blocks for the
// working set or a stored preset, and sector erases for empty channels.
#include <bit>
#include <cstring>
#include <span>

#include "device/FirTransfer.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FProcess.h"

namespace {

// Valid taps run from 0 to fir::kMaxTaps - 1. Out of range, the getters below read 0.0f and the
// setters change nothing.
bool firTapInRange(int tap) { return tap >= 0 && tap < fir::kMaxTaps; }

}  // namespace

// The two inputs take rows 0 and 1 of FFirCoeffs. A bad input or tap reads as 0.0f rather than
// indexing outside the array.
float TfmMain::InputFirCoef(int input, int tap) const {
  if (input < 0 || input >= 2 || !firTapInRange(tap)) return 0.0f;
  return FFirCoeffs[input][tap];
}

// The outputs follow the two input rows, so output 0 is row 2 and output 5 is row 7.
float TfmMain::OutputFirCoef(int output, int tap) const {
  if (output < 0 || output >= 6 || !firTapInRange(tap)) return 0.0f;
  return FFirCoeffs[2 + output][tap];
}

// The raw bits are reinterpreted, not converted: bits 0x3F800000 store 1.0f.
void TfmMain::SetInputFirCoef(int input, int tap, std::uint32_t bits) {
  if (input < 0 || input >= 2 || !firTapInRange(tap)) return;
  FFirCoeffs[input][tap] = std::bit_cast<float>(bits);
}

void TfmMain::SetOutputFirCoef(int output, int tap, std::uint32_t bits) {
  if (output < 0 || output >= 6 || !firTapInRange(tap)) return;
  FFirCoeffs[2 + output][tap] = std::bit_cast<float>(bits);
}

FirCoeffSet TfmMain::WorkingFir() const {
  FirCoeffSet c;
  // The byte count comes from FFirCoeffs, so FirCoeffSet's storage must hold that many contiguous
  // bytes.
  std::memcpy(c.data(), FFirCoeffs, sizeof FFirCoeffs);
  return c;
}

void TfmMain::SetWorkingFir(const FirCoeffSet& c) { std::memcpy(FFirCoeffs, c.data(), sizeof FFirCoeffs); }

namespace {
FirChannel firChannelCopy(const float (&c)[fir::kMaxTaps]) {
  FirChannel out{};
  std::copy(c, c + fir::kMaxTaps, out.begin());
  return out;
}
}  // namespace

void TfmMain::SendFirCoeffs(int ch, int taps) {
  if (ch < 0 || ch >= fir::kChannels) return;
  const auto id = static_cast<std::uint8_t>(FDeviceId);
  // Each block goes to the back of the link queue (append = true), in the order workingSetBlocks
  // returns them.
  for (const LCmd& b : fir::workingSetBlocks(id, ch, firChannelCopy(FFirCoeffs[ch]), taps))
    SendCommand(b, true);
}

void TfmMain::StoreFirCoeffs(int preset, int ch, int taps) {
  // The progress step comes before the channel check, so an invalid channel still advances the
  // bar.
  if (TfmProcess* p = ProcessWindow()) p->StepProgress();
  if (ch < 0 || ch >= fir::kChannels) return;
  const auto id = static_cast<std::uint8_t>(FDeviceId);
  for (const LCmd& b : fir::presetBlocks(id, preset, ch, firChannelCopy(FFirCoeffs[ch]), taps))
    SendCommand(b, true);
}

void TfmMain::EraseFirChannel(int preset, int ch) {
  // preset and ch reach fir::eraseCommands unchecked.
  for (const LCmd& e : fir::eraseCommands(static_cast<std::uint8_t>(FDeviceId), preset, ch))
    SendCommand(e, true);
}
