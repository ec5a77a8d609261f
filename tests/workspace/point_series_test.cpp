/*
 * Tests the point-series feature at three levels: the free functions that keep a RegressionObject
 * and its PointList in step, the PointSeriesPanel handlers on standalone Qt widgets with the
 * fixture itself as PointPanelHost, and point-series mode inside the full main window. Points
 * enter through AddPoint, AddTypedPoint or AddClickedPoint; each entry either lands in both the
 * fit and the list or is refused with a PointEntry code and leaves both unchanged. The list is
 * read back 1-based through points(i). Drawing is checked on a RecordingSurface, and the panel and
 * window tests read the grid back as text and count redraws through the host's graphFunctions.
 */
#include "graph/point_series.h"

#include "main_window_fixture.h"
#include "typeset/formula_typesetter.h"
#include "typeset/recording_surface.h"
#include "workspace/dialogs/frm_explain.h"
#include "workspace/point_panel.h"
#include "support/scoped_locale.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

#include <array>
#include <cmath>
#include <memory>

using namespace linoveta;

namespace {

// Pairs a fit with the list it is rebuilt from. The constructor sets degree 1, so every test
// starts from a linear fit unless it refits.
struct Series {
    RegressionObject fit;
    PointList points;
    Series() { fit.Degree(1); }
};

} // namespace

// Fills the list to kCapacity with points on y = 2x. All three entry paths must then return
// ListFull and leave the fit's sums, its count of 500 and the last stored point untouched.
TEST(PointSeriesTest, FiveHundredFirstPointIsRefusedBeforeTheFit)
{
    Series s;
    for (int i = 1; i <= PointList::kCapacity; ++i)
        ASSERT_EQ(AddPoint(s.fit, s.points, i, 2.0 * i), PointEntry::Added) << i;
    // Sampled before the refused entries. The exact equality checked below shows that no refused
    // point reached the fit.
    const double before = s.fit.RegVal(3.0);

    EXPECT_EQ(AddPoint(s.fit, s.points, 1, 1), PointEntry::ListFull);
    EXPECT_EQ(AddTypedPoint(s.fit, s.points, "1", "1"), PointEntry::ListFull);
    EXPECT_EQ(AddClickedPoint(s.fit, s.points, 1.0f, 1.0f), PointEntry::ListFull);
    EXPECT_EQ(PointEntryMessage(PointEntry::ListFull).toStdString(), kPointListFullMessage);

    EXPECT_EQ(s.fit.XYCount(), 500);
    EXPECT_EQ(s.fit.RegVal(3.0), before);
    // The last entry the loop added is i = 500, so X is 500 and Y is 2 × 500 = 1000.
    EXPECT_EQ(s.points(500).X, 500);
    EXPECT_EQ(s.points(500).Y, 1000);
    // Every stored point still re-fits at the highest order.
    Refit(s.fit, s.points, 10);
    EXPECT_EQ(s.fit.XYCount(), 500);
}

// Each case is checked twice: against PointFitsEveryOrder directly and through AddPoint, which
// must refuse exactly the points that check rejects. Worked limits: (1e15)^20 × 500 = 5e302 is
// finite, but (1e16)^20 = 1e320 is not. For 10 and 1e295, 1e10 × 1e295 × 500 = 5e307 fits. For 100
// and 1e288, 1e20 × 1e288 × 500 exceeds the double range, and so does 1e306 × 500 at x = 1. NaN
// and infinity are always refused.
TEST(PointSeriesTest, PointWhosePowersWouldOverflowIsRefusedAtEntry)
{
    struct Case {
        double x, y;
        bool fits;
    };
    // x^20 * 500 and |x^10 * y| * 500 must stay finite.
    const std::array cases = {
        Case{1e15, 0, true},     Case{-1e15, 1, true},  Case{1e16, 0, false},
        Case{0.5, 1e305, true},  Case{1, 1e306, false}, Case{10, 1e295, true},
        Case{100, 1e288, false}, Case{NAN, 1, false},   Case{0, INFINITY, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PointFitsEveryOrder(c.x, c.y), c.fits) << c.x << ", " << c.y;
        Series s;
        // A refused point returns TooLarge and adds nothing, so the count is 0 rather than 1.
        EXPECT_EQ(AddPoint(s.fit, s.points, c.x, c.y),
                  c.fits ? PointEntry::Added : PointEntry::TooLarge)
            << c.x << ", " << c.y;
        EXPECT_EQ(s.fit.XYCount(), c.fits ? 1 : 0);
        if (c.fits) {
            // The order-10 sums of a full list of such points stay finite, so the re-fit agrees.
            for (int i = 1; i < PointList::kCapacity; ++i)
                AddPoint(s.fit, s.points, c.x, c.y);
            EXPECT_NO_THROW(Refit(s.fit, s.points, 10));
            EXPECT_EQ(s.fit.XYCount(), PointList::kCapacity);
        }
    }
}

