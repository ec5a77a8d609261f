/*
 * Checks that ColourText writes an RgbValue as its plain signed decimal and that ColourFromText
 * reads exactly that form back across the whole int64 range. Any other text, including signs,
 * spaces, other bases, exponents, separators or values past the range, reads as nothing.
 */
#include "typeset/colour_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

using linoveta::ColourFromText;
using linoveta::ColourText;
using linoveta::RgbValue;

namespace {

TEST(ColourText, WritesTheDecimalValueAndReadsItBack)
{
    struct Row {
        RgbValue colour;
        const char *text;
    };
    // The int64 extremes show that the text round-trips the full signed range, not just 24-bit
    // colours.
    const std::array<Row, 7> rows{{
        {0, "0"},
        {255, "255"},
        {0x0080FF, "33023"},    // orange, red in the low byte
        {0xFFFFFE, "16777214"}, // the near white that walls in a white fill
        {0xFFFFFF, "16777215"},
        {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
    }};
    for (const Row &row : rows) {
        EXPECT_EQ(ColourText(row.colour), row.text);
        EXPECT_EQ(ColourFromText(row.text), std::optional<RgbValue>(row.colour)) << row.text;
    }
}

TEST(ColourText, ReadsNothingFromATextThatIsNotAWholeNumber)
{
    // The last text is one past the int64 maximum, so overflow reads as nothing rather than
    // wrapping.
    for (const char *text : {"", " 255", "255 ", "+255", "2 55", "0x10", "1e3", "255.0", "1,000",
                             "12a", "-", "9223372036854775808"})
        EXPECT_EQ(ColourFromText(text), std::nullopt) << '"' << text << '"';
    EXPECT_EQ(ColourFromText("00255"), std::optional<RgbValue>(255)); // leading zeros are digits
}

} // namespace
