/*
 * Drives the plot surface for the graph window's commands. Each command changes the shared
 * GraphWindow, then redraws either fully (first-plot colours, scale, paint) or in the current
 * mode, where point-series mode hands drawing to the host. Setting the scale also recomputes the
 * sampling step. A drag zoom draws its rubber band by XOR-flipping image pixels and restores copy
 * mode before applying the rectangle.
 */
#include "graph/plot_view.h"

#include "typeset/image_surface.h"
#include "typeset/surface.h"

#include <algorithm>
#include <cmath>

namespace linoveta {

namespace {

// Auto-fit redraws through the view's own commands; refresh and message reach the host.
class ViewAutoFit final : public AutoFitHost
{
public:
    ViewAutoFit(PlotView &view, PlotViewHost &host) : m_view(view), m_host(host) {}
    void redrawGraph() override { m_view.RedrawGraph(); }
    void refresh() override { m_host.refresh(); }
    void zoomOut() override { m_view.ZoomOut(); }
    void reset() override { m_view.Reset(); }
    void message(const std::string &text) override { m_host.message(text); }

private:
    PlotView &m_view;
    PlotViewHost &m_host;
};

} // namespace

PlotView::PlotView(GraphWindow &window, Surface &surface, PlotViewHost &host)
    : m_window(window), m_surface(surface), m_host(host)
{
}

void PlotView::SetGraphScale()
{
    GraphWindow &w = m_window;
    // The surface takes its scale in single precision.
    const float left = static_cast<float>(w.XMin);
    const float top = static_cast<float>(w.YMax);
    const float width = static_cast<float>(w.XMax - w.XMin);
    // The height is negative so y grows upward from a top at YMax; for example, -20..20 gives top
    // 20 and height -40.
    const float height = static_cast<float>(w.YMin - w.YMax);
    // A zero or overflowing span would give a degenerate scale, so the previous scale stays.
    if (std::isfinite(width) && std::isfinite(height) && width != 0 && height != 0)
        m_surface.setScale(left, top, width, height);

    const double pixels = m_surface.widthTwips() / kTwipsPerPixel;
    const double step = GraphWindow::SamplingStep(w.XMin, w.XMax, pixels);
    // A zero-width surface would make the step infinite; the previous XStep is kept then.
    if (pixels > 0 && std::isfinite(step))
        w.XStep = step;
    m_host.scaleChanged();
}

QRectF PlotView::CoordinateListRect(double widthPixels) const
{
    const QSizeF size = m_surface.sizePixels();
    // The list takes the top half of the right edge; for example, width 150 on a 600 x 400 surface
    // starts at x 450 with height 200.
    return QRectF(size.width() - widthPixels, 0, widthPixels, size.height() / 2);
}

void PlotView::RedrawGraph()
{
    // FillSolid is set only with the first-plot colours, matching their ShadeFillStyle of 0.
    if (m_window.InstallFirstPlotColours())
        m_surface.setFillStyle(FillSolid);
    SetGraphScale();
    m_host.formPaint();
}

void PlotView::GraphFunctions() { RedrawGraph(); }

void PlotView::ModeRedraw()
{
    // Unlike CommandRedraw, this path never installs first-plot colours.
    if (m_host.pointSeriesMode()) {
        m_host.drawPointSeries();
        return;
    }
    SetGraphScale();
    m_host.formPaint();
}

void PlotView::CommandRedraw()
{
    if (m_host.pointSeriesMode()) {
        m_host.drawPointSeries();
        return;
    }
    GraphFunctions();
}

void PlotView::ZoomIn()
{
    if (m_window.ZoomIn())
        ModeRedraw();
}

void PlotView::ZoomOut()
{
    if (m_window.ZoomOut())
        ModeRedraw();
}

void PlotView::Reset()
{
    m_window.Reset();
    CommandRedraw();
}

void PlotView::KeyDown(int keyCode)
{
    m_window.Pan(keyCode);
    ModeRedraw(); // any key redraws, panning or not
}

AutoFitResult PlotView::AutoFit(bool anyLineHasScript)
{
    // The adapter lives only for this call; its zoomOut and reset run this view's own redraws, so
    // every attempt repaints.
    ViewAutoFit view(*this, m_host);
    return AutoFitGraph(m_window, anyLineHasScript, view);
}

void PlotView::DragStart(float x, float y)
{
    m_drag.Start(x, y);
    m_surface.setDrawMode(DrawMode::Xor);
}

void PlotView::DragMove(float x, float y)
{
    if (!m_drag.DragActive)
        return;
    // Flipping the old band again erases it, because XOR with the same bits restores each pixel;
    // then the new band is flipped in.
    XorRectangle(m_drag.DragStartX, m_drag.DragStartY, m_drag.DragEndX, m_drag.DragEndY);
    m_drag.Move(x, y);
    XorRectangle(m_drag.DragStartX, m_drag.DragStartY, m_drag.DragEndX, m_drag.DragEndY);
}

void PlotView::DragEnd()
{
    if (!m_drag.DragActive)
        return;
    m_surface.setDrawMode(DrawMode::Copy);
    m_drag.Finish(m_window);
    ModeRedraw(); // also when the rectangle was too small; the redraw removes the band
}

void PlotView::XorRectangle(double x1, double y1, double x2, double y2)
{
    auto *image_surface = dynamic_cast<ImageSurface *>(&m_surface);
    // Only a 32-bit image can be flipped as QRgb words; any other surface shows no band.
    if (!image_surface || image_surface->image().depth() != 32)
        return;
    QImage &image = image_surface->image();
    const QPointF a = m_surface.toDevice(x1, y1), b = m_surface.toDevice(x2, y2);
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) ||
        !std::isfinite(b.y()))
        return;
    // Corners as whole pixels, clamped just outside the image so huge values stay harmless.
    auto pixel = [](double v, int size) {
        return static_cast<int>(std::clamp(std::floor(v), -1.0, static_cast<double>(size)));
    };
    // Pixels are logical; on a denser picture each one flips its whole block.
    const int ratio = image_surface->devicePixelRatio();
    const int width = image.width() / ratio;
    const int height = image.height() / ratio;
    const int left = pixel(std::min(a.x(), b.x()), width);
    const int right = pixel(std::max(a.x(), b.x()), width);
    const int top = pixel(std::min(a.y(), b.y()), height);
    const int bottom = pixel(std::max(a.y(), b.y()), height);
    // Masking to RGB leaves each pixel's alpha unchanged.
    const QRgb bits = colourFromRgbValue(m_surface.foreColor()).rgb() & RGB_MASK;
    auto flip = [&](int px, int py) {
        // Corners clamped to -1 or to the size land here and are skipped, so an edge outside the
        // image is simply not drawn.
        if (px < 0 || py < 0 || px >= width || py >= height)
            return;
        for (int dy = 0; dy < ratio; ++dy) {
            QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(py * ratio + dy));
            for (int dx = 0; dx < ratio; ++dx)
                row[px * ratio + dx] ^= bits;
        }
    };
    for (int px = left; px <= right; ++px) {
        flip(px, top);
        // A band one pixel high draws each pixel once, because flipping it twice would cancel it.
        if (bottom != top)
            flip(px, bottom);
    }
    // The side columns exclude the top and bottom rows, so the corners are not flipped twice.
    for (int py = top + 1; py < bottom; ++py) {
        flip(left, py);
        if (right != left)
            flip(right, py);
    }
    m_surface.refresh();
}

} // namespace linoveta