// The locale is passed explicitly, so the cases do not depend on the process default. "1E3" with
// an exponent and " 3 " with surrounding spaces are accepted. "inf", "nan" and "1e400", which
// overflows a double, are NotNumbers. "2" with "1e306" parses but fails the overflow check, so it
// gives TooLarge and not NotNumbers.
TEST(PointSeriesTest, TypedEntriesUseTheLocaleOfTheNumericTest)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case {
        const char *x, *y;
        const QLocale *locale;
        PointEntry result;
        double wantX, wantY;
    };
    const std::array cases = {
        Case{"1.5", "2", &english, PointEntry::Added, 1.5, 2},
        Case{"1,5", "2", &german, PointEntry::Added, 1.5, 2},
        Case{"-0,25", "1E3", &german, PointEntry::Added, -0.25, 1000},
        Case{" 3 ", "4", &english, PointEntry::Added, 3, 4},
        Case{"abc", "2", &english, PointEntry::NotNumbers, 0, 0},
        Case{"1", "", &english, PointEntry::NotNumbers, 0, 0},
        Case{"inf", "1", &english, PointEntry::NotNumbers, 0, 0},
        Case{"nan", "1", &english, PointEntry::NotNumbers, 0, 0},
        Case{"1e400", "1", &english, PointEntry::NotNumbers, 0, 0},
        Case{"2", "1e306", &english, PointEntry::TooLarge, 0, 0},
    };
    for (const Case &c : cases) {
        Series s;
        EXPECT_EQ(AddTypedPoint(s.fit, s.points, c.x, c.y, *c.locale), c.result) << c.x;
        // Only an accepted entry may change the series. Every refusal, whichever its code, must
        // leave the count at 0.
        if (c.result == PointEntry::Added) {
            ASSERT_EQ(s.fit.XYCount(), 1) << c.x;
            EXPECT_EQ(s.points(1).X, c.wantX) << c.x;
            EXPECT_EQ(s.points(1).Y, c.wantY) << c.x;
        } else {
            EXPECT_EQ(s.fit.XYCount(), 0) << c.x;
        }
    }
    EXPECT_EQ(PointEntryMessage(PointEntry::NotNumbers), "X and Y must be numbers.");
}

// Rounding sends halves to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Other
// values go to the nearest whole number, so 7.49 gives 7 and 19.51 gives 20.
TEST(PointSeriesTest, ClickedPointIsRoundedToWholeNumbersHalvesToEven)
{
    Series s;
    const std::array<std::array<float, 4>, 4> clicks = {{
        {2.5f, -1.4f, 2, -1},
        {3.5f, 0.6f, 4, 1},
        {-0.4f, -2.5f, 0, -2},
        {7.49f, 19.51f, 7, 20},
    }};
    for (const auto &c : clicks)
        ASSERT_EQ(AddClickedPoint(s.fit, s.points, c[0], c[1]), PointEntry::Added);
    ASSERT_EQ(s.fit.XYCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.points(i + 1).X, clicks[i][2]) << i;
        EXPECT_EQ(s.points(i + 1).Y, clicks[i][3]) << i;
    }
    // The third click has x = -0.4, which rounds to negative zero. Equality with 0 cannot tell the
    // two apart, so the sign bit is checked on its own.
    EXPECT_FALSE(std::signbit(s.points(3).X)) << "a click just left of 0 lists 0, not -0";
}

