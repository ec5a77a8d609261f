// Every window of the fixed layouts under the desktop's looks: its light and a dark palette,
// and application fonts from 9 to 14 points. No text of a control may be cut by its rectangle,
// and every text must read against its own background.
#include "main_window_fixture.h"
#include "modal_steps.h"
#include "shown_texts.h"

#include "workspace/dialogs/frm_about.h"
#include "workspace/dialogs/frm_eval_fx.h"
#include "workspace/dialogs/frm_explain.h"
#include "workspace/dialogs/frm_fill_range.h"
#include "workspace/dialogs/frm_line_width.h"
#include "workspace/dialogs/frm_print_setup.h"
#include "graph/locale_numbers.h"

#include <QPalette>
#include <QScrollBar>

#include <array>
#include <set>
#include <utility>

namespace linoveta {
namespace {

using test::CutTexts;
using test::FaintTexts;
using test::PictureContrast;
using test::ShownTexts;

// Text in a text colour must reach the usual minimum for body text.
constexpr double kTextContrast = 4.5;
// Text and ink in a curve's colour: the user picks those, and the default green and orange
// reach only about 2.4 on white.
constexpr double kCurveContrast = 2.0;

struct Look {
    const char *name;
    double points; // the application's font
    bool dark;     // the dark palette instead of the style's own
};

// Lets googletest print a Look by its name in failure output instead of dumping its bytes.
std::ostream &operator<<(std::ostream &out, const Look &look) { return out << look.name; }

// A dark desktop scheme ("darker" of the Qt configuration tool), role by role.
QPalette DarkPalette()
{
    QPalette p;
    // setColor without a group sets all colour groups at once; the disabled text roles are set
    // after the loop so it cannot overwrite them.
    const std::array<std::pair<QPalette::ColorRole, QRgb>, 20> roles{{
        {QPalette::WindowText, 0xffffffff},    {QPalette::Button, 0xff424245},
        {QPalette::Light, 0xff979797},         {QPalette::Midlight, 0xff5e5c5b},
        {QPalette::Dark, 0xff302f2e},          {QPalette::Mid, 0xff4a4947},
        {QPalette::Text, 0xffffffff},          {QPalette::BrightText, 0xffffffff},
        {QPalette::ButtonText, 0xffffffff},    {QPalette::Base, 0xff3d3d3d},
        {QPalette::Window, 0xff222020},        {QPalette::Shadow, 0xffe7e4e0},
        {QPalette::Highlight, 0xff12608a},     {QPalette::HighlightedText, 0xfff9f9f9},
        {QPalette::Link, 0xff0986d3},          {QPalette::LinkVisited, 0xffa70b06},
        {QPalette::AlternateBase, 0xff5c5b5a}, {QPalette::ToolTipBase, 0xff3f3f36},
        {QPalette::ToolTipText, 0xffffffff},   {QPalette::PlaceholderText, 0x80ffffff},
    }};
    for (const auto &[role, rgba] : roles)
        p.setColor(role, QColor::fromRgba(rgba));
    for (auto role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText})
        p.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    return p;
}

class FixedLayoutTextTest : public MainWindowTest, public ::testing::WithParamInterface<Look>
{
protected:
    // Font and palette are process-wide, so they are saved before changing; they are set before
    // MainWindowTest::SetUp so the main window is built under this look. Light looks keep the
    // palette the application already had.
    void SetUp() override
    {
        m_font = QApplication::font();
        m_palette = QApplication::palette();
        QFont font = m_font;
        font.setPointSizeF(GetParam().points);
        QApplication::setFont(font);
        if (GetParam().dark)
            QApplication::setPalette(DarkPalette());
        MainWindowTest::SetUp();
    }
    void TearDown() override
    {
        // The window goes first, then the font and palette are restored, so later tests start from
        // the saved ones.
        MainWindowTest::TearDown();
        QApplication::setFont(m_font);
        QApplication::setPalette(m_palette);
    }

