/*
 * Builds the message list dialog: a plain-text memo fills the space above a right-aligned Clear
 * button, and clicking Clear empties the memo.
 */
#include "mainwindow/FMemo.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfmMemo::TfmMemo(QWidget* parent) : QDialog(parent) {
  setObjectName("fmMemo");
  setWindowTitle("Message List");
  Memo = new QPlainTextEdit(this);
  Memo->setObjectName("Memo");
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo->setTabChangesFocus(true);  // Tab leaves the memo for its button
  // The memo opens holding the text "Memo" until it is cleared.
  Memo->setPlainText("Memo");
  bnClearMemo = new QPushButton("Clear", this);
  bnClearMemo->setObjectName("bnClearMemo");

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bnClearMemo);
  auto* box = new QVBoxLayout(this);
  // Stretch factor 1 gives the memo all the extra height when the dialog is resized.
  box->addWidget(Memo, 1);
  box->addLayout(buttons);
  resize(420, 320);

  connect(bnClearMemo, &QPushButton::clicked, this, &TfmMemo::bnClearMemoClick);
}

void TfmMemo::bnClearMemoClick() { Memo->clear(); }
