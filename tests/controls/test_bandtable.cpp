// PEQ band tables: typed values, setters and their rounding, layout,
// highlight, bypass buttons, names, and the all-pass variant.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QTest>
#include <cmath>
#include <string>

#include "controls/MyPEQAllpass2Steps.h"
#include "controls/MyPEQType8.h"
#include "controls/TypedBandValues.h"

namespace {

// A table as the main window's form loads it.
template <class Table>
struct Loaded {
    Table t;
    int changes = 0;
    // The defaults are the form's 14 rows at 560×400. The change count is reset last, so whatever
    // loading fired is not charged to a test.
    explicit Loaded(int rows = 14, QSize size = QSize(560, 400)) {
        t.resize(size);
        t.OnChange = [this](QObject*) { ++changes; };
        t.SetChannelNumber(rows);
        t.SetLabelColor(0x000001);  // lays the rows out at the form's size
        t.SetEditBackColor(14474460);
        t.SetBypassBackColor(12632256);
        changes = 0;
    }
};

// The table is never shown, so the focus-out is sent straight to the edit rather than produced by
// moving the focus.
void LeaveEdit(QLineEdit* e) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(e, &out);
}

enum Kind { Freq, Q, Gain };

struct TypedCase {
    Kind kind;
    std::string typed;
    bool valid;
    int store;         // FreqIndex, QIndex or gain steps after the entry
    const char* shown; // edit text after the entry
};

}  // namespace

