// Response plot: curve list, paint pages, mappings, layout, labels, pixels of
// a composed surface and the read-outs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "controls/LMyFFTDrawHpLp6dB.h"
#include "controls/LMyFFTDrawPhase.h"
#include "tests/common/channel_plot_sample.h"

namespace {

std::vector<int> Order(const TPlotList& l) {
    std::vector<int> v;
    for (TPlotListMember* m = l.Head(); m; m = m->Next) v.push_back(m->PlotNumber);
    return v;
}

// Channel plots as the main window sets them up.
using plotsample::PeakCurve;
using plotsample::SetUpChannelPlotScale;

QColor At(const QImage& img, const LMyFFTDrawHpLp6dB& p, double px, double py) {
    const TRect& d = p.PlotPage().Destination;
    return img.pixelColor(d.Left + static_cast<int>(px), d.Top + static_cast<int>(py));
}

}  // namespace

TEST(PlotList, OrderRules) {
    TPlotList l;
    const double x[3] = {0, 1, 2}, y1[3] = {1, 2, 3}, y2[3] = {7, 8, 9};
    EXPECT_FALSE(l.AddOrReplace(x, y1, 3, 1, 0x0000FF, Line));
    EXPECT_FALSE(l.AddOrReplace(x, y1, 3, 2, 0x00FF00, Line));
    EXPECT_FALSE(l.AddOrReplace(x, y1, 3, 3, 0xFF0000, Line));
    EXPECT_EQ(Order(l), (std::vector<int>{3, 2, 1}));  // new members at the head
    // Replacing keeps colour, style and place; the points are copied.
    EXPECT_TRUE(l.AddOrReplace(x, y2, 2, 2, 0xFFFFFF, Points));
    EXPECT_EQ(Order(l), (std::vector<int>{3, 2, 1}));
    TPlotListMember* m = nullptr;
    ASSERT_TRUE(l.Find(m, 2));
    EXPECT_EQ(m->Color, 0x00FF00u);
    EXPECT_EQ(m->Style, Line);
    EXPECT_EQ(m->Count, 2);
    EXPECT_EQ(m->y, (std::vector<double>{7, 8}));
    // A copy holds the members in reverse order.
    TPlotList copy(l);
    EXPECT_EQ(Order(copy), (std::vector<int>{1, 2, 3}));
    // Append replaces shared numbers, keeping this list's colours.
    TPlotList other;
    other.AddOrReplace(x, y1, 3, 3, 0x123456, Line);
    other.AddOrReplace(x, y1, 3, 9, 0x654321, Line);
    l.Append(other);
    EXPECT_EQ(Order(l), (std::vector<int>{9, 3, 2, 1}));
    ASSERT_TRUE(l.Find(m, 3));
    EXPECT_EQ(m->Color, 0xFF0000u);
    // Remove: absent numbers change nothing; removing the head promotes the next.
    EXPECT_FALSE(l.Remove(42));
    EXPECT_TRUE(l.Remove(9));
    EXPECT_EQ(Order(l), (std::vector<int>{3, 2, 1}));
    EXPECT_FALSE(l.Find(m, 9));
    EXPECT_EQ(m, nullptr);
}

TEST(PaintPage, BoundsNeverNegative) {
    TPaintPage page;
    page.SetBounds(10, 20, 110, 70);
    EXPECT_EQ(page.Width(), 100);
    EXPECT_EQ(page.Height(), 50);
    EXPECT_EQ(page.Source.Right, 100);
    EXPECT_EQ(page.Destination.Left, 10);
    EXPECT_EQ(page.Destination.Bottom, 70);
    page.SetBounds(50, 50, 20, 10);
    EXPECT_EQ(page.Width(), 0);
    EXPECT_EQ(page.Height(), 0);
    EXPECT_EQ(page.Source.Right, 0);
    EXPECT_EQ(page.Destination.Right, 50);
}

