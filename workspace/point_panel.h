#pragma once
// The handlers of the point-series panel: the grid of points, Insert, the trend type and order,
// Regression Function, and the point-series redraw. The panel's widgets belong to the main
// window; this class acts on them and on the program's points and fit, and reaches the rest of
// the window through PointPanelHost, so it can be driven without the window.

#include "workspace/dialogs/frm_explain.h"
#include "graph/point_series.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class QWidget;

namespace linoveta {

struct Program;

// Sizes the point grid's columns to its width, room for a vertical scroll bar kept: equal
// shares while every text fits them, else as wide as each column's longest text with the rest
// shared out. Only texts wider than the whole grid make it scroll sideways.
void FitPointGridColumns(QTableWidget &grid);
// Empties every cell of the point grid and writes the "X" and "Y" headings into row 0.
void InitPointGrid(QTableWidget &grid);

// The panel's own widgets, which the main window builds and owns.
struct PointPanelControls {
    QCheckBox &Check1; // the mode flag
    QTableWidget &MSFlexGrid1;
    QLineEdit &Text2;       // x
    QLineEdit &Text3;       // y
    QRadioButton &Command1; // "Linear"
    QComboBox &Combo1;      // order "2".."10"
    // Shown in point-series mode only: the grid, the three frames and the two buttons.
    std::vector<std::reference_wrapper<QWidget>> panel;
};

// What the panel reaches in the window around it.
class PointPanelHost
{
public:
    virtual ~PointPanelHost() = default;
    // The formula-mode redraw (scale, grid, axes) under the points.
    virtual void graphFunctions() = 0;
    virtual Surface &pointPlot() = 0;
    virtual PlotSpan pointPlotSpan() const = 0;             // ScaleLeft, XMin, XMax, XStep
    virtual PointSeriesStyle pointSeriesStyle() const = 0;  // swatch colours, width, fill
    virtual void showPointMessage(const QString &text) = 0; // a message box with an OK button
};

class PointSeriesPanel
{
public:
    // Works on the program's points and fit; the regression equation's window reports to the
    // program's typesetting messages what it cannot typeset.
    PointSeriesPanel(Program &program, PointPanelControls controls, PointPanelHost &window);

    bool active() const;
    // Shows or hides the six panel controls.
    void showPanel(bool visible);

    void InitPointGrid();
    void DrawPointSeries();
    void ClearPointSeries();
    void Command4_Click();
    // A left click on the plot in point-series mode.
    void AddClickedPoint(float x, float y);
    void Command1_Click();
    void Command3_Click();
    void Combo1_Click();
    void Command5_Click();

    const QString &RegEquationText() const { return m_regEquationText; }
    frmExplain *equationWindow() const { return m_equationWindow; }
    // The main window's unloading also unloads the equation window.
    void closeEquationWindow();

private:
    void refit(int degree);
    void entered(PointEntry result);

    Program &m_program;
    PointPanelControls m_c;
    PointPanelHost &m_window;
    QString m_regEquationText;
    QPointer<frmExplain> m_equationWindow;
};

} // namespace linoveta
