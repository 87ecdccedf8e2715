#pragma once
// The store list: user presets U01..U20 (row i = preset i + 1). Choosing a row
// asks for the name to store under.
#include "mainwindow/PresetList.h"

class TfmStorePreset : public TfmPresetList {
 public:
  explicit TfmStorePreset(QWidget* parent = nullptr);
};
