#pragma once
// Small steps the cut, output-mode and FIR-file handlers of the main window
// share.
#include <QColor>
#include <QString>

class QLineEdit;
class QObject;
class TfmMain;

namespace cutsfir {

// The information dialog with the language text of `key`.
void Inform(TfmMain* w, const char* key);

// The font colour of a value edit: black (the edit's normal colour) or the
// gray of designer edits out of use. Kept in the edit's "FontColor"
// property.
inline const QColor kBlack(0, 0, 0);
inline const QColor kGray(128, 128, 128);
void SetFontColour(QLineEdit* edit, const QColor& colour);

// The channel of a control (its Tag), or -1 when the sender is null.
int ChannelOf(const QObject* sender);

// Channel ch's summed curve drawn again and its plot repainted.
void Repaint(TfmMain* w, int ch);

// Coefficient 0 is 1.0 and coefficients 1 to count - 1 are 0.
bool IsUnitImpulse(const float* coefficients, int count);
// A row of 2048 coefficients made the unit impulse.
void MakeUnitImpulse(float* coefficients);

}  // namespace cutsfir
