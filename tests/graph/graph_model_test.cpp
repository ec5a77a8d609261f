// The graph commands on a Program and a picture, with no window: the formulas typed into the
// program's tables are plotted through the program's break table, and zoom and auto-fit change
// the program's graph window.

#include "graph/graph_model.h"

#include "engine/engine_observer.h"
#include "graph/program.h"
#include "support/scoped_locale.h"
#include "typeset/recording_surface.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace linoveta;

// The view's host without a window: it plots through the model and counts the plots.
struct ProgramGraph : PlotViewHost {
    Program program;
    RecordingSurface surface{QSizeF(400, 400)};
    QuietPlotHost plotHost;
    GraphModel model{program, surface, *this, plotHost};
    PlotControls controls;
    int paints = 0;

    void formPaint() override
    {
        ++paints;
        model.formPaint(controls);
    }
    bool pointSeriesMode() const override { return false; }
    void drawPointSeries() override {}
    void refresh() override {}
    void message(const std::string &) override {}
    void scaleChanged() override {}

    explicit ProgramGraph(std::string_view keys)
    {
        controls.lineColours = {0xFF, 0, 0, 0, 0};
        program.graph.XMin = program.graph.YMin = -20;
        program.graph.XMax = program.graph.YMax = 20;
        program.engine.Start();
        EngineObserver noWindow;
        for (char key : keys)
            program.engine.KeyPress(static_cast<std::int16_t>(key), noWindow);
        program.engine.tables.LastFunction = 0;
    }
    std::string firstEntry() { return model.plotter().coordinates().front().text; }
};

TEST(GraphModel, PlotsTheProgramsFormulaThroughItsBreakTableAndZoomsItsWindow)
{
    ProgramGraph g("1/x");
    // A stale entry from an earlier drawing must not survive into the next shading pass.
    BreakTable &breaks = g.program.breaks;
    breaks.BreakCount = 3;
    breaks.BreakX[2] = 1.5;
    breaks.BreakFlag[2] = true;
    g.model.view().GraphFunctions();
    ASSERT_EQ(g.paints, 1);
    ASSERT_FALSE(g.model.plotter().coordinates().empty());
    EXPECT_EQ(g.firstEntry(), test::InCurrentLocale("x=-20  y=-0.05", "x=-20  y=-0,05"));
    ASSERT_EQ(g.model.plotter().lastBreaks().size(), 1u);
    EXPECT_NEAR(g.model.plotter().lastBreaks()[0], 0, 0.05);
    EXPECT_EQ(breaks.BreakCount, 0);
    EXPECT_FALSE(breaks.BreakFlag[2]);
    EXPECT_EQ(breaks.BreakX[2], 0);

    g.model.view().ZoomIn();
    EXPECT_EQ(g.paints, 2);
    EXPECT_EQ(g.program.graph.XMin, -10);
    EXPECT_EQ(g.program.graph.XMax, 10);
    EXPECT_EQ(g.firstEntry(), test::InCurrentLocale("x=-10  y=-0.1", "x=-10  y=-0,1"));
}

// Auto-fit widens the program's window until the curve shows; with no formula it does nothing.
TEST(GraphModel, AutoFitWidensTheProgramsWindowOnlyForAFormula)
{
    ProgramGraph line("15000");
    EXPECT_EQ(line.model.AutoFit(), AutoFitResult::Fitted);
    EXPECT_GT(line.program.graph.YMax, 15000);

    ProgramGraph none("");
    EXPECT_EQ(none.model.AutoFit(), AutoFitResult::NotRun);
    EXPECT_EQ(none.program.graph.YMax, 20);
}

} // namespace
