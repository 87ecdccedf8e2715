#pragma once
class QDialog;
class QLabel;
class QPushButton;
class QWidget;
// A row of two controls (the second one stretching) above OK and Cancel at
// the right; the window keeps the size this gives it.
void LayOutRowAndButtons(QDialog* dialog, QWidget* first, QWidget* second, QPushButton* ok, QPushButton* cancel);

// The layout of a question window: the question icon beside the text, OK and
// Cancel below at the right; the window keeps the size this gives it.
void LayOutQuestion(QDialog* dialog, QLabel* icon, QLabel* text, QPushButton* ok, QPushButton* cancel);