// The typed-value rules of the PEQ table. Row 3 starts at 587.8 Hz
// (FreqIndex 147), Q 3.00 (QIndex 35) and +5.0 dB; an entry that is not
// accepted shows these again. Enter and then leaving the edit each take the
// text and each fire the change event once.
TEST(TypedBandValues, EntryTable) {
    // Four hundred nines overflow any integer, so these cases show that a huge entry saturates at
    // the top of each range instead of being rejected.
    const std::string huge(400, '9');
    // The frequency store is a 30th-of-an-octave grid with 170 at 1 kHz, rounded to the nearest
    // step: 1.5 kHz gives 170 + 30·log2(1.5) ≈ 187.5 → 188, shown as 1000·2^(18/30) ≈ 1.52KHz, and
    // 440 gives 134 (435.3Hz). Gain is held in tenths of a dB with later digits dropped (3.47 →
    // 34, -3.47 → -34) and kept within ±120. A rejected entry leaves the store as it was and
    // restores the text.
    const TypedCase cases[] = {
        {Freq, "1k", true, 170, "1.00KHz"},      {Freq, "1kHz", true, 170, "1.00KHz"},
        {Freq, "1000", true, 170, "1.00KHz"},    {Freq, "1000Hz", true, 170, "1.00KHz"},
        {Freq, "1.5kHz", true, 188, "1.52KHz"},  {Freq, "100Hz", true, 70, "99.2Hz"},
        {Freq, "440", true, 134, "435.3Hz"},     {Freq, "20", true, 1, "20.1Hz"},
        {Freq, "30k", true, 300, "20.16KHz"},    {Freq, "25k", true, 300, "20.16KHz"},
        {Freq, "10", true, 0, "19.7Hz"},         {Freq, "0.0", true, 0, "19.7Hz"},
        {Freq, "1,000", true, 0, "19.7Hz"},      {Freq, huge, true, 300, "20.16KHz"},
        {Freq, huge + "k", true, 300, "20.16KHz"},
        {Freq, "0", false, 147, "587.8Hz"},      {Freq, "", false, 147, "587.8Hz"},
        {Freq, ".", false, 147, "587.8Hz"},      {Freq, "1.2.3", false, 147, "587.8Hz"},
        {Freq, "abc", false, 147, "587.8Hz"},    {Freq, "-50", false, 147, "587.8Hz"},
        {Freq, "12 Hz", false, 147, "587.8Hz"},
        {Q, "1", true, 16, "1.00"},              {Q, "0.7", true, 10, "0.71"},
        {Q, "2", true, 28, "2.00"},              {Q, "500", true, 100, "128.00"},
        {Q, "0.1", true, 0, "0.40"},             {Q, "0.0", true, 0, "0.40"},
        {Q, ",", true, 0, "0.40"},               {Q, huge, true, 100, "128.00"},
        {Q, "0", false, 35, "3.00"},             {Q, "1..5", false, 35, "3.00"},
        {Q, "", false, 35, "3.00"},              {Q, "q1", false, 35, "3.00"},
        {Gain, "3.47dB", true, 34, "3.4dB"},     {Gain, "-3.47", true, -34, "-3.4dB"},
        {Gain, "15", true, 120, "12.0dB"},       {Gain, "-20db", true, -120, "-12.0dB"},
        {Gain, "0", true, 0, "0.0dB"},           {Gain, "3.3", true, 33, "3.3dB"},
        {Gain, "-0.7", true, -7, "-0.7dB"},      {Gain, "1-2", true, 10, "1.0dB"},
        {Gain, huge, true, 120, "12.0dB"},       {Gain, "-" + huge, true, -120, "-12.0dB"},
        {Gain, "5.", false, 50, "5.0dB"},        {Gain, "--1", false, 50, "5.0dB"},
        {Gain, "-", false, 50, "5.0dB"},         {Gain, "", false, 50, "5.0dB"},
        {Gain, "x", false, 50, "5.0dB"},
    };
    for (const TypedCase& c : cases) {
        Loaded<TMyPEQType8> l;
        TMyPEQType8& t = l.t;
        // 587.77 Hz sits on grid step 147. Moving the highlight to row 0 first lets the test see
        // Enter move it to row 3.
        t.SetEqParamValue(3, 587.77, 35, 5.0, 0, false);
        t.SetNowIndex(0);
        // The whole-band setter fires a change of its own, so the count restarts before the entry.
        l.changes = 0;
        QLineEdit* e = c.kind == Freq ? static_cast<QLineEdit*>(t.FreqEdit(3))
                                      : (c.kind == Q ? static_cast<QLineEdit*>(t.QEdit(3))
                                                     : static_cast<QLineEdit*>(t.GainEdit(3)));
        e->setText(QString::fromStdString(c.typed));  // as typed or pasted
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);  // another key: nothing happens
        EXPECT_EQ(l.changes, 0);
        // Every case, the rejected ones too, fires exactly one change on Enter.
        QTest::keyClick(e, Qt::Key_Return);
        // FreqPosition counts from 1 kHz, so adding 170 puts it on the same scale as the table's
        // stored index: 0 is 19.7 Hz and 300 is 20.16 kHz.
        const int store = c.kind == Freq ? t.FreqPosition(3) + 170 : (c.kind == Q ? t.QIndexOf(3) : t.GainSteps(3));
        const std::string label = "typed '" + c.typed.substr(0, 12) + "'";
        EXPECT_EQ(store, c.store) << label;
        EXPECT_EQ(e->text().toStdString(), c.shown) << label;
        EXPECT_EQ(e->cursorPosition(), e->text().size()) << label;
        EXPECT_EQ(l.changes, 1) << label;
        EXPECT_EQ(t.GetNowIndex(), 3);
        // Leaving the edit takes the same text again and fires a second change even though the
        // value is unchanged.
        LeaveEdit(e);
        EXPECT_EQ(l.changes, 2) << label;
        EXPECT_EQ(e->text().toStdString(), c.shown) << label;
    }
}

