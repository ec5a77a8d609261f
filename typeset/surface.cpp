/*
 * Holds the drawing state that every surface shares (scale, cursor, font, colours, fill style and
 * pen width) and turns drawing calls in scale units into device calls in pixels. Each drawing
 * method maps its points with toDevice and makes the device call only if the mapped values pass
 * mappable. Most of them then move the cursor whether or not anything was drawn. Subclasses supply
 * the device size, resolution and text measurement, which the scale reads on every conversion, so
 * a device that changes size changes the mapping at once. Free helpers convert RgbValue colours
 * and fill styles and clip segments to a rectangle.
 */
#include "typeset/surface.h"

#include <algorithm>
#include <cmath>

namespace linoveta {

QColor colourFromRgbValue(RgbValue value)
{
    // RgbValue keeps red in the low byte, green in the next and blue in the third, so 0x0000FF is
    // pure red and 0xFF0000 pure blue.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

RgbValue rgbValueFromColour(const QColor &colour)
{
    return rgbValue(colour.red(), colour.green(), colour.blue());
}

Qt::BrushStyle fillBrushStyle(int fillStyle)
{
    switch (fillStyle) {
    case FillSolid: return Qt::SolidPattern;
    case FillHorizontal: return Qt::HorPattern;
    case FillVertical: return Qt::VerPattern;
    case FillUpwardDiagonal: return Qt::BDiagPattern;
    case FillDownwardDiagonal: return Qt::FDiagPattern;
    case FillCross: return Qt::CrossPattern;
    case FillDiagonalCross: return Qt::DiagCrossPattern;
    // Any other value gives no brush, so shapes are outlined only.
    default: return Qt::NoBrush;
    }
}

// Cuts the segment to the rectangle in place, keeping its direction, and returns false when no
// part of it lies inside.
bool clipSegment(double &x1, double &y1, double &x2, double &y2, double xMin, double xMax,
                 double yMin, double yMax)
{
    // Both ends inside (most segments of a curve): nothing to cut, and no divisions.
    if (x1 >= xMin && x1 <= xMax && x2 >= xMin && x2 <= xMax && y1 >= yMin && y1 <= yMax &&
        y2 >= yMin && y2 <= yMax)
        return true;
    const double dx = x2 - x1, dy = y2 - y1;
    double t0 = 0, t1 = 1;
    // Each pair (p, q) is one edge, and the point at parameter t is inside it while p * t <= q; p
    // < 0 means the segment enters there, which raises t0, and p > 0 means it leaves, which lowers
    // t1. Example: x from -10 to 10 with xMin 0 gives p = -20 and q = -10, so t = 0.5 and the
    // start moves to x = 0.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - xMin, xMax - x1, y1 - yMin, yMax - y1};
    for (int i = 0; i < 4; ++i) {
        // The segment is parallel to this edge: wholly outside it when q < 0, otherwise this edge
        // cuts nothing.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // Both new ends are computed from the unclipped start and direction.
    const double ox = x1, oy = y1;
    if (t1 < 1) {
        x2 = ox + t1 * dx;
        y2 = oy + t1 * dy;
    }
    if (t0 > 0) {
        x1 = ox + t0 * dx;
        y1 = oy + t0 * dy;
    }
    return true;
}

Surface::Surface() : m_fontName(QStringLiteral("MS Sans Serif")) {}

Surface::~Surface() = default;

void Surface::setScaleMode(ScaleMode mode)
{
    if (mode == ScaleMode::User) {
        // Freeze the current scale as a user scale.
        setScale(scaleLeft(), scaleTop(), scaleWidth(), scaleHeight());
        return;
    }
    // Any mode other than User reads left and top as 0 and the extents from the device; the stored
    // user values stay for a later user scale.
    m_scaleMode = mode;
}

void Surface::setScale(double left, double top, double width, double height)
{
    m_scaleMode = ScaleMode::User;
    m_userLeft = left;
    m_userTop = top;
    // A zero extent cannot map; keep the old one rather than divide by zero.
    if (width != 0)
        m_userWidth = width;
    if (height != 0)
        m_userHeight = height;
}

// Each setter reads the other three through the current mode, so changing one edge in Twips or
// Points turns the rest, at their present values, into a user scale.
void Surface::setScaleLeft(double left) { setScale(left, scaleTop(), scaleWidth(), scaleHeight()); }
void Surface::setScaleTop(double top) { setScale(scaleLeft(), top, scaleWidth(), scaleHeight()); }
void Surface::setScaleWidth(double width)
{
    setScale(scaleLeft(), scaleTop(), width, scaleHeight());
}
void Surface::setScaleHeight(double height)
{
    setScale(scaleLeft(), scaleTop(), scaleWidth(), height);
}

double Surface::scaleLeft() const { return m_scaleMode == ScaleMode::User ? m_userLeft : 0.0; }
double Surface::scaleTop() const { return m_scaleMode == ScaleMode::User ? m_userTop : 0.0; }

static double unitsPerPixel(ScaleMode mode, double pixelsPerTwip)
{
    switch (mode) {
    // Example: a 96 dpi device has 96 / 1440 = 1/15 pixel per twip, so one pixel is 15 twips.
    case ScaleMode::Twips: return 1.0 / pixelsPerTwip;
    case ScaleMode::Points: return 1.0 / (pixelsPerTwip * kTwipsPerPoint);
    // Any other mode counts one unit per device pixel.
    default: return 1.0;
    }
}

double Surface::scaleWidth() const
{
    if (m_scaleMode == ScaleMode::User)
        return m_userWidth;
    // Outside User the extent follows the device size, so it changes when the device does.
    return deviceSize().width() * unitsPerPixel(m_scaleMode, devicePixelsPerTwip());
}

double Surface::scaleHeight() const
{
    if (m_scaleMode == ScaleMode::User)
        return m_userHeight;
    return deviceSize().height() * unitsPerPixel(m_scaleMode, devicePixelsPerTwip());
}

double Surface::widthTwips() const { return deviceSize().width() / devicePixelsPerTwip(); }
double Surface::heightTwips() const { return deviceSize().height() / devicePixelsPerTwip(); }

double Surface::unitsPerPixelX() const
{
    const double w = deviceSize().width();
    if (m_scaleMode != ScaleMode::User)
        return unitsPerPixel(m_scaleMode, devicePixelsPerTwip());
    // A device with no width yet maps one unit per pixel instead of dividing by zero. Example: 800
    // units over a 3200-pixel-wide page give 0.25 units per pixel.
    return w > 0 ? m_userWidth / w : 1.0;
}

double Surface::unitsPerPixelY() const
{
    const double h = deviceSize().height();
    if (m_scaleMode != ScaleMode::User)
        return unitsPerPixel(m_scaleMode, devicePixelsPerTwip());
    return h > 0 ? m_userHeight / h : 1.0;
}

// Example: with left 0 and 0.25 units per pixel, x = 100 maps to pixel 400.
double Surface::toDeviceX(double x) const { return (x - scaleLeft()) / unitsPerPixelX(); }
double Surface::toDeviceY(double y) const { return (y - scaleTop()) / unitsPerPixelY(); }
QPointF Surface::toDevice(double x, double y) const { return QPointF(toDeviceX(x), toDeviceY(y)); }

QPointF Surface::fromDevice(QPointF pixel) const
{
    return QPointF(scaleLeft() + pixel.x() * unitsPerPixelX(),
                   scaleTop() + pixel.y() * unitsPerPixelY());
}

void Surface::print(const QString &text)
{
    // The cursor is the text's top-left corner.
    const QPointF at = toDevice(m_currentX, m_currentY);
    if (!text.isEmpty() && mappable(at))
        deviceText(at, text);
    // The cursor advances by the measured width whether or not the text was drawn.
    m_currentX += textWidth(text);
}

void Surface::printLine(const QString &text)
{
    print(text);
    deviceLineEnd();
    // The cursor returns to the scale's left edge, not to where the line began, and moves down by
    // the height of the text just printed.
    m_currentX = scaleLeft();
    m_currentY += textHeight(text);
}

double Surface::textWidth(const QString &text) const
{
    return deviceTextSize(text).width() * unitsPerPixelX();
}

double Surface::textHeight(const QString &text) const
{
    return deviceTextSize(text).height() * unitsPerPixelY();
}

void Surface::setFontName(const QString &name)
{
    m_fontName = name;
    fontChanged();
}

void Surface::setFontSize(double points)
{
    // A non-positive or non-finite size is ignored, yet fontChanged still runs.
    if (points > 0 && std::isfinite(points))
        m_fontSize = points;
    fontChanged();
}

void Surface::setFontBold(bool bold)
{
    m_fontBold = bold;
    fontChanged();
}

void Surface::setFillStyle(int style)
{
    // A style outside the known range leaves the previous one in place.
    if (style >= FillSolid && style <= FillDiagonalCross)
        m_fillStyle = style;
}

// Widths below one become one.
void Surface::setDrawWidth(int pixels) { m_drawWidth = pixels < 1 ? 1 : pixels; }

void Surface::line(double x1, double y1, double x2, double y2)
{
    line(x1, y1, x2, y2, m_foreColor);
}

void Surface::line(double x1, double y1, double x2, double y2, RgbValue colour)
{
    const QPointF a = toDevice(x1, y1), b = toDevice(x2, y2);
    if (mappable(a) && mappable(b))
        deviceLine(a, b, colour);
    m_currentX = x2;
    m_currentY = y2;
}

void Surface::lines(const QLineF *segments, std::size_t count)
{
    if (count == 0)
        return;
    // The same arithmetic as toDeviceX/Y, with the scale read once.
    const double left = scaleLeft(), top = scaleTop();
    const double perPixelX = unitsPerPixelX(), perPixelY = unitsPerPixelY();
    m_mappedLines.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const QLineF &s = segments[i];
        const QPointF a((s.x1() - left) / perPixelX, (s.y1() - top) / perPixelY);
        const QPointF b((s.x2() - left) / perPixelX, (s.y2() - top) / perPixelY);
        // A segment is dropped only when one of its ends fails mappable; the rest still go out in
        // one deviceLines call.
        if (mappable(a) && mappable(b))
            m_mappedLines.emplace_back(a, b);
    }
    if (!m_mappedLines.empty())
        deviceLines(m_mappedLines.data(), m_mappedLines.size(), m_foreColor);
    // The cursor moves to the last segment's end in scale units, even when that segment was not
    // drawn.
    m_currentX = segments[count - 1].x2();
    m_currentY = segments[count - 1].y2();
}

void Surface::deviceLines(const QLineF *lines, std::size_t count, RgbValue colour)
{
    // By default each line goes out on its own; a device can override this to draw them together.
    for (std::size_t i = 0; i < count; ++i)
        deviceLine(lines[i].p1(), lines[i].p2(), colour);
}

void Surface::box(double x1, double y1, double x2, double y2, BoxStyle style)
{
    box(x1, y1, x2, y2, m_foreColor, style);
}

void Surface::box(double x1, double y1, double x2, double y2, RgbValue colour, BoxStyle style)
{
    const QPointF a = toDevice(x1, y1), b = toDevice(x2, y2);
    if (mappable(a) && mappable(b))
        deviceBox(a, b, colour, style);
    m_currentX = x2;
    m_currentY = y2;
}

void Surface::circle(double x, double y, double radius) { circle(x, y, radius, m_foreColor); }

void Surface::circle(double x, double y, double radius, RgbValue colour)
{
    const QPointF c = toDevice(x, y);
    // The radius is measured along x; a round circle stays round under an uneven scale.
    const double r = std::fabs(radius / unitsPerPixelX());
    // The radius is checked as a point too, so a radius that mappable would reject as a coordinate
    // draws nothing.
    if (mappable(c) && mappable(QPointF(r, r)))
        deviceEllipse(c, r, r, colour);
    m_currentX = x;
    m_currentY = y;
}

void Surface::cls()
{
    // Clearing always uses BackColor and puts the cursor at 0, 0, not at the scale's left and top.
    deviceClear(m_backColor);
    m_currentX = 0;
    m_currentY = 0;
}

void Surface::paintPicture(const QImage &picture, double x, double y, double width, double height)
{
    // Both corners are mapped, so a negative width or height swaps them and normalized puts them
    // back in order; the cursor does not move.
    const QPointF a = toDevice(x, y), b = toDevice(x + width, y + height);
    if (!picture.isNull() && mappable(a) && mappable(b))
        devicePicture(picture, QRectF(a, b).normalized());
}

// The base surface keeps no picture, so saving fails.
bool Surface::savePicture(const QString &) const { return false; }

bool Surface::floodFill(double x, double y, RgbValue areaColour)
{
    const QPointF seed = toDevice(x, y);
    // The fill runs only from a mappable seed, the result is whatever the device reports, and the
    // cursor stays where it was.
    return mappable(seed) && deviceFloodFill(seed, areaColour);
}

} // namespace linoveta
