/*
 * Builds the exit question through LayOutQuestion and connects OK and Cancel. OK ends the dialog
 * first, then asks the host to send a disconnect, marks the exit confirmed and closes the main
 * window; Cancel and reject withdraw the confirmation and end the dialog as rejected. The
 * accepting_ flag keeps reject from running the Cancel path while OK's done() runs.
 */
#include "mainwindow/FExit.h"

#include <QLabel>
#include <QPushButton>

#include "device/Commands.h"
#include "mainwindow/DialogShell.h"
#include "mainwindow/FormShow.h"

TfmExit::TfmExit(QWidget* parent)
    : ShownCentred(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint) {
  setObjectName("fmExit");
  setWindowTitle("Information");
  imIcon = new QLabel(this);
  imIcon->setObjectName("imIcon");
  lbExit = new QLabel("Are you sure to quit ?", this);
  lbExit->setObjectName("lbExit");
  btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setObjectName("btnCancel");

  LayOutQuestion(this, imIcon, lbExit, btnOK, btnCancel);

  connect(btnOK, &QPushButton::clicked, this, &TfmExit::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfmExit::btnExitClick);
}

void TfmExit::FormShow() {
  if (!langText_) return;
  setWindowTitle(langText_("SID_INFO_TITLE"));
  lbExit->setText(langText_("SID_EXIT_QUIT"));
  btnOK->setText(langText_("SID_EXIT_OK"));
  btnCancel->setText(langText_("SID_EXIT_CANCEL"));
}

void TfmExit::btnOKClick() {
  // The dialog closes before the main window's close path runs. (Some Qt
  // versions route done() through the close event and so through reject().)
  accepting_ = true;
  done(QDialog::Accepted);
  accepting_ = false;
  if (host_.sendCommand) {
    // Without a deviceId callback the command uses id 1.
    const std::uint8_t id = host_.deviceId ? host_.deviceId() : 1;
    // replace is false, so the command is appended.
    host_.sendCommand(CM_MCS_CMD(id, MCS_DISCONNECT), false);
  }
  // The confirmation is set before the main window is closed, so the close path that runs next
  // finds the exit confirmed.
  if (host_.setExitConfirmed) host_.setExitConfirmed(true);
  if (host_.closeMainWindow) host_.closeMainWindow();
}

void TfmExit::btnExitClick() {
  // Withdraws the confirmation before the dialog ends.
  if (host_.setExitConfirmed) host_.setExitConfirmed(false);
  done(QDialog::Rejected);
}

void TfmExit::reject() {
  // Ignored while accepting_ is set, so OK's done() cannot withdraw the confirmation.
  if (!accepting_) btnExitClick();
}
