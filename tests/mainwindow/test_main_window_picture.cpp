// What the main window shows, checked in its picture: the AES/EBU badges over
// every page, value edits wide enough for every text their rules make, no
// text in a glyph its font lacks, no empty band under the preset strip at the
// design size, row numbers of the band tables wholly under their band
// buttons, and level meters whose unlit segments stay dark beside the lit
// ones.
#include <QAction>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtTest/QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "channels/DynamicsRules.h"
#include "controls/LMyFFTDrawHpLp6dB.h"
#include "controls/LProgressBar.h"
#include "controls/MyPEQType8.h"
#include "controls/PaintPage.h"
#include "device/Encodings.h"
#include "mainwindow/FRs232CodeDoc.h"
#include "mainwindow/LangTable.h"
#include "platform/Fonts.h"
#include "platform/Widgets.h"
#include "response/PeqRules.h"
#include "response/TypedFrequency.h"
#include "tests/common/drawn_faces.h"
#include "tests/mainwindow/main_fixture.h"

namespace {

using namespace mwtest;
namespace eb = emu::block;

// The share of the pixels of `part` (a picture of one control) that the
// window's picture `shot` shows at the control's place `at`, each channel
// within 8 of the control's own.
double shownShare(const QImage& shot, const QImage& part, QPoint at) {
  int same = 0, all = 0;
  for (int y = 0; y < part.height(); ++y)
    for (int x = 0; x < part.width(); ++x) {
      const QPoint p = at + QPoint(x, y);
      if (!shot.rect().contains(p)) continue;
      const QColor a = shot.pixelColor(p), b = part.pixelColor(x, y);
      ++all;
      same += std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
              std::abs(a.blue() - b.blue()) <= 8;
    }
  return all ? double(same) / all : 0.0;
}

class WindowPicture : public MainWindowTest {
 protected:
  QImage shot() {
    QCoreApplication::processEvents();
    return main->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  QAction* action(const char* name) { return main->Find<QAction>(name); }
  // Whether the window's picture shows the control as the control draws
  // itself.
  double badgeShown(const QImage& window, const char* name) {
    auto* badge = main->Find<QWidget>(name);
    const QImage own = badge->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return shownShare(window, own, badge->mapTo(main, QPoint(0, 0)));
  }
};

// The badges stand over the page area: shown while their side is digital, on
// every page the user switches to, gone once it is analogue again.
TEST_F(WindowPicture, AesEbuBadgesShowOverEveryPageWhileDigital) {
  emu::Block b = emu::Device::defaultParams();
  put16(b, eb::kInputMode, 1);
  em.device().setParams(b);
  ASSERT_TRUE(startUploaded());

  QImage window = shot();
  EXPECT_GT(badgeShown(window, "lbInSelDigital"), 0.9) << "at start";
  EXPECT_LT(badgeShown(window, "lbOutSelDigital"), 0.2) << "at start";

  action("OutDigital")->trigger();
  ASSERT_TRUE(pumpUntil([&] { return em.device().param16(eb::kOutputMode) == 1; }, 5000));
  for (QAbstractButton* page : main->Find<QWidget>("rzgFunction")->findChildren<QAbstractButton*>()) {
    if (page->property("role").toString() != "page" || !page->isVisible()) continue;
    SCOPED_TRACE(page->objectName().toStdString());
    QTest::mouseClick(page, Qt::LeftButton);
    ASSERT_EQ(main->FCurrentPage, platform::tagOf(page));
    window = shot();
    EXPECT_GT(badgeShown(window, "lbInSelDigital"), 0.9);
    EXPECT_GT(badgeShown(window, "lbOutSelDigital"), 0.9);
  }

  action("InAnalog")->trigger();
  ASSERT_TRUE(pumpUntil([&] { return em.device().param16(eb::kInputMode) == 0; }, 5000));
  window = shot();
  EXPECT_LT(badgeShown(window, "lbInSelDigital"), 0.2);
  EXPECT_GT(badgeShown(window, "lbOutSelDigital"), 0.9);
}

// ---- design size ------------------------------------------------------------------

// At the size the window opens with, the preset strip ends where the client
// area ends: below it only the few pixels of the form's bottom margin.
TEST_F(WindowPicture, TheDesignSizeLeavesNoEmptyBandUnderThePresetStrip) {
  start(false);
  EXPECT_EQ(main->OuterSize(), QSize(1125, 727));
  EXPECT_EQ(main->FExtraHeight, 0);
  EXPECT_EQ(main->Find<QWidget>("fftDrawGainIn")->height(), 255);
  const QImage window = shot();
  auto* strip = main->Find<QWidget>("rzgPreset");
  const QRect place(strip->mapTo(main, QPoint(0, 0)), strip->size());
  ASSERT_LT(place.bottom(), window.height());  // the strip drawn whole
  // Rows of one colour from the window's bottom up, across the strip's width.
  const QRgb back = window.pixel(place.center().x(), window.height() - 1);
  int empty = 0;
  for (int y = window.height() - 1; y >= 0; --y) {
    bool plain = true;
    for (int x = place.left(); x <= place.right() && plain; ++x) plain = window.pixel(x, y) == back;
    if (!plain) break;
    ++empty;
  }
  EXPECT_LE(empty, 6) << "an empty band under the preset strip";

  // Enlarging the window by 200 x 100 hands exactly that to the layout.
  main->resize(main->size() + QSize(200, 100));
  QCoreApplication::processEvents();
  EXPECT_EQ(main->OuterSize(), QSize(1325, 827));
  EXPECT_EQ(main->FExtraHeight, 100);
  EXPECT_EQ(main->Find<QWidget>("rzgPreset")->y(), 726);
}

// ---- value edits ------------------------------------------------------------

// Every text a rule makes over the positions lo..hi.
using TextRule = std::function<std::string(int)>;
QStringList textsOf(int lo, int hi, std::initializer_list<TextRule> rules) {
  QStringList out;
  for (const TextRule& r : rules)
    for (int p = lo; p <= hi; ++p) out << QString::fromStdString(r(p));
  return out;
}

// The texts an edit shows, by the edit's name: the rules that write it over
// the range of the slider or up-down it reads; `key` names the rules and the
// range (edits alike share them). Empty for an edit the table does not know.
QStringList editTexts(TfmMain& w, const QString& name, QString& key) {
  const auto range = [&](const QString& control, int& lo, int& hi) {
    if (auto* s = w.Find<QSlider>(control)) return lo = s->minimum(), hi = s->maximum(), true;
    if (auto* u = w.Find<platform::UpDown>(control)) return lo = u->minimum(), hi = u->maximum(), true;
    return false;
  };
  const auto freq = [](int i) { return peq::FreqText(IndexToFreq(i)); };
  const auto readout = [](int i) { return FreqReadout(i); };
  const auto readoutBlank = [](int i) { return FreqReadout(i, true); };
  const auto ms = [](int p) { return dynamics::MsText(p); };
  const struct {
    const char* pattern;  // the edit's name; \1 the control that sets it
    const char* control;
    std::initializer_list<TextRule> rules;
  } table[] = {
      {"^cvd(Gain(Backup)?(In|Out).+)$", "is\\1", {MixGainText}},
      {"^cvd([AB])Matrix(Out\\d)$", "udMixGain\\1\\2", {MixGainText}},
      {"^cvd(EqFreq.+)$", "is\\1", {freq, readout}},
      {"^cvd(EqBw.+)$", "is\\1", {peq::QText}},
      {"^cvd(EqGain.+)$", "is\\1", {peq::GainText}},
      {"^cvd((Low|High)CutFreq.+)$", "is\\1", {freq, readout, readoutBlank}},
      {"^cvd(Fir(Low|High)Cut.+)$", "is\\1", {freq, readout, readoutBlank}},
      {"^cvd(Delay.+)$", "is\\1",
       {[](int p) { return DelayText(p, 0); }, [](int p) { return DelayText(p, 1); },
        [](int p) { return DelayText(p, 2); }}},
      {"^cvd((Comp|Limit|Gate)Threshold.+)$", "is\\1", {dynamics::ThresholdText}},
      {"^cvd((Comp|Limit)Attack.+)$", "is\\1", {dynamics::AttackText}},
      {"^cvd((Comp|Limit)Release.+)$", "is\\1", {dynamics::ReleaseText, ms}},
      {"^cvd(Gate(Attack|Release|Hold).+)$", "is\\1", {ms}},
      {"^cvd((Comp|Limit)Ratio.+)$", "ud\\1", {[](int p) { return dynamics::RatioText(p, 15); }}},
      {"^cvd((Comp|Limit)Knee.+)$", "ud\\1", {dynamics::KneeText}},
  };
  for (const auto& row : table) {
    const QRegularExpression re(row.pattern);
    const QRegularExpressionMatch m = re.match(name);
    if (!m.hasMatch()) continue;
    QString control = row.control;
    for (int i = 1; i <= m.lastCapturedIndex(); ++i) control.replace("\\" + QString::number(i), m.captured(i));
    int lo = 0, hi = 0;
    if (!range(control, lo, hi)) return {"(no " + control + ")"};
    key = QStringLiteral("%1 %2..%3").arg(row.pattern).arg(lo).arg(hi);
    QStringList out;
    for (const TextRule& r : row.rules) out += textsOf(lo, hi, {r});
    return out;
  }
  return {};
}

// The width a line edit has for its text: the style's contents rectangle
// less the edit's text margins and its own margin of two pixels a side (as
// QLineEdit paints).
int textRoom(const QLineEdit* e) {
  QStyleOptionFrame o;
  o.initFrom(e);
  o.rect = e->contentsRect();
  o.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
  o.midLineWidth = 0;
  o.state |= QStyle::State_Sunken;
  if (e->isReadOnly()) o.state |= QStyle::State_ReadOnly;
  o.features = QStyleOptionFrame::None;
  const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e).marginsRemoved(e->textMargins());
  return r.width() - 2 * 2;
}

// A text stands whole (unscrolled) in its edit when its width, one pixel and
// the caret fit the room.
TEST_F(WindowPicture, EveryValueEditHoldsTheLongestTextOfItsRule) {
  start(false);
  // Edits the user never sees: the cut's Q read-outs stay hidden, the band
  // parameter edit is the keyboard's focus target, no wider than nothing.
  const QRegularExpression neverShown("^cvd((Low|High)CutBw.+|EqParam.+)$");
  int checked = 0;
  QHash<QString, QString> widestOf;  // by rules, range and font
  for (QLineEdit* e : main->Client()->findChildren<QLineEdit*>()) {
    const QString name = e->objectName();
    if (!name.startsWith("cvd")) continue;
    SCOPED_TRACE(name.toStdString());
    if (neverShown.match(name).hasMatch()) {
      EXPECT_TRUE(!e->isVisibleTo(main->Client()) || e->width() == 0);
      continue;
    }
    QString key;
    const QStringList texts = editTexts(*main, name, key);
    ASSERT_FALSE(texts.isEmpty()) << "an edit the table does not know";
    const QFontMetricsF fm(e->font());
    QString& widest = widestOf[key + " " + e->font().key()];
    if (widest.isEmpty())
      for (const QString& t : texts)
        if (fm.horizontalAdvance(t) > fm.horizontalAdvance(widest)) widest = t;
    const int caret = e->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, e);
    EXPECT_LE(qRound(fm.horizontalAdvance(widest)) + 1 + caret, textRoom(e))
        << "\"" << widest.toStdString() << "\" in " << e->width() << " px at " << e->font().pixelSize() << " px";
    ++checked;
  }
  // Gain, band and cut edits: 7 of each input, 11 of each output (with the
  // FIR designer and the mix); 8 delays, 60 compressor and limiter, 8 gate.
  EXPECT_EQ(checked, 2 * 7 + 6 * 11 + 8 + 60 + 8);
}