// A page keeps the texts it draws at every update laid out, and no more than
// its bound of others: a drag's read-out draws new values at every move, and
// each kept text holds its layout.
TEST(PaintPage, KeepsTheTextsOfEveryUpdateAndABoundedNumberOfOthers) {
    TPaintPage page;
    page.SetBounds(0, 0, 120, 20);
    page.Canvas.Font.Color = 0xFFFFFF;
    const auto drawn = [&page](const QString& text) {
        page.Clear(0);
        QPainter p(&page.Bitmap);
        page.Apply(p);
        page.TextOut(p, 2, 2, text);
        p.end();
        return page.Bitmap.copy();
    };
    const QString readout = QStringLiteral("G:+3.0dB");
    const QImage first = drawn(readout);
    // A thousand updates: the band markers, then a read-out never drawn
    // before; the most kept at any time.
    int most = 0;
    for (int update = 0; update < 1000; ++update) {
        QPainter p(&page.Bitmap);
        page.Apply(p);
        for (int band = 1; band <= 31; ++band) page.TextOut(p, 0, 0, QString::number(band));
        page.TextOut(p, 0, 0, QStringLiteral("F:%1Hz").arg(20 + update));
        most = std::max(most, page.KeptTexts());
    }
    EXPECT_LE(most, TPaintPage::MaxKeptTexts);
    for (int band = 1; band <= 31; ++band) EXPECT_TRUE(page.TextKept(QString::number(band))) << band;
    EXPECT_TRUE(page.TextKept(QStringLiteral("F:1019Hz")));
    EXPECT_FALSE(page.TextKept(readout));
    // A text laid out again draws as it did the first time.
    const QImage again = drawn(readout);
    EXPECT_EQ(again, first);
    EXPECT_NE(first, drawn(QStringLiteral("G:-3.0dB")));
}

TEST(ResponsePlot, MappingsAreInverse) {
    for (TMyAxisFormat fmt : {Linear, Log}) {
        LMyFFTDrawHpLp6dB p;
        SetUpChannelPlotScale(p);
        p.SetXAxisFormat(fmt);
        p.SetYAxisFormat(fmt);
        if (fmt == Log) p.SetXYMinMax(10, 20000, 0.01, 100);
        p.Paint();
        const TRect& d = p.PlotPage().Destination;
        for (double x : {1000.0, 2805.3, 3500.0, 4000.0})
            EXPECT_NEAR(p.PlotX(d.Left + p.ScreenX(x)), x, 1e-9 * x) << fmt;
        for (double y : {-12.0, 0.5, 6.0, 17.0}) {
            const double v = fmt == Log ? std::fabs(y) : y;
            EXPECT_NEAR(p.PlotY(d.Top + p.ScreenY(v)), v, 1e-9) << fmt;
        }
    }
}

TEST(ResponsePlot, LayoutOnlyWhenTheSizeChanges) {
    LMyFFTDrawHpLp6dB p;
    SetUpChannelPlotScale(p);
    p.Paint();
    const int after = p.LayoutCount();
    p.Paint();
    p.Paint();
    EXPECT_EQ(p.LayoutCount(), after);
    p.resize(900, 255);
    p.Paint();
    EXPECT_EQ(p.LayoutCount(), after + 1);
    EXPECT_EQ(p.GetPlotWidth(), p.PlotPage().Width());
    p.Paint();
    EXPECT_EQ(p.LayoutCount(), after + 1);
}

TEST(ResponsePlot, FrequencyLabelsByWidth) {
    LMyFFTDrawHpLp6dB p;
    SetUpChannelPlotScale(p, 799);
    p.Paint();
    std::vector<QString> texts;
    for (auto& l : p.XAxisLabels()) texts.push_back(l.second);
    EXPECT_EQ(texts, (std::vector<QString>{"20Hz", "100Hz", "1KHz", "10KHz"}));
    p.resize(800, 255);
    p.Paint();
    texts.clear();
    for (auto& l : p.XAxisLabels()) texts.push_back(l.second);
    EXPECT_EQ(texts, (std::vector<QString>{"20Hz", "100Hz", "1KHz", "10KHz", "20KHz", "50Hz", "200Hz", "500Hz",
                                           "2KHz", "5KHz"}));
    // The 1 kHz label is centred on the 1 kHz position of the response grid.
    EXPECT_NEAR(p.FrequencyX(1000), 4096 * 3 / std::log10(24000.0), 1e-9);
}

