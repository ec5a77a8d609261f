#pragma once
// The main window's widgets, menus and toolbar under the names of the layout, made by the
// window's build functions and held by the window alone; the dialogs it opens and tests reach
// them through frmGraphMain::controls().

#include <QString>

#include <array>
#include <cstddef>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSlider;
class QTableWidget;
class QToolBar;
class QToolButton;

namespace linoveta {

class ColorSwatch;
class CoordinateList;
class FormulaBox;
class PlotPicture;

// One toolbar button: its current key, image key and tool tip (the drop-down buttons change
// all three).
struct ToolbarButton {
    QString key;
    QString image;
    QString toolTip;
    QAction *action = nullptr;     // nullptr for separators and the placeholder
    QToolButton *button = nullptr; // the widget, for the drop-down buttons
};

// The toolbar's sixteen slots, left to right. The separators and the placeholder have no button;
// Root and Trig are the drop-down buttons whose face follows the last choice.
enum class Tool : int {
    Graph = 1,
    Placeholder,
    Save,
    Open,
    Print,
    Separator1,
    Erase,
    Separator2,
    Root,
    Trig,
    Separator3,
    Evaluate,
    Area,
    Regression,
    Separator4,
    Web
};
inline constexpr int kToolCount = 16;

// The toolbar's buttons by slot.
class ToolbarButtons
{
public:
    ToolbarButton &operator[](Tool slot) { return m_buttons[index(slot)]; }
    const ToolbarButton &operator[](Tool slot) const { return m_buttons[index(slot)]; }

private:
    static std::size_t index(Tool slot) { return static_cast<std::size_t>(slot); }
    std::array<ToolbarButton, kToolCount + 1> m_buttons{}; // 0 unused
};

struct MainWindowControls {
    // ---- Controls ----
    QToolBar *Toolbar1 = nullptr;
    ToolbarButtons toolbarButtons;
    std::array<QLabel *, 5> Label1{};
    std::array<FormulaBox *, 5> Paper{};
    std::array<ColorSwatch *, 7> Picture1{}; // 0..4 curves, 5 regression line, 6 points
    QPushButton *Blinker = nullptr;
    PlotPicture *frmGraph = nullptr;
    QFrame *Shape1 = nullptr;
    QPushButton *Command2 = nullptr; // zoom in
    QPushButton *Command6 = nullptr; // zoom out
    QFrame *Shape2 = nullptr;
    QFrame *Shape3 = nullptr;
    QLabel *Label2 = nullptr;            // coordinate read-out
    QSlider *Slider1 = nullptr;          // line width 1..10, hidden
    CoordinateList *ListView1 = nullptr; // coordinates list, child of frmGraph, hidden
    // Point-series panel, hidden in formula mode.
    QCheckBox *Check1 = nullptr;     // 1 = point-series mode
    QGroupBox *Frame1 = nullptr;     // "Insert Point"
    QLineEdit *Text2 = nullptr;      // x
    QLineEdit *Text3 = nullptr;      // y
    QPushButton *Command4 = nullptr; // "Insert"
    QTableWidget *MSFlexGrid1 = nullptr;
    QGroupBox *Frame2 = nullptr;      // "Trend Type"
    QRadioButton *Command1 = nullptr; // "Linear"
    QRadioButton *Command3 = nullptr; // "Polynomial"
    QComboBox *Combo1 = nullptr;      // "2".."10"
    QGroupBox *Frame3 = nullptr;      // "Colors"
    QPushButton *Command5 = nullptr;  // "Regression Function"
    QPushButton *Command7 = nullptr;  // "Exit"

    // ---- Menus ----
    QMenu *mnuGraphFile = nullptr, *mnuFunctions = nullptr, *mnuTrigMenu = nullptr,
          *mnuGraphOptions = nullptr, *mnuGraphSettingsMenu = nullptr,
          *mnuGraphWindowMenu = nullptr, *mnuHelp = nullptr, *mnuWebMenu = nullptr,
          *mnuRoundOptions = nullptr;
    QAction *mnuGraphPrint = nullptr, *mnuGraphPrintSetup = nullptr, *mnuSave = nullptr,
            *mnuLoad = nullptr, *mnuBitMap = nullptr, *mnuGraphExit = nullptr;
    QAction *mnuGraphIt = nullptr, *mnuInsertF = nullptr, *mnuClearData = nullptr,
            *mnuExponent = nullptr, *mnuRoot = nullptr, *mnuInsertPi = nullptr,
            *mnuInsertAbs = nullptr, *mnuTrig = nullptr, *mnuSin = nullptr, *mnuCos = nullptr,
            *mnuTan = nullptr, *mnuEvaluate = nullptr, *mnuShade = nullptr, *mnuPtSeries = nullptr;
    QAction *mnuToggleCoordinates = nullptr, *mnuGraphQuadrant = nullptr, *mnuHideGrid = nullptr,
            *mnuGraphSettings = nullptr, *mnuGraphGridColor = nullptr, *mnuBackColor = nullptr,
            *mnuGraphDefault = nullptr, *mnuLineW = nullptr;
    QAction *mnuGraphWindow = nullptr, *mnuGraphReset = nullptr, *mnuGraphZoomIn = nullptr,
            *mnuGraphZoomOut = nullptr;
    QAction *mnuHelpTopics = nullptr, *mnuWeb = nullptr, *mnuLinoveta = nullptr,
            *mnuHomePage = nullptr, *mnuOnlineSupport = nullptr, *mnuAbout = nullptr;
    QAction *mnuNearWhole = nullptr, *mnuNearTen = nullptr;
};

} // namespace linoveta