// The all-pass gain grid is coarser: 100 steps span 20 dB, 0.2 dB each. 3.3 drops to 16 and reads
// 3.2dB, 3.47 drops to 17, and -30 is held at -100. Keypad Enter takes the text as Return does.
TEST(TypedBandValues, AllPassGainGrid) {
    struct {
        std::string typed;
        int store;
        const char* shown;
    } cases[] = {{"15", 75, "15dB"}, {"-30", -100, "-20dB"}, {"3.3", 16, "3.2dB"}, {"20", 100, "20dB"},
                 {"0", 0, "0dB"},    {"3.47", 17, "3.4dB"}};
    for (auto& c : cases) {
        Loaded<TMyPEQAllpass2Steps> l;
        l.t.GainEdit(0)->setText(QString::fromStdString(c.typed));
        QTest::keyClick(l.t.GainEdit(0), Qt::Key_Enter);
        EXPECT_EQ(l.t.GainSteps(0), c.store) << c.typed;
        EXPECT_EQ(l.t.GainEdit(0)->text().toStdString(), c.shown) << c.typed;
    }
}

// Typing stops at seven characters, and without Enter or leaving the edit no change fires.
TEST(TypedBandValues, AtMostSevenTypedCharacters) {
    Loaded<TMyPEQType8> l;
    TBandValueEdit* e = l.t.FreqEdit(0);
    e->clear();
    QTest::keyClicks(e, "123456789");
    EXPECT_EQ(e->text(), "1234567");
    EXPECT_EQ(l.changes, 0);
}

// An unloaded table has 50 rows whose frequency edits show their row number until a value is set,
// while the getters already report 1 kHz, Q 0.4 and 0 dB.
TEST(PeqTable, NewTableDefaults) {
    TMyPEQType8 t;
    EXPECT_EQ(t.size(), QSize(490, 420));
    EXPECT_EQ(t.GetChannelNumber(), 50);
    for (int i : {0, 7, 49}) {
        EXPECT_EQ(t.FreqEdit(i)->text(), QString::number(i));
        EXPECT_EQ(t.QEdit(i)->text(), "0.40");
        EXPECT_EQ(t.GainEdit(i)->text(), "0.0dB");
        EXPECT_EQ(t.GetFreqValue(i), 1000.0);
        EXPECT_EQ(t.GetGainValue(i), 0.0);
        EXPECT_EQ(t.GetQValue(i), 0.4);
        EXPECT_FALSE(t.GetBypassValue(i));
        EXPECT_EQ(t.TypeCombo(i)->count(), 9);
    }
    EXPECT_EQ(t.TypeName(0), " Peak       ");
    EXPECT_EQ(t.TypeName(9), "   BYPASS   ");
}

// The row pitch is (height − 31) / rows in whole pixels, with the first row at 23: (400 − 31) / 14
// = 26 and (260 − 31) / 6 = 38. Rows past the count are hidden and parked at y 10000.
TEST(PeqTable, FormLayout) {
    Loaded<TMyPEQType8> in(14, QSize(560, 400));
    for (int i : {0, 1, 13}) {
        EXPECT_EQ(in.t.RowLabel(i)->y(), 23 + 26 * i);
        EXPECT_EQ(in.t.FreqEdit(i)->x(), 40);
        EXPECT_EQ(in.t.QEdit(i)->x(), 146);
        EXPECT_EQ(in.t.GainEdit(i)->x(), 252);
        EXPECT_EQ(in.t.TypeCombo(i)->geometry(), QRect(358, 22 + 26 * i, 106, 26));
        EXPECT_EQ(in.t.BypassButton(i)->x(), 470);
        EXPECT_EQ(in.t.BypassButton(i)->width(), 84);
    }
    EXPECT_FALSE(in.t.RowLabel(14)->isVisibleTo(&in.t));
    EXPECT_EQ(in.t.FreqEdit(20)->y(), 10000);
    Loaded<TMyPEQType8> out(6, QSize(452, 260));
    EXPECT_EQ(out.t.RowLabel(5)->y(), 23 + 38 * 5);
    EXPECT_EQ(out.t.TypeCombo(0)->geometry(), QRect(292, 22, 84, 38));
    EXPECT_EQ(out.t.BypassButton(0)->geometry().left(), 382);
    EXPECT_EQ(out.t.BypassButton(0)->width(), 62);
    EXPECT_EQ(out.t.GainEdit(6)->y(), 10000);
}

