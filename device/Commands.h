#pragma once
// The device's command codes and the classes that build each command.
// Every class only sets its code and appends its payload; framing is
// LCmd::BuildFrame's job. Unless a class says otherwise, 16-bit values go
// low byte first.

#include <cstdint>
#include <span>

#include "device/LCmd.h"
#include "device/Records.h"

// ---- Codes sent or received through CM_MCS_CMD -------------------------
inline constexpr std::uint8_t MCS_ACK = 0x01;
inline constexpr std::uint8_t MCS_CONNECT = 0x10;
inline constexpr std::uint8_t MCS_DISCONNECT = 0x11;
inline constexpr std::uint8_t MCS_POLL = 0x12;
inline constexpr std::uint8_t MCS_IDENTIFY = 0x13;
inline constexpr std::uint8_t MCS_CURRENT_PRESET = 0x14;
inline constexpr std::uint8_t MCS_RECALL_PRESET = 0x20;
inline constexpr std::uint8_t MCS_STORE_PRESET = 0x21;
inline constexpr std::uint8_t MCS_PRESET_TABLE = 0x22;
inline constexpr std::uint8_t MCS_FACTORY_RESET = 0x23;
inline constexpr std::uint8_t MCS_SELECT_PRESET = 0x24;  // to the device
inline constexpr std::uint8_t MCS_PARAM_CHUNK = 0x24;    // from the device: one 50-byte chunk
inline constexpr std::uint8_t MCS_GET_PARAM_CHUNK = 0x27;
inline constexpr std::uint8_t MCS_PRESET_CHUNK = 0x28;
inline constexpr std::uint8_t MCS_PRESET_NAME = 0x29;
inline constexpr std::uint8_t MCS_COPY_CHANNEL = 0x2A;
inline constexpr std::uint8_t MCS_LOCK_STATUS = 0x2C;
inline constexpr std::uint8_t MCS_SET_LINK = 0x3B;
inline constexpr std::uint8_t MCS_SET_EQ_BYPASS = 0x3C;
inline constexpr std::uint8_t MCS_LEVELS = 0x40;
inline constexpr std::uint8_t MCS_SET_OUTPUT_MODE = 0x4C;
inline constexpr std::uint8_t MCS_SET_IO_MODE = 0x4D;
inline constexpr std::uint8_t MCS_SET_INPUT_FIR_BYPASS = 0x4F;
inline constexpr std::uint8_t MCS_FIR_PAGE = 0x56;
inline constexpr std::uint8_t MCS_ERASE_FIR_SECTOR = 0x58;
inline constexpr std::uint8_t MCS_OPERATION_DONE = 0x59;
inline constexpr std::uint8_t MCS_SET_SOURCE = 0x5B;

// ---- Codes of the commands with a class of their own --------------------
// (0x19, 0x25 and 0x2D are also the codes of the device's answers to them.)
inline constexpr std::uint8_t MCS_MCU_RESET = 0x04;
inline constexpr std::uint8_t MCS_DELAYUNIT = 0x15;
inline constexpr std::uint8_t MCS_READ_EEPROM = 0x19;
inline constexpr std::uint8_t MCS_WRITE_EEPROM = 0x1A;
inline constexpr std::uint8_t MCS_DOWNLOAD = 0x25;
inline constexpr std::uint8_t MCS_PRESETNAME = 0x26;
inline constexpr std::uint8_t MCS_PASS_SUBMIT = 0x2D;
inline constexpr std::uint8_t MCS_SET_LOCK = 0x2F;
inline constexpr std::uint8_t MCS_COMP = 0x30;
inline constexpr std::uint8_t MCS_LOW_PASS = 0x31;
inline constexpr std::uint8_t MCS_HIGH_PASS = 0x32;
inline constexpr std::uint8_t MCS_PEQ = 0x33;
inline constexpr std::uint8_t MCS_GAIN = 0x34;
inline constexpr std::uint8_t MCS_MUTE = 0x35;
inline constexpr std::uint8_t MCS_POLARITY = 0x36;
inline constexpr std::uint8_t MCS_DELAY = 0x38;
inline constexpr std::uint8_t MCS_WORK_MODE = 0x39;
inline constexpr std::uint8_t MCS_MATRIX = 0x3A;
inline constexpr std::uint8_t MCS_CHANNEL_NAME = 0x3D;
inline constexpr std::uint8_t MCS_LIMIT = 0x3F;
inline constexpr std::uint8_t MCS_MIX = 0x41;
inline constexpr std::uint8_t MCS_FIR = 0x4B;
inline constexpr std::uint8_t MCS_EXT_FIR = 0x4E;
inline constexpr std::uint8_t MCS_FIR_EXT_EEPROM = 0x5A;

