#pragma once
// The graph window's commands without a window: the program's formulas compiled for the
// plotter, the plotter drawing on a surface and the view's zoom, pan and auto-fit, all working
// on the program's state (graph window, break table, shading band, formula tables).

#include "engine/calc_fx.h"
#include "graph/plot_view.h"
#include "graph/plotter.h"

namespace linoveta {

struct Program;

// It prepares its evaluator's expressions from the program's formula tables.
class GraphModel : private ExpressionPreparer
{
public:
    // viewHost runs the view's redraws; plotHost is the plotter's (busy cursor, number texts).
    GraphModel(Program &program, Surface &surface, PlotViewHost &viewHost, PlotHost &plotHost);
    GraphModel(const GraphModel &) = delete;
    GraphModel &operator=(const GraphModel &) = delete;

    // Plots the program's formulas with the controls' colours and switches and the program's
    // shading band; the coordinates of the drawing are then in plotter().coordinates().
    void formPaint(PlotControls controls);
    // Auto-fit of the formulas that have an expression.
    AutoFitResult AutoFit();

    PlotView &view() { return m_view; }
    Plotter &plotter() { return m_plotter; }
    frmCalcFX &calc() { return m_calc; }

private:
    void PrepareExpressions(frmCalcFX &calc) override;

    Program &m_program;
    frmCalcFX m_calc;
    CalcFxEvaluator m_evaluator;
    Plotter m_plotter;
    PlotView m_view;
};

} // namespace linoveta
