#pragma once
// Where the programs' forms open.
class QWidget;

namespace platform {

// Moves a top-level form (its frame) to the centre of the free desktop of its
// screen, or of the primary screen when it has none yet.
void CentreOnScreen(QWidget* form);

}  // namespace platform