// The six points are (-2, -6), (-1, 0), (0, 0), (1, 0) and (2, 6) twice. A cubic fits them
// exactly, so at degree 3 RegVal(3) is 27 - 3 = 24.
TEST(PointSeriesTest, RefitKeepsEveryPointAndFitsTheNewTrend)
{
    Series s;
    // On y = x^3 - x: the line through them is y = 1.6x at these x, the cubic is exact.
    for (double x : {-2.0, -1.0, 0.0, 1.0, 2.0, 2.0})
        AddPoint(s.fit, s.points, x, x * x * x - x);
    // With the linear flag set the text is ignored and the degree is 1. Otherwise the text gives
    // the polynomial order.
    EXPECT_EQ(TrendDegree(true, "3"), 1);
    EXPECT_EQ(TrendDegree(false, "3"), 3);
    EXPECT_EQ(TrendDegree(false, "10"), 10);

    struct Step {
        int degree;
        double valueAt3;
    };
    // Goes from cubic to line to quadratic and back to cubic. After each refit the degree must
    // match and all six points must stay in order and unchanged. The cubic's value at 3 must come
    // back exactly after the lower orders.
    for (const Step step : {Step{3, 24}, Step{1, -1}, Step{2, -1}, Step{3, 24}}) {
        // Passing degree == 1 as the linear flag sends the linear steps through the same branch
        // the panel's Linear button uses.
        Refit(s.fit, s.points, TrendDegree(step.degree == 1, QString::number(step.degree)));
        EXPECT_EQ(s.fit.Degree(), step.degree);
        ASSERT_EQ(s.fit.XYCount(), 6);
        for (int i = 1; i <= 6; ++i) {
            const double x = std::array{-2.0, -1.0, 0.0, 1.0, 2.0, 2.0}[i - 1];
            EXPECT_EQ(s.points(i).X, x);
            EXPECT_EQ(s.points(i).Y, x * x * x - x);
        }
        if (step.degree == 3) {
            EXPECT_NEAR(s.fit.RegVal(3.0), step.valueAt3, 1e-9);
        }
    }
    // The same point entered twice counts twice: the line is pulled towards (2, 6).
    Refit(s.fit, s.points, 1);
    RegressionObject once;
    once.Degree(1);
    for (double x : {-2.0, -1.0, 0.0, 1.0, 2.0})
        once.XYAdd(x, x * x * x - x);
    EXPECT_GT(s.fit.RegVal(2.0), once.RegVal(2.0));
}

// Holds a 400 × 400 recording surface, an empty Series and a fixed span and style that each draw
// test passes to DrawPointSeriesOn.
class DrawPointSeriesTest : public ::testing::Test
{
protected:
    DrawPointSeriesTest() : surface(QSizeF(400, 400)) { surface.setScale(-20, 20, 40, -40); }

    // Keeps the recorded calls of one kind in the order they were drawn, so consecutive Line calls
    // can be chained.
    std::vector<RecordedCall> callsOf(RecordedCall::Kind kind) const
    {
        std::vector<RecordedCall> found;
        for (const RecordedCall &c : surface.calls())
            if (c.kind == kind)
                found.push_back(c);
        return found;
    }

    RecordingSurface surface;
    Series s;
    // The fit is sampled from -20 to 20 in steps of 0.5. The draw test's count of 81 Line calls
    // and its end points at -20 and 20 depend on these values.
    PlotSpan span{-20, -20, 20, 0.5};
    // The fields in order are line colour, point colour, pen width and fill style. The draw test
    // expects lines in 255, circles and fill in 0xFF0000, and width 3.
    PointSeriesStyle style{255, 0xFF0000, 3, FillSolid};
};

TEST_F(DrawPointSeriesTest, EmptySeriesDrawsNothing)
{
    // With no points there is no fit line and no circle. Not even a setup call reaches the
    // surface.
    DrawPointSeriesOn(surface, s.fit, s.points, span, style);
    EXPECT_TRUE(surface.calls().empty());
}