// ---- band table headers -------------------------------------------------------

// The runs of columns of a picture's rectangle where some pixel shows a text
// in `ink` over the rectangle's main colour (half way or more from that
// colour towards the ink, in every channel that differs), as first and last
// x; runs less than `gap` pixels apart are one (the letters of a word).
std::vector<std::pair<int, int>> inkRuns(const QImage& img, const QRect& r, QColor ink, int gap) {
  std::map<QRgb, int> n;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) ++n[img.pixel(x, y)];
  const QColor back = QColor::fromRgb(std::max_element(n.begin(), n.end(), [](auto a, auto b) {
                                        return a.second < b.second;
                                      })->first);
  const auto inked = [&](QColor c) {
    const int channels[3][2] = {{c.red() - back.red(), ink.red() - back.red()},
                                {c.green() - back.green(), ink.green() - back.green()},
                                {c.blue() - back.blue(), ink.blue() - back.blue()}};
    for (const auto& [got, full] : channels)
      if (std::abs(full) >= 16 && 2 * got * (full > 0 ? 1 : -1) < std::abs(full)) return false;
    return true;
  };
  std::vector<std::pair<int, int>> runs;
  for (int x = r.left(); x <= r.right(); ++x) {
    bool any = false;
    for (int y = r.top(); y <= r.bottom() && !any; ++y) any = inked(img.pixelColor(x, y));
    if (!any) continue;
    if (!runs.empty() && x - runs.back().second <= gap) runs.back().second = x;
    else runs.push_back({x, x});
  }
  return runs;
}

