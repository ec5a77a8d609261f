/*
 * Tests the graph window and the helpers that change it. Zoom multiplies all four limits by 0.5 or
 * 2 within bounds tested on x only. Keys pan the window, Reset restores -20..20 and clears
 * UserWindow, and SamplingStep follows the x limits. DragZoom turns a drag into a rounded window,
 * and CoordinateReadout formats a position for a locale. AutoFitGraph drives an AutoFitHost, whose
 * test class counts redraws, refreshes and resets and keeps messages, so the tests can check the
 * order and number of calls.
 */
#include "graph/graph_window.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using linoveta::AutoFitGraph;
using linoveta::AutoFitHost;
using linoveta::AutoFitResult;
using linoveta::DragZoom;
using linoveta::GraphWindow;
using linoveta::kKeyDown;
using linoveta::kKeyEnd;
using linoveta::kKeyEnter;
using linoveta::kKeyF1;
using linoveta::kKeyHome;
using linoveta::kKeyLeft;
using linoveta::kKeyPageDown;
using linoveta::kKeyPageUp;
using linoveta::kKeyRight;
using linoveta::kKeyUp;

// From -20..20, |XMin| + |XMax| goes 40, 20, 10, 5, 2.5, 1.25 over five halvings, and the sixth is
// refused below 2. Thirteen doublings are allowed because the last one starts at 163840 and leaves
// 327680, with XMax at 163840.
TEST(GraphWindowZoom, StopsAfterFiveHalvingsAndThirteenDoublingsFromTheStart)
{
    GraphWindow w;
    int halvings = 0;
    while (w.ZoomIn())
        ++halvings;
    EXPECT_EQ(halvings, 5);
    EXPECT_EQ(w.XMin, -0.625);
    EXPECT_EQ(w.YMax, 0.625);

    GraphWindow out;
    int doublings = 0;
    while (out.ZoomOut())
        ++doublings;
    EXPECT_EQ(doublings, 13);
    EXPECT_EQ(out.XMin, -163840);
    EXPECT_EQ(out.XMax, 163840);
    EXPECT_EQ(out.YMin, -163840);
}

TEST(GraphWindowZoom, LimitsAreInclusiveAndOnlyXIsTested)
{
    struct Case {
        double xMin, xMax, yMin, yMax;
        bool zoomIn; // else zoom out
        bool changes;
    };
    // ZoomIn applies when |XMin| + |XMax| >= 2 and ZoomOut when it is <= 163840. The y limits
    // never block a zoom. Scaling is about the origin, so 10..30 becomes 5..15, not a window
    // around its centre 20.
    constexpr std::array<Case, 6> cases{{
        {-1, 1, -50, 50, true, true},       // sum exactly 2 still halves
        {-0.5, 0.49, -50, 50, true, false}, // tall y does not matter
        {0, 1.99, 0, 1, true, false},
        {-81920, 81920, -1, 1, false, true}, // sum exactly 163840 still doubles
        {-81920, 81920.5, -1, 1, false, false},
        {10, 30, 10, 30, true, true}, // about the origin, not the centre
    }};
    for (const auto &c : cases) {
        GraphWindow w;
        w.XMin = c.xMin;
        w.XMax = c.xMax;
        w.YMin = c.yMin;
        w.YMax = c.yMax;
        const bool changed = c.zoomIn ? w.ZoomIn() : w.ZoomOut();
        EXPECT_EQ(changed, c.changes) << c.xMin << ".." << c.xMax;
        // The factor is 1 when the zoom is refused and otherwise 0.5 or 2; exact equality holds
        // because powers of two scale doubles without rounding.
        const double f = !c.changes ? 1 : c.zoomIn ? 0.5 : 2;
        EXPECT_EQ(w.XMin, c.xMin * f);
        EXPECT_EQ(w.XMax, c.xMax * f);
        EXPECT_EQ(w.YMin, c.yMin * f);
        EXPECT_EQ(w.YMax, c.yMax * f);
    }
}

TEST(GraphWindowPan, KeySequencesMoveTheWindowAndLeaveUserWindowAlone)
{
    struct Case {
        std::vector<int> keys;
        double xMin, xMax, yMin, yMax;
    };
    // The arrow keys move by 1 in their direction, while Home and End move x by 10: Home twice
    // gives -40..0, and Right then gives -39..1.
    const std::array<Case, 5> cases{{
        {{kKeyUp}, -20, 20, -19, 21}, // Up shows a higher part of the plane
        {{kKeyDown, kKeyDown, kKeyLeft}, -21, 19, -22, 18},
        {{kKeyPageUp, kKeyPageDown, kKeyHome, kKeyEnd},
         -20,
         20,
         -20,
         20}, // each undoes its partner
        {{kKeyHome, kKeyHome, kKeyRight}, -39, 1, -20, 20},
        {{kKeyEnter, 'A', kKeyF1}, -20, 20, -20, 20}, // keys that do not pan change nothing
    }};
    for (const auto &c : cases) {
        GraphWindow w;
        // Set before panning so that the loop can check that Pan never clears it.
        w.UserWindow = true;
        for (int key : c.keys)
            w.Pan(key);
        EXPECT_EQ(w.XMin, c.xMin);
        EXPECT_EQ(w.XMax, c.xMax);
        EXPECT_EQ(w.YMin, c.yMin);
        EXPECT_EQ(w.YMax, c.yMax);
        EXPECT_TRUE(w.UserWindow);
    }
    GraphWindow w;
    // Pan reports whether the key moved the window.
    EXPECT_FALSE(w.Pan(kKeyEnter));
    EXPECT_TRUE(w.Pan(kKeyEnd));
}

