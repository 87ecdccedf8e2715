/*
 * Builds the fixed-size layouts shared by the small question dialogs: a row of two widgets above
 * OK and Cancel pushed to the right, and a question variant that first puts the style's question
 * icon into the icon label.
 */
#include "mainwindow/DialogShell.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

void LayOutRowAndButtons(QDialog* dialog, QWidget* first, QWidget* second, QPushButton* ok, QPushButton* cancel) {
  auto* row = new QHBoxLayout;
  row->addWidget(first);
  // Stretch factor 1 gives any spare width to the second widget, so the first (an icon or a
  // caption) keeps its own width.
  row->addWidget(second, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* box = new QVBoxLayout(dialog);
  box->addLayout(row);
  box->addLayout(buttons);
  // SetFixedSize sizes the dialog to the layout's hint and stops resizing, so a caption changed
  // later resizes the window to fit.
  box->setSizeConstraint(QLayout::SetFixedSize);
}

void LayOutQuestion(QDialog* dialog, QLabel* icon, QLabel* text, QPushButton* ok, QPushButton* cancel) {
  icon->setPixmap(dialog->style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  LayOutRowAndButtons(dialog, icon, text, ok, cancel);
}