    // Five formula rows, graphed; the first one is y = 1/x, whose list entries are long.
    void typeFormulas()
    {
        // Every row after the first needs Blinker_Click before Paper[i] is typed into; row i
        // always goes to box i.
        const std::array<const char *, 5> rows{"1/x", "x", "2x", "x-3", "0.5x"};
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (i > 0)
                window->Blinker_Click();
            QTest::keyClicks(window->controls().Paper[i], rows[i]);
        }
        QTest::keyClick(window->controls().Paper[4], Qt::Key_Return);
    }

    // processEvents lets pending layout and paint land first. An empty list fails because checks
    // over nothing would pass. CutTexts and FaintTexts return "" when all is well, so a failure
    // prints the offending texts and the window's class. Widgets in inCurveColour are judged at
    // kCurveContrast instead of kTextContrast.
    void expectReadable(QWidget &root, const std::set<const QWidget *> &inCurveColour = {})
    {
        QApplication::processEvents();
        const auto texts = ShownTexts(root);
        EXPECT_FALSE(texts.empty());
        EXPECT_EQ(CutTexts(texts), "") << root.metaObject()->className();
        EXPECT_EQ(FaintTexts(texts, kTextContrast, kCurveContrast, inCurveColour), "")
            << root.metaObject()->className();
    }

    // Compares the drawn image against the surface's own back colour, at the lower curve
    // threshold, since the ink is in a line's colour.
    static void expectInkReadable(const ImageSurface &picture, const char *what)
    {
        EXPECT_GE(PictureContrast(picture.image(), colourFromRgbValue(picture.backColor())),
                  kCurveContrast)
            << what;
    }

private:
    QFont m_font;
    QPalette m_palette;
};

TEST_P(FixedLayoutTextTest, MainWindowWithFiveFormulasAndTheCoordinateList)
{
    typeFormulas();
    window->mnuToggleCoordinates_Click();
    // If the list is not shown, the scroll-bar and text checks would mean nothing.
    ASSERT_TRUE(window->controls().ListView1->isVisible());
    QApplication::processEvents();
    // The list is as wide as its entries: nothing to scroll sideways for.
    EXPECT_FALSE(window->controls().ListView1->horizontalScrollBar()->isVisible());
    expectReadable(*window->centralWidget());
    for (const FormulaBox *box : window->controls().Paper)
        expectInkReadable(box->surface(), "formula box");

    // The longest read-out and list entries: the widest window, tenths, a corner.
    window->mnuNearTen_Click();
    for (int i = 0; i < 13; ++i)
        window->ZoomOut();
    // Pixel 0,0 with world coordinates -163839.94 each; the read-out rounds both to one decimal,
    // -163839.9.
    window->frmGraph_MouseMove(0, 0, -163839.94f, -163839.94f);
    EXPECT_EQ(window->controls().Label2->text(),
              QStringLiteral("x = ") + LocaleNumberText(-163839.9) + QStringLiteral("    y = ") +
                  LocaleNumberText(-163839.9));
    expectReadable(*window->centralWidget());
}

TEST_P(FixedLayoutTextTest, MainWindowWithThePointSeriesPanel)
{
    window->mnuPtSeries_Click();
    const std::array<std::pair<double, double>, 3> points{
        {{-0.123456, -0.123456}, {1234567.891, -20.5}, {-0.123456789012345, 3}}};
    for (const auto &[x, y] : points) {
        window->controls().Text2->setText(LocaleNumberText(x));
        window->controls().Text3->setText(LocaleNumberText(y));
        QTest::mouseClick(window->controls().Command4, Qt::LeftButton);
    }
    // Stops if the three points did not all reach the grid before its texts are checked.
    ASSERT_EQ(window->controls().MSFlexGrid1->rowCount(), 5);
    expectReadable(*window->centralWidget());

    QTest::mouseClick(window->controls().Command5, Qt::LeftButton);
    frmExplain *equation = nullptr;
    // The last visible frmExplain among the top-level windows is taken.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *e = qobject_cast<frmExplain *>(w); e && e->isVisible())
            equation = e;
    ASSERT_NE(equation, nullptr);
    // The equation is drawn in its window's fixed blue, a text colour, not a curve's.
    EXPECT_GE(PictureContrast(equation->surface().image(),
                              colourFromRgbValue(equation->surface().backColor())),
              kTextContrast);
    // Closed so it cannot stay open into later tests.
    equation->close();
}

