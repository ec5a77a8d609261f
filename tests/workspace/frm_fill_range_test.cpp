/*
 * Tests the Calculate Area dialog, frmFillRange, against a fixture that plays the main window's
 * part through FillRangeHost. The fixture supplies the lines, colours and graph window, records
 * typesetting, shading, printing and bitmap requests, and answers area queries with a replaceable
 * function f. A FillRangeMemory outlives each dialog, so building, using and destroying dialogs in
 * turn shows what reopening restores and what a fresh command resets. Messages and colour picks go
 * through a scripted platform whose script both queues answers and logs requests, and number texts
 * are compared in the dot or comma form of the running locale through Local.
 */
#include "workspace/dialogs/frm_fill_range.h"

#include "typeset/recording_surface.h"
#include "workspace/platform/scripted_platform.h"
#include "frame_contents.h"

#include "support/scoped_locale.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

using namespace linoveta;
using linoveta::test::InCurrentLocale;

// A text of the test in the form of the locale it runs in.
QString Local(const char *dot, const char *comma)
{
    // InCurrentLocale picks the dot or comma form for the running locale; both forms are plain
    // ASCII, so Latin-1 conversion keeps them intact.
    return QString::fromLatin1(InCurrentLocale(dot, comma));
}

namespace {

// The main window's side of the dialog: the graph window, the shading variables, the lines.
class FillRangeFixture : public ::testing::Test, public FillRangeHost
{
protected:
    // The platform is built from script, which works because script is declared, and so
    // initialised, before platform.
    FillRangeFixture() : platform(platform::makeScriptedPlatform(script))
    {
        // The starting shade colour as a decimal text; the colour test expects this value to be
        // offered as the colour dialog's start.
        graph.ShadeColor = "14737632";
        lines = {QStringLiteral("x"), QString(), QString(), QString(), QString()};
        // Starting at fill style 0 lets a later check of 4 on the plot show that the dialog
        // applied the chosen style.
        plot.setFillStyle(0);
    }

    int lastFunction() const override { return lastLine; }
    QString displayText(int line) const override
    {
        // at() throws for a line outside 0 to 4, so a request for any other line fails the test.
        return lines.at(static_cast<std::size_t>(line));
    }
    RgbValue lineColor(int line) const override
    {
        return RgbValue(line == 0 ? 0x0000FF : 0xFF0000);
    }
    void typeset(const QString &text, Surface &) const override { typesetTexts.push_back(text); }
    void preCalc() override { ++prepared; }
    GraphWindow &graphWindow() override { return graph; }
    ShadeRange shadeRange() const override { return {shadeFrom, shadeTo}; }
    void setShadeRange(ShadeRange range) override
    {
        shadeFrom = range.from;
        shadeTo = range.to;
    }
    void setCurrentFunction(int line) override { currentFunction = line; }
    Surface &plotSurface() override { return plot; }
    // Fills each ys[i] from f at xs[i]; with f empty every value is 0.
    void areaValues(const double *xs, double *ys, std::size_t n, int line) override
    {
        for (std::size_t i = 0; i < n; ++i)
            ys[i] = f ? f(xs[i], line) : 0.0;
    }
    platform::MessageService &messages() override { return *platform.messages; }
    platform::ColorDialog &colors() override { return *platform.colors; }
    // A fixed day, so the bitmap name built from it is predictable.
    QDate today() const override { return QDate(2026, 12, 10); }
    void printGraph(QWidget *) override { ++printed; }
    void saveBitmap(QWidget *, const QString &name) override { bitmapNames.push_back(name); }

