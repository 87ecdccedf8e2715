/*
 * Builds and runs the preset name dialog shared by the store list and the recall list. The
 * constructor lays out the common name-edit body and gives Enter to OK as the default button. Each
 * show that the program asks for sets the language texts, enables the edit only in store mode and
 * centres the dialog. OK turns the typed text into the fixed name field, closes the dialog and
 * then its list, and only then calls the host's store or recall operation. In store mode it also
 * writes the new name into both lists. closing_ is set around every done() call, so a reject()
 * that arrives meanwhile does not run Cancel a second time.
 */
#include "mainwindow/FStoreName.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "mainwindow/FRecallPreset.h"
#include "mainwindow/FStorePreset.h"
#include "mainwindow/FormShow.h"
#include "mainwindow/NameEdit.h"
#include "platform/AnsiCodec.h"

namespace {
// Views the array's bytes without copying, so the span is valid only while the QByteArray lives
// unchanged. Callers use it within the same full expression or while the array is held.
std::span<const std::uint8_t> bytesOf(const QByteArray& a) {
  return {reinterpret_cast<const std::uint8_t*>(a.constData()), static_cast<std::size_t>(a.size())};
}
}  // namespace

TfmStoreName::TfmStoreName(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName("fmStoreName");
  setWindowTitle("Name");
  const nameedit::Body body =
      nameedit::Build(this, "lblPresetName", "Name", "lTitle", "U01 : ", PresetRows::kNameWidth);
  lblPresetName = body.caption;
  lTitle = body.field;
  edName = body.edit;
  btnOK = body.ok;
  bnCancel = body.cancel;
  edName->setAttribute(Qt::WA_InputMethodEnabled, false);
  // Enter presses OK in both modes, also in recall mode where the edit only
  // shows the name: OK is the dialog's default button, and a focused Cancel
  // takes Enter itself. The edit leaves its Enter to the default button, so
  // that OK is pressed once.
  disconnect(edName, &QLineEdit::returnPressed, btnOK, &QPushButton::click);
  btnOK->setDefault(true);
  bnCancel->setAutoDefault(true);
  connect(btnOK, &QPushButton::clicked, this, &TfmStoreName::btnOKClick);
  connect(bnCancel, &QPushButton::clicked, this, &TfmStoreName::bnCancelClick);
}

void TfmStoreName::SetLists(TfmStorePreset* store, TfmRecallPreset* recall) {
  store_ = store;
  recall_ = recall;
}

void TfmStoreName::SetName(std::span<const std::uint8_t> name) {
  edName->setText(nameedit::EditText(
      QByteArray(reinterpret_cast<const char*>(name.data()), static_cast<qsizetype>(name.size()))));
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
  // The typed text is encoded to at most kNameWidth ANSI bytes and made into the fixed name field.
  // The edit then shows that field decoded back, so it displays exactly the bytes that are stored.
  const PresetRows::Name name = PresetRows::FieldOf(bytesOf(platform::toAnsi(edName->text(), PresetRows::kNameWidth)));
  edName->setText(platform::fromAnsi(QByteArray(reinterpret_cast<const char*>(name.data()), PresetRows::kNameWidth)));

  const bool store = FStoreMode != 0;
  const int index = FPresetIndex;
  // The dialog and its list leave the screen before the operation shows its
  // progress.
  closing_ = true;
  // closing_ marks that done() is running from here, so a reject() reached during it returns
  // without acting.
  done(QDialog::Accepted);
  closing_ = false;
  // The list closes after the dialog, so both are off the screen before the host operation starts.
  CloseList();

  if (store) {
    // Store slots run from 0 to kUserPresets - 1. An index out of range stores nothing, although
    // the dialog and its list are already closed.
    if (index < 0 || index >= PresetRows::kUserPresets) return;
    if (host_.storePreset) host_.storePreset(index, name);
    // The lists address rows by preset number, which is slot + 1. For example, slot 4 is preset 5,
    // which is row 4 of the store list and row 5 of the recall list.
    presetdialogs::SetPresetNameInLists(store_, recall_, index + 1, name);
  } else {
    // Recall accepts 0 up to kUserPresets inclusive, because index 0 is the factory preset.
    if (index < 0 || index > PresetRows::kUserPresets) return;
    if (host_.recallPreset) host_.recallPreset(index);
  }
}

void TfmStoreName::bnCancelClick() {
  closing_ = true;
  done(QDialog::Rejected);
  closing_ = false;
  // Only recall mode closes its list on Cancel, so the store list stays open for another choice.
  if (FStoreMode == 0) CloseList();
}

void TfmStoreName::reject() {
  // Esc and the close box arrive here. While OK or Cancel is already closing the dialog through
  // done(), this does nothing.
  if (!closing_) bnCancelClick();
}

void TfmStoreName::CloseList() {
  // The list to close is chosen by the current mode. A null pointer, which is what remains when
  // SetLists was never called, is skipped.
  QDialog* list = FStoreMode != 0 ? static_cast<QDialog*>(store_) : static_cast<QDialog*>(recall_);
  if (list) list->done(QDialog::Accepted);
}

void TfmStoreName::showEvent(QShowEvent* e) {
  // Only shows that the program requests (not restores by the window system) refresh the texts,
  // the edit state and the position.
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
  // Each list maps the preset number to its own row through its Rows(). A null list is skipped.
  if (store) store->SetPresetName(store->Rows().RowOfPreset(preset), name);
  if (recall) recall->SetPresetName(recall->Rows().RowOfPreset(preset), name);
}

void SetDefaultPresetNames(TfmStorePreset* store, TfmRecallPreset* recall) {
  const PresetRows::Name name = PresetRows::DefaultName();
  // Presets are numbered 1..kUserPresets here, so slot 0 is preset 1.
  for (int preset = 1; preset <= PresetRows::kUserPresets; ++preset)
    SetPresetNameInLists(store, recall, preset, name);
}

}  // namespace presetdialogs
