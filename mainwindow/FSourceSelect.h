#pragma once
// The source select dialog: for each channel, whether it takes its own
// signal or the sum of its pair (InA with InB, Out1 with Out2, Out3 with
// Out4, Out5 with Out6). The lists are set from the model at every showing;
// a choice is stored and sent at once.

#include <QDialog>
#include <cstdint>
#include <functional>

#include "mainwindow/FormShow.h"
#include "mainwindow/LangTable.h"

class QComboBox;
class QPushButton;

struct SourceSelectHost {
  std::function<bool(int ch)> channelSourceBit;
  std::function<void(int ch, int on)> setChannelSource;
};

class TfmSourceSelect : public forms::ShownCentred<QDialog> {
  Q_OBJECT
 public:
  explicit TfmSourceSelect(QWidget* parent = nullptr);

  void SetLangText(LangTextFn fn) { langText_ = std::move(fn); }
  void SetHost(SourceSelectHost host) { host_ = std::move(host); }

  void FormShow() override;
  // The change of all eight lists (the list's Tag is its channel).
  void cbInAChange(QComboBox* sender);
  void bnExitClick() { close(); }
  // cbInA, cbInB, cbOut1..cbOut6 by channel, or null.
  QComboBox* SourceList(int ch) const;

  QPushButton* bnExit;

 private:
  LangTextFn langText_;
  SourceSelectHost host_;
  std::uint8_t FFilling = 0;
};
