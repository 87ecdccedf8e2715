/*
 * Builds and drives the link selection grid. The constructor lays out an In group of 2 channels
 * and an Out group of 6. Each group is a lower-triangular grid of BmpButtons named by row and
 * column, with the diagonal down at start. Clicks on rows other than InA and Out1 go through
 * RowClick, which enables or disables the buttons of the rows below so that a follower cannot
 * itself be followed. ShowLinks and RestoreFromModel rebuild the grid from the host's stored
 * masks. Set checks the FIR tap total, reserves the taps for the copies and lets links::ApplyGrid
 * store the masters. Exit, Esc and the close box restore unapplied clicks.
 */
#include "mainwindow/FLinkSel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "channels/LinkRules.h"
#include "platform/Controls.h"
#include "response/FirTaps.h"
#include "platform/Widgets.h"

namespace {


// Index of a channel within its kind (the Tag of its column's buttons).
int kindIndex(int ch) { return ch < 2 ? ch : ch - 2; }

constexpr int kCell = 52;    // column pitch
constexpr int kRowH = 30;    // row pitch
constexpr int kButtonW = 48;
constexpr int kButtonH = 24;

}  // namespace

TfmLinkSel::TfmLinkSel(QWidget* parent)
    : ShownCentred(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint) {
  setObjectName("fmLinkSel");
  setWindowTitle("Link Selection");

  auto* grids = new QHBoxLayout;
  for (const bool input : {true, false}) {
    // Channels 0 and 1 are the inputs and 2 to 7 the outputs; first and count pick each group's
    // range.
    const int first = input ? 0 : 2;
    const int count = input ? 2 : 6;
    auto* grid = new QGroupBox(this);
    grid->setObjectName(input ? "rzgLinkSelIn" : "rzgLinkSelOut");
    grid->setTitle(input ? " In " : " Out ");
    // Sized for count columns and rows: the In box is 16 + 2 × 52 = 120 wide and 44 + 2 × 30 = 104
    // high, and the Out box is 328 by 224.
    grid->setFixedSize(16 + count * kCell, 44 + count * kRowH);
    for (int c = first; c < first + count; ++c) {
      auto* heading = new QLabel(platform::channelSuffix(c), grid);
      heading->setObjectName("lbLinkSel" + platform::channelSuffix(c));
      heading->setAlignment(Qt::AlignCenter);
      heading->setGeometry(8 + kindIndex(c) * kCell, 18, kButtonW, 18);
    }
    for (int r = first; r < first + count; ++r) {
      auto* row = new QWidget(grid);
      row->setObjectName("rzgLinkSel" + platform::channelSuffix(r));
      row->setGeometry(8, 38 + kindIndex(r) * kRowH, count * kCell, kButtonH + 2);
      // Only columns up to the row's own channel get a button, which makes the grid
      // lower-triangular; row 5, for example, gets buttons for columns 2 to 5.
      for (int c = first; c <= r; ++c) {
        auto* b = new platform::BmpButton(row);
        b->setObjectName("rzb" + platform::channelMark(r) + (input ? "LinkIn" : "LinkOut") + platform::channelMark(c));
        // The Tag is the column's index within its kind. RowClick compares it with the row's own
        // index to tell the diagonal button from a follow button.
        platform::setTag(b, kindIndex(c));
        b->setText(platform::channelSuffix(r));
        b->setGroupIndex(1);
        b->setGeometry(kindIndex(c) * kCell, 1, kButtonW, kButtonH);
        // At start every channel heads itself, so only the diagonal button is down.
        b->setDown(c == r);
        // Each row but the first of its kind has its own handler.
        using RowHandler = void (TfmLinkSel::*)(QObject*);
        // Indexed by row channel. Rows 0 and 2 are null because their only button is the diagonal,
        // so they get no connection.
        static constexpr RowHandler kRowHandlers[8] = {
            nullptr, &TfmLinkSel::rzbBLinkInAClick, nullptr, &TfmLinkSel::rzb2LinkOut1Click,
            &TfmLinkSel::rzb3LinkOut1Click, &TfmLinkSel::rzb4LinkOut1Click, &TfmLinkSel::rzb5LinkOut1Click,
            &TfmLinkSel::rzb6LinkOut1Click};
        if (const RowHandler h = kRowHandlers[r])
          connect(b, &QAbstractButton::clicked, this, [this, h, b] { (this->*h)(b); });
      }
    }
    grids->addWidget(grid, 0, Qt::AlignTop);
  }

  bnSet = new QPushButton("Set", this);
  bnSet->setObjectName("bnSet");
  bnExit = new QPushButton("Exit", this);
  bnExit->setObjectName("bnExit");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bnSet);
  buttons->addWidget(bnExit);
  auto* box = new QVBoxLayout(this);
  box->addLayout(grids);
  box->addLayout(buttons);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  connect(bnSet, &QPushButton::clicked, this, [this] { bnSetClick(); });
  connect(bnExit, &QPushButton::clicked, this, [this] { bnExitClick(); });
}