// The line over each band table names its columns: each of its words stands
// over the column of controls it names (the band buttons, the frequency, Q
// and gain edits, the type lists and the bypass buttons of the rows below),
// as the window's picture shows it, on both inputs and on an output.
TEST_F(WindowPicture, BandTableHeaderWordsStandOverTheirColumns) {
  ASSERT_TRUE(startUploaded());
  for (int ch : {0, 1, 2}) {
    const QString s = platform::channelSuffix(ch);
    SCOPED_TRACE(s.toStdString());
    QTest::mouseClick(main->Find<QAbstractButton>("rzbMenu" + s), Qt::LeftButton);
    ASSERT_EQ(main->FCurrentPage, ch);
    auto* header = main->Find<QLabel>("lbEq" + s);
    auto* table = main->Find<TMyPEQType8>("peqPeq" + s);
    auto* bands = main->Find<QWidget>("rzbEq1" + s);
    ASSERT_TRUE(header && table && bands);
    const QStringList words = header->text().split(' ', Qt::SkipEmptyParts);
    ASSERT_EQ(words.size(), 6);
    const QImage window = shot();
    const QRect place(header->mapTo(main, QPoint(0, 0)), header->size());
    const auto runs = inkRuns(window, place, header->palette().color(QPalette::WindowText), 4);
    ASSERT_EQ(runs.size(), 6u);
    const QWidget* columns[] = {bands,           table->FreqEdit(0),  table->QEdit(0),
                                table->GainEdit(0), table->TypeCombo(0), table->BypassButton(0)};
    for (int k = 0; k < 6; ++k) {
      const int left = columns[k]->mapTo(main, QPoint(0, 0)).x(), right = left + columns[k]->width() - 1;
      EXPECT_TRUE(runs[k].first >= left && runs[k].second <= right)
          << "\"" << words[k].toStdString() << "\" at " << runs[k].first << ".." << runs[k].second
          << ", its column at " << left << ".." << right;
    }
  }
}

