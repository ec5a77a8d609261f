/*
 * Tests frmEvalFX against a fixture that stands in for the main window through EvalFxHost: line
 * texts, colours and evaluator results come from arrays, and each request the dialog makes is
 * logged. Each test builds a dialog on *this, drives Text1, Command1 and Slider1 with QTest keys
 * and clicks, then checks labels, slider and picture. Messages the dialog shows land in the
 * scripted platform's script, so a refusal can be read back from script.messages. Expected texts
 * come in a dot and a comma form, and InCurrentLocale or ScopedLocale picks between them.
 */
#include "workspace/dialogs/frm_eval_fx.h"

#include "typeset/fonts.h"
#include "typeset/formula_typesetter.h"

#include "workspace/platform/scripted_platform.h"

#include "support/scoped_locale.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace linoveta;
using linoveta::test::InCurrentLocale;

namespace {

// Indexed by zero-based line; lineColor uses at(), so a line outside 0..4 throws instead of
// reading past the array.
constexpr std::array<RgbValue, 5> kColours{0x0000FF, 0xFF0000, 0x00C000, 0xFF00FF, 0x0080FF};

// The main window's side of the dialog: the lines, their colours and what evaluation gives.
class EvalFxFixture : public ::testing::Test, public EvalFxHost
{
protected:
    // script is declared before platform, so it is already constructed when this initialiser hands
    // it to makeScriptedPlatform; swapping the two declarations would pass an unconstructed
    // member.
    EvalFxFixture() : platform(platform::makeScriptedPlatform(script)) {}

    // Zero-based index of the last line: the default 3 gives the slider a maximum of 4, and 0
    // hides the slider.
    int lastFunction() const override { return lastLine; }
    QString displayText(int line) const override
    {
        return lines.at(static_cast<std::size_t>(line));
    }
    RgbValue lineColor(int line) const override
    {
        return kColours.at(static_cast<std::size_t>(line));
    }
    // Every request is logged even when nothing is drawn, so tests can count redraws; the method
    // is const, hence typesetTexts is mutable.
    void typeset(const QString &text, Surface &target) const override
    {
        typesetTexts.push_back(text);
        if (typesetForReal)
            basFprint::PrintFormula(text, target, typesetMessages);
    }
    void preCalc() override { ++prepared; }
    // Each call logs its x, so the length of xs counts how many lines were evaluated.
    QString evaluate(double x, int line) override
    {
        xs.push_back(x);
        return results.at(static_cast<std::size_t>(line));
    }
    platform::MessageService &messages() override { return *platform.messages; }

    platform::Script script;
    platform::Platform platform;
    int lastLine = 3;
    std::array<QString, 5> lines{QStringLiteral("x"), QStringLiteral("1/x"), QString(),
                                 QStringLiteral("x-5"), QString()};
    // What the evaluator returns per line: a value, a failure, no expression.
    std::array<QString, 5> results{QStringLiteral("2.5"), QStringLiteral("NA"), QString(),
                                   QStringLiteral("-2.5"), QString()};
    mutable std::vector<QString> typesetTexts;
    bool typesetForReal = false; // the program's typesetter instead of only the log
    const FormulaMessageSink typesetMessages;
    std::vector<double> xs;
    int prepared = 0;
};

// Every line is evaluated once at the typed x, even the empty ones, and preCalc runs once per
// calculation.
TEST_F(EvalFxFixture, EveryLineIsEvaluatedAtTheTypedX)
{
    frmEvalFX dialog(*this);
    QTest::keyClicks(dialog.Text1, QString::fromLatin1(InCurrentLocale("2.50", "2,50")));
    QTest::mouseClick(dialog.Command1, Qt::LeftButton);

    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(xs, std::vector<double>(5, 2.5));
    struct Row {
        const char *labelDot, *labelComma;
        const char *valueDot, *valueComma; // nullptr: the value stays hidden
    };
    const std::array<Row, 5> rows{{
        {"f(2.50) =", "f(2,50) =", "2.5", "2,5"},
        {"f(2.50) =", "f(2,50) =", "NA", "NA"},
        {"f(x) =", "f(x) =", nullptr, nullptr},
        {"f(2.50) =", "f(2,50) =", "-2.5", "-2,5"},
        {"f(x) =", "f(x) =", nullptr, nullptr},
    }};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(dialog.Label2[i]->text(),
                  QString::fromLatin1(InCurrentLocale(rows[i].labelDot, rows[i].labelComma)))
            << i;
        // An "NA" result is still shown; only an empty result leaves the value hidden and the
        // label at "f(x) =".
        if (rows[i].valueDot) {
            EXPECT_FALSE(dialog.Label3[i]->isHidden()) << i;
            EXPECT_EQ(dialog.Label3[i]->text(),
                      QString::fromLatin1(InCurrentLocale(rows[i].valueDot, rows[i].valueComma)));
            // The value follows its label at a small gap.
            EXPECT_EQ(dialog.Label3[i]->x(), dialog.Label2[i]->geometry().right() + 1 + 2);
        } else {
            EXPECT_TRUE(dialog.Label3[i]->isHidden()) << i;
        }
        // The colour is set for hidden values as well.
        EXPECT_EQ(dialog.Label3[i]->palette().color(QPalette::WindowText),
                  colourFromRgbValue(kColours[i]));
    }
}

