/*
 * Shows protocol tables in a scrolling window. LCodeTablePicture turns one CodeTableSection into a
 * fixed-size widget: it measures each row's wrapped height once, when it is built, and paints from
 * those stored line positions. LCodeTableWindow is a scroll area whose page holds a rich-text
 * label and ten such pictures placed at their given tops, moved further down where an earlier
 * picture would overlap. A bottom viewport margin reserves a strip for the close button, which is
 * placed again after each resize, when the column is also re-centred. Keys and wheel notches
 * scroll by fixed steps, and closing puts the window back to its standard size.
 */
#include "mainwindow/CodeTableWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "mainwindow/FormShow.h"
#include "platform/Fonts.h"

namespace {
constexpr int kPad = 4;                          // cell padding
constexpr int kStripPad = 5;                     // around the close button
// The three widths add up to 630, the same as LCodeTableWindow::kColumnWidth, which the picture
// takes as its fixed width.
constexpr int kColumns[3] = {52, 168, 630 - 52 - 168};  // code, name, data

QFont TableFont() {
  QFont f = platform::FormFont(QStringLiteral("Sans Serif"));
  f.setPixelSize(10);
  return f;
}
// a and b mixed: t = 0 gives a, 1 gives b.
QColor Mix(const QColor& a, const QColor& b, double t) {
  // Each channel is interpolated on its own. For example, t = 0.35 moves a colour 35% of the way
  // from a toward b.
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                          float(a.blueF() + (b.blueF() - a.blueF()) * t));
}
QFont TitleFont() {
  QFont f = TableFont();
  f.setPixelSize(12);
  f.setBold(true);
  return f;
}
}  // namespace

// The section is moved in and measured at once, so the widget has its final fixed size before any
// layout or placement uses it.
LCodeTablePicture::LCodeTablePicture(CodeTableSection section, QWidget* parent)
    : QWidget(parent), section_(std::move(section)) {
  Measure();
}

void LCodeTablePicture::Measure() {
  const QFontMetrics title(TitleFont());
  const QFontMetrics table(TableFont());
  titleHeight_ = title.height() + 4;
  // A row is as tall as its tallest wrapped cell, and never shorter than one line of the table
  // font. The extra pixel leaves room for the grid line drawn along the row's top.
  auto rowHeight = [&](const std::array<QString, 3>& cells) {
    int h = table.height();
    for (int c = 0; c < 3; ++c) {
      // Each cell wraps inside its column less the padding on both sides; the 100000 height only
      // keeps the bounding box from being cut off.
      const QRect r = table.boundingRect(QRect(0, 0, kColumns[c] - 2 * kPad, 100000),
                                         Qt::TextWordWrap, cells[c]);
      h = std::max(h, r.height());
    }
    return h + 1;
  };
  // The header always gets the first entry, so lines_ is never empty after this and paintEvent can
  // use front(); entry i > 0 stands for rows[i - 1].
  lines_.clear();
  int y = titleHeight_;
  const int headerHeight = rowHeight(section_.header);
  lines_.push_back({y, headerHeight});
  y += headerHeight;
  for (const CodeTableRow& row : section_.rows) {
    const int h = rowHeight({row.code, row.name, row.data});
    lines_.push_back({y, h});
    y += h;
  }
  // The final + 1 leaves room for the bottom grid line drawn at height() - 1.
  setFixedSize(LCodeTableWindow::kColumnWidth, y + 1);
}

void LCodeTablePicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  const QColor back = pal.color(QPalette::Window), text = pal.color(QPalette::WindowText);
  p.fillRect(rect(), back);
  p.setPen(pal.color(QPalette::Link));
  p.setFont(TitleFont());
  p.drawText(QRect(0, 0, width(), titleHeight_), Qt::AlignLeft | Qt::AlignVCenter, section_.title);

  p.setFont(TableFont());
  // The grid colour is 35% of the way from the background toward the text colour, so it follows
  // whatever palette is in use.
  const QColor grid = Mix(back, text, 0.35);
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Line& l = lines_[i];
    const bool header = i == 0;
    // A row with an empty code is a note row and gets the AlternateBase fill.
    const bool note = !header && section_.rows[i - 1].code.isEmpty();
    if (header) p.fillRect(QRect(0, l.top, width(), l.height), pal.color(QPalette::Button));
    else if (note) p.fillRect(QRect(0, l.top, width(), l.height), pal.color(QPalette::AlternateBase));
    const std::array<QString, 3> cells =
        header ? section_.header
               : std::array<QString, 3>{section_.rows[i - 1].code, section_.rows[i - 1].name,
                                        section_.rows[i - 1].data};
    int x = 0;
    QFont f = TableFont();
    f.setBold(header);
    p.setFont(f);
    p.setPen(text);
    for (int c = 0; c < 3; ++c) {
      // The text starts one pixel below the row's top so that it stays clear of the grid line
      // drawn at l.top.
      p.drawText(QRect(x + kPad, l.top + 1, kColumns[c] - 2 * kPad, l.height - 1),
                 Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, cells[c]);
      x += kColumns[c];
    }
    p.setPen(grid);
    p.drawLine(0, l.top, width() - 1, l.top);
  }
  p.setPen(grid);
  // The vertical lines start at the header's top, below the title, so the title has no frame.
  const int top = lines_.front().top, bottom = height() - 1;
  p.drawLine(0, bottom, width() - 1, bottom);
  int x = 0;
  for (int c = 0; c < 3; ++c) {
    p.drawLine(x, top, x, bottom);
    x += kColumns[c];
  }
  // The right edge gets its own line, because the column loop only draws the left edge of each
  // column.
  p.drawLine(width() - 1, top, width() - 1, bottom);
}

LCodeTableWindow::LCodeTableWindow(const CodeTableContent& content, QWidget* parent)
    : ShownCentred(parent) {
  setWindowFlag(Qt::Window);
  setWindowTitle(content.caption);
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFocusPolicy(Qt::StrongFocus);

  Page = new QWidget;
  Page->setObjectName("Page");
  Page->setAutoFillBackground(true);

  RTFLabel = new QLabel(Page);
  RTFLabel->setObjectName("RTFLabel");
  RTFLabel->setTextFormat(Qt::RichText);
  RTFLabel->setWordWrap(false);
  RTFLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  RTFLabel->setText(content.heading);
  // The label is 1400 pixels tall at y 24, so its bottom (1423) is the lowest the page can end,
  // whatever the pictures' heights.
  RTFLabel->setGeometry(50, 24, kColumnWidth, 1400);

  int bottom = RTFLabel->geometry().bottom();
  int nextFree = 0;  // a picture taller than its place pushes the rest down
  for (int i = 0; i < 10; ++i) {
    auto* pic = new LCodeTablePicture(content.sections[i], Page);
    pic->setObjectName(QStringLiteral("AdvOfficeImage%1").arg(i + 1));
    // A picture goes to its given top unless the previous one reaches past it. For example, a
    // picture at 100 that is 300 tall ends at 399, nextFree becomes 404, and a next top of 380 is
    // moved down to 404.
    pic->move(50, std::max(content.pictureTops[i], nextFree));
    nextFree = pic->geometry().bottom() + 1 + 4;
    AdvOfficeImage[i] = pic;
    bottom = std::max(bottom, pic->geometry().bottom());
  }
  // The page is 50 + 630 + 50 = 730 wide and ends 24 pixels below its lowest child.
  Page->setMinimumSize(50 + kColumnWidth + 50, bottom + 24);
  setWidget(Page);

  // The close button in a strip of its own under the scrolling page.
  btnClose = new QPushButton(content.closeCaption, this);
  btnClose->setObjectName("btnClose");
  btnClose->setFocusPolicy(Qt::NoFocus);  // the keys stay with the page
  btnClose->resize(std::max(80, btnClose->sizeHint().width()), btnClose->sizeHint().height());
  // The bottom margin keeps the scrolled page off the strip: the button's height plus kStripPad
  // above and below it.
  setViewportMargins(0, 0, 0, btnClose->height() + 2 * kStripPad);
  connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
  resize(content.size);
  PlaceCloseButton();
}

