#pragma once
// What the access dialogs (lock, unlock, input FIR) share: the password edit
// (at most 4 characters, shown in upper case as they are typed or set, Enter
// in it clicks the dialog's OK button), their form of a labelled edit over
// OK and Cancel, and the link host of the lock and unlock dialogs.

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class LCmd;
class QAbstractButton;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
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
std::vector<std::uint8_t> PasswordBytes(const QString& text);

// A push button named `name` that Enter does not click as a default button.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text);
// Lays the dialog out: the label and the edit in a row, OK and Cancel under
// them on the right; the dialog keeps its laid-out size.
void LayOutPasswordForm(QDialog* dialog, QLabel* label, QLineEdit* edit, QPushButton* ok,
                        QPushButton* cancel);

// What the lock setup and unlock dialogs need of the main window.
struct LockLinkHost {
  std::function<std::uint8_t()> deviceId;
  // Frames and posts a command on the open link (sends nothing offline).
  std::function<void(const LCmd& cmd, bool replace)> sendCommand;
  // Enables the main window's disconnect timer (closes the link, goes offline).
  std::function<void()> startDisconnect;

  // The device ID, 1 when the host gives none.
  std::uint8_t Id() const { return deviceId ? deviceId() : 1; }
};

}  // namespace lockui