TEST_F(DrawPointSeriesTest, DrawsTheSampledFitAndACircleRoundEveryPoint)
{
    // All three points go through different paths but must be drawn alike. The typed point uses
    // the C locale, so "1.5" parses the same whatever the default locale is.
    AddTypedPoint(s.fit, s.points, "1.5", "2", QLocale::c());
    AddPoint(s.fit, s.points, -2, -5);
    AddPoint(s.fit, s.points, -2, -5); // listed and drawn twice
    DrawPointSeriesOn(surface, s.fit, s.points, span, style);

    const auto lines = callsOf(RecordedCall::Line);
    ASSERT_EQ(lines.size(), 81u); // x = -20, -19.5, ..., 20
    EXPECT_NEAR(lines.front().x, -20, 1e-6);
    EXPECT_NEAR(lines.front().y, s.fit.RegVal(-20.0), 1e-4);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].colour, 255);
        // Each segment must start where the previous one ended, so the sampled curve is one
        // connected polyline.
        EXPECT_NEAR(lines[i].x, lines[i - 1].x2, 1e-9) << "each segment starts at the pen";
        EXPECT_NEAR(lines[i].y2, s.fit.RegVal(lines[i].x2), 1e-4);
    }
    EXPECT_NEAR(lines.back().x2, 20, 1e-6);

    const auto circles = callsOf(RecordedCall::Circle);
    ASSERT_EQ(circles.size(), 3u);
    const std::array<std::array<double, 2>, 3> at = {{{1.5, 2}, {-2, -5}, {-2, -5}}};
    for (std::size_t i = 0; i < circles.size(); ++i) {
        EXPECT_NEAR(circles[i].x, at[i][0], 1e-6);
        EXPECT_NEAR(circles[i].y, at[i][1], 1e-6);
        // The third field of every Circle call is the same 0.2, whatever the point.
        EXPECT_NEAR(circles[i].x2, 0.2, 1e-6);
        EXPECT_EQ(circles[i].colour, 0xFF0000);
    }
    EXPECT_EQ(surface.fillColor(), 0xFF0000);
    EXPECT_EQ(surface.fillStyle(), FillSolid);
    EXPECT_EQ(surface.drawWidth(), 3);
}

TEST_F(DrawPointSeriesTest, OnePointGivesTheHorizontalLineThroughIt)
{
    // A degree-1 fit of a single point has no slope to find. Every sampled segment must lie on y =
    // 7.
    AddPoint(s.fit, s.points, 3, 7);
    DrawPointSeriesOn(surface, s.fit, s.points, span, style);
    for (const RecordedCall &line : callsOf(RecordedCall::Line)) {
        EXPECT_NEAR(line.y, 7, 1e-6);
        EXPECT_NEAR(line.y2, 7, 1e-6);
    }
}

// ---- The panel's handlers on real widgets, without the main window ----

class PointPanelTest : public ::testing::Test, private PointPanelHost
{
protected:
    // window is declared first, so it exists before the widgets that take it as parent. The grid
    // starts with 2 rows: the header and the blank entry row. The combo's items are the orders 2
    // to 10, so index i means order i + 2. The panel gets the fixture as its host, and
    // InitPointGrid must run before any handler reads the grid.
    PointPanelTest()
        : grid(2, 2, &window), text2(&window), text3(&window), linear("Linear", &window),
          polynomial("Polynomial", &window), combo(&window), surface(QSizeF(400, 400))
    {
        surface.setScale(-20, 20, 40, -40);
        fit.Degree(1);
        check1.setChecked(true);
        linear.setChecked(true);
        for (int order = 2; order <= 10; ++order)
            combo.addItem(QString::number(order));
        panel = std::make_unique<PointSeriesPanel>(
            program, PointPanelControls{check1, grid, text2, text3, linear, combo, {grid}},
            static_cast<PointPanelHost &>(*this));
        panel->InitPointGrid();
    }

    // Counts redraw requests instead of redrawing the window. Tests compare this count with how
    // many entries were accepted.
    void graphFunctions() override { ++redraws; }
    Surface &pointPlot() override { return surface; }
    PlotSpan pointPlotSpan() const override { return PlotSpan{-20, -20, 20, 1}; }
    PointSeriesStyle pointSeriesStyle() const override { return PointSeriesStyle{}; }
    // Keeps messages the panel would show, so tests can compare the exact texts.
    void showPointMessage(const QString &m) override { messages.append(m); }

    // Returns one "X|Y" string per grid row. "?" marks a cell with no item, which tells a missing
    // cell apart from an empty one. The blank entry row shows as "|".
    QStringList gridRows() const
    {
        QStringList rows;
        for (int r = 0; r < grid.rowCount(); ++r)
            rows.append((grid.item(r, 0) ? grid.item(r, 0)->text() : "?") + "|" +
                        (grid.item(r, 1) ? grid.item(r, 1)->text() : "?"));
        return rows;
    }
    int circles() const
    {
        int n = 0;
        for (const RecordedCall &c : surface.calls())
            n += c.kind == RecordedCall::Circle;
        return n;
    }
    // Fills both boxes and runs the handler for the insert button, as a user typing a point and
    // clicking would.
    void insert(const QString &x, const QString &y)
    {
        text2.setText(x);
        text3.setText(y);
        panel->Command4_Click();
    }

