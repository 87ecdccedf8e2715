#pragma once
// What the store and recall lists share: the heading, the list of preset
// numbers and names (a row model, see PresetRows.h), the Cancel button, and
// the hand-over of a chosen row to the name dialog. The main window shows a
// list modally; choosing a row (click, or Enter on the current row) opens the
// name dialog in front of it.

#include <QByteArray>
#include <QDialog>
#include <cstdint>
#include <span>

#include "mainwindow/FormShow.h"
#include "mainwindow/LangTable.h"
#include "mainwindow/PresetRows.h"

class QLabel;
class QPushButton;
class QTableWidget;
class TfmStoreName;

class TfmPresetList : public forms::ShownCentred<QDialog> {
  Q_OBJECT
 public:
  void SetLangText(LangTextFn fn) { langText_ = std::move(fn); }
  void SetNameDialog(TfmStoreName* dialog) { nameDialog_ = dialog; }

  // Replaces the name of one row (the store list's row n - 1 and the recall
  // list's row n show preset n); a row outside the list is ignored.
  void SetPresetName(int row, std::span<const std::uint8_t> name);
  void SetPresetName(int row, const QByteArray& name);
  const PresetRows& Rows() const { return rows_; }

  void FormShow() override;
  // The user chose data row `row` (0-based, either column).
  void vledPresetNameSelectCell(int row);
  void bnCancelClick();
  // Esc and the close box act as Cancel.
  void reject() override;

  QLabel* lPresetSelect;
  QTableWidget* vledPresetName;
  QPushButton* bnCancel;

 protected:
  TfmPresetList(PresetRows::Kind kind, QWidget* parent);
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void ShowRow(int row);

  PresetRows rows_;
  LangTextFn langText_;
  TfmStoreName* nameDialog_ = nullptr;
};
