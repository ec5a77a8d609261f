#pragma once
// ListView1: the list of plotted coordinates that sits on the plot, each entry in its curve's
// colour, as wide as its longest entry.

#include "graph/plotter.h"

#include <QTreeWidget>

#include <vector>

namespace linoveta {

// The width that shows the coordinate list's header and every entry whole, with room for its
// frame and a vertical scroll bar.
int CoordinateListWidth(const QTreeWidget &list);

class CoordinateList : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CoordinateList(QWidget *plot);

    // Lists the entries and widens or narrows to the longest, never past the plot. True when
    // the width changed, so the list must be placed again.
    bool showEntries(const std::vector<CoordinateEntry> &entries);

protected:
    void changeEvent(QEvent *event) override;

private:
    // The measured width of each row's text, in the list's font.
    std::vector<qreal> m_textWidths;
};

} // namespace linoveta