QString TfmLinkSel::Text(const char* key, const char* fallback) const {
  // Without a language table, the English fallback is used.
  return langText_ ? langText_(key) : QString::fromLatin1(fallback);
}

void TfmLinkSel::FormShow() {
  setWindowTitle(Text("SID_LINK_TITLE", "Link Selection"));
  bnSet->setText(Text("SID_SET", "Set"));
  bnExit->setText(Text("SID_EXIT", "Exit"));
  // FChanged records only clicks made since this showing, so Exit restores the grid only when
  // something was clicked.
  FChanged = 0;
}

platform::BmpButton* TfmLinkSel::LinkButton(int row, int column) const {
  // Returns null for a pair of different kinds, or for a column above the diagonal, where no
  // button was built. Otherwise it finds the button by the name the constructor gave it.
  if (!links::SameKind(row, column) || column > row) return nullptr;
  const QString name = "rzb" + platform::channelMark(row) + (row < 2 ? "LinkIn" : "LinkOut") + platform::channelMark(column);
  return platform::FindControl<platform::BmpButton>(this, name);
}

int TfmLinkSel::RowMaster(int row) const {
  // Scans the row's columns from the first of its kind up to the diagonal and returns the column
  // of the first button that is down. A row with no button down counts as heading itself.
  for (int c = links::FirstOfKind(row); c <= row; ++c)
    if (auto* b = LinkButton(row, c); b && b->isDown()) return c;
  return row;
}

void TfmLinkSel::rzbBLinkInAClick(QObject* sender) { RowClick(1, sender); }
void TfmLinkSel::rzb2LinkOut1Click(QObject* sender) { RowClick(3, sender); }
void TfmLinkSel::rzb3LinkOut1Click(QObject* sender) { RowClick(4, sender); }
void TfmLinkSel::rzb4LinkOut1Click(QObject* sender) { RowClick(5, sender); }
void TfmLinkSel::rzb5LinkOut1Click(QObject* sender) { RowClick(6, sender); }
void TfmLinkSel::rzb6LinkOut1Click(QObject* sender) { RowClick(7, sender); }

void TfmLinkSel::RowClick(int row, QObject* sender) {
  // InA and Out1 have a single button and no handler.
  if (row == 0 || row == 2 || row < 0 || row > 7) return;
  // Any handled row click counts as a change for Exit, even on the last row of a kind, which has
  // no rows below to update.
  FChanged = 1;
  const int last = links::EndOfKind(row) - 1;
  if (row == last) return;
  // A tag equal to the row's own kind index means the diagonal button was pressed.
  if (platform::tagOf(sender) == kindIndex(row)) {
    // The row heads its own group again: the rows below may follow it.
    for (int r = row + 1; r <= last; ++r)
      if (auto* b = LinkButton(r, row)) b->setEnabled(true);
    return;
  }
  // The row follows an earlier master, so it can have no followers: the rows
  // that followed it head their own groups again.
  for (int r = row + 1; r <= last; ++r) {
    auto* b = LinkButton(r, row);
    if (!b) return;
    const bool wasDown = b->isDown();
    b->setEnabled(false);
    // A row that followed this one loses its master: its diagonal is pressed and RowClick runs for
    // it, which re-enables the buttons below it in its own column. For example, if Out2 now
    // follows Out1 while Out3 followed Out2, Out3's Out2 button is disabled and Out3 heads itself
    // again.
    if (wasDown) {
      auto* own = LinkButton(r, r);
      if (!own) return;
      own->setDown(true);
      RowClick(r, own);
    }
  }
}

void TfmLinkSel::ShowLinks(int channel, int mask) {
  if (channel < 0 || channel > 7) return;
  // Only the low 16 bits of the mask are tested.
  const std::uint16_t m = static_cast<std::uint16_t>(mask);
  for (int r = channel; r < links::EndOfKind(channel); ++r) {
    // For each row the mask names, the button in the channel's column is pressed, and RowClick
    // updates the rows below it just as a click would.
    if (!(m & links::OwnBit(r))) continue;
    auto* b = LinkButton(r, channel);
    if (!b) return;
    b->setDown(true);
    RowClick(r, b);
  }
  // A channel whose mask is empty and that no master holds heads itself.
  if (!(m & links::OwnBit(channel)) && host_.linkGroup &&
      host_.linkGroup(channel) == links::OwnBit(channel)) {
    if (auto* own = LinkButton(channel, channel)) {
      own->setDown(true);
      RowClick(channel, own);
    }
  }
}

void TfmLinkSel::ShowLinks(int channel) {
  if (host_.linkMask) ShowLinks(channel, host_.linkMask(channel));
}

