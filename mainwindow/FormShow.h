#pragma once
// Showing the editor's forms. No form runs a nested event loop: a modal form
// is shown and the call returns at once; what follows runs in a continuation
// (the dialog's finished signal, or the handler that closes it).

class QWidget;

namespace forms {

// Application-modal, returns at once.
void ShowModal(QWidget* form);
// Not modal (a form shown modally before is made modeless again).
void ShowModeless(QWidget* form);
// Moves a top-level form to the centre of its screen.
void CentreOnScreen(QWidget* form);

}  // namespace forms
