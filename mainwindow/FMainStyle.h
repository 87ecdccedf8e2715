#pragma once
class QColor;
class QLabel;
class QWidget;
// The program's dark look (mainwindow/DarkStyle.h) for every window: called
// by the main window before it builds its controls, so the dialogs built
// after it share the look.
void ApplyMainStyle(QWidget* window);
// The DSP-load read-out's look: its text colour and point size (white at 10
// when quiet; red or white at 12 while it warns).
void SetDspLoadLook(QLabel* label, const QColor& colour, int pointSize);