TEST(ResponsePlot, LevelLabelsOfBothViews) {
    LMyFFTDrawHpLp6dB p;
    SetUpChannelPlotScale(p);
    p.Paint();
    auto texts = [&] {
        std::vector<QString> t;
        for (auto& l : p.YAxisLabels()) t.push_back(l.second);
        return t;
    };
    EXPECT_EQ(texts(), (std::vector<QString>{"+18dB", "-18dB", "-12dB", "-6dB", "0dB", "+6dB", "+12dB"}));
    p.SetNumHorzGrid(7);
    p.SetYLabel("");
    p.SetYLabelScale(10.0);
    EXPECT_EQ(texts(), (std::vector<QString>{"+180", "-180", "-90", "0", "+90"}));
    p.SetYMax(-3);  // the top label carries "+" whatever its sign
    EXPECT_EQ(texts().front(), "+-30");
}

TEST(ResponsePlot, RangeGuards) {
    LMyFFTDrawHpLp6dB p;
    p.SetYMin(5);
    p.SetYMax(5);
    EXPECT_EQ(p.YMax(), 6);
    p.SetYAxisFormat(Log);
    p.SetYMax(p.YMin());
    EXPECT_EQ(p.YMax(), p.YMin() * 10);
    LMyFFTDrawHpLp6dB q;
    q.FindXMaxMin();
    q.FindYMaxMin();
    EXPECT_EQ(q.XMin(), -1);
    EXPECT_EQ(q.XMax(), 1);
    q.SetPointSize(0);
    EXPECT_EQ(q.PointSize(), 1);
    q.SetPointSize(11);
    EXPECT_EQ(q.PointSize(), 10);
    q.SetVertTickLength(10000);
    EXPECT_EQ(q.VertTickLength(), q.height());
    q.SetNumHorzGrid(-3);
    EXPECT_EQ(q.NumHorzGrid(), 0);
}

TEST(ResponsePlot, CurveReplaceAndRemove) {
    LMyFFTDrawHpLp6dB p;
    SetUpChannelPlotScale(p);
    const double y[3] = {0, 1, 2};
    EXPECT_FALSE(p.FFTDraw(y, 3, 33, 0x0000FF, Line));
    EXPECT_TRUE(p.FFTDraw(y, 3, 33, 0x00FF00, Line));
    TColor c = 0;
    ASSERT_TRUE(p.GetPlotColor(c, 33));
    EXPECT_EQ(c, 0x0000FFu);
    EXPECT_FALSE(p.RemovePlot(7));
    EXPECT_TRUE(p.RemovePlot(33));
}

// Pixels of the composed surface (grabbed from the widget; no antialiasing).
TEST(ResponsePlot, GridCurveAndFillPixels) {
    LMyFFTDrawHpLp6dB p;
    SetUpChannelPlotScale(p);
    p.show();
    const double peakX = p.FrequencyX(1400);  // clear of the vertical grid lines
    auto sum = PeakCurve(peakX, 6.0, 40);
    p.FFTDraw(sum.data(), 4096, 33, 0xFF00FF, Line);  // fuchsia
    QImage img = p.grab().toImage();
    ASSERT_GT(p.GetPlotWidth(), 900);

    const QColor axis(0, 140, 0), grid(0, 72, 0), black(0, 0, 0);
    const double yFree = p.ScreenY(-16.5);  // between two horizontal grid lines
    for (double f : {100.0, 1000.0, 10000.0}) EXPECT_EQ(At(img, p, p.ScreenX(p.FrequencyX(f)), yFree), axis) << f;
    for (double f : {200.0, 500.0, 3000.0}) EXPECT_EQ(At(img, p, p.ScreenX(p.FrequencyX(f)), yFree), grid) << f;
    EXPECT_EQ(At(img, p, p.ScreenX(p.FrequencyX(150.0)), p.ScreenY(-15.0)), grid);  // a horizontal line

    // The +6 dB peak of the sum is drawn in its colour at its mapped pixel.
    EXPECT_EQ(At(img, p, p.ScreenX(peakX), p.ScreenY(6.0)), QColor(255, 0, 255));

    // The selected band's fill lies between its curve and 0 dB, under the band only.
    p.DrawParam(0, 6.0, peakX, 1400.0f, 1.41, 0x00FFFF);
    p.DrawCurveFill(0, sum.data(), 4096);
    p.SetCurveDisplay(true);
    img = p.grab().toImage();
    for (double dx : {-20.0, 0.0, 20.0}) {
        const QColor under = At(img, p, p.ScreenX(peakX + dx), p.ScreenY(2.0));
        EXPECT_NE(under, black) << dx;
        EXPECT_EQ(under.red(), under.green()) << dx;  // grey
        EXPECT_EQ(under.green(), under.blue()) << dx;
    }
    EXPECT_EQ(At(img, p, p.ScreenX(peakX + 400), p.ScreenY(2.0)), black);  // beside the band
    EXPECT_EQ(At(img, p, p.ScreenX(peakX - 400), p.ScreenY(2.0)), black);
    EXPECT_EQ(At(img, p, p.ScreenX(peakX), p.ScreenY(10.0)), black);       // above the curve
}

