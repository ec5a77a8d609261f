/*
 * Implements point-series mode. Every entry is checked for being a number, for room in the list
 * and for overflow before it reaches the regression fit. The PointList is kept 1-indexed and in
 * step with the fit's XYCount. Refit copies the valid entries out, changes the degree, then
 * re-adds them in order. Drawing samples the fitted curve as joined segments, then circles each
 * stored point.
 */
#include "graph/point_series.h"

#include "engine/rounding.h"

#include <cmath>

namespace linoveta {

namespace {

// The highest polynomial order the trend list offers.
constexpr int kHighestOrder = 10;

} // namespace

QString PointEntryMessage(PointEntry result)
{
    switch (result) {
    case PointEntry::Added: return {};
    case PointEntry::NotNumbers: return QString::fromLatin1(kPointsNotNumbersMessage);
    case PointEntry::ListFull: return QString::fromLatin1(kPointListFullMessage);
    case PointEntry::TooLarge: return QString::fromLatin1(kPointTooLargeMessage);
    }
    return {};
}

bool PointFitsEveryOrder(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    // Uses the full capacity, not the current count, so a point accepted now stays safe however
    // many points later join it.
    const double count = PointList::kCapacity;
    const double ax = std::fabs(x), ay = std::fabs(y);
    double p = 1;
    // p runs through |x|^0 to |x|^20, checking |x|^k * 500 for every k and |x|^k * |y| * 500 up to
    // k = 10. With x = 1e16, p reaches 1e320 at k = 20, which is infinite, so the point is
    // refused.
    for (int k = 0; k <= 2 * kHighestOrder; ++k) {
        if (!std::isfinite(p * count))
            return false;
        if (k <= kHighestOrder && !std::isfinite(p * ay * count))
            return false;
        p *= ax;
    }
    return true;
}

PointEntry AddPoint(RegressionObject &fit, PointList &points, double x, double y)
{
    // Fullness is checked first, so a full list reports ListFull even when the point is also too
    // large.
    if (fit.XYCount() >= PointList::kCapacity)
        return PointEntry::ListFull;
    if (!PointFitsEveryOrder(x, y))
        return PointEntry::TooLarge;
    try {
        fit.XYAdd(x, y);
    } catch (const RegressionError &) {
        return PointEntry::TooLarge;
    }
    // XYAdd has already counted the new point, so XYCount is its 1-based slot. When XYAdd throws,
    // nothing is stored and the list stays equal to the fit.
    points(fit.XYCount()) = {x, y};
    return PointEntry::Added;
}

PointEntry AddTypedPoint(RegressionObject &fit, PointList &points, const QString &xText,
                         const QString &yText, const QLocale &locale)
{
    const std::optional<double> x = ParseLocaleNumber(xText, locale);
    const std::optional<double> y = ParseLocaleNumber(yText, locale);
    if (!x || !y)
        return PointEntry::NotNumbers;
    return AddPoint(fit, points, *x, *y);
}

PointEntry AddClickedPoint(RegressionObject &fit, PointList &points, float x, float y)
{
    return AddPoint(fit, points, Round(x, 0), Round(y, 0));
}

int TrendDegree(bool linear, const QString &orderText)
{
    if (linear)
        return 1;
    bool ok = false;
    const int order = orderText.trimmed().toInt(&ok);
    // Text that is not a whole number falls back to order 2.
    return ok ? order : 2;
}

void Refit(RegressionObject &fit, PointList &points, int degree)
{
    // The valid entries are copied before Degree empties the fit, since XYCount would read 0
    // afterwards.
    const int count = fit.XYCount();
    std::vector<PointXY> kept;
    kept.reserve(static_cast<std::size_t>(count));
    for (int j = 1; j <= count; ++j)
        kept.push_back(points(j));
    fit.Degree(degree);
    // Every stored point passed the entry check for the highest order, so none is refused here.
    for (const PointXY &p : kept) {
        fit.XYAdd(p.X, p.Y);
        points(fit.XYCount()) = p;
    }
}

void DrawPointSeriesOn(Surface &surface, RegressionObject &fit, const PointList &points,
                       const PlotSpan &span, const PointSeriesStyle &style)
{
    const int count = fit.XYCount();
    if (count == 0)
        return;

    // The surface takes single precision, as the old drawing calls did.
    const auto drawable = [](double v) { return std::isfinite(static_cast<float>(v)); };
    surface.setDrawWidth(style.drawWidth);
    // When the start value cannot be drawn, the first segment starts from wherever the surface's
    // current point already was.
    const double startY = fit.RegVal(span.scaleLeft);
    if (drawable(startY)) {
        surface.setCurrentX(static_cast<float>(span.scaleLeft));
        surface.setCurrentY(static_cast<float>(startY));
    }
    for (double x = span.xMin; x <= span.xMax; x += span.xStep) {
        const double y = fit.RegVal(x);
        if (drawable(x) && drawable(y))
            surface.line(surface.currentX(), surface.currentY(), static_cast<float>(x),
                         static_cast<float>(y), style.lineColour);
        if (!(span.xStep > 0) || x + span.xStep == x)
            break; // a step that cannot move x would never end the loop
    }

    surface.setFillColor(style.pointColour);
    surface.setFillStyle(style.fillStyle);
    for (int i = 1; i <= count; ++i) {
        const PointXY &p = points(i);
        if (drawable(p.X) && drawable(p.Y))
            surface.circle(static_cast<float>(p.X), static_cast<float>(p.Y), 0.2f,
                           style.pointColour);
    }
}

} // namespace linoveta
