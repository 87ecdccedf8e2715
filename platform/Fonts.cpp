#include "platform/Fonts.h"

#include <QApplication>
#include <QDebug>
#include <QFontDatabase>
#include <QtGlobal>
#include <fontconfig/fontconfig.h>
#include <string>

#include "platform/FontTable.h"

namespace platform {

namespace {

QString FromView(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// How the project's faces are rendered, whatever the machine's font
// configuration says (a desktop may turn antialiasing off or force the
// autohinter): greys, light hinting by the font's own instructions, no
// colour fringes. Qt takes hinting and subpixel rendering from the font
// (FormFont sets them); antialiasing and the autohinter only from the
// font configuration, so these rules join it, after the machine's own;
// the Chinese face, which Qt loads for the characters the others lack,
// takes the same rules. Other fonts (a character none of the project's
// faces has) keep the machine's settings.
void PinRendering() {
  std::string rules = "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\"><fontconfig>";
  for (std::string_view f : fonts::kProjectFaces)
    rules += "<match target=\"font\"><test name=\"family\" qual=\"any\"><string>" + std::string(f) +
             "</string></test>"
             "<edit name=\"antialias\" mode=\"assign\"><bool>true</bool></edit>"
             "<edit name=\"autohint\" mode=\"assign\"><bool>false</bool></edit>"
             "<edit name=\"hinting\" mode=\"assign\"><bool>true</bool></edit>"
             "<edit name=\"hintstyle\" mode=\"assign\"><const>hintslight</const></edit>"
             "<edit name=\"rgba\" mode=\"assign\"><const>none</const></edit>"
             "<edit name=\"embeddedbitmap\" mode=\"assign\"><bool>false</bool></edit>"
             "</match>";
  rules += "</fontconfig>";
  FcConfig* config = FcConfigGetCurrent();
  if (!config || !FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(rules.c_str()), FcTrue))
    qWarning("The font rendering settings could not be set; texts may look different.");
}

}  // namespace

QString ProjectFamily(const QString& formFamily) {
  const std::string name = formFamily.toStdString();
  return FromView(fonts::ProjectFamily(name));
}

QFont FormFont(const QString& formFamily) {
  QFont f;
  // Qt draws a character from the first of these that has it, before the
  // fallbacks the machine's font configuration proposes.
  f.setFamilies({ProjectFamily(formFamily), FromView(fonts::kChinese)});
  f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
  f.setHintingPreference(QFont::PreferVerticalHinting);
  return f;
}

QStringList ProjectFamilies() {
  QStringList out;
  for (std::string_view f : fonts::kProjectFamilies) out << FromView(f);
  return out;
}

QStringList ProjectFaces() {
  QStringList out;
  for (std::string_view f : fonts::kProjectFaces) out << FromView(f);
  return out;
}

QFont SansFont() { return FormFont(FromView(fonts::kSans)); }
QFont MonoFont() { return FormFont(FromView(fonts::kMono)); }

void UseProjectFonts() {
  // A font that names a family (or a style sheet that does) is drawn with
  // the first installed family of that name and its substitutes; the later
  // ones, and then the machine's fallbacks, draw the characters it lacks.
  // Qt follows one step of this table only: each form name lists its
  // project family and the Chinese face, each project family the Chinese
  // face.
  const QString chinese = FromView(fonts::kChinese);
  for (const fonts::FormFamily& f : fonts::kFormFamilies) {
    QFont::removeSubstitutions(FromView(f.form));
    QFont::insertSubstitutions(FromView(f.form), {FromView(f.project), chinese});
  }
  for (const QString& family : ProjectFamilies()) {
    QFont::removeSubstitutions(family);
    QFont::insertSubstitution(family, chinese);
  }
  static bool checked = false;
  if (!checked) {
    checked = true;
    PinRendering();
    const QStringList installed = QFontDatabase::families();
    QStringList packages;
    for (std::string_view p : fonts::kPackages) packages << FromView(p);
    for (const QString& family : ProjectFaces())
      if (!installed.contains(family))
        qWarning().noquote() << "The font" << family << "is not installed (Debian packages"
                             << packages.join(", ") << "); texts will look different.";
  }
  QFont app = SansFont();
  app.setPixelSize(kAppFontPixels);
  QApplication::setFont(app);
}

}  // namespace platform
