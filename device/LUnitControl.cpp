/*
 * Holds the editor's parameter block and turns every edit into a model change plus, where needed,
 * a device command. Getters map a channel index to its input or output record; channels below
 * block::kInputCount are inputs and the rest up to kChannelCount are outputs, while kind-wide
 * masks are indexed through block::ownBit. Setters clamp their value where a clamp exists, store
 * it, and build a command for the host. Linked setters store across the channels that forGroup
 * takes from LinkedChannels. A null host_ limits edits to the model, and an updating host
 * suppresses commands while storing still happens.
 */
#include "device/LUnitControl.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "device/Commands.h"
#include "device/Encodings.h"
#include "device/LCmd.h"
#include "device/ModelHost.h"

namespace {

// Used only on indices that the caller has already range-checked.
std::size_t idx(int v) { return static_cast<std::size_t>(v); }

// Returns 0 for a non-channel, so a band check against it also rejects bad channels: for a channel
// index outside every range, band 0 fails because 0 >= 0.
int bandCount(int ch) {
  if (block::isInput(ch)) return block::kInputBands;
  if (block::isOutput(ch)) return block::kOutputBands;
  return 0;
}

// Works for n 0..15; a shift of 16 or more leaves nothing in the 16-bit result.
std::uint16_t bitOf(int n) { return static_cast<std::uint16_t>(1u << n); }

void setBit(std::uint16_t& mask, int n, bool on) {
  if (on)
    mask = static_cast<std::uint16_t>(mask | bitOf(n));
  else
    mask = static_cast<std::uint16_t>(mask & ~bitOf(n));
}

}  // namespace

// Starting from factory defaults lets getters return default values before any device read.
LUnitControl::LUnitControl(ModelHost* host) : host_(host) { ResetToDefaults(); }

void LUnitControl::ResetToDefaults() { block_ = block::defaults(); }

// ---- Records ------------------------------------------------------------------

std::uint8_t* LUnitControl::ChannelRecord(int ch) {
  // Inputs are tried first. Each lookup returns null for the other kind, so at most one branch
  // matches.
  if (auto* r = InputRecord(ch)) return reinterpret_cast<std::uint8_t*>(r);
  if (auto* r = OutputRecord(ch)) return reinterpret_cast<std::uint8_t*>(r);
  return nullptr;
}

const std::uint8_t* LUnitControl::ChannelRecord(int ch) const {
  // Reuses the non-const lookup. The result is returned const, so the cast never leads to a write.
  return const_cast<LUnitControl*>(this)->ChannelRecord(ch);
}

InputChannelRecord* LUnitControl::InputRecord(int ch) {
  return block::isInput(ch) ? &block_.inputs[idx(ch)] : nullptr;
}

const InputChannelRecord* LUnitControl::InputRecord(int ch) const {
  return block::isInput(ch) ? &block_.inputs[idx(ch)] : nullptr;
}

OutputChannelRecord* LUnitControl::OutputRecord(int ch) {
  // Outputs are stored from index 0: channel kInputCount maps to outputs[0], so with the two
  // inputs InA and InB, Out1 (channel 2) is outputs[0].
  return block::isOutput(ch) ? &block_.outputs[idx(ch - block::kInputCount)] : nullptr;
}

const OutputChannelRecord* LUnitControl::OutputRecord(int ch) const {
  return block::isOutput(ch) ? &block_.outputs[idx(ch - block::kInputCount)] : nullptr;
}

// ---- Getters ------------------------------------------------------------------

std::uint16_t LUnitControl::GetGain(int ch) const {
  // Both record kinds have a gain field, and the exclusive lookups pick the right one.
  if (auto* r = InputRecord(ch)) return r->gain;
  if (auto* r = OutputRecord(ch)) return r->gain;
  return 0;
}

std::uint16_t LUnitControl::GetDelay(int ch) const {
  if (auto* r = InputRecord(ch)) return r->delay;
  if (auto* r = OutputRecord(ch)) return r->delay;
  return 0;
}

