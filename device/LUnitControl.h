#pragma once
// The editor's copy of the device's parameter set, with one setter per
// parameter. A setter stores its value first (in every channel of the edited
// channel's link group where the parameter is linked), then, unless the host
// is updating its controls, sends one command for the edited channel alone.
//
// Channels are ChannelIndex values: 0 InA, 1 InB, 2..7 Out1..Out6. Getters
// asked for a channel (or band, input, slot) outside its range return 0 or an
// all-zero record; setters given one change and send nothing, except where
// noted.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "device/FirImage.h"
#include "device/ParameterBlock.h"
#include "device/PresetFile.h"

class LCmd;
class ModelHost;

class LUnitControl {
 public:
  // host may be null (nothing is sent, no curve is flagged) and set later.
  explicit LUnitControl(ModelHost* host = nullptr);

  void SetHost(ModelHost* host) { host_ = host; }
  ModelHost* Host() const { return host_; }

  // Copies the factory-default image over the parameter block; the preset
  // slots, unit data and staging buffers are left as they are.
  void ResetToDefaults();

  ParameterBlock& Block() { return block_; }
  const ParameterBlock& Block() const { return block_; }

  // ---- Reading --------------------------------------------------------------
  // Address of ch's record inside the block (null outside 0..7).
  std::uint8_t* ChannelRecord(int ch);
  const std::uint8_t* ChannelRecord(int ch) const;
  InputChannelRecord* InputRecord(int ch);  // null unless ch is an input
  const InputChannelRecord* InputRecord(int ch) const;
  OutputChannelRecord* OutputRecord(int ch);  // null unless ch is an output
  const OutputChannelRecord* OutputRecord(int ch) const;

  std::uint16_t GetGain(int ch) const;
  std::uint16_t GetDelay(int ch) const;
  bool GetPolarity(int ch) const;
  std::uint16_t LinkMask(int ch) const;
  bool IsMuted(int ch) const;
  PeqBand GetPeqBand(int ch, int band) const;
  PeqBand DefaultPeqBand(int ch, int band) const;
  bool IsBandBypassed(int ch, int band) const;
  DynamicsParams GetCompressor(int ch) const;
  DynamicsParams GetLimiter(int ch) const;
  // A copy of an output's record; all zeros for an input.
  OutputFilterSettings GetOutputFilterSettings(int ch) const;
  std::uint16_t RouteMask(int ch) const;
  std::uint16_t MixGain(int ch, int input) const;
  std::uint16_t InputFirTaps(int ch) const;
  bool InputFirBypassed(int ch) const;
  // The input EQ-bypass mask for ch 0..1, the output one for 2..7.
  std::uint16_t EqBypassMask(int ch) const;
  bool SourceBit(int ch) const;
  std::uint16_t DelayUnit() const { return block_.delayUnit; }
  std::uint16_t InputIoMode() const { return block_.inputMode; }
  std::uint16_t OutputIoMode() const { return block_.outputMode; }
  std::uint16_t TestSource() const { return block_.testSource; }
  std::uint8_t TestSineFreq() const { return block_.testSineFreq; }
  std::uint8_t TestToneGain() const { return block_.testLevel; }

  // The link group of ch within its kind, as a mask of that kind (bit ch for
  // inputs, bit ch - 2 for outputs), ch itself always included: ch's own mask
  // when it holds ch's bit, else the mask of the first lower channel of the
  // kind that holds it, else ch's bit alone.
  std::uint16_t LinkedChannels(int ch) const;
  // Number of channels in LinkedChannels(ch); 1 for an unlinked channel.
  int LinkedChannelCount(int ch) const;

  // ---- Preset slots -----------------------------------------------------------
  // Slot n is stored when byte n of the preset-table reply is 0xFF; a short
  // payload leaves the missing slots unstored.
  void ParsePresetTable(std::span<const std::uint8_t> payload);
  bool IsPresetStored(int slot) const;
  void SetPresetStored(int slot);
  std::array<std::uint8_t, block::kPresetNameSize> PresetName() const { return block_.presetName; }
  // Exactly the 14 bytes given (callers pad with blanks).
  void SetPresetName(std::span<const std::uint8_t, block::kPresetNameSize> name);

  // ---- Setters -----------------------------------------------------------------
  // Linked: stored in every channel of the group.
  void SetGain(int ch, int code);
  void SetDelay(int ch, int samples);
  void SetPolarity(int ch, std::uint8_t on);
  // Band 0..13 (inputs) or 0..5 (outputs); also sets or clears the band's bit
  // of each member's band-bypass mask. Flags ch's curve, even while updating.
  void SetPeqBand(int ch, int band, PeqBand value, bool bypass);
  // Outputs only (an input has no cut filters and no FIR settings; the
  // device refuses such a frame): store only the high-pass (low-pass) index
  // and slope, or the FIR settings; send the command and flag the curve.
  void SetHighPass(int ch, OutputFilterSettings settings);
  void SetLowPass(int ch, OutputFilterSettings settings);
  void SetFir(int ch, FirSettings fir);
  // Whole record, outputs only; sends nothing.
  void SetOutputFilterSettings(int ch, OutputFilterSettings settings);
  // Inputs only; SetInputFirTaps sends nothing.
  void SetInputFirTaps(int ch, int taps);
  void SetInputFirBypass(int ch, std::uint16_t bypass);
  // Outputs only.
  void SetCompressor(int ch, DynamicsParams params);
  void SetLimiter(int ch, DynamicsParams params);