    QWidget window;
    QCheckBox check1;
    QTableWidget grid;
    QLineEdit text2, text3;
    QRadioButton linear, polynomial;
    QComboBox combo;
    RecordingSurface surface;
    Program program;
    // These references bind to members of program, which is declared just above and so is built
    // before they are bound.
    RegressionObject &fit = program.fit;
    PointList &points = program.points;
    FormulaMessageSink &typesetMessages = program.formulaMessages;
    // Declared after program and the widgets, so the panel is destroyed before the objects it was
    // given.
    std::unique_ptr<PointSeriesPanel> panel;
    int redraws = 0;
    QStringList messages;
};

TEST_F(PointPanelTest, InsertListsThePointAndKeepsTheBoxes)
{
    // A default-constructed QLocale copies the current default, so the test can restore it at the
    // end.
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    insert("1.5", "2");
    EXPECT_EQ(gridRows(), (QStringList{"X|Y", "1.5|2", "|"}));
    EXPECT_EQ(circles(), 1);
    // An accepted insert leaves the typed text in both boxes, so the same point can be entered
    // again straight away.
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(text2.text(), "1.5");
    EXPECT_EQ(text3.text(), "2");

    insert("1.5", "2"); // twice counts twice
    EXPECT_EQ(gridRows(), (QStringList{"X|Y", "1.5|2", "1.5|2", "|"}));
    EXPECT_EQ(fit.XYCount(), 2);

    insert("abc", "2");
    EXPECT_EQ(messages, QStringList{"X and Y must be numbers."});
    EXPECT_EQ(fit.XYCount(), 2);
    // The refused entry shows one message but does not redraw, so the count stays at 2 from the
    // two accepted inserts.
    EXPECT_EQ(redraws, 2);
    QLocale::setDefault(saved);
}

TEST_F(PointPanelTest, TypedCommaDecimalUnderACommaLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    insert("1,5", "-2,25");
    ASSERT_EQ(fit.XYCount(), 1);
    EXPECT_EQ(points(1).X, 1.5);
    EXPECT_EQ(points(1).Y, -2.25);
    // The grid lists the point in the default locale, so 1.5 is shown back with a comma.
    EXPECT_EQ(gridRows(), (QStringList{"X|Y", "1,5|-2,25", "|"}));
    QLocale::setDefault(saved);
}

// Typed in the user's locale, listed in it: the C library's locale set as well, as the program
// runs.
TEST_F(PointPanelTest, PointEntryAndGridFollowTheLocale)
{
    struct Row {
        const char *xDot, *xComma, *yDot, *yComma;
        const char *gridDot, *gridComma; // "X|Y"; nullptr: refused
    };
    const std::array<Row, 6> rows{{
        {"1.5", "1,5", "2", "2", "1.5|2", "1,5|2"},
        {"-0.25", "-0,25", "1E3", "1E3", "-0.25|1000", "-0,25|1000"},
        {"0.1", "0,1", "1.5E-11", "1,5E-11", "0.1|1.5E-11", "0,1|1,5E-11"},
        {"-123456.789", "-123456,789", "0", "0", "-123456.789|0", "-123456,789|0"},
        {"1,5", "1.5", "2", "2", nullptr, nullptr},
        {"1x", "1x", "2", "2", nullptr, nullptr},
    }};
    // ScopedLocale sets both the Qt and the C library locale for one pass and restores them when
    // it goes out of scope. ok() reports whether the system provides that locale.
    for (const auto &locale : linoveta::test::kBothLocales) {
        const linoveta::test::ScopedLocale scoped(locale);
        ASSERT_TRUE(scoped.ok()) << locale.cName;
        for (const auto &row : rows) {
            // Each row's checks count only that row's own point, or none, so each row must start
            // from an empty series.
            fit.Degree(1);
            messages.clear();
            insert(QString::fromLatin1(locale.comma ? row.xComma : row.xDot),
                   QString::fromLatin1(locale.comma ? row.yComma : row.yDot));
            // nullptr means the entry must be refused in this locale. The last two rows use the
            // other locale's decimal separator or a trailing letter.
            const char *grid = locale.comma ? row.gridComma : row.gridDot;
            if (grid) {
                EXPECT_TRUE(messages.isEmpty()) << locale.qtName << " " << row.xDot;
                EXPECT_EQ(gridRows(), (QStringList{"X|Y", QString::fromLatin1(grid), "|"}))
                    << locale.qtName << " " << row.xDot;
            } else {
                EXPECT_EQ(messages, QStringList{"X and Y must be numbers."}) << row.xDot;
                EXPECT_EQ(fit.XYCount(), 0);
            }
        }
    }
}

