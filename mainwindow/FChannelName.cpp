/*
 * Builds the single-channel name dialog through nameedit::Build and keeps the built widgets in its
 * members. The caller sets the channel and the current name before showing; each show the program
 * asks for focuses the edit and selects its text. OK turns the text into a padded 8-byte name,
 * writes it back into the edit, closes, then hands it to host_.setChannelName with the stored
 * channel.
 */
#include "mainwindow/FChannelName.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "mainwindow/NameEdit.h"
#include "mainwindow/core/Names.h"
#include "platform/AnsiCodec.h"
#include "platform/Controls.h"

TfmChannelName::TfmChannelName(QWidget* parent)
    : ShownCentred(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint) {
  setObjectName("fmChannelName");
  setWindowTitle("Channel Name");
  // The last argument limits the edit to kChannelNameSize characters.
  const nameedit::Body body = nameedit::Build(this, "lbChannelName", "Channel Name", "lbChannel", "InA :",
                                              static_cast<int>(names::kChannelNameSize));
  lbChannelName = body.caption;
  lbChannel = body.field;
  edName = body.edit;
  btnOK = body.ok;
  bnCancel = body.cancel;
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(bnCancel, &QPushButton::clicked, this, [this] { bnCancelClick(); });
}

void TfmChannelName::SetChannel(int ch) {
  // Kept for btnOKClick, which sends the name for this channel.
  FChannel = ch;
  lbChannel->setText(platform::channelSuffix(ch) + " :");
}

void TfmChannelName::SetName(const QByteArray& name) {
  edName->setText(nameedit::EditText(name));
}

void TfmChannelName::FormShow() {
  if (!langText_) return;
  setWindowTitle(langText_("SID_CH_NAME"));
  lbChannelName->setText(langText_("SID_CH_NAME"));
  btnOK->setText(langText_("SID_EXIT_OK"));
  bnCancel->setText(langText_("SID_EXIT_CANCEL"));
}

void TfmChannelName::FormActivate() {
  // Focus can only go to an enabled widget, so the edit is enabled first.
  edName->setEnabled(true);
  edName->setFocus();
  edName->selectAll();
}

void TfmChannelName::btnOKClick() {
  const QByteArray typed = platform::toAnsi(edName->text(), static_cast<int>(names::kChannelNameSize));
  // Padded turns the converted bytes, capped at kChannelNameSize, into a full-size name padded
  // with zeros.
  const names::ChannelName name = names::Padded(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(typed.constData()),
                                    static_cast<std::size_t>(typed.size())));
  const auto text = names::FieldText(name);
  edName->setText(platform::fromAnsi(
      QByteArray(reinterpret_cast<const char*>(text.data()), static_cast<qsizetype>(text.size()))));
  // The dialog is closed before the host callback runs, so the host sees it already closed.
  close();
  if (host_.setChannelName) host_.setChannelName(FChannel, name);
}

void TfmChannelName::showEvent(QShowEvent* e) {
  ShownCentred::showEvent(e);
  // Spontaneous shows come from the window system, such as restoring from minimised; only shows
  // the program requests refocus and reselect the text.
  if (!e->spontaneous()) FormActivate();
}
