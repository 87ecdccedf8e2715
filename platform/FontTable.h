#pragma once
// Which installed font draws a text. The forms name the font families of
// the machines they were made on ("Tahoma", "Times New Roman", ...), which a
// Linux machine holds under other names, if at all; asked for such a name,
// the machine's font configuration answers with whatever it has (another
// font on every machine). Here every family name a form gives, and the
// generic names, resolve through this table to one of the three faces of
// the font the project installs (DejaVu, Debian's fonts-dejavu-core; see
// scripts/install-deps.sh), so that both programs draw the same pixels on
// every machine.
//
// DejaVu was chosen for the look the forms were made for at the sizes the
// windows draw (9 to 16 pixels, the plots' texts without antialiasing): its
// sans face is of the wide, open kind the forms' sans fonts are, with
// figures that stay apart at 11 pixels ("1" from "l", "0" from "O"); its
// serif face replaces the forms' Times, whose metric twins (the machines'
// usual answer) read "10" as "l0" at that size. It covers every character
// the windows show (the degree, plus-minus and micro signs among them).
#include <array>
#include <string_view>

namespace fonts {

inline constexpr std::string_view kSans = "DejaVu Sans";
inline constexpr std::string_view kSerif = "DejaVu Serif";
inline constexpr std::string_view kMono = "DejaVu Sans Mono";
inline constexpr std::array<std::string_view, 3> kProjectFamilies = {kSans, kSerif, kMono};

// The Debian package that installs the faces above.
inline constexpr std::string_view kPackage = "fonts-dejavu-core";

// The family names the forms and the code give, each with the project face
// that draws it (matched without regard to case).
struct FormFamily {
  std::string_view form;
  std::string_view project;
};
inline constexpr std::array<FormFamily, 8> kFormFamilies = {{
    {"Tahoma", kSans},                    // the plots' titles and labels
    {"MS Sans Serif", kSans},             // the updater's form
    {"Times New Roman", kSerif},          // the EQ bypass caption, the plots' read-outs
    {"Arial monospaced for SAP", kMono},  // the updater's image dump
    // The generic names (Qt's own defaults among them).
    {"Sans Serif", kSans},
    {"sans-serif", kSans},
    {"Serif", kSerif},
    {"Monospace", kMono},
}};

// The project face for a family name a form gives: the table's entry, one of
// the project's own families as it stands, and the sans face for any other
// name (the empty one among them).
std::string_view ProjectFamily(std::string_view formFamily);

}  // namespace fonts
