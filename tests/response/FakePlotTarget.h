#pragma once
// A plot control stand-in that records every call a Plot makes.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "response/PlotTarget.h"

// One record shape shared by all operations: each call fills only its own fields, and the rest
// keep their zero defaults so records compare predictably. The brace lists below depend on this
// field order.
struct PlotCall {
    std::string op;
    int index = 0;          // plot number or block index
    std::uint32_t colour = 0;
    int style = 0;          // FFTDraw style, DrawBlock shape
    double x = 0, y = 0;    // DrawBlock / DrawParam position
    double freq = 0, gain = 0, q = 0;
    int kind = 0;           // SetBlockParameter kind, DrawParam / DrawCurveFill type
    bool flag = false;      // hidden, SetCurveDisplay on
    std::vector<double> values;
};

class FakePlotTarget : public PlotTarget {
public:
    std::vector<PlotCall> calls;
    std::set<int> curves;

    bool FFTDraw(const double* y, int n, int plotNumber, std::uint32_t colour, int style) override
    {
        calls.push_back({"FFTDraw", plotNumber, colour, style, 0, 0, 0, 0, 0, 0, false,
                         std::vector<double>(y, y + n)});
        // Returns true only when the plot number was already drawn: the first FFTDraw of plot 3
        // returns false, and a second one before RemovePlot(3) returns true.
        return !curves.insert(plotNumber).second;
    }
    bool RemovePlot(int plotNumber) override
    {
        PlotCall c;
        c.op = "RemovePlot";
        c.index = plotNumber;
        calls.push_back(c);
        // True only if the plot was drawn and not removed since; removing it twice gives true,
        // then false.
        return curves.erase(plotNumber) > 0;
    }
    void DrawBlock(double y, double x, std::uint32_t colour, int index, bool hidden, int shape) override
    {
        calls.push_back({"DrawBlock", index, colour, shape, x, y, 0, 0, 0, 0, hidden, {}});
    }
    void SetBlockParameter(int index, double freqHz, double gainDb, double q, int kind) override
    {
        calls.push_back({"SetBlockParameter", index, 0, 0, 0, 0, freqHz, gainDb, q, kind, false, {}});
    }
    void DrawParam(int peqType, double gainDb, double x, float freqHz, double q, std::uint32_t colour) override
    {
        // The float frequency is widened into `freq`, and `index` stays 0 because DrawParam takes
        // no index.
        calls.push_back({"DrawParam", 0, colour, 0, x, 0, freqHz, gainDb, q, peqType, false, {}});
    }
    void DrawCurveFill(int peqType, const double* curve, int n) override
    {
        calls.push_back({"DrawCurveFill", 0, 0, 0, 0, 0, 0, 0, 0, peqType, false,
                         std::vector<double>(curve, curve + n)});
    }
    void SetCurveDisplay(bool on) override
    {
        calls.push_back({"SetCurveDisplay", 0, 0, 0, 0, 0, 0, 0, 0, 0, on, {}});
    }

    std::vector<std::string> ops() const
    {
        std::vector<std::string> v;
        for (const auto& c : calls) v.push_back(c.op);
        return v;
    }
    // Searches from the newest entry, so the most recent matching call wins; nullptr when there is
    // none. The pointer goes stale once `calls` grows.
    const PlotCall* last(const std::string& op) const
    {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->op == op) return &*it;
        return nullptr;
    }
};
