#pragma once
// Which faces Qt draws a text with: the faces of the laid-out text's glyph
// runs, the one the font names first and those Qt falls back to for the
// characters it lacks (the machine's choice, unless the font names one).
#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QStringList>
#include <QTextLayout>

namespace drawn {

// The text in `font` as Qt lays it out in one line: the face of each glyph
// run, and whether some character is drawn as the empty box of a face that
// lacks it (glyph 0; every face Qt tried lacked it).
struct Faces {
  QStringList faces;
  bool boxes = false;
};

inline Faces facesOf(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  Faces out;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QString face = run.rawFont().familyName();
    if (!out.faces.contains(face, Qt::CaseInsensitive)) out.faces << face;
    for (const quint32 g : run.glyphIndexes()) out.boxes = out.boxes || g == 0;
  }
  return out;
}

// The characters of `text` (blanks and control characters aside) that are
// not drawn from one of `allowed`, or that no face holds, each with the face
// that draws it ("?" for a box), the first ten of them: empty when every
// character is drawn from `allowed`.
inline QString strayCharacters(const QString& text, const QFont& font, const QStringList& allowed) {
  const auto fine = [&](const Faces& f) {
    if (f.boxes) return false;
    for (const QString& face : f.faces)
      if (!allowed.contains(face, Qt::CaseInsensitive)) return false;
    return true;
  };
  if (fine(facesOf(text, font))) return {};
  QString stray;
  int n = 0;
  for (const uint u : text.toUcs4()) {
    const char32_t c = u;
    if (QChar::isSpace(c) || QChar::category(c) == QChar::Other_Control) continue;
    const QString one = QString::fromUcs4(&c, 1);
    const Faces f = facesOf(one, font);
    if (fine(f)) continue;
    if (++n > 10) return stray + "...";
    stray += one + " (" + (f.boxes ? QStringLiteral("?") : f.faces.join('/')) + ") ";
  }
  // The whole text strays where no character alone does (a face chosen for
  // a run of several): name the faces.
  return stray.isEmpty() ? "the run's faces " + facesOf(text, font).faces.join('/') + " " : stray;
}

}  // namespace drawn