TEST_F(PointPanelTest, ClickAddsTheRoundedPointAndUpdatesTheGrid)
{
    // -3.6 rounds to -4, and 7.5 is a half that goes to the even 8.
    panel->AddClickedPoint(2.5f, -1.4f);
    panel->AddClickedPoint(-3.6f, 7.5f);
    EXPECT_EQ(gridRows(), (QStringList{"X|Y", "2|-1", "-4|8", "|"}));
    EXPECT_EQ(circles(), 1 + 2); // each redraw draws every point
    EXPECT_EQ(redraws, 2);
}

TEST_F(PointPanelTest, TrendChangesRefitFromTheListAndOrderWaitsForPolynomial)
{
    for (double x : {-1.0, 0.0, 1.0, 2.0, 3.0})
        AddPoint(fit, points, x, x * x * x);
    // The comma operator runs DrawPointSeries before gridRows is read. The points were added with
    // AddPoint, bypassing the panel, so before holds the grid after that drawing.
    const QStringList before = (panel->DrawPointSeries(), gridRows());

    // Index 3 is order 5. While Linear is selected, changing the combo must neither change the
    // degree nor count a redraw against the later checks.
    combo.setCurrentIndex(3); // order 5 while Linear is selected
    panel->Combo1_Click();
    EXPECT_EQ(fit.Degree(), 1);
    const int redrawsBefore = redraws;

    polynomial.setChecked(true);
    combo.setCurrentIndex(1); // order 3
    panel->Command3_Click();
    EXPECT_EQ(fit.Degree(), 3);
    // Order 3 fits the points on y = x^3 exactly, so the fit gives 4^3 = 64 at x = 4.
    EXPECT_NEAR(fit.RegVal(4.0), 64, 1e-9);
    combo.setCurrentIndex(0);
    // Now that Polynomial is selected, the combo alone refits: index 0 is order 2.
    panel->Combo1_Click();
    EXPECT_EQ(fit.Degree(), 2);
    linear.setChecked(true);
    panel->Command1_Click();
    EXPECT_EQ(fit.Degree(), 1);
    // There is one redraw per refit. The Command3 handler, the combo change and the Command1
    // handler each refit from the unchanged list of five.
    EXPECT_EQ(redraws, redrawsBefore + 3);
    EXPECT_EQ(fit.XYCount(), 5);
    EXPECT_EQ(gridRows(), before);
}

TEST_F(PointPanelTest, ClearEmptiesTheSeriesButKeepsTheDegree)
{
    polynomial.setChecked(true);
    // Index 2 is order 4, the degree that clearing must keep.
    combo.setCurrentIndex(2);
    panel->Command3_Click();
    insert("1", "2");
    insert("3", "4");
    panel->ClearPointSeries();
    EXPECT_EQ(fit.XYCount(), 0);
    EXPECT_EQ(fit.Degree(), 4);
    EXPECT_EQ(gridRows(), (QStringList{"X|Y", "|"}));
}

TEST_F(PointPanelTest, FormulaModeDrawsNothing)
{
    // An unchecked Check1 means formula mode. Drawing the series then does nothing, and no redraw
    // is asked for.
    check1.setChecked(false);
    AddPoint(fit, points, 1, 1);
    panel->DrawPointSeries();
    EXPECT_EQ(redraws, 0);
    EXPECT_TRUE(surface.calls().empty());
}

TEST_F(PointPanelTest, FullListShowsAMessageAndChangesNothing)
{
    for (int i = 0; i < PointList::kCapacity; ++i)
        AddPoint(fit, points, i, i);
    panel->AddClickedPoint(1, 1);
    insert("1", "1");
    EXPECT_EQ(messages, (QStringList{kPointListFullMessage, kPointListFullMessage}));
    EXPECT_EQ(fit.XYCount(), 500);
    EXPECT_EQ(redraws, 0);
}

TEST_F(PointPanelTest, RegressionFunctionShowsTheEquationOfTheLastDrawing)
{
    // Typesetter messages are dropped, so showing the equation window does not depend on where
    // they would be routed.
    typesetMessages.setRoute([](const QString &) {});
    insert("0", "1");
    // Two points give the exact line through (0, 1) and (1, 3): slope 2 and intercept 1.
    insert("1", "3");
    panel->Command5_Click();
    EXPECT_EQ(panel->RegEquationText(), "f(x) =  2x + 1");
    ASSERT_TRUE(panel->equationWindow());
    EXPECT_EQ(panel->equationWindow()->windowTitle(), "Linear Regression Equation");
    panel->closeEquationWindow();
    // The window is deleted later, not at once. Sending the posted DeferredDelete events carries
    // that out, so equationWindow() can be seen to return null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(panel->equationWindow(), nullptr);
}

