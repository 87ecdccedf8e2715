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
// usual answer) read "10" as "l0" at that size. It covers every Latin
// character the windows show (the degree, plus-minus and micro signs and
// the arrows among them).
//
// DejaVu has no Chinese characters (the gate page's captions, the Chinese
// language's texts, the Chinese code table). Those come from one more face
// the project installs, Droid Sans Fallback (Debian's fonts-droid-fallback),
// which Qt takes for every character the DejaVu face lacks before the
// machine's own choice (platform/Fonts.cpp). It holds every simplified and
// traditional character the texts use, in a plain sans (hei) design that
// stays open at the windows' 9 to 16 pixels; a machine with ghostscript
// has it already.
#include <array>
#include <string_view>

namespace fonts {

inline constexpr std::string_view kSans = "DejaVu Sans";
inline constexpr std::string_view kSerif = "DejaVu Serif";
inline constexpr std::string_view kMono = "DejaVu Sans Mono";
inline constexpr std::array<std::string_view, 3> kProjectFamilies = {kSans, kSerif, kMono};

// The face that draws the characters the three lack: the Chinese ones.
inline constexpr std::string_view kChinese = "Droid Sans Fallback";

// Every face the project installs, in the order Qt tries them for a
// character: the text's own family first (one of kProjectFamilies), then
// kChinese.
inline constexpr std::array<std::string_view, 4> kProjectFaces = {kSans, kSerif, kMono, kChinese};

// The Debian packages that install the faces above (DejaVu; Droid Sans
// Fallback).
inline constexpr std::array<std::string_view, 2> kPackages = {"fonts-dejavu-core", "fonts-droid-fallback"};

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
