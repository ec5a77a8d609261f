#include "workspace/graph_commands.h"

#include "graph/flood_fill.h"
#include "graph/locale_numbers.h"
#include "typeset/image_surface.h"
#include "graph/program.h"

#include <QApplication>

namespace linoveta {

GraphCommands::GraphCommands(GraphCommandsHost &window)
    : m_main(window), m_model(window.hostProgram(), window.plotSurface(), *this, *this)
{
    window.plotSurface().setFloodFiller(FloodFill);
}

void GraphCommands::setBusy(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

QString GraphCommands::numberText(double v) const { return LocaleNumberText(v); }

bool GraphCommands::pointSeriesMode() const { return m_main.plotControls().pointSeriesMode; }

void GraphCommands::drawPointSeries() { m_main.drawPointSeries(); }

void GraphCommands::refresh() { m_main.repaintPlot(); }

void GraphCommands::message(const std::string &text)
{
    m_main.showPlotMessage(QString::fromStdString(text));
}

void GraphCommands::scaleChanged() { placeCoordinateList(); }

void GraphCommands::formPaint()
{
    m_model.formPaint(m_main.plotControls());
    if (m_main.showCoordinateList(m_model.plotter().coordinates()))
        placeCoordinateList();
    m_main.updatePlot();
}

void GraphCommands::placeCoordinateList()
{
    m_main.placeCoordinateList(view().CoordinateListRect(m_main.coordinateListWidth()).toRect());
}

void GraphCommands::focusCurrentBox()
{
    if (m_main.plotControls().pointSeriesMode)
        return;
    m_main.focusCurrentFormula();
}

// Only the two zoom buttons beside the plot hand the focus back to the formula; the menu, the
// toolbar and the pop-up leave it where it was.
void GraphCommands::Command2_Click()
{
    view().ZoomIn();
    focusCurrentBox();
}

void GraphCommands::Command6_Click()
{
    view().ZoomOut();
    focusCurrentBox();
}

void GraphCommands::frmGraph_MouseDown(int button, float x, float y)
{
    const bool left = (button & 1) != 0;
    if (!left) {
        m_main.showGraphWindowMenu();
        return;
    }
    if (!m_main.plotControls().pointSeriesMode) {
        view().DragStart(x, y);
        return;
    }
    // A clicked point goes through the same entry checks as a typed one (the list's bound, powers
    // that stay finite), so the fit and the list never disagree.
    m_main.addClickedPoint(x, y);
}

void GraphCommands::frmGraph_MouseMove(float x, float y)
{
    const GraphWindow &w = m_main.hostProgram().graph;
    m_main.showCoordinateReadout(CoordinateReadout(x, y, w.CoordDecimals));
    if (view().dragging()) {
        view().DragMove(x, y);
        m_main.updatePlot();
    }
}

} // namespace linoveta
