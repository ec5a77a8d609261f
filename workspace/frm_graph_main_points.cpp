// The main window's point-series panel: making it, switching the mode, drawing and the
// entry boxes.

#include "workspace/frm_graph_main.h"
#include "workspace/frm_graph_main_shared.h"
#include "workspace/dialogs/dialog_commands.h"

#include "engine/formula_tables.h"
#include "engine/key_handler.h"
#include "engine/number_text.h"
#include "typeset/formula_typesetter.h"
#include "workspace/surface_view.h"
#include "workspace/dialogs/dialog_parts.h"
#include "workspace/dialogs/frm_logo.h"
#include "workspace/dialogs/frm_print_setup.h"
#include "workspace/coordinate_list.h"
#include "workspace/graph_commands.h"
#include "workspace/menu_mark_style.h"
#include "workspace/point_panel.h"
#include "graph/point_series.h"
#include "workspace/printing.h"
#include "graph/program.h"
#include "graph/regression_object.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QTreeWidget>

#include <algorithm>

namespace linoveta {

using namespace main_window;

// Point series.
void frmGraphMain::makePointPanel()
{
    // Builds the panel from the program, the panel's controls and this window as its host; the
    // inner brace list hands over the grid, the three frames and the Regression and Exit buttons
    // as one group. The panel must exist before any of the connections below can fire, since each
    // lambda dereferences m_pointPanel when it runs.
    m_pointPanel = std::make_unique<PointSeriesPanel>(
        m_program,
        PointPanelControls{*m_ui.Check1,
                           *m_ui.MSFlexGrid1,
                           *m_ui.Text2,
                           *m_ui.Text3,
                           *m_ui.Command1,
                           *m_ui.Combo1,
                           {*m_ui.MSFlexGrid1, *m_ui.Frame1, *m_ui.Frame2, *m_ui.Frame3,
                            *m_ui.Command5, *m_ui.Command7}},
        static_cast<PointPanelHost &>(*this));
    m_ui.Command4->setToolTip(QStringLiteral("Click here to insert point into point series."));
    m_ui.Command5->setToolTip(QStringLiteral("Click here to display the regression function."));
    m_ui.Command7->setToolTip(QStringLiteral("Click here to return to Graph Analysis."));
    connect(m_ui.Command4, &QPushButton::clicked, this, [this] { m_pointPanel->Command4_Click(); });
    connect(m_ui.Command1, &QRadioButton::clicked, this,
            [this] { m_pointPanel->Command1_Click(); });
    connect(m_ui.Command3, &QRadioButton::clicked, this,
            [this] { m_pointPanel->Command3_Click(); });
    connect(m_ui.Combo1, &QComboBox::activated, this, [this] { m_pointPanel->Combo1_Click(); });
    connect(m_ui.Command5, &QPushButton::clicked, this, [this] { m_pointPanel->Command5_Click(); });
    // Exit runs the same toggle as the menu item, so the menu check, the checkbox and the toolbar
    // face stay in step.
    connect(m_ui.Command7, &QPushButton::clicked, this, &frmGraphMain::mnuPtSeries_Click);
}

Surface &frmGraphMain::pointPlot() { return m_ui.frmGraph->surface(); }

PlotSpan frmGraphMain::pointPlotSpan() const
{
    const GraphWindow &w = m_program.graph;
    // The span pairs the surface's current left scale with the graph window's X range and step.
    return PlotSpan{m_ui.frmGraph->surface().scaleLeft(), w.XMin, w.XMax, w.XStep};
}

PointSeriesStyle frmGraphMain::pointSeriesStyle() const
{
    // Swatch 5 is the regression line colour and swatch 6 the points colour; the slider gives the
    // line width.
    return PointSeriesStyle{m_ui.Picture1[5]->backColor(), m_ui.Picture1[6]->backColor(),
                            m_ui.Slider1->value(), m_program.graph.ShadeFillStyle};
}

void frmGraphMain::showPointMessage(const QString &text)
{
    m_platform.messages->message(this, text);
}

void frmGraphMain::mnuPtSeries_Click()
{
    // setChecked does not emit clicked, so the mode's effects are applied by the explicit
    // Check1_Click call at the end of both branches. Turning the mode on also hides the coordinate
    // list and unticks its menu item; the Regression toolbar slot then becomes the way back to
    // Graph Analysis.
    if (!m_ui.Check1->isChecked()) {
        m_ui.Check1->setChecked(true);
        m_ui.mnuPtSeries->setChecked(true);
        m_ui.ListView1->hide();
        m_ui.mnuToggleCoordinates->setChecked(false);
        setToolbarFace(Tool::Regression, QStringLiteral("gra"), QStringLiteral("Graph Analysis"));
    } else {
        m_ui.Check1->setChecked(false);
        m_ui.mnuPtSeries->setChecked(false);
        setToolbarFace(Tool::Regression, QStringLiteral("regress"),
                       QStringLiteral("Regression Analysis"));
    }
    Check1_Click();
}

void frmGraphMain::Check1_Click()
{
    const bool on = m_ui.Check1->isChecked();
    // canGraph is read once and decides which graph commands stay usable in either mode.
    const bool canGraph = CanGraph(m_program.engine.tables);
    m_pointPanel->showPanel(on);
    // These formula-editing commands, and the Root and Trig buttons below, are enabled exactly
    // when point-series mode is off.
    for (QAction *a : {m_ui.mnuToggleCoordinates, m_ui.mnuExponent, m_ui.mnuRoot, m_ui.mnuTrig,
                       m_ui.mnuInsertF, m_ui.mnuInsertAbs, m_ui.mnuInsertPi})
        a->setEnabled(!on);
    m_ui.toolbarButtons[Tool::Root].action->setEnabled(!on);
    m_ui.toolbarButtons[Tool::Trig].action->setEnabled(!on);
    // In point mode Evaluate and Area stay disabled on the toolbar, while the Shade and Evaluate
    // menu items follow canGraph. Leaving the mode redraws the functions and puts the focus on
    // Paper[VisibleLines], so VisibleLines must index one of the five formula boxes.
    if (on) {
        m_ui.mnuShade->setEnabled(canGraph);
        m_ui.mnuEvaluate->setEnabled(canGraph);
        m_ui.toolbarButtons[Tool::Evaluate].action->setEnabled(false);
        m_ui.toolbarButtons[Tool::Area].action->setEnabled(false);
        m_ui.frmGraph->setToolTip(QStringLiteral("Click on graph to enter point."));
        DrawPointSeries();
    } else {
        m_ui.toolbarButtons[Tool::Evaluate].action->setEnabled(canGraph);
        m_ui.toolbarButtons[Tool::Area].action->setEnabled(canGraph);
        m_ui.frmGraph->setToolTip(QStringLiteral("Drag mouse to select display region."));
        GraphFunctions();
        m_ui.Paper[m_program.VisibleLines]->setFocus(Qt::OtherFocusReason);
    }
}

// Both forward to the panel, so makePointPanel must have run first.
void frmGraphMain::DrawPointSeries() { m_pointPanel->DrawPointSeries(); }

void frmGraphMain::ClearPointSeries() { m_pointPanel->ClearPointSeries(); }

void frmGraphMain::Text2_KeyPress(int keyAscii)
{
    // Enter in the x box moves on to the y box; any other key is left alone here.
    if (keyAscii == kKeyEnter)
        m_ui.Text3->setFocus(Qt::OtherFocusReason);
}

void frmGraphMain::Text3_KeyPress(int keyAscii)
{
    // Enter in the y box moves the focus on to the Insert button.
    if (keyAscii == kKeyEnter)
        m_ui.Command4->setFocus(Qt::OtherFocusReason);
}

} // namespace linoveta
