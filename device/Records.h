#pragma once
// The small fixed records that the parameter block holds and that commands
// carry whole. Field order is wire order; every multi-byte field is stored
// low byte first in the parameter block. The structs are laid out without
// padding so that their sizes match the block, but code that moves them in
// and out of byte buffers should go field by field (see the read/write
// helpers below) rather than copy memory.

#include <cstddef>
#include <cstdint>

// One parametric EQ band (6 bytes).
struct PeqBand {
  std::uint16_t gain = 0;    // GainIndex, 120 = 0 dB
  std::uint16_t freq = 0;    // FreqIndex
  std::uint8_t q = 0;        // QIndex
  std::uint8_t type = 0;     // PeqType: 0 Peak ... 8 Allpass 2
  friend bool operator==(const PeqBand&, const PeqBand&) = default;
};
static_assert(sizeof(PeqBand) == 6);

// An output's FIR design (8 bytes).
struct FirSettings {
  std::uint8_t type = 0;       // FirType: 0 bypass, 1 low pass, 2 high pass, 3 band pass, 4 file
  std::uint8_t window = 0;     // FirWindow 0..10
  std::uint16_t lowCut = 0;    // FreqIndex
  std::uint16_t highCut = 0;   // FreqIndex
  std::uint16_t taps = 0;      // type 1..3: tap-count index (256 + 32 x index); type 4: coefficient count
  friend bool operator==(const FirSettings&, const FirSettings&) = default;
};
static_assert(sizeof(FirSettings) == 8);

// An output's crossover and FIR settings (16 bytes).
struct OutputFilterSettings {
  std::uint16_t mode = 0;      // OutputMode: 0 IIR, 1 FIR, 2 IIR + FIR
  std::uint16_t hpFreq = 0;    // high-pass (low cut) FreqIndex
  std::uint16_t lpFreq = 0;    // low-pass (high cut) FreqIndex
  std::uint8_t hpSlope = 0;    // CutSlope, 0 = bypassed
  std::uint8_t lpSlope = 0;    // CutSlope, 0 = bypassed
  FirSettings fir;
  friend bool operator==(const OutputFilterSettings&, const OutputFilterSettings&) = default;
};
static_assert(sizeof(OutputFilterSettings) == 16);

// Compressor or limiter parameters (10 bytes, five 16-bit fields).
struct DynamicsParams {
  std::uint16_t ratio = 0;      // 0..15, 15 = "Limit"
  std::uint16_t attack = 0;     // (value + 1) x 0.1 ms
  std::uint16_t release = 0;    // value + 1 ms
  std::uint16_t knee = 0;       // dB
  std::uint16_t threshold = 0;  // (value - 180) x 0.5 dB
  friend bool operator==(const DynamicsParams&, const DynamicsParams&) = default;
};
static_assert(sizeof(DynamicsParams) == 10);

// Field-by-field conversion between the records and their little-endian
// byte form. `p` must point at sizeof(record) bytes. Reading does not clamp;
// see block::clamped (device/ParameterBlock.h) for values used as indexes.
namespace records {
inline std::uint16_t rd16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline void wr16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline PeqBand readPeqBand(const std::uint8_t* p) {
  return PeqBand{rd16(p), rd16(p + 2), p[4], p[5]};
}
inline void writePeqBand(std::uint8_t* p, const PeqBand& b) {
  wr16(p, b.gain);
  wr16(p + 2, b.freq);
  p[4] = b.q;
  p[5] = b.type;
}

inline FirSettings readFirSettings(const std::uint8_t* p) {
  return FirSettings{p[0], p[1], rd16(p + 2), rd16(p + 4), rd16(p + 6)};
}
inline void writeFirSettings(std::uint8_t* p, const FirSettings& f) {
  p[0] = f.type;
  p[1] = f.window;
  wr16(p + 2, f.lowCut);
  wr16(p + 4, f.highCut);
  wr16(p + 6, f.taps);
}

inline OutputFilterSettings readOutputFilterSettings(const std::uint8_t* p) {
  return OutputFilterSettings{rd16(p), rd16(p + 2), rd16(p + 4), p[6], p[7], readFirSettings(p + 8)};
}
inline void writeOutputFilterSettings(std::uint8_t* p, const OutputFilterSettings& s) {
  wr16(p, s.mode);
  wr16(p + 2, s.hpFreq);
  wr16(p + 4, s.lpFreq);
  p[6] = s.hpSlope;
  p[7] = s.lpSlope;
  writeFirSettings(p + 8, s.fir);
}

inline DynamicsParams readDynamicsParams(const std::uint8_t* p) {
  return DynamicsParams{rd16(p), rd16(p + 2), rd16(p + 4), rd16(p + 6), rd16(p + 8)};
}
inline void writeDynamicsParams(std::uint8_t* p, const DynamicsParams& d) {
  wr16(p, d.ratio);
  wr16(p + 2, d.attack);
  wr16(p + 4, d.release);
  wr16(p + 6, d.knee);
  wr16(p + 8, d.threshold);
}
}  // namespace records
