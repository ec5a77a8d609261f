/*
 * Implements the window arithmetic behind the graph commands. Zooms and pans move all four limits
 * together, and the drag zoom snaps its rectangle to whole units. Auto-fit drives a host through
 * redraw and zoom-out rounds until a drawn curve sets GraphVisible.
 */
#include "graph/graph_window.h"

#include "engine/rounding.h"
#include "graph/locale_numbers.h"

#include <cmath>

namespace linoveta {

bool GraphWindow::ZoomIn()
{
    // The negated comparison also refuses a NaN sum. Example: -1..1 sums to 2 and still halves to
    // -0.5..0.5, but -0.9..0.9 sums to 1.8 and stops.
    if (!(std::fabs(XMin) + std::fabs(XMax) >= kZoomInLimit))
        return false;
    XMin /= 2;
    YMin /= 2;
    XMax /= 2;
    YMax /= 2;
    return true;
}

bool GraphWindow::ZoomOut()
{
    if (!(std::fabs(XMin) + std::fabs(XMax) <= kZoomOutLimit))
        return false;
    XMin *= 2;
    YMin *= 2;
    XMax *= 2;
    YMax *= 2;
    return true;
}

void GraphWindow::Reset()
{
    XMin = -kStartLimit;
    XMax = kStartLimit;
    YMin = -kStartLimit;
    YMax = kStartLimit;
    UserWindow = false;
}

bool GraphWindow::Pan(int keyCode)
{
    double dx = 0, dy = 0;
    switch (keyCode) {
    case kKeyUp: dy = 1; break;
    case kKeyDown: dy = -1; break;
    case kKeyLeft: dx = -1; break;
    case kKeyRight: dx = 1; break;
    case kKeyPageUp: dy = 10; break;
    case kKeyPageDown: dy = -10; break;
    case kKeyHome: dx = -10; break;
    case kKeyEnd: dx = 10; break;
    default: return false;
    }
    XMin += dx;
    XMax += dx;
    YMin += dy;
    YMax += dy;
    return true;
}

double GraphWindow::SamplingStep(double xMin, double xMax, double pixelWidth)
{
    // Example: -20..20 on 400 pixels gives (20 + 20) / 2 / 400 = 0.05, the default XStep.
    return ((std::fabs(xMax) + std::fabs(xMin)) / 2) / pixelWidth;
}

bool GraphWindow::InstallFirstPlotColours()
{
    // A non-empty CurveColor means a plot already ran, so the current colours are kept.
    if (!CurveColor.empty())
        return false;
    GridColor = "16766596";  // &HFFD684, light blue
    ShadeColor = "14737632"; // &HE0E0E0, light grey
    ShadeFillStyle = 0;
    return true;
}

void DragZoom::Start(float x, float y)
{
    DragActive = true;
    DragStartX = DragEndX = x;
    DragStartY = DragEndY = y;
}

void DragZoom::Move(float x, float y)
{
    DragEndX = x;
    DragEndY = y;
}

bool DragZoom::Finish(GraphWindow &window)
{
    if (!DragActive)
        return false;
    DragActive = false;
    const double rx1 = Round(DragStartX, 0);
    const double rx2 = Round(DragEndX, 0);
    const double ry1 = Round(DragStartY, 0);
    const double ry2 = Round(DragEndY, 0);
    // Both rounded spans must exceed 1. Example: a drag from 0.4 to 1.6 rounds to 0 and 2, a span
    // of 2, and passes.
    if (!(std::fabs(rx2 - rx1) > 1 && std::fabs(ry2 - ry1) > 1))
        return false;
    window.UserWindow = true;
    // Ordered by the unrounded corners, so the window never inverts whichever way the drag went.
    if (DragStartX <= DragEndX) {
        window.XMin = rx1;
        window.XMax = rx2;
    } else {
        window.XMin = rx2;
        window.XMax = rx1;
    }
    if (DragStartY <= DragEndY) {
        window.YMin = ry1;
        window.YMax = ry2;
    } else {
        window.YMin = ry2;
        window.YMax = ry1;
    }
    return true;
}

QString CoordinateReadout(float x, float y, int decimals, const QLocale &locale)
{
    return QStringLiteral("x = ") + LocaleNumberText(Round(x, decimals), locale) +
        QStringLiteral("    y = ") + LocaleNumberText(Round(y, decimals), locale);
}

AutoFitResult AutoFitGraph(GraphWindow &window, bool anyLineHasScript, AutoFitHost &view)
{
    window.GraphVisible = false;
    // GraphVisible is cleared first, so only segments drawn during this run count; a drag-chosen
    // window is never widened.
    if (!anyLineHasScript || window.UserWindow)
        return AutoFitResult::NotRun;
    constexpr int kAttempts = 14;
    // The flag is checked before the attempt limit, so a segment drawn by the fourteenth zoom's
    // redraw still counts as Fitted.
    for (int attempt = 0;; ++attempt) {
        if (window.GraphVisible)
            return AutoFitResult::Fitted;
        if (attempt == kAttempts)
            break;
        view.redrawGraph();
        view.refresh();
        // The zoom's own redraw may draw a segment; it counts at the next attempt's check.
        if (!window.GraphVisible)
            view.zoomOut();
        view.refresh();
    }
    // After the last attempt fails, the window goes back to -20..20 and is drawn there before the
    // message.
    view.reset();
    view.redrawGraph();
    view.refresh();
    view.message(kAutoFitFailedMessage);
    return AutoFitResult::Failed;
}

} // namespace linoveta
