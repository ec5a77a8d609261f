#include "workspace/coordinate_list.h"

#include "typeset/surface.h"
#include "workspace/fixed_layout_look.h"

#include <QEvent>
#include <QHeaderView>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace linoveta {

namespace {

// The list's width for a widest entry text of `text` pixels.
int ListWidthForText(const QTreeWidget &list, qreal text)
{
    const QStyle *style = list.style();
    // An item view keeps the focus frame's margin and one pixel on either side of a text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    // The view cuts a text whose laid-out width, a fraction of a pixel, exceeds the room.
    const int column =
        std::max(static_cast<int>(std::ceil(text)) + 2 * margin, list.header()->sectionSizeHint(0));
    return column + style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list) +
        2 * list.frameWidth();
}

} // namespace

int CoordinateListWidth(const QTreeWidget &list)
{
    const QFontMetricsF metrics(list.font());
    qreal text = 0;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        text = std::max(text, metrics.horizontalAdvance(list.topLevelItem(i)->text(0)));
    return ListWidthForText(list, text);
}

CoordinateList::CoordinateList(QWidget *plot) : QTreeWidget(plot)
{
    setHeaderLabels({QStringLiteral("Coordinates:")});
    setRootIsDecorated(false);
    // Its entries are in the curves' colours, so it keeps the plot's white behind them.
    FixBoxColours(*this, 0xFFFFFF, 0);
    // Its one column fills the list as it widens and narrows; a wider default would outlast
    // the stretch and scroll the list sideways.
    header()->resizeSection(0, header()->minimumSectionSize());
    resize(CoordinateListWidth(*this), height());
    hide();
}

bool CoordinateList::showEntries(const std::vector<CoordinateEntry> &entries)
{
    // Most redraws list the same points again: the rows there are get the new texts (a row
    // whose text and colour stay is left alone), only the difference is added or removed.
    const int wanted = static_cast<int>(entries.size());
    const QFontMetricsF metrics(font());
    setUpdatesEnabled(false);
    while (topLevelItemCount() > wanted)
        delete takeTopLevelItem(topLevelItemCount() - 1);
    const int kept = topLevelItemCount();
    m_textWidths.resize(static_cast<std::size_t>(kept));
    for (int i = 0; i < kept; ++i) {
        QTreeWidgetItem *item = topLevelItem(i);
        const CoordinateEntry &entry = entries[static_cast<std::size_t>(i)];
        const QString text = QString::fromStdString(entry.text);
        if (item->text(0) != text) {
            item->setText(0, text);
            m_textWidths[static_cast<std::size_t>(i)] = metrics.horizontalAdvance(text);
        }
        const QBrush colour(colourFromRgbValue(entry.colour));
        if (item->foreground(0) != colour)
            item->setForeground(0, colour);
    }
    QList<QTreeWidgetItem *> items;
    items.reserve(wanted - kept);
    for (int i = kept; i < wanted; ++i) {
        const CoordinateEntry &entry = entries[static_cast<std::size_t>(i)];
        const QString text = QString::fromStdString(entry.text);
        auto *item = new QTreeWidgetItem({text});
        m_textWidths.push_back(metrics.horizontalAdvance(text));
        item->setForeground(0, colourFromRgbValue(entry.colour));
        items.append(item);
    }
    addTopLevelItems(items);
    // Each text was measured when it was set; a redraw that lists the same texts measures none.
    const qreal widest =
        m_textWidths.empty() ? 0 : *std::max_element(m_textWidths.begin(), m_textWidths.end());
    const int fitted = std::min(ListWidthForText(*this, widest), parentWidget()->width());
    const bool widthChanged = fitted != width();
    if (widthChanged)
        resize(fitted, height());
    setUpdatesEnabled(true);
    return widthChanged;
}

void CoordinateList::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        const QFontMetricsF metrics(font());
        m_textWidths.clear();
        for (int i = 0; i < topLevelItemCount(); ++i)
            m_textWidths.push_back(metrics.horizontalAdvance(topLevelItem(i)->text(0)));
    }
    QTreeWidget::changeEvent(event);
}

} // namespace linoveta
