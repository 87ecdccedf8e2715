#pragma once
// The channel copy dialog: copies all settings of one input onto the other
// input, or of one output onto another output. It stays open for further
// copies; the combo boxes keep their choices between showings.
#include <QDialog>
#include <functional>

#include "mainwindow/FormShow.h"
#include "mainwindow/LangTable.h"

class QComboBox;
class QPushButton;

class TfmCopy : public forms::ShownCentred<QDialog> {
  Q_OBJECT
 public:
  explicit TfmCopy(QWidget* parent = nullptr);

  void SetLangText(LangTextFn fn) { langText_ = std::move(fn); }
  // The main window's copy (source, destination, refresh).
  void SetCopy(std::function<void(int, int, bool)> copy) { copy_ = std::move(copy); }

  void FormShow() override;
  // Both copy buttons: Tag 0 the inputs, Tag 1 the outputs.
  void bnInChCopyClick(QObject* sender);
  void bnExitClick();

  QComboBox* cbInSource = nullptr;
  QComboBox* cbInDestination = nullptr;
  QComboBox* cbOutSource = nullptr;
  QComboBox* cbOutDestination = nullptr;
  QPushButton* bnInChCopy = nullptr;
  QPushButton* bnOutChCopy = nullptr;
  QPushButton* bnExit = nullptr;

 private:
  LangTextFn langText_;
  std::function<void(int, int, bool)> copy_;
};