    platform::Script script;
    platform::Platform platform;
    GraphWindow graph;
    RecordingSurface plot; // white, as the plot's background
    double shadeFrom = 0, shadeTo = 0;
    // currentFunction starts at 3 so that the dialog setting it to 0 on opening can be seen.
    int currentFunction = 3, lastLine = 0;
    FillRangeMemory memory;
    // Alias of the memory's choice, the dialog's record of how it ended: the tests expect 1 after
    // Shade Area, 2 after a zoom, and 0 on opening and after Close.
    int &choice = memory.FillRangeChoice;
    std::array<QString, 5> lines;
    // Mutable because typeset is a const override that still records each text.
    mutable std::vector<QString> typesetTexts;
    // The area function, replaceable per test; the default returns x on every line.
    std::function<double(double, int)> f = [](double x, int) { return x; };
    int prepared = 0, printed = 0;
    std::vector<QString> bitmapNames;
};

TEST_F(FillRangeFixture, FirstOpeningShowsTheGraphWindowAndDefaults)
{
    frmFillRange dialog(*this, memory);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Calculate Area"));
    EXPECT_EQ(dialog.Text1->text(), QStringLiteral("-20"));
    EXPECT_EQ(dialog.Text2->text(), QStringLiteral("20"));
    EXPECT_EQ(dialog.Text3->text(), Local("0.1", "0,1"));
    EXPECT_TRUE(dialog.Text4->text().isEmpty());
    EXPECT_TRUE(dialog.Option1[0]->isChecked());
    EXPECT_EQ(dialog.selectedStyle(), 0);
    EXPECT_TRUE(dialog.Option1[1]->isHidden());
    EXPECT_TRUE(dialog.Shape1[1]->isHidden());
    // Opening makes the first line current.
    EXPECT_EQ(currentFunction, 0);
    EXPECT_EQ(choice, 0);
    ASSERT_FALSE(typesetTexts.empty());
    // The picture shows the first line's text behind an "f(x) = " prefix.
    EXPECT_EQ(typesetTexts.back(), QStringLiteral("f(x) = x"));
    EXPECT_EQ(dialog.size(), QSize(321, 473));
}

TEST_F(FillRangeFixture, FramesHoldTheirControls)
{
    frmFillRange dialog(*this, memory);
    dialog.show();
    // Every control must lie within its frame, away from the border and caption.
    for (QGroupBox *frame : {dialog.Frame1, dialog.Frame2, dialog.Frame3})
        EXPECT_EQ(ControlsOutsideFrame(*frame), "") << frame->title().toStdString();
    // The seven shown swatches sit in the middle of their frame.
    const int left = dialog.Shape1[0]->x();
    // Right margin is the frame width less the last swatch's right edge and one more, since
    // QRect::right() is left plus width minus 1. Shape1[1] is hidden, so the seven shown are 0 and
    // 2 to 7.
    const int right = dialog.Frame1->width() - dialog.Shape1[7]->geometry().right() - 1;
    EXPECT_LE(std::abs(left - right), 1);
}

TEST_F(FillRangeFixture, OneLineOffersShadingSeveralLinesOfferTheSlider)
{
    {
        frmFillRange dialog(*this, memory);
        EXPECT_TRUE(dialog.Slider1->isHidden());
        EXPECT_EQ(dialog.Picture1->geometry(), QRect(16, 8, 289, 41));
        EXPECT_TRUE(dialog.Command1->isEnabled());
        EXPECT_EQ(
            dialog.Command1->toolTip(),
            QStringLiteral("Click here to shade the area of the function within the x range."));
    }
    lastLine = 2;
    lines = {QStringLiteral("x"), QStringLiteral("2"), QString(), QString(), QString()};
    frmFillRange dialog(*this, memory);
    EXPECT_FALSE(dialog.Slider1->isHidden());
    EXPECT_EQ(dialog.Slider1->maximum(), 3);
    EXPECT_FALSE(dialog.Command1->isEnabled());

    // Line 1 is at the top: Down moves to the line below it.
    QTest::keyClick(dialog.Slider1, Qt::Key_Down);
    EXPECT_EQ(dialog.Slider1->value(), 2);
    EXPECT_EQ(currentFunction, 1);
    EXPECT_EQ(typesetTexts.back(), QStringLiteral("f(x) = 2"));
    // An empty line changes neither the picture nor the current line.
    const auto drawn = typesetTexts.size();
    dialog.Slider1->setValue(3);
    EXPECT_EQ(currentFunction, 1);
    EXPECT_EQ(typesetTexts.size(), drawn);
}

TEST_F(FillRangeFixture, CalculateReportsTheFirstFailingCheckAndKeepsTheArea)
{
    // An empty message means success. The area columns hold Text4's expected text in each locale
    // form, "old" where a failed check must leave the box untouched.
    struct Row {
        const char *min, *max, *dxDot, *dxComma;
        const char *message; // empty: success
        const char *areaDot, *areaComma;
    };
    // Rows follow the checks in order: minimum, maximum, dx, range order, then dx step. Each row
    // fails only the check it names, and only the last row succeeds, with 0 to 1 by 0.5 giving
    // 0.75.
    const std::array<Row, 6> rows{{
        {"a", "5", "0.1", "0,1", "The minimum range of x must be a number.", "old", "old"},
        {"-5", "", "0.1", "0,1", "The maximum range of x must be a number.", "old", "old"},
        {"-5", "5", "?", "?", "The value of dx must be a number.", "old", "old"},
        {"5", "-5", "0.1", "0,1",
         "The maximum range of x must be greater than or equal to the minimum range.", "old",
         "old"},
        {"-5", "5", "0", "0", "The value of dx is too small to step through the range of x.", "old",
         "old"},
        {"0", "1", "0.5", "0,5", "", "0.75", "0,75"},
    }};
    frmFillRange dialog(*this, memory);
    for (const auto &row : rows) {
        script.messages.clear();
        dialog.Text4->setText(QStringLiteral("old"));
        dialog.Text1->setText(QString::fromLatin1(row.min));
        dialog.Text2->setText(QString::fromLatin1(row.max));
        dialog.Text3->setText(Local(row.dxDot, row.dxComma));
        QTest::mouseClick(dialog.Command3, Qt::LeftButton);
        if (*row.message) {
            ASSERT_EQ(script.messages.size(), 1u) << row.message;
            EXPECT_EQ(script.messages[0], QString::fromLatin1(row.message));
        } else {
            EXPECT_TRUE(script.messages.empty());
        }
        EXPECT_EQ(dialog.Text4->text(), Local(row.areaDot, row.areaComma)) << row.message;
    }
    // preCalc ran once, for the one successful row, so a failing check never reaches the host's
    // preparation.
    EXPECT_EQ(prepared, 1);
}

// A fresh dialog's own texts are numbers of the user's locale: its default dx was refused under
// a comma locale ("The value of dx must be a number.").
TEST_F(FillRangeFixture, AFreshDialogAcceptsItsOwnTextsInEveryLocale)
{
    struct Row {
        double shadeFrom, shadeTo;
        const char *fromDot, *fromComma, *toDot, *toComma;
        const char *areaDot, *areaComma;
    };
    const std::array<Row, 3> rows{{
        {0, 0, "-20", "-20", "20", "20", "40.10", "40,10"},
        {-5, 5, "-5", "-5", "5", "5", "10.10", "10,10"},
        {-0.5, 2.25, "-0.5", "-0,5", "2.25", "2,25", "2.80", "2,80"},
    }};
    // With f constant at 1, the rows expect dx times the number of points from, from+dx, and so on
    // up to to. For example, -20 to 20 by 0.1 is 401 points, giving 40.10, and -0.5 to 2.25 is 28
    // points, giving 2.80.
    f = [](double, int) { return 1.0; };
    for (const auto &locale : linoveta::test::kBothLocales) {
        const linoveta::test::ScopedLocale scoped(locale);
        ASSERT_TRUE(scoped.ok()) << locale.cName;
        for (const auto &row : rows) {
            shadeFrom = row.shadeFrom;
            shadeTo = row.shadeTo;
            script.messages.clear();
            frmFillRange dialog(*this, memory);
            EXPECT_EQ(dialog.Text1->text().toStdString(),
                      locale.comma ? row.fromComma : row.fromDot);
            EXPECT_EQ(dialog.Text2->text().toStdString(), locale.comma ? row.toComma : row.toDot);
            EXPECT_EQ(dialog.Text3->text().toStdString(), locale.comma ? "0,1" : "0.1");
            QTest::mouseClick(dialog.Command3, Qt::LeftButton);
            EXPECT_TRUE(script.messages.empty())
                << locale.qtName << ": " << script.messages.front().toStdString();
            EXPECT_EQ(dialog.Text4->text().toStdString(),
                      locale.comma ? row.areaComma : row.areaDot)
                << locale.qtName << " " << row.fromDot;
        }
    }
}

TEST_F(FillRangeFixture, RangeBoxesLimitTypingButNotProgramTexts)
{
    // -100.625 is eight characters, one more than typing allows, yet the box shows it in full.
    shadeFrom = -100.625;
    shadeTo = 3;
    frmFillRange dialog(*this, memory);
    EXPECT_EQ(dialog.Text1->text(), Local("-100.625", "-100,625"));
    dialog.Text2->clear();
    // Nine digits typed, only the first seven kept.
    QTest::keyClicks(dialog.Text2, QStringLiteral("123456789"));
    EXPECT_EQ(dialog.Text2->text(), QStringLiteral("1234567"));
}

TEST_F(FillRangeFixture, ReopeningRestoresPositionAreaSliderAndDx)
{
    lastLine = 1;
    lines = {QStringLiteral("x"), QStringLiteral("1"), QString(), QString(), QString()};
    {
        frmFillRange dialog(*this, memory);
        dialog.move(123, 77);
        dialog.Slider1->setValue(2);
        dialog.Text1->setText(QStringLiteral("-2"));
        dialog.Text2->setText(QStringLiteral("3"));
        dialog.Text3->setText(Local("0.5", "0,5"));
        QTest::mouseClick(dialog.Command3, Qt::LeftButton);
        // Not a number; the stored shade end is expected to be its leading number, 3.
        dialog.Text2->setText(QStringLiteral("3,5x"));
        dialog.Option1[4]->setChecked(true);
        QTest::mouseClick(dialog.Command5, Qt::LeftButton); // zoom in
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // Zooming ends the dialog accepted with choice 2, and the range, fill style and area are
    // handed back.
    EXPECT_EQ(choice, 2);
    EXPECT_EQ(shadeFrom, -2);
    EXPECT_EQ(shadeTo, 3); // the leading number of a text that is no number
    EXPECT_EQ(graph.XMax, 10);
    EXPECT_EQ(graph.ShadeFillStyle, 4);
    EXPECT_EQ(plot.fillStyle(), 4);
    const QString area = memory.AreaRem;
    EXPECT_FALSE(area.isEmpty());

    {
        frmFillRange dialog(*this, memory);
        // Each opening resets the choice to 0 while restoring position, area, slider, dx, range
        // and style from the memory.
        EXPECT_EQ(choice, 0);
        EXPECT_EQ(dialog.pos(), QPoint(123, 77));
        EXPECT_EQ(dialog.Text4->text(), area);
        EXPECT_EQ(dialog.Slider1->value(), 2);
        EXPECT_EQ(dialog.Text3->text(), Local("0.5", "0,5"));
        EXPECT_EQ(dialog.Text1->text(), QStringLiteral("-2"));
        EXPECT_TRUE(dialog.Option1[4]->isChecked());
        EXPECT_EQ(currentFunction, 1);
        QTest::mouseClick(dialog.Command2, Qt::LeftButton); // Close
    }
    EXPECT_EQ(choice, 0);
    // A fresh command starts over, except for the shading range.
    frmFillRange dialog(*this, memory);
    EXPECT_EQ(dialog.Text3->text(), Local("0.1", "0,1"));
    EXPECT_TRUE(dialog.Text4->text().isEmpty());
    EXPECT_EQ(dialog.Slider1->value(), 1);
    // The range shown is the host's shade range, still ending at 3 from the earlier zoom, even
    // though dx, area and slider start over.
    EXPECT_EQ(dialog.Text2->text(), QStringLiteral("3"));
}

TEST_F(FillRangeFixture, ShadeAreaStoresTheRequestWithoutChecks)
{
    frmFillRange dialog(*this, memory);
    dialog.Text1->setText(QStringLiteral("4"));
    // Shading stores "abc" as 0 with no message; only the calculation checks its numbers.
    dialog.Text2->setText(QStringLiteral("abc"));
    dialog.Option1[6]->setChecked(true);
    QTest::mouseClick(dialog.Command1, Qt::LeftButton);
    EXPECT_EQ(choice, 1);
    EXPECT_EQ(shadeFrom, 4);
    EXPECT_EQ(shadeTo, 0);
    EXPECT_EQ(graph.ShadeFillStyle, 6);
    EXPECT_TRUE(script.messages.empty());
}

TEST_F(FillRangeFixture, ZoomButtonsStopAtTheMainWindowsLimits)
{
    struct Row {
        double limit;
        bool in;
        double expected;
    };
    // A square window's width is halved by zoom in and doubled by zoom out, within limits: 20
    // becomes 10 and 163840 becomes 327680, but 1.5 and 200000 stay as they are.
    const std::array<Row, 4> rows{{
        {20, true, 10},
        {1.5, true, 1.5},
        {163840, false, 327680},
        {200000, false, 200000},
    }};
    for (const auto &row : rows) {
        graph.XMin = graph.YMin = -row.limit / 2;
        graph.XMax = graph.YMax = row.limit / 2;
        frmFillRange dialog(*this, memory);
        QTest::mouseClick(row.in ? dialog.Command5 : dialog.Command6, Qt::LeftButton);
        EXPECT_EQ(graph.XMax - graph.XMin, row.expected) << row.limit << " " << row.in;
        EXPECT_EQ(graph.YMax - graph.YMin, row.expected);
        EXPECT_EQ(choice, 2);
    }
}

TEST_F(FillRangeFixture, ShadeColorPrintAndBitmap)
{
    frmFillRange dialog(*this, memory);
    // One queued colour answer: the first click takes it, and the second finds the queue empty,
    // which acts as a cancel.
    script.colors.push_back(RgbValue(0x00FF00));
    QTest::mouseClick(dialog.Command4, Qt::LeftButton);
    // 65280 is 0x00FF00 written in decimal.
    EXPECT_EQ(graph.ShadeColor, "65280");
    ASSERT_EQ(script.colorRequests.size(), 1u);
    // The colour dialog was opened at the current shade colour, the fixture's starting value.
    EXPECT_EQ(script.colorRequests[0], 14737632);
    QTest::mouseClick(dialog.Command4, Qt::LeftButton); // cancelled
    EXPECT_EQ(graph.ShadeColor, "65280");

    QTest::mouseClick(dialog.Command7, Qt::LeftButton);
    QTest::mouseClick(dialog.Command8, Qt::LeftButton);
    EXPECT_EQ(printed, 1);
    ASSERT_EQ(bitmapNames.size(), 1u);
    // The name is "GraphBitmap " followed by today() as two-digit month, day and year.
    EXPECT_EQ(bitmapNames[0], QStringLiteral("GraphBitmap 12-10-26"));
    EXPECT_EQ(dialog.result(), 0); // still open
}

} // namespace
