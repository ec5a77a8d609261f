/*
 * Adapts the main window to the host interfaces of the Evaluate f(x) and Calculate Area dialogs,
 * and runs the four dialog commands. WindowLines answers the formula-line calls that both hosts
 * share by forwarding each one to DialogCommandsHost when it is made. Its two subclasses add the
 * calls of their own dialog. Every host is a stack object made for one dialog, so it never
 * outlives the exec() that uses it.
 */
#include "workspace/dialogs/dialog_commands.h"

#include "engine/calc_fx.h"
#include "engine/formula_tables.h"
#include "typeset/formula_typesetter.h"
#include "workspace/dialogs/frm_about.h"
#include "workspace/dialogs/frm_eval_fx.h"
#include "workspace/dialogs/frm_line_width.h"
#include "workspace/platform/platform.h"
#include "graph/program.h"

namespace linoveta {

namespace {

// The main window's formula lines as a dialog shows them, typeset as the formula boxes are.
template <class Host>
class WindowLines : public Host
{
public:
    // Only a reference is kept, so the window must outlive this host and the dialog that uses it.
    explicit WindowLines(DialogCommandsHost &window) : m_window(window) {}

    int lastFunction() const override
    {
        return m_window.dialogProgram().engine.tables.LastFunction;
    }
    QString displayText(int line) const override { return m_window.lineDisplayText(line); }
    RgbValue lineColor(int line) const override { return m_window.lineColour(line); }
    void typeset(const QString &text, Surface &target) const override
    {
        basFprint::PrintFormula(text, target, m_window.dialogProgram().formulaMessages);
    }
    void preCalc() override
    {
        m_window.lineEvaluator().PreCalcFX(m_window.dialogProgram().engine.tables);
    }

protected:
    DialogCommandsHost &m_window;
};

class WindowEvalFx final : public WindowLines<EvalFxHost>
{
public:
    using WindowLines::WindowLines;
    QString evaluate(double x, int line) override
    {
        // The evaluator answers in a std::string, which is converted to a QString for the dialog.
        return QString::fromStdString(m_window.lineEvaluator().CalculateYEval(x, line));
    }
    platform::MessageService &messages() override { return *m_window.dialogServices().messages; }
};

class WindowFillRange final : public WindowLines<FillRangeHost>
{
public:
    using WindowLines::WindowLines;

    // The line the dialog chose; the tables take it once the dialog has closed.
    int currentFunction = m_window.dialogProgram().engine.tables.CurrentFunction;

    GraphWindow &graphWindow() override { return m_window.dialogProgram().graph; }
    ShadeRange shadeRange() const override
    {
        const Program &program = m_window.dialogProgram();
        return {program.ShadeFrom, program.ShadeTo};
    }
    void setShadeRange(ShadeRange range) override
    {
        Program &program = m_window.dialogProgram();
        program.ShadeFrom = range.from;
        program.ShadeTo = range.to;
    }
    // The line is only recorded here: the tables' CurrentFunction stays unchanged while the dialog
    // is open, and CalculateAreaCommand::ask writes it after the dialog closes.
    void setCurrentFunction(int line) override { currentFunction = line; }
    Surface &plotSurface() override { return m_window.plotPicture(); }
    void areaValues(const double *xs, double *ys, std::size_t n, int line) override
    {
        // All n points are evaluated in one call, and xs and ys must each hold n values; note that
        // the evaluator takes ys last.
        m_window.lineEvaluator().CalculateYAreaValues(xs, n, line, ys);
    }
    platform::MessageService &messages() override { return *m_window.dialogServices().messages; }
    platform::ColorDialog &colors() override { return *m_window.dialogServices().colors; }
    QDate today() const override { return m_window.dialogServices().clock->today(); }
    // Print Options opens modally over this dialog, which stays open behind it; a modeless
    // one would belong to the blocked main window and could not be used.
    void printGraph(QWidget *over) override { m_window.printGraphOver(over); }
    // The file dialog, like Print Options, belongs over this dialog, not the blocked window.
    void saveBitmap(QWidget *over, const QString &defaultName) override
    {
        m_window.saveBitmapOver(over, defaultName);
    }
};

} // namespace

int CalculateAreaCommand::ask()
{
    // The host is declared before the dialog so that it outlives it and still holds the chosen
    // line afterwards.
    WindowFillRange host(m_window);
    {
        // m_memory lives in the command, so what the dialog keeps carries over to its next
        // opening. The inner scope destroys the dialog before the write-back below.
        frmFillRange dialog(host, m_memory, &m_window.dialogParent());
        dialog.exec();
    }
    // The tables store the line as std::int16_t. The chosen line takes effect only now, with the
    // dialog gone.
    m_window.dialogProgram().engine.tables.CurrentFunction =
        static_cast<std::int16_t>(host.currentFunction);
    return m_memory.FillRangeChoice;
}

void ShowEvaluate(DialogCommandsHost &window)
{
    WindowEvalFx host(window);
    frmEvalFX dialog(host, &window.dialogParent());
    dialog.exec();
}

void ShowLineWidth(DialogCommandsHost &window)
{
    // The dialog is handed the window's own slider, so the chosen width stays there with no
    // write-back.
    frmLineWidth dialog(window.lineWidthSlider(), &window.dialogParent());
    dialog.exec();
}

void ShowAbout(DialogCommandsHost &window)
{
    // A fresh set of system tools is made for each opening.
    DesktopSystemTools tools;
    frmAbout dialog(tools, *window.dialogServices().messages, &window.dialogParent());
    dialog.exec();
}

} // namespace linoveta
