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

// A font of the project family for formFamily, asked for by that family
// alone (a character the family lacks comes from whatever font the machine
// has for it; no text of the windows needs one). Size and style as a new
// QFont has them: set them as needed.
QFont FormFont(const QString& formFamily);

// The project's three families, and the sans and mono fonts as FormFont
// makes them.
QStringList ProjectFamilies();
QFont SansFont();
QFont MonoFont();

// Before a program's windows are made: the form names resolve to the
// project's families wherever Qt meets them (a font made from such a name
// without FormFont among them), and the application's font is the sans face
// at kAppFontPixels. A project family the machine lacks is reported once on
// the standard error.
void UseProjectFonts();

}  // namespace platform