TEST(GraphWindowReset, RestoresTheStartWindowAndClearsUserWindow)
{
    GraphWindow w;
    w.XMin = 3;
    w.XMax = 9;
    w.YMin = -1;
    w.YMax = 4;
    w.UserWindow = true;
    w.Reset();
    EXPECT_EQ(w.XMin, -20);
    EXPECT_EQ(w.XMax, 20);
    EXPECT_EQ(w.YMin, -20);
    EXPECT_EQ(w.YMax, 20);
    EXPECT_FALSE(w.UserWindow);
}

TEST(GraphWindowStep, UsesTheSumOfAbsoluteLimits)
{
    struct Case {
        double xMin, xMax, step;
    };
    constexpr std::array<Case, 4> cases{{
        {-20, 20, 0.05},
        {10, 30, 0.05},
        {-640, 640, 1.6},
        {-2.5, 2.5, 0.00625},
    }};
    // The expected step equals (|XMin| + |XMax|) / (2 x 400): 40 / 800 = 0.05. The span 10..30
    // gives the same 0.05 as -20..20 because only absolute values count.
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(GraphWindow::SamplingStep(c.xMin, c.xMax, 400), c.step) << c.xMin;
}

TEST(GraphWindowColours, FirstPlotColoursOnlyBeforeAnyPlot)
{
    // On a new window the colour strings are installed and ShadeFillStyle returns to 0; once
    // CurveColor has been assigned, the call returns false and leaves GridColor as it was.
    GraphWindow w;
    w.ShadeFillStyle = 5;
    EXPECT_TRUE(w.InstallFirstPlotColours());
    EXPECT_EQ(w.GridColor, "16766596");
    EXPECT_EQ(w.ShadeColor, "14737632");
    EXPECT_EQ(w.ShadeFillStyle, 0);
    w.CurveColor = "255";
    w.GridColor = "0";
    EXPECT_FALSE(w.InstallFirstPlotColours());
    EXPECT_EQ(w.GridColor, "0");
}

TEST(DragZoomTest, RoundsOrdersAndRefusesSmallDrags)
{
    struct Case {
        float x1, y1, x2, y2;
        bool applied;
        double xMin, xMax, yMin, yMax;
    };
    // Finish rounds each coordinate half to even and orders each axis so that the smaller value is
    // the minimum. It refuses a window whose rounded span is 1 or less on either axis, so 0.4..1.4
    // becomes 0..1 and is refused.
    constexpr std::array<Case, 6> cases{{
        {-5.4f, -3.6f, 7.5f, 8.5f, true, -5, 8, -4, 8},    // halves to even: 7.5 -> 8, 8.5 -> 8
        {7.5f, 8.5f, -5.4f, -3.6f, true, -5, 8, -4, 8},    // reverse drag, same window
        {2.5f, 9.0f, 4.4f, 1.0f, true, 2, 4, 1, 9},        // x forwards, y backwards; 2.5 -> 2
        {0.4f, 0.0f, 1.4f, 5.0f, false, -20, 20, -20, 20}, // rounded x span 1: refused
        {0.0f, 0.0f, 9.0f, 0.6f, false, -20, 20, -20, 20}, // rounded y span 1: refused
        {3.0f, 3.0f, 3.0f, 3.0f, false, -20, 20, -20, 20}, // a click
    }};
    for (const auto &c : cases) {
        GraphWindow w;
        DragZoom d;
        d.Start(c.x1, c.y1);
        d.Move(c.x2, c.y2);
        const bool expectApplied = c.applied;
        EXPECT_EQ(d.Finish(w), expectApplied)
            << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
        // The drag ends whether or not the window is applied, and UserWindow is set only when it
        // is.
        EXPECT_FALSE(d.DragActive);
        EXPECT_EQ(w.UserWindow, c.applied);
        EXPECT_EQ(w.XMin, c.xMin);
        EXPECT_EQ(w.XMax, c.xMax);
        EXPECT_EQ(w.YMin, c.yMin);
        EXPECT_EQ(w.YMax, c.yMax);
    }
    GraphWindow w;
    // Finish without a Start returns false and leaves the window unchanged.
    DragZoom idle;
    EXPECT_FALSE(idle.Finish(w));
}

