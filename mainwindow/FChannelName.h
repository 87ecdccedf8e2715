#pragma once
// The channel name dialog: names one channel (8 bytes of the 8-bit code
// page, zero-padded). Opened from the channel's name label on the matrix
// overview; OK closes it and hands the name to the main window, which shows
// it, stores it and sends it.

#include <QByteArray>
#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "mainwindow/FormShow.h"
#include "mainwindow/LangTable.h"

class QLabel;
class QLineEdit;
class QPushButton;

// What the name dialogs need of the main window.
struct ChannelNameHost {
  // The 8 name bytes of a channel (zero bytes end the name).
  std::function<std::array<std::uint8_t, 8>(int ch)> channelName;
  // Shows, stores and sends a channel's 8 name bytes.
  std::function<void(int ch, std::span<const std::uint8_t> name)> setChannelName;
};

class TfmChannelName : public forms::ShownCentred<QDialog> {
  Q_OBJECT
 public:
  explicit TfmChannelName(QWidget* parent = nullptr);

  void SetLangText(LangTextFn fn) { langText_ = std::move(fn); }
  void SetHost(ChannelNameHost host) { host_ = std::move(host); }

  // The channel being named; lbChannel reads "InB :", "Out3 :".
  void SetChannel(int ch);
  int Channel() const { return FChannel; }
  // The name (8-bit text) into edName without trailing blanks and line ends.
  void SetName(const QByteArray& name);

  void FormShow() override;
  void FormActivate();
  void btnOKClick();
  void bnCancelClick() { close(); }

  QLabel* lbChannelName;
  QLabel* lbChannel;
  QLineEdit* edName;
  QPushButton* btnOK;
  QPushButton* bnCancel;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  LangTextFn langText_;
  ChannelNameHost host_;
  int FChannel = 0;
};
