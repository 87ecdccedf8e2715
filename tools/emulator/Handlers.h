#pragma once
// The emulator's command table: one handler per command code.
#include <array>

#include "tools/emulator/Emulator.h"

namespace emu {

// Fills the table with the commands the emulator answers: the connection
// commands (connect, disconnect, poll, identification, lock status), the
// level report and the parameter setters.
void installDefaultHandlers(std::array<Handler, 256>& table);

// Store, recall, factory reset, preset chunks, EEPROM, whole-unit download
// blocks and MCU reset (Presets.cpp).
void installPresetHandlers(std::array<Handler, 256>& table);

// Lock (stores the password, locks on mode 1) and password submit (Lock.cpp).
void installLockHandlers(std::array<Handler, 256>& table);

// Little-endian access to the parameter block; out-of-range offsets read 0
// and write nothing.
std::uint16_t get16(const Block& b, std::size_t offset);
void put16(Block& b, std::size_t offset, std::uint16_t v);

// The channels (ChannelIndex 0..7) that a grouped setter on ch reaches, as a
// bit mask over channel indices, following the link masks in the block.
std::uint32_t groupOf(const Block& b, int ch);

}  // namespace emu
