#pragma once

#include "graph/graph_model.h"
#include "graph/plotter.h"

#include <QRect>
#include <QString>

#include <vector>

namespace linoveta {

class ImageSurface;

struct Program;

// What the graph window's commands read and call on the main window that owns the plot, its
// switches and the coordinate list.
class GraphCommandsHost
{
public:
    virtual ~GraphCommandsHost() = default;
    virtual Program &hostProgram() = 0;
    virtual ImageSurface &plotSurface() = 0;
    // The point-series switch, grid and quadrant marks, line colours and width.
    virtual PlotControls plotControls() const = 0;
    virtual void drawPointSeries() = 0;
    virtual void repaintPlot() = 0; // at once
    virtual void updatePlot() = 0;  // at the next paint
    virtual void showPlotMessage(const QString &text) = 0;
    // The coordinate list: its entries (true when that changed its width), its width in
    // pixels and its place on the plot.
    virtual bool showCoordinateList(const std::vector<CoordinateEntry> &entries) = 0;
    virtual int coordinateListWidth() const = 0;
    virtual void placeCoordinateList(const QRect &where) = 0;
    virtual void focusCurrentFormula() = 0;
    virtual void showGraphWindowMenu() = 0;
    virtual void addClickedPoint(float x, float y) = 0;
    virtual void showCoordinateReadout(const QString &text) = 0;
};

// The graph window's model wired to the main window: the plotter draws on the window's picture,
// the view's redraws reach the point series, the coordinate list and the messages, and the
// commands that do more than the model (the zoom buttons, the plot's mouse) live here. It is
// also the plotter's host: the busy cursor and the locale's numbers.
class GraphCommands : private PlotViewHost, private PlotHost
{
public:
    explicit GraphCommands(GraphCommandsHost &window);

    void formPaint() override;
    void Command2_Click(); // the zoom buttons
    void Command6_Click();
    void frmGraph_MouseDown(int button, float x, float y);
    void frmGraph_MouseMove(float x, float y);

    GraphModel &model() { return m_model; }
    PlotView &view() { return m_model.view(); }
    Plotter &plotter() { return m_model.plotter(); }
    frmCalcFX &calc() { return m_model.calc(); }

private:
    // PlotViewHost: the view draws and reports through the main window.
    bool pointSeriesMode() const override;
    void drawPointSeries() override;
    void refresh() override;
    void message(const std::string &text) override;
    void scaleChanged() override;
    // PlotHost: the wait cursor around a redraw, numbers in the user's locale.
    void setBusy(bool busy) override;
    QString numberText(double v) const override;

    void placeCoordinateList();
    void focusCurrentBox();

    GraphCommandsHost &m_main;
    GraphModel m_model;
};

} // namespace linoveta
