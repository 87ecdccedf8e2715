/*
 * Keeps the names shown in one preset list, one 14-byte name per row, and derives each row's
 * 25-character text and its two column parts from that name. The list kind decides the row count
 * and the row-to-preset mapping. Every name that comes in passes through FieldOf, so each stored
 * name is exactly 14 printable bytes.
 */
#include "mainwindow/PresetRows.h"

#include <algorithm>

#include "mainwindow/core/Names.h"

std::string PresetLabel(int preset) { return names::PresetNumberText(preset); }

PresetRows::PresetRows(Kind kind)
    : kind_(kind), names_(kind == Kind::Store ? kUserPresets : kUserPresets + 1, DefaultName()) {}

int PresetRows::PresetOfRow(int row) const {
  if (!IsRow(row)) return -1;
  // In a store list, row 6 shows preset 7. In a recall list, row 0 shows preset 0, the factory
  // preset.
  return kind_ == Kind::Store ? row + 1 : row;
}

int PresetRows::RowOfPreset(int preset) const {
  // The store list has no row for preset 0, so it gives -1.
  const int row = kind_ == Kind::Store ? preset - 1 : preset;
  return IsRow(row) ? row : -1;
}

PresetRows::Name PresetRows::NameOf(int row) const {
  if (!IsRow(row)) return FieldOf({});
  return names_[static_cast<std::size_t>(row)];
}

std::string PresetRows::Label(int row) const {
  return IsRow(row) ? PresetLabel(PresetOfRow(row)) : std::string();
}

std::string PresetRows::Row(int row) const {
  if (!IsRow(row)) return {};
  const Name& name = names_[static_cast<std::size_t>(row)];
  // With a 3-character label, this makes 5 + 3 + 1 + 2 = 11 characters, followed by the 14 name
  // bytes, for 25 in all.
  std::string text = "     " + Label(row) + "=  ";
  text.append(name.begin(), name.end());
  return text;
}

std::string PresetRows::Key(int row) const { return Row(row).substr(0, kKeyWidth); }

std::string PresetRows::Value(int row) const {
  const std::string text = Row(row);
  // The empty check matters because substr(9) on an empty string throws. It skips the "=" at index
  // 8 and keeps the 16 characters after it.
  return text.empty() ? text : text.substr(kKeyWidth + 1);
}

bool PresetRows::SetName(int row, std::span<const std::uint8_t> name) {
  if (!IsRow(row)) return false;
  names_[static_cast<std::size_t>(row)] = FieldOf(name);
  return true;
}

PresetRows::Name PresetRows::FieldOf(std::span<const std::uint8_t> bytes) {
  Name field;
  field.fill(' ');
  for (std::size_t i = 0; i < field.size() && i < bytes.size(); ++i) {
    const std::uint8_t b = bytes[i];
    if (b == 0) break;
    // The bytes "AB\tC\0D" give "AB C" followed by 10 blanks: the tab becomes a blank, and copying
    // stops at the NUL.
    field[i] = (b < 0x20 || b == 0x7F) ? ' ' : b;
  }
  return field;
}

PresetRows::Name PresetRows::DefaultName() {
  static constexpr char kText[] = "Default Preset";
  static_assert(sizeof kText - 1 == kNameWidth);
  Name name;
  std::copy(kText, kText + kNameWidth, name.begin());
  return name;
}
