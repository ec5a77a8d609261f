#include "main_window_fixture.h"
#include "support/scoped_locale.h"

#include "workspace/graph_commands.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>
#include <utility>
#include <vector>

namespace linoveta {
namespace {

// Pixels of the plot picture in the colour of formula line 0.
int CurvePixels(frmGraphMain &w)
{
    const QImage &image = w.controls().frmGraph->surface().image();
    const QRgb curve = colourFromRgbValue(w.controls().Picture1[0]->backColor()).rgb() & RGB_MASK;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & RGB_MASK) == curve;
    return n;
}

TEST_F(MainWindowTest, EnterInABoxDrawsTheFormulaAndFillsTheCoordinateList)
{
    EXPECT_EQ(CurvePixels(*window), 0);
    QTest::keyClicks(window->controls().Paper[0], "x");
    QTest::keyClick(window->controls().Paper[0], Qt::Key_Return);
    // A curve for y = x across the start window covers far more than 300 pixels, and the blank
    // plot before it gave 0.
    EXPECT_GT(CurvePixels(*window), 300);
    // The start window runs from x = -20 to 20 in steps of 1: 20 + 20 + 1 = 41 rows, and the first
    // is the point (-20, -20).
    EXPECT_EQ(window->controls().ListView1->topLevelItemCount(), 41);
    EXPECT_EQ(window->controls().ListView1->topLevelItem(0)->text(0), "x=-20  y=-20");
    EXPECT_TRUE(program.graph.GraphVisible);
}

// The coordinate list keeps its rows from one redraw to the next: after redraws that list
// fewer, more and other points it must still show exactly the plotter's entries.
TEST_F(MainWindowTest, EveryRedrawListsExactlyThePlottersCoordinates)
{
    QTest::keyClicks(window->controls().Paper[0], "x");
    QTest::keyClick(window->controls().Paper[0], Qt::Key_Return);
    // Each step lists a different set of points than the one before, so rows that linger from an
    // earlier redraw would show up as a wrong count or text.
    const std::vector<std::pair<const char *, std::function<void()>>> steps = {
        {"zoom in: fewer points", [&] { window->controls().Command2->click(); }},
        {"zoom out twice: more points",
         [&] {
             window->controls().Command6->click();
             window->controls().Command6->click();
         }},
        {"a second line in another colour",
         [&] {
             window->Blinker_Click();
             QTest::keyClicks(window->controls().Paper[1], "2");
             QTest::keyClick(window->controls().Paper[1], Qt::Key_Return);
         }},
        {"back to the start window", [&] { window->controls().mnuGraphReset->trigger(); }},
    };
    for (const auto &[what, step] : steps) {
        step();
        const std::vector<CoordinateEntry> &entries =
            window->graphCommands().plotter().coordinates();
        // The row count is checked with ASSERT because the loop below indexes list rows by the
        // plotter's entries.
        ASSERT_EQ(window->controls().ListView1->topLevelItemCount(),
                  static_cast<int>(entries.size()))
            << what;
        ASSERT_FALSE(entries.empty()) << what;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const QTreeWidgetItem *item =
                window->controls().ListView1->topLevelItem(static_cast<int>(i));
            EXPECT_EQ(item->text(0).toStdString(), entries[i].text) << what << ", row " << i;
            EXPECT_EQ(item->foreground(0).color(), colourFromRgbValue(entries[i].colour))
                << what << ", row " << i;
        }
    }
}

TEST_F(MainWindowTest, ZoomButtonsChangeTheWindowAndGiveTheFocusBack)
{
    QTest::keyClicks(window->controls().Paper[0], "x");
    // Zoom in halves the window, XMax 20 to 10; zooming out twice doubles it twice, 10 to 20 to
    // 40, hence XMin -40; Reset brings back 20.
    window->controls().Command2->click();
    EXPECT_EQ(program.graph.XMax, 10);
    EXPECT_EQ(QApplication::focusWidget(), window->controls().Paper[0]);
    window->controls().Command6->click();
    window->controls().Command6->click();
    EXPECT_EQ(program.graph.XMin, -40);
    EXPECT_EQ(program.graph.YMax, 40);
    window->controls().mnuGraphReset->trigger();
    EXPECT_EQ(program.graph.XMax, 20);
}

TEST_F(MainWindowTest, OnlyTheZoomButtonsGiveTheFocusBackToTheFormula)
{
    QTest::keyClicks(window->controls().Paper[0], "x");
    // A toolbar button keyed "zoomin" or "zoomout" dispatches as the others do.
    window->controls().toolbarButtons[Tool::Placeholder].key = QStringLiteral("zoomin");
    window->controls().toolbarButtons[Tool::Separator1].key = QStringLiteral("zoomout");
    struct Row {
        const char *command;
        std::function<void()> run;
        bool focusBack;
    };
    const std::vector<Row> rows = {
        {"menu Zoom In", [&] { window->controls().mnuGraphZoomIn->trigger(); }, false},
        {"menu Zoom Out", [&] { window->controls().mnuGraphZoomOut->trigger(); }, false},
        {"pop-up Zoom In",
         [&] { window->controls().mnuGraphWindowMenu->actions().at(2)->trigger(); }, false},
        {"toolbar zoomin", [&] { window->Toolbar1_ButtonClick(Tool::Placeholder); }, false},
        {"toolbar zoomout", [&] { window->Toolbar1_ButtonClick(Tool::Separator1); }, false},
        {"zoom-in button", [&] { QTest::mouseClick(window->controls().Command2, Qt::LeftButton); },
         true},
        {"zoom-out button", [&] { QTest::mouseClick(window->controls().Command6, Qt::LeftButton); },
         true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.command);
        // Each row starts with the plot focused, so the row's result shows whether the command
        // moved the focus.
        window->controls().frmGraph->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), window->controls().frmGraph);
        const double before = program.graph.XMax;
        row.run();
        QApplication::processEvents();
        // A changed XMax shows the command really ran before its focus is judged.
        EXPECT_NE(program.graph.XMax, before);
        EXPECT_EQ(QApplication::focusWidget(),
                  row.focusBack ? static_cast<QWidget *>(window->controls().Paper[0])
                                : window->controls().frmGraph);
    }
}

