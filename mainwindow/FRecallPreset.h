#pragma once
// The recall list: F00 (row 0, the factory preset) and U01..U20 (row i =
// preset i). Choosing a row shows its name and asks for confirmation.
#include "mainwindow/PresetList.h"

class TfmRecallPreset : public TfmPresetList {
 public:
  explicit TfmRecallPreset(QWidget* parent = nullptr);
};
