/*
 * Builds the channel copy dialog from two groups of the same shape, each a source combo, an arrow
 * label, a destination combo and a Copy button. Both Copy buttons share one handler, which tells
 * them apart by the Tag set on the button and turns the combo indexes into channel numbers for the
 * copy callback. No copy closes the dialog; only Exit does, and the combos keep their choices.
 */
#include "mainwindow/FCopy.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Controls.h"

namespace {

// One group: source => destination and its Copy button.
QGroupBox* copyGroup(QWidget* parent, const char* title, const QStringList& items, int destination,
                     QComboBox** source, QComboBox** dest, QPushButton** copy, const char* names[3],
                     int tag) {
  // Hands the created widgets back through the three out-pointers; names gives their object names
  // in the order source, destination, button, and both combos get the same items.
  auto* g = new QGroupBox(QString::fromLatin1(title), parent);
  *source = new QComboBox(g);
  (*source)->setObjectName(names[0]);
  (*source)->addItems(items);
  (*source)->setCurrentIndex(0);
  *dest = new QComboBox(g);
  (*dest)->setObjectName(names[1]);
  (*dest)->addItems(items);
  (*dest)->setCurrentIndex(destination);
  auto* arrow = new QLabel("=>", g);
  *copy = new QPushButton("Copy", g);
  (*copy)->setObjectName(names[2]);
  // bnInChCopyClick reads this tag to choose between the input and output combos.
  platform::setTag(*copy, tag);
  auto* row = new QHBoxLayout(g);
  row->addWidget(*source);
  row->addWidget(arrow);
  row->addWidget(*dest);
  row->addSpacing(12);
  row->addWidget(*copy);
  return g;
}

}  // namespace

TfmCopy::TfmCopy(QWidget* parent)
    : ShownCentred(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint) {
  setObjectName("fmCopy");
  setWindowTitle("Channel Copy");
  const char* inNames[3] = {"cbInSource", "cbInDestination", "bnInChCopy"};
  const char* outNames[3] = {"cbOutSource", "cbOutDestination", "bnOutChCopy"};
  // Both destinations start at index 1, so the dialog opens as InA => InB and Out1 => Out2.
  auto* in = copyGroup(this, " In ", {"InA", "InB"}, 1, &cbInSource, &cbInDestination, &bnInChCopy,
                       inNames, 0);
  auto* out = copyGroup(this, " Out ", {"Out1", "Out2", "Out3", "Out4", "Out5", "Out6"}, 1,
                        &cbOutSource, &cbOutDestination, &bnOutChCopy, outNames, 1);
  bnExit = new QPushButton("Exit", this);
  bnExit->setObjectName("bnExit");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bnExit);
  auto* box = new QVBoxLayout(this);
  box->addWidget(in);
  box->addWidget(out);
  box->addLayout(buttons);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  connect(bnInChCopy, &QPushButton::clicked, this, [this] { bnInChCopyClick(bnInChCopy); });
  // Both buttons call the same handler, each passing itself as the sender.
  connect(bnOutChCopy, &QPushButton::clicked, this, [this] { bnInChCopyClick(bnOutChCopy); });
  connect(bnExit, &QPushButton::clicked, this, [this] { bnExitClick(); });
}

void TfmCopy::FormShow() {
  if (!langText_) return;
  setWindowTitle(langText_("SID_COPY_TITLE"));
  bnInChCopy->setText(langText_("SID_COPY"));
  bnOutChCopy->setText(langText_("SID_COPY"));
  bnExit->setText(langText_("SID_EXIT"));
}

void TfmCopy::bnInChCopyClick(QObject* sender) {
  if (!copy_ || !sender) return;
  // Output indexes are shifted by 2 because channels 0 and 1 are the inputs: Out3 => Out5 is index
  // 2 => 4, sent as 4 => 6. Equal source and destination are passed on as they are.
  if (platform::tagOf(sender) == 1)
    copy_(cbOutSource->currentIndex() + 2, cbOutDestination->currentIndex() + 2, true);
  else
    copy_(cbInSource->currentIndex(), cbInDestination->currentIndex(), true);
}

void TfmCopy::bnExitClick() { close(); }