// A table built with only the rows a window uses looks and reads like a
// full table set to that many rows; its channel number stays within them.
TEST(PeqTable, BuiltWithTheRowsInUse) {
    // A table built with 6 rows keeps its channel number within them when asked for 50. An index
    // past the rows built reaches the last row.
    Loaded<TMyPEQType8> full(6, QSize(452, 260));
    TMyPEQType8 few(nullptr, 6);
    few.resize(452, 260);
    EXPECT_EQ(few.RowCount(), 6);
    EXPECT_EQ(few.GetChannelNumber(), 6);
    few.SetChannelNumber(6);
    few.SetLabelColor(0x000001);
    few.SetEditBackColor(14474460);
    few.SetBypassBackColor(12632256);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(few.RowLabel(i)->geometry(), full.t.RowLabel(i)->geometry()) << i;
        EXPECT_EQ(few.FreqEdit(i)->geometry(), full.t.FreqEdit(i)->geometry()) << i;
        EXPECT_EQ(few.QEdit(i)->geometry(), full.t.QEdit(i)->geometry()) << i;
        EXPECT_EQ(few.GainEdit(i)->geometry(), full.t.GainEdit(i)->geometry()) << i;
        EXPECT_EQ(few.TypeCombo(i)->geometry(), full.t.TypeCombo(i)->geometry()) << i;
        EXPECT_EQ(few.BypassButton(i)->geometry(), full.t.BypassButton(i)->geometry()) << i;
        EXPECT_EQ(few.FreqEdit(i)->text(), full.t.FreqEdit(i)->text()) << i;
        EXPECT_EQ(few.TypeCombo(i)->count(), 9) << i;
        EXPECT_EQ(few.BypassButton(i)->text(), full.t.BypassButton(i)->text()) << i;
        EXPECT_EQ(few.BypassButtonColor(i), full.t.BypassButtonColor(i)) << i;
        EXPECT_EQ(few.RowLabel(i)->palette().color(QPalette::WindowText),
                  full.t.RowLabel(i)->palette().color(QPalette::WindowText)) << i;
    }
    few.SetChannelNumber(50);
    EXPECT_EQ(few.GetChannelNumber(), 6);
    few.SetEqParamValue(5, 1000, 16, 3.0, 0, false);
    EXPECT_EQ(few.GainSteps(5), 30);
    EXPECT_EQ(few.GainEdit(9), few.GainEdit(5));  // beyond the rows built: the last one
}

// 587.6 Hz rounds to grid step −23, shown as 1000·2^(−23/30) ≈ 587.8Hz, and the setter fires one
// change.
TEST(PeqTable, WholeBandSetter) {
    Loaded<TMyPEQType8> l;
    l.t.SetEqParamValue(0, 587.6, 16, -3.0, 1, false);
    EXPECT_EQ(l.changes, 1);
    EXPECT_EQ(l.t.FreqPosition(0), -23);
    EXPECT_EQ(l.t.FreqEdit(0)->text(), "587.8Hz");
    EXPECT_EQ(l.t.QEdit(0)->text(), "1.00");
    EXPECT_EQ(l.t.GainEdit(0)->text(), "-3.0dB");
    EXPECT_EQ(l.t.TypeCombo(0)->currentText(), " Low Shelf  ");
    EXPECT_NEAR(l.t.GetFreqValue(0), 587.77, 0.005);
    EXPECT_DOUBLE_EQ(l.t.GetGainValue(0), -3.0);
    EXPECT_EQ(l.t.GetQValue(0), 1.0);
    EXPECT_EQ(l.t.GetTypeValue(0), 1);
    // Gain rounding of the whole-band write.
    l.t.SetEqParamValue(1, 1000, 0, 3.3999999, 0, false);
    EXPECT_EQ(l.t.GainSteps(1), 34);
    l.t.SetEqParamValue(1, 1000, 0, -3.47, 0, false);
    EXPECT_EQ(l.t.GainSteps(1), -34);
    l.t.SetGainValue(2, 12.0);
    EXPECT_EQ(l.t.GainSteps(2), 120);
    EXPECT_EQ(l.t.GainEdit(2)->text(), "12.0dB");
    l.t.SetGainValue(2, -12.0);
    EXPECT_EQ(l.t.GainSteps(2), -120);
}

