#pragma once
// The link selection window. For now a plain window with a Close button; its
// controls and behaviour come with the work on this window.
#include <QDialog>

class TfmLinkSel : public QDialog {
  Q_OBJECT
 public:
  explicit TfmLinkSel(QWidget* parent = nullptr);

  // What writing the model onto the main window asks of the dialog: the
  // grid column of channel ch from its link mask, and the main window's
  // overlay toggles and page button captions of the link groups.
  void ShowLinks(int ch);
  void UpdateMainOverlays();
  void UpdateMainCaptions();
};