// ---- Point-series mode in the main window ----

class PointSeriesModeTest : public MainWindowTest
{
protected:
    QAction *toolbar(Tool slot) { return window->controls().toolbarButtons[slot].action; }
    // Menu items that only apply to formulas. They must be disabled in point-series mode and
    // enabled again on leaving it.
    std::vector<QAction *> formulaOnlyItems()
    {
        return {window->controls().mnuToggleCoordinates,
                window->controls().mnuExponent,
                window->controls().mnuRoot,
                window->controls().mnuTrig,
                window->controls().mnuInsertF,
                window->controls().mnuInsertAbs,
                window->controls().mnuInsertPi};
    }
    // Widgets that make up the point panel. They are hidden in formula mode and shown in
    // point-series mode.
    std::vector<QWidget *> panel()
    {
        return {window->controls().MSFlexGrid1, window->controls().Frame1,
                window->controls().Frame2,      window->controls().Frame3,
                window->controls().Command5,    window->controls().Command7};
    }
    // Returns an empty string for a cell with no item, so checks on unfilled cells do not
    // dereference null.
    QString gridText(int row, int column)
    {
        const QTableWidgetItem *item = window->controls().MSFlexGrid1->item(row, column);
        return item ? item->text() : QString();
    }
};

TEST_F(PointSeriesModeTest, ToggleSwitchesPanelMenusToolbarAndTips)
{
    ASSERT_FALSE(window->controls().Check1->isChecked());
    for (QWidget *w : panel())
        EXPECT_TRUE(w->isHidden());

    window->controls()
        .toolbarButtons[Tool::Regression]
        .action->trigger(); // enter through toolbar button 14
    EXPECT_TRUE(window->controls().Check1->isChecked());
    EXPECT_TRUE(window->controls().mnuPtSeries->isChecked());
    for (QWidget *w : panel())
        EXPECT_FALSE(w->isHidden());
    for (QAction *a : formulaOnlyItems())
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    // Root and Trig are turned off in point-series mode and come back on leaving it. Evaluate and
    // Area stay off afterwards as well, because no formula has been typed.
    for (Tool slot : {Tool::Root, Tool::Trig, Tool::Evaluate, Tool::Area})
        EXPECT_FALSE(toolbar(slot)->isEnabled()) << static_cast<int>(slot);
    // No formula is typed, so Calculate Area and Evaluate f(x) stay off.
    EXPECT_FALSE(window->controls().mnuShade->isEnabled());
    EXPECT_FALSE(window->controls().mnuEvaluate->isEnabled());
    EXPECT_EQ(window->controls().frmGraph->toolTip(), "Click on graph to enter point.");
    // The regression toolbar button changes its key and tooltip with the mode and changes back on
    // exit.
    EXPECT_EQ(window->controls().toolbarButtons[Tool::Regression].key, "gra");
    EXPECT_EQ(window->controls().toolbarButtons[Tool::Regression].toolTip, "Graph Analysis");
    EXPECT_EQ(window->controls().Command4->toolTip(),
              "Click here to insert point into point series.");
    EXPECT_EQ(window->controls().Command5->toolTip(),
              "Click here to display the regression function.");
    EXPECT_EQ(window->controls().Command7->toolTip(), "Click here to return to Graph Analysis.");
    EXPECT_EQ(gridText(0, 0), "X");
    EXPECT_EQ(gridText(0, 1), "Y");

    window->controls().Command7->click(); // Exit leaves the mode
    EXPECT_FALSE(window->controls().Check1->isChecked());
    EXPECT_FALSE(window->controls().mnuPtSeries->isChecked());
    for (QWidget *w : panel())
        EXPECT_TRUE(w->isHidden());
    for (QAction *a : formulaOnlyItems())
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    EXPECT_TRUE(toolbar(Tool::Root)->isEnabled());
    EXPECT_TRUE(toolbar(Tool::Trig)->isEnabled());
    EXPECT_FALSE(toolbar(Tool::Evaluate)->isEnabled());
    EXPECT_FALSE(toolbar(Tool::Area)->isEnabled());
    EXPECT_EQ(window->controls().frmGraph->toolTip(), "Drag mouse to select display region.");
    EXPECT_EQ(window->controls().toolbarButtons[Tool::Regression].key, "regress");
    EXPECT_EQ(window->controls().toolbarButtons[Tool::Regression].toolTip, "Regression Analysis");
}

