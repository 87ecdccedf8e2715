// The compressor, limiter, gate, delay and matrix pages of the main window's
// form.
#include "mainwindow/FMain.h"
#include "mainwindow/FMainForm.h"
#include "mainwindow/WindowLayout.h"

using namespace mainform;

namespace {

// Level scale of an 8-segment output meter, top to bottom.
const char* const kOutScale[][2] = {{"lbClip", "Clip"}, {"lb12", "+12"}, {"lb5", "+5"},
                                    {"lb0", "0"},       {"lbN5", "-5"},  {"lbN15", "-15"},
                                    {"lbN30", "-30"},   {"lbN60", "-60"}};
// Nine marks for the gate's 9-segment meters: the output scale with a -20 mark added between -15
// and -30.
const char* const kGateScale[][2] = {{"lbClip", "Clip"}, {"lb12", "+12"}, {"lb5", "+5"},
                                     {"lb0", "0"},       {"lbN5", "-5"},  {"lbN15", "-15"},
                                     {"lbN20", "-20"},   {"lbN30", "-30"}, {"lbN60", "-60"}};
// Marks of the gain-reduction scale; each value gives a label's text, -1 to -50, and the number in
// its name, lbGr1 to lbGr50.
const int kGr[] = {1, 2, 3, 5, 10, 15, 20, 30, 50};

// A 13-pixel-high scale mark, right-aligned and centred on top: its rectangle starts 6 pixels
// above it. The width defaults to 26.
QLabel* scaleLabel(QWidget* p, const QString& name, int tag, const QString& cap, int x, int top,
                   int w = 26) {
  auto* l = label(p, name, tag, cap, QRect(x, top - 6, w, 13), Qt::AlignRight | Qt::AlignVCenter);
  smallFont(l, 9);
  l->setProperty("role", "scale");
  return l;
}

}  // namespace

