#pragma once
// The name dialog of the preset lists. Store mode: asks for the name to store
// a user preset under; recall mode: shows the chosen preset's name and asks
// for confirmation. OK closes the dialog and its list and starts the preset
// operation through the host; in store mode it then writes the stored name
// into both lists. Cancel closes the dialog, and in recall mode the recall
// list too (the store list stays open for another choice).

#include <QByteArray>
#include <QDialog>
#include <cstdint>
#include <functional>
#include <span>

#include "mainwindow/LangTable.h"
#include "mainwindow/PresetRows.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TfmStorePreset;
class TfmRecallPreset;

// The preset operations the dialog starts (the main window's).
struct PresetHost {
  // slot 0..19 (preset slot + 1), the name padded with blanks to 14 bytes.
  std::function<void(int slot, const PresetRows::Name& name)> storePreset;
  // preset 0..20, 0 = the factory preset.
  std::function<void(int preset)> recallPreset;
};

class TfmStoreName : public QDialog {
  Q_OBJECT
 public:
  explicit TfmStoreName(QWidget* parent = nullptr);

  void SetLangText(LangTextFn fn) { langText_ = std::move(fn); }
  void SetHost(PresetHost host) { host_ = std::move(host); }
  void SetLists(TfmStorePreset* store, TfmRecallPreset* recall);

  // Puts the name into edName without its trailing blanks and line ends.
  void SetName(std::span<const std::uint8_t> name);
  void SetName(const QByteArray& name);
  // Store mode: the user preset slot 0..19; recall mode: the preset 0..20.
  void SetPresetIndex(int index) { FPresetIndex = index; }
  // 1 store mode, 0 recall mode.
  void SetStoreMode(std::uint8_t mode) { FStoreMode = mode; }
  int PresetIndex() const { return FPresetIndex; }
  std::uint8_t StoreMode() const { return FStoreMode; }

  void FormShow();
  void FormActivate();
  void btnOKClick();
  void bnCancelClick();
  // Esc and the close box act as Cancel.
  void reject() override;

  QLabel* lblPresetName;
  QLabel* lTitle;
  QLineEdit* edName;
  QPushButton* btnOK;
  QPushButton* bnCancel;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void CloseList();

  LangTextFn langText_;
  PresetHost host_;
  TfmStorePreset* store_ = nullptr;
  TfmRecallPreset* recall_ = nullptr;
  int FPresetIndex = 0;
  std::uint8_t FStoreMode = 1;
  bool closing_ = false;
};

namespace presetdialogs {

// Wires the two lists and the name dialog to each other.
void Connect(TfmStorePreset& store, TfmRecallPreset& recall, TfmStoreName& name);
// Preset n's name (1..20) into the store list's row n - 1 and the recall
// list's row n; preset 0 only has a recall row. Either list may be null.
void SetPresetNameInLists(TfmStorePreset* store, TfmRecallPreset* recall, int preset,
                          std::span<const std::uint8_t> name);
// "Default Preset" into all 20 user presets of both lists.
void SetDefaultPresetNames(TfmStorePreset* store, TfmRecallPreset* recall);

}  // namespace presetdialogs
