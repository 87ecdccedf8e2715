// The main window's connection entry points as far as the shell needs them:
// the device ID, the start timer, the connect button and the two link
// messages. Without a link layer the connect button opens the scan dialog,
// which offers the offline mode; replies and link events change nothing.
#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QTimer>

#include "mainwindow/FMain.h"
#include "mainwindow/FNetWorkScan.h"
#include "mainwindow/FormShow.h"
#include "mainwindow/Forms.h"

void TfmMain::SetDeviceId(int id) {
  if (id < 1 || id > 254) return;
  FDeviceId = id;
  if (auto* l = Find<QLabel>("lbShowIdNumber")) l->setText("ID : " + QString::number(id));
}

void TfmMain::tmStartConnectTimer() {
  if (auto* t = Find<QTimer>("tmStartConnect")) t->stop();
  if (auto* b = Find<QAbstractButton>("rzbMenuLink")) b->click();
}

void TfmMain::rzbMenuLinkClick() {
  AppForms* f = appForms();
  if (!f || !f->fmNetwork) return;
  if (auto* b = Find<QWidget>("rzbMenuLink")) b->setEnabled(false);
  if (auto* a = Find<QAction>("Connect")) a->setEnabled(false);
  forms::ShowModal(f->fmNetwork);
  f->fmNetwork->btnOKClick();
}

void TfmMain::WMCommandReceived(const TMessage&) {}

void TfmMain::WMLinkEvent(const TMessage&) {}
