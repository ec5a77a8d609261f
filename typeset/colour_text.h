#pragma once

#include "typeset/surface.h"

#include <optional>
#include <string>

namespace linoveta {

// Colours kept as text (the graph window's settings, documents, the printed formulas' colour)
// are the decimal text of the RGB value. One writer and one reader, so a colour read back is
// the colour written.
std::string ColourText(RgbValue colour);
// Nothing for a text that is not a whole number in that form (a "+" or a blank included).
std::optional<RgbValue> ColourFromText(const std::string &text);

} // namespace linoveta
