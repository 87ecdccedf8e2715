// Preset store, recall and factory reset.
#include "mainwindow/FMain.h"

// Called by ResetTransferState (disconnect, link loss): stop the preset
// operations' timers and forget their position.
void TfmMain::ResetPresetState() {}