bool LUnitControl::GetPolarity(int ch) const {
  if (auto* r = InputRecord(ch)) return r->polarity != 0;
  if (auto* r = OutputRecord(ch)) return r->polarity != 0;
  return false;
}

std::uint16_t LUnitControl::LinkMask(int ch) const {
  if (auto* r = InputRecord(ch)) return r->linkMask;
  if (auto* r = OutputRecord(ch)) return r->linkMask;
  return 0;
}

bool LUnitControl::IsMuted(int ch) const {
  // Mutes live in two kind-wide masks rather than in the records; an output tests its bit within
  // its own kind through ownBit.
  if (block::isInput(ch)) return (block_.inputMute & bitOf(ch)) != 0;
  if (block::isOutput(ch)) return (block_.outputMute & bitOf(block::ownBit(ch))) != 0;
  return false;
}

PeqBand LUnitControl::GetPeqBand(int ch, int band) const {
  if (band < 0 || band >= bandCount(ch)) return PeqBand{};
  if (auto* r = InputRecord(ch)) return r->peq[idx(band)];
  // The band check already proved ch is a channel, so a channel that is not an input is an output
  // and the pointer is non-null.
  return OutputRecord(ch)->peq[idx(band)];
}

PeqBand LUnitControl::DefaultPeqBand(int ch, int band) const {
  if (band < 0 || band >= bandCount(ch)) return PeqBand{};
  // Reads the factory image rather than block_, so an edited band can be compared with its
  // default.
  const ParameterBlock& d = block::defaults();
  if (block::isInput(ch)) return d.inputs[idx(ch)].peq[idx(band)];
  return d.outputs[idx(ch - block::kInputCount)].peq[idx(band)];
}

bool LUnitControl::IsBandBypassed(int ch, int band) const {
  if (band < 0 || band >= bandCount(ch)) return false;
  // bandBypass holds one mask per channel index, with one bit per band.
  return (block_.bandBypass[idx(ch)] & bitOf(band)) != 0;
}

DynamicsParams LUnitControl::GetCompressor(int ch) const {
  auto* r = OutputRecord(ch);
  return r ? r->compressor : DynamicsParams{};
}

DynamicsParams LUnitControl::GetLimiter(int ch) const {
  auto* r = OutputRecord(ch);
  return r ? r->limiter : DynamicsParams{};
}

OutputFilterSettings LUnitControl::GetOutputFilterSettings(int ch) const {
  auto* r = OutputRecord(ch);
  return r ? r->filter : OutputFilterSettings{};
}

std::uint16_t LUnitControl::RouteMask(int ch) const {
  auto* r = OutputRecord(ch);
  return r ? r->routeMask : 0;
}

std::uint16_t LUnitControl::MixGain(int ch, int input) const {
  auto* r = OutputRecord(ch);
  return (r && block::isInput(input)) ? r->mixGain[idx(input)] : 0;
}

std::uint16_t LUnitControl::InputFirTaps(int ch) const {
  auto* r = InputRecord(ch);
  return r ? r->firTaps : 0;
}

bool LUnitControl::InputFirBypassed(int ch) const {
  auto* r = InputRecord(ch);
  return r && r->firBypass != 0;
}

std::uint16_t LUnitControl::EqBypassMask(int ch) const {
  // Chooses between the two masks by comparing ch with kInputCount only.
  return ch < block::kInputCount ? block_.inputEqBypass : block_.outputEqBypass;
}

bool LUnitControl::SourceBit(int ch) const {
  return block::isChannel(ch) && (block_.sourceMask & bitOf(ch)) != 0;
}

// ---- Link groups ----------------------------------------------------------------