void TfmLinkSel::CountFirTaps() {
  std::array<int, links::kChannels> taps{};
  links::Leaders masters{};
  for (int c = 0; c < links::kChannels; ++c) {
    // A host without channelFirTaps counts every channel as 0 taps.
    taps[static_cast<std::size_t>(c)] = host_.channelFirTaps ? host_.channelFirTaps(c) : 0;
    masters[static_cast<std::size_t>(c)] = RowMaster(c);
  }
  // links::GridTapTotal turns the per-channel taps and the grid's masters into the total that
  // bnSetClick checks against firtaps::kBudget.
  FTapTotal = links::GridTapTotal(masters, taps);
}

void TfmLinkSel::UpdateMainOverlays() {
  for (int ch = 0; ch < 8; ++ch) {
    auto* own = LinkButton(ch, ch);
    const bool down = own && own->isDown();
    if (host_.refreshLinkedOverlays) host_.refreshLinkedOverlays(ch, down);
    // Only channels that head themselves get a caption here, with themselves as master;
    // UpdateMainCaptions captions the followers.
    if (down && host_.setMenuCaption) host_.setMenuCaption(ch, ch);
  }
}

void TfmLinkSel::UpdateMainCaptions() {
  if (!host_.setMenuCaption) return;
  for (int c = 0; c < 8; ++c)
    for (int r = c; r < links::EndOfKind(c); ++r)
      if (auto* b = LinkButton(r, c); b && b->isDown()) host_.setMenuCaption(c, r);
}

void TfmLinkSel::RestoreFromModel() {
  if (!host_.linkMask) return;
  // Runs ShowLinks for every channel, so each column is pressed back from its stored mask.
  for (int ch = 0; ch < 8; ++ch) ShowLinks(ch, host_.linkMask(ch));
}

void TfmLinkSel::bnSetClick() {
  CountFirTaps();
  // Over budget, nothing is stored: the error is shown, the grid goes back to the stored masks and
  // the dialog stays open.
  if (FTapTotal > firtaps::kBudget) {
    if (host_.showError) host_.showError(Text("SID_INFO_ERROR_FIR_TAPS", "Run Out of FIR Resource!!"));
    RestoreFromModel();
    return;
  }
  links::Leaders masters{};
  for (int r = 0; r < links::kChannels; ++r) masters[static_cast<std::size_t>(r)] = RowMaster(r);
  // ApplyGrid may change masters; this copy shows afterwards which rows it changed.
  const links::Leaders before = masters;
  links::GridHost grid;
  grid.storedMask = [this](int c) { return host_.linkMask ? host_.linkMask(c) : std::uint16_t(0); };
  // The copies' taps are reserved together: the grid's total fits, so no
  // copy may be refused on the way because an earlier one was counted
  // before a later one gives taps back. Refused, nothing is applied.
  if (host_.reserveTaps && !links::GridJoins(masters, grid.storedMask).empty()) {
    const auto demand = [this](int c, int r) { return host_.copyDemand ? host_.copyDemand(c, r) : 0; };
    if (!host_.reserveTaps(links::GridCopyDemand(masters, grid.storedMask, demand))) {
      RestoreFromModel();
      return;
    }
  }
  grid.setCaption = [this](int c, int r) {
    if (host_.setMenuCaption) host_.setMenuCaption(c, r);
  };
  // Without a copySettings callback every copy counts as accepted; refresh is passed as false.
  grid.copySettings = [this](int c, int r) { return !host_.copySettings || host_.copySettings(c, r, false); };
  grid.setLink = [this](int c, std::uint16_t m) {
    if (host_.setChannelLink) host_.setChannelLink(c, m);
  };
  const bool changed = links::ApplyGrid(masters, grid);
  // A member whose copy was refused heads its own group again.
  for (int r = 0; r < links::kChannels; ++r) {
    if (masters[static_cast<std::size_t>(r)] == before[static_cast<std::size_t>(r)]) continue;
    if (auto* own = LinkButton(r, r)) {
      own->setDown(true);
      RowClick(r, own);
    }
  }
  // The main window is updated only when ApplyGrid reports a change; the dialog closes as Accepted
  // either way.
  if (changed) {
    if (host_.applyLinkChanges) host_.applyLinkChanges();
    UpdateMainOverlays();
    if (host_.showGainPage) host_.showGainPage();
  }
  // While closing_ is set, reject does nothing, so Set or Exit can close the dialog without
  // re-running Exit.
  closing_ = true;
  done(QDialog::Accepted);
  closing_ = false;
}

void TfmLinkSel::bnExitClick() {
  // Clicks are undone from the stored masks only when FChanged is set.
  if (FChanged == 1) RestoreFromModel();
  closing_ = true;
  done(QDialog::Rejected);
  closing_ = false;
}

void TfmLinkSel::reject() {
  // A click the user dismissed must not stay in the grid: the next Set
  // would apply it.
  if (!closing_) bnExitClick();
}
