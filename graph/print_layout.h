#pragma once
// The print-out: one landscape page of 800 x 600 units with two heading lines, the typeset
// formulas in their curve colours (or the regression equation in black) and the plot picture
// below them.

#include "typeset/formula_typesetter.h"
#include "typeset/surface.h"

#include <QImage>
#include <QString>

#include <array>

namespace linoveta {

// What the page shows, taken from the window at the moment OK is pressed.
struct PrintPage {
    QString heading1;
    QString heading2;
    bool pointSeriesMode = false;
    std::array<QString, 5> displayTexts; // the display text of each formula line
    std::array<RgbValue, 5> colours{};   // the curve colour of each line
    QString regressionEquation;          // display mark-up, used in point-series mode
    QImage plot;                         // the persistent picture of the plot surface
    QString documentName;                // the document loaded or saved last; empty if none
};

// Draws the page on `printer` and ends the document, which sends exactly this one page. The
// plot picture is shown whole with its labels: at its own size where the room below the text
// allows, scaled down in proportion where at least half of it fits, and otherwise at its own
// size on the next page. A formula that cannot be typeset is reported to `messages`.
void PrintTheGraph(Surface &printer, const PrintPage &page, const FormulaMessageSink &messages);

} // namespace linoveta
