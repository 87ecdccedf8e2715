#pragma once
// The main window's transfer state: the acknowledgement steps and long
// operations, the upload of the device state, presets and the whole-unit
// transfers. TfmMain inherits it, so the fields keep their names on the
// window; the operations that own them are the window's transfer section:
// device/qt/FMainLink.cpp (the ACK steps, ResetTransferState),
// device/qt/FMainUpload.cpp, FMainPresets.cpp, FMainPresetFile.cpp and
// FMainUnit.cpp.
#include <QByteArray>
#include <cstdint>
#include <memory>

#include "device/FirPageReader.h"
#include "device/UnitFile.h"

namespace mainwin {

struct TransferState {
  // The step the next MCS_ACK takes (TfmMain::OnAck); 0 none.
  std::int32_t FAckState = 0;
  // The long operation under way: 12 a preset file sent, 14 the unit
  // download's closing connect; 0 none.
  std::int32_t FOperation = 0;
  // Changes whenever a transfer is abandoned (link loss, disconnect), so
  // that its pending continuations do nothing.
  std::int32_t FTransferGeneration = 0;
  // The preset the device runs (0 factory, 1..20), shown in lbPstNum.
  std::int32_t FCurrentPreset = 0;

  // The upload of the device state (FMainUpload.cpp): the FIR page reader
  // of the working set and where it stands.
  firpage::Reader FFirReader;
  std::int32_t FFirCursor = 0;  // index into FFirCoeffs taken as one array
  std::int32_t FFirPageOffset = 0;
  std::int32_t FFirChannel = 0;
  std::uint8_t FUploadRunning = 0;  // FIR read begun, last chunk not yet in
  std::uint8_t FUploadTimersWired = 0;

  // Unit transfers (FMainUnit.cpp): the upload reads the stored presets'
  // coefficients into a buffer of its own (the working set stays); the
  // download's unit file.
  std::int32_t FPresetUploadMode = 0;  // the preset whose FIR pages are read; 0 none
  std::int32_t FUploadPreset = 0;
  std::int32_t FDownloadPreset = 0;
  std::uint8_t FUnitHeader[21] = {};
  QByteArray FPresetFirData[20];
  struct UploadFirBuffer {
    float c[8][2048];
  };
  std::unique_ptr<UploadFirBuffer> FUploadFir;
  firpage::Reader FPresetFirReader;
  std::unique_ptr<unitfile::UnitImage> FUnitImage;
  std::uint8_t FUploadActive = 0;
};

}  // namespace mainwin
