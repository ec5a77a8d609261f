#pragma once
// frmGraphMain: the start-up window. It holds the five formula rows, the plot picture, the
// point-series panel (hidden in formula mode), the menu bar and the toolbar, and forwards every
// command to the code that owns it. The graph window's commands, the point-series panel and the
// dialogs keep their own code; the methods below forward to them.

#include "engine/engine_observer.h"
#include "typeset/image_surface.h"
#include "workspace/formula_box.h"
#include "workspace/graph_commands.h"
#include "workspace/dialogs/dialog_commands.h"
#include "workspace/dialogs/frm_print_setup.h"
#include "workspace/main_window_controls.h"
#include "workspace/point_panel.h"
#include "workspace/document_files.h"
#include "workspace/platform/platform.h"
#include "graph/point_series.h"
#include "workspace/surface_widget.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace linoveta {

class RegressionObject;
struct Program;
class PrinterService;
class frmPrintSetup;
class CoordinateList;

// frmGraph: the 400 x 400 plot picture. It keeps its drawing in an ImageSurface and hands
// mouse and key events on in the old form (button 1 left, 2 right; shift bits 1, 2, 4;
// positions in the surface's user scale).
class PlotPicture : public SurfaceWidget
{
    Q_OBJECT
public:
    explicit PlotPicture(QWidget *parent = nullptr);

signals:
    void mouseDown(int button, int shift, float x, float y);
    void mouseMove(int button, int shift, float x, float y);
    void mouseUp(int button, int shift, float x, float y);
    void keyDown(int keyCode, int shift);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void emitMouse(QMouseEvent *event, int kind);
    // The plot keeps its picture, scaled to the new ratio; the next redraw is sharp again.
    void displayRatioChanged() override;
};

