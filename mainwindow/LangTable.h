#pragma once
// The language tables of the editor's texts.
//
// A table is a list of lines: a line beginning with "//" is a comment, a line
// holding a key (an identifier beginning with SID_) is followed by the line
// holding its text. The English and the Simplified Chinese tables are UTF-8
// resources of this library (":/lang/english.txt", ":/lang/simplified.txt").
//
// Lookup rule (LangTable::Text): the key is compared with whole lines,
// ignoring letter case; the first matching line wins and the text is the line
// after it. A key that is not found yields the table's first line (the
// "Menu" comment), so a missing key shows that comment instead of failing.

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The lookup the dialogs take instead of a pointer to the main window.
using LangTextFn = std::function<QString(const QString& key)>;

class LangTable {
 public:
  LangTable() = default;
  explicit LangTable(QStringList lines);

  // Splits UTF-8 text into lines (LF or CR LF); a final line end adds no line.
  static LangTable FromUtf8(const QByteArray& text);
  // Loads a table from a file or resource path; an unreadable path gives an
  // empty table.
  static LangTable FromFile(const QString& path);

  // The text of `key` by the lookup rule above. An empty table yields "".
  QString Text(const QString& key) const;
  // True when some line equals `key` (ignoring case) and has a line after it.
  bool Has(const QString& key) const;

  const QStringList& Lines() const { return lines_; }
  // The key lines in table order, duplicates included: every line that
  // begins with "SID_" (in any letter case) and is not itself a text line.
  QStringList Keys() const;

 private:
  QStringList lines_;
  // Case-folded line -> index of its first occurrence.
  QHash<QString, int> first_;
};

// Both tables and the current language: what the main window's LangText and
// ApplyLanguage are built on.
class LangTexts {
 public:
  enum class Language { English, ChineseGB };

  // Loads both tables from this library's resources; the language starts as
  // English.
  LangTexts();
  // Tests: tables given directly.
  LangTexts(LangTable english, LangTable simplified);

  Language CurrentLanguage() const { return language_; }
  void SetLanguage(Language l) { language_ = l; }
  // The language's name as the window keeps it: "English" or "ChineseGB".
  static QString LanguageName(Language l);
  // "English" or "ChineseGB" (exact), else nothing.
  static std::optional<Language> LanguageFromName(const QString& name);

  // The text of `key` in the current language.
  QString Text(const QString& key) const { return Current().Text(key); }
  // A lookup bound to this object (it must outlive the function).
  LangTextFn Lookup() const {
    return [this](const QString& key) { return Text(key); };
  }

  const LangTable& Current() const {
    return language_ == Language::ChineseGB ? simplified_ : english_;
  }
  const LangTable& English() const { return english_; }
  const LangTable& Simplified() const { return simplified_; }

  static constexpr const char* kEnglishResource = ":/lang/english.txt";
  static constexpr const char* kSimplifiedResource = ":/lang/simplified.txt";

 private:
  LangTable english_;
  LangTable simplified_;
  Language language_ = Language::English;
};
