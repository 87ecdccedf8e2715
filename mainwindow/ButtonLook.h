#pragma once
// The look of the main window's bitmap buttons: a button takes the look of
// a model button (the role that styles it; for the channel, mute and
// polarity buttons also a disabled look equal to the model's stay-down
// look), and the page buttons' caption colour. Both are properties of the
// button that the window's style draws.
#include <cstdint>

class QAbstractButton;

namespace buttonlook {

// The target looks like the model; false when either is missing.
bool CopyLook(QAbstractButton* target, const QAbstractButton* model, bool disabledAsStayDown);
// The caption colour (0x00BBGGRR).
void SetCaptionColour(QAbstractButton* b, std::uint32_t colour);

}  // namespace buttonlook