  // Per channel: stored in ch alone.
  void SetMute(int ch, std::uint8_t on);
  void SetMatrix(int ch, int input, bool on);   // output ch, input 0 InA / 1 InB
  void SetMix(int ch, int input, int code);     // output ch, input 0 / 1
  // Up to 8 bytes, NUL-padded to 8; the stored name is sent.
  void SetChannelName(int ch, std::span<const std::uint8_t> name);
  // Bits naming no channel of ch's kind are dropped.
  void SetLinkMask(int ch, std::uint16_t mask);
  // Stores the EQ-bypass mask of ch's kind; sends nothing.
  void SetEqBypassMask(int ch, std::uint16_t mask);

  // Unit-wide.
  void SetDelayUnit(int unit);  // 0 ms, 1 m, 2 ft
  void SetInputIoMode(std::uint8_t mode);
  void SetOutputIoMode(std::uint8_t mode);
  void SetSource(int bit, bool on);  // bit 0..7
  // The test signal generator: source 0 input, 1 pink noise, 2 white noise,
  // 3 sine wave; the sine's frequency index 0..30; the level byte 0..80
  // (-level/2 dB). Stored clamped to those ranges and sent as one
  // CM_MCS_WORK_MODE (replace: it may take the place of a waiting one).
  void SetTestSignal(int source, int sineIndex, int level, bool replace);

  // Copies source's processing onto target (same kind) inside the model and
  // sends nothing: inputs get the PEQ bands, FIR taps and bypass, gain,
  // polarity and delay; outputs the filter settings, PEQ bands, compressor,
  // limiter, gain, polarity and delay. Names, link masks, routes, mix gains
  // and mutes stay; the band-bypass mask and the EQ-bypass bit follow source.
  void CopyChannel(int source, int target);

  // ---- Preset and unit files (LUnitControlFiles.cpp) -------------------------
  // The preset file's content without its line end: tag, parameter block
  // bytes 2..809 and the FirImage of `coeffs` with this block's tap counts.
  std::vector<std::uint8_t> SerializePreset(const FirCoeffSet& coeffs) const;
  // Loads the bytes after a preset file's tag into the block and `coeffs`,
  // then sends the preset to the device through the host (appended, also
  // while the host is updating; nothing is sent without a host). A body too
  // short to hold the parameters and the FirImage changes and sends nothing.
  presetfile::LoadResult LoadPresetAndSend(std::span<const std::uint8_t> body, FirCoeffSet& coeffs);
  // The FirImage of `coeffs` with the tap counts in slot's PresetImage
  // (slot 0..19; the empty image for any other slot).
  FirImage PresetFirImage(int slot, const FirCoeffSet& coeffs) const;
  static FirImage EmptyFirImage();
  // Payload bytes 0..20 of the EEPROM reply into FUnitInfo (missing bytes 0).
  void ParseUnitInfo(std::span<const std::uint8_t> payload);
  // One preset chunk reply: payload byte 0 is the chunk k, the rest goes to
  // stream bytes 50k.. of FChunkBuffer (nothing past byte 823). From k = 16
  // on, the slot of `preset` (1..20) gets its PresetImage: the preset number,
  // then stream bytes 0..808. Returns true when the preset is complete.
  bool ParsePresetChunk(int preset, std::span<const std::uint8_t> payload);
  // One parameter chunk reply of the working set: payload byte 0 is the
  // chunk k, the rest goes to stream bytes 50k.. of FChunkBuffer (at most 50,
  // nothing past byte 823). From k = 16 on, block bytes 2..823 := stream
  // bytes 2..823 (the head keeps its value) and the block is clamped
  // (block::clampDecoded). Returns true when the block was taken.
  bool ParseParamChunk(std::span<const std::uint8_t> payload);

  // ---- Preset slots and transfer buffers -----------------------------------
  // All start zeroed; filled by the device reads.
  std::array<std::uint8_t, block::kPresetSlots> FPresetStored{};
  std::array<std::uint8_t, block::kUnitInfoSize> FUnitInfo{};
  std::array<std::uint8_t, block::kSize> FChunkBuffer{};
  std::array<PresetImage, block::kPresetSlots> FPresetImages{};

 private:
  // Calls f(c) for every channel c of ch's link group, in rising order.
  template <typename F>
  void forGroup(int ch, F&& f);
  // Copies one chunk reply (payload byte 0 = chunk k, then at most 50 bytes)
  // to FChunkBuffer bytes 50k.., nothing past its end; returns k.
  int StoreChunk(std::span<const std::uint8_t> payload);
  static constexpr std::size_t kChunkBytes = 50;
  static constexpr int kLastChunk = 16;
  bool sending() const;
  void send(const LCmd& cmd, bool replace);
  void flagCurve(int ch);
  std::uint8_t id() const;

  ParameterBlock block_{};
  ModelHost* host_ = nullptr;
};
