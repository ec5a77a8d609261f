/*
 * Tests the locale-aware number helpers: turning a double into text with the locale's decimal
 * separator, reading such text back, and deciding whether a text counts as a number in a locale.
 * The first test runs under each of kBothLocales through ScopedLocale, which also sets the C
 * library's locale, and checks the exact text for each value. The second formats values under four
 * locales and parses each text back. The third checks which texts are accepted under a dot locale
 * and a comma locale, and that the parse accepts the same texts.
 */
#include "graph/locale_numbers.h"

#include "engine/number_text.h"
#include "support/scoped_locale.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

using linoveta::IsLocaleNumeric;
using linoveta::LocaleForm;
using linoveta::LocaleNumberText;
using linoveta::ParseLocaleNumber;
using linoveta::test::kBothLocales;
using linoveta::test::ScopedLocale;

namespace {

TEST(LocaleNumbersTest, TextUsesTheLocalesSeparatorAndNothingElseOfTheCLibrary)
{
    struct Row {
        double value;
        const char *dot, *comma;
    };
    // The rows fix the text rules: at most 15 significant digits (-123456.789012345678 shows as
    // -123456.789012346), 0.1 + 0.2 shows as 0.3, -0 loses its sign, exponents use an uppercase E
    // with a sign, and infinity becomes NA.
    const std::array<Row, 9> rows{{
        {1.5, "1.5", "1,5"},
        {-0.0, "0", "0"},
        {-3, "-3", "-3"},
        {0.1 + 0.2, "0.3", "0,3"},
        {10.1, "10.1", "10,1"},
        {1e20, "1E+20", "1E+20"},
        {1.5e-11, "1.5E-11", "1,5E-11"},
        {-123456.789012345678, "-123456.789012346", "-123456,789012346"},
        {std::numeric_limits<double>::infinity(), "NA", "NA"},
    }};
    // Under each locale as the program runs in it: the C library's locale set as well.
    for (const auto &locale : kBothLocales) {
        const ScopedLocale scoped(locale);
        // Stops here if the locale cannot be set, since none of the expected texts would hold.
        ASSERT_TRUE(scoped.ok()) << locale.cName;
        for (const auto &row : rows) {
            const char *expected = locale.comma ? row.comma : row.dot;
            EXPECT_EQ(LocaleNumberText(row.value).toStdString(), expected)
                << locale.qtName << " " << row.dot;
        }
        // The evaluator's texts without a decimal point pass unchanged.
        EXPECT_EQ(LocaleForm("NA"), QStringLiteral("NA"));
        EXPECT_EQ(LocaleForm(""), QString());
    }
}

TEST(LocaleNumbersTest, TheParseReadsEveryTextOfItsLocaleBackAsTheNumberItShows)
{
    const std::array<double, 12> values{0.1,     -0.5,  2.5,       10.1,      1.0 / 3.0,  1e20,
                                        1.5e-11, -7e-5, 123456789, 0.1 + 0.2, 9.99995e14, 1e-300};
    const std::array<QLocale, 4> locales{QLocale::c(), QLocale(QStringLiteral("en_US")),
                                         QLocale(QStringLiteral("de_DE")),
                                         QLocale(QStringLiteral("fr_FR"))};
    for (const QLocale &locale : locales) {
        for (const double v : values) {
            const QString text = LocaleNumberText(v, locale);
            const auto back = ParseLocaleNumber(text, locale);
            ASSERT_TRUE(back.has_value())
                << locale.name().toStdString() << " " << text.toStdString();
            // The parsed value is compared with NumberTextValue(v) rather than v, because the text
            // keeps only the shown digits. For example, 1.0 / 3.0 reads back as its 15-digit form.
            EXPECT_EQ(*back, linoveta::NumberTextValue(v)) << text.toStdString();
        }
    }
}

TEST(LocaleNumbersTest, TheNumericTestFollowsTheLocale)
{
    struct Row {
        const char *text;
        bool dotLocale, commaLocale;
    };
    // "1E+20" has no separator, so both locales accept it. Surrounding spaces are allowed, while
    // nan, inf, hex and 1e400, which overflows a double, are all rejected.
    const std::array<Row, 14> rows{{
        {"0.1", true, false},
        {"0,1", false, true},
        {"-5", true, true},
        {" 2 ", true, true},
        {"1E+20", true, true},
        {"1.5E-11", true, false},
        {"1,5E-11", false, true},
        {"", false, false},
        {"-", false, false},
        {"1x", false, false},
        {"nan", false, false},
        {"inf", false, false},
        {"1e400", false, false},
        {"0x10", false, false},
    }};
    const QLocale dot(QStringLiteral("en_US"));
    const QLocale comma(QStringLiteral("de_DE"));
    for (const auto &row : rows) {
        const QString text = QString::fromLatin1(row.text);
        EXPECT_EQ(IsLocaleNumeric(text, dot), row.dotLocale) << '"' << row.text << '"';
        EXPECT_EQ(IsLocaleNumeric(text, comma), row.commaLocale) << '"' << row.text << '"';
        // An accepted text is read by the same rule.
        EXPECT_EQ(ParseLocaleNumber(text, comma).has_value(), row.commaLocale) << row.text;
    }
    // Under de_DE the comma is the decimal point, so this text reads as -100.625 and not as a
    // grouped thousand.
    EXPECT_EQ(ParseLocaleNumber(QStringLiteral("-100,625"), comma), -100.625);
    EXPECT_EQ(ParseLocaleNumber(QStringLiteral("0.5"), dot), 0.5);
}

} // namespace