// The part of a control the window shows: its rectangle within every
// ancestor's (a table in a scrolling box shows only the box's view), in the
// window's coordinates.
QRect shownPart(const QWidget* w, const QWidget* window) {
  QRect shown(w->mapTo(window, QPoint(0, 0)), w->size());
  for (const QWidget* a = w->parentWidget(); a && a != window; a = a->parentWidget())
    shown &= QRect(a->mapTo(window, QPoint(0, 0)), a->size());
  return shown;
}

// Each row's number lies wholly under its band button on every channel
// page: around each button the window's picture shows no pixel of the
// number's colour (half way or more from the table's background to it)
// outside the band buttons.
TEST_F(WindowPicture, EachRowNumberLiesWhollyUnderItsBandButton) {
  ASSERT_TRUE(startUploaded());
  for (int ch = 0; ch < 8; ++ch) {
    const QString s = platform::channelSuffix(ch);
    SCOPED_TRACE(s.toStdString());
    QTest::mouseClick(main->Find<QAbstractButton>("rzbMenu" + s), Qt::LeftButton);
    ASSERT_EQ(main->FCurrentPage, ch);
    auto* table = main->Find<TMyPEQType8>("peqPeq" + s);
    ASSERT_NE(table, nullptr);
    const int bands = table->GetChannelNumber();
    ASSERT_EQ(bands, ch < 2 ? 14 : 6);
    std::vector<QRect> buttons;
    for (int b = 0; b < bands; ++b) {
      auto* button = main->Find<QWidget>(QStringLiteral("rzbEq%1").arg(b + 1) + s);
      ASSERT_NE(button, nullptr);
      buttons.emplace_back(button->mapTo(main, QPoint(0, 0)), button->size());
    }
    const auto onAButton = [&](QPoint p) {
      return std::any_of(buttons.begin(), buttons.end(), [p](const QRect& r) { return r.contains(p); });
    };
    const QImage window = shot();
    const QRect shown = shownPart(table, main);
    int seen = 0;  // bands with pixels around their button in view
    for (int b = 0; b < bands; ++b) {
      const QColor ink = table->RowLabel(b)->palette().color(QPalette::WindowText);
      const QRect around = buttons[static_cast<std::size_t>(b)].adjusted(-3, -6, 3, 6) & shown;
      std::vector<QPoint> free;
      std::map<QRgb, int> n;
      for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x)
          if (!onAButton({x, y})) free.emplace_back(x, y), ++n[window.pixel(x, y)];
      if (free.empty()) continue;
      ++seen;
      const QColor back = QColor::fromRgb(
          std::max_element(n.begin(), n.end(), [](auto x, auto y) { return x.second < y.second; })->first);
      const auto inked = [&](QColor c) {
        const int channels[3][2] = {{c.red() - back.red(), ink.red() - back.red()},
                                    {c.green() - back.green(), ink.green() - back.green()},
                                    {c.blue() - back.blue(), ink.blue() - back.blue()}};
        bool differs = false;
        for (const auto& [got, full] : channels) {
          if (std::abs(full) < 16) continue;
          differs = true;
          if (2 * got * (full > 0 ? 1 : -1) < std::abs(full)) return false;
        }
        return differs;
      };
      QStringList outside;
      for (const QPoint& p : free)
        if (inked(window.pixelColor(p))) outside << QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y());
      EXPECT_TRUE(outside.isEmpty()) << "band " << b + 1 << ": " << outside.size() << " pixels of "
                                     << ink.name().toStdString() << " outside its button "
                                     << outside.mid(0, 8).join(' ').toStdString();
    }
    EXPECT_GE(seen, 6);
  }
}