std::uint16_t LUnitControl::LinkedChannels(int ch) const {
  if (!block::isChannel(ch)) return 0;
  // linkBitsOf filters the stored mask to ch's kind, so bits belonging to the other kind are
  // ignored.
  const std::uint16_t own = block::linkBitsOf(ch, LinkMask(ch));
  const std::uint16_t bit = bitOf(block::ownBit(ch));
  if (own & bit) return own;
  // Example: output 2's mask is 0b11 (outputs 2 and 3) and output 3's mask is 0. For channel 3,
  // bit 1 is missing from its own mask, so the scan from channel 2 finds 0b11 and returns it.
  const int first = block::isInput(ch) ? 0 : block::kInputCount;
  for (int c = first; c < ch; ++c) {
    const std::uint16_t m = block::linkBitsOf(c, LinkMask(c));
    if (m & bit) return m;
  }
  // No mask names ch (masks from a device or a file need not be consistent):
  // the channel stands alone rather than editing some other group.
  return bit;
}

int LUnitControl::LinkedChannelCount(int ch) const {
  // Always at least 1, because ch's own bit is in every result.
  return std::popcount(static_cast<unsigned>(LinkedChannels(ch)));
}

template <typename F>
void LUnitControl::forGroup(int ch, F&& f) {
  // The group is computed once before f runs, so f changing link masks does not change which
  // channels it visits.
  const std::uint16_t group = LinkedChannels(ch);
  const int first = block::isInput(ch) ? 0 : block::kInputCount;
  const int end = block::isInput(ch) ? block::kInputCount : block::kChannelCount;
  for (int c = first; c < end; ++c)
    if (group & bitOf(block::ownBit(c))) f(c);
}

// ---- Preset slots -----------------------------------------------------------------

void LUnitControl::ParsePresetTable(std::span<const std::uint8_t> payload) {
  // Iterates the slot table rather than the payload. Extra payload bytes are ignored, and any byte
  // other than 0xFF marks its slot empty.
  for (std::size_t n = 0; n < FPresetStored.size(); ++n)
    FPresetStored[n] = (n < payload.size() && payload[n] == 0xFF) ? 1 : 0;
}

bool LUnitControl::IsPresetStored(int slot) const {
  // Out-of-range slots read as not stored, and SetPresetStored ignores them.
  return slot >= 0 && idx(slot) < FPresetStored.size() && FPresetStored[idx(slot)] != 0;
}

void LUnitControl::SetPresetStored(int slot) {
  if (slot >= 0 && idx(slot) < FPresetStored.size()) FPresetStored[idx(slot)] = 1;
}

void LUnitControl::SetPresetName(std::span<const std::uint8_t, block::kPresetNameSize> name) {
  std::copy(name.begin(), name.end(), block_.presetName.begin());
}

// ---- Host ---------------------------------------------------------------------------

bool LUnitControl::sending() const { return host_ && !host_->isUpdating(); }

void LUnitControl::send(const LCmd& cmd, bool replace) {
  if (host_) host_->sendCommand(cmd, replace);
}

void LUnitControl::flagCurve(int ch) {
  if (host_) host_->flagCurveChanged(ch);
}

std::uint8_t LUnitControl::id() const { return host_ ? host_->deviceId() : 1; }

// ---- Setters that send nothing ------------------------------------------------------

void LUnitControl::SetOutputFilterSettings(int ch, OutputFilterSettings settings) {
  if (!block::isOutput(ch)) return;
  const OutputFilterSettings v = block::clamped(settings);
  // The settings are clamped once, and that same value is written to every linked output.
  forGroup(ch, [&](int c) { OutputRecord(c)->filter = v; });
}

void LUnitControl::SetInputFirTaps(int ch, int taps) {
  if (!block::isInput(ch)) return;
  // ClampFirTaps bounds the value before it is narrowed to 16 bits.
  const auto v = static_cast<std::uint16_t>(ClampFirTaps(taps));
  forGroup(ch, [&](int c) { InputRecord(c)->firTaps = v; });
}

// Replaces the whole mask of ch's kind. The meaning of each bit is left to the caller.
void LUnitControl::SetEqBypassMask(int ch, std::uint16_t mask) {
  if (!block::isChannel(ch)) return;
  (block::isInput(ch) ? block_.inputEqBypass : block_.outputEqBypass) = mask;
}

