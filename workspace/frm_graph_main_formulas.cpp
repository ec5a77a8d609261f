// The main window's formula boxes: focus, keys, the insert commands, clearing, and the
// enabling of the graph commands after each key.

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
#include "workspace/graph_commands.h"
#include "workspace/menu_mark_style.h"
#include "workspace/point_panel.h"
#include "graph/point_series.h"
#include "workspace/printing.h"
#include "graph/program.h"
#include "graph/regression_object.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace linoveta {

using namespace main_window;

// ---------------------------------------------------------------- formula boxes

void frmGraphMain::RedrawFormulaBoxes()
{
    // Each of the five boxes is cleared and typeset from its display text. Because rows are
    // visited upward, LastFunction ends as the highest non-empty row: rows 0 and 2 filled give 2.
    // Empty rows never lower it, so with every row empty it keeps its earlier value.
    FormulaTables &t = m_program.engine.tables;
    for (int i = 0; i < kFormulaLinesShown; ++i) {
        ImageSurface &surface = m_ui.Paper[i]->surface();
        surface.cls();
        const std::string text = char2str_disp(t, i);
        if (!text.empty()) {
            basFprint::PrintFormula(QString::fromStdString(text), surface,
                                    m_program.formulaMessages);
            t.LastFunction = std::int16_t(i);
        }
        m_ui.Paper[i]->update();
    }
}

void frmGraphMain::Paper_GotFocus(int index)
{
    // Only the focused box turns yellow, and focus makes its row the one that later keys edit.
    for (FormulaBox *box : m_ui.Paper)
        box->setBackColor(kWhite);
    m_ui.Paper[index]->setBackColor(kFocusYellow);
    m_program.engine.tables.CurrentFunction = std::int16_t(index);
    RedrawFormulaBoxes();
}

// CurrentFunction is left alone, so menu inserts still reach the row that last had the focus.
void frmGraphMain::Paper_LostFocus(int)
{
    for (FormulaBox *box : m_ui.Paper)
        box->setBackColor(kWhite);
    RedrawFormulaBoxes();
}

void frmGraphMain::Paper_KeyDown(int, int keyCode, int shift)
{
    // Keys from kKeyPageUp to kKeyDown go to the plot's key handler instead of into the formula.
    if (keyCode >= kKeyPageUp && keyCode <= kKeyDown)
        frmGraph_KeyDown(keyCode, shift);
}

void frmGraphMain::Paper_KeyPress(int, int keyAscii)
{
    // While the point panel covers the formula boxes, a box that kept the focus must not
    // change its formula unseen.
    if (m_ui.Check1->isChecked())
        return;
    // The key goes to the current line: the box that has the focus made it current.
    m_program.engine.KeyPress(std::int16_t(keyAscii), *this);
}

void frmGraphMain::sendKey(int keyAscii)
{
    // Paper_KeyPress ignores its index, because the engine always edits the current row.
    Paper_KeyPress(m_program.engine.tables.CurrentFunction, keyAscii);
}

void frmGraphMain::Blinker_Click()
{
    // Row 0 is always shown, so the search starts at 1 and takes the first hidden row: with rows 0
    // and 1 shown, row becomes 2.
    int row = 0;
    for (int i = 1; i < kFormulaLinesShown; ++i) {
        if (m_ui.Paper[i]->isHidden()) {
            row = i;
            break;
        }
    }
    // All five rows shown: there is nothing to add, and m_program.VisibleLines stays a valid row.
    if (row == 0)
        return;
    m_blinkerTop += kRowStep;
    placeBlinker();
    m_ui.Paper[row]->show();
    m_ui.Label1[row]->show();
    m_ui.Picture1[row]->show();
    // Row 4 is the last row, so the new-line button goes once that row is shown.
    if (row == 4)
        m_ui.Blinker->hide();
    // VisibleLines holds the index of the highest shown row, not a count.
    m_program.VisibleLines = row;
    // applyDocument sets AddingFromFile around each call and places the focus itself afterwards.
    if (m_program.AddingFromFile)
        return;
    const int current = m_program.engine.tables.CurrentFunction;
    // Focus moves to the row after the current one, capped at 4, not to the row just shown. With
    // rows 0 to 2 shown and row 0 current, row 3 appears but row 1 gets the focus.
    const int next = current < 4 ? current + 1 : 4;
    m_ui.Paper[next]->setFocus(Qt::OtherFocusReason);
    // Focus events reach only the active window, so when it is inactive the highlight and current
    // row are set directly.
    if (!isActiveWindow())
        Paper_GotFocus(next);
}

