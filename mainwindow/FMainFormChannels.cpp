// The Gain page and the eight channel pages of the main window's form.
#include "mainwindow/FMain.h"
#include "mainwindow/FMainForm.h"

#include <QScrollArea>

#include "controls/BandTableHeader.h"
#include "controls/MyPEQTable.h"
#include "device/Encodings.h"

using namespace mainform;

namespace {


const QStringList kSlopes = {"BW -6",  "BL -6",  "BW -12", "BL -12", "LR -12",
                             "BW -18", "BL -18", "BW -24", "BL -24", "LR -24",
                             "BW -30", "BL -30", "BW -36", "BL -36", "LR -36",
                             "BW -42", "BL -42", "BW -48", "BL -48", "LR -48"};

QStringList tapItems() {
  QStringList l;
  for (int i = 0; i <= 24; ++i) l << QString::number(256 + 32 * i);
  return l;
}

// A channel's gain strip: level meter (and the working lamp of an output),
// gain slider with its edit, mute and polarity buttons.
void gainStrip(QWidget* box, int ch, const QString& prefix, int phaseGroup) {
  const QString s = sfx(ch);
  const bool backup = prefix == QLatin1String("Backup");
  if (ch >= 2)
    meter(box, "pbLimit" + prefix + s, ch, QRect(8, 26, 14, 12), 1);
  meter(box, "pbLevel" + prefix + s, ch, QRect(8, 42, 14, 176), 8);
  vslider(box, "isGain" + prefix + s, ch, kGainPositionMin, kGainPositionMax, 0, 6, QRect(28, 38, 28, 184));
  auto* mute = bmp(box, "rzbMute" + prefix + s, ch, "Mute", QRect(62, 42, 60, 26), 2, true);
  mute->setProperty("role", "mute");
  bmp(box, "rzbPhase" + prefix + s, ch, "Normal", QRect(62, 74, 60, 26), phaseGroup, true);
  edit(box, "cvdGain" + prefix + s, ch, "+0.0dB", QRect(6, backup ? 228 : 226, 116, 24));
}

// The gain group at the left of a channel page: heading and the channel's strip.
void gainGroup(QWidget* lower, int ch) {
  const QString s = sfx(ch);
  QGroupBox* gain = group(lower, "rzgGain" + s, ch, QRect(4, 4, 128, 278));
  label(gain, "lbGainName" + s, ch, s, QRect(4, 2, 60, 20))->setProperty("role", "heading");
  label(gain, "lbGain" + s, ch, "Gain", QRect(64, 2, 58, 20), Qt::AlignRight | Qt::AlignVCenter);
  gainStrip(gain, ch, QString(), 1);
}

}  // namespace

void TfmMain::BuildGainPage(QWidget* upper, QWidget* lower) {
  label(upper, "lbFftGainIn", 0, "Input", QRect(20, 2, 200, 18));
  label(upper, "lbFftGainOut", 0, "Output", QRect(600, 2, 110, 18));
  fftPlot(upper, "fftDrawGainIn", 0, QRect(19, 22, 530, 255));
  fftPlot(upper, "fftDrawGainOut", 0, QRect(550, 22, 530, 255));
  QGroupBox* showIn = group(upper, "rzgFftShowChIn", 0, QRect(260, 0, 150, 21));
  showIn->setProperty("role", "flat");
  for (int ch = 0; ch < 2; ++ch)
    ledToggle(showIn, "vrbShow" + platform::channelMark(ch) + "Gain", ch, sfx(ch), QRect(4 + ch * 72, 1, 68, 19))
        ->setChecked(ch == 0);
  QGroupBox* showOut = group(upper, "rzgFftShowChOut", 0, QRect(720, 0, 380, 21));
  showOut->setProperty("role", "flat");
  for (int ch = 2; ch < 8; ++ch)
    ledToggle(showOut, "vrbShow" + platform::channelMark(ch) + "Gain", ch, sfx(ch),
              QRect(4 + (ch - 2) * 62, 1, 58, 19))
        ->setChecked(ch == 2);

  QGroupBox* in = group(lower, "rzgGainInput", 0, QRect(2, 2, 262, 282));
  QGroupBox* out = group(lower, "rzgGainOutput", 0, QRect(268, 2, 802, 282));
  label(in, "lbGainInput", 0, "Input", QRect(8, 2, 120, 18));
  label(out, "lbGainOutput", 0, "Output", QRect(8, 2, 120, 18));
  for (int ch = 0; ch < 8; ++ch) {
    QWidget* parent = ch < 2 ? in : out;
    const int x = ch < 2 ? 4 + ch * 128 : 4 + (ch - 2) * 133;
    QGroupBox* strip = group(parent, "rzgGainBackup" + sfx(ch), ch, QRect(x, 20, 127, 258));
    caption(strip, sfx(ch), QRect(0, 4, 127, 18))->setProperty("role", "heading");
    gainStrip(strip, ch, "Backup", 3);
  }
}