TEST(ResponsePlot, ReadoutTexts) {
    EXPECT_EQ(ReadoutFreqText(999.9f), "999.9Hz");
    EXPECT_EQ(ReadoutFreqText(1000.0f), "1.00KHz");
    EXPECT_EQ(ReadoutFreqText(12500.0f), "12.50KHz");
    EXPECT_EQ(ReadoutFreqText(19.7f), "19.7Hz");
    EXPECT_EQ(ReadoutGainText(0.0), " 0.0dB");
    EXPECT_EQ(ReadoutGainText(-12.0), "-12.0dB");
    EXPECT_EQ(ReadoutQText(0.71), "Q:0.71");
    EXPECT_EQ(ReadoutQText(0.7), "Q:0.70");

    // 0 dB sits above the point, +0.1 dB below it.
    auto above = ReadoutLines(TReadoutLines::QFreqGain, 0.0, 1000.0f, 0.71);
    ASSERT_EQ(above.size(), 3u);
    EXPECT_EQ(above[0].dy, -69);
    EXPECT_EQ(above[1].dy, -56);
    EXPECT_EQ(above[2].dy, -43);
    EXPECT_EQ(above[2].text, " 0.0dB");
    auto below = ReadoutLines(TReadoutLines::QFreqGain, 0.1, 1000.0f, 0.71);
    EXPECT_EQ(below[0].dy, 20);
    EXPECT_EQ(below[1].dy, 33);
    EXPECT_EQ(below[2].dy, 46);
    auto f = ReadoutLines(TReadoutLines::Freq, -3.0, 999.9f, 1.0);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].dy, -43);
    EXPECT_EQ(f[0].text, "999.9Hz");
    EXPECT_EQ(ReadoutLines(TReadoutLines::Freq, 3.0, 999.9f, 1.0)[0].dy, 20);
}

TEST(ResponsePlot, ReadoutLinesOfBothPlots) {
    LMyFFTDrawHpLp6dB r;
    LMyFFTDrawPhase ph;
    using L = TReadoutLines;
    struct Case {
        int type;
        L response, phaseCurve, phaseShow;
    };
    const Case cases[] = {
        {0, L::QFreqGain, L::QFreqGain, L::QFreqGain}, {2, L::QFreqGain, L::QFreqGain, L::QFreqGain},
        {3, L::Freq, L::QFreq, L::QFreq},              {4, L::QFreq, L::QFreq, L::QFreq},
        {5, L::Freq, L::Freq, L::Freq},                {6, L::QFreq, L::QFreq, L::QFreq},
        {7, L::Freq, L::QFreq, L::Nothing},            {8, L::QFreq, L::QFreq, L::Nothing},
        {10, L::QFreq, L::Freq, L::Freq},              {12, L::QFreq, L::QFreq, L::Nothing},
        {-1, L::QFreqGain, L::QFreqGain, L::QFreqGain},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.ShowParamLines(c.type), c.response) << c.type;
        EXPECT_EQ(r.CurveDisplayLines(c.type), c.response) << c.type;
        EXPECT_EQ(ph.CurveDisplayLines(c.type), c.phaseCurve) << c.type;
        EXPECT_EQ(ph.ShowParamLines(c.type), c.phaseShow) << c.type;
    }
    // Marker kinds: the filter-kind codes of the PEQ types on the response plot.
    const int kinds[] = {1, 2, 3, 8, 5, 9, 4, 7, 17, 12};
    const int types[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(r.MarkerReadoutType(kinds[i]), types[i]) << kinds[i];
    EXPECT_EQ(r.ShowParamLines(r.MarkerReadoutType(9)), L::Freq);   // HP -6dB
    EXPECT_EQ(r.ShowParamLines(r.MarkerReadoutType(4)), L::QFreq);  // HP -12dB
    EXPECT_EQ(ph.MarkerReadoutType(7), 5);
    EXPECT_EQ(ph.MarkerReadoutType(17), 6);
    EXPECT_EQ(ph.MarkerReadoutType(4), 3);
    EXPECT_EQ(ph.ShowParamLines(ph.MarkerReadoutType(8)), L::Nothing);
}