// ---- glyphs -------------------------------------------------------------------

// The characters of the Chinese texts: the Simplified table's, the gate
// page's captions (traditional) and the Chinese code table's, each once.
QString chineseCharacters(const LangTexts& languages, const AppForms& forms) {
  QString all;
  for (const QString& key : languages.Simplified().Keys()) all += languages.Simplified().Text(key);
  for (const char* caption : {"lbGateThresholdInA", "lbGateAttackInA", "lbGateReleaseInA", "lbGateHoldInA"})
    if (auto* l = forms.fmMain->Find<QLabel>(caption)) all += l->text();
  const CodeTableContent table = TfmRs232Code::Content();
  all += table.caption + table.closeCaption + table.heading;
  for (const CodeTableSection& section : table.sections) {
    all += section.title + section.header[0] + section.header[1] + section.header[2];
    for (const CodeTableRow& row : section.rows) all += row.code + row.name + row.data;
  }
  QString out;
  for (const uint u : all.toUcs4()) {
    const char32_t c = u;
    const QString one = QString::fromUcs4(&c, 1);
    if (c > 0x7F && !out.contains(one)) out += one;
  }
  return out;
}

// Every text of the window set, in the font of the control that shows it, is
// drawn from the project's faces, each character with a glyph of its own
// (no empty box): labels, buttons, group titles, edits, drop-down items and
// the menus the user can open, in English and in Chinese (the gate page's
// fixed Chinese captions among them); every text of both languages in the
// application's font, which the message boxes and the painted controls use;
// and the Chinese code table's texts in its window's font.
TEST_F(WindowPicture, NoTextShowsAGlyphItsFontLacks) {
  start(false);
  const QStringList faces = platform::ProjectFaces();
  const auto check = [&](const QString& where, const QString& text, const QFont& font) {
    const QString stray = drawn::strayCharacters(text, font, faces);
    EXPECT_TRUE(stray.isEmpty()) << where.toStdString() << ": \"" << text.toStdString() << "\" draws "
                                 << stray.toStdString() << "in " << QFontInfo(font).family().toStdString();
  };
  int texts = 0;
  const auto everyControl = [&] {
    for (QWidget* form : *forms) {
      QList<QWidget*> all = form->findChildren<QWidget*>();
      all.prepend(form);
      for (QWidget* w : all) {
        if (w->window() != form) continue;  // a window of its own: its own turn
        if (qobject_cast<QMenu*>(w) || qobject_cast<QMenuBar*>(w)) continue;  // below
        QStringList shown;
        if (auto* l = qobject_cast<QLabel*>(w)) shown << l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) shown << b->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w)) shown << g->title();
        else if (auto* e = qobject_cast<QLineEdit*>(w)) shown << e->text();
        else if (auto* c = qobject_cast<QComboBox*>(w))
          for (int i = 0; i < c->count(); ++i) shown << c->itemText(i);
        for (const QString& t : shown) {
          check(form->objectName() + "." + w->objectName(), t, w->font());
          ++texts;
        }
      }
    }
    // The menus a user can open: the bar's visible entries and theirs.
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
      for (QAction* a : menu->actions()) {
        if (!a->isVisible() || a->isSeparator()) continue;
        check(a->objectName(), a->text(), menu->font());
        ++texts;
        if (a->menu()) walk(a->menu());
      }
    };
    QMenuBar* bar = main->menuBar();
    for (QAction* a : bar->actions()) {
      if (!a->isVisible()) continue;
      check(a->objectName(), a->text(), bar->font());
      ++texts;
      if (a->menu()) walk(a->menu());
    }
  };
  everyControl();
  EXPECT_GT(texts, 1000);
  // The Chinese language, chosen as the hidden language menu's entry does.
  main->LanguageMenuClick(0);
  ASSERT_EQ(main->FLanguage, "ChineseGB");
  texts = 0;
  everyControl();
  EXPECT_GT(texts, 1000);
  main->LanguageMenuClick(2);

  // Both languages' own texts (the hidden language menu's names among them).
  const LangTexts languages;
  for (const LangTable* table : {&languages.English(), &languages.Simplified()})
    for (const QString& key : table->Keys()) check(key, table->Text(key), QApplication::font());
  // The Chinese code table: every character of its texts, and the same
  // characters in every font its window holds (its tables are painted in
  // the window's families).
  const QString chinese = chineseCharacters(languages, *forms);
  EXPECT_GT(chinese.size(), 300);
  QList<QWidget*> table = forms->fmRs232Code->findChildren<QWidget*>();
  table.prepend(forms->fmRs232Code);
  for (QWidget* w : table) check("fmRs232Code." + w->objectName(), chinese, w->font());
}