void frmGraphMain::mnuInsertF_Click() { Blinker_Click(); }
void frmGraphMain::mnuExponent_Click() { sendKey('^'); }
void frmGraphMain::mnuRoot_Click() { sendKey('~'); }
void frmGraphMain::mnuInsertAbs_Click() { sendKey('|'); }
void frmGraphMain::mnuInsertPi_Click() { sendKey('P'); }
void frmGraphMain::mnuSin_Click() { insertFunction('S'); }
void frmGraphMain::mnuCos_Click() { insertFunction('C'); }
void frmGraphMain::mnuTan_Click() { insertFunction('T'); }

void frmGraphMain::insertFunction(int letter)
{
    FormulaTables &t = m_program.engine.tables;
    // Trig letters are allowed only for this one key and refused again at once. KeyAccepted is
    // read before the next key overwrites it.
    t.AllowTrigLetters = true;
    sendKey(letter);
    const bool letterAccepted = t.KeyAccepted;
    t.AllowTrigLetters = false;
    if (!letterAccepted)
        return;
    sendKey('(');
    // A function name never stands without its "(".
    if (!t.KeyAccepted)
        sendKey(kKeyBackspace);
}

void frmGraphMain::mnuClearData_Click()
{
    // Any answer but Yes leaves all the data as it is.
    if (m_platform.messages->question(
            this, QStringLiteral("Are you sure you would like to erase all the data?")) !=
        platform::Answer::Yes)
        return;
    m_program.graph.UserWindow = false;
    m_ui.toolbarButtons[Tool::Graph].action->setEnabled(false);
    m_ui.mnuGraphIt->setEnabled(false);
    // In point-series mode only the points are cleared and the view is reset; the formulas stay.
    if (m_ui.Check1->isChecked()) {
        ClearPointSeries();
        mnuGraphReset_Click();
        return;
    }
    FormulaTables &t = m_program.engine.tables;
    for (int i = 1; i < kFormulaLinesShown; ++i) {
        m_ui.Paper[i]->hide();
        m_ui.Label1[i]->hide();
        m_ui.Picture1[i]->hide();
    }
    for (int i = 0; i < kFormulaLinesShown; ++i)
        str2char_expr(t, "", i);
    ClearPlotBuffers();
    m_program.ShadeOn = false;
    // LastFunction is reset before the redraw, because RedrawFormulaBoxes only raises it for
    // non-empty rows.
    t.LastFunction = 0;
    t.CurrentFunction = 0;
    m_program.VisibleLines = 0;
    ClearAllFormulas(t);
    RedrawFormulaBoxes();
    mnuGraphReset_Click();
    m_blinkerTop = kBlinkerStartTop;
    placeBlinker();
    m_ui.Blinker->show();
    m_ui.Paper[0]->setFocus(Qt::OtherFocusReason);
    if (!isActiveWindow())
        Paper_GotFocus(0);
}

void frmGraphMain::ClearPlotBuffers() { m_program.breaks.Clear(); }

// Row visibility, focus and the view are left as they are here; applyDocument deals with those
// itself.
void frmGraphMain::ClearFormulas()
{
    FormulaTables &t = m_program.engine.tables;
    ClearAllFormulas(t);
    ClearPlotBuffers();
    for (int i = 0; i < kFormulaLinesShown; ++i)
        str2char_expr(t, "", i);
}

void frmGraphMain::SetGraphCommandsEnabled(bool enabled)
{
    // One switch covers the Graph, Evaluate and Area toolbar buttons and their menu items, so they
    // stay in step.
    for (QAction *a :
         {m_ui.toolbarButtons[Tool::Graph].action, m_ui.toolbarButtons[Tool::Evaluate].action,
          m_ui.toolbarButtons[Tool::Area].action, m_ui.mnuGraphIt, m_ui.mnuEvaluate, m_ui.mnuShade})
        a->setEnabled(enabled);
}

} // namespace linoveta