// Fixed sizes of the commands' fields.
inline constexpr std::size_t kPresetNameBytes = 14;
inline constexpr std::size_t kChannelNameBytes = 8;
inline constexpr std::size_t kPasswordBytes = 4;
inline constexpr std::size_t kFirBlockCoefficients = 12;
inline constexpr std::size_t kDownloadBlockBytes = 50;

// Number of coefficients an FIR block b of a `taps`-coefficient filter
// carries: 12 while the block ends before the last coefficient, else what is
// left (0 when the block starts past the end).
int FirBlockCoefficientCount(int block, int taps);

// Any code with 0 to 3 payload bytes.
class CM_MCS_CMD : public LCmd {
 public:
  CM_MCS_CMD(std::uint8_t id, std::uint8_t code);
  CM_MCS_CMD(std::uint8_t id, std::uint8_t code, std::uint8_t b1);
  CM_MCS_CMD(std::uint8_t id, std::uint8_t code, std::uint8_t b1, std::uint8_t b2);
  CM_MCS_CMD(std::uint8_t id, std::uint8_t code, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3);
};

// Restarts the device; no payload.
class CM_MCS_MCU_RESET : public LCmd {
 public:
  explicit CM_MCS_MCU_RESET(std::uint8_t id);
};

// Delay display unit: 0 ms, 1 m, 2 ft.
class CM_MCS_DELAYUNIT : public LCmd {
 public:
  CM_MCS_DELAYUNIT(std::uint8_t id, std::uint8_t unit);
};

// Reads `count` EEPROM bytes from `address`.
class CM_MCS_READ_EEPROM : public LCmd {
 public:
  CM_MCS_READ_EEPROM(std::uint8_t id, std::uint16_t address, std::uint8_t count);
};

// Writes `count` bytes at `address`: address (LE16), count, then the bytes.
// Data shorter than `count` is padded with zero bytes; `count` is capped so
// that the payload fits one frame.
class CM_MCS_WRITE_EEPROM : public LCmd {
 public:
  CM_MCS_WRITE_EEPROM(std::uint8_t id, std::uint16_t address, std::uint8_t count,
                      std::span<const std::uint8_t> data);
};

// One block of a stored preset's image: block number, 0-based preset index,
// then the data bytes (capped so that the payload fits one frame).
class CM_MCS_DOWNLOAD : public LCmd {
 public:
  CM_MCS_DOWNLOAD(std::uint8_t id, std::uint8_t block, std::uint8_t presetIndex,
                  std::span<const std::uint8_t> data);
};

// The 14 name bytes of the preset about to be stored, copied whole (NUL
// bytes included); a shorter name is padded with blanks.
class CM_MCS_PRESETNAME : public LCmd {
 public:
  CM_MCS_PRESETNAME(std::uint8_t id, std::span<const std::uint8_t> name);
};

// Unlock attempt: 0 (the device lock), then 4 password characters.
class CM_MCS_PASS_SUBMIT : public LCmd {
 public:
  CM_MCS_PASS_SUBMIT(std::uint8_t id, std::span<const std::uint8_t> password);
};

// Sets the lock: 4 password characters, then the mode.
class CM_MCS_SET_LOCK : public LCmd {
 public:
  CM_MCS_SET_LOCK(std::uint8_t id, std::span<const std::uint8_t> password, std::uint8_t mode);
};

// Compressor of output ch: ch, then the five 16-bit fields in record order.
class CM_MCS_COMP : public LCmd {
 public:
  CM_MCS_COMP(std::uint8_t id, std::uint8_t ch, const DynamicsParams& params);
};

// Low-pass (high cut) of output ch: ch, FreqIndex (LE16), CutSlope.
class CM_MCS_LOW_PASS : public LCmd {
 public:
  CM_MCS_LOW_PASS(std::uint8_t id, std::uint8_t ch, std::uint16_t freqIndex, std::uint8_t slope);
};

