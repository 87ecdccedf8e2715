// Channel linking and copying.
#include "mainwindow/FMain.h"

void TfmMain::SetChannelLink(int /*channel*/, std::uint16_t /*mask*/) {}

void TfmMain::CopyChannelSettings(int /*source*/, int /*destination*/, bool /*refresh*/) {}

void TfmMain::ApplyLinkChanges() {}