// The upper half of a channel page: heading, key legend, view choices,
// overlay toggles, the EQ buttons and the response plot.
void TfmMain::BuildChannelUpper(int ch, QWidget* upper) {
  const QString s = sfx(ch);
  const bool out = ch >= 2;
  label(upper, "lbFftChannel" + s, ch, s, QRect(8, 2, 50, 18))->setProperty("role", "heading");
  auto* keys = label(upper, "lbFftParam" + s, ch, QString(), QRect(60, 2, 270, 18));
  smallFont(keys, 10);
  radio(upper, "rbShowGain" + s, ch, "Mag", QRect(334, 2, 50, 18), true);
  radio(upper, "rbShowPhase" + s, ch, "Phase", QRect(386, 2, 64, 18));
  // The Mag/Phase pair is one exclusive group, the three views another.
  QGroupBox* showCh = group(upper, "rzgFftShowCh" + s, ch, QRect(460, 0, 300, 21));
  showCh->setProperty("role", "flat");
  int slot = 0;
  for (int other = out ? 2 : 0; other < (out ? 8 : 2); ++other) {
    if (other == ch) continue;
    ledToggle(showCh, "vrbShow" + platform::channelMark(other) + s, other, sfx(other),
              QRect(2 + slot * 58, 1, 55, 19));
    ++slot;
  }
  ledPush(upper, "vrbEqBypass" + s, ch, "EQ Bypass", QRect(776, 1, 78, 19));
  ledPush(upper, "vrbEqReset" + s, ch, "EQ Reset", QRect(857, 1, 74, 19));
  ledToggle(upper, "vrbEqShowAll" + s, ch, "SHOW ALL EQ", QRect(934, 1, 104, 19));
  fftPlot(upper, "fftDraw" + s, ch, ch == 0 ? QRect(20, 21, 1070, 255) : QRect(19, 22, 1070, 255));
  QGroupBox* curve = group(upper, "rzgFftShowCurve" + s, ch, QRect(920, 30, 166, 24));
  curve->setProperty("role", "overlay");
  auto* eqFir = radio(curve, "rbShowEqFir" + s, ch, "EQ+FIR", QRect(4, 2, 68, 20), out);
  eqFir->setProperty("HelpContext", 0);
  auto* fir = radio(curve, "rbShowFir" + s, ch, "FIR", QRect(74, 2, 44, 20));
  fir->setProperty("HelpContext", 1);
  auto* eq = radio(curve, "rbShowEq" + s, ch, "EQ", QRect(120, 2, 42, 20), !out);
  eq->setProperty("HelpContext", 2);
  curve->raise();
  if (!out) curve->setVisible(false);
  if (ch == 2) eqFir->setEnabled(false);
}

