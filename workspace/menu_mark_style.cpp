/*
 * Replaces the style's check mark on checkable menu items. A non-exclusive item is first drawn by
 * the base style as a plain, uncheckable one, and then, only when it is checked, a tick path is
 * stroked over the check column. Every other element, and exclusive items, go to the base style
 * unchanged. The tick's size and pen width scale with the row height, and its colour follows the
 * item's enabled and selected state.
 */
#include "workspace/menu_mark_style.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace linoveta {

void MenuMarkStyle::drawControl(ControlElement element, const QStyleOption *option,
                                QPainter *painter, const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (element != CE_MenuItem || !item || item->checkType != QStyleOptionMenuItem::NonExclusive) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The item as a plain one (its text keeps the room of the check column), then the mark.
    QStyleOptionMenuItem plain(*item);
    plain.checkType = QStyleOptionMenuItem::NotCheckable;
    plain.checked = false;
    QProxyStyle::drawControl(element, &plain, painter, widget);
    if (!item->checked)
        return;

    const QRect row = item->rect;
    // A 24-pixel row gives unit 1: a 2-pixel pen and a tick 9 pixels wide. The centre sits 4
    // pixels in plus half the icon column, which counts as at least 20 wide, so a row at left 0
    // with icon width 16 puts it at x = 14.
    const double unit = row.height() / 24.0;
    const QPointF centre(row.left() + 4 + std::max(item->maxIconWidth, 20) / 2.0,
                         row.center().y() + 0.5);
    QPainterPath tick;
    tick.moveTo(centre + QPointF(-4.5, 0.0) * unit);
    tick.lineTo(centre + QPointF(-1.5, 3.5) * unit);
    tick.lineTo(centre + QPointF(4.5, -4.0) * unit);
    // A selected row uses HighlightedText so the tick shows on the highlight, and a disabled item
    // takes the Disabled colour group.
    const bool selected = item->state & State_Selected;
    const bool enabled = item->state & State_Enabled;
    const QPalette::ColorGroup group = enabled ? QPalette::Normal : QPalette::Disabled;
    const QColor colour =
        item->palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    // The painter is saved and restored so that the antialiasing and the pen do not carry into
    // later drawing.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(colour, 2.0 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(tick);
    painter->restore();
}

} // namespace linoveta
