/*
 * Binds the program's shared state to the drawing parts. The plotter and the view share the
 * program's graph window and the surface, and the evaluator asks this model to prepare
 * expressions. Each paint copies the program's shading band and function indices into the plot.
 */
#include "graph/graph_model.h"

#include "graph/program.h"

namespace linoveta {

GraphModel::GraphModel(Program &program, Surface &surface, PlotViewHost &viewHost,
                       PlotHost &plotHost)
    : m_program(program), m_evaluator(m_calc, *this),
      m_plotter(program.graph, surface, m_evaluator, program.breaks.view(), plotHost),
      m_view(program.graph, surface, viewHost)
{
}

void GraphModel::PrepareExpressions(frmCalcFX &calc) { calc.PreCalcFX(m_program.engine.tables); }

void GraphModel::formPaint(PlotControls controls)
{
    controls.lastFunction = m_program.engine.tables.LastFunction;
    ShadeBand band;
    band.ShadeOn = m_program.ShadeOn;
    band.ShadeFrom = m_program.ShadeFrom;
    band.ShadeTo = m_program.ShadeTo;
    band.CurrentFunction = m_program.engine.tables.CurrentFunction;
    m_plotter.formPaint(controls, band);
}

AutoFitResult GraphModel::AutoFit()
{
    const FormulaTables &t = m_program.engine.tables;
    bool anyScript = false;
    // Any index 0..5 with expression text lets auto-fit run; with none it returns NotRun.
    for (int i = 0; i <= 5; ++i)
        anyScript = anyScript || !char2str_expr(t, i).empty();
    return m_view.AutoFit(anyScript);
}

} // namespace linoveta
