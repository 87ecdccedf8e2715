#pragma once
// The rows of the preset store and recall lists.
//
// Each row is a text of exactly 25 characters: 5 blanks, the preset label
// ("U01".."U20", "F00" for the factory preset), "=", 2 blanks and the
// 14-character name. The list shows the first 8 characters as the number
// column ("     U07") and the last 16 as the name column ("  Default Preset").
// The store list has 20 rows (row i = user preset i + 1); the recall list has
// 21 (row 0 = the factory preset, row i = user preset i). Every name starts as
// "Default Preset".
//
// Names are 14 bytes of the fixed 8-bit code page, padded with blanks. A name
// given from outside (a device reply, a typed text) is taken up to its first
// NUL, control bytes become blanks, and it is cut or padded to 14 bytes, so a
// row is always 25 characters and one row never spills into another.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// "F00" for preset 0 (the factory preset), "U01".."U20" for the user presets:
// the preset number as the lists and the main window's read-out show it
// (names::PresetNumberText; anything outside 0..20 reads as F00).
std::string PresetLabel(int preset);

class PresetRows {
 public:
  enum class Kind { Store, Recall };
  static constexpr int kNameWidth = 14;
  static constexpr int kRowWidth = 25;
  static constexpr int kNameOffset = 11;  // blanks, label, "=", blanks
  static constexpr int kKeyWidth = 8;     // the number column
  static constexpr int kUserPresets = 20;
  using Name = std::array<std::uint8_t, kNameWidth>;

  explicit PresetRows(Kind kind);

  Kind kind() const { return kind_; }
  int Count() const { return static_cast<int>(names_.size()); }
  bool IsRow(int row) const { return row >= 0 && row < Count(); }
  // The preset number of a row (store: row + 1, recall: row); -1 outside.
  int PresetOfRow(int row) const;
  // The row that shows `preset` (0..20); -1 when this list has none.
  int RowOfPreset(int preset) const;

  // Rows outside the list give blanks (name) or "" (texts).
  Name NameOf(int row) const;
  std::string Label(int row) const;
  std::string Row(int row) const;    // 25 bytes
  std::string Key(int row) const;    // the first 8 bytes of Row
  std::string Value(int row) const;  // the last 16 bytes of Row

  // Replaces one row's name; false (nothing changed) for a row outside.
  bool SetName(int row, std::span<const std::uint8_t> name);

  // A name field from any bytes by the rule above.
  static Name FieldOf(std::span<const std::uint8_t> bytes);
  static Name DefaultName();  // "Default Preset"

 private:
  Kind kind_;
  std::vector<Name> names_;
};
