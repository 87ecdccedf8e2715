#pragma once

// The common body of the PEQ band tables (TMyPEQType8 and
// TMyPEQAllpass2Steps): a group box with up to 50 rows, each with a row
// number label, frequency, Q and gain edits, a filter-type selector and a
// bypass button. A row holds its values itself: the frequency position
// p = FreqIndex - 170, the gain in steps, the QIndex, the type (the
// selector's index) and the bypass flag.
//
// All rows are built once (50, or as many as the table is made with: a
// window that uses a fixed number of rows builds no more); ChannelNumber says
// how many are in use. The rows are laid out again only when the table's size
// differs from the last layout. Main thread only.

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <functional>
#include <string>

#include "controls/PlotTypes.h"
#include "device/Encodings.h"

class TMyPEQTable;

// A row's value edit: takes the value on Enter (the key still reaches the
// edit) and on leaving the edit; at most 7 characters can be typed (texts
// the table writes may be longer).
class TBandValueEdit : public QLineEdit {
public:
    explicit TBandValueEdit(QWidget* parent) : QLineEdit(parent) {}
    std::function<void()> OnEnter;
    std::function<void()> OnExit;
    std::function<void(QMouseEvent*)> OnMouseDown;
    static constexpr int MaxTyped = 7;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
};

class TMyPEQTable : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int MaxRows = 50;
    static constexpr TColor HighlightTextColor = 45056;   // green
    static constexpr TColor BypassedButtonColor = 8421631; // light red

    ~TMyPEQTable() override;

    // ---- band values ---------------------------------------------------
    double GetFreqValue(int row) const;
    virtual double GetGainValue(int row) const = 0;
    double GetQValue(int row) const;
    int GetTypeValue(int row) const;
    bool GetBypassValue(int row) const;
    void SetFreqValue(int row, double hz);
    virtual void SetGainValue(int row, double db) = 0;
    void SetQValue(int row, double qIndex);
    void SetTypeValue(int row, int type);
    void SetBypassValue(int row, bool bypass);
    void SetEqParamValue(int row, double hz, double qIndex, double db, int type, bool bypass);

    // The raw row stores.
    int FreqPosition(int row) const { return Row(row).p; }
    int GainSteps(int row) const { return Row(row).g; }
    int QIndexOf(int row) const { return Row(row).q; }

    // ---- current row ---------------------------------------------------
    int GetNowIndex() const { return FNowIndex; }
    void SetNowIndex(int row);
    void SetColor(int row, TColor colour);

    // ---- names ---------------------------------------------------------
    void ChangeLanguage();
    int TypeCount() const { return FTypeCount; }
    QString TypeName(int index) const;

    // ---- layout --------------------------------------------------------
    void RePaint();
    void CreateWnd();

    // ---- properties ----------------------------------------------------
    bool GetUpdownVisable() const { return FUpdownVisable; }
    bool GetTitleVisable() const { return FTitleVisable; }
    int GetTopBottomSpace() const { return FTopBottomSpace; }
    int GetChannelNumber() const { return FChannelNumber; }
    // The rows built: row indices beyond them reach the last one.
    int RowCount() const { return FRowCount; }
    TColor GetLabelColor() const { return FLabelColor; }
    TColor GetEditBackColor() const { return FEditBackColor; }
    TColor GetBypassBackColor() const { return FBypassBackColor; }
    void SetUpdownVisable(bool v);
    void SetTitleVisable(bool v);
    void SetTopBottomSpace(int n);
    void SetChannelNumber(int n);
    void SetLabelColor(TColor c);
    void SetEditBackColor(TColor c);
    void SetBypassBackColor(TColor c);
    // The rows' type selectors and bypass buttons drawn by the application's
    // style from their palettes, as every other control of a window with a
    // look of its own, instead of the table's own flat faces (style sheets).
    // A bypass button also carries its colour as its "BypassColor" property
    // (0x00BBGGRR), which such a style paints its face with.
    void SetWindowLook(bool on);
    bool WindowLook() const { return !FOwnFaces; }

    // ---- events --------------------------------------------------------
    std::function<void(QObject* sender)> OnChange;
    std::function<void(QObject* sender, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> OnEditMouseDown;
    std::function<void(QObject* sender, Qt::KeyboardModifiers, int delta, QPoint pos, bool& handled)>
        OnPeqTypeMouseWheel;

    virtual void Change();

    // ---- row controls (for hosts and tests) ----------------------------
    QLabel* RowLabel(int row) const { return Row(row).label; }
    TBandValueEdit* FreqEdit(int row) const { return Row(row).freq; }
    TBandValueEdit* QEdit(int row) const { return Row(row).qEdit; }
    TBandValueEdit* GainEdit(int row) const { return Row(row).gain; }
    QComboBox* TypeCombo(int row) const { return Row(row).type; }
    QPushButton* BypassButton(int row) const { return Row(row).bypass; }
    TColor BypassButtonColor(int row) const;
    TColor EditTextColor(int row) const;
    QLabel* TitleLabel(int k) const { return FTitleLabels[static_cast<size_t>(k)]; }
    // The table's columns, from the left: the row numbers, frequency, Q,
    // gain, type and bypass. A column's place in the table is that of its
    // control in the first row, as the last relayout placed it.
    static constexpr int ColumnCount = 6;
    QRect ColumnPlace(int column) const;

    // The row handlers (also reached from the row controls).
    void FrequencyExit(int row);
    void QfactorExit(int row);
    void GainExit(int row);
    void PeqTypeChange(int row);
    void ByPassClick(int row);
    void EditMouseDown(int row, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

protected:
    TMyPEQTable(QWidget* owner, int typeCount, int rows);
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    // What the two tables do differently.
    virtual QString CompiledTypeName(int index) const = 0;  // index = typeCount: bypass caption
    virtual int FreqPositionOf(double hz) const = 0;
    // The two tables' frequency position: the offset of hz from 1 kHz in
    // 1/30-octave steps (clamped to -171..131; undefined gives -171), which
    // a table writes with two decimals; PositionOfText then takes the
    // integer part of that text, one step further from zero when its first
    // decimal is above 5, clamped to the position range.
    static double OffsetFrom1k(double hz);
    static int PositionOfText(const QString& text);
    // Hz of a frequency position: 1000 x 2^(p / 30).
    static double FreqOfPosition(int p);
    virtual int WholeBandGainSteps(double db) const = 0;
    virtual QString GainTextOfDb(double db) const = 0;
    virtual QString GainTextOfSteps(int steps) const = 0;
    virtual QString QText(int qIndex) const = 0;
    virtual bool TypedGain(const std::string& text, int& steps) const = 0;
    virtual TColor DimColor() const { return FLabelColor; }
    virtual void RowsLaidOut() {}
    // The row-colour table; rows past its end take its colours again.
    static TColor RowColor(int row);

    struct TRow {
        QLabel* label = nullptr;
        TBandValueEdit* freq = nullptr;
        TBandValueEdit* qEdit = nullptr;
        TBandValueEdit* gain = nullptr;
        QComboBox* type = nullptr;
        QPushButton* bypass = nullptr;
        int p = 0;   // FreqIndex - 170
        int g = 0;   // gain steps
        int q = 0;   // QIndex
        bool b = false;
    };
    TRow& Row(int row);
    const TRow& Row(int row) const;
    bool RowInUse(int row) const { return row >= 0 && row < FChannelNumber; }
    void Finish();  // the part of construction that needs the derived class
    void StoreFreq(int row, double hz);
    void StoreQ(int row, double qIndex);
    void ColourBypassButton(int row, TColor c);
    void FillTypeList(int row, int keepIndex);
    void Restore(TBandValueEdit* edit, const QString& text);
    void Taken(int row);

    std::array<QLabel*, 6> FTitleLabels{};
    std::array<TRow, MaxRows> FRows{};
    double FLastGain = 0.0;
    double FLastFreq = 1000.0;
    bool FTitleVisable = false, FUpdownVisable = false;
    int FRowCount = MaxRows;
    int FTopBottomSpace = 15, FChannelNumber = MaxRows;
    TColor FLabelColor = 0, FEditBackColor = 0, FBypassBackColor = 0;
    int FLaidOutWidth = 490, FLaidOutHeight = 420;
    int FNowIndex = 0, FPrevIndex = 0;
    int FTypeCount;
    bool FOwnFaces = true;  // the selectors and bypass buttons drawn by style sheets
    std::vector<QString> FTypeNames;  // FTypeCount names, then the bypass caption
};

// The frequency position p = FreqIndex - 170 runs from -170 to 130.
inline constexpr int kFreqIndex1kOffset = kFreqIndex1k;
inline constexpr int kFreqIndexTopOffset = kFreqIndexMax - kFreqIndex1k;