TEST(ResponsePlot, MarkersKeepPositionsWhenHidden) {
    LMyFFTDrawHpLp6dB p;
    SetUpChannelPlotScale(p);
    p.Paint();
    EXPECT_EQ(p.GetBlockPos(5), QPoint(static_cast<int>(p.ScreenX(0)), static_cast<int>(p.ScreenY(0))));
    p.DrawBlock(6.0, 2805.3, 0x0000FF, 5, true, 1);
    const QPoint pos = p.GetBlockPos(5);
    EXPECT_EQ(pos, QPoint(static_cast<int>(p.ScreenX(2805.3)), static_cast<int>(p.ScreenY(6.0))));
    p.resize(900, 255);
    p.Paint();  // the layout places the markers again on the new page
    EXPECT_EQ(p.GetBlockPos(5), QPoint(static_cast<int>(p.ScreenX(2805.3)), static_cast<int>(p.ScreenY(6.0))));
}

// A plot on a hidden page of a shown window leaves its drawing to the paint
// that comes when the page shows again. That paint composes the plot from
// its state, even when the curve page was copied before it (the copy alone
// would show what the page held when it was hidden).
TEST(ResponsePlot, HiddenPageDrawsWhenShownAgain) {
    QWidget window;
    window.resize(1100, 280);
    auto* page = new QWidget(&window);
    page->setGeometry(0, 0, 1100, 280);
    auto* p = new LMyFFTDrawHpLp6dB(page);
    SetUpChannelPlotScale(*p);
    p->SetParameterDisplay(true);
    window.show();
    const QImage empty = p->grab().toImage();  // the first paint
    page->hide();
    const double peakX = p->FrequencyX(1400);
    auto sum = PeakCurve(peakX, 6.0, 40);
    p->FFTDraw(sum.data(), 4096, 33, 0xFF00FF, Line);
    for (int b = 0; b < 4; ++b) {
        p->DrawBlock(b - 1.5, 1500 + 500 * b, 0x00FFFF, b, false, 1);
        p->SetBlockParameter(b, 200.0 * (b + 1), b - 1.5, 1.0, 1);
    }
    p->DrawParam(0, 6.0, peakX, 1400.0f, 1.41, 0x00FFFF);
    p->DrawCurveFill(0, sum.data(), 4096);
    p->SetCurveDisplay(true);
    p->DrawTextA(20, 10, 9, 0xFFFFFF, QStringLiteral("Tahoma"), QStringLiteral("Out1"));
    p->UpdateCurvePage();
    page->show();
    p->UpdateCurvePage();
    const QImage shown = p->grab().toImage();
    p->SetCurveDisplay(true);  // nothing drawn: the next paint composes everything
    EXPECT_TRUE(shown == p->grab().toImage());
    EXPECT_FALSE(shown == empty);
}

