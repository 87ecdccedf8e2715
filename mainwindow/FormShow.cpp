#include "mainwindow/FormShow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace forms {

namespace {
void Show(QWidget* form, Qt::WindowModality modality) {
  if (!form) return;
  // Modality takes effect when the window is shown: re-show a visible form
  // whose modality changes.
  if (form->windowModality() != modality) {
    const bool wasVisible = form->isVisible();
    if (wasVisible) form->hide();
    form->setWindowModality(modality);
  }
  form->show();
  form->raise();
  form->activateWindow();
}
}  // namespace

void ShowModal(QWidget* form) { Show(form, Qt::ApplicationModal); }
void ShowModeless(QWidget* form) { Show(form, Qt::NonModal); }

void CentreOnScreen(QWidget* form) {
  if (!form) return;
  QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = form->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  form->move(frame.topLeft());
}

}  // namespace forms