// Every text of the window set is drawn with one of the project's fonts,
// whatever family name the form gave (the plots' "Tahoma" and "Times New
// Roman" among them) and whatever fonts the machine has: the font each
// control, menu and plot draws with resolves to a project family, and the
// Chinese characters any of them may show come from the project's Chinese
// face, not from the machine's choice.
TEST_F(WindowPicture, EveryTextIsDrawnWithTheProjectsFonts) {
  start(false);
  const QStringList project = platform::ProjectFamilies();
  const QStringList faces = platform::ProjectFaces();
  const QString chinese = chineseCharacters(LangTexts(), *forms);
  int fonts = 0;
  const auto check = [&](const QString& where, const QFont& font) {
    const QString family = QFontInfo(font).family();
    EXPECT_TRUE(project.contains(family)) << where.toStdString() << " draws in " << family.toStdString();
    const QString stray = drawn::strayCharacters(chinese, font, faces);
    EXPECT_TRUE(stray.isEmpty()) << where.toStdString() << " draws " << stray.toStdString();
    ++fonts;
  };
  check("the application", QApplication::font());
  for (QWidget* form : *forms) {
    QList<QWidget*> all = form->findChildren<QWidget*>();
    all.prepend(form);
    for (QWidget* w : all) check(form->objectName() + "." + w->objectName(), w->font());
  }
  for (QMenu* menu : main->findChildren<QMenu*>()) check(menu->objectName(), menu->font());
  // The plots' titles, labels, coordinates, and the canvas's font: the band
  // numbers, read-outs and caption ("Times New Roman" on a channel's plot).
  const auto plots = main->findChildren<LMyFFTDrawHpLp6dB*>();
  ASSERT_EQ(plots.size(), 10);
  for (LMyFFTDrawHpLp6dB* p : plots) {
    const QString n = p->objectName();
    check(n + " title", p->PlotTitleFont().ToQFont());
    check(n + " axis title", p->AxisTitleFont().ToQFont());
    check(n + " axis labels", p->AxisLabelFont().ToQFont());
    check(n + " coordinates", p->MouseCoordFont().ToQFont());
    check(n + " marks", p->PlotPage().Canvas.Font.ToQFont());
  }
  EXPECT_GT(fonts, 1000);
}