// 999 Hz is 30·log2(0.999) ≈ −0.04 steps from 1 kHz, so it lands on step 0. 977.2 Hz is one step
// below.
TEST(PeqTable, FrequencyRounding) {
    Loaded<TMyPEQType8> l;
    struct {
        double hz;
        int p;
        const char* shown;
    } cases[] = {{1000.0, 0, "1.00KHz"}, {999.0, 0, "1.00KHz"},     {19.7, -170, "19.7Hz"},
                 {20160.0, 130, "20.16KHz"}, {977.2, -1, "977.2Hz"}};
    for (auto& c : cases) {
        l.t.SetFreqValue(4, c.hz);
        EXPECT_EQ(l.t.FreqPosition(4), c.p) << c.hz;
        EXPECT_EQ(l.t.FreqEdit(4)->text(), c.shown) << c.hz;
    }
    // Every grid frequency, even rounded to single precision, gives its own step.
    for (int k = -170; k <= 130; ++k) {
        l.t.SetFreqValue(4, static_cast<float>(1000.0 * std::pow(2.0, k / 30.0)));
        ASSERT_EQ(l.t.FreqPosition(4), k);
    }
    // Out of the grid or undefined: held at the grid's ends.
    l.t.SetFreqValue(4, 0.0);
    EXPECT_EQ(l.t.FreqPosition(4), -170);
    l.t.SetFreqValue(4, 1e300);
    EXPECT_EQ(l.t.FreqPosition(4), 130);
}

TEST(PeqTable, BypassTypeAndLanguage) {
    Loaded<TMyPEQType8> l;
    // A click toggles the bypass, recolours the button and moves the highlight to its row. Each
    // click fires a change.
    QTest::mouseClick(l.t.BypassButton(2), Qt::LeftButton);
    EXPECT_TRUE(l.t.GetBypassValue(2));
    EXPECT_EQ(l.t.BypassButtonColor(2), TMyPEQTable::BypassedButtonColor);
    EXPECT_EQ(l.t.GetNowIndex(), 2);
    QTest::mouseClick(l.t.BypassButton(2), Qt::LeftButton);
    EXPECT_FALSE(l.t.GetBypassValue(2));
    EXPECT_EQ(l.t.BypassButtonColor(2), 12632256u);
    EXPECT_EQ(l.changes, 2);
    l.t.SetBypassValue(5, true);
    EXPECT_EQ(l.t.BypassButtonColor(5), TMyPEQTable::BypassedButtonColor);

    l.t.TypeCombo(4)->setCurrentIndex(6);
    emit l.t.TypeCombo(4)->activated(6);  // a user pick
    EXPECT_EQ(l.changes, 4);
    EXPECT_EQ(l.t.GetNowIndex(), 4);
    EXPECT_EQ(l.t.GetTypeValue(4), 6);

    // New type and bypass strings are only stored until ChangeLanguage applies them. That keeps
    // each row's type and bypass and fires no change.
    for (int k = 0; k < 9; ++k) l.t.SetEqTypeString(QString("T%1").arg(k), k);
    l.t.SetBypassString("BYP");
    EXPECT_EQ(l.t.TypeCombo(4)->itemText(0), " Peak       ");  // until the language change
    l.t.ChangeLanguage();
    EXPECT_EQ(l.t.TypeCombo(4)->itemText(0), "T0");
    EXPECT_EQ(l.t.GetTypeValue(4), 6);
    EXPECT_TRUE(l.t.GetBypassValue(5));
    EXPECT_EQ(l.t.BypassButton(0)->text(), "BYP");
    EXPECT_EQ(l.changes, 4);  // language changes fire nothing
}

