#pragma once
// frmFillRange, "Calculate Area": the area under one formula line as a sum of f(x)*dx, the
// shading request for the plotter, zooms about the origin, print and bitmap.

#include "workspace/dialogs/dialog_parts.h"
#include "graph/graph_window.h"
#include "workspace/platform/platform.h"

#include <QDialog>
#include <QPoint>

#include <array>
#include <cstddef>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace linoveta {

// What the dialog keeps from one closing to the next reopening, for the whole run.
struct FillRangeMemory {
    // The last answer: 1 Shade Area, 2 a zoom button, 0 closed. The opening after a 1 or a 2
    // is a reopening, which restores the rest.
    int FillRangeChoice = 0;
    QPoint formPos; // formL, formT: where the dialog was when it last closed
    QString AreaRem;
    int slideRem = 1;
    double dxRem = 0.1;
};

// ShadeFrom and ShadeTo: the x range of the shading; both 0 until one has been set.
struct ShadeRange {
    double from = 0;
    double to = 0;
};

// What the dialog reads and changes in the main window.
class FillRangeHost : public FormulaLines
{
public:
    // XMin..YMax, ShadeColor and ShadeFillStyle; the zoom buttons change it.
    virtual GraphWindow &graphWindow() = 0;
    virtual ShadeRange shadeRange() const = 0;
    virtual void setShadeRange(ShadeRange range) = 0;
    virtual void setCurrentFunction(int line) = 0;
    // The plot's picture: its background colour and the fill style the shading is drawn with.
    virtual Surface &plotSurface() = 0;
    // CalculateYArea as numbers: ys[i] for xs[i], i < n.
    virtual void areaValues(const double *xs, double *ys, std::size_t n, int line) = 0;
    virtual platform::MessageService &messages() = 0;
    virtual platform::ColorDialog &colors() = 0;
    virtual QDate today() const = 0;
    // Print Options, modal over the dialog.
    virtual void printGraph(QWidget *over) = 0;
    // The bitmap export, its file dialog over the dialog.
    virtual void saveBitmap(QWidget *over, const QString &defaultName) = 0;
};

class frmFillRange : public QDialog
{
    Q_OBJECT
public:
    // The host and the memory must outlive the dialog.
    frmFillRange(FillRangeHost &host, FillRangeMemory &memory, QWidget *parent = nullptr);

    // The default shading colour (light grey) when none has been set.
    static constexpr RgbValue kDefaultShadeColor = 0xE0E0E0;

    QSlider *Slider1 = nullptr;
    FormulaPicture *Picture1 = nullptr;
    QGroupBox *Frame2 = nullptr;
    QLabel *Label3 = nullptr, *Label2 = nullptr, *Label4 = nullptr, *Label1 = nullptr,
           *Label5 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr;
    QPushButton *Command1 = nullptr; // Shade Area
    QPushButton *Command3 = nullptr; // Calculate Area
    QGroupBox *Frame1 = nullptr;
    std::array<QWidget *, 8> Shape1{};
    std::array<QRadioButton *, 8> Option1{};
    QPushButton *Command4 = nullptr; // Shade Color
    QGroupBox *Frame3 = nullptr;
    QPushButton *Command5 = nullptr, *Command6 = nullptr, *Command7 = nullptr, *Command8 = nullptr;
    QPushButton *Command2 = nullptr; // Close

    int selectedStyle() const;

public slots:
    void Slider1_Change();
    void Command3_Click();
    void Command1_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command2_Click();

    void done(int result) override;

private:
    void buildLayout();
    void buildRangeFrame();
    void buildStyleFrame();
    void buildGraphOptions();
    void Form_Load();
    void Form_Unload();
    void drawFormula(int line);
    void paintSwatches();
    void takeShadeRange();
    void zoom(bool in);
    RgbValue shadeColorValue() const;

    FillRangeHost &m_host;
    FillRangeMemory &m_memory;
    bool m_loaded = false;
    bool m_unloaded = false;
};

} // namespace linoveta
