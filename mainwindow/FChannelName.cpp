#include "mainwindow/FChannelName.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "mainwindow/core/Names.h"
#include "platform/AnsiCodec.h"
#include "platform/Controls.h"

TfmChannelName::TfmChannelName(QWidget* parent)
    : ShownCentred(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint) {
  setObjectName("fmChannelName");
  setWindowTitle("Channel Name");
  lbChannelName = new QLabel("Channel Name", this);
  lbChannelName->setObjectName("lbChannelName");
  lbChannel = new QLabel("InA :", this);
  lbChannel->setObjectName("lbChannel");
  edName = new QLineEdit(this);
  edName->setObjectName("edName");
  edName->setMaxLength(static_cast<int>(names::kChannelNameSize));
  btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  bnCancel = new QPushButton("Cancel", this);
  bnCancel->setObjectName("bnCancel");
  // Enter in the edit clicks OK through the edit alone.
  btnOK->setAutoDefault(false);
  bnCancel->setAutoDefault(false);

  auto* field = new QHBoxLayout;
  field->addWidget(lbChannel);
  field->addWidget(edName, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(bnCancel);
  auto* box = new QVBoxLayout(this);
  box->addWidget(lbChannelName);
  box->addLayout(field);
  box->addLayout(buttons);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  connect(edName, &QLineEdit::returnPressed, btnOK, &QPushButton::click);
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(bnCancel, &QPushButton::clicked, this, [this] { bnCancelClick(); });
}

void TfmChannelName::SetChannel(int ch) {
  FChannel = ch;
  lbChannel->setText(platform::channelSuffix(ch) + " :");
}

void TfmChannelName::SetName(const QByteArray& name) {
  QString text = platform::fromAnsi(name);
  qsizetype end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\r' || text[end - 1] == '\n')) --end;
  edName->setText(text.left(end));
}

void TfmChannelName::FormShow() {
  if (!langText_) return;
  setWindowTitle(langText_("SID_CH_NAME"));
  lbChannelName->setText(langText_("SID_CH_NAME"));
  btnOK->setText(langText_("SID_EXIT_OK"));
  bnCancel->setText(langText_("SID_EXIT_CANCEL"));
}

void TfmChannelName::FormActivate() {
  edName->setEnabled(true);
  edName->setFocus();
  edName->selectAll();
}

void TfmChannelName::btnOKClick() {
  const QByteArray typed = platform::toAnsi(edName->text(), static_cast<int>(names::kChannelNameSize));
  const names::ChannelName name = names::Padded(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(typed.constData()),
                                    static_cast<std::size_t>(typed.size())));
  const auto text = names::FieldText(name);
  edName->setText(platform::fromAnsi(
      QByteArray(reinterpret_cast<const char*>(text.data()), static_cast<qsizetype>(text.size()))));
  close();
  if (host_.setChannelName) host_.setChannelName(FChannel, name);
}

void TfmChannelName::showEvent(QShowEvent* e) {
  ShownCentred::showEvent(e);
  if (!e->spontaneous()) FormActivate();
}
