#pragma once
class QDialog;
// Gives a window that has no controls of its own yet its name, caption and a
// Close button.
void BuildDialogShell(QDialog* dialog, const char* objectName, const char* caption);
