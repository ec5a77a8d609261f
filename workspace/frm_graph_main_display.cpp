// The main window's colours, display switches, read-out precision, help and web pages.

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
#include "graph/plotter.h"
#include "workspace/point_panel.h"
#include "graph/point_series.h"
#include "workspace/printing.h"
#include "graph/program.h"
#include "graph/regression_object.h"

#include <QCheckBox>
#include <QCursor>
#include <QMenu>
#include <QTreeWidget>

#include <algorithm>

namespace linoveta {

using namespace main_window;

// ---------------------------------------------------------------- colours and switches

void frmGraphMain::redrawAfterDisplayChange(bool fullRedraw)
{
    // Point-series mode overrides the flag: with Check1 ticked, only DrawPointSeries runs. In
    // formula mode, true runs GraphFunctions and false runs only formPaint. The grid switch and
    // the slider pass true; colour and quadrant changes pass false.
    if (m_ui.Check1->isChecked())
        DrawPointSeries();
    else if (fullRedraw)
        GraphFunctions();
    else
        formPaint();
}

void frmGraphMain::Picture1_Click(int index)
{
    // Only swatches 0 to 6 exist, so any other index is ignored rather than reaching outside
    // Picture1.
    if (index < 0 || index > 6)
        return;
    // The swatch's present colour is the dialog's starting choice, and the swatch takes whatever
    // chooseColor returns.
    m_ui.Picture1[index]->setBackColor(
        m_platform.colors->chooseColor(this, m_ui.Picture1[index]->backColor()));
    redrawAfterDisplayChange(false);
}

void frmGraphMain::mnuGraphGridColor_Click()
{
    // The grid colour is kept as text in the program. Text that ColourFromText cannot read starts
    // the dialog at 0, and the choice is written back as text.
    const RgbValue chosen =
        m_platform.colors->chooseColor(this, ColourFromText(m_program.graph.GridColor).value_or(0));
    m_program.graph.GridColor = ColourText(chosen);
    redrawAfterDisplayChange(false);
}

void frmGraphMain::mnuBackColor_Click()
{
    // The plot's background is held by the picture widget itself, not by the program's graph
    // settings.
    m_ui.frmGraph->setBackColor(m_platform.colors->chooseColor(this, m_ui.frmGraph->backColor()));
    redrawAfterDisplayChange(false);
}

void frmGraphMain::mnuGraphDefault_Click()
{
    // Grid, shade, background and all seven swatch colours return to their defaults together, so
    // only one redraw follows.
    m_program.graph.GridColor = ColourText(kDefaultGridColour);
    m_program.graph.ShadeColor = ColourText(kDefaultShadeColour);
    m_ui.frmGraph->setBackColor(kWhite);
    for (int i = 0; i < 7; ++i)
        m_ui.Picture1[i]->setBackColor(kDefaultSwatchColours[i]);
    redrawAfterDisplayChange(false);
}

void frmGraphMain::mnuHideGrid_Click()
{
    // The menu item's check mark is itself the setting, so it is flipped here before the redraw
    // reads it.
    m_ui.mnuHideGrid->setChecked(!m_ui.mnuHideGrid->isChecked());
    redrawAfterDisplayChange(true);
}

void frmGraphMain::mnuGraphQuadrant_Click()
{
    m_ui.mnuGraphQuadrant->setChecked(!m_ui.mnuGraphQuadrant->isChecked());
    redrawAfterDisplayChange(false);
}

void frmGraphMain::mnuToggleCoordinates_Click()
{
    // The list's visibility is the state and the check mark follows it; the plot is not redrawn.
    const bool show = m_ui.ListView1->isHidden();
    m_ui.ListView1->setVisible(show);
    m_ui.mnuToggleCoordinates->setChecked(show);
}

// Slider1 is the line-width slider the dialogs are handed, so a change redraws fully.
void frmGraphMain::Slider1_Change() { redrawAfterDisplayChange(true); }

void frmGraphMain::Label2_Click() { m_ui.mnuRoundOptions->popup(QCursor::pos()); }

void frmGraphMain::mnuNearWhole_Click()
{
    // The two rounding items act as a pair: each sets CoordDecimals (0 here, 1 for tenths) and
    // clears the other's mark. Nothing is redrawn.
    m_program.graph.CoordDecimals = 0;
    m_ui.mnuNearWhole->setChecked(true);
    m_ui.mnuNearTen->setChecked(false);
}

void frmGraphMain::mnuNearTen_Click()
{
    m_program.graph.CoordDecimals = 1;
    m_ui.mnuNearTen->setChecked(true);
    m_ui.mnuNearWhole->setChecked(false);
}

// ---------------------------------------------------------------- help and web

void frmGraphMain::mnuHelpTopics_Click() { m_platform.help->showContents(this); }
void frmGraphMain::mnuLinoveta_Click() { openWebPage(platform::ProductPageAddress); }
void frmGraphMain::ShowHomePage() { openWebPage(platform::HomePageAddress); }
void frmGraphMain::mnuHomePage_Click() { ShowHomePage(); }
void frmGraphMain::mnuOnlineSupport_Click() { openWebPage(platform::SupportPageAddress); }

// Without a browser nothing would show that the command did anything.
void frmGraphMain::openWebPage(const QString &address)
{
    // The callback runs only when no browser could be started. It captures the address by value so
    // the message can name the page.
    m_platform.web->openAddress(address, [this, address] {
        m_platform.messages->message(this, NoBrowserMessage(address));
    });
}

QString NoBrowserMessage(const QString &address)
{
    return QStringLiteral("Linoveta could not open %1 in a web browser.").arg(address);
}

} // namespace linoveta
