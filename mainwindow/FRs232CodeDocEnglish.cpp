/*
 * Builds the English RS-232 protocol window by handing LCodeTableWindow a content record: caption,
 * close-button text, size, an HTML heading and ten sections of three-column tables. Content is
 * static and builds the record afresh on each call. The first two sections describe the frame
 * layout and conventions; the rest list command codes with their data bytes and replies.
 */
#include "mainwindow/FRs232CodeDocEnglish.h"

// Content() can run before the base class exists because it is static and reads no member.
TfmRs232CodeEnglish::TfmRs232CodeEnglish(QWidget* parent) : LCodeTableWindow(Content(), parent) {
  setObjectName("fmRs232CodeEnglish");
}

// The frame example in section 2 holds together: length 01 means n = 0, so the end bytes sit at 6
// and 7 and the check byte at 8. XOR-ing the bytes 10 02 00 01 01 12 10 03 in turn gives 12, 12,
// 13, 12, 00, 10, 13, the check byte 13.
CodeTableContent TfmRs232CodeEnglish::Content() {
  // Column headings shared by the command tables of sections 3 to 10; sections 1 and 2 use
  // Byte/Field/Content.
  const std::array<QString, 3> cmd{"Code", "Command", "Data bytes after the code; reply"};
  CodeTableContent c;
  c.caption = "RS232 Protocal Code";
  c.closeCaption = "Close";
  c.size = {754, 662};
  // Rich text: inline spans set the title and note font sizes.
  c.heading =
      "<span style='font-size:15px; font-weight:bold'>RS-232 control protocol"
      "</span><br><span style='font-size:11px'>All numbers are hexadecimal; each command and "
      "each reply travels as one frame.</span>";
  c.pictureTops = {72, 208, 363, 508, 648, 792, 940, 1145, 1294, 1427};
  // Each section is a title, three column headings and rows of three strings. A row with an empty
  // first cell is a note under the row above, not a code or byte. The data limit of 254 follows
  // from the single length byte holding n + 1, at most 255.
  c.sections = {{
      {"1. Serial port and frame",
       {"Byte", "Field", "Content"},
       {
           {"", "Serial port", "115200 baud, 8 data bits, no parity, 1 stop bit, no flow control"},
           {"0, 1", "Start", "10 02"},
           {"2", "Source address", "00 in a command (the PC); the device ID in a reply"},
           {"3", "Destination address", "the device ID (1 to 250, default 01) in a command; 00 in a reply"},
           {"4", "Length", "n + 1: the code byte and the n data bytes"},
       }},
      {"2. Frame (continued) and conventions",
       {"Byte", "Field", "Content"},
       {
           {"5", "Code", "the command or reply code (tables below)"},
           {"6 ..", "Data", "n data bytes, at most 254"},
           {"6 + n", "End", "10 03"},
           {"8 + n", "Check byte", "XOR of every byte before it"},
           {"", "No byte stuffing", "a data byte 10 is sent as it is; the length byte marks the end"},
           {"", "Abbreviations", "ch = channel: 00 InA, 01 InB, 02 to 07 Out1 to Out6; LE16 = 16-bit value, "
                                 "low byte first; F32BE = 32-bit float, high byte first"},
           {"", "Example", "poll device 01: 10 02 00 01 01 12 10 03 13"},
       }},
      {"3. Connection and status",
       cmd,
       {
           {"10", "Connect", "none; the reply 10 carries no data"},
           {"11", "Disconnect", "none"},
           {"12", "Poll", "none; answered by 01"},
           {"13", "Identify", "none; reply: identification text (model and firmware version)"},
           {"2C", "Lock status", "none; reply: lock status bytes"},
           {"01", "Acknowledge (reply)", "the device's acknowledgement, no data"},
           {"04", "Restart", "none; the device restarts"},
       }},
      {"4. Presets",
       cmd,
       {
           {"14", "Current preset", "none; reply: byte 0 = number of the preset in use"},
           {"20", "Recall preset", "preset number (1 to 20); answered by 01"},
           {"21", "Store preset", "preset number (1 to 20); answered by 01"},
           {"22", "Preset table", "none; reply: 20 bytes, FF = the slot holds a preset"},
           {"23", "Factory reset", "none; answered by 01"},
           {"26", "Preset name", "14 name bytes, padded with blanks"},
           {"29", "Read preset name", "preset number; reply: the preset's name"},
       }},
      {"5. Reading the device",
       cmd,
       {
           {"27", "Read parameters", "chunk number k; reply 24: chunk k, 50 bytes of the parameter block"},
           {"24", "Select preset", "preset number; answered by 01"},
           {"28", "Read stored preset", "chunk number k; reply 28: chunk k of the selected preset"},
           {"40", "Levels", "none; reply: level meters, gain reduction and DSP load"},
           {"56", "Read FIR page", "preset, page (LE16); reply: preset, page (high byte first), "
                                   "13 coefficients (32-bit floats, low byte first)"},
           {"19", "Read EEPROM", "address (LE16), byte count; reply 19: the bytes read"},
       }},
      {"6. Gain, mute, polarity, delay and routing",
       cmd,
       {
           {"34", "Gain", "ch, gain code (LE16; 0118 = 0 dB, range -60 to +12 dB)"},
           {"35", "Mute", "ch, 01 muted, 00 not muted"},
           {"36", "Polarity", "ch, 00 normal or 01 inverted"},
           {"38", "Delay", "ch, delay in samples at 48 kHz (LE16, 0 to 32640)"},
           {"15", "Delay unit", "00 ms, 01 m, 02 ft (display only)"},
           {"3A", "Routing", "output ch, mask: bit 0 InA, bit 1 InB"},
           {"41", "Mix gain", "output ch, input (00 InA, 01 InB), mix gain code (LE16, -60 to 0 dB)"},
       }},
      {"7. Filters",
       cmd,
       {
           {"33", "PEQ band", "ch, band, gain index (LE16), frequency index (LE16), Q index, type, "
                              "bypass (00 or 01)"},
           {"", "gain index", "dB x 10 + 120 (-12 to +12 dB)"},
           {"", "frequency index", "0 to 300: 1000 x 2^((index - 170) / 30) Hz"},
           {"", "Q index", "0 to 100: Q from 0.4 to 128"},
           {"", "type", "0 Peak, 1 Low Shelf, 2 High Shelf, 3 LP -6dB, 4 LP -12dB, 5 HP -6dB, "
                        "6 HP -12dB, 7 Allpass 1, 8 Allpass 2"},
           {"32", "High pass (low cut)", "ch, frequency index (LE16), slope"},
           {"31", "Low pass (high cut)", "ch, frequency index (LE16), slope"},
           {"", "slope", "0 bypassed; 1 to 20: BW -6, BL -6, BW -12, BL -12, LR -12, BW -18, BL -18, "
                         "BW -24, BL -24, LR -24, BW -30, BL -30, BW -36, BL -36, LR -36, BW -42, "
                         "BL -42, BW -48, BL -48, LR -48"},
           {"3C", "EQ bypass", "ch, 00 or 01 (the whole EQ)"},
       }},
      {"8. Compressor and limiter",
       cmd,
       {
           {"30", "Compressor", "ch, ratio, attack, release, knee, threshold (five LE16 values)"},
           {"3F", "Limiter", "ch, ratio, attack, release, knee, threshold (five LE16 values)"},
           {"", "ratio", "index 0 to 15 (15 = Limit)"},
           {"", "attack", "(value + 1) x 0.1 ms"},
           {"", "release", "value + 1 ms"},
           {"", "knee, threshold", "knee in dB; threshold (value - 180) x 0.5 dB"},
       }},
      {"9. FIR filters and modes",
       cmd,
       {
           {"4B", "FIR design", "output ch, type (0 bypass, 1 low pass, 2 high pass, 3 band pass, "
                                "4 from a file), window, low-cut and high-cut frequency index "
                                "(LE16 each), taps (LE16; designed: index, taps = 256 + 32 x index)"},
           {"4C", "Output mode", "output ch, 00 IIR, 01 FIR, 02 IIR + FIR"},
           {"4D", "Input/output mode", "00 inputs or 01 outputs, 00 analogue or 01 AES/EBU"},
           {"4F", "Input FIR bypass", "input ch, 00 or 01"},
           {"5B", "Source", "source bit, 00 or 01"},
       }},
      {"10. Further commands",
       cmd,
       {
           {"4E", "FIR coefficients", "ch, block b, taps (LE16), up to 12 coefficients "
                                      "(F32BE) from coefficient 12 x b on"},
           {"5A", "FIR into a preset", "preset, ch, block b, taps (LE16), up to 12 coefficients (F32BE)"},
           {"58", "Erase FIR sector", "sector number (LE16; 4 KB sectors)"},
           {"59", "Operation done (reply)", "byte 0 = 01: a running download has ended"},
           {"39", "Test signal", "source (0 analogue input, 1 pink noise, 2 white noise, 3 sine), "
                                 "sine frequency index (0 to 30), level"},
           {"3B", "Channel link", "ch, link mask"},
           {"3D", "Channel name", "ch, 8 name bytes"},
           {"2A", "Copy channel", "source ch, destination ch"},
           {"2D", "Unlock", "00, 4 password characters; reply 2D: 00, verdict"},
           {"2F", "Lock", "4 password characters, mode"},
           {"1A", "Write EEPROM", "address (LE16), byte count n, n data bytes"},
           {"25", "Preset download", "block number, preset index (0 to 19), up to 50 data bytes; "
                                     "each block is answered by 25"},
       }},
  }};
  // Worked values from the tables: frequency index 170 is 1000 Hz, 200 is 2000 Hz, and 0 and 300
  // are about 19.7 Hz and 20.2 kHz. Gain index 120 is 0 dB. Delay 32640 samples at 48 kHz is 680
  // ms. FIR index 8 gives 512 taps. Threshold value 180 is 0 dB. FIR block 2 starts at coefficient
  // 24.
  return c;
}