void LUnitControl::CopyChannel(int source, int target) {
  // Self-copies and cross-kind copies return here, so both record lookups below are non-null.
  if (!block::isChannel(source) || !block::isChannel(target) || source == target) return;
  if (block::isInput(source) != block::isInput(target)) return;
  if (block::isInput(source)) {
    const InputChannelRecord& s = *InputRecord(source);
    InputChannelRecord& t = *InputRecord(target);
    t.peq = s.peq;
    t.firTaps = s.firTaps;
    t.firBypass = s.firBypass;
    t.gain = s.gain;
    t.polarity = s.polarity;
    t.delay = s.delay;
  } else {
    const OutputChannelRecord& s = *OutputRecord(source);
    OutputChannelRecord& t = *OutputRecord(target);
    t.filter = s.filter;
    t.peq = s.peq;
    t.compressor = s.compressor;
    t.limiter = s.limiter;
    t.gain = s.gain;
    t.polarity = s.polarity;
    t.delay = s.delay;
  }
  // bandBypass is indexed by channel, so the whole mask copies. The EQ-bypass bit is moved through
  // ownBit because both channels share one kind mask: if output 2's bit is set, output 4's bit is
  // set too.
  block_.bandBypass[idx(target)] = block_.bandBypass[idx(source)];
  std::uint16_t& eq = block::isInput(source) ? block_.inputEqBypass : block_.outputEqBypass;
  setBit(eq, block::ownBit(target), (eq & bitOf(block::ownBit(source))) != 0);
}

// ---- Linked setters ------------------------------------------------------------------
// Each stores first (in the whole group), then sends one command for ch alone
// unless the host is updating its controls.

void LUnitControl::SetGain(int ch, int code) {
  if (!block::isChannel(ch)) return;
  // The value is narrowed without clamping, and the command carries exactly the stored value.
  const auto v = static_cast<std::uint16_t>(code);
  forGroup(ch, [&](int c) {
    if (auto* r = InputRecord(c)) r->gain = v;
    if (auto* r = OutputRecord(c)) r->gain = v;
  });
  // The group was stored, but only ch is named in the command.
  if (sending()) send(CM_MCS_GAIN(id(), static_cast<std::uint8_t>(ch), v), true);
}

void LUnitControl::SetDelay(int ch, int samples) {
  if (!block::isChannel(ch)) return;
  const auto v = static_cast<std::uint16_t>(samples);
  forGroup(ch, [&](int c) {
    if (auto* r = InputRecord(c)) r->delay = v;
    if (auto* r = OutputRecord(c)) r->delay = v;
  });
  if (sending()) send(CM_MCS_DELAY(id(), static_cast<std::uint8_t>(ch), v), true);
}

void LUnitControl::SetPolarity(int ch, std::uint8_t on) {
  if (!block::isChannel(ch)) return;
  forGroup(ch, [&](int c) {
    if (auto* r = InputRecord(c)) r->polarity = on;
    if (auto* r = OutputRecord(c)) r->polarity = on;
  });
  if (sending()) send(CM_MCS_POLARITY(id(), static_cast<std::uint8_t>(ch), on), true);
}

void LUnitControl::SetPeqBand(int ch, int band, PeqBand value, bool bypass) {
  if (band < 0 || band >= bandCount(ch)) return;
  // The band check at the top also rejects non-channels, because bandCount returns 0 for them.
  const PeqBand v = block::clamped(value);
  forGroup(ch, [&](int c) {
    if (auto* r = InputRecord(c)) r->peq[idx(band)] = v;
    if (auto* r = OutputRecord(c)) r->peq[idx(band)] = v;
    // Every member's band-bypass bit follows bypass, not only ch's.
    setBit(block_.bandBypass[idx(c)], band, bypass);
  });
  if (sending())
    send(CM_MCS_PEQ(id(), static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(band), v,
                    bypass ? 1 : 0),
         true);
  // This call sits outside the sending check, so the curve is redrawn even while the host updates
  // its controls.
  flagCurve(ch);
}

