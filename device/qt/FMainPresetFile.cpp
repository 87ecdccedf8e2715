// The preset file from the File menu: saving the current settings, and
// opening a file, which loads it into the model and, while a device is
// on-line, sends every setting to it behind a progress window.
#include <QFile>
#include <QTimer>

#include "device/Commands.h"
#include "device/LUnitControl.h"
#include "device/PresetFile.h"
#include "device/qt/FileIo.h"
#include "mainwindow/FInformation.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FProcess.h"
#include "mainwindow/FormShow.h"
#include "mainwindow/Forms.h"
#include "platform/FileDialogs.h"

namespace presetfileops {

void inform(TfmMain* w, const char* key) {
  AppForms* f = appForms();
  if (f && f->fmInformation) f->fmInformation->ShowMessage(w->LangText(key));
}

// The message `times` times, each showing after the previous one is closed.
void informTimes(TfmMain* w, const char* key, int times) {
  AppForms* f = appForms();
  if (times <= 0 || !f || !f->fmInformation) return;
  inform(w, key);
  if (times > 1)
    QObject::connect(f->fmInformation, &QDialog::finished, w, [w, key, times] { informTimes(w, key, times - 1); },
                     Qt::SingleShotConnection);
}

// Length and tag, before anything is changed.
bool acceptable(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  if (f.size() != static_cast<qint64>(presetfile::kSize)) return false;
  const QByteArray tag = f.read(static_cast<qint64>(presetfile::kTagSize));
  return tag.size() == static_cast<qsizetype>(presetfile::kTagSize) &&
         presetfile::hasTag(std::span<const std::uint8_t>(
             reinterpret_cast<const std::uint8_t*>(tag.constData()), presetfile::kTagSize));
}

}  // namespace presetfileops

using namespace presetfileops;

void TfmMain::SavePresetFile() {
  if (!FModel) return;
  // The overwrite question is about the name written (".prs" added, its
  // case set), not the one typed.
  platform::saveFileAs(
      this, QString(), "*.prs|*.prs", "prs",
      [](const QString& chosen) { return QString::fromStdString(presetfile::savedFileName(chosen.toStdString(), "prs")); },
      [this](const QString& path) {
        if (path.isEmpty() || !FModel) return;
        if (fileio::savePresetFile(path, *FModel, WorkingFir()) != fileio::Status::Ok)
          inform(this, "SID_INFO_ERROR_FILE");
      });
}

void TfmMain::OpenPresetFile() {
  platform::fileDialogs().open(this, QString(), "*.prs|*.prs",
                               [this](const QString& path) { OpenPresetFileNamed(path); });
}

void TfmMain::OpenPresetFileNamed(const QString& path) {
  if (path.isEmpty() || !FModel) return;
  if (!acceptable(path)) {
    inform(this, "SID_INFO_ERROR_FILE");
    return;
  }
  SetLinkTimeout(50000);
  const bool online = FDeviceOnline != 0;
  if (online) {
    FOperation = 12;
    if (auto* t = Find<QTimer>("tmInLevelDet")) t->stop();
  }
  // No band stays selected while the model is replaced.
  ClearEqBandSelection();
  // Once the progress window has closed (or at once without one): the level
  // poll again, unless the transfer was abandoned, and the model onto the
  // controls.
  const auto finish = [this, generation = FTransferGeneration] {
    if (generation == FTransferGeneration) {
      if (auto* t = Find<QTimer>("tmInLevelDet")) t->start();
    }
    UpdatingScope updating(*this, 1);
    ShowModel();
    ShowPresetNumber();
  };
  fileio::Status status;
  presetfile::LoadResult result;
  TfmProcess* p = nullptr;
  {
    // The file is loaded and, on-line, sent with FUpdating set (the model
    // sends a loaded preset also while updating).
    UpdatingScope loading(*this, 1);
    FirCoeffSet coeffs = WorkingFir();
    status = fileio::openPresetFile(path, *FModel, coeffs, &result);
    if (status == fileio::Status::Ok) {
      SetWorkingFir(coeffs);
      // One message per refused channel.
      informTimes(this, "SID_INFO_ERROR_FIR_COEFF", result.refusedChannels());
      p = ProcessWindow();
      if (online && p) {
        // The levels request goes last: its reply ends the operation once
        // every command before it was answered.
        SendCommand(CM_MCS_CMD(static_cast<std::uint8_t>(FDeviceId), MCS_LEVELS), true);
        p->SetStatusText(LangText("SID_DOWNLOAD_PARAMETER"));
        p->StartProgress(1280);
        auto conn = std::make_shared<QMetaObject::Connection>();
        *conn = connect(p, &QDialog::finished, this, [conn, finish] {
          QObject::disconnect(*conn);
          finish();
        });
      }
    }
  }
  // The rest runs with FUpdating clear, also when the caller holds it set
  // (File > Open does): the progress window's modal phase does not hold it.
  UpdatingScope idle(*this, 0);
  if (status != fileio::Status::Ok) {
    // Changed between the check and the read: nothing was loaded or sent.
    if (online) {
      FOperation = 0;
      if (auto* t = Find<QTimer>("tmInLevelDet")) t->start();
    }
    inform(this, "SID_INFO_ERROR_FILE");
    return;
  }
  if (!online || !p) {
    finish();
    return;
  }
  forms::ShowModal(p);
}
