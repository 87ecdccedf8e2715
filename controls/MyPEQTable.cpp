/*
 * Builds a group box of band rows. Each row has a number label, frequency, Q and gain edits, a
 * type selector and a bypass button, and keeps its band as integers: frequency position p from 1
 * kHz, Q index q, gain steps g and bypass flag b. Enter in an edit and leaving it both go to
 * FrequencyExit, QfactorExit or GainExit. These parse the text, or put back the stored value, and
 * then mark the row current through Taken. Value changes end in Change, which recolours the in-use
 * bypass buttons and calls OnChange. Subclasses supply the names, text formats and gain scale, so
 * Finish must run from the subclass constructor, where virtual calls reach their overrides.
 */
#include "controls/MyPEQTable.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QWheelEvent>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "controls/TypedBandValues.h"
#include "device/Constants.h"
#include "device/Encodings.h"

namespace {

// Row label colours: the marker colours of the shared table, three cycles of
// 14 (the table repeats its cycle, so row r takes the colour of marker r % 42).
constexpr size_t kPeqRowColorCount = 42;
// The row colour cycle must fit inside BlockColors, or RowColor would index past its end.
static_assert(kPeqRowColorCount <= BlockColors.size());

// Six column captions, in the same order as a row's six controls.
const char* const kTitleCaptions[6] = {"EQ", "Frequency", "Q", "Gain", "Type", "Bypass"};

// The type selectors and bypass buttons of the rows have the table's own
// flat, light faces: a style sheet of their own draws them, so it carries
// their palette's colours as well. Labels and edits are drawn from their
// palette alone and need no style sheet (each one costs a style and its
// rule caches per control: hundreds of them in the window's tables). Under
// the window's look (SetWindowLook) no control of the rows has a sheet: the
// application's style draws them all from their palettes.
bool DrawnBySheet(const QWidget* w) { return qobject_cast<const QComboBox*>(w) || qobject_cast<const QPushButton*>(w); }

// Any other widget gets an empty sheet, so PinColours clears whatever sheet it had.
QString SheetOf(const QWidget* w) {
    const QPalette& p = w->palette();
    const auto name = [&](QPalette::ColorRole r) { return p.color(r).name(); };
    if (qobject_cast<const QComboBox*>(w))
        return QStringLiteral("QComboBox { color: %1; background: %2; }").arg(name(QPalette::Text), name(QPalette::Base));
    if (qobject_cast<const QPushButton*>(w))
        return QStringLiteral("QPushButton { color: %1; background: %2; }")
            .arg(name(QPalette::ButtonText), name(QPalette::Button));
    return QString();
}

void PinColours(QWidget* w) {
    const QString sheet = SheetOf(w);
    // An identical sheet is not set again, which saves a restyle.
    if (w->styleSheet() != sheet) w->setStyleSheet(sheet);
}

void SetPaletteColour(QWidget* w, QPalette::ColorRole role, TColor c, bool ownFaces) {
    const bool sheet = ownFaces && DrawnBySheet(w);
    QPalette pal = w->palette();
    // Nothing to do when the colour is the widget's own already (and pinned
    // in its sheet where it has one).
    if (w->testAttribute(Qt::WA_SetPalette) && pal.color(role) == ToQColor(c) && (!sheet || !w->styleSheet().isEmpty()))
        return;
    pal.setColor(role, ToQColor(c));
    w->setPalette(pal);
    // After the palette changes, the sheet is rebuilt so that it carries the new colour.
    if (sheet) PinColours(w);
}

}  // namespace

// ---------------------------------------------------------------------------
// The value edit

void TBandValueEdit::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter commits through OnEnter and then still reaches QLineEdit, which emits its own
        // return signals.
        if (OnEnter) OnEnter();
        QLineEdit::keyPressEvent(e);
        return;
    }
    const QString t = e->text();
    // A printable key without Ctrl is dropped when the text that would remain exceeds the limit.
    // The count is the full length minus the selection the key replaces. For example, with a limit
    // of 6, "123456" with "34" selected counts 4, so the key goes through.
    if (!t.isEmpty() && t.at(0).isPrint() && !(e->modifiers() & Qt::ControlModifier) &&
        text().size() - selectedText().size() >= MaxTyped) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TBandValueEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // Leaving the edit counts; the window losing the focus or a popup does not.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
    if (OnExit) OnExit();
}

void TBandValueEdit::mousePressEvent(QMouseEvent* e) {
    // The base class handles the click first, so the caret is placed before the callback runs.
    QLineEdit::mousePressEvent(e);
    if (OnMouseDown) OnMouseDown(e);
}