TEST_P(FixedLayoutTextTest, EvaluateWithAValueInEveryRow)
{
    typeFormulas();
    bool checked = false;
    // Registered before the menu click that opens the modal dialog; checked proves the callback
    // ran, so a dialog that never appears fails at the end instead of passing silently.
    whenModal<frmEvalFX>([&](frmEvalFX *dialog) {
        dialog->Text1->setText(LocaleNumberText(-0.12345));
        QTest::mouseClick(dialog->Command1, Qt::LeftButton);
        // Values are judged at the curve threshold, as they are drawn in their line's colour.
        std::set<const QWidget *> values(dialog->Label3.begin(), dialog->Label3.end());
        for (const QLabel *value : dialog->Label3)
            EXPECT_TRUE(value->isVisible());
        expectReadable(*dialog, values);
        // Each slider value shows one line's formula in the picture, so every line's ink is
        // checked.
        for (int line = 1; line <= 5; ++line) {
            dialog->Slider1->setValue(line);
            expectInkReadable(dialog->Picture1->surface(), "formula picture");
        }
        checked = true;
        // Rejecting ends the modal loop so mnuEvaluate_Click returns.
        dialog->reject();
    });
    window->mnuEvaluate_Click();
    EXPECT_TRUE(checked);
}

TEST_P(FixedLayoutTextTest, CalculateAreaWithItsResult)
{
    typeFormulas();
    bool checked = false;
    whenModal<frmFillRange>([&](frmFillRange *dialog) {
        QTest::mouseClick(dialog->Command3, Qt::LeftButton);
        // The result must be filled in before the texts are checked, or its length would not be
        // tested.
        EXPECT_FALSE(dialog->Text4->text().isEmpty());
        expectReadable(*dialog);
        for (int line = 1; line <= 5; ++line) {
            dialog->Slider1->setValue(line);
            expectInkReadable(dialog->Picture1->surface(), "formula picture");
        }
        checked = true;
        dialog->Command2->click();
    });
    window->mnuShade_Click();
    EXPECT_TRUE(checked);
}

TEST_P(FixedLayoutTextTest, LineWidthAboutAndPrintOptions)
{
    int checked = 0;
    whenModal<frmLineWidth>([&](frmLineWidth *dialog) {
        expectReadable(*dialog);
        ++checked;
        dialog->reject();
    });
    window->mnuLineW_Click();
    whenModal<frmAbout>([&](frmAbout *dialog) {
        expectReadable(*dialog);
        ++checked;
        dialog->reject();
    });
    window->mnuAbout_Click();
    window->mnuGraphPrint_Click();
    // Print options are not modal: the window is fetched and waited for until exposed before its
    // texts are read.
    frmPrintSetup *options = window->printOptions();
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(options));
    expectReadable(*options);
    options->close();
    // Both modal callbacks must have run.
    EXPECT_EQ(checked, 2);
}

// Four font sizes under each palette; names become test names, so they keep to letters, digits and
// underscores.
const std::array<Look, 8> kLooks{{
    {"light_9pt", 9, false},
    {"light_10pt", 10, false},
    {"light_12pt", 12, false},
    {"light_14pt", 14, false},
    {"dark_9pt", 9, true},
    {"dark_10pt", 10, true},
    {"dark_12pt", 12, true},
    {"dark_14pt", 14, true},
}};

INSTANTIATE_TEST_SUITE_P(Looks, FixedLayoutTextTest, ::testing::ValuesIn(kLooks),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace linoveta
