/*
 * Builds the source select dialog: eight channel combo boxes, two for the inputs and six for the
 * outputs in a two-column grid. Each box offers its own channel (index 0) or the sum of its
 * channel pair (index 1). FormShow loads each box from the host's channelSourceBit with FFilling
 * set, so those changes are not sent back. A user change reaches the host's setChannelSource with
 * the channel held in the box's Tag property.
 */
#include "mainwindow/FSourceSelect.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Controls.h"

namespace {
// The pair of a channel: InA-InB, Out1-Out2, Out3-Out4, Out5-Out6.
int pairOf(int ch) { return ch < 2 ? 1 - ch : ch + ((ch - 2) % 2 == 0 ? 1 : -1); }
// The sub-groups' captions as the form gives them.
const char* const kCaptions[8] = {" InA", " InB ", " Out1 ", " Out2 ", " Out3 ", " Out4 ", " Out5 ", " Out6 "};
}  // namespace

TfmSourceSelect::TfmSourceSelect(QWidget* parent)
    : ShownCentred(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint) {
  setObjectName("fmSourceSelect");
  setWindowTitle("Source Select");
  auto* input = new QGroupBox(" Input ", this);
  auto* output = new QGroupBox(" Output ", this);
  auto* inGrid = new QGridLayout(input);
  auto* outGrid = new QGridLayout(output);
  for (int ch = 0; ch < 8; ++ch) {
    QGroupBox* parentBox = ch < 2 ? input : output;
    auto* sub = new QGroupBox(kCaptions[ch], parentBox);
    auto* list = new QComboBox(sub);
    // Names run cbInA, cbInB, then cbOut1 for channel 2 up to cbOut6 for channel 7; SourceList
    // rebuilds the same names to find the boxes.
    list->setObjectName(ch < 2 ? QStringLiteral("cbIn%1").arg(QChar('A' + ch))
                               : QStringLiteral("cbOut%1").arg(ch - 1));
    list->setProperty("Tag", ch);
    const QString own = platform::channelSuffix(ch);
    // lo is the lower channel of the pair. Channel 3 pairs with 2, so the sum reads
    // channelSuffix(2) + " + " + channelSuffix(3).
    const int lo = std::min(ch, pairOf(ch));
    const QString sum = platform::channelSuffix(lo) + " + " + platform::channelSuffix(lo + 1);
    list->addItem(QString(12, ' ') + own);
    // Leading blanks push the text right; a 9-character sum gets 16 - 9 = 7 blanks.
    list->addItem(QString(16 - sum.size(), ' ') + sum);
    list->setCurrentIndex(0);
    (new QVBoxLayout(sub))->addWidget(list);
    // Outputs fill rows of two: channel 2 goes to row 0, column 0, channel 3 to row 0, column 1,
    // and channel 7 to row 2, column 1.
    if (ch < 2)
      inGrid->addWidget(sub, 0, ch);
    else
      outGrid->addWidget(sub, (ch - 2) / 2, (ch - 2) % 2);
    // The index was set before this connection, so building the boxes calls nothing. Later index
    // changes from FormShow are filtered by FFilling.
    connect(list, &QComboBox::currentIndexChanged, this, [this, list] { cbInAChange(list); });
  }
  bnExit = new QPushButton("Exit", this);
  bnExit->setObjectName("bnExit");
  // Exit does not become the default button when focused, so Enter in the dialog does not close
  // it.
  bnExit->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bnExit);
  auto* box = new QVBoxLayout(this);
  box->addWidget(input);
  box->addWidget(output);
  box->addLayout(buttons);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  connect(bnExit, &QPushButton::clicked, this, [this] { bnExitClick(); });
}

QComboBox* TfmSourceSelect::SourceList(int ch) const {
  // Only channels 0..7 have a box; others give null.
  if (ch < 0 || ch > 7) return nullptr;
  return platform::FindControl<QComboBox>(
      this, ch < 2 ? QStringLiteral("cbIn%1").arg(QChar('A' + ch)) : QStringLiteral("cbOut%1").arg(ch - 1));
}

void TfmSourceSelect::FormShow() {
  if (langText_) {
    setWindowTitle(langText_("SID_SOURCE_SELECT"));
    bnExit->setText(langText_("SID_EXIT"));
  }
  FFilling = 1;
  for (int ch = 0; ch < 8; ++ch) {
    QComboBox* list = SourceList(ch);
    if (!list) break;
    // Without a channelSourceBit function, every box shows its own channel.
    list->setCurrentIndex(host_.channelSourceBit && host_.channelSourceBit(ch) ? 1 : 0);
  }
  FFilling = 0;
}

void TfmSourceSelect::cbInAChange(QComboBox* sender) {
  if (FFilling || !sender) return;
  // The Tag set in the constructor gives the channel, and the index 0 or 1 is the chosen source.
  if (host_.setChannelSource) host_.setChannelSource(sender->property("Tag").toInt(), sender->currentIndex());
}