// ---------------------------------------------------------------------------
// Construction

TMyPEQTable::TMyPEQTable(QWidget* owner, int typeCount, int rows)
    : QGroupBox(owner), FRowCount(std::clamp(rows, 1, MaxRows)), FChannelNumber(FRowCount), FTypeCount(typeCount) {
    // There is one name more than there are types: the last slot holds the bypass caption.
    FTypeNames.assign(static_cast<size_t>(typeCount) + 1, QString());
    setTitle(QString());
    resize(490, 420);
    FLaidOutWidth = 490;
    FLaidOutHeight = 420;
    for (int k = 0; k < 6; ++k) {
        auto* l = new QLabel(QString::fromLatin1(kTitleCaptions[k]), this);
        l->setAlignment(Qt::AlignCenter);
        l->setVisible(false);
        FTitleLabels[static_cast<size_t>(k)] = l;
    }
    for (int i = 0; i < FRowCount; ++i) {
        TRow& r = FRows[static_cast<size_t>(i)];
        r.label = new QLabel(QString::number(i + 1), this);
        QFont f = r.label->font();
        f.setPointSize(12);
        r.label->setFont(f);
        r.label->setAlignment(Qt::AlignCenter);
        SetPaletteColour(r.label, QPalette::WindowText, RowColor(i), FOwnFaces);
    }
    for (int i = 0; i < FRowCount; ++i) {
        TRow& r = FRows[static_cast<size_t>(i)];
        auto makeEdit = [&](void (TMyPEQTable::*exitHandler)(int)) {
            auto* e = new TBandValueEdit(this);
            e->setAlignment(Qt::AlignCenter);
            // The "Tag" property carries the row index on each row control.
            e->setProperty("Tag", i);
            // Edits take their size-hint height once; RePaint keeps each edit's height and sets
            // only its width.
            e->resize(e->width(), e->sizeHint().height());
            // Enter and leaving the edit call the same handler, so a value committed with Enter is
            // handled again, already formatted, when the focus leaves.
            e->OnEnter = [this, i, exitHandler] { (this->*exitHandler)(i); };
            e->OnExit = [this, i, exitHandler] { (this->*exitHandler)(i); };
            e->OnMouseDown = [this, i](QMouseEvent* m) {
                const QPoint pt = m->position().toPoint();
                EditMouseDown(i, m->button(), m->modifiers(), pt.x(), pt.y());
            };
            return e;
        };
        r.freq = makeEdit(&TMyPEQTable::FrequencyExit);
        r.qEdit = makeEdit(&TMyPEQTable::QfactorExit);
        r.gain = makeEdit(&TMyPEQTable::GainExit);
        r.freq->setText(QString::number(i));
        r.type = new QComboBox(this);
        r.type->setEditable(false);
        r.type->setProperty("Tag", i);
        r.type->installEventFilter(this);
        // activated fires only on a user's choice, not on setCurrentIndex. SetTypeValue and
        // FillTypeList therefore never reach PeqTypeChange.
        connect(r.type, &QComboBox::activated, this, [this, i](int) { PeqTypeChange(i); });
        r.bypass = new QPushButton(this);
        r.bypass->setProperty("Tag", i);
        r.bypass->setAutoFillBackground(true);
        connect(r.bypass, &QPushButton::clicked, this, [this, i] { ByPassClick(i); });
    }
}

TMyPEQTable::~TMyPEQTable() {
    // The row controls outlive this part of the table (their parent deletes
    // them later): nothing they do from now on may reach the table.
    OnChange = nullptr;
    OnEditMouseDown = nullptr;
    OnPeqTypeMouseWheel = nullptr;
    for (int i = 0; i < FRowCount; ++i) {
        TRow& r = FRows[static_cast<size_t>(i)];
        for (TBandValueEdit* e : {r.freq, r.qEdit, r.gain}) {
            e->OnEnter = nullptr;
            e->OnExit = nullptr;
            e->OnMouseDown = nullptr;
        }
        r.type->removeEventFilter(this);
        r.type->disconnect(this);
        r.bypass->disconnect(this);
    }
}

