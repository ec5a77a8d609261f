#pragma once
// The main window's Calculate Area, Evaluate f(x), Line Width and About commands: each shows its
// dialog modally over the window, reaching the window only through DialogCommandsHost.

#include "workspace/dialogs/frm_fill_range.h"

class QSlider;
class QWidget;

namespace linoveta {

class Surface;

struct Program;
class frmCalcFX;

namespace platform {
struct Platform;
}

// What the dialog commands read and call in the main window.
class DialogCommandsHost
{
public:
    virtual ~DialogCommandsHost() = default;
    virtual QWidget &dialogParent() = 0; // the window the dialogs open over
    virtual Program &dialogProgram() = 0;
    virtual QString lineDisplayText(int line) const = 0; // char2str_disp
    virtual RgbValue lineColour(int line) const = 0;     // the swatch of a formula line
    virtual Surface &plotPicture() = 0;
    virtual QSlider &lineWidthSlider() = 0; // 1..10, hidden
    virtual platform::Platform &dialogServices() = 0;
    virtual frmCalcFX &lineEvaluator() = 0; // PreCalcFX, CalculateYEval, ...
    // Print Options, modal over `over`.
    virtual void printGraphOver(QWidget *over) = 0;
    // The bitmap export with its file dialog over `over`.
    virtual void saveBitmapOver(QWidget *over, const QString &defaultName) = 0;
};

// The Calculate Area window as the main window's loop asks it, once per opening: 1 Shade Area,
// 2 a zoom button, anything else closed.
class CalculateAreaPrompt
{
public:
    virtual ~CalculateAreaPrompt() = default;
    virtual int ask() = 0;
};

// Shows frmFillRange modally and returns its FillRangeChoice. What the dialog keeps from one
// opening to the next lives here, for the whole run.
class CalculateAreaCommand final : public CalculateAreaPrompt
{
public:
    explicit CalculateAreaCommand(DialogCommandsHost &window) : m_window(window) {}
    int ask() override;

private:
    DialogCommandsHost &m_window;
    FillRangeMemory m_memory;
};

void ShowEvaluate(DialogCommandsHost &window);
void ShowLineWidth(DialogCommandsHost &window);
void ShowAbout(DialogCommandsHost &window);

} // namespace linoveta
