/*
 * Maps a family name to a project face by matching without regard to case: the form table's entry
 * first, then one of the project's own families as written, and the sans face for anything else.
 */
#include "platform/FontTable.h"

namespace fonts {

namespace {

// Only ASCII letters are folded, so "TAHOMA" matches "Tahoma"; other bytes, UTF-8 ones among them,
// must be equal.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::string_view ProjectFamily(std::string_view formFamily) {
  for (const FormFamily& f : kFormFamilies)
    if (SameName(f.form, formFamily)) return f.project;
  for (std::string_view own : kProjectFamilies)
    if (SameName(own, formFamily)) return own;
  return kSans;
}

}  // namespace fonts
