#pragma once
// The fonts both programs draw with (platform/FontTable.h tells which and
// why). Every QFont made from a family name goes through FormFont, so that
// the name resolves through the project's table and never through the
// machine's font aliases.
#include <QFont>
#include <QString>
#include <QStringList>

namespace platform {

// The pixel size of the application's font: the windows' texts where no
// control sets its own.
inline constexpr int kAppFontPixels = 12;

// The project family for a family name a form or the code gives.
QString ProjectFamily(const QString& formFamily);

// A font of the project family for formFamily, followed by the project's
// Chinese face, which draws every character the family lacks (the Chinese
// texts) before any font of the machine's choice. Size and style as a new
// QFont has them: set them as needed.
QFont FormFont(const QString& formFamily);

// The project's three families (a text's own family is one of them), every
// face the project draws with (the three and the Chinese face), and the sans
// and mono fonts as FormFont makes them.
QStringList ProjectFamilies();
QStringList ProjectFaces();
QFont SansFont();
QFont MonoFont();

// Before a program's windows are made: the form names resolve to the
// project's families wherever Qt meets them (a font made from such a name
// without FormFont among them, a style sheet's family), each followed by
// the Chinese face, as are the project's own family names (a font that names
// one of them alone); and the application's font is the sans face at
// kAppFontPixels. A project face the machine lacks is reported once on the
// standard error.
void UseProjectFonts();

}  // namespace platform