// The PEQ block of a channel page: band table with its band buttons, then the
// three band sliders with their edits. An input's table (560 x 400, 14 rows
// of 26 pixels) scrolls in a box of its own; an output's sits in a panel.
// Either table lies with its frame and top margin outside the visible area.
void TfmMain::BuildPeqBlock(int ch, QWidget* lower, int x, int tableH) {
  const QString s = sfx(ch);
  const bool in = ch < 2;
  const int bands = in ? 14 : 6;
  const int boxW = in ? 565 : 472;
  // The line naming the table's columns, as wide as an input's box: each of
  // its words stands over the column it names.
  auto* title = named(new TBandTableHeader(lower), "lbEq" + s, ch);
  title->setGeometry(x, 4, in ? boxW : 470, 18);
  smallFont(title, 10);
  QWidget* holder;
  QRect place;
  if (in) {
    auto* box = named(new QScrollArea(lower), "scbPeq" + s, ch);
    box->setGeometry(x, 22, boxW, tableH);
    box->setFrameShape(QFrame::NoFrame);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    holder = new QWidget;
    holder->resize(555, 380);
    box->setWidget(holder);
    place = QRect(-5, -20, 560, 400);
  } else {
    holder = panel(lower, "pnPeq" + s, ch, QRect(x, 22, 440, tableH));
    // The six rows take the height the page leaves them: the last row's
    // edit (about 22 pixels) ends inside the panel.
    const int rowH = (tableH - 10 - 22) / (bands - 1);
    place = QRect(-11, -12, 452, bands * rowH + 31);
  }
  QWidget* table = peqTable(holder, "peqPeq" + s, ch, place, bands);
  title->SetTable(qobject_cast<TMyPEQTable*>(table));
  for (int b = 0; b < bands; ++b) {
    auto* btn = bmp(table, QStringLiteral("rzbEq%1").arg(b + 1) + s, b, QString::number(b + 1),
                    bandButtonPlace(table, b), ch + 1, true);
    btn->setProperty("role", "band");
  }
  // Three columns of a caption, a slider and its value edit, 3 pixels apart.
  // An input's columns share less room: the frequency, whose read-out
  // ("20.16KHz") is the longest, takes the widest, the Q the narrowest.
  const int sx = x + boxW + (in ? 4 : 6);
  const int inWidths[] = {58, 49, 54};
  const int colWidth = 60;  // an output's
  const struct {
    const char* key;
    const char* cap;
    int min, max, pos, page;
    const char* text;
  } cols[] = {{"Freq", "Freq", 0, 300, 0, 15, "19.7Hz"},
              {"Bw", "Q", 0, 100, 0, 5, "0.4"},
              {"Gain", "Gain", 0, 240, 120, 3, "+0.0dB"}};
  const int span = in ? inWidths[0] + inWidths[1] + inWidths[2] + 6 : 3 * colWidth + 6;
  label(lower, "lbEqParam" + s, ch, "PEQ Parameter", QRect(sx, 4, span, 18), Qt::AlignCenter);
  int cx = sx;
  for (int i = 0; i < 3; ++i) {
    const int w = in ? inWidths[i] : colWidth;
    label(lower, QStringLiteral("lbEq") + cols[i].key + s, ch, cols[i].cap, QRect(cx, 24, w, 18),
          Qt::AlignCenter);
    vslider(lower, QStringLiteral("isEq") + cols[i].key + s, ch, cols[i].min, cols[i].max,
            cols[i].pos, cols[i].page, QRect(cx + (w - 28) / 2, 44, 28, 200));
    auto* e = edit(lower, QStringLiteral("cvdEq") + cols[i].key + s, ch, cols[i].text, QRect(cx, 250, w, 24));
    smallFont(e, 10);
    cx += w + 3;
  }
  auto* param = edit(lower, "cvdEqParam" + s, ch, QString(), QRect(sx, 274, 0, 10), true);
  param->setFrame(false);
  // Unseen, it takes the keys that step the selected band when a band is
  // selected, and is never a Tab stop.
  param->setFocusPolicy(Qt::NoFocus);
}

