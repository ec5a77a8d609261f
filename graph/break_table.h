#pragma once
// The break table: the x of each jump the plotter's first pass found, read again by the shading
// pass. The program owns it; the plotter works on it through a PlotBreaks view.

#include "graph/plotter.h"

#include <array>

namespace linoveta {

struct BreakTable {
    std::array<double, kBreakEntries> BreakX{};
    std::array<bool, kBreakEntries> BreakFlag{};
    int BreakCount = 0;

    PlotBreaks view() { return {BreakX, BreakFlag, BreakCount}; }
    // Empties the table as a new drawing starts it.
    void Clear() { view().Clear(); }
};

} // namespace linoveta
