/*
 * Logs each device call a Surface makes as a RecordedCall, converting device points back to scale
 * units with fromDevice and capturing the font and fore colour current at that moment. Text is
 * measured by fixed arithmetic instead of a real font, so every position that depends on text size
 * is exact and repeatable. printLog turns the text, line-end and page entries into strings for
 * comparison; the other kinds appear only in calls().
 */
#include "typeset/recording_surface.h"

namespace linoveta {

RecordingSurface::RecordingSurface(QSizeF sizePixels) : m_size(sizePixels) {}

QSizeF RecordingSurface::deviceTextSize(const QString &text) const
{
    // Example: FontSize 12 and the text "ab" measure 2 * 12 / 2 = 12 pixels wide and 12 * 1.5 = 18
    // high.
    return QSizeF(text.size() * fontSize() / 2.0, fontSize() * 1.5);
}

RecordedCall RecordingSurface::stateCall(RecordedCall::Kind kind, QPointF at) const
{
    RecordedCall call;
    call.kind = kind;
    // The device point is mapped back so the log is in the caller's scale units; callers that have
    // a more exact value overwrite x and y.
    const QPointF user = fromDevice(at);
    call.x = user.x();
    call.y = user.y();
    call.fontSize = fontSize();
    call.fontName = fontName();
    call.bold = fontBold();
    call.colour = foreColor();
    return call;
}

void RecordingSurface::deviceText(QPointF topLeft, const QString &text)
{
    RecordedCall call = stateCall(RecordedCall::Text, topLeft);
    // Log the cursor itself, not the round trip through device pixels.
    call.x = currentX();
    call.y = currentY();
    call.text = text;
    m_calls.push_back(call);
}

void RecordingSurface::deviceLineEnd()
{
    RecordedCall call;
    call.kind = RecordedCall::LineEnd;
    m_calls.push_back(call);
}

void RecordingSurface::deviceLine(QPointF from, QPointF to, RgbValue colour)
{
    RecordedCall call = stateCall(RecordedCall::Line, from);
    const QPointF end = fromDevice(to);
    call.x2 = end.x();
    call.y2 = end.y();
    call.colour = colour;
    m_calls.push_back(call);
}

void RecordingSurface::deviceBox(QPointF a, QPointF b, RgbValue colour, BoxStyle style)
{
    RecordedCall call = stateCall(RecordedCall::Box, a);
    const QPointF end = fromDevice(b);
    call.x2 = end.x();
    call.y2 = end.y();
    call.colour = colour;
    call.boxStyle = style;
    m_calls.push_back(call);
}

void RecordingSurface::deviceEllipse(QPointF centre, double radiusX, double, RgbValue colour)
{
    RecordedCall call = stateCall(RecordedCall::Circle, centre);
    // Only radiusX is kept, converted back along x as Surface::circle measured it; circle passes
    // the same radius for both axes.
    call.x2 = radiusX * unitsPerPixelX();
    call.colour = colour;
    m_calls.push_back(call);
}

void RecordingSurface::deviceClear(RgbValue colour)
{
    // Cls has no position; the default point maps back to the scale's left and top.
    RecordedCall call = stateCall(RecordedCall::Cls, QPointF());
    call.colour = colour;
    m_calls.push_back(call);
}

void RecordingSurface::devicePicture(const QImage &, const QRectF &target)
{
    // Only the target rectangle's corners are logged, in scale units; the picture's pixels are not
    // kept.
    RecordedCall call = stateCall(RecordedCall::Picture, target.topLeft());
    const QPointF end = fromDevice(target.bottomRight());
    call.x2 = end.x();
    call.y2 = end.y();
    m_calls.push_back(call);
}

bool RecordingSurface::deviceFloodFill(QPointF seed, RgbValue areaColour)
{
    RecordedCall call = stateCall(RecordedCall::FloodFill, seed);
    call.colour = areaColour;
    m_calls.push_back(call);
    // Reporting success lets callers go on as if the area had been filled.
    return true;
}

void RecordingSurface::newPage()
{
    // The count starts at one, so the first newPage makes two.
    ++m_pages;
    RecordedCall call;
    call.kind = RecordedCall::NewPage;
    m_calls.push_back(call);
}

void RecordingSurface::endDoc()
{
    RecordedCall call;
    call.kind = RecordedCall::EndDoc;
    m_calls.push_back(call);
}

QStringList RecordingSurface::printLog() const
{
    QStringList log;
    for (const RecordedCall &call : m_calls) {
        switch (call.kind) {
        case RecordedCall::Text:
            // Numbers print with up to ten significant digits, so 12 and 11.5 appear without
            // trailing zeros; the colour prints as the integer RgbValue.
            log << QStringLiteral("'%1' %2,%3 %4 %5")
                       .arg(call.text)
                       .arg(call.x, 0, 'g', 10)
                       .arg(call.y, 0, 'g', 10)
                       .arg(call.fontSize, 0, 'g', 10)
                       .arg(call.colour);
            break;
        case RecordedCall::LineEnd: log << QStringLiteral("end"); break;
        case RecordedCall::NewPage: log << QStringLiteral("page"); break;
        // Lines, boxes, circles, clears, pictures, fills and document ends are left out of the
        // printed log.
        default: break;
        }
    }
    return log;
}

} // namespace linoveta
