#pragma once
class QWidget;
// The main window's dark look: one style sheet for the whole form.
void ApplyMainStyle(QWidget* window);
