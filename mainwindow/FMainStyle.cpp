#include "mainwindow/FMainStyle.h"

#include <QWidget>

void ApplyMainStyle(QWidget* window) {
  QFont f = window->font();
  f.setFamily(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(12);
  window->setFont(f);
  window->setStyleSheet(QStringLiteral(R"(
QMainWindow, QWidget#fmMainClient, QScrollArea { background: #16191e; }
QWidget { color: #d8dde5; }
QMenuBar { background: #20242b; color: #e4e8ee; border-bottom: 1px solid #0d0f12; }
QMenuBar::item:selected { background: #34506e; }
QMenu { background: #23272e; color: #e4e8ee; border: 1px solid #0d0f12; }
QMenu::item:selected { background: #34506e; }
QGroupBox { background: #1d2127; border: 1px solid #2c323b; border-radius: 4px; margin: 0px; }
QGroupBox[role="page"] { background: #1a1d22; border: 1px solid #262b33; }
QGroupBox[role="flat"], QGroupBox[role="overlay"] { background: transparent; border: none; }
QGroupBox[role="overlay"] { background: rgba(20, 24, 30, 200); border: 1px solid #2c323b; }
QGroupBox[role="strip"] { background: #20252c; border: 1px solid #303743; }
QFrame[frameShape="6"] { background: #1b1f25; border: 1px solid #2c323b; border-radius: 3px; }
QLabel { background: transparent; color: #c9d0da; }
QLabel[role="heading"] { color: #f0c060; font-weight: bold; }
QLabel[role="caption"] { color: #9aa6b6; }
QLabel[role="scale"] { color: #8a96a6; }
QLabel[role="lcd"] { background: #0b0d10; color: #7fe08a; border: 1px solid #2a3038; border-radius: 2px; padding-left: 3px; }
QLabel[role="mips"] { background: #0b0d10; color: #ffffff; border: 1px solid #2a3038; border-radius: 2px; font-size: 13px; font-weight: bold; }
QLabel[role="badge"] { background: #7a2f1c; color: #ffe0b0; border-radius: 3px; font-weight: bold; }
QLabel[role="readout"] { color: #ffd27a; }
QLabel[role="delayline"] { color: #5d8fbf; font-family: "DejaVu Sans Mono"; }
QLineEdit { background: #0b0d10; color: #7fe08a; border: 1px solid #2f3640; border-radius: 3px; padding: 0px 2px; selection-background-color: #34506e; }
QLineEdit:disabled { color: #5a6270; }
QComboBox { background: #262b33; color: #e4e8ee; border: 1px solid #39414d; border-radius: 3px; padding: 0px 2px; }
QComboBox QAbstractItemView { background: #23272e; color: #e4e8ee; selection-background-color: #34506e; }
QPushButton, QToolButton { background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #3a414c, stop:1 #2a3038); color: #e4e8ee; border: 1px solid #11141a; border-radius: 4px; padding: 0px 2px; }
QPushButton:hover, QToolButton:hover { background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #46505e, stop:1 #323944); }
QPushButton:checked { background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #1f5e8c, stop:1 #17476b); color: #ffffff; border: 1px solid #0b2a40; }
QPushButton:disabled, QToolButton:disabled { color: #6a7280; }
QPushButton[role="page"] { font-weight: bold; color: #ffffff; }
QPushButton[role="page"]:checked { color: #9fd0ff; background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #2b6fa3, stop:1 #1b4c74); }
QPushButton[role="link"] { font-weight: bold; color: #ffb070; }
QPushButton[role="mute"]:checked { background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #b02a20, stop:1 #7d1a14); border: 1px solid #3d0b08; }
QPushButton[role="band"] { font-size: 10px; padding: 0px; }
QRadioButton { background: transparent; color: #c0c0c0; spacing: 3px; }
QRadioButton:checked { color: #ffff00; }
QSlider::groove:vertical { background: #0b0d10; width: 6px; border: 1px solid #2f3640; border-radius: 3px; }
QSlider::handle:vertical { background: qlineargradient(x1:0,y1:0,x2:1,y2:0, stop:0 #c8ced8, stop:1 #7d8694); height: 12px; margin: 0px -9px; border: 1px solid #0d0f12; border-radius: 3px; }
QSlider::sub-page:vertical { background: #0b0d10; }
QSlider::add-page:vertical { background: #2e6b9e; border-radius: 3px; }
QSlider:disabled::add-page:vertical { background: #39414d; }
QScrollBar { background: #1d2127; }
)"));
}
