// What the device does with each command it understands.
#include <algorithm>

#include "tools/emulator/Handlers.h"
#include "tools/emulator/Upload.h"

namespace emu {

namespace {

using Replies = std::vector<LCmd>;

// Every reply is built with 0 as its first constructor argument and only the code given; handlers
// that need a payload fill it in afterwards.
LCmd reply(std::uint8_t code) { return LCmd(0, code); }
// The acknowledgement that every accepted setter returns, as a list holding one reply.
Replies ack() { return {reply(code::kAck)}; }

// A setter whose payload is short or names no such channel: not stored,
// flagged, and acknowledged all the same (the device never stalls the link).
Replies refuse(std::uint32_t* faults) {
  *faults |= kFaultBadPayload;
  // The fault bit is OR-ed into *faults, so bits set earlier for the same command are kept. The
  // pointer is dereferenced without a check, so callers must pass a valid one.
  return ack();
}

// Channel indices: 0 and 1 are the two inputs, 2 through 7 the six outputs, and isChannel accepts
// any of the eight.
bool isInput(int ch) { return ch >= 0 && ch < 2; }
bool isOutput(int ch) { return ch >= 2 && ch < 8; }
bool isChannel(int ch) { return ch >= 0 && ch < 8; }

// Writes a 16-bit field of the channel records of ch's link group.
void storeGroup16(Block& b, int ch, std::size_t inField, std::size_t outField, std::uint16_t v) {
  // groupOf gives a mask over channel indices 0..7, where bit c set means channel c takes the
  // value.
  const std::uint32_t g = groupOf(b, ch);
  // An input's group holds only inputs and an output's group only outputs, so a caller whose side
  // is fixed passes 0 for the unused offset, as onOutputMode and onInputFirBypass do.
  for (int c = 0; c < 8; ++c)
    if (g & (1u << c)) put16(b, block::recordOffset(c) + (c < 2 ? inField : outField), v);
}

template <typename F>
void forGroup(const Block& b, int ch, F&& f) {
  // Walks the same group as storeGroup16 but hands each reached channel index to f, for setters
  // that write several fields per record.
  const std::uint32_t g = groupOf(b, ch);
  for (int c = 0; c < 8; ++c)
    if (g & (1u << c)) f(c);
}

void setBit16(Block& b, std::size_t offset, int bit, bool on) {
  std::uint16_t v = get16(b, offset);
  // A bit of 16 or more gives a zero mask after the cast, so the word is then left unchanged.
  const auto m = static_cast<std::uint16_t>(1u << bit);
  v = on ? static_cast<std::uint16_t>(v | m) : static_cast<std::uint16_t>(v & ~m);
  put16(b, offset, v);
}

// ---- connection ------------------------------------------------------------

Replies onConnect(DeviceState&, const LCmd&, std::uint32_t*) { return {reply(code::kConnect)}; }

// Also serves disconnect and poll through the table below, answering each with a bare
// acknowledgement.
Replies onAck(DeviceState&, const LCmd&, std::uint32_t*) { return ack(); }

Replies onIdentify(DeviceState& s, const LCmd&, std::uint32_t*) {
  LCmd r = reply(code::kIdentify);
  // The identity text is cut to the frame's payload limit; a shorter text goes out whole and an
  // empty one as an empty payload.
  const std::size_t n = std::min(s.identText.size(), frame::kMaxPayload);
  r.Payload().assign(s.identText.begin(), s.identText.begin() + static_cast<std::ptrdiff_t>(n));
  return {r};
}

Replies onLockStatus(DeviceState& s, const LCmd&, std::uint32_t*) {
  LCmd r = reply(code::kLockStatus);
  // Eight zeroed bytes, of which only byte 5 (locked) and byte 6 (lock mode available) are set,
  // each to 0 or 1.
  r.Payload().assign(8, 0);
  r.Payload()[5] = s.locked ? 1 : 0;
  r.Payload()[6] = s.lockModeAvailable ? 1 : 0;
  return {r};
}

Replies onLevels(DeviceState& s, const LCmd&, std::uint32_t*) {
  LCmd r = reply(code::kLevels);
  // The level bytes go out as stored, in whatever count s.levels holds.
  r.Payload().assign(s.levels.begin(), s.levels.end());
  return {r};
}

// ---- setters ---------------------------------------------------------------

Replies onGain(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  // Payload: channel byte, then a little-endian 16-bit gain in bytes 1..2, written to every
  // channel in the channel's link group.
  if (c.Payload().size() < 3 || !isChannel(c.At(0))) return refuse(f);
  storeGroup16(s.params, c.At(0), block::in::kGain, block::out::kGain, c.U16le(1));
  return ack();
}

Replies onPolarity(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  if (c.Payload().size() < 2 || !isChannel(c.At(0))) return refuse(f);
  // Polarity arrives as one byte but fills a 16-bit field, so the field's high byte becomes 0.
  storeGroup16(s.params, c.At(0), block::in::kPolarity, block::out::kPolarity, c.At(1));
  return ack();
}

Replies onDelay(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  if (c.Payload().size() < 3 || !isChannel(c.At(0))) return refuse(f);
  storeGroup16(s.params, c.At(0), block::in::kDelay, block::out::kDelay, c.U16le(1));
  return ack();
}

Replies onMute(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  const int ch = c.At(0);
  // Mute ignores link groups and is kept in one mask word per side: inputs use bits 0..1 and
  // outputs bits 0..5, so channel 3 sets bit 1 of the output word.
  if (c.Payload().size() < 2 || !isChannel(ch)) return refuse(f);
  if (isInput(ch))
    setBit16(s.params, block::kInputMute, ch, c.At(1) != 0);
  else
    setBit16(s.params, block::kOutputMute, ch - 2, c.At(1) != 0);
  return ack();
}

Replies onPeq(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  const int ch = c.At(0);
  const int band = c.At(1);
  // Nine bytes: channel, band, gain (2), frequency (2), Q, type and a bypass flag.
  if (c.Payload().size() < 9 || !isChannel(ch)) return refuse(f);
  // The band limit depends on the side, so a band index valid for an input can be refused for an
  // output.
  if (band >= (isInput(ch) ? block::in::kBands : block::out::kBands)) return refuse(f);
  forGroup(s.params, ch, [&](int g) {
    // Each band takes 6 bytes, so band 3 begins 18 bytes into the record's PEQ area.
    const std::size_t at = block::recordOffset(g) + (g < 2 ? block::in::kPeq : block::out::kPeq) +
                           6 * static_cast<std::size_t>(band);
    put16(s.params, at, c.U16le(2));
    put16(s.params, at + 2, c.U16le(4));
    s.params[at + 4] = c.At(6);
    s.params[at + 5] = c.At(7);
    // Band bypass is one 16-bit mask per channel, laid out two bytes apart from kBandBypass and
    // indexed by channel number, so channel 4's mask lies at kBandBypass + 8.
    setBit16(s.params, block::kBandBypass + 2 * static_cast<std::size_t>(g), band, c.At(8) != 0);
  });
  return ack();
}

Replies onCut(DeviceState& s, const LCmd& c, std::uint32_t* f, std::size_t freqField,
              std::size_t slopeField) {
  const int ch = c.At(0);
  // Only outputs have these filters. Payload: channel, 16-bit frequency, slope byte.
  if (c.Payload().size() < 4 || !isOutput(ch)) return refuse(f);
  forGroup(s.params, ch, [&](int g) {
    put16(s.params, block::recordOffset(g) + freqField, c.U16le(1));
    s.params[block::recordOffset(g) + slopeField] = c.At(3);
  });
  return ack();
}
Replies onHighPass(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  return onCut(s, c, f, block::out::kHpFreq, block::out::kHpSlope);
}
Replies onLowPass(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  return onCut(s, c, f, block::out::kLpFreq, block::out::kLpSlope);
}

Replies onDynamics(DeviceState& s, const LCmd& c, std::uint32_t* f, std::size_t field) {
  const int ch = c.At(0);
  // Eleven bytes: channel, then five 16-bit values. Compressor and limiter share this layout at
  // different record offsets.
  if (c.Payload().size() < 11 || !isOutput(ch)) return refuse(f);
  forGroup(s.params, ch, [&](int g) {
    // Value i comes from payload bytes 1+2i and 2+2i, so the fifth value (i = 4) is read from
    // bytes 9..10 and stored at field + 8.
    for (std::size_t i = 0; i < 5; ++i)
      put16(s.params, block::recordOffset(g) + field + 2 * i, c.U16le(1 + 2 * i));
  });
  return ack();
}
Replies onComp(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  return onDynamics(s, c, f, block::out::kComp);
}
Replies onLimit(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  return onDynamics(s, c, f, block::out::kLimit);
}

Replies onFir(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  const int ch = c.At(0);
  if (c.Payload().size() < 9 || !isOutput(ch)) return refuse(f);
  forGroup(s.params, ch, [&](int g) {
    const std::size_t at = block::recordOffset(g) + block::out::kFir;
    // Eight FIR setting bytes are copied unchanged to every output in the group.
    for (std::size_t i = 0; i < 8; ++i) s.params[at + i] = c.At(1 + i);
  });
  return ack();
}

Replies onOutputMode(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  if (c.Payload().size() < 2 || !isOutput(c.At(0))) return refuse(f);
  // The 0 input offset is never used, because an output's group holds only outputs.
  storeGroup16(s.params, c.At(0), 0, block::out::kMode, c.At(1));
  return ack();
}

Replies onInputFirBypass(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  if (c.Payload().size() < 2 || !isInput(c.At(0))) return refuse(f);
  storeGroup16(s.params, c.At(0), block::in::kFirBypass, 0, c.At(1));
  return ack();
}

Replies onMatrix(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  const int ch = c.At(0);
  if (c.Payload().size() < 2 || !isOutput(ch)) return refuse(f);
  // Routing and mix go to the one output named, not to its link group.
  put16(s.params, block::recordOffset(ch) + block::out::kRoute, c.At(1));
  return ack();
}

Replies onMix(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  const int ch = c.At(0);
  // Byte 1 selects one of two 16-bit mix words two bytes apart; index 1 writes at kMix + 2.
  if (c.Payload().size() < 4 || !isOutput(ch) || c.At(1) > 1) return refuse(f);
  put16(s.params, block::recordOffset(ch) + block::out::kMix + 2 * c.At(1), c.U16le(2));
  return ack();
}

Replies onChannelName(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  const int ch = c.At(0);
  if (c.Payload().size() < 9 || !isChannel(ch)) return refuse(f);
  // Eight name bytes are copied as sent into this channel's record only.
  for (std::size_t i = 0; i < 8; ++i) s.params[block::recordOffset(ch) + i] = c.At(1 + i);
  return ack();
}

Replies onSetLink(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  const int ch = c.At(0);
  if (c.Payload().size() < 2 || !isChannel(ch)) return refuse(f);
  // The single link byte becomes the 16-bit link mask. It stores nothing else, but changes how
  // later grouped setters spread.
  put16(s.params, block::recordOffset(ch) + (isInput(ch) ? block::in::kLink : block::out::kLink),
        c.At(1));
  return ack();
}

Replies onEqBypass(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  const int ch = c.At(0);
  if (c.Payload().size() < 2 || !isChannel(ch)) return refuse(f);
  // Like mute, EQ bypass uses one mask word per side, with output bits counted from channel 2.
  if (isInput(ch))
    setBit16(s.params, block::kInputEqBypass, ch, c.At(1) != 0);
  else
    setBit16(s.params, block::kOutputEqBypass, ch - 2, c.At(1) != 0);
  return ack();
}

Replies onDelayUnit(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  // Any non-empty payload is taken, and only byte 0 is stored.
  if (c.Payload().empty()) return refuse(f);
  put16(s.params, block::kDelayUnit, c.At(0));
  return ack();
}

Replies onIoMode(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  // Byte 0 picks the side (0 input, 1 output); any higher value is refused.
  if (c.Payload().size() < 2 || c.At(0) > 1) return refuse(f);
  put16(s.params, c.At(0) == 0 ? block::kInputMode : block::kOutputMode, c.At(1));
  return ack();
}

Replies onSource(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  // Byte 0 is a bit index into the 16-bit source mask, hence the limit of 15.
  if (c.Payload().size() < 2 || c.At(0) > 15) return refuse(f);
  setBit16(s.params, block::kSourceMask, c.At(0), c.At(1) != 0);
  return ack();
}

Replies onWorkMode(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  if (c.Payload().size() < 3) return refuse(f);
  // The three bytes are stored without range checks.
  put16(s.params, block::kTestSource, c.At(0));
  s.params[block::kTestSine] = c.At(1);
  s.params[block::kTestLevel] = c.At(2);
  return ack();
}

Replies onCopyChannel(DeviceState& s, const LCmd& c, std::uint32_t* f) {
  const int from = c.At(0);
  const int to = c.At(1);
  // Copies stay within one side, because input and output records differ in layout.
  if (c.Payload().size() < 2 || !isChannel(from) || !isChannel(to) || isInput(from) != isInput(to))
    return refuse(f);
  // A copy onto itself would change nothing, so it is acknowledged at once.
  if (from == to) return ack();
  // Processing settings only: not the name, routing, mix gains or link mask.
  const std::size_t first = isInput(from) ? block::in::kPeq : block::out::kMode;
  const std::size_t last = isInput(from) ? block::in::kLink : block::out::kLink;
  // Reading from a snapshot means that a destination group containing the source still gives every
  // member the source's original settings.
  const Block src = s.params;
  const std::size_t eqMask = isInput(from) ? block::kInputEqBypass : block::kOutputEqBypass;
  const int fromBit = isInput(from) ? from : from - 2;
  // The source's EQ bypass bit is read once, before the loop rewrites the mask.
  const bool eqBypassed = (get16(src, eqMask) >> fromBit) & 1;
  forGroup(s.params, to, [&](int g) {
    std::copy(src.begin() + static_cast<std::ptrdiff_t>(block::recordOffset(from) + first),
              src.begin() + static_cast<std::ptrdiff_t>(block::recordOffset(from) + last),
              s.params.begin() + static_cast<std::ptrdiff_t>(block::recordOffset(g) + first));
    // Per-band bypass masks sit outside the records, so they are copied separately for each group
    // member.
    put16(s.params, block::kBandBypass + 2 * static_cast<std::size_t>(g),
          get16(src, block::kBandBypass + 2 * static_cast<std::size_t>(from)));
    setBit16(s.params, eqMask, g < 2 ? g : g - 2, eqBypassed);
  });
  return ack();
}

}  // namespace

void installDefaultHandlers(std::array<Handler, 256>& t) {
  // Slots not assigned here keep whatever t already held.
  t[code::kConnect] = onConnect;
  t[code::kDisconnect] = onAck;
  t[code::kPoll] = onAck;
  t[code::kIdentify] = onIdentify;
  t[code::kLockStatus] = onLockStatus;
  t[code::kLevels] = onLevels;
  t[code::kGain] = onGain;
  t[code::kPolarity] = onPolarity;
  t[code::kDelay] = onDelay;
  t[code::kMute] = onMute;
  t[code::kPeq] = onPeq;
  t[code::kHighPass] = onHighPass;
  t[code::kLowPass] = onLowPass;
  t[code::kComp] = onComp;
  t[code::kLimit] = onLimit;
  t[code::kFir] = onFir;
  t[code::kSetOutputMode] = onOutputMode;
  t[code::kSetInputFirBypass] = onInputFirBypass;
  t[code::kMatrix] = onMatrix;
  t[code::kMix] = onMix;
  t[code::kChannelName] = onChannelName;
  t[code::kSetLink] = onSetLink;
  t[code::kSetEqBypass] = onEqBypass;
  t[code::kDelayUnit] = onDelayUnit;
  t[code::kSetIoMode] = onIoMode;
  t[code::kSetSource] = onSource;
  t[code::kWorkMode] = onWorkMode;
  t[code::kCopyChannel] = onCopyChannel;
  // installPresetHandlers wraps any handler already in the MCS_EXT_FIR slot, so it must run after
  // whatever fills that slot.
  installUploadHandlers(t);
  installPresetHandlers(t);
  installLockHandlers(t);
}

}  // namespace emu
