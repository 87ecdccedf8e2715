// Draws a channel response plot, a PEQ band table and level meters off
// screen and saves them as PNG pictures.
//
//   controls-demo <output folder>
//
// Runs without a display (offscreen platform unless one is chosen).
#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QPixmap>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "controls/LMyFFTDrawHpLp6dB.h"
#include "controls/LProgressBar.h"
#include "controls/MyPEQType8.h"
#include "device/Constants.h"
#include "platform/FileDialogs.h"
#include "platform/Fonts.h"
#include "tests/common/channel_plot_sample.h"

namespace {

double GridX(double hz) { return 4096.0 * std::log10(hz) / std::log10(24000.0); }

// A bell of the given gain and width (in octaves) on the log-frequency grid.
std::vector<double> Bell(double hz, double gain, double octaves) {
    std::vector<double> y(4096);
    const double c = GridX(hz), w = octaves * 4096.0 * std::log10(2.0) / std::log10(24000.0);
    for (int i = 0; i < 4096; ++i) {
        const double d = (i - c) / w;
        y[static_cast<size_t>(i)] = gain / (1.0 + d * d * 2.0);
    }
    return y;
}

struct Band {
    double hz, gain, octaves, q;
};

bool Save(QWidget& w, const QString& path) {
    const QImage img = w.grab().toImage();
    if (!img.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Taken from the folder the program was started in, whatever folder is
    // current when the pictures are saved.
    const QString out = platform::pathFromCommandLine(argc > 1 ? argv[1] : ".");
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    platform::UseProjectFonts();
    QDir().mkpath(out);

    const Band bands[] = {{63, 4.5, 1.2, 0.9}, {250, -3.0, 0.8, 1.4}, {1400, 6.0, 0.6, 2.0},
                          {4000, -4.0, 1.0, 1.0}, {12000, 3.0, 1.5, 0.7}};
    const int selected = 2;

    // The channel plot as the main window sets it up.
    LMyFFTDrawHpLp6dB plot;
    plotsample::SetUpChannelPlotScale(plot);
    plot.SetNumHorzGrid(11);
    TFont labels;
    labels.Color = 0xB4B4B4;
    plot.SetAxisLabelFont(labels);
    std::vector<double> sum(4096, 0.0);
    for (const Band& b : bands) {
        auto y = Bell(b.hz, b.gain, b.octaves);
        for (int i = 0; i < 4096; ++i) sum[static_cast<size_t>(i)] += y[static_cast<size_t>(i)];
    }
    auto other = Bell(800, -5.0, 2.0);
    plot.FFTDraw(other.data(), 4096, 3, ChannelColors[3], Line);  // another channel's sum
    plot.FFTDraw(sum.data(), 4096, 33, ChannelColors[2], Line);
    for (int i = 0; i < 5; ++i) {
        const Band& b = bands[i];
        plot.DrawBlock(b.gain, GridX(b.hz), BlockColors[static_cast<size_t>(i)], i, false, 1);
        plot.SetBlockParameter(i, b.hz, b.gain, b.q, 1);
    }
    plot.DrawBlock(0.0, GridX(25), 0xFFFFFF, 31, false, 3);
    plot.DrawBlock(0.0, GridX(18000), 0xFFFFFF, 32, false, 2);
    plot.SetParameterDisplay(true);
    const Band& s = bands[selected];
    auto sel = Bell(s.hz, s.gain, s.octaves);
    plot.DrawParam(0, s.gain, GridX(s.hz), static_cast<float>(s.hz), s.q, BlockColors[selected]);
    plot.DrawCurveFill(0, sel.data(), 4096);
    plot.SetCurveDisplay(true);
    bool ok = Save(plot, out + QStringLiteral("/response-plot.png"));

    // An input channel's band table with a few bands written in.
    TMyPEQType8 table;
    table.resize(560, 400);
    table.OnChange = [](QObject*) {};  // the host handles changes; bypass buttons show their state
    table.SetChannelNumber(14);
    table.SetLabelColor(0x000000);
    table.SetEditBackColor(14474460);
    table.SetBypassBackColor(12632256);
    const char* names[9] = {"Peak", "Low Shelf", "High Shelf", "LP -6dB", "LP -12dB",
                            "HP -6dB", "HP -12dB", "Allpass 1", "Allpass 2"};
    for (int k = 0; k < 9; ++k) table.SetEqTypeString(QString::fromLatin1(names[k]), k);
    table.SetBypassString(QStringLiteral("BYPASS"));
    table.ChangeLanguage();
    table.SetNowIndex(0);
    for (int r = 0; r < 14; ++r) {
        const double hz = r < 5 ? bands[r].hz : 1000.0 * std::pow(2.0, (r * 20 - 170) / 30.0);
        const double gain = r < 5 ? bands[r].gain : 0.0;
        table.SetEqParamValue(r, hz, r < 5 ? 16 + r * 3 : 16, gain, r == 1 ? 1 : 0, r == 3);
    }
    table.SetNowIndex(selected);
    ok = Save(table, out + QStringLiteral("/band-table.png")) && ok;

    // Level meters: eight-segment level meters at several levels and a limit indicator.
    QWidget meters;
    meters.setAutoFillBackground(true);
    QPalette pal = meters.palette();
    pal.setColor(QPalette::Window, QColor(40, 40, 44));
    meters.setPalette(pal);
    auto* row = new QHBoxLayout(&meters);
    const int levels[] = {0, 2, 4, 5, 6, 7, 8};
    for (int level : levels) {
        auto* m = new LProgressBar(&meters);
        m->setFixedSize(14, 179);
        m->SetFirstNum(1);
        m->SetSecondNum(3);
        m->SetThirdNum(4);
        m->SetMax(8);
        m->SetPosition(level);
        row->addWidget(m);
    }
    auto* limit = new LProgressBar(&meters);
    limit->setFixedSize(14, 22);
    limit->SetFirstNum(0);
    limit->SetThirdNum(0);
    limit->SetMax(1);
    limit->SetSecondColor(20123);
    limit->SetLSecondColor(4629503);
    limit->SetPosition(1);
    row->addWidget(limit, 0, Qt::AlignTop);
    meters.adjustSize();
    ok = Save(meters, out + QStringLiteral("/level-meters.png")) && ok;
    return ok ? 0 : 1;
}
