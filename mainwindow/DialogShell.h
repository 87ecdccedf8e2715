#pragma once
class QDialog;
class QLabel;
class QPushButton;
// Gives a window that has no controls of its own yet its name, caption and a
// Close button.
void BuildDialogShell(QDialog* dialog, const char* objectName, const char* caption);

// The layout of a question window: the question icon beside the text, OK and
// Cancel below at the right; the window keeps the size this gives it.
void LayOutQuestion(QDialog* dialog, QLabel* icon, QLabel* text, QPushButton* ok, QPushButton* cancel);