// ---- level meters -------------------------------------------------------------------

// Relative luminance of a colour (sRGB) and the contrast ratio of two.
double luminance(const QColor& c) {
  const auto lin = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(c.red()) + 0.7152 * lin(c.green()) + 0.0722 * lin(c.blue());
}
double contrast(const QColor& a, const QColor& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

using Levels = std::array<std::uint8_t, 26>;
Levels levelReport(int level, bool working) {
  Levels p{};
  for (std::size_t i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(level);
  for (std::size_t i = 8; i < 20; ++i) p[i] = static_cast<std::uint8_t>(working ? -50 : 0);
  p[20] = p[21] = working ? 0x3F : 0;
  p[22] = 0xF5;  // 8181 free: no load
  p[23] = 0x1F;
  return p;
}

// Silence shows every meter dark: each segment's unlit colour stands at
// least 4.5 : 1 below the colour it takes when lit, and the lit colours are
// the meter's own (red, yellow, lime; the lamps' orange; the gain
// reduction's red).
TEST_F(WindowPicture, UnlitMeterSegmentsStayDarkBesideLitOnes) {
  emu::Block b = emu::Device::defaultParams();
  for (int ch = 2; ch < 8; ++ch) {
    const std::size_t r = eb::recordOffset(ch);
    put16(b, r + eb::out::kComp, 1);  // ratio 1, threshold at its foot: at work
    put16(b, r + eb::out::kComp + 8, 0);
    put16(b, r + eb::out::kLimit, 1);
    put16(b, r + eb::out::kLimit + 8, 0);
  }
  em.device().setParams(b);
  em.device().setLevels(levelReport(-128, false));
  ASSERT_TRUE(startUploaded());
  // Every meter of the window: its segments' middles, top to bottom, and the
  // colour each shows lit.
  struct Meter {
    QWidget* w;
    std::vector<QPoint> middles;
    std::vector<QColor> lit;  // invalid: a segment the loud report leaves dark
  };
  const QColor red(255, 0, 0), yellow(255, 255, 0), lime(0, 255, 0), lamp(255, 163, 70), reduction(235, 50, 40);
  std::vector<Meter> meters;
  // A report at full level lights 8 segments of a level meter: the gate's
  // meters have 9, the top one stays dark.
  const auto loudPosition = [](LProgressBar* m) { return std::min(m->GetMax(), 8); };
  for (LProgressBar* m : main->Client()->findChildren<LProgressBar*>()) {
    Meter e{m, {}, {}};
    const int n = m->SegmentCount();
    for (int k = 0; k < n; ++k) {
      e.middles.push_back(m->Segment(k + 1)->geometry().center());
      QColor own = lime;
      if (n == 1) own = lamp;
      else if (k < m->GetFirstNum()) own = red;
      else if (k < m->GetFirstNum() + m->GetSecondNum()) own = yellow;
      e.lit.push_back(k >= n - loudPosition(m) ? own : QColor());
    }
    meters.push_back(e);
  }
  for (platform::RzMeter* m : main->Client()->findChildren<platform::RzMeter*>()) {
    Meter e{m, {}, {}};
    const double seg = double(m->height() - 2) / m->maximum();
    for (int k = 0; k < m->maximum(); ++k) {
      e.middles.push_back(QPoint(m->width() / 2, int(1 + (k + 0.5) * seg)));
      e.lit.push_back(reduction);
    }
    meters.push_back(e);
  }
  ASSERT_EQ(meters.size(), 59u + 12u);
  const auto allLit = [&] {
    for (LProgressBar* m : main->Client()->findChildren<LProgressBar*>())
      if (m->GetPosition() != loudPosition(m)) return false;
    for (platform::RzMeter* m : main->Client()->findChildren<platform::RzMeter*>())
      if (m->value() != m->maximum()) return false;
    return true;
  };
  const auto colours = [&] {
    std::vector<std::vector<QColor>> out;
    for (const Meter& m : meters) {
      const QImage img = m.w->grab().toImage();
      std::vector<QColor> c;
      for (const QPoint& p : m.middles) c.push_back(img.pixelColor(p));
      out.push_back(c);
    }
    return out;
  };
  // The Gain page, as the window opens, shows a strip's meter in its own
  // picture too.
  const QImage silentWindow = shot();
  const auto silent = colours();
  em.device().setLevels(levelReport(-3, true));
  ASSERT_TRUE(pumpUntil(allLit, 5000));
  const QImage loudWindow = shot();
  const auto loud = colours();

  for (std::size_t i = 0; i < meters.size(); ++i) {
    SCOPED_TRACE(meters[i].w->objectName().toStdString());
    for (std::size_t k = 0; k < meters[i].lit.size(); ++k) {
      SCOPED_TRACE(k + 1);
      if (!meters[i].lit[k].isValid()) {
        EXPECT_EQ(loud[i][k], silent[i][k]);
        continue;
      }
      EXPECT_EQ(loud[i][k], meters[i].lit[k]);
      EXPECT_GE(contrast(loud[i][k], silent[i][k]), 4.5) << silent[i][k].name().toStdString();
    }
  }
  auto* strip = main->Find<LProgressBar>("pbLevelBackupInA");
  const QPoint bottom = strip->mapTo(main, strip->Segment(8)->geometry().center());
  EXPECT_EQ(loudWindow.pixelColor(bottom), lime);
  EXPECT_GE(contrast(loudWindow.pixelColor(bottom), silentWindow.pixelColor(bottom)), 4.5);
}

}  // namespace
