#pragma once
// Showing the editor's forms. No form runs a nested event loop: a modal form
// is shown and the call returns at once; what follows runs in a continuation
// (the dialog's finished signal, or the handler that closes it).

#include <QShowEvent>

#include "platform/FormPlace.h"

class QWidget;

namespace forms {

// Application-modal, returns at once.
void ShowModal(QWidget* form);
// Not modal (a form shown modally before is made modeless again).
void ShowModeless(QWidget* form);
// Moves a top-level form to the centre of its screen.
using platform::CentreOnScreen;

// A form that, each time the program shows it (not when the window system
// restores it), sets its texts in FormShow and then moves to the centre of
// its screen.
template <class Base>
class ShownCentred : public Base {
 public:
  using Base::Base;
  virtual void FormShow() {}

 protected:
  void showEvent(QShowEvent* e) override {
    if (!e->spontaneous()) {
      FormShow();
      CentreOnScreen(this);
    }
    Base::showEvent(e);
  }
};

}  // namespace forms