// One builder serves the compressor and the limiter: k is the prefix of every object name, so each
// page's controls are named apart. The upper half holds the graph, the Out1 meters and one meter
// panel per output; the lower half holds one column of values per output.
void TfmMain::BuildDynamicsPage(bool limiter, QWidget* upper, QWidget* lower) {
  const QString k = limiter ? "Limit" : "Comp";
  const QString lamp = limiter ? "Limit" : "Comp";
  label(upper, "lb" + k + "Name", 0, limiter ? "Out 1  Peak Limit" : "Out 1  RMS Compressor",
        QRect(10, 3, 537, 20))
      ->setProperty("role", "heading");
  xyplot(upper, "ip" + k, QRect(6, 26, 550, 230));

  // The meters of the output shown on the graph.
  QFrame* one = panel(upper, "plLevel" + k + "Out", 0, QRect(560, 4, 48, 247));
  label(one, "lbHead" + k + "Out", 0, "Out1", QRect(0, 2, 48, 16), Qt::AlignCenter)
      ->setProperty("role", "heading");
  meter(one, "pbLimit" + k + "Out", 0, QRect(30, 20, 12, 14), 1);
  smallFont(label(one, "lbLimit" + k + "Out", 0, lamp, QRect(0, 20, 29, 14), Qt::AlignRight | Qt::AlignVCenter), 9);
  meter(one, "pbLevel" + k + "Out", 0, QRect(30, 43, 12, 185), 8);
  // The marks of the Out1 meter step 23 pixels, with one extra pixel from the 0 mark on: i = 0
  // gives 2 * 23 - 1 = 45, and i = 3 gives 5 * 23 + 1 - 1 = 115.
  for (int i = 0; i < 8; ++i)
    scaleLabel(one, QString(kOutScale[i][0]) + k + "Out", 0, kOutScale[i][1], 1,
               (i + 2) * 23 + (i >= 3 ? 1 : 0) - 1);

  // One meter panel per output: level, lamp, gain reduction.
  for (int ch = 2; ch < 8; ++ch) {
    const QString s = sfx(ch);
    // Panels 80 pixels apart and 76 wide: ch 2 starts at 610, ch 7 at 1010, ending at 1086.
    QFrame* p = panel(upper, "plLevel" + k + s, ch, QRect(610 + 80 * (ch - 2), 4, 76, 247));
    caption(p, s, QRect(0, 1, 76, 14))->setProperty("role", "heading");
    meter(p, "pbLimit" + k + s, ch, QRect(26, 14, 24, 14), 1);
    smallFont(label(p, "lbLimit" + k + s, ch, lamp, QRect(0, 29, 25, 13), Qt::AlignRight | Qt::AlignVCenter), 8);
    meter(p, "pbLevel" + k + s, ch, QRect(28, 55, 10, 185), 8);
    grMeter(p, "rzmGr" + k + s, ch, QRect(41, 30, 10, 214));
    const int outTops[] = {58, 81, 105, 128, 151, 175, 198, 222};
    for (int i = 0; i < 8; ++i)
      scaleLabel(p, QString(kOutScale[i][0]) + k + s, ch, kOutScale[i][1], 1, outTops[i], 25);
    // The reduction scale has one more mark than the level scale: from its second mark on,
    // grTops[i + 1] equals outTops[i], so the -2 to -50 marks sit level with Clip to -60.
    const int grTops[] = {35, 58, 81, 105, 128, 151, 175, 198, 222};
    for (int i = 0; i < 9; ++i) {
      // Named lbGr, the value, k and the suffix, for example lbGr15 for the -15 mark, left-aligned
      // just right of the reduction meter at x 41.
      auto* l = label(p, QStringLiteral("lbGr%1").arg(kGr[i]) + k + s, ch,
                      QStringLiteral("-%1").arg(kGr[i]), QRect(53, grTops[i] - 6, 22, 13),
                      Qt::AlignLeft | Qt::AlignVCenter);
      smallFont(l, 9);
      l->setProperty("role", "scale");
    }
  }

  // One column of values per output.
  for (int ch = 2; ch < 8; ++ch) {
    const QString s = sfx(ch);
    // Columns 178 pixels apart and 174 wide: ch 7 starts at 4 + 5 * 178 = 894 and ends at 1068,
    // inside the 1072-pixel lower half.
    QGroupBox* col = group(lower, "rzg" + k + s, ch, QRect(4 + (ch - 2) * 178, 4, 174, 278));
    label(col, "lb" + k + s, ch, s, QRect(4, 2, 166, 18), Qt::AlignCenter)->setProperty("role", "heading");
    const int rowY[] = {24, 50};
    const char* updowns[] = {"Ratio", "Knee"};
    // Ratio and Knee are steppers with positions 0 to 15 and 0 to 12; their edits start empty.
    const int udMax[] = {15, 12};
    for (int i = 0; i < 2; ++i) {
      const QString f = updowns[i];
      label(col, "lb" + k + f + s, ch, f, QRect(6, rowY[i], 56, 22));
      edit(col, "cvd" + k + f + s, ch, QString(), QRect(64, rowY[i], 76, 22));
      updown(col, "ud" + k + f + s, ch, 0, udMax[i], QRect(144, rowY[i] - 1, 18, 24));
    }
    const struct {
      const char* key;
      int min, max;
    } sliders[] = {{"Threshold", -180, 40}, {"Attack", 0, 9998}, {"Release", 0, 2999}};
    for (int i = 0; i < 3; ++i) {
      const QString f = sliders[i].key;
      // Three columns 56 apart and 54 wide; the 28-pixel slider is centred by its 13-pixel offset
      // (13 + 28 + 13 = 54).
      const int x = 4 + i * 56;
      auto* l = label(col, "lb" + k + f + s, ch, f, QRect(x, 80, 54, 16), Qt::AlignCenter);
      smallFont(l, 11);
      vslider(col, "is" + k + f + s, ch, sliders[i].min, sliders[i].max, 0, 10,
              QRect(x + 13, 98, 28, 144));
      // 10 pixels: "999.9ms" and "+20.0dB" stand whole in the column.
      smallFont(edit(col, "cvd" + k + f + s, ch, QString(), QRect(x, 248, 54, 24)), 10);
    }
  }
}