namespace {

// The high and low cut controls of a channel: two columns of 73 x 240.
void cutColumns(QWidget* lower, int ch, int x, int y) {
  const QString s = sfx(ch);
  const bool out = ch >= 2;
  const struct {
    const char* key;
    const char* cap;
    int pos;
    const char* text;
  } cuts[] = {{"LowCut", "HighPass", 0, "19.7Hz"}, {"HighCut", "LowPass", 300, "20.16KHz"}};
  for (int i = 0; i < 2; ++i) {
    const QString k = cuts[i].key;
    QGroupBox* cut = group(lower, "rzg" + k + s, ch, QRect(x + i * 77, y, 73, 240));
    QGroupBox* freq = group(cut, "rzg" + k + "Freq" + s, ch, QRect(0, 0, 73, 150));
    label(freq, "lb" + k + "Freq" + s, ch, cuts[i].cap, QRect(2, 2, 69, 16), Qt::AlignCenter);
    vslider(freq, "is" + k + "Freq" + s, ch, 0, 300, cuts[i].pos, 15, QRect(22, 20, 28, 100));
    auto* e = edit(freq, "cvd" + k + "Freq" + s, ch, cuts[i].text, QRect(2, 124, 69, 22));
    smallFont(e, 11);
    if (!out) e->setReadOnly(true);
    QGroupBox* slop = group(cut, "rzg" + k + "Slop" + s, ch, QRect(0, 152, 73, 88));
    label(slop, "lb" + k + "Slop" + s, ch, "Slope", QRect(2, 2, 69, 16), Qt::AlignCenter);
    auto* c = combo(slop, "rzc" + k + "Slop" + s, ch, kSlopes, 19, QRect(2, 20, 69, 24));
    smallFont(c, 11);
    bmp(slop, "rzb" + k + "Bypass" + s, ch, "Bypass", QRect(2, 52, 69, 28), 1, true);
    if (out) {
      auto* ud = updown(cut, "ud" + k + "Bw" + s, ch, 0, 36, QRect(0, 0, 16, 24));
      ud->setPosition(10);
      ud->setVisible(false);
      edit(cut, "cvd" + k + "Bw" + s, ch, "0.71", QRect(0, 0, 40, 20), true)->setVisible(false);
    }
    if (!out) cut->setVisible(false);
  }
}

}  // namespace

void TfmMain::BuildInputPage(int ch, QWidget* upper, QWidget* lower) {
  const QString s = sfx(ch);
  BuildChannelUpper(ch, upper);

  gainGroup(lower, ch);

  BuildPeqBlock(ch, lower, 140, 230);

  QGroupBox* fir = group(lower, "rzgFir" + s, ch, QRect(878, 4, 190, 146));
  label(fir, "lbShowFirName" + s, ch, "Name", QRect(8, 6, 50, 20));
  label(fir, "lbNowFirName" + s, ch, "FirFile", QRect(60, 6, 92, 20))->setProperty("role", "lcd");
  speed(fir, "sbOpenFirFile" + s, ch, QRect(156, 5, 28, 22));
  label(fir, "lbShowFirTaps" + s, ch, "Taps", QRect(8, 38, 50, 20));
  label(fir, "lbNowFirTaps" + s, ch, "2048", QRect(60, 38, 92, 20))->setProperty("role", "lcd");
  label(fir, "lbFirBypass" + s, ch, "Bypass", QRect(8, 76, 50, 20));
  bmp(fir, "rzbFirBypass" + s, ch, "ON", QRect(60, 72, 92, 28), 2, true)->setDown(true);

  // The inputs carry the cut controls too; the window never shows them.
  cutColumns(lower, ch, 878, 40);
}

