#pragma once
// The password edit shared by the access dialogs (lock, unlock, input FIR):
// at most 4 characters, shown in upper case as they are typed or set, and
// Enter in it clicks the dialog's OK button.

#include <QByteArray>
#include <QString>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace lockui {

inline constexpr int kPasswordChars = 4;

// A password edit named "edName"; masked ones show '*' for each character.
QLineEdit* MakePasswordEdit(QWidget* parent, bool masked);
// Enter (Return or the keypad's Enter) in `edit` clicks `ok`.
void ClickOnEnter(QLineEdit* edit, QAbstractButton* ok);
// Puts `text` into the edit, focuses it and selects it all.
void ResetEdit(QLineEdit* edit, const QString& text);
// The password's bytes as the device takes them: the text in the 8-bit code
// page, its first 4 bytes (fewer when the text is shorter; the command pads).
QByteArray PasswordBytes(const QString& text);

}  // namespace lockui
