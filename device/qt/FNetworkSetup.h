#pragma once
// The network setup dialog: the device ID every command is addressed to
// (1 to 250) and the device's IPv4 address for the TCP link. Set applies:
//  1. the ID when it lies in 1..250, else "SID_ID_NUMBER_ERROR" in the
//     information dialog and the edit shows the current ID again;
//  2. while the device is not online, the address of the four octet edits
//     (each clamped to 255 as on leaving the edit; an empty octet refuses the
//     address and the edits show the current one again);
//  3. closes when the ID was accepted or the address applied.
// Exit shows the current ID again and closes; Esc and the close box leave
// as Exit does.

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The text lookup of the language table (the same type the main window's
// dialogs take).
using LangTextFn = std::function<QString(const QString& key)>;

// What the network setup dialog needs of the main window.
struct NetworkSetupHost {
  std::function<int()> deviceId;  // FDeviceId
  // SetDeviceId: stores the ID, shows it and passes it to the open link.
  std::function<void(int id)> setDeviceId;
  std::function<bool()> isOnline;  // IsOnline
  // FIpAddress, the first octet the most significant byte.
  std::function<std::uint32_t()> ipAddress;
  // Applies a new address: the client socket is pointed at it (and connects
  // again), FIpAddress stores it and lbShowIp shows it.
  std::function<void(std::uint32_t address)> setIpAddress;
  // Shows the information dialog modally with `text`.
  std::function<void(const QString& text)> showInformation;
};

class TfmNetworkSetup : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMinDeviceId = 1;
  static constexpr int kMaxDeviceId = 250;

  explicit TfmNetworkSetup(QWidget* parent = nullptr);

  void SetLangText(LangTextFn fn) { langText_ = std::move(fn); }
  void SetHost(NetworkSetupHost host) { host_ = std::move(host); }

  // "%d.%d.%d.%d", first octet first.
  static QString IpAddressText(std::uint32_t address);
  // The number in an edit's text (digits only), or nothing when it is empty
  // or not a number.
  static std::optional<int> ReadNumber(const QString& text);

  // The look the menu handler gives the dialog before showing it: while
  // connected the address group and the octet edits are disabled and grey,
  // and the ID edit is grey; otherwise enabled with the normal colour.
  void SetConnectedLook(bool connected);

  void FormShow();
  void edIdEnter();      // also edIdMouseDown
  void edIp1Enter(QLineEdit* edit);  // all four octet edits; also edIp1MouseDown
  void edIdExit();
  void edIdKeyPress();   // Enter
  void edIp1Exit(QLineEdit* edit);
  void edIp1KeyPress(QLineEdit* edit);  // Enter
  void bnSetClick();
  void bnExitClick();
  // Esc and the close box act as Exit.
  void reject() override;

  QGroupBox* gbIdSetting;
  QLabel* lbMessage;
  QLineEdit* edId;
  QGroupBox* gbIpSetting;
  QLineEdit* edIp1;
  QLineEdit* edIp2;
  QLineEdit* edIp3;
  QLineEdit* edIp4;
  QPushButton* bnSet;
  QPushButton* bnExit;

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  std::array<QLineEdit*, 4> Octets() const { return {edIp1, edIp2, edIp3, edIp4}; }
  bool IsOctet(QObject* o) const;
  void ShowAddress(std::uint32_t address);
  // The corrections of leaving the edits; true when the text changed.
  bool CorrectId();
  bool CorrectOctet(QLineEdit* edit);

  LangTextFn langText_;
  NetworkSetupHost host_;
  bool closing_ = false;  // Set or Exit closes the dialog itself
};
