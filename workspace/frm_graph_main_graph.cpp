// The main window's graph commands: the graph window and view, the Calculate Area loop and
// the dialogs.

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
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QSlider>

#include <algorithm>

namespace linoveta {

using namespace main_window;

// ---------------------------------------------------------------- Calculate Area loop

void frmGraphMain::setCalculateArea(std::unique_ptr<CalculateAreaPrompt> prompt)
{
    // Takes ownership of the prompt. mnuShade_Click calls ask() on it straight away, so a prompt
    // must be set before Calculate Area is chosen from the menu, the toolbar or F6.
    m_calculateArea = std::move(prompt);
}

// Keeps asking until an answer other than 1 or 2 comes back. Each answer redraws the functions
// before the prompt is asked again, so the user sees the result of one choice before making the
// next.
void frmGraphMain::mnuShade_Click()
{
    FormulaTables &t = m_program.engine.tables;
    // Each answer of Shade Area or a zoom reopens the window; a loop instead of the old nested
    // calls, so many reopenings cannot exhaust the stack.
    for (;;) {
        // Only the values 1 and 2 are acted on; any other value, whatever the prompt means by it,
        // ends the loop.
        const int choice = m_calculateArea->ask();
        // Answer 1 always turns shading on. Answer 2 keeps shading on only if it was already on.
        // For example, ShadeOn true with choice 2 takes this branch, and ShadeOn false with choice
        // 2 falls to the next one.
        if (choice == 1 || (choice == 2 && m_program.ShadeOn)) {
            m_program.ShadeOn = true;
            // Points the current function back at the last one before the redraw, so the graph
            // that is drawn is the one the area was asked about.
            t.CurrentFunction = t.LastFunction;
            GraphFunctions();
        } else if (choice == 2) {
            // Choice 2 while shading is off redraws the last function and leaves ShadeOn false.
            t.CurrentFunction = t.LastFunction;
            GraphFunctions();
        } else {
            // Shading is cleared before the final redraw, so the plot is left unshaded when the
            // window closes.
            m_program.ShadeOn = false;
            GraphFunctions();
            return;
        }
    }
}

// ---------------------------------------------------------------- graph window and view

// Graph window and view, plotter: each command goes straight to the code that runs it.
GraphCommands &frmGraphMain::graphCommands() { return *m_graphCommands; }

// Each of these forwards to GraphCommands, its view or its model. m_graphCommands is dereferenced
// without a check, so it must exist before any plot event or menu command arrives.
void frmGraphMain::mnuGraphIt_Click() { m_graphCommands->view().CommandRedraw(); }
void frmGraphMain::GraphFunctions() { m_graphCommands->view().GraphFunctions(); }
void frmGraphMain::formPaint() { m_graphCommands->formPaint(); }
void frmGraphMain::AutoFitGraph() { m_graphCommands->model().AutoFit(); }
void frmGraphMain::ZoomIn() { m_graphCommands->view().ZoomIn(); }
void frmGraphMain::ZoomOut() { m_graphCommands->view().ZoomOut(); }
void frmGraphMain::mnuGraphReset_Click() { m_graphCommands->view().Reset(); }
void frmGraphMain::Command2_Click() { m_graphCommands->Command2_Click(); }
void frmGraphMain::Command6_Click() { m_graphCommands->Command6_Click(); }
// The second argument is dropped; only the key code reaches the view.
void frmGraphMain::frmGraph_KeyDown(int keyCode, int) { m_graphCommands->view().KeyDown(keyCode); }
// The button and the position are passed on; the second argument is dropped.
void frmGraphMain::frmGraph_MouseDown(int button, int, float x, float y)
{
    m_graphCommands->frmGraph_MouseDown(button, x, y);
}
void frmGraphMain::frmGraph_MouseMove(int, int, float x, float y)
{
    m_graphCommands->frmGraph_MouseMove(x, y);
}
// Any button release ends a drag, whatever the button or position.
void frmGraphMain::frmGraph_MouseUp(int, int, float, float) { m_graphCommands->view().DragEnd(); }

ImageSurface &frmGraphMain::plotSurface() { return m_ui.frmGraph->surface(); }

// Builds a snapshot of the controls the plotter reads, taken at the moment of the call; later
// changes to the controls do not reach a snapshot already taken.
PlotControls frmGraphMain::plotControls() const
{
    PlotControls c;
    c.pointSeriesMode = m_ui.Check1->isChecked();
    c.hideGrid = m_ui.mnuHideGrid->isChecked();
    c.quadrantLabels = m_ui.mnuGraphQuadrant->isChecked();
    // Copies one colour for each slot of lineColours from the swatch with the same index, so
    // Picture1 must hold at least that many created swatches.
    for (std::size_t i = 0; i < c.lineColours.size(); ++i)
        c.lineColours[i] = m_ui.Picture1[i]->backColor();
    c.lineWidth = m_ui.Slider1->value();
    // Unlike the other fields, this comes from the formula tables rather than from a control.
    c.lastFunction = m_program.engine.tables.LastFunction;
    return c;
}

// repaint() paints at once, while update() below only schedules a paint for the next event-loop
// pass.
void frmGraphMain::repaintPlot() { m_ui.frmGraph->repaint(); }
void frmGraphMain::updatePlot() { m_ui.frmGraph->update(); }

void frmGraphMain::showPlotMessage(const QString &text)
{
    m_platform.messages->message(this, text);
}

bool frmGraphMain::showCoordinateList(const std::vector<CoordinateEntry> &entries)
{
    return m_ui.ListView1->showEntries(entries);
}

int frmGraphMain::coordinateListWidth() const { return m_ui.ListView1->width(); }

void frmGraphMain::placeCoordinateList(const QRect &where) { m_ui.ListView1->setGeometry(where); }

void frmGraphMain::focusCurrentFormula()
{
    const int current = m_program.engine.tables.CurrentFunction;
    // Checks both the range and a null pointer. A CurrentFunction of -1, or one past the last box,
    // leaves the focus where it is.
    if (current >= 0 && current < static_cast<int>(m_ui.Paper.size()) &&
        m_ui.Paper[static_cast<std::size_t>(current)])
        m_ui.Paper[static_cast<std::size_t>(current)]->setFocus(Qt::OtherFocusReason);
}

void frmGraphMain::showGraphWindowMenu() { m_ui.mnuGraphWindowMenu->popup(QCursor::pos()); }

// A clicked point goes through the same entry checks as a typed one.
void frmGraphMain::addClickedPoint(float x, float y) { m_pointPanel->AddClickedPoint(x, y); }

void frmGraphMain::showCoordinateReadout(const QString &text) { m_ui.Label2->setText(text); }

// Dialogs.
QString frmGraphMain::lineDisplayText(int line) const
{
    return QString::fromStdString(char2str_disp(m_program.engine.tables, line));
}

RgbValue frmGraphMain::lineColour(int line) const
{
    // A line outside the formula rows, or one whose swatch was never created, gives 0 instead of
    // reading a swatch.
    if (line < 0 || line >= kFormulaLinesShown || !m_ui.Picture1[static_cast<std::size_t>(line)])
        return 0;
    return m_ui.Picture1[static_cast<std::size_t>(line)]->backColor();
}

// The same surface as plotSurface, handed out under the Surface type for the dialogs.
Surface &frmGraphMain::plotPicture() { return m_ui.frmGraph->surface(); }

frmCalcFX &frmGraphMain::lineEvaluator() { return graphCommands().calc(); }

// Each dialog is given the window itself and reads what it needs through the window's accessors.
void frmGraphMain::mnuEvaluate_Click() { ShowEvaluate(*this); }
void frmGraphMain::mnuLineW_Click() { ShowLineWidth(*this); }
void frmGraphMain::mnuAbout_Click() { ShowAbout(*this); }

} // namespace linoveta
