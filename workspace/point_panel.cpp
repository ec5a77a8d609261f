/*
 * Handles the point-series panel: entering typed or clicked points, refitting the trend at a
 * chosen order, and opening the regression equation window. DrawPointSeries is where entries,
 * refits and clears end up. It resets the grid and asks the host for the formula redraw. It then
 * draws the points and lists them in the grid with one blank row after them. Nothing is drawn
 * while Check1 is unchecked, and the window and dialogs are reached only through PointPanelHost
 * and frmExplain.
 */
#include "workspace/point_panel.h"

#include "workspace/dialogs/frm_explain.h"
#include "graph/program.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>
#include <vector>

namespace linoveta {

void FitPointGridColumns(QTableWidget &grid)
{
    const int columns = grid.columnCount();
    if (columns == 0)
        return;
    // The scroll bar's width is reserved even when no scroll bar is shown, so columns do not
    // change when one appears.
    const int room = grid.width() - 2 * grid.frameWidth() -
        grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
    const QAbstractItemView &view = grid; // the table's own measure, public through its base
    std::vector<int> need(static_cast<std::size_t>(columns));
    int total = 0;
    for (int c = 0; c < columns; ++c)
        total += need[static_cast<std::size_t>(c)] = view.sizeHintForColumn(c);
    // With room 300 and two columns, the share is 150; needs of 80 and 120 both get 150.
    const int share = room / columns;
    const bool evenShares =
        std::all_of(need.begin(), need.end(), [share](int n) { return n <= share; });
    // Equal columns while the texts fit them, else each its need and what is left shared out;
    // only texts wider than the grid make it scroll sideways.
    const int extra = total < room ? (room - total) / columns : 0;
    for (int c = 0; c < columns; ++c)
        grid.setColumnWidth(c, evenShares ? share : need[static_cast<std::size_t>(c)] + extra);
}

PointSeriesPanel::PointSeriesPanel(Program &program, PointPanelControls controls,
                                   PointPanelHost &window)
    : m_program(program), m_c(std::move(controls)), m_window(window)
{
}

bool PointSeriesPanel::active() const { return m_c.Check1.isChecked(); }

void PointSeriesPanel::showPanel(bool visible)
{
    for (QWidget &w : m_c.panel)
        w.setVisible(visible);
}

void InitPointGrid(QTableWidget &grid)
{
    // Every cell gets an empty item, so item(0, 0) and item(0, 1) exist; the grid must have at
    // least one row and two columns.
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.columnCount(); ++c)
            grid.setItem(r, c, new QTableWidgetItem());
    grid.item(0, 0)->setText(QStringLiteral("X"));
    grid.item(0, 1)->setText(QStringLiteral("Y"));
}

void PointSeriesPanel::InitPointGrid() { linoveta::InitPointGrid(m_c.MSFlexGrid1); }

void PointSeriesPanel::DrawPointSeries()
{
    // In formula mode the grid is left untouched and nothing is redrawn.
    if (!active())
        return;
    InitPointGrid();
    m_window.graphFunctions();
    const int count = m_program.fit.XYCount();
    // With no points the grid keeps only its headings, over the formula redraw.
    if (count == 0)
        return;

    DrawPointSeriesOn(m_window.pointPlot(), m_program.fit, m_program.points,
                      m_window.pointPlotSpan(), m_window.pointSeriesStyle());

    // One blank row always follows the last point.
    QTableWidget *grid = &m_c.MSFlexGrid1;
    // Row 0 holds the headings, rows 1..count the points and row count+1 the blank; for 3 points
    // that is 5 rows.
    grid->setRowCount(count + 2);
    const QLocale locale;
    for (int r = 1; r <= count + 1; ++r) {
        for (int c = 0; c < 2; ++c) {
            QString text;
            // Point r is shown on row r, so the points are read from 1 to count.
            if (r <= count)
                text = LocaleNumberText(c == 0 ? m_program.points(r).X : m_program.points(r).Y,
                                        locale);
            grid->setItem(r, c, new QTableWidgetItem(text));
        }
    }
    FitPointGridColumns(*grid);
    grid->setFocus(Qt::OtherFocusReason);
    grid->scrollToBottom();
}

void PointSeriesPanel::ClearPointSeries()
{
    m_program.fit.Degree(m_program.fit.Degree());
    DrawPointSeries();
    // After the redraw, the grid is cut back to its heading row and one blank row and then emptied
    // again.
    m_c.MSFlexGrid1.setRowCount(2);
    InitPointGrid();
    FitPointGridColumns(m_c.MSFlexGrid1);
    m_window.graphFunctions();
}

void PointSeriesPanel::entered(PointEntry result)
{
    if (result == PointEntry::Added) {
        DrawPointSeries();
        return;
    }
    // Any result other than Added is only reported; nothing is redrawn.
    m_window.showPointMessage(PointEntryMessage(result));
}

void PointSeriesPanel::Command4_Click()
{
    // The boxes keep their text.
    entered(AddTypedPoint(m_program.fit, m_program.points, m_c.Text2.text(), m_c.Text3.text()));
}

void PointSeriesPanel::AddClickedPoint(float x, float y)
{
    entered(linoveta::AddClickedPoint(m_program.fit, m_program.points, x, y));
}

void PointSeriesPanel::refit(int degree)
{
    Refit(m_program.fit, m_program.points, degree);
    DrawPointSeries();
}

void PointSeriesPanel::Command1_Click() { refit(1); }

void PointSeriesPanel::Command3_Click() { refit(TrendDegree(false, m_c.Combo1.currentText())); }

void PointSeriesPanel::Combo1_Click()
{
    // With "Linear" selected the order waits until "Polynomial" is chosen.
    if (!m_c.Command1.isChecked())
        refit(TrendDegree(false, m_c.Combo1.currentText()));
}

void PointSeriesPanel::Command5_Click()
{
    // The text is kept so that RegEquationText can return it after the window is gone.
    m_regEquationText = QString::fromStdString(m_program.fit.ReturnRegEq());
    // Any earlier equation window is closed before a new one is shown, so only one stays open.
    closeEquationWindow();
    m_equationWindow = frmExplain::ShowEquation(m_regEquationText, m_c.Command1.isChecked(),
                                                m_program.formulaMessages);
}

void PointSeriesPanel::closeEquationWindow()
{
    // The QPointer becomes null once the window is destroyed, so a window already gone is skipped.
    if (m_equationWindow)
        m_equationWindow->close();
}

} // namespace linoveta