TEST_F(MainWindowTest, EveryKeyOnThePlotRedraws)
{
    ImageSurface &plot = window->controls().frmGraph->surface();
    // The snapshot is a freshly cleared picture; each key below starts from the same cleared state
    // and must leave something else.
    plot.cls();
    const QImage empty = plot.image();
    window->controls().frmGraph->setFocus(Qt::MouseFocusReason);
    for (Qt::Key key : {Qt::Key_A, Qt::Key_5, Qt::Key_Space, Qt::Key_Escape, Qt::Key_Delete,
                        Qt::Key_F2, Qt::Key_Shift, Qt::Key_Up}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        plot.cls();
        QTest::keyClick(window->controls().frmGraph, key);
        // Grid and axes are back on the emptied picture: it was drawn again.
        EXPECT_NE(plot.image(), empty);
    }
    // Only Up moved the window, one unit, from 20 to 21; the other keys redrew without moving it.
    EXPECT_EQ(program.graph.YMax, 21); // only Up moved the window
    EXPECT_EQ(program.graph.XMax, 20);
}

TEST_F(MainWindowTest, TheGraphButtonWidensTheWindowUntilTheCurveShows)
{
    QTest::keyClicks(window->controls().Paper[0], "30");
    // The line y = 30 lies outside the start window; the Graph button widens it to XMax 40, which
    // brings the line into view without a message.
    window->Toolbar1_ButtonClick(Tool::Graph);
    EXPECT_EQ(program.graph.XMax, 40);
    EXPECT_TRUE(script.messages.empty());
}

TEST_F(MainWindowTest, PanningKeysFromAFormulaBoxMoveTheWindow)
{
    QTest::keyClick(window->controls().Paper[0], Qt::Key_Up);
    QTest::keyClick(window->controls().Paper[0], Qt::Key_End);
    // Up raises YMax from 20 to 21, and End leaves XMin at -10.
    EXPECT_EQ(program.graph.YMax, 21);
    EXPECT_EQ(program.graph.XMin, -10);
}

TEST_F(MainWindowTest, MouseReadOutAndDragZoomOnThePlot)
{
    // With CoordDecimals 0 the read-out rounds 2.25 to 2 and -3.5 to -4; with 1 decimal it shows
    // 2.2 and -3.5 in the locale's number format.
    window->frmGraph_MouseMove(0, 0, 2.25f, -3.5f);
    EXPECT_EQ(window->controls().Label2->text(), "x = 2    y = -4");
    program.graph.CoordDecimals = 1;
    window->frmGraph_MouseMove(0, 0, 2.25f, -3.5f);
    EXPECT_EQ(window->controls().Label2->text(),
              linoveta::test::InCurrentLocale("x = 2.2    y = -3.5", "x = 2,2    y = -3,5"));

    // A button-1 drag from (6, 7) to (-4, -2) sets the window to the rectangle those corners span,
    // whatever the drag direction, and marks it as the user's.
    window->frmGraph_MouseDown(1, 0, 6.0f, 7.0f);
    window->frmGraph_MouseMove(1, 0, -4.0f, -2.0f);
    window->frmGraph_MouseUp(1, 0, -4.0f, -2.0f);
    EXPECT_TRUE(program.graph.UserWindow);
    EXPECT_EQ(program.graph.XMin, -4);
    EXPECT_EQ(program.graph.XMax, 6);
    EXPECT_EQ(program.graph.YMin, -2);
    EXPECT_EQ(program.graph.YMax, 7);

    // After a drag zoom the Graph button leaves the window alone.
    QTest::keyClicks(window->controls().Paper[0], "30");
    window->Toolbar1_ButtonClick(Tool::Graph);
    // UserWindow is set, so the Graph button keeps XMax at 6 although y = 30 lies above the
    // window.
    EXPECT_EQ(program.graph.XMax, 6);
}

TEST_F(MainWindowTest, AnyOtherButtonPopsUpTheGraphWindowMenu)
{
    // A press with button 2 opens the pop-up menu; once it is hidden, no drag is left in progress.
    window->frmGraph_MouseDown(2, 0, 0.0f, 0.0f);
    EXPECT_TRUE(window->controls().mnuGraphWindowMenu->isVisible());
    window->controls().mnuGraphWindowMenu->hide();
    EXPECT_FALSE(window->graphCommands().view().dragging());
}

} // namespace
} // namespace linoveta