void TfmMain::BuildOutputPage(int ch, QWidget* upper, QWidget* lower) {
  const QString s = sfx(ch);
  BuildChannelUpper(ch, upper);

  gainGroup(lower, ch);

  BuildPeqBlock(ch, lower, 140, 146);

  // FIR of the output: name and file, taps, bypass.
  QGroupBox* fir = group(lower, "rzgFir" + s, ch, QRect(140, 174, 470, 108));
  QGroupBox* name = group(fir, "rzgShowFirName" + s, ch, QRect(4, 4, 230, 48));
  label(name, "lbShowFirName" + s, ch, "Name", QRect(6, 13, 44, 22));
  label(name, "lbNowFirName" + s, ch, "FirFile", QRect(52, 13, 138, 22))->setProperty("role", "lcd");
  speed(name, ch == 2 ? "sbOpenFileOut1" : "sbOpenFirFile" + s, ch, QRect(194, 13, 30, 22));
  QGroupBox* taps = group(fir, "rzgShowFirTaps" + s, ch, QRect(4, 56, 230, 48));
  label(taps, "lbShowFirTaps" + s, ch, "Taps", QRect(6, 13, 44, 22));
  label(taps, "lbNowFirTaps" + s, ch, "512", QRect(52, 13, 138, 22))->setProperty("role", "lcd");
  QGroupBox* byp = group(fir, "rzgFirBypass" + s, ch, QRect(240, 4, 226, 100));
  label(byp, "lbFirBypass" + s, ch, "Bypass", QRect(8, 10, 80, 22));
  bmp(byp, "rzbFirBypass" + s, ch, "ON", QRect(8, 40, 100, 30), 2, true)->setDown(true);

  // Processing mode.
  label(lower, "lbMode" + s, ch, "Mode", QRect(976, 6, 90, 18), Qt::AlignCenter);
  auto* mode = combo(lower, "rzcMode" + s, ch, {"       IIR", "       FIR", "  IIR + FIR"}, 2,
                     QRect(976, 26, 90, 24));
  smallFont(mode, 11);

  // FIR designer, in the place of the cut columns.
  const int x = 822, y = 4;
  // The designer's groups share the place of the cut columns; the output's
  // mode decides later which set is shown.
  QGroupBox* lowCut = group(lower, "rzgFirLowCut" + s, ch, QRect(x, y + 36, 73, 150));
  lowCut->setVisible(false);
  label(lowCut, "lbFirLowCut" + s, ch, "HighPass", QRect(2, 2, 69, 16), Qt::AlignCenter);
  vslider(lowCut, "isFirLowCut" + s, ch, 88, 299, 110, 15, QRect(22, 20, 28, 100))->setEnabled(false);
  smallFont(edit(lowCut, "cvdFirLowCut" + s, ch, "250.0Hz", QRect(2, 124, 69, 22)), 11);
  QGroupBox* highCut = group(lower, "rzgFirHighCut" + s, ch, QRect(x + 77, y + 36, 73, 150));
  highCut->setVisible(false);
  label(highCut, "lbFirHighCut" + s, ch, "LowPass", QRect(2, 2, 69, 16), Qt::AlignCenter);
  vslider(highCut, "isFirHighCut" + s, ch, 89, 300, 300, 15, QRect(22, 20, 28, 100))->setEnabled(false);
  smallFont(edit(highCut, "cvdFirHighCut" + s, ch, "20.16KHz", QRect(2, 124, 69, 22)), 11);
  struct Row {
    const char* key;
    const char* cap;
    QStringList items;
    int index;
  };
  const Row rows[] = {
      {"FirType", "Type", {"BYPASS", "LOW PASS", "HIGH PASS", "BAND PASS"}, 0},
      {"FirWin", "Win",
       {"  RECT  ", "BARTLETT", "HANNING ", "HAMMING ", "BLACKMAN", "  SINE  ", "  SINC  ",
        "NUTTALL ", " KAISER ", "BLACK-NU", " HARRIS "},
       8},
      {"FirTaps", "Taps", tapItems(), 8},
  };
  for (int i = 0; i < 3; ++i) {
    QGroupBox* row = group(lower, "rzg" + QString(rows[i].key) + s, ch,
                           QRect(x, y + 190 + i * 31, 150, 30));
    row->setVisible(false);
    auto* l = label(row, "lb" + QString(rows[i].key) + s, ch, rows[i].cap, QRect(2, 5, 34, 20));
    smallFont(l, 11);
    const int w = i == 2 ? 64 : 110;
    smallFont(combo(row, "rzc" + QString(rows[i].key) + s, ch, rows[i].items, rows[i].index,
                    QRect(37, 3, w, 24)),
              11);
    if (i == 2) button(row, "bnFirOK" + s, ch, "OK", QRect(104, 3, 43, 24))->setEnabled(false);
  }

  cutColumns(lower, ch, x, y + 36);
}