void LUnitControl::SetHighPass(int ch, OutputFilterSettings settings) {
  if (!block::isOutput(ch)) return;  // an input has no cut filters
  const OutputFilterSettings v = block::clamped(settings);
  forGroup(ch, [&](int c) {
    OutputFilterSettings& f = OutputRecord(c)->filter;
    // Copies only the high-pass pair; each member keeps its low-pass and FIR fields.
    f.hpFreq = v.hpFreq;
    f.hpSlope = v.hpSlope;
  });
  if (sending()) send(CM_MCS_HIGH_PASS(id(), static_cast<std::uint8_t>(ch), v.hpFreq, v.hpSlope), true);
  flagCurve(ch);
}

void LUnitControl::SetLowPass(int ch, OutputFilterSettings settings) {
  if (!block::isOutput(ch)) return;  // an input has no cut filters
  const OutputFilterSettings v = block::clamped(settings);
  forGroup(ch, [&](int c) {
    OutputFilterSettings& f = OutputRecord(c)->filter;
    f.lpFreq = v.lpFreq;
    f.lpSlope = v.lpSlope;
  });
  if (sending()) send(CM_MCS_LOW_PASS(id(), static_cast<std::uint8_t>(ch), v.lpFreq, v.lpSlope), true);
  flagCurve(ch);
}

void LUnitControl::SetFir(int ch, FirSettings fir) {
  if (!block::isOutput(ch)) return;  // an input's FIR has taps and a bypass only
  const FirSettings v = block::clamped(fir);
  forGroup(ch, [&](int c) { OutputRecord(c)->filter.fir = v; });
  // With replace false, the FIR command does not take the place of a waiting one.
  if (sending()) send(CM_MCS_FIR(id(), static_cast<std::uint8_t>(ch), v), false);
  flagCurve(ch);
}

void LUnitControl::SetInputFirBypass(int ch, std::uint16_t bypass) {
  if (!block::isInput(ch)) return;
  forGroup(ch, [&](int c) { InputRecord(c)->firBypass = bypass; });
  if (sending())
    send(CM_MCS_CMD(id(), MCS_SET_INPUT_FIR_BYPASS, static_cast<std::uint8_t>(ch),
                    static_cast<std::uint8_t>(bypass & 0xFF)),
         false);
}

void LUnitControl::SetCompressor(int ch, DynamicsParams params) {
  if (!block::isOutput(ch)) return;
  const DynamicsParams v = block::clamped(params);
  forGroup(ch, [&](int c) { OutputRecord(c)->compressor = v; });
  if (sending()) send(CM_MCS_COMP(id(), static_cast<std::uint8_t>(ch), v), true);
}

void LUnitControl::SetLimiter(int ch, DynamicsParams params) {
  if (!block::isOutput(ch)) return;
  const DynamicsParams v = block::clamped(params);
  forGroup(ch, [&](int c) { OutputRecord(c)->limiter = v; });
  if (sending()) send(CM_MCS_LIMIT(id(), static_cast<std::uint8_t>(ch), v), true);
}

// ---- Per-channel setters -----------------------------------------------------------------

void LUnitControl::SetMute(int ch, std::uint8_t on) {
  if (!block::isChannel(ch)) return;
  // Mute is per channel: linked channels are not muted with ch.
  setBit(block::isInput(ch) ? block_.inputMute : block_.outputMute, block::ownBit(ch), on != 0);
  if (sending()) send(CM_MCS_MUTE(id(), static_cast<std::uint8_t>(ch), on), true);
}

