#pragma once
// One response plot's 48 curve sections and what it draws of them on its plot
// control: section blocks, the channel's summed curve (section 33), single
// sections, and the selected band's read-out and fill. Qt-free; the control
// is reached through PlotTarget. The sections keep their curves as float
// (PlotSection); sums are formed in double.

#include <array>
#include <cstdint>
#include <memory>

#include "device/Constants.h"
#include "response/PlotTarget.h"
#include "response/ResponseMath.h"

// Block i takes BlockColors[i] and channel c's sum ChannelColors[c] (InA, InB,
// Out1..Out6), from device/Constants.h.
inline constexpr int kPlotChannels = 8;

// Section indices of a channel plot.
inline constexpr int kPlotSections = 48;
inline constexpr int kSectionOutputFir = 30;
inline constexpr int kSectionLowCut = 31;       // outputs; the input FIR on inputs
inline constexpr int kSectionInputFir = 31;
inline constexpr int kSectionHighCut = 32;
inline constexpr int kSectionSum = 33;
inline constexpr int kSectionScratch = 34;      // 34..38
inline constexpr int kSectionOverlay = 39;      // 39..44
inline constexpr int kPlotStyleLine = 0;
inline constexpr std::uint32_t kSelectedReadoutColour = colors::Yellow;

class Plot {
public:
    // control is not owned; without one the sections are still computed and
    // summed, and nothing is drawn.
    explicit Plot(PlotTarget* control);

    Plot(const Plot&) = delete;
    Plot& operator=(const Plot&) = delete;

    // Section by index; an index outside 0..47 is clamped.
    PlotSection& Section(int index);
    const PlotSection& Section(int index) const;
    PlotTarget* Control() const { return control_; }
    bool PhaseMode() const { return phase_ != 0; }
    // Counts the sums drawn: a copy of section 33 taken at one count is
    // current while the count stays.
    std::uint32_t SumRevision() const { return sumRevision_; }
    int SectionCount() const { return sectionCount_; }

    // Places block index at the section's frequency and the given y, with
    // its read-out values.
    void PlaceBlock(int index, float y, int shape);
    // Sums sections 0..32 into section 33 (phases wrapped into (-18, +18])
    // and draws it as curve 33 in the channel's colour.
    void DrawSum(int channel);
    // Draws a section's curve under its own index.
    void ShowSection(int index, std::uint32_t colour);
    // Removes a curve; false when it was not shown.
    bool HideSection(int plotNumber);
    // The selected band's read-out and fill (index -1 means 0), or only
    // switches them off when show is false.
    void ShowSelected(int peqType, int index, float gainDb, float q, bool show);
    // As ShowSelected(show = true) for a caller that draws the plot page
    // anew at once: the read-out and the fill's curve are kept, not drawn.
    void KeepSelected(int peqType, int index, float gainDb, float q);
    // Magnitude (false) or phase (true) for curves computed afterwards.
    void SetPhaseMode(bool phase);

private:
    // The selected band's read-out and fill handed to the control: drawn, or
    // only kept for the page's next drawing.
    void PassSelected(int peqType, int index, float gainDb, float q, bool draw);

    int sectionCount_ = kPlotSections;
    std::uint8_t phase_ = 0;
    std::uint32_t sumRevision_ = 0;
    PlotTarget* control_;
    std::array<std::unique_ptr<PlotSection>, kPlotSections> sections_;
};