// The x as typed and the value in the same locale's form (f(x) = 1/x gave "f(2,5) = 0.4").
TEST_F(EvalFxFixture, TheValueIsShownInTheLocaleOfTheTypedX)
{
    struct Row {
        const char *xDot, *xComma;
        const char *evaluator; // the evaluator's own text, always with "."
        const char *labelDot, *labelComma;
        const char *valueDot, *valueComma;
    };
    const std::array<Row, 4> rows{{
        {"2.5", "2,5", "0.4", "f(2.5) =", "f(2,5) =", "0.4", "0,4"},
        {"-0.5", "-0,5", "-2", "f(-0.5) =", "f(-0,5) =", "-2", "-2"},
        {"1E+20", "1E+20", "1.5E-07", "f(1E+20) =", "f(1E+20) =", "1.5E-07", "1,5E-07"},
        {"0", "0", "NA", "f(0) =", "f(0) =", "NA", "NA"},
    }};
    for (const auto &locale : linoveta::test::kBothLocales) {
        const linoveta::test::ScopedLocale scoped(locale);
        // Without the locale, every row would be checked in the wrong form, so the test stops
        // here.
        ASSERT_TRUE(scoped.ok()) << locale.cName;
        for (const auto &row : rows) {
            // Only row 0 is checked, so only its result changes; each row gets a fresh dialog so
            // nothing carries over.
            results[0] = QString::fromLatin1(row.evaluator);
            frmEvalFX dialog(*this);
            dialog.Text1->setText(QString::fromLatin1(locale.comma ? row.xComma : row.xDot));
            QTest::mouseClick(dialog.Command1, Qt::LeftButton);
            // No message means the typed x was accepted as a number.
            ASSERT_TRUE(script.messages.empty()) << locale.qtName << " " << row.xDot;
            EXPECT_EQ(dialog.Label2[0]->text(),
                      QString::fromLatin1(locale.comma ? row.labelComma : row.labelDot));
            EXPECT_EQ(dialog.Label3[0]->text(),
                      QString::fromLatin1(locale.comma ? row.valueComma : row.valueDot))
                << locale.qtName << " " << row.xDot;
        }
    }
}

TEST_F(EvalFxFixture, AnEntryThatIsNoNumberIsRefused)
{
    const std::array<const char *, 4> entries{"", "abc", "2x", "inf"};
    frmEvalFX dialog(*this);
    for (const char *entry : entries) {
        // Cleared per entry, so the size counts the messages for this entry alone.
        script.messages.clear();
        dialog.Text1->setText(QString::fromLatin1(entry));
        QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        ASSERT_EQ(script.messages.size(), 1u) << entry;
        EXPECT_EQ(script.messages[0], QStringLiteral("x must be a number."));
    }
    // A refused entry stops before preCalc and before any value is shown.
    EXPECT_EQ(prepared, 0);
    for (QLabel *value : dialog.Label3)
        EXPECT_TRUE(value->isHidden());
}