// High-pass (low cut) of output ch: ch, FreqIndex (LE16), CutSlope.
class CM_MCS_HIGH_PASS : public LCmd {
 public:
  CM_MCS_HIGH_PASS(std::uint8_t id, std::uint8_t ch, std::uint16_t freqIndex, std::uint8_t slope);
};

// One PEQ band: ch, band, GainIndex (LE16), FreqIndex (LE16), QIndex,
// PeqType, bypass.
class CM_MCS_PEQ : public LCmd {
 public:
  CM_MCS_PEQ(std::uint8_t id, std::uint8_t ch, std::uint8_t band, const PeqBand& peq,
             std::uint8_t bypass);
};

// Channel gain: ch, GainScale (LE16).
class CM_MCS_GAIN : public LCmd {
 public:
  CM_MCS_GAIN(std::uint8_t id, std::uint8_t ch, std::uint16_t gain);
};

// Mute: ch, on.
class CM_MCS_MUTE : public LCmd {
 public:
  CM_MCS_MUTE(std::uint8_t id, std::uint8_t ch, std::uint8_t on);
};

// Polarity: ch, 1 when `inverted` is nonzero, else 0.
class CM_MCS_POLARITY : public LCmd {
 public:
  CM_MCS_POLARITY(std::uint8_t id, std::uint8_t ch, std::uint8_t inverted);
};

// Delay: ch, samples at 48 kHz (LE16).
class CM_MCS_DELAY : public LCmd {
 public:
  CM_MCS_DELAY(std::uint8_t id, std::uint8_t ch, std::uint16_t samples);
};

// Test generator: source, sine frequency index, level.
class CM_MCS_WORK_MODE : public LCmd {
 public:
  CM_MCS_WORK_MODE(std::uint8_t id, std::uint8_t source, std::uint8_t sineIndex, std::uint8_t level);
};

// Routing of output ch: ch, route mask (bit 0 InA, bit 1 InB).
class CM_MCS_MATRIX : public LCmd {
 public:
  CM_MCS_MATRIX(std::uint8_t id, std::uint8_t ch, std::uint8_t routeMask);
};

// Channel name: ch, then 8 name bytes copied whole; a shorter name is padded
// with NUL bytes.
class CM_MCS_CHANNEL_NAME : public LCmd {
 public:
  CM_MCS_CHANNEL_NAME(std::uint8_t id, std::uint8_t ch, std::span<const std::uint8_t> name);
};

// Limiter of output ch: ch, then the five 16-bit fields in record order.
class CM_MCS_LIMIT : public LCmd {
 public:
  CM_MCS_LIMIT(std::uint8_t id, std::uint8_t ch, const DynamicsParams& params);
};

// Mix gain of input `input` (0 InA, 1 InB) into output ch: ch, input,
// MixGainCode (LE16).
class CM_MCS_MIX : public LCmd {
 public:
  CM_MCS_MIX(std::uint8_t id, std::uint8_t ch, std::uint8_t input, std::uint16_t code);
};

// FIR design of output ch: ch, type, window, low cut (LE16), high cut (LE16),
// taps (LE16).
class CM_MCS_FIR : public LCmd {
 public:
  CM_MCS_FIR(std::uint8_t id, std::uint8_t ch, const FirSettings& fir);
};

// One block of FIR coefficients for the running filter: ch, block b, taps
// (LE16), then FirBlockCoefficientCount(b, taps) coefficients as 32-bit
// floats, most significant byte first. `coeffs` starts at the block's first
// coefficient (coefficient 12 x b of the channel); coefficients past its end
// are sent as 0.
class CM_MCS_EXT_FIR : public LCmd {
 public:
  CM_MCS_EXT_FIR(std::uint8_t id, std::uint8_t ch, std::uint8_t block, std::uint16_t taps,
                 std::span<const float> coeffs);
};

// The same block for a stored preset's FIR memory: preset, ch, block b,
// taps (LE16), then the coefficients as for CM_MCS_EXT_FIR.
class CM_MCS_FIR_EXT_EEPROM : public LCmd {
 public:
  CM_MCS_FIR_EXT_EEPROM(std::uint8_t id, std::uint8_t preset, std::uint8_t ch, std::uint8_t block,
                        std::uint16_t taps, std::span<const float> coeffs);
};
