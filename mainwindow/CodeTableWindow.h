#pragma once
// The window that shows the device's serial control protocol: a scrolling
// white page with a rich-text heading and ten pictures, each a drawn table of
// one part of the protocol. The English and the Chinese windows differ only
// in content (FRs232CodeDocEnglish.h, FRs232CodeDoc.h).
//
// Behaviour: the text column stays centred in a window wider than 750 pixels
// (left 50 below); Page Up/Down scroll by the window's height, the arrow keys
// and a wheel notch by 30 pixels; Esc and the close button in the strip
// under the page close it (a window manager's title bar may be missing);
// closing sets the window back to 755 x 666 in the normal state, so every
// showing starts at the standard size. The page has the program's dark look:
// its colours come from the window's palette.

#include <QScrollArea>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "mainwindow/FormShow.h"

class QLabel;
class QPushButton;

struct CodeTableRow {
  QString code;  // hexadecimal code or byte offset; empty for a note row
  QString name;
  QString data;
};

struct CodeTableSection {
  QString title;
  std::array<QString, 3> header;
  std::vector<CodeTableRow> rows;
};

struct CodeTableContent {
  QString caption;
  QString closeCaption;  // the close button's
  QSize size;           // the window's size at creation
  QString heading;      // rich text of RTFLabel
  std::array<int, 10> pictureTops;
  std::array<CodeTableSection, 10> sections;
};

// One picture of the page: a section drawn as a titled table, 630 pixels
// wide and as high as its content, in the colours of its palette.
class LCodeTablePicture : public QWidget {
  Q_OBJECT
 public:
  LCodeTablePicture(CodeTableSection section, QWidget* parent = nullptr);
  const CodeTableSection& Section() const { return section_; }
  // Height the content needs (the widget's fixed height).
  int ContentHeight() const { return height(); }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  struct Line {
    int top, height;
  };
  void Measure();
  CodeTableSection section_;
  std::vector<Line> lines_;  // header row, then one per table row
  int titleHeight_ = 0;
};

class LCodeTableWindow : public forms::ShownCentred<QScrollArea> {
  Q_OBJECT
 public:
  static constexpr int kColumnWidth = 630;
  static constexpr int kScrollStep = 30;
  static constexpr QSize kStandardSize{755, 666};

  explicit LCodeTableWindow(const CodeTableContent& content, QWidget* parent = nullptr);

  // Left of the text column for a window `width` pixels wide.
  static int ColumnLeft(int width);

  void FormResize();
  // Returns false for keys it leaves alone.
  bool FormKeyDown(int key);
  void FormMouseWheelUp() { ScrollBy(0, -kScrollStep); }
  void FormMouseWheelDown() { ScrollBy(0, kScrollStep); }
  void FormClose();

  QLabel* RTFLabel;
  std::array<LCodeTablePicture*, 10> AdvOfficeImage{};  // AdvOfficeImage1..10
  QWidget* Page;                                        // the scrolled page
  QPushButton* btnClose;                                // in the strip under the page

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void ScrollBy(int dx, int dy);
  void PlaceCloseButton();
  int wheelRest_ = 0;  // angle not yet turned into a notch
};
