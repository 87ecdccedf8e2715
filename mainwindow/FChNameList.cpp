/*
 * Builds the eight-channel name editor and moves names between its line edits and the host
 * callbacks. Channels 0 and 1 go in the Input group, 2 to 7 in the Output group; each edit is
 * found again by its object name, so NameEdit, FormShow and btnOKClick depend on the names set in
 * the constructor. FormShow loads every edit from host_.channelName, then the captions; btnOKClick
 * turns each edit back into 8-bit bytes and hands on only the names that differ from the current
 * ones.
 */
#include "mainwindow/FChNameList.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "mainwindow/core/Names.h"
#include "platform/AnsiCodec.h"
#include "platform/Controls.h"

namespace {
// Turns the bytes names::FieldText gives for a name into a QString through the 8-bit code page,
// for display in an edit.
QString shownText(const names::ChannelName& n) {
  const auto text = names::FieldText(n);
  return platform::fromAnsi(QByteArray(reinterpret_cast<const char*>(text.data()), static_cast<qsizetype>(text.size())));
}
}  // namespace

TfmChNameList::TfmChNameList(QWidget* parent)
    : ShownCentred(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint) {
  setObjectName("fmChNameList");
  setWindowTitle("Channel Name");
  gbInput = new QGroupBox(" Input", this);
  gbInput->setObjectName("gbInput");
  gbOutput = new QGroupBox(" Output", this);
  gbOutput->setObjectName("gbOutput");
  auto* in = new QGridLayout(gbInput);
  auto* out = new QGridLayout(gbOutput);
  for (int ch = 0; ch < 8; ++ch) {
    QGridLayout* grid = ch < 2 ? in : out;
    // Row within its group: channel 3 lands in row 1 of the Output grid (3 - 2), channel 1 in row
    // 1 of the Input grid.
    const int row = ch < 2 ? ch : ch - 2;
    auto* label = new QLabel(platform::channelSuffix(ch), ch < 2 ? gbInput : gbOutput);
    auto* edit = new QLineEdit(ch < 2 ? gbInput : gbOutput);
    edit->setObjectName("edMatrixChName" + platform::channelSuffix(ch));
    edit->setProperty("Tag", ch);
    // Typing is capped at kChannelNameSize characters, the same size btnOKClick passes when
    // converting to 8-bit bytes.
    edit->setMaxLength(static_cast<int>(names::kChannelNameSize));
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
  }
  btnOK = new QPushButton("Set", this);
  btnOK->setObjectName("btnOK");
  btnCancel = new QPushButton("Exit", this);
  btnCancel->setObjectName("btnCancel");
  // Neither button is auto-default, so Enter in a name edit presses neither Set nor Exit.
  btnOK->setAutoDefault(false);
  btnCancel->setAutoDefault(false);
  auto* groups = new QHBoxLayout;
  // The Input group has two rows against the Output group's six; top alignment keeps it at the top
  // instead of centred beside it.
  groups->addWidget(gbInput, 0, Qt::AlignTop);
  groups->addWidget(gbOutput);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* box = new QVBoxLayout(this);
  box->addLayout(groups);
  box->addLayout(buttons);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

QLineEdit* TfmChNameList::NameEdit(int ch) const {
  return platform::FindControl<QLineEdit>(this, "edMatrixChName" + platform::channelSuffix(ch));
}

void TfmChNameList::FormShow() {
  for (int ch = 0; ch < 8; ++ch) {
    QLineEdit* e = NameEdit(ch);
    // A missing edit ends the fill at once, so the captions below are not set either.
    if (!e) return;
    // Without a channelName callback the edits are cleared.
    e->setText(host_.channelName ? shownText(host_.channelName(ch)) : QString());
  }
  if (!langText_) return;
  setWindowTitle(langText_("SID_CH_NAME_LIST"));
  btnOK->setText(langText_("SID_SET"));
  btnCancel->setText(langText_("SID_EXIT"));
}

void TfmChNameList::btnOKClick() {
  for (int ch = 0; ch < 8; ++ch) {
    QLineEdit* e = NameEdit(ch);
    if (!e) return;
    // kChannelNameSize is passed as the size limit of the 8-bit conversion.
    const QByteArray typed = platform::toAnsi(e->text(), static_cast<int>(names::kChannelNameSize));
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(typed.constData()),
                                              static_cast<std::size_t>(typed.size()));
    // Without a channelName callback each name is compared with a default-constructed ChannelName.
    const names::ChannelName current = host_.channelName ? host_.channelName(ch) : names::ChannelName{};
    // Unchanged names are skipped, so nothing is sent for them.
    if (names::SameName(current, bytes)) continue;
    const names::ChannelName name = names::Padded(bytes);
    // The edit is rewritten from the padded name, as it will be stored.
    e->setText(shownText(name));
    if (host_.setChannelName) host_.setChannelName(ch, name);
  }
  // Closes whether or not a name changed; only a missing edit returns without closing.
  close();
}
