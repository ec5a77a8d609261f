/*
 * Writes a colour as the decimal text of its value and reads such text back, returning nothing
 * when it does not parse.
 */
#include "typeset/colour_text.h"

#include "engine/number_text.h"

#include <charconv>

namespace linoveta {

std::string ColourText(RgbValue colour) { return WholeNumberText(colour); }

std::optional<RgbValue> ColourFromText(const std::string &text)
{
    RgbValue value = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Trailing characters such as "12 " leave ptr short of end, and a value too large for RgbValue
    // sets ec, so both are refused.
    if (ec != std::errc() || ptr != end || text.empty())
        return std::nullopt;
    return value;
}

} // namespace linoveta