// The gate page works on the inputs: the graph and first panel are for In A, then one 9-segment
// meter panel per input, and one lower column of four sliders per input, all using the nine-mark
// gate scale.
void TfmMain::BuildGatePage(QWidget* upper, QWidget* lower) {
  label(upper, "lbGateName", 0, "In A  Gate", QRect(10, 3, 759, 20))->setProperty("role", "heading");
  xyplot(upper, "ipGate", QRect(6, 26, 810, 230));
  QFrame* one = panel(upper, "plLevelGateIn", 0, QRect(822, 4, 48, 247));
  label(one, "lbHeadGateIn", 0, "In A", QRect(0, 2, 48, 16), Qt::AlignCenter)->setProperty("role", "heading");
  meter(one, "pbLevelGateIn", 0, QRect(30, 32, 12, 208), 9);
  // Shared by the In A panel and both input panels, so all three scales line up.
  const int tops[] = {36, 59, 82, 105, 129, 152, 175, 198, 222};
  for (int i = 0; i < 9; ++i)
    scaleLabel(one, QString(kGateScale[i][0]) + "GateIn", 0, kGateScale[i][1], 1, tops[i]);
  for (int ch = 0; ch < 2; ++ch) {
    const QString s = sfx(ch);
    QFrame* p = panel(upper, "plLevelGate" + s, ch, QRect(873 + 53 * ch, 4, 50, 247));
    caption(p, s, QRect(0, 2, 50, 16))->setProperty("role", "heading");
    meter(p, "pbLevelGate" + s, ch, QRect(32, 32, 12, 208), 9);
    for (int i = 0; i < 9; ++i)
      scaleLabel(p, QString(kGateScale[i][0]) + "Gate" + s, ch, kGateScale[i][1], 1, tops[i], 28);
  }

  const struct {
    const char* key;
    const char* cap;
    int min, max;
  } cols[] = {{"Threshold", "\u95a5\u503c", -180, 0},
              {"Attack", "\u555f\u52d5", 0, 998},
              {"Release", "\u6062\u5fa9", 9, 2999},
              {"Hold", "\u4fdd\u6301", 9, 998}};
  for (int ch = 0; ch < 2; ++ch) {
    const QString s = sfx(ch);
    QGroupBox* g = group(lower, "rzgGate" + s, ch, QRect(4 + ch * 272, 4, 268, 278));
    label(g, "lbGate" + s, ch, s, QRect(4, 2, 260, 18), Qt::AlignCenter)->setProperty("role", "heading");
    for (int i = 0; i < 4; ++i) {
      // Four columns 65 apart and 62 wide; the slider's 17-pixel offset centres it (17 + 28 + 17 =
      // 62).
      const int x = 4 + i * 65;
      label(g, QStringLiteral("lbGate") + cols[i].key + s, ch, QString::fromUtf8(cols[i].cap),
            QRect(x, 24, 62, 18), Qt::AlignCenter);
      // Each slider starts at its minimum: Threshold at -180, Attack at 0, Release and Hold at 9.
      vslider(g, QStringLiteral("isGate") + cols[i].key + s, ch, cols[i].min, cols[i].max,
              cols[i].min, 10, QRect(x + 17, 44, 28, 196));
      smallFont(edit(g, QStringLiteral("cvdGate") + cols[i].key + s, ch, QString(),
                     QRect(x, 246, 62, 24)),
                11);
    }
  }
}