TEST(CoordinateReadoutTest, RoundsHalvesToEvenAndShowsWholeNumbersBare)
{
    struct Row {
        float x, y;
        int decimals;
        const char *dot, *comma;
    };
    // Each value is rounded half to even at the given number of decimals, and a whole result is
    // shown without a decimal part. So 2.25 (exact in float) gives 2.2, 2.5 gives 2, -0.4 gives 0
    // with no sign, and 19.96 at one decimal gives 20.
    const std::array<Row, 4> rows{{
        {0, 0, 0, "x = 0    y = 0", "x = 0    y = 0"},
        {2.25f, -0.3f, 1, "x = 2.2    y = -0.3", "x = 2,2    y = -0,3"},
        {2.5f, -0.4f, 0, "x = 2    y = 0", "x = 2    y = 0"},
        {-3.5f, 19.96f, 1, "x = -3.5    y = 20", "x = -3,5    y = 20"},
    }};
    const QLocale dot(QStringLiteral("en_US"));
    const QLocale comma(QStringLiteral("de_DE"));
    for (const auto &row : rows) {
        EXPECT_EQ(linoveta::CoordinateReadout(row.x, row.y, row.decimals, dot).toStdString(),
                  row.dot);
        EXPECT_EQ(linoveta::CoordinateReadout(row.x, row.y, row.decimals, comma).toStdString(),
                  row.comma);
    }
}

// A stand-in window: each redraw "draws" once the window reaches `visibleAt`.
struct FakeView : AutoFitHost {
    GraphWindow w;
    double visibleAt = 0; // |XMax| at which a segment appears; 0 = never
    int redraws = 0, refreshes = 0, resets = 0;
    std::vector<std::string> messages;

    // Counts every redraw and sets GraphVisible once XMax has reached visibleAt.
    void Draw()
    {
        ++redraws;
        if (visibleAt > 0 && w.XMax >= visibleAt)
            w.GraphVisible = true;
    }
    void redrawGraph() override { Draw(); }
    void refresh() override { ++refreshes; }
    // Redraws only when ZoomOut accepts, so a refused zoom adds no redraw.
    void zoomOut() override
    {
        if (w.ZoomOut())
            Draw();
    }
    // Counts the reset, restores the start window and then redraws it.
    void reset() override
    {
        ++resets;
        w.Reset();
        Draw();
    }
    void message(const std::string &m) override { messages.push_back(m); }
};

TEST(AutoFit, StopsAtTheFirstWindowThatShowsACurve)
{
    struct Case {
        double visibleAt;
        double xMax; // window when done
        int redraws;
    };
    // Each attempt redraws the window and, if nothing shows, zooms out, and the zoom's own redraw
    // may show the curve. For 160, the redraws at 20, 40 and 80 each add a zoom redraw (at 40, 80
    // and 160), six in all, ending at XMax 160. For 20480 = 20 x 2^10, there are ten attempts and
    // twenty redraws.
    constexpr std::array<Case, 3> cases{{
        {20, 20, 1},        // linear through the window: first redraw shows it
        {160, 160, 6},      // constant y = 150: three attempts, each redraw + zoom redraw
        {20480, 20480, 20}, // ten doublings
    }};
    for (const auto &c : cases) {
        FakeView v;
        v.visibleAt = c.visibleAt;
        EXPECT_EQ(AutoFitGraph(v.w, true, v), AutoFitResult::Fitted);
        EXPECT_EQ(v.w.XMax, c.xMax);
        EXPECT_EQ(v.redraws, c.redraws) << c.visibleAt;
        EXPECT_TRUE(v.messages.empty());
    }
}

TEST(AutoFit, GivesUpAfterFourteenAttemptsWithTheMessage)
{
    FakeView v;
    // With visibleAt at 0 nothing ever shows. Once the zooms run out, the window is reset once,
    // UserWindow is cleared and a single fixed message is sent.
    EXPECT_EQ(AutoFitGraph(v.w, true, v), AutoFitResult::Failed);
    ASSERT_EQ(v.messages.size(), 1u);
    EXPECT_EQ(v.messages[0], "The function could not be graphed within the maximum limits.");
    EXPECT_EQ(v.resets, 1);
    EXPECT_EQ(v.w.XMax, 20);
    EXPECT_FALSE(v.w.UserWindow);
    // 14 redraws, 13 zoom redraws (the 14th zoom is refused), then Reset's and one more.
    EXPECT_EQ(v.redraws, 14 + 13 + 2);
}

TEST(AutoFit, DoesNothingWithoutFormulasOrAfterADragZoom)
{
    FakeView empty;
    empty.w.GraphVisible = true;
    // Without formulas it clears GraphVisible and returns without drawing anything.
    EXPECT_EQ(AutoFitGraph(empty.w, false, empty), AutoFitResult::NotRun);
    EXPECT_FALSE(empty.w.GraphVisible);
    EXPECT_EQ(empty.redraws, 0);

    FakeView dragged;
    dragged.w.UserWindow = true;
    dragged.w.XMax = 5;
    // A window left by a drag zoom (UserWindow set) keeps its limits, with no redraw or refresh.
    EXPECT_EQ(AutoFitGraph(dragged.w, true, dragged), AutoFitResult::NotRun);
    EXPECT_EQ(dragged.redraws + dragged.refreshes, 0);
    EXPECT_EQ(dragged.w.XMax, 5);
}

} // namespace