TEST_F(PointSeriesModeTest, TypedAndClickedPointsSurviveLeavingTheMode)
{
    window->mnuPtSeries_Click();
    // InCurrentLocale picks the spelling with a dot or a comma, so the typed 1.5 parses in
    // whatever locale the test runs in.
    QTest::keyClicks(window->controls().Text2, linoveta::test::InCurrentLocale("1.5", "1,5"));
    // Return in the X box moves focus to the Y box, and Return there moves it to the insert
    // button. Return on that button inserts the point.
    QTest::keyClick(window->controls().Text2, Qt::Key_Return);
    EXPECT_TRUE(window->controls().Text3->hasFocus());
    QTest::keyClicks(window->controls().Text3, "2");
    QTest::keyClick(window->controls().Text3, Qt::Key_Return);
    EXPECT_TRUE(window->controls().Command4->hasFocus());
    QTest::keyClick(window->controls().Command4, Qt::Key_Return);
    ASSERT_EQ(program.fit.XYCount(), 1);

    window->frmGraph_MouseDown(1, 0, 2.5f, -1.4f);
    ASSERT_EQ(program.fit.XYCount(), 2);
    EXPECT_EQ(program.points(2).X, 2);
    EXPECT_EQ(program.points(2).Y, -1);
    // The typed point is listed in the current locale's own format, so it is compared with
    // QLocale().toString rather than a fixed string.
    EXPECT_EQ(gridText(1, 0), QLocale().toString(1.5));
    EXPECT_EQ(gridText(2, 0), "2");
    EXPECT_EQ(gridText(2, 1), "-1");
    // The four rows are the header, the two points and the blank entry row.
    EXPECT_EQ(window->controls().MSFlexGrid1->rowCount(), 4);

    // Leaving and re-entering the mode must keep both points. A click made in formula mode adds
    // nothing.
    window->mnuPtSeries_Click();
    window->frmGraph_MouseDown(1, 0, 5, 5); // formula mode: no point
    window->mnuPtSeries_Click();
    EXPECT_EQ(program.fit.XYCount(), 2);
    EXPECT_EQ(gridText(2, 1), "-1");
}

namespace linoveta {
namespace {

// The panel's frames cover what lies behind them: the formula boxes and the new-line button
// do not show through, wherever a frame has no control of its own.
TEST_F(PointSeriesModeTest, PanelFramesAreOpaque)
{
    window->Blinker_Click(); // box 1 (yellow, current) and the button move under the frames
    window->mnuPtSeries_Click();
    QApplication::processEvents();
    const QImage shot = window->centralWidget()->grab().toImage();
    const QRgb white = qRgb(255, 255, 255), yellow = qRgb(255, 255, 128);
    // For each frame, checks pixels that lie behind a visible formula box but are not covered by a
    // control inside the frame. Fewer than a twentieth of them may show a box's white or yellow.
    // For example, with 2000 such pixels, at most 99 may.
    for (QGroupBox *frame :
         {window->controls().Frame1, window->controls().Frame2, window->controls().Frame3}) {
        SCOPED_TRACE(frame->title().toStdString());
        const QRect area = frame->geometry();
        int boxColoured = 0, behindBoxes = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QPoint inFrame = frame->mapFrom(window->centralWidget(), QPoint(x, y));
                if (frame->childAt(inFrame))
                    continue;
                bool behind = false;
                for (FormulaBox *box : window->controls().Paper)
                    behind |= !box->isHidden() && box->geometry().contains(x, y);
                if (!behind)
                    continue;
                ++behindBoxes;
                // Setting the alpha byte makes the pixel comparable with qRgb, which always
                // produces full alpha.
                const QRgb c = shot.pixel(x, y) | 0xFF000000u;
                boxColoured += c == white || c == yellow;
            }
        // A frame with no formula box behind it has nothing to show through, so it is not checked.
        if (behindBoxes > 0) {
            EXPECT_LT(boxColoured, behindBoxes / 20) << boxColoured << " of " << behindBoxes;
        }
    }
}

} // namespace
} // namespace linoveta