// Both halves list all eight channels: the upper half draws each one's delay line with a pointer
// image and time read-out, the lower half gives each one a slider and edit, and a unit group
// offers ms, m or ft.
void TfmMain::BuildDelayPage(QWidget* upper, QWidget* lower) {
  label(upper, "lbFftDelayIn", 0, "Input Delay", QRect(20, 3, 520, 20))->setProperty("role", "heading");
  label(upper, "lbFftDelayOut", 0, "Output Delay", QRect(560, 3, 520, 20))->setProperty("role", "heading");
  QFrame* in = panel(upper, "plFftDelayIn", 0, QRect(20, 26, 520, 234));
  QFrame* out = panel(upper, "plFftDelayOut", 0, QRect(560, 26, 520, 234));
  for (int ch = 0; ch < 8; ++ch) {
    const QString s = sfx(ch);
    const bool isIn = ch < 2;
    QFrame* p = isIn ? in : out;
    // Inputs are 91 pixels apart and outputs 36; the offsets place the line, image and caption
    // within each row: ch 1 gives base 91, image at 142, line at 132, caption at 148.
    const int base = isIn ? 91 * ch : 36 * (ch - 2);
    const int imTop = base + (isIn ? 51 : 8);
    const int lineTop = base + (isIn ? 41 : 8);
    const int showTop = base + (isIn ? 57 : 14);
    auto* show = label(p, "lbDelayShow" + s, ch, s, QRect(2, showTop, 36, 18), Qt::AlignCenter);
    show->setProperty("role", "heading");
    auto* line = label(p, "lbDelayLine" + s, ch, QString(),
                       isIn ? QRect(40, lineTop, 475, 49) : QRect(46, lineTop, 470, 29),
                       Qt::AlignLeft | Qt::AlignVCenter);
    line->setProperty("role", "delayline");
    image(p, "imDelay" + s, ch, QRect(40, imTop, 30, 30), platform::ImageBox::Pointer);
    auto* t = label(p, "lbFftDelayTime" + s, ch, "0.00ms", QRect(70, imTop + 7, 90, 16));
    smallFont(t, 11);
    t->setProperty("role", "readout");
  }

  label(lower, "lbDelayInput", 0, "Input", QRect(8, 4, 160, 18))->setProperty("role", "heading");
  label(lower, "lbDelayOutput", 0, "Output", QRect(190, 4, 200, 18))->setProperty("role", "heading");
  for (int ch = 0; ch < 8; ++ch) {
    const QString s = sfx(ch);
    // Inputs sit at 8 and 92, outputs from 190 on an 84-pixel pitch, so ch 7 ends at 690, before
    // the unit group at 720.
    const int x = ch < 2 ? 8 + ch * 84 : 190 + (ch - 2) * 84;
    caption(lower, s, QRect(x, 24, 80, 18));
    vslider(lower, "isDelay" + s, ch, 0, 32640, 0, 48, QRect(x + 26, 44, 28, 196));
    smallFont(edit(lower, "cvdDelay" + s, ch, "0.00ms", QRect(x, 246, 80, 24)), 11);
  }
  QGroupBox* unit = group(lower, "rzgUint", 0, QRect(720, 24, 120, 150));
  label(unit, "lbDelayUnit", 0, "Unit", QRect(8, 4, 104, 18), Qt::AlignCenter);
  const char* units[] = {"ms", "m", "ft"};
  // Each unit button's Tag is its index, 0 to 2; ms starts pressed.
  for (int u = 0; u < 3; ++u)
    bmp(unit, QStringLiteral("rzbUnit%1").arg(u), u, units[u], QRect(20, 28 + u * 38, 80, 30), 1,
        false)
        ->setDown(u == 0);
}

