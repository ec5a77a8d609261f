// The coordinate list widens and narrows to its longest entry as the redraws change what it
// lists, however the rows change: the width always equals a measure of the rows from scratch.

#include "workspace/coordinate_list.h"

#include <QFont>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace linoveta;

std::vector<CoordinateEntry> Entries(const std::vector<std::string> &texts)
{
    std::vector<CoordinateEntry> entries;
    for (const std::string &text : texts)
        entries.push_back(CoordinateEntry{text, 0xFF});
    return entries;
}

TEST(CoordinateList, WidthFollowsTheLongestEntryThroughEveryChange)
{
    QWidget plot;
    plot.resize(1000, 400);
    CoordinateList list(&plot);

    const std::vector<std::pair<const char *, std::vector<std::string>>> redraws = {
        {"first listing", {"x=-20  y=-20", "x=-19  y=-19"}},
        {"a row's text grows", {"x=-20  y=-20", "x=-19  y=-19.123456789012345"}},
        {"the long text shrinks in place", {"x=-20  y=-20", "x=-19  y=-19"}},
        {"rows are added", {"x=1  y=1", "x=2  y=2", "x=3  y=3.5555555555555"}},
        {"the long row is removed", {"x=1  y=1", "x=2  y=2"}},
        {"the same texts again", {"x=1  y=1", "x=2  y=2"}},
        {"nothing listed", {}},
        {"a long text after none", {"x=-12345.678901  y=98765.4321098765"}},
    };
    for (const auto &[what, texts] : redraws) {
        list.showEntries(Entries(texts));
        EXPECT_EQ(list.width(), std::min(CoordinateListWidth(list), plot.width())) << what;
    }

    // A new font measures every text again.
    QFont larger = list.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    list.setFont(larger);
    list.showEntries(Entries({"x=-12345.678901  y=98765.4321098765"}));
    EXPECT_EQ(list.width(), std::min(CoordinateListWidth(list), plot.width()));
}

} // namespace