// A plot under another plot (another channel's page stacked over it, a strip
// of it showing) composes nothing for a paint of the window that the upper
// plot covers: the window shows the same pixels as when every control
// composes, and the lower plot composes when it shows again.
TEST(ResponsePlot, PlotUnderAnotherPlotComposesWhenItShows) {
    struct PaintCount : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++n;
            return false;
        }
    };
    QWidget window;
    window.resize(1120, 300);
    auto* lowerPage = new QWidget(&window);
    auto* upperPage = new QWidget(&window);  // stacked above
    for (QWidget* page : {lowerPage, upperPage}) page->setGeometry(0, 0, 1120, 300);
    auto* lower = new LMyFFTDrawHpLp6dB(lowerPage);
    auto* upper = new LMyFFTDrawHpLp6dB(upperPage);
    lower->setGeometry(20, 21, 1070, 255);
    upper->setGeometry(19, 22, 1070, 255);
    // A box over the upper plot: the window repaints every layer under a
    // change of the upper plot.
    (new QWidget(upperPage))->setGeometry(920, 30, 166, 24);
    SetUpChannelPlotScale(*lower);
    SetUpChannelPlotScale(*upper);
    window.show();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();  // exposed and painted
    const auto onScreen = [&] {
        return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto composed = [&] { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); };

    const double peakX = lower->FrequencyX(1400);
    auto sum = PeakCurve(peakX, 6.0, 40);
    lower->FFTDraw(sum.data(), 4096, 33, 0xFF00FF, Line);
    lower->SetCurveDisplay(false);  // its next paint composes everything
    upper->FFTDraw(sum.data(), 4096, 33, 0x00FF00, Line);
    const QImage lowerBefore = lower->Surface().copy();
    PaintCount lowerPaints;
    lower->installEventFilter(&lowerPaints);
    upper->UpdateCurvePage();  // the upper plot's page area is repainted
    QCoreApplication::processEvents();
    EXPECT_GE(lowerPaints.n, 1);
    EXPECT_TRUE(lower->Surface() == lowerBefore);  // nothing composed under the upper plot
    const QImage shown = onScreen();
    ASSERT_EQ(shown.size(), window.size());
    const TRect& d = upper->PlotPage().Destination;
    const QRect page = QRect(d.Left, d.Top, d.Width(), d.Height()).translated(upper->pos());
    EXPECT_TRUE(shown.copy(page) == composed().copy(page));

    // The lower plot shows again: it composes, with its new curve.
    upperPage->hide();
    QCoreApplication::processEvents();
    EXPECT_FALSE(lower->Surface() == lowerBefore);
    EXPECT_TRUE(onScreen() == composed());
}

// A control too small for its decoration lays out once, switches the
// decoration off and ends with empty (never negative) pages.
TEST(ResponsePlotMend, TinyControlLayoutEnds) {
    for (QSize s : {QSize(0, 0), QSize(5, 5), QSize(40, 8), QSize(8, 200), QSize(1070, 3)}) {
        LMyFFTDrawHpLp6dB p;
        p.SetShowPlotTitle(true);
        p.SetShowXTitle(true);
        p.SetShowYTitle(true);
        p.resize(s);
        p.Paint();
        EXPECT_GE(p.PlotPage().Width(), 0);
        EXPECT_GE(p.PlotPage().Height(), 0);
        EXPECT_GE(p.XLabelPage().Height(), 0);
        EXPECT_GE(p.YLabelPage().Width(), 0);
        if (s.height() > 0 && s.height() < 20) {
            EXPECT_FALSE(p.ShowXLabel()) << s.width() << "x" << s.height();
            EXPECT_FALSE(p.ShowPlotTitle());
        }
        // The labels switched off stay off when the control grows again.
        p.resize(1070, 255);
        p.Paint();
        if (s.height() > 0 && s.height() < 20) {
            EXPECT_FALSE(p.ShowXLabel());
        }
        EXPECT_GT(p.PlotPage().Width(), 0);
    }
}

// Undefined and infinite curve values never reach the integer pixel
// conversion: an undefined value is drawn at 0, infinities saturate.
TEST(ResponsePlotMend, NonFiniteCurveValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    LMyFFTDrawHpLp6dB p;
    SetUpChannelPlotScale(p);
    p.show();
    std::vector<double> undefinedPhase(4096, nan);
    p.FFTDraw(undefinedPhase.data(), 4096, 33, 0x00FFFF, Line);
    // A magnitude with a stretch of log(0), a pole and an undefined point.
    std::vector<double> mag(4096, -3.0);
    for (int i = 1500; i < 1700; ++i) mag[static_cast<size_t>(i)] = -inf;
    mag[2000] = inf;
    mag[2500] = nan;
    mag[3000] = 1e308;
    p.FFTDraw(mag.data(), 4096, 34, 0x0000FF, Line);
    p.DrawBlock(nan, inf, 0xFFFFFF, 0, false, 1);
    p.SetBlockParameter(0, nan, inf, nan, 1);
    p.SetParameterDisplay(true);
    p.DrawParam(0, inf, nan, 1000.0f, nan, 0x00FF00);
    // The undefined curve lies on the 0 dB line.
    QImage img = p.grab().toImage();
    EXPECT_EQ(At(img, p, p.ScreenX(3500), p.ScreenY(0.0)), QColor(255, 255, 0));
    p.DrawCurveFill(0, mag.data(), 4096);
    p.SetCurveDisplay(true);
    img = p.grab().toImage();
    SUCCEED();
}
