// Responses against a reference table computed once with scipy.signal
// (tools/make_response_reference.py): second-order passes against butter,
// the crossover prototypes against butter and bessel(norm='mag'), designed
// FIRs against firwin evaluated with freqz.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "response/ChannelCurves.h"
#include "response/ResponseMath.h"

namespace {

// Compares cascades of response sections against a table of reference curves read from a CSV file.
// The table is loaded once into a map from curve name to points, each point carrying a grid index,
// a dB value and a phase value. Cascade builds the sections twice, once for magnitude and once for
// phase, and sums their curves. Compare then checks every reference point of a name, widening the
// tolerance below -100 dB. Names encode the design parameters, and the FIR test parses them back
// to rebuild each design.
struct RefPoint {
    int q;
    double mag, phase;
};
using RefTable = std::map<std::string, std::vector<RefPoint>>;

const RefTable& Reference()
{
    // The function-local static is built on the first call and then shared by every test.
    static const RefTable table = [] {
        RefTable t;
        std::ifstream in(RESPONSE_REFERENCE_CSV);
        std::string line;
        std::getline(in, line);   // header
        while (std::getline(in, line)) {
            std::istringstream ls(line);
            // The classic locale makes '.' parse as the decimal point whatever the global locale
            // is.
            ls.imbue(std::locale::classic());
            std::string name, qs, ms, ps;
            std::getline(ls, name, ',');
            std::getline(ls, qs, ',');
            std::getline(ls, ms, ',');
            std::getline(ls, ps, ',');
            RefPoint p{};
            std::istringstream(qs) >> p.q;
            std::istringstream ms_(ms), ps_(ps);
            ms_.imbue(std::locale::classic());
            ps_.imbue(std::locale::classic());
            ms_ >> p.mag;
            ps_ >> p.phase;
            // Rows are grouped by curve name in file order; a name can span any number of rows.
            t[name].push_back(p);
        }
        return t;
    }();
    return table;
}

struct Curves {
    std::vector<double> mag, phase;
};

// Magnitude and phase of a cascade of sections built by fill().
template <typename Fill>
Curves Cascade(Fill fill)
{
    // fill(false) builds the magnitude sections and fill(true) the phase sections. In a cascade
    // both dB and phase add point by point.
    Curves c{std::vector<double>(kGridPoints, 0.0), std::vector<double>(kGridPoints, 0.0)};
    for (int ph = 0; ph < 2; ++ph) {
        std::vector<ResponseSection> sections = fill(ph != 0);
        auto& out = ph ? c.phase : c.mag;
        for (const auto& s : sections)
            for (int q = 0; q < kGridPoints; ++q) out[q] += s.Response[q];
    }
    return c;
}

struct Tolerance {
    double db;        // where the reference is above -100 dB
    double phase;     // tens of degrees, where the reference is above -100 dB
};

// Compares every reference point of the named curve. Below -100 dB the
// rounding of either evaluation dominates; the tolerance there grows with
// the depth.
void Compare(const std::string& name, const Curves& c, Tolerance tol)
{
    const auto it = Reference().find(name);
    ASSERT_NE(it, Reference().end()) << "no reference curve " << name;
    ASSERT_GE(it->second.size(), 100u);
    double worstDb = 0, worstPhase = 0;
    for (const RefPoint& p : it->second) {
        // Worked example: at -140 dB the scale is 10^(40/20) = 100, so a 1e-6 tolerance becomes
        // 1e-4.
        const double scale = p.mag < -100.0 ? std::pow(10.0, (-100.0 - p.mag) / 20.0) : 1.0;
        const double dDb = std::abs(c.mag[p.q] - p.mag);
        // The phase difference is taken modulo a full turn (36), so a wrap at +-180 degrees counts
        // as zero.
        const double dPh = std::abs(std::remainder(c.phase[p.q] - p.phase, 36.0));
        worstDb = std::max(worstDb, dDb / scale);
        worstPhase = std::max(worstPhase, dPh / scale);
        EXPECT_LE(dDb, tol.db * scale) << name << " point " << p.q << " ours " << c.mag[p.q] << " ref " << p.mag;
        EXPECT_LE(dPh, tol.phase * scale) << name << " point " << p.q << " ours " << c.phase[p.q] << " ref "
                                          << p.phase;
    }
    ::testing::Test::RecordProperty(name.c_str(), std::to_string(worstDb) + " dB / " + std::to_string(worstPhase));
    std::printf("%-28s worst %.3g dB, %.3g phase units\n", name.c_str(), worstDb, worstPhase);
}

// Exactness of the formulas.
constexpr Tolerance kExact{1e-6, 1e-6};
// The prototype tables carry four significant digits.
constexpr Tolerance kTable{0.005, 0.005};

TEST(ResponseReference, SecondOrderPassesMatchButter)
{
    for (const char* kind : {"lp", "hp"})
        for (auto [f, q] : {std::pair{100.0, 0.0}, {1000.0, 0.0}, {5000.0, 2.0}, {15000.0, 0.5}}) {
            char name[64];
            if (q == 0.0)
                std::snprintf(name, sizeof name, "%s2:%g:butter", kind, f);
            else
                std::snprintf(name, sizeof name, "%s2:%g:%g", kind, f, q);
            // A q of 0 in the name marks the Butterworth case, and it is replaced by the
            // Butterworth Q of sqrt(0.5).
            if (q == 0.0) q = std::sqrt(0.5);
            const int k = kind[0] == 'l' ? fkLowPass2 : fkHighPass2;
            Compare(name, Cascade([&](bool phase) {
                        std::vector<ResponseSection> v(1);
                        v[0].Phase = phase;
                        SetBiquadSection(v[0], 0, f, q, k);
                        return v;
                    }),
                    kExact);
        }
}

// Butterworth of order n from its exact damping values 2 sin((2k - 1) pi / 2n).
std::vector<ResponseSection> ExactButterworth(bool hp, int n, bool phase)
{
    std::vector<ResponseSection> v;
    // An odd order needs one first-order section with beta 1 alongside the n/2 second-order
    // sections.
    if (n % 2) {
        v.emplace_back().Phase = phase;
        SetCutSection(v.back(), 0, 1000, 0.0, hp ? fkHighPass1Beta : fkLowPass1Beta, 1.0f, 0);
    }
    for (int k = 1; k <= n / 2; ++k) {
        v.emplace_back().Phase = phase;
        // Worked example: for n = 2 and k = 1, d = 2 sin(pi/4) = 1.4142, so Q = 1 / (sqrt2 *
        // 1.4142) = 0.5 with beta 1.
        const double d = 2.0 * std::sin((2 * k - 1) * std::numbers::pi / (2 * n));
        // Set through the fields: the damping needs double precision.
        ResponseSection& s = v.back();
        s.FilterKind = hp ? fkHighPass2Butterworth : fkLowPass2Butterworth;
        s.FreqHz = 1000;
        s.Q = 1.0 / (std::sqrt(2.0) * d);   // d = Beta / (sqrt2 Q) with Beta 1
        s.Beta = 1.0f;
        // The curve is computed from the fields just set, so the double-precision Q is kept.
        BiquadResponse(s);
    }
    return v;
}

std::vector<ResponseSection> TableCascade(bool hp, bool bessel, int n, bool phase)
{
    std::vector<ResponseSection> v;
    auto add = [&](int kind, float beta, float alpha) {
        v.emplace_back().Phase = phase;
        SetCutSection(v.back(), 0, 1000, 0.0, kind, beta, alpha);
    };
    if (!bessel) {
        // Row n - 1 holds a first-order beta in entry 0 and up to four second-order entries; a
        // zero beta means the section is absent.
        const auto& t = ButterworthTable[n - 1];
        if (t[0] != 0) add(hp ? fkHighPass1Beta : fkLowPass1Beta, t[0], 0);
        for (int i = 1; i < 5; ++i)
            if (t[i] != 0) add(hp ? fkHighPass2Butterworth : fkLowPass2Butterworth, t[i], 0);
    } else {
        // Bessel entries carry an alpha as well as a beta, and both are passed to the section.
        const auto& t = BesselTable[n - 1];
        if (t[0].beta != 0) add(hp ? fkHighPass1Beta : fkLowPass1Beta, t[0].beta, 0);
        for (int i = 1; i < 5; ++i)
            if (t[i].beta != 0) add(hp ? fkHighPass2Bessel : fkLowPass2Bessel, t[i].beta, t[i].alpha);
    }
    return v;
}

TEST(ResponseReference, ButterworthSectionsMatchButter)
{
    for (int n = 1; n <= 8; ++n)
        for (bool hp : {false, true}) {
            const std::string name = std::string("bw:") + (hp ? "hp:" : "lp:") + std::to_string(n) + ":1000";
            Compare(name, Cascade([&](bool ph) { return ExactButterworth(hp, n, ph); }), kExact);
            Compare(name, Cascade([&](bool ph) { return TableCascade(hp, false, n, ph); }), kTable);
        }
}

TEST(ResponseReference, BesselTableMatchesBesselMagnitudeNormalised)
{
    for (int n = 1; n <= 8; ++n)
        for (bool hp : {false, true}) {
            const std::string name = std::string("bl:") + (hp ? "hp:" : "lp:") + std::to_string(n) + ":1000";
            Compare(name, Cascade([&](bool ph) { return TableCascade(hp, true, n, ph); }), kTable);
        }
}

// The same with the two-wide loops that run where AVX2 is missing.
TEST(ResponseReference, BaselineMagnitudeLoopMatchesToo)
{
    // The baseline loops are switched on globally here and switched off again at the end of the
    // test.
    UseBaselineKernels(true);
    for (int n : {2, 5, 8})
        Compare("bw:hp:" + std::to_string(n) + ":1000",
                Cascade([&](bool ph) { return ExactButterworth(true, n, ph); }), kExact);
    Compare("lp2:15000:0.5", Cascade([&](bool phase) {
                std::vector<ResponseSection> v(1);
                v[0].Phase = phase;
                SetBiquadSection(v[0], 0, 15000, 0.5, fkLowPass2);
                return v;
            }),
            kExact);
    ResponseSection s;
    SetBiquadSection(s, 400, 1000, 1, fkGain);
    // Clamping to the ceiling must also hold in the baseline loops.
    EXPECT_EQ(s.Response[17], kDbCeiling);
    SetBiquadSection(s, 0, 1000, 0.0, fkPeak);
    EXPECT_TRUE(std::isfinite(s.Response[17]));
    Compare("fir:3:10:1024:500:4000", Cascade([&](bool ph) {
                std::vector<ResponseSection> v(1);
                v[0].Phase = ph;
                SetFirDesignSection(v[0], 3, 10, 500, 4000, 1024);
                return v;
            }),
            kExact);
    UseBaselineKernels(false);
}

TEST(ResponseReference, DesignedFirsMatchFirwin)
{
    for (const auto& [name, points] : Reference()) {
        // Only names beginning with "fir:" are designed FIRs; all other curves are skipped.
        if (name.rfind("fir:", 0) != 0) continue;
        int type = 0, window = 0, taps = 0;
        double lo = 0, hi = 0;
        ASSERT_EQ(std::sscanf(name.c_str(), "fir:%d:%d:%d:%lf:%lf", &type, &window, &taps, &lo, &hi), 5) << name;
        Compare(name, Cascade([&](bool ph) {
                    std::vector<ResponseSection> v(1);
                    v[0].Phase = ph;
                    // The name gives type, window, taps, low and high, while the setter takes
                    // type, window, low, high and then taps.
                    SetFirDesignSection(v[0], type, window, lo, hi, taps);
                    return v;
                }),
                kExact);
    }
}

} // namespace
