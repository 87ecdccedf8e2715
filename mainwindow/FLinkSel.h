#pragma once
// The link selection dialog: a lower-triangular grid with one row per
// channel and one button per channel of its kind it may follow (itself or a
// lower one; exactly one down per row). Columns are masters, rows followers:
// rzb4LinkOut2 down means Out4 follows Out2. Set stores the grid as link
// masks (each new member first takes its master's settings), Exit forgets
// unapplied clicks; so do Esc and the close box, which leave as Exit does.
#include <QDialog>
#include <cstdint>
#include <functional>

#include "mainwindow/FormShow.h"
#include "mainwindow/LangTable.h"

class QPushButton;
namespace platform {
class BmpButton;
}

// What the dialog needs of the main window.
struct LinkSelHost {
  std::function<std::uint16_t(int channel)> linkMask;     // the channel's own stored mask
  std::function<std::uint16_t(int channel)> linkGroup;    // the channel's group (kind mask)
  std::function<int(int channel)> channelFirTaps;
  // The taps a copy of master onto member asks of the budget, and the
  // budget's grant of a demand (false, with its message shown, when refused).
  std::function<int(int source, int target)> copyDemand;
  std::function<bool(int demand)> reserveTaps;
  // Master onto member, its taps already reserved; false when refused.
  std::function<bool(int source, int target, bool refresh)> copySettings;
  std::function<void(int channel, std::uint16_t mask)> setChannelLink;
  std::function<void()> applyLinkChanges;
  std::function<void(int master, int member)> setMenuCaption;
  std::function<void(int channel, bool shown)> refreshLinkedOverlays;
  std::function<void(const QString& text)> showError;  // the information dialog, modal
  std::function<void()> showGainPage;                   // the Gain page button, clicked and down
};

class TfmLinkSel : public forms::ShownCentred<QDialog> {
  Q_OBJECT
 public:
  explicit TfmLinkSel(QWidget* parent = nullptr);

  void SetLangText(LangTextFn fn) { langText_ = std::move(fn); }
  void SetHost(LinkSelHost host) { host_ = std::move(host); }

  void FormShow() override;
  // Puts the rows the mask names into the channel's column (and a channel
  // that no mask names on its own diagonal); the one-argument form takes
  // the channel's stored mask (writing the model onto the window calls it).
  void ShowLinks(int channel, int mask);
  void ShowLinks(int channel);
  void CountFirTaps();
  void UpdateMainOverlays();
  void UpdateMainCaptions();
  // Row handlers: InB, Out2..Out6 (InA and Out1 have a single button).
  void rzbBLinkInAClick(QObject* sender);
  void rzb2LinkOut1Click(QObject* sender);
  void rzb3LinkOut1Click(QObject* sender);
  void rzb4LinkOut1Click(QObject* sender);
  void rzb5LinkOut1Click(QObject* sender);
  void rzb6LinkOut1Click(QObject* sender);
  void bnSetClick();
  void bnExitClick();
  // Esc and the close box act as Exit.
  void reject() override;

  // The grid button of a row and a column (ChannelIndex of both), or null.
  platform::BmpButton* LinkButton(int row, int column) const;

  int FChanged = 0;
  int FTapTotal = 0;
  QPushButton* bnSet = nullptr;
  QPushButton* bnExit = nullptr;

 private:
  // The handler of a row (ChannelIndex) for a click on one of its buttons.
  void RowClick(int row, QObject* sender);
  // The master each row follows: the column of its down button.
  int RowMaster(int row) const;
  // The grid from the stored masks.
  void RestoreFromModel();
  QString Text(const char* key, const char* fallback) const;

  LangTextFn langText_;
  LinkSelHost host_;
  bool closing_ = false;  // Set or Exit closes the dialog itself
};
