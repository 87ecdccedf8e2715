#include "mainwindow/FormShow.h"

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

}  // namespace forms