void LUnitControl::SetMatrix(int ch, int input, bool on) {
  if (!block::isOutput(ch) || !block::isInput(input)) return;
  std::uint16_t& route = OutputRecord(ch)->routeMask;
  // Bit n of the route mask is input n. The command carries the whole updated mask's low byte, not
  // just the changed bit.
  setBit(route, input, on);
  if (sending())
    send(CM_MCS_MATRIX(id(), static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(route & 0xFF)),
         true);
}

void LUnitControl::SetMix(int ch, int input, int code) {
  if (!block::isOutput(ch) || !block::isInput(input)) return;
  const auto v = static_cast<std::uint16_t>(code);
  // mixGain is indexed by input, so each output keeps one gain per input.
  OutputRecord(ch)->mixGain[idx(input)] = v;
  if (sending())
    send(CM_MCS_MIX(id(), static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(input), v), true);
}

void LUnitControl::SetChannelName(int ch, std::span<const std::uint8_t> name) {
  if (!block::isChannel(ch)) return;
  std::array<std::uint8_t, block::kNameSize> v{};
  // Longer names are cut at kNameSize. Shorter ones keep v's zero fill, so no bytes of the old
  // name remain.
  std::copy_n(name.begin(), std::min(name.size(), v.size()), v.begin());
  if (auto* r = InputRecord(ch)) r->name = v;
  if (auto* r = OutputRecord(ch)) r->name = v;
  if (sending()) send(CM_MCS_CHANNEL_NAME(id(), static_cast<std::uint8_t>(ch), v), false);
}

void LUnitControl::SetLinkMask(int ch, std::uint16_t mask) {
  if (!block::isChannel(ch)) return;
  // The filtered mask is both stored and sent, so the model and the command agree.
  const std::uint16_t v = block::linkBitsOf(ch, mask);
  if (auto* r = InputRecord(ch)) r->linkMask = v;
  if (auto* r = OutputRecord(ch)) r->linkMask = v;
  if (sending())
    send(CM_MCS_CMD(id(), MCS_SET_LINK, static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(v & 0xFF)),
         false);
}

// ---- Unit-wide setters ---------------------------------------------------------------------

void LUnitControl::SetDelayUnit(int unit) {
  // Clamped before storing; the command carries the clamped value as one byte.
  const auto v = static_cast<std::uint16_t>(ClampDelayUnit(unit));
  block_.delayUnit = v;
  if (sending()) send(CM_MCS_DELAYUNIT(id(), static_cast<std::uint8_t>(v)), true);
}

void LUnitControl::SetInputIoMode(std::uint8_t mode) {
  block_.inputMode = mode;
  // The first command byte selects the side: 0 for inputs here, 1 for outputs in SetOutputIoMode.
  if (sending()) send(CM_MCS_CMD(id(), MCS_SET_IO_MODE, 0, mode), false);
}

void LUnitControl::SetOutputIoMode(std::uint8_t mode) {
  block_.outputMode = mode;
  if (sending()) send(CM_MCS_CMD(id(), MCS_SET_IO_MODE, 1, mode), false);
}

void LUnitControl::SetSource(int bit, bool on) {
  // Each channel index owns one bit of the unit-wide sourceMask.
  if (!block::isChannel(bit)) return;
  setBit(block_.sourceMask, bit, on);
  if (sending())
    send(CM_MCS_CMD(id(), MCS_SET_SOURCE, static_cast<std::uint8_t>(bit), on ? 1 : 0), false);
}

void LUnitControl::SetTestSignal(int source, int sineIndex, int level, bool replace) {
  // All three values are clamped and stored first. The command is then built from the stored
  // fields, so it matches the model.
  block_.testSource = static_cast<std::uint16_t>(ClampTestSource(source));
  block_.testSineFreq = static_cast<std::uint8_t>(ClampTestSineIndex(sineIndex));
  block_.testLevel = static_cast<std::uint8_t>(ClampTestLevel(level));
  if (sending())
    send(CM_MCS_WORK_MODE(id(), static_cast<std::uint8_t>(block_.testSource), block_.testSineFreq,
                          block_.testLevel),
         replace);
}