void LCodeTableWindow::PlaceCloseButton() {
  // The scroll bars run along the window's whole edges, past the page's
  // bottom margin: the strip is the part of that margin left of the
  // vertical bar and above the horizontal one, right under the page.
  const QRect page = viewport()->geometry();
  // The button sits 2 * kStripPad in from the viewport's right edge and kStripPad below its
  // bottom.
  btnClose->move(page.right() + 1 - btnClose->width() - 2 * kStripPad, page.bottom() + 1 + kStripPad);
}

// A window up to 750 wide keeps the column at 50; a wider one centres it. For example, 850 gives
// (850 - 750) / 2 + 50 = 100.
int LCodeTableWindow::ColumnLeft(int width) { return width < 750 ? 50 : (width - 750) / 2 + 50; }

void LCodeTableWindow::FormResize() {
  const int left = ColumnLeft(width());
  RTFLabel->move(left, RTFLabel->y());
  // Only x changes: each picture keeps the y that the constructor gave it, and all of them share
  // the label's left.
  for (LCodeTablePicture* pic : AdvOfficeImage) pic->move(RTFLabel->x(), pic->y());
}

void LCodeTableWindow::ScrollBy(int dx, int dy) {
  // The scroll bars clamp to their range.
  if (dx) horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
  if (dy) verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

bool LCodeTableWindow::FormKeyDown(int key) {
  switch (key) {
    // A page step is the whole window's height, not the viewport's.
    case Qt::Key_PageUp: ScrollBy(0, -height()); return true;
    case Qt::Key_PageDown: ScrollBy(0, height()); return true;
    case Qt::Key_Up: ScrollBy(0, -kScrollStep); return true;
    case Qt::Key_Down: ScrollBy(0, kScrollStep); return true;
    case Qt::Key_Left: ScrollBy(-kScrollStep, 0); return true;
    case Qt::Key_Right: ScrollBy(kScrollStep, 0); return true;
    default: return false;
  }
}

void LCodeTableWindow::FormClose() {
  // The normal state has to come first, because a maximised or full-screen window would not take
  // the resize.
  setWindowState(Qt::WindowNoState);
  resize(kStandardSize);
}

void LCodeTableWindow::resizeEvent(QResizeEvent* e) {
  // The base class relays out the viewport first; PlaceCloseButton reads the viewport's new
  // geometry.
  QScrollArea::resizeEvent(e);
  FormResize();
  PlaceCloseButton();
}

void LCodeTableWindow::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    close();
    e->accept();
  } else if (FormKeyDown(e->key())) {
    e->accept();
  } else {
    // An ignored key goes on to the parent widget.
    e->ignore();  // other keys are left alone
  }
}

void LCodeTableWindow::wheelEvent(QWheelEvent* e) {
  // The remainder carries over between events, so devices that send fractions of a notch still
  // scroll: two events of 60 make one notch up. Only vertical angle counts.
  wheelRest_ += e->angleDelta().y();
  while (wheelRest_ >= 120) {
    FormMouseWheelUp();
    wheelRest_ -= 120;
  }
  while (wheelRest_ <= -120) {
    FormMouseWheelDown();
    wheelRest_ += 120;
  }
  // The event is accepted even when no whole notch was reached, so QScrollArea never scrolls by
  // its own step.
  e->accept();
}

void LCodeTableWindow::closeEvent(QCloseEvent* e) {
  // The reset comes before the base handler so that the window has its standard size for its next
  // showing.
  FormClose();
  QScrollArea::closeEvent(e);
}
