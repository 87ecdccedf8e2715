#pragma once
// The body the name dialogs share (the channel name and the preset name
// dialogs): a caption line, the field's label beside the name edit, and OK
// and Cancel under them. Enter in the edit clicks OK through the edit alone,
// not through a default button (the preset name dialog, which must take Enter
// while its edit is disabled, makes OK its default button instead). Each
// dialog connects OK and Cancel itself.

class QByteArray;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QString;

namespace nameedit {

struct Body {
  QLabel* caption = nullptr;
  QLabel* field = nullptr;
  QLineEdit* edit = nullptr;     // "edName"
  QPushButton* ok = nullptr;     // "btnOK"
  QPushButton* cancel = nullptr; // "bnCancel"
};

// Builds the body on `dialog`: the two labels with their object names and
// start texts, the edit taking at most `maxLength` characters; the dialog
// keeps the size of its body.
Body Build(QDialog* dialog, const char* captionName, const QString& caption, const char* fieldName,
           const QString& field, int maxLength);

// A name's 8-bit text as the edit shows it: without its trailing blanks and
// line ends.
QString EditText(const QByteArray& name);

}  // namespace nameedit