void TMyPEQTable::Finish() {
    for (int i = 0; i < FRowCount; ++i) {
        TRow& r = FRows[static_cast<size_t>(i)];
        // These texts come from the subclass overrides, which is why Finish runs after
        // construction.
        r.qEdit->setText(QText(0));
        r.gain->setText(GainTextOfDb(FLastGain));
        r.bypass->setText(FTypeNames[static_cast<size_t>(FTypeCount)]);
    }
    // Place every row at the construction size (all 50 in use).
    FLaidOutWidth = -1;
    RePaint();
    // Loads the type names from CompiledTypeName and refills every in-use selector, keeping each
    // one's current index.
    CreateWnd();
}

TColor TMyPEQTable::RowColor(int row) {
    if (row < 0) row = 0;
    // Colours repeat every 42 rows, so row 43 takes the colour of row 1. A negative row counts as
    // row 0.
    return BlockColors[static_cast<size_t>(row) % kPeqRowColorCount];
}

TMyPEQTable::TRow& TMyPEQTable::Row(int row) {
    // An out-of-range row clamps to the nearest real row, so Row(-1) is row 0 and no index leaves
    // the array.
    return FRows[static_cast<size_t>(std::clamp(row, 0, FRowCount - 1))];
}
const TMyPEQTable::TRow& TMyPEQTable::Row(int row) const {
    return FRows[static_cast<size_t>(std::clamp(row, 0, FRowCount - 1))];
}