// Upper half: two input rows at y 70 and 190, each a name cell and six function cells, a paint box
// between the sides, and six output rows at y 30 + 40 * (ch - 2). Lower half: one group per output
// with a button, edit and stepper for each input.
void TfmMain::BuildMatrixPage(QWidget* upper, QWidget* lower) {
  namespace mx = layout::matrix;
  const QColor cell(44, 58, 78), nameCell(70, 52, 96);
  for (int ch = 0; ch < 2; ++ch) {
    const QString s = sfx(ch);
    QFrame* p = panel(upper, "plMatrix" + s, ch, QRect(mx::kInPanelLeft, 70 + 120 * ch, mx::kInPanelWidth, 40));
    shape(p, "spMatrixName" + s, ch, QRect(0, 0, mx::kInNameBoxWidth, 40), nameCell);
    label(p, "lbMatrixName" + s, ch, s, QRect(0, 1, mx::kInNameWidth, 18), Qt::AlignLeft | Qt::AlignVCenter)
        ->setIndent(6);
    auto* cn = label(p, "lbMatrixChName" + s, ch, QStringLiteral("Input%1").arg(ch + 1),
                     QRect(0, 20, mx::kInNameWidth, 18), Qt::AlignLeft | Qt::AlignVCenter);
    cn->setIndent(6);
    smallFont(cn, 10);
    const char* cells[][2] = {{"Gain", "GAIN"}, {"Gate", "MUTE"}, {"Deq", "PHASE"},
                              {"Peq", "PEQ"},   {"Delay", "DELAY"}, {"Fir", "FIR"}};
    for (int i = 0; i < 6; ++i) {
      // Input cells are placed by pitch from the layout constants; output cells use the fixed
      // lefts below.
      const QRect r(mx::kInCellLeft + mx::kInCellPitch * i, 10, mx::kInCellWidth, 20);
      shape(p, QStringLiteral("spMatrix") + cells[i][0] + s, ch, r, cell);
      smallFont(label(p, QStringLiteral("lbMatrix") + cells[i][0] + s, ch, cells[i][1], r,
                      Qt::AlignCenter),
                10);
    }
  }
  auto* box = named(new platform::PaintBox(upper), "pbMatrix", 0);
  box->setGeometry(465, 38, 100, 210);
  for (int ch = 2; ch < 8; ++ch) {
    const QString s = sfx(ch);
    QFrame* p = panel(upper, "plMatrix" + s, ch, QRect(561, 30 + 40 * (ch - 2), mx::kOutPanelWidth, 36));
    const char* cells[][2] = {{"Xover", "XOVER"}, {"Peq", "PEQ"},     {"Gain", "GAIN"},
                              {"Comp", "COMP"},   {"Phase", "LIMIT"}, {"Delay", "DELAY"},
                              {"Mute", "MUTE"}};
    // Output cells are 50 wide at fixed lefts about 60 apart, the last ending at 409, before the
    // name cell at 416.
    const int lefts[] = {2, 61, 121, 180, 240, 298, 359};
    for (int i = 0; i < 7; ++i) {
      const QRect r(lefts[i], 8, 50, 20);
      shape(p, QStringLiteral("spMatrix") + cells[i][0] + s, ch, r, cell);
      smallFont(label(p, QStringLiteral("lbMatrix") + cells[i][0] + s, ch, cells[i][1], r,
                      Qt::AlignCenter),
                10);
    }
    shape(p, "spMatrixName" + s, ch, QRect(416, 0, mx::kOutNameBoxWidth, 36), nameCell);
    label(p, "lbMatrixName" + s, ch, s, QRect(418, 0, mx::kOutNameWidth, 18), Qt::AlignLeft | Qt::AlignVCenter)
        ->setIndent(4);
    // Output numbers count from 1: ch 2 gives Output1, ch 7 Output6.
    auto* cn = label(p, "lbMatrixChName" + s, ch, QStringLiteral("Output%1").arg(ch - 1),
                     QRect(419, 18, mx::kOutNameWidth, 17), Qt::AlignLeft | Qt::AlignVCenter);
    cn->setIndent(4);
    smallFont(cn, 10);
  }

  for (int ch = 2; ch < 8; ++ch) {
    const QString s = sfx(ch);
    QGroupBox* g = group(lower, "rzgMatrix" + s, ch, QRect(4 + (ch - 2) * 178, 4, 174, 100));
    label(g, "lbMatrix" + s, 0, s, QRect(4, 2, 166, 18), Qt::AlignCenter)->setProperty("role", "heading");
    // Each input's button, edit and stepper carry the input index, 0 or 1, as their tag rather
    // than the channel.
    for (int in = 0; in < 2; ++in) {
      const QString l(QChar('A' + in));
      const int y = 26 + in * 36;
      // Even channels start with InA pressed, odd ones with InB: ch 2, in 0 gives true == true,
      // and ch 3, in 1 gives false == false.
      bmp(g, "rzb" + l + "Matrix" + s, in, "In" + l, QRect(6, y, 48, 28), in + 1, true)
          ->setDown((ch % 2 == 0) == (in == 0));
      edit(g, "cvd" + l + "Matrix" + s, in, "+0.0dB", QRect(60, y + 2, 82, 24));
      // Mix gain steps run from -280 up to 0.
      updown(g, "udMixGain" + l + s, in, -280, 0, QRect(146, y, 18, 28));
    }
  }
}
