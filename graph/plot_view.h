#pragma once

#include "graph/graph_window.h"

#include <QRectF>

#include <string>

namespace linoveta {

class Surface;
class ImageSurface;

// What the view calls in the window around it to draw and report.
class PlotViewHost
{
public:
    virtual ~PlotViewHost() = default;
    // Draws the plot; in point-series mode drawPointSeries stands in for it.
    virtual void formPaint() = 0;
    virtual bool pointSeriesMode() const = 0;
    virtual void drawPointSeries() = 0;
    virtual void refresh() = 0; // shows the picture at once
    virtual void message(const std::string &text) = 0;
    // Runs after every SetGraphScale, e.g. to place the coordinate list.
    virtual void scaleChanged() = 0;
};

// The commands that change the graph window and redraw: scale, the redraw entries, zoom,
// reset, panning, auto-fit and the drag zoom with its rubber band. No widget: the main window
// forwards its events here and does the drawing as the host.
class PlotView
{
public:
    PlotView(GraphWindow &window, Surface &surface, PlotViewHost &host);

    // User scale = the window (y upwards), the sampling step. Each part stands alone: a window
    // the surface cannot take as a scale keeps the old scale and still gets its step.
    void SetGraphScale();
    // Where ListView1 goes, in surface pixels: the top-right corner, half the plot's height.
    QRectF CoordinateListRect(double widthPixels) const;

    void RedrawGraph();    // first-plot colours, scale, plot
    void GraphFunctions(); // the redraw entry of formula mode
    void ModeRedraw();     // point series, or scale and plot without the first-plot colours
    void CommandRedraw();  // point series, or GraphFunctions

    void ZoomIn();
    void ZoomOut();
    void Reset(); // the Reset command: start window, UserWindow off, command redraw
    void KeyDown(int keyCode);
    AutoFitResult AutoFit(bool anyLineHasScript);

    // Mouse, positions in graph units as the pointer reports them.
    void DragStart(float x, float y);
    void DragMove(float x, float y);
    void DragEnd();
    bool dragging() const { return m_drag.DragActive; }
    const DragZoom &drag() const { return m_drag; }

    // Flips, once per pixel, the outline of the rectangle with these graph-unit corners by the
    // surface's foreground colour; twice restores the picture byte for byte.
    void XorRectangle(double x1, double y1, double x2, double y2);

private:
    GraphWindow &m_window;
    Surface &m_surface;
    PlotViewHost &m_host;
    DragZoom m_drag;
};

} // namespace linoveta