TEST_F(EvalFxFixture, EnterCalculatesEscapeCloses)
{
    frmEvalFX dialog(*this);
    dialog.show();
    QTest::keyClicks(dialog.Text1, QStringLiteral("123456789"));
    // Only eight of the nine digits are kept: Text1 holds at most eight characters.
    EXPECT_EQ(dialog.Text1->text(), QStringLiteral("12345678"));
    // Return calculates without closing; Escape then closes as Rejected.
    QTest::keyClick(dialog.Text1, Qt::Key_Return);
    EXPECT_EQ(prepared, 1);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(dialog.Text1, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(EvalFxFixture, SliderShowsTheChosenFormulaAndSkipsEmptyLines)
{
    frmEvalFX dialog(*this);
    ASSERT_EQ(typesetTexts.size(), 1u);
    EXPECT_EQ(typesetTexts[0], QStringLiteral("f(x) = x"));
    EXPECT_EQ(dialog.Slider1->maximum(), 4);
    EXPECT_FALSE(dialog.Slider1->isHidden());
    // The slider is one-based: value 2 shows lines[1].
    dialog.Slider1->setValue(2);
    EXPECT_EQ(typesetTexts.back(), QStringLiteral("f(x) = 1/x"));
    // Value 3 points at lines[2], which is empty, so nothing is typeset and the log stays at two.
    dialog.Slider1->setValue(3); // empty line
    EXPECT_EQ(typesetTexts.size(), 2u);
}

// Line 1 is at the top of the slider: the arrow keys move the way the thumb looks.
TEST_F(EvalFxFixture, SliderKeysMoveTheWayItIsDrawn)
{
    frmEvalFX dialog(*this);
    dialog.show();
    // Down raises the value from 1 to 2.
    QTest::keyClick(dialog.Slider1, Qt::Key_Down);
    EXPECT_EQ(dialog.Slider1->value(), 2);
    EXPECT_EQ(typesetTexts.back(), QStringLiteral("f(x) = 1/x"));
    QTest::keyClick(dialog.Slider1, Qt::Key_Up);
    EXPECT_EQ(dialog.Slider1->value(), 1);
    EXPECT_EQ(typesetTexts.back(), QStringLiteral("f(x) = x"));
}

TEST_F(EvalFxFixture, OneLineHidesTheSliderAndWidensThePicture)
{
    lastLine = 0;
    frmEvalFX dialog(*this);
    EXPECT_TRUE(dialog.Slider1->isHidden());
    EXPECT_EQ(dialog.Picture1->geometry(), QRect(16, 64, 281, 41));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Evaluate f(x)"));
    EXPECT_EQ(dialog.size(), QSize(313, 301));
}

// Pixels of the picture that differ from its background colour.
int inkPixels(const QImage &image, QRgb background)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF);
    return count;
}

// The formula is typeset while the dialog is built, before the widget has been shown or
// resized: it must still be in the picture, at the picture's size, once the dialog is up.
TEST_F(EvalFxFixture, FormulaPictureShowsTheTypesetFormula)
{
    // Real typesetting needs the application fonts registered.
    ASSERT_TRUE(registerApplicationFonts());
    // Both layouts: 0 with the slider hidden and the wider picture, 3 with the slider shown.
    for (int last : {0, 3}) {
        SCOPED_TRACE(last);
        lastLine = last;
        lines[0] = QStringLiteral("x^2^");
        typesetForReal = true;
        frmEvalFX dialog(*this);
        dialog.show();
        QApplication::processEvents();
        const QImage image = dialog.Picture1->surface().image();
        // The image must have been resized to the widget after the early typeset.
        EXPECT_EQ(image.size(), dialog.Picture1->size());
        const QRgb back = colourFromRgbValue(dialog.Picture1->surface().backColor()).rgb();
        EXPECT_GT(inkPixels(image, back), 50);
        // Drawn in line 1's colour.
        const QRgb ink = colourFromRgbValue(kColours[0]).rgb() & 0xFFFFFF;
        bool inLineColour = false;
        for (int y = 0; y < image.height() && !inLineColour; ++y)
            for (int x = 0; x < image.width() && !inLineColour; ++x)
                inLineColour = (image.pixel(x, y) & 0xFFFFFF) == ink;
        EXPECT_TRUE(inLineColour);
        // And what the widget paints is that picture.
        const QImage shown = dialog.Picture1->grab().toImage();
        EXPECT_GT(inkPixels(shown, back), 50);
    }
}

} // namespace