// A colour swatch Picture1(i): its background colour is the colour it stands for.
class ColorSwatch : public QWidget
{
    Q_OBJECT
public:
    explicit ColorSwatch(int index, QWidget *parent = nullptr);
    int index() const { return m_index; }
    void setBackColor(RgbValue colour);
    RgbValue backColor() const { return m_colour; }

signals:
    void clicked(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    int m_index;
    RgbValue m_colour = 0xFFFFFF;
};

class frmGraphMain : public QMainWindow,
                     public EngineObserver,
                     private GraphCommandsHost,
                     private PointPanelHost,
                     private PrintSetupHost,
                     private DialogCommandsHost
{
    Q_OBJECT
public:
    // The window does not own `program`; it owns the platform services it is given.
    frmGraphMain(Program &program, platform::Platform platform, QWidget *parent = nullptr);
    ~frmGraphMain() override;

    Program &program() { return m_program; }
    // The window's widgets, menus and toolbar, for the dialogs it opens and for tests.
    MainWindowControls &controls() { return m_ui; }
    const MainWindowControls &controls() const { return m_ui; }
    platform::Platform &services() { return m_platform; }

    // The splash's closing delay in ms (tests set 0); used by Form_Load.
    void setSplashDelay(int ms) { m_splashDelay = ms; }
    // The command line, joined; Form_Load trims it into CommandFile.
    void setCommandLine(const QString &line) { m_commandLine = line; }
    // The folder that holds "Saved Problems"; the user's documents folder unless set.
    void setDocumentsFolder(const QString &folder) { m_documentsFolder = folder; }
    // Where "Saved Problems" was found or made (empty when neither place could be used).
    QString savedProblemsFolder() const { return m_savedProblems; }

    // Start-up sequence; main() and tests call it once after construction.
    void Form_Load();

    // The Calculate Area window the Calculate Area loop asks (tests put in their own).
    void setCalculateArea(std::unique_ptr<CalculateAreaPrompt> prompt);

    // The graph window's commands and the plotter.
    GraphCommands &graphCommands();

    // ---- Documents and printing ----
    CommonDialogSettings CommonDialog1; // carries its settings from one use to the next
    // The printer of the run (a Qt printer unless a test gives another).
    void setPrinter(std::unique_ptr<PrinterService> printer);
    PrinterService &printer();
    // Print Options while it is open.
    frmPrintSetup *printOptions() const;
    // Print Options modal over `over` (the Calculate Area window).
    void showPrintOptionsModal(QWidget *over);
    // The bitmap export of the plot, as the Calculate Area window asks for it.
    void saveGraphBitmap(QWidget *over, const QString &defaultName);

public slots:
    // ---- Formula boxes and insert commands ----
    void RedrawFormulaBoxes() override;
    void Paper_GotFocus(int index);
    void Paper_LostFocus(int index);
    void Paper_KeyDown(int index, int keyCode, int shift);
    void Paper_KeyPress(int index, int keyAscii);
    void Blinker_Click();
    void mnuInsertF_Click();
    void mnuExponent_Click();
    void mnuRoot_Click();
    void mnuInsertAbs_Click();
    void mnuInsertPi_Click();
    void mnuSin_Click();
    void mnuCos_Click();
    void mnuTan_Click();
    void mnuClearData_Click();
    void ClearPlotBuffers();
    void ClearFormulas();

    // ---- Toolbar ----
    void Toolbar1_ButtonClick(Tool slot);
    void Toolbar1_ButtonMenuClick(const QString &itemText);

    // ---- Colours, display switches, read-out precision ----
    void Picture1_Click(int index);
    void mnuGraphGridColor_Click();
    void mnuBackColor_Click();
    void mnuGraphDefault_Click();
    void mnuHideGrid_Click();
    void mnuGraphQuadrant_Click();
    void mnuToggleCoordinates_Click();
    void Slider1_Change();
    void Label2_Click();
    void mnuNearWhole_Click();
    void mnuNearTen_Click();

    // ---- Help, web, exit ----
    void mnuHelpTopics_Click();
    void mnuLinoveta_Click();
    void ShowHomePage();
    void mnuHomePage_Click();
    void mnuOnlineSupport_Click();
    void mnuGraphExit_Click();

    // ---- Graph window, point series, documents, printing, dialogs ----
    void mnuGraphIt_Click();        // graph window and view
    void GraphFunctions() override; // formula-mode redraw
    void formPaint();               // the plotter alone
    void AutoFitGraph();
    void ZoomIn();
    void ZoomOut();
    void mnuGraphReset_Click();
    void Command2_Click(); // zoom buttons beside the plot
    void Command6_Click();
    void frmGraph_KeyDown(int keyCode, int shift);
    void frmGraph_MouseDown(int button, int shift, float x, float y);
    void frmGraph_MouseMove(int button, int shift, float x, float y);
    void frmGraph_MouseUp(int button, int shift, float x, float y);
    void mnuPtSeries_Click(); // point series
    void Check1_Click();
    void DrawPointSeries();
    void ClearPointSeries();
    void Text2_KeyPress(int keyAscii);
    void Text3_KeyPress(int keyAscii);
    void mnuSave_Click(); // documents
    void mnuLoad_Click();
    void mnuBitMap_Click();
    void mnuGraphPrint_Click(); // printing
    void mnuGraphPrintSetup_Click();
    void PrintTheGraph();
    void mnuShade_Click();    // Calculate Area loop
    void mnuEvaluate_Click(); // dialogs
    void mnuLineW_Click();
    void mnuAbout_Click();
    void MakeGraphable() {}

public:
    // EngineObserver: the translator enables Graph, Evaluate and Area after each key.
    void SetGraphCommandsEnabled(bool enabled) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // GraphCommandsHost: what the graph window's commands read and call here.
    Program &hostProgram() override { return m_program; }
    ImageSurface &plotSurface() override;
    PlotControls plotControls() const override;
    void drawPointSeries() override { DrawPointSeries(); }
    void repaintPlot() override;
    void updatePlot() override;
    void showPlotMessage(const QString &text) override;
    bool showCoordinateList(const std::vector<CoordinateEntry> &entries) override;
    int coordinateListWidth() const override;
    void placeCoordinateList(const QRect &where) override;
    void focusCurrentFormula() override;
    void showGraphWindowMenu() override;
    void addClickedPoint(float x, float y) override;
    void showCoordinateReadout(const QString &text) override;

    // PrintSetupHost: what Print Options calls here.
    bool printTheGraph() override;
    void printSetup(QWidget *over) override;

    // DialogCommandsHost: what the dialogs' commands read and call here.
    QWidget &dialogParent() override { return *this; }
    Program &dialogProgram() override { return m_program; }
    QString lineDisplayText(int line) const override;
    RgbValue lineColour(int line) const override;
    Surface &plotPicture() override;
    QSlider &lineWidthSlider() override { return *m_ui.Slider1; }
    platform::Platform &dialogServices() override { return m_platform; }
    frmCalcFX &lineEvaluator() override;
    void printGraphOver(QWidget *over) override { showPrintOptionsModal(over); }
    void saveBitmapOver(QWidget *over, const QString &defaultName) override
    {
        saveGraphBitmap(over, defaultName);
    }

    // PointPanelHost: what the point-series panel reads and calls here.
    void graphFunctions() override { GraphFunctions(); }
    Surface &pointPlot() override;
    PlotSpan pointPlotSpan() const override;
    PointSeriesStyle pointSeriesStyle() const override;
    void showPointMessage(const QString &text) override;

    void buildLayout();
    void buildFormulaRows(QWidget &client);
    void buildPlotArea(QWidget &client);
    void buildPointPanel(QWidget &client);
    void buildMenus();
    void buildToolbar();
    void showSplash();
    void setToolbarFace(Tool slot, const QString &key, const QString &toolTip);
    void placeBlinker();
    void redrawAfterDisplayChange(bool fullRedraw);
    void sendKey(int keyAscii);
    void insertFunction(int letter);
    void Form_Unload();
    void makePointPanel();
    void openWebPage(const QString &address);

    MainWindowControls m_ui;
    Program &m_program;
    platform::Platform m_platform;
    QString m_commandLine;
    QString m_documentsFolder;
    QString m_savedProblems;
    int m_blinkerTop = 1700; // the new-line button's top in twips, 840 lower per row shown
    int m_splashDelay = 3000;
    std::unique_ptr<PrinterService> m_printer;
    QPointer<frmPrintSetup> m_printOptions;
    // The file name of the document loaded or saved last, which print jobs carry.
    QString m_documentName;
    frmPrintSetup *openPrintOptions(QWidget *parent);
    bool printGraphPage();
    void applyDocument(const GraphDocument &document);
    std::unique_ptr<GraphCommands> m_graphCommands; // made once the plot picture exists
    std::unique_ptr<PointSeriesPanel> m_pointPanel; // made once the panel's widgets exist
    std::unique_ptr<CalculateAreaPrompt> m_calculateArea;
};

// What the web commands say when no browser could be started for `address`.
QString NoBrowserMessage(const QString &address);

} // namespace linoveta
