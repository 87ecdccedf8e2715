/*
 * Supplies the factory-default parameter block and repairs blocks decoded from outside.
 * makeDefaults starts from an all-zero block and fills the preset name, then each input's and
 * output's name, PEQ bands, gains, routing, filters and dynamics. defaults() builds it once, on
 * the first call, in a function-local static and returns that same object afterwards. The clamped
 * overloads bring each record's index fields into range through the Encodings.h helpers.
 * clampDecoded applies them, and the link-mask reduction, to every record of a block and reports
 * whether any byte changed.
 */
#include "device/ParameterBlock.h"

#include <algorithm>
#include <cstring>

#include "device/Encodings.h"

namespace block {
namespace {

template <std::size_t N>
void putText(std::array<std::uint8_t, N>& field, const char* text, std::uint8_t pad) {
  // The field is filled with the pad and then the text is copied over it, with no terminator; a
  // longer text is cut to N bytes. For example "InA" in an 8-byte name gives the three letters
  // followed by five zero bytes, while the 14 letters of "Default Preset" exactly fill the 14-byte
  // preset name, leaving no pad.
  field.fill(pad);
  std::memcpy(field.data(), text, std::min(N, std::strlen(text)));
}

ParameterBlock makeDefaults() {
  ParameterBlock b{};  // every byte zero: masks, test generator, units, modes
  b.head = 0;
  putText(b.presetName, "Default Preset", ' ');

  static constexpr std::uint16_t kInputFreqs[kInputBands] = {1,   25,  49,  71,  93,  118, 140,
                                                             161, 184, 206, 230, 251, 270, 290};
  static constexpr const char* kInputNames[kInputCount] = {"InA", "InB"};
  for (int i = 0; i < kInputCount; ++i) {
    InputChannelRecord& r = b.inputs[static_cast<std::size_t>(i)];
    putText(r.name, kInputNames[i], 0);
    for (int k = 0; k < kInputBands; ++k)
      r.peq[static_cast<std::size_t>(k)] = PeqBand{120, kInputFreqs[k], 35, 0};
    r.firTaps = 512;
    r.firBypass = 1;
    r.gain = 280;
    r.polarity = 0;
    r.delay = 0;
    // Each input is linked only to itself: InA gets 0x0001 and InB 0x0002.
    r.linkMask = static_cast<std::uint16_t>(1u << i);
  }

  static constexpr std::uint16_t kOutputFreqs[kOutputBands] = {41, 85, 131, 174, 218, 260};
  static constexpr const char* kOutputNames[kOutputCount] = {"Out1", "Out2", "Out3",
                                                             "Out4", "Out5", "Out6"};
  for (int n = 0; n < kOutputCount; ++n) {
    OutputChannelRecord& r = b.outputs[static_cast<std::size_t>(n)];
    putText(r.name, kOutputNames[n], 0);
    r.routeMask = (n % 2 == 0) ? 0x0001 : 0x0002;  // Out1/3/5 from InA, Out2/4/6 from InB
    r.mixGain = {280, 280};
    // FIR type 0 is not a designed type, so its taps value 512 is a coefficient count, and
    // clamped(FirSettings) leaves it unchanged.
    r.filter = OutputFilterSettings{2, 0, 300, 0, 0, FirSettings{0, 6, 110, 300, 512}};
    for (int k = 0; k < kOutputBands; ++k)
      r.peq[static_cast<std::size_t>(k)] = PeqBand{120, kOutputFreqs[k], 25, 0};
    r.compressor = DynamicsParams{0, 499, 499, 0, 220};
    r.limiter = DynamicsParams{15, 499, 499, 0, 220};
    r.gain = 280;
    r.polarity = 0;
    r.delay = 0;
    // For n = 0..5 this gives 0x01..0x20, all inside kOutputLinkBits, so clampDecoded leaves the
    // defaults unchanged.
    r.linkMask = static_cast<std::uint16_t>(1u << n);
  }
  return b;
}

// Narrows a clamped int back into the field's own type.
template <typename T>
T to(int v) {
  return static_cast<T>(v);
}

template <typename T>
void clampField(T& v, int (*clamp)(int), bool& changed) {
  // The clamp helper works on int; the result is narrowed back to T and compared with the stored
  // value. changed is only ever set, never reset, so one flag can collect the results of many
  // calls.
  const T c = to<T>(clamp(v));
  if (c != v) {
    v = c;
    changed = true;
  }
}

}  // namespace

const ParameterBlock& defaults() {
  static const ParameterBlock kDefaults = makeDefaults();
  return kDefaults;
}

PeqBand clamped(PeqBand band) {
  band.q = to<std::uint8_t>(ClampQIndex(band.q));
  band.type = to<std::uint8_t>(ClampPeqType(band.type));
  return band;
}

FirSettings clamped(FirSettings fir) {
  fir.type = to<std::uint8_t>(ClampFirType(fir.type));
  fir.window = to<std::uint8_t>(ClampFirWindow(fir.window));
  // The taps field is read by type: with type 2, taps 30 goes through ClampFirTapIndex (0..24) and
  // becomes 24; with type 4, taps 3000 goes through ClampFirTaps and becomes 2048.
  const bool designed = fir.type >= 1 && fir.type <= 3;
  fir.taps = to<std::uint16_t>(designed ? ClampFirTapIndex(fir.taps) : ClampFirTaps(fir.taps));
  return fir;
}

OutputFilterSettings clamped(OutputFilterSettings f) {
  f.mode = to<std::uint16_t>(ClampOutputMode(f.mode));
  f.hpSlope = to<std::uint8_t>(ClampCutSlope(f.hpSlope));
  f.lpSlope = to<std::uint8_t>(ClampCutSlope(f.lpSlope));
  f.fir = clamped(f.fir);
  return f;
}

DynamicsParams clamped(DynamicsParams d) {
  d.ratio = to<std::uint16_t>(ClampRatioIndex(d.ratio));
  return d;
}

std::uint16_t linkBitsOf(int ch, std::uint16_t mask) {
  // Example: input mask 0x00FF becomes 0x0003, and output mask 0xFFFF becomes 0x003F.
  if (isInput(ch)) return mask & kInputLinkBits;
  if (isOutput(ch)) return mask & kOutputLinkBits;
  return 0;
}

bool clampDecoded(ParameterBlock& b) {
  bool changed = false;
  // A generic lambda, so it serves every record type that has a clamped overload; it tests !(==)
  // because the records default only operator==.
  auto apply = [&changed](auto& field) {
    const auto c = clamped(field);
    if (!(c == field)) {
      field = c;
      changed = true;
    }
  };
  for (int i = 0; i < kInputCount; ++i) {
    InputChannelRecord& r = b.inputs[static_cast<std::size_t>(i)];
    for (PeqBand& p : r.peq) apply(p);
    // An input's firTaps is always treated as a coefficient count, never as a length index.
    clampField(r.firTaps, ClampFirTaps, changed);
    const std::uint16_t link = linkBitsOf(i, r.linkMask);
    changed = changed || link != r.linkMask;
    r.linkMask = link;
  }
  for (int n = 0; n < kOutputCount; ++n) {
    OutputChannelRecord& r = b.outputs[static_cast<std::size_t>(n)];
    // clamped(OutputFilterSettings) also clamps the nested FirSettings.
    apply(r.filter);
    for (PeqBand& p : r.peq) apply(p);
    apply(r.compressor);
    apply(r.limiter);
    // linkBitsOf takes a channel number, not a record index: passing n would treat Out1 and Out2
    // as inputs and keep only two bits.
    const std::uint16_t link = linkBitsOf(n + kInputCount, r.linkMask);
    changed = changed || link != r.linkMask;
    r.linkMask = link;
  }
  clampField(b.testSource, ClampTestSource, changed);
  clampField(b.testSineFreq, ClampTestSineIndex, changed);
  clampField(b.delayUnit, ClampDelayUnit, changed);
  return changed;
}

}  // namespace block
