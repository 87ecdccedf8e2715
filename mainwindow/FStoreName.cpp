#include "mainwindow/FStoreName.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "mainwindow/FRecallPreset.h"
#include "mainwindow/FStorePreset.h"
#include "mainwindow/FormShow.h"
#include "platform/AnsiCodec.h"

namespace {
std::span<const std::uint8_t> bytesOf(const QByteArray& a) {
  return {reinterpret_cast<const std::uint8_t*>(a.constData()), static_cast<std::size_t>(a.size())};
}
}  // namespace

TfmStoreName::TfmStoreName(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName("fmStoreName");
  setWindowTitle("Name");
  lblPresetName = new QLabel("Name", this);
  lblPresetName->setObjectName("lblPresetName");
  lTitle = new QLabel("U01 : ", this);
  lTitle->setObjectName("lTitle");
  edName = new QLineEdit(this);
  edName->setObjectName("edName");
  edName->setMaxLength(PresetRows::kNameWidth);
  edName->setAttribute(Qt::WA_InputMethodEnabled, false);
  btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  bnCancel = new QPushButton("Cancel", this);
  bnCancel->setObjectName("bnCancel");
  // Enter in the edit clicks OK through the edit alone, not through a
  // default button.
  btnOK->setAutoDefault(false);
  bnCancel->setAutoDefault(false);

  auto* field = new QHBoxLayout;
  field->addWidget(lTitle);
  field->addWidget(edName, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(bnCancel);
  auto* box = new QVBoxLayout(this);
  box->addWidget(lblPresetName);
  box->addLayout(field);
  box->addLayout(buttons);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  connect(edName, &QLineEdit::returnPressed, btnOK, &QPushButton::click);
  connect(btnOK, &QPushButton::clicked, this, &TfmStoreName::btnOKClick);
  connect(bnCancel, &QPushButton::clicked, this, &TfmStoreName::bnCancelClick);
}

void TfmStoreName::SetLists(TfmStorePreset* store, TfmRecallPreset* recall) {
  store_ = store;
  recall_ = recall;
}

void TfmStoreName::SetName(std::span<const std::uint8_t> name) {
  QString text = platform::fromAnsi(
      QByteArray(reinterpret_cast<const char*>(name.data()), static_cast<qsizetype>(name.size())));
  qsizetype end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\r' || text[end - 1] == '\n')) --end;
  edName->setText(text.left(end));
}

void TfmStoreName::SetName(const QByteArray& name) { SetName(bytesOf(name)); }

void TfmStoreName::FormShow() {
  if (!langText_) return;
  setWindowTitle(langText_("SID_PST_NAME"));
  lblPresetName->setText(langText_("SID_PST_NAME"));
  btnOK->setText(langText_("SID_EXIT_OK"));
  bnCancel->setText(langText_("SID_EXIT_CANCEL"));
}

void TfmStoreName::FormActivate() {
  const bool store = FStoreMode != 0;
  edName->setEnabled(store);
  if (store) {
    edName->setFocus();
    edName->selectAll();
  }
}

void TfmStoreName::btnOKClick() {
  const PresetRows::Name name = PresetRows::FieldOf(bytesOf(platform::toAnsi(edName->text(), PresetRows::kNameWidth)));
  edName->setText(platform::fromAnsi(QByteArray(reinterpret_cast<const char*>(name.data()), PresetRows::kNameWidth)));

  const bool store = FStoreMode != 0;
  const int index = FPresetIndex;
  // The dialog and its list leave the screen before the operation shows its
  // progress.
  closing_ = true;
  done(QDialog::Accepted);
  closing_ = false;
  CloseList();

  if (store) {
    if (index < 0 || index >= PresetRows::kUserPresets) return;
    if (host_.storePreset) host_.storePreset(index, name);
    presetdialogs::SetPresetNameInLists(store_, recall_, index + 1, name);
  } else {
    if (index < 0 || index > PresetRows::kUserPresets) return;
    if (host_.recallPreset) host_.recallPreset(index);
  }
}

void TfmStoreName::bnCancelClick() {
  closing_ = true;
  done(QDialog::Rejected);
  closing_ = false;
  if (FStoreMode == 0) CloseList();
}

void TfmStoreName::reject() {
  if (!closing_) bnCancelClick();
}

void TfmStoreName::CloseList() {
  QDialog* list = FStoreMode != 0 ? static_cast<QDialog*>(store_) : static_cast<QDialog*>(recall_);
  if (list) list->done(QDialog::Accepted);
}

void TfmStoreName::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) {
    FormShow();
    FormActivate();
    forms::CentreOnScreen(this);
  }
  QDialog::showEvent(e);
}

namespace presetdialogs {

void Connect(TfmStorePreset& store, TfmRecallPreset& recall, TfmStoreName& name) {
  store.SetNameDialog(&name);
  recall.SetNameDialog(&name);
  name.SetLists(&store, &recall);
}

void SetPresetNameInLists(TfmStorePreset* store, TfmRecallPreset* recall, int preset,
                          std::span<const std::uint8_t> name) {
  if (store) store->SetPresetName(store->Rows().RowOfPreset(preset), name);
  if (recall) recall->SetPresetName(recall->Rows().RowOfPreset(preset), name);
}

void SetDefaultPresetNames(TfmStorePreset* store, TfmRecallPreset* recall) {
  const PresetRows::Name name = PresetRows::DefaultName();
  for (int preset = 1; preset <= PresetRows::kUserPresets; ++preset)
    SetPresetNameInLists(store, recall, preset, name);
}

}  // namespace presetdialogs
