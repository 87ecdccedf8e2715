/*
 * Reads language tables made of key and text lines and looks texts up by key. A table keeps its
 * lines plus a case-folded index of where each distinct line first appears. A lookup returns the
 * line after the match, or the first line when there is no match. LangTexts loads both tables from
 * the library's resources and answers in the current language.
 */
#include "mainwindow/LangTable.h"

#include <QFile>
#include <utility>

// The tables are resources of a static library: their registration must be
// referenced from code that is linked in, or the linker drops it.
static void InitLangResources() { Q_INIT_RESOURCE(langtexts); }

LangTable::LangTable(QStringList lines) : lines_(std::move(lines)) {
  first_.reserve(lines_.size());
  for (int i = 0; i < lines_.size(); ++i) {
    const QString folded = lines_[i].toCaseFolded();
    // Every line is indexed, not only the key lines, and only the first occurrence is kept. For
    // example, the lines "SID_A", "x", "sid_a", "y" give SID_A the text "x".
    if (!first_.contains(folded)) first_.insert(folded, i);
  }
}

LangTable LangTable::FromUtf8(const QByteArray& text) {
  QString all = QString::fromUtf8(text);
  // A leading byte order mark is dropped so that the first line compares as written.
  if (all.startsWith(QChar(0xFEFF))) all.remove(0, 1);
  QStringList lines = all.split(QLatin1Char('\n'));
  // For example, "a\nb\n" splits into "a", "b" and "", and the empty last piece is removed, which
  // leaves two lines.
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  for (QString& l : lines)
    if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
  return LangTable(std::move(lines));
}

LangTable LangTable::FromFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return LangTable();
  return FromUtf8(f.readAll());
}

QString LangTable::Text(const QString& key) const {
  if (lines_.isEmpty()) return QString();
  const auto it = first_.constFind(key.toCaseFolded());
  // A key on the last line has no text line: treat it as missing.
  if (it == first_.constEnd() || *it + 1 >= lines_.size()) return lines_.front();
  return lines_[*it + 1];
}

bool LangTable::Has(const QString& key) const {
  const auto it = first_.constFind(key.toCaseFolded());
  return it != first_.constEnd() && *it + 1 < lines_.size();
}

QStringList LangTable::Keys() const {
  QStringList keys;
  for (int i = 0; i < lines_.size(); ++i) {
    if (lines_[i].startsWith(QLatin1String("SID_"), Qt::CaseInsensitive)) {
      keys.append(lines_[i]);
      // The line after each key is skipped, so a text that itself begins with SID_ is not listed
      // as a key.
      ++i;  // its text line
    }
  }
  return keys;
}

LangTexts::LangTexts() {
  // The resources are registered before the files are opened, because FromFile reads them by
  // resource path.
  InitLangResources();
  english_ = LangTable::FromFile(QString::fromLatin1(kEnglishResource));
  simplified_ = LangTable::FromFile(QString::fromLatin1(kSimplifiedResource));
}

LangTexts::LangTexts(LangTable english, LangTable simplified)
    : english_(std::move(english)), simplified_(std::move(simplified)) {}

QString LangTexts::LanguageName(Language l) {
  return l == Language::ChineseGB ? QStringLiteral("ChineseGB") : QStringLiteral("English");
}

std::optional<LangTexts::Language> LangTexts::LanguageFromName(const QString& name) {
  if (name == QLatin1String("English")) return Language::English;
  if (name == QLatin1String("ChineseGB")) return Language::ChineseGB;
  return std::nullopt;
}