QString TMyPEQTable::TypeName(int index) const {
    // Index FTypeCount is valid and gives the bypass caption.
    if (index < 0 || index > FTypeCount) return QString();
    return FTypeNames[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------------------
// Band values

double TMyPEQTable::FreqOfPosition(int p) { return 1000.0 * std::pow(2.0, p / 30.0); }

double TMyPEQTable::OffsetFrom1k(double hz) {
    // The result is the number of kFreqStep factors between hz and 1 kHz, clamped to -171..131. A
    // negative hz makes the logarithm NaN, which returns -171.
    const double x = std::log(hz * 0.001) / std::log(kFreqStep);
    if (std::isnan(x) || x < -171.0) return -171.0;
    return x > 131.0 ? 131.0 : x;
}

int TMyPEQTable::PositionOfText(const QString& text) {
    double v = ReadTypedNumber(text.toStdString());
    const int dot = text.indexOf(QLatin1Char('.'));
    // Adds one in the number's direction when the first digit after the point is above 5; "12.70"
    // is 13.7 before TruncToInt and the clamp, while "12.50" is left as it is.
    if (dot >= 0 && dot + 1 < text.size() && text.at(dot + 1) > QLatin1Char('5')) v += (v >= 0 ? 1.0 : -1.0);
    return std::clamp(TruncToInt(v), -kFreqIndex1kOffset, kFreqIndexTopOffset);
}

double TMyPEQTable::GetFreqValue(int row) const { return FreqOfPosition(Row(row).p); }

double TMyPEQTable::GetQValue(int row) const {
    return PeqQTable[static_cast<size_t>(std::clamp(Row(row).q, 0, kQIndexMax))];
}

int TMyPEQTable::GetTypeValue(int row) const { return Row(row).type->currentIndex(); }

bool TMyPEQTable::GetBypassValue(int row) const { return Row(row).b; }

void TMyPEQTable::StoreFreq(int row, double hz) {
    TRow& r = Row(row);
    r.p = FreqPositionOf(hz);
    // FLastFreq holds the frequency of the snapped position, 1000·2^(p/30) (p 30 is 2000 Hz), not
    // the hz asked for.
    FLastFreq = FreqOfPosition(r.p);
    r.freq->setText(FreqText(FLastFreq));
}

void TMyPEQTable::StoreQ(int row, double qIndex) {
    TRow& r = Row(row);
    // Q indices are clamped to 0..kQIndexMax before the text is built from them.
    r.q = std::clamp(TruncToInt(qIndex), 0, kQIndexMax);
    r.qEdit->setText(QText(r.q));
}

void TMyPEQTable::SetFreqValue(int row, double hz) {
    StoreFreq(row, hz);
    Change();
}

void TMyPEQTable::SetQValue(int row, double qIndex) {
    StoreQ(row, qIndex);
    Change();
}

void TMyPEQTable::SetTypeValue(int row, int type) {
    Row(row).type->setCurrentIndex(type);
    Change();
}

void TMyPEQTable::SetBypassValue(int row, bool bypass) {
    Row(row).b = bypass;
    Change();
}

// Sets every field of the row and calls Change once, where the single setters would call it once
// each.
void TMyPEQTable::SetEqParamValue(int row, double hz, double qIndex, double db, int type, bool bypass) {
    StoreFreq(row, hz);
    TRow& r = Row(row);
    r.g = WholeBandGainSteps(db);
    r.gain->setText(GainTextOfDb(db));
    r.type->setCurrentIndex(type);
    r.b = bypass;
    StoreQ(row, qIndex);
    Change();
}

// ---------------------------------------------------------------------------
// Current row

void TMyPEQTable::SetColor(int row, TColor colour) {
    if (!RowInUse(row)) return;
    TRow& r = Row(row);
    for (QLineEdit* e : {static_cast<QLineEdit*>(r.freq), static_cast<QLineEdit*>(r.qEdit),
                         static_cast<QLineEdit*>(r.gain)})
        SetPaletteColour(e, QPalette::Text, colour, FOwnFaces);
}

TColor TMyPEQTable::EditTextColor(int row) const { return FromQColor(Row(row).freq->palette().color(QPalette::Text)); }

void TMyPEQTable::SetNowIndex(int row) {
    // -1 dims the current row but leaves FNowIndex in place.
    if (row == -1) {
        SetColor(FNowIndex, DimColor());
    } else if (row != FNowIndex) {
        SetColor(FNowIndex, DimColor());
        FNowIndex = row;
        SetColor(row, HighlightTextColor);
    } else if (FNowIndex != FPrevIndex) {
        SetColor(FPrevIndex, DimColor());
        FPrevIndex = FNowIndex;
        SetColor(FNowIndex, HighlightTextColor);
    }
}

// ---------------------------------------------------------------------------
// Change and the row actions

void TMyPEQTable::ColourBypassButton(int row, TColor c) {
    QPushButton* b = Row(row).bypass;
    // The colour is stored as a property for BypassButtonColor, and the button repaints only when
    // the colour changes.
    if (b->property("BypassColor") != QVariant(static_cast<uint>(c))) {
        b->setProperty("BypassColor", static_cast<uint>(c));
        b->update();
    }
    SetPaletteColour(b, QPalette::Button, c, FOwnFaces);
}

void TMyPEQTable::SetWindowLook(bool on) {
    // on means the application's look, so FOwnFaces is its negation; asking for the current state
    // does nothing.
    if (on == !FOwnFaces) return;
    FOwnFaces = !on;
    for (int i = 0; i < FRowCount; ++i) {
        TRow& r = Row(i);
        for (QWidget* w : std::initializer_list<QWidget*>{r.type, r.bypass}) {
            if (FOwnFaces) PinColours(w);
            else w->setStyleSheet(QString());
        }
        // The window's button face is rounded: nothing fills its corners.
        r.bypass->setAutoFillBackground(FOwnFaces);
    }
}

TColor TMyPEQTable::BypassButtonColor(int row) const {
    const QVariant v = Row(row).bypass->property("BypassColor");
    // Before any colour has been stored, the palette's button colour is reported.
    return v.isValid() ? static_cast<TColor>(v.toUInt()) : FromQColor(Row(row).bypass->palette().color(QPalette::Button));
}

void TMyPEQTable::Change() {
    // Without a listener, the bypass buttons are not recoloured here either.
    if (!OnChange) return;
    for (int i = 0; i < FChannelNumber; ++i)
        ColourBypassButton(i, Row(i).b ? BypassedButtonColor : FBypassBackColor);
    OnChange(this);
}

void TMyPEQTable::Taken(int row) {
    // The old current row is kept so that SetNowIndex can dim it later.
    FPrevIndex = FNowIndex;
    FNowIndex = row;
    Change();
}

void TMyPEQTable::PeqTypeChange(int row) { Taken(row); }

void TMyPEQTable::ByPassClick(int row) {
    FPrevIndex = FNowIndex;
    FNowIndex = row;
    TRow& r = Row(row);
    r.b = !r.b;
    // The button is recoloured at once, so it shows the new state even while OnChange is unset.
    ColourBypassButton(row, r.b ? BypassedButtonColor : FBypassBackColor);
    Change();
}

void TMyPEQTable::EditMouseDown(int row, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    FPrevIndex = FNowIndex;
    FNowIndex = row;
    if (OnEditMouseDown) OnEditMouseDown(this, button, shift, x, y);
}

bool TMyPEQTable::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Wheel && qobject_cast<QComboBox*>(watched) && OnPeqTypeMouseWheel) {
        auto* w = static_cast<QWheelEvent*>(e);
        bool handled = false;
        // handled starts false, so the selector changes its item unless the listener sets it; a
        // true result swallows the wheel event.
        OnPeqTypeMouseWheel(watched, w->modifiers(), w->angleDelta().y(), w->position().toPoint(), handled);
        return handled;
    }
    return QGroupBox::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------
// Typed values

void TMyPEQTable::Restore(TBandValueEdit* edit, const QString& text) {
    // The End key is sent straight to the edit, which leaves the caret after the restored text. It
    // has no text, so the typing limit never drops it.
    edit->setText(text);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(edit, &press);
    QApplication::sendEvent(edit, &release);
}

void TMyPEQTable::FrequencyExit(int row) {
    TRow& r = Row(row);
    int index = 0;
    if (TypedFreqToIndex(r.freq->text().toLocal8Bit().toStdString(), index)) {
        // The typed index counts from the table's first frequency; subtracting kFreqIndex1k makes
        // it a position from 1 kHz.
        r.p = index - kFreqIndex1k;
        r.freq->setText(FreqIndexText(index));
    } else {
        // Text that cannot be read is replaced by the stored frequency's text.
        Restore(r.freq, FreqText(FreqOfPosition(r.p)));
    }
    // Taken runs whether or not the text parsed, so OnChange fires either way.
    Taken(row);
}

void TMyPEQTable::QfactorExit(int row) {
    TRow& r = Row(row);
    int q = 0;
    if (TypedQToIndex(r.qEdit->text().toLocal8Bit().toStdString(), q)) {
        r.q = q;
        r.qEdit->setText(QText(q));
    } else {
        Restore(r.qEdit, QText(r.q));
    }
    Taken(row);
}

void TMyPEQTable::GainExit(int row) {
    TRow& r = Row(row);
    int g = 0;
    if (TypedGain(r.gain->text().toLocal8Bit().toStdString(), g)) {
        r.g = g;
        r.gain->setText(GainTextOfSteps(g));
    } else {
        Restore(r.gain, GainTextOfSteps(r.g));
    }
    Taken(row);
}

// ---------------------------------------------------------------------------
// Names and layout

void TMyPEQTable::FillTypeList(int row, int keepIndex) {
    QComboBox* c = Row(row).type;
    c->clear();
    for (int k = 0; k < FTypeCount; ++k) c->addItem(FTypeNames[static_cast<size_t>(k)]);
    // An index that no longer fits the list falls back to the first type.
    c->setCurrentIndex(keepIndex >= 0 && keepIndex < FTypeCount ? keepIndex : 0);
}

void TMyPEQTable::CreateWnd() {
    // The loop runs to FTypeCount inclusive, so it also loads the bypass caption.
    for (int k = 0; k <= FTypeCount; ++k) FTypeNames[static_cast<size_t>(k)] = CompiledTypeName(k);
    for (int i = 0; i < FChannelNumber; ++i) FillTypeList(i, Row(i).type->currentIndex());
}

void TMyPEQTable::ChangeLanguage() {
    for (int i = 0; i < FChannelNumber; ++i) {
        FillTypeList(i, Row(i).type->currentIndex());
        Row(i).bypass->setText(FTypeNames[static_cast<size_t>(FTypeCount)]);
    }
}

void TMyPEQTable::paintEvent(QPaintEvent* e) {
    QGroupBox::paintEvent(e);
    RePaint();
}

void TMyPEQTable::RePaint() {
    // Runs only when the size changed since the last layout; Finish forces it with a width of -1.
    if (width() == FLaidOutWidth && height() == FLaidOutHeight) return;
    FLaidOutWidth = width();
    FLaidOutHeight = height();
    const int W = width(), H = height();
    const int N = FChannelNumber;
    const int T = FTopBottomSpace;
    const int h = FTitleVisable ? 13 : 0;
    // Example: width 490 gives five columns of (490 - 68)/5 = 84. With height 420, no top space,
    // no titles and 10 rows, each row is (420 - 16)/10 = 40 high.
    const int c = (W - 68) / 5;
    const int r = (H - T - h - 16) / std::max(N, 1);  // no rows: nothing to divide by
    const int x0 = 12 + 20;
    for (int k = 0; k < 6; ++k) {
        QLabel* l = FTitleLabels[static_cast<size_t>(k)];
        if (k == 0)
            l->setGeometry(12, T, 20, std::max(0, r));
        else
            l->setGeometry(8 * k + (k - 1) * c + 33, T, std::max(0, c - 15), std::max(0, r));
        l->setVisible(FTitleVisable);
    }
    // With up-down buttons shown, the edits give 20 pixels to them.
    const int editWidth = std::max(0, FUpdownVisable ? c - 20 : c);
    for (int i = 0; i < N && i < FRowCount; ++i) {
        TRow& row = Row(i);
        const int y = T + h + r * i + 8;
        row.label->setText(QString::number(i + 1));
        // The number's label is as high as its font's line (an autosized
        // label): so it lies within the row, under the window's band button
        // that covers it.
        row.label->setGeometry(12, y, 20, row.label->fontMetrics().height());
        row.freq->setGeometry(x0 + 8, y - 1, editWidth, row.freq->height());
        row.qEdit->setGeometry(x0 + c + 16, y - 1, editWidth, row.qEdit->height());
        row.gain->setGeometry(x0 + 2 * c + 24, y - 1, editWidth, row.gain->height());
        row.type->setGeometry(x0 + 3 * c + 32, y - 1, std::max(0, c + 8), std::max(0, r));
        // Each layout rebuilds every visible selector's list, keeping its current item.
        FillTypeList(i, row.type->currentIndex());
        row.bypass->setGeometry(x0 + 4 * c + 46, y - 1, std::max(0, c - 14), row.gain->height());
        row.bypass->setText(FTypeNames[static_cast<size_t>(FTypeCount)]);
        for (QWidget* w : std::initializer_list<QWidget*>{row.label, row.freq, row.qEdit, row.gain, row.type,
                                                          row.bypass})
            w->setVisible(true);
    }
    // Rows past the channel count are hidden and moved far below the box.
    for (int i = std::max(N, 0); i < FRowCount; ++i) {
        TRow& row = Row(i);
        for (QWidget* w : std::initializer_list<QWidget*>{row.label, row.freq, row.qEdit, row.gain, row.type,
                                                          row.bypass}) {
            w->setVisible(false);
            w->move(w->x(), 10000);
        }
    }
    // Hook for subclasses, which runs after every layout; the all-pass table samples its dim
    // colour here.
    RowsLaidOut();
}

QRect TMyPEQTable::ColumnPlace(int column) const {
    const TRow& r = Row(0);
    const QWidget* controls[ColumnCount] = {r.label, r.freq, r.qEdit, r.gain, r.type, r.bypass};
    // Column places come from row 0's controls; a column outside 0..ColumnCount - 1 gives an empty
    // rectangle.
    return column >= 0 && column < ColumnCount ? controls[column]->geometry() : QRect();
}

// ---------------------------------------------------------------------------
// Properties

void TMyPEQTable::SetChannelNumber(int n) {
    if (n == FChannelNumber) return;
    // The count is clamped to 0..FRowCount; Change then recolours only the bypass buttons of rows
    // in use.
    FChannelNumber = std::clamp(n, 0, FRowCount);
    Change();
}

void TMyPEQTable::SetUpdownVisable(bool v) {
    if (v == FUpdownVisable) return;
    FUpdownVisable = v;
    RePaint();
}

void TMyPEQTable::SetTitleVisable(bool v) {
    if (v == FTitleVisable) return;
    // The titles are shown or hidden at once, since RePaint below lays out only after a size
    // change.
    for (QLabel* l : FTitleLabels) l->setVisible(v);
    FTitleVisable = v;
    RePaint();
}

// The new spacing takes effect at the next layout after a size change.
void TMyPEQTable::SetTopBottomSpace(int n) { FTopBottomSpace = n; }

void TMyPEQTable::SetLabelColor(TColor c) {
    if (c == FLabelColor) return;
    for (QLabel* l : FTitleLabels) SetPaletteColour(l, QPalette::WindowText, c, FOwnFaces);
    FLabelColor = c;
    RePaint();
}

void TMyPEQTable::SetEditBackColor(TColor c) {
    if (c == FEditBackColor) return;
    FEditBackColor = c;
    for (int i = 0; i < FChannelNumber; ++i) {
        TRow& r = Row(i);
        // The Base role is the background of the three edits and the type selector.
        for (QWidget* w : std::initializer_list<QWidget*>{r.gain, r.qEdit, r.freq, r.type})
            SetPaletteColour(w, QPalette::Base, c, FOwnFaces);
    }
    RePaint();
}

void TMyPEQTable::SetBypassBackColor(TColor c) {
    if (c == FBypassBackColor) return;
    FBypassBackColor = c;
    // Every in-use row takes the new colour, bypassed rows included, until the next Change colours
    // them by their flag.
    for (int i = 0; i < FChannelNumber; ++i) ColourBypassButton(i, c);
    RePaint();
}