// A wheel event the handler marks handled leaves the type unchanged. A press on an edit first
// moves the highlight to that row and reports the table as sender, without a change.
TEST(PeqTable, WheelAndEditEvents) {
    Loaded<TMyPEQType8> l;
    int wheels = 0, downs = 0;
    l.t.OnPeqTypeMouseWheel = [&](QObject* sender, Qt::KeyboardModifiers, int, QPoint, bool& handled) {
        EXPECT_EQ(sender, l.t.TypeCombo(1));
        ++wheels;
        handled = true;
    };
    l.t.OnEditMouseDown = [&](QObject* sender, Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
        EXPECT_EQ(sender, &l.t);
        EXPECT_EQ(b, Qt::LeftButton);
        EXPECT_EQ(l.t.GetNowIndex(), 7);
        ++downs;
    };
    QWheelEvent w(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(l.t.TypeCombo(1), &w);
    EXPECT_EQ(wheels, 1);
    EXPECT_EQ(l.t.GetTypeValue(1), 0);  // handled: the type stays
    QTest::mousePress(l.t.QEdit(7), Qt::LeftButton);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(l.changes, 0);
}

// An index past the 14 rows in use is accepted as the highlight yet colours no row. A negative
// index is ignored, so the highlight stays 15.
TEST(PeqTable, Highlight) {
    Loaded<TMyPEQType8> l;
    l.t.SetNowIndex(1);
    l.t.SetNowIndex(3);
    EXPECT_EQ(l.t.EditTextColor(1), 0x000001u);
    EXPECT_EQ(l.t.EditTextColor(3), TMyPEQTable::HighlightTextColor);
    l.t.SetNowIndex(15);
    l.t.SetNowIndex(-1);
    EXPECT_EQ(l.t.EditTextColor(3), 0x000001u);
    EXPECT_EQ(l.t.GetNowIndex(), 15);
    for (int i = 0; i < 14; ++i) EXPECT_NE(l.t.EditTextColor(i), TMyPEQTable::HighlightTextColor);
    l.t.SetNowIndex(2);
    EXPECT_EQ(l.t.EditTextColor(2), TMyPEQTable::HighlightTextColor);
}

TEST(PeqTable, RelayoutKeepsValues) {
    Loaded<TMyPEQType8> l;
    l.t.SetEqParamValue(0, 587.6, 16, -3.0, 1, true);
    l.t.resize(600, 450);
    l.t.RePaint();
    EXPECT_EQ(l.t.FreqEdit(0)->text(), "587.8Hz");
    EXPECT_EQ(l.t.GetTypeValue(0), 1);
    EXPECT_TRUE(l.t.GetBypassValue(0));
    EXPECT_EQ(l.t.QIndexOf(0), 16);
    EXPECT_EQ(l.t.RowLabel(1)->y(), 15 + (450 - 15 - 16) / 14 + 8);
}

// Row colours come from within the colour table, rows without rows and
// counts beyond the table divide nothing by zero.
TEST(PeqTableMend, CountsAndColours) {
    // Row 45 takes row 3's colour and row 49 takes row 7's, since 45 % 14 = 3 and 49 % 14 = 7.
    TMyPEQType8 t;
    EXPECT_EQ(t.RowLabel(3)->palette().color(QPalette::WindowText), QColor(0, 255, 255));  // aqua
    EXPECT_EQ(t.RowLabel(45)->palette().color(QPalette::WindowText), QColor(0, 255, 255));
    EXPECT_EQ(t.RowLabel(49)->palette().color(QPalette::WindowText), t.RowLabel(7)->palette().color(QPalette::WindowText));
    // The row colours cycle through the 14 marker colours.
    const TColor cycle[14] = {255,     65535,   16711935, 16776960, 65280, 16711680, 15780518,
                              8388736, 8421376, 128,      15793151, 32896, 8421504,  8388608};
    for (int r = 0; r < 50; ++r)
        EXPECT_EQ(t.RowLabel(r)->palette().color(QPalette::WindowText), ToQColor(cycle[r % 14])) << r;
    // The channel number is held within 0 to 50. With no rows, RePaint still parks every edit at y
    // 10000.
    t.SetChannelNumber(60);
    EXPECT_EQ(t.GetChannelNumber(), 50);
    t.SetChannelNumber(-4);
    EXPECT_EQ(t.GetChannelNumber(), 0);
    t.resize(300, 200);
    t.RePaint();  // no rows in use
    EXPECT_EQ(t.FreqEdit(0)->y(), 10000);
    t.SetNowIndex(3);
    t.SetColor(3, 0xFF);  // outside the rows in use: ignored
    SUCCEED();
}

// The all-pass table offers 7 types. SetGainValue stores the 0.2 dB step below (3.3 → 16, read
// back as 3.2) while its edit shows the value as given.
TEST(AllPassTable, Differences) {
    TMyPEQAllpass2Steps fresh;
    EXPECT_EQ(fresh.QEdit(0)->text(), "0.40");
    EXPECT_EQ(fresh.GainEdit(0)->text(), "0dB");
    EXPECT_EQ(fresh.TypeCombo(0)->count(), 7);
    EXPECT_EQ(fresh.TypeName(7), "   BYPASS   ");

    Loaded<TMyPEQAllpass2Steps> l;
    l.t.SetGainValue(0, 3.3);
    EXPECT_EQ(l.t.GainSteps(0), 16);
    EXPECT_DOUBLE_EQ(l.t.GetGainValue(0), 3.2);
    EXPECT_EQ(l.t.GainEdit(0)->text(), "3.3dB");
    l.t.SetQValue(0, 57);
    EXPECT_EQ(l.t.QEdit(0)->text(), "10.70");
    // Three significant digits before the rounding step: 22.59 reads 22.6.
    l.t.SetFreqValue(1, 1000.0 * std::pow(2.0, 22.59 / 30.0));
    EXPECT_EQ(l.t.FreqPosition(1), 23);
    // The main table rounds the same frequency straight to step 22.
    Loaded<TMyPEQType8> main;
    main.t.SetFreqValue(1, 1000.0 * std::pow(2.0, 22.59 / 30.0));
    EXPECT_EQ(main.t.FreqPosition(1), 22);
    // Dimmed rows take the text colour row 0 had at the layout.
    const TColor dim = l.t.EditTextColor(0);
    l.t.SetNowIndex(1);
    l.t.SetNowIndex(2);
    EXPECT_EQ(l.t.EditTextColor(1), dim);
    EXPECT_EQ(l.t.EditTextColor(2), TMyPEQTable::HighlightTextColor);
}

// The flag scales by 1000, so 1 with it set is 1 kHz, step 170. Zero, negatives and NaN give step
// 0, and infinity gives step 300.
TEST(TypedBandValues, FreqTextToIndexSaturates) {
    EXPECT_EQ(FreqTextToIndex(1000, false), 170);
    EXPECT_EQ(FreqTextToIndex(1, true), 170);
    EXPECT_EQ(FreqTextToIndex(0, false), 0);
    EXPECT_EQ(FreqTextToIndex(-5, false), 0);
    EXPECT_EQ(FreqTextToIndex(1e308, true), 300);
    EXPECT_EQ(FreqTextToIndex(std::numeric_limits<double>::infinity(), false), 300);
    EXPECT_EQ(FreqTextToIndex(std::numeric_limits<double>::quiet_NaN(), false), 0);
}
