// The main window's menu tree and toolbar: each item's caption, shortcut and handler, the
// toolbar's slots and faces, and the toolbar's dispatch to the commands.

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
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace linoveta {

using namespace main_window;

namespace {

// Builds one icon from three images named from a single base. For example, "sin" gives sin.png for
// the normal state, sin_disabled.png for the disabled state and sin_hot.png for the active state,
// all under :/images/toolbar/.
QIcon toolbarIcon(const QString &image)
{
    QIcon icon;
    const QString base = QStringLiteral(":/images/toolbar/") + image;
    AddResourcePicture(icon, base + QStringLiteral(".png"), QIcon::Normal);
    AddResourcePicture(icon, base + QStringLiteral("_disabled.png"), QIcon::Disabled);
    AddResourcePicture(icon, base + QStringLiteral("_hot.png"), QIcon::Active);
    return icon;
}

// Declares menu items the way the old menus did: caption, object name, shortcut, handler.
class MenuBuilder
{
public:
    using Handler = void (frmGraphMain::*)();

    // Holds the window and the menu bar by reference, so both must outlive the builder; buildMenus
    // uses it only while building.
    MenuBuilder(frmGraphMain &window, QMenuBar &bar) : m_window(window), m_bar(bar) {}

    // The new action is written through the reference, which fills the caller's field in
    // MainWindowControls.
    void item(QMenu *menu, QAction *&action, const char *name, const QString &caption,
              const QKeySequence &shortcut, Handler handler) const
    {
        action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        // m.none is an empty sequence, so items built with it get no shortcut at all.
        if (!shortcut.isEmpty())
            action->setShortcut(shortcut);
        // The handlers set the check marks themselves, as the old menus did; the toggle Qt
        // makes on a checkable item is undone first.
        frmGraphMain *window = &m_window;
        // The window is the connection's context, so the lambda is disconnected when the window is
        // destroyed. The captured action and handler are used on every trigger.
        QObject::connect(action, &QAction::triggered, window, [window, action, handler] {
            // Qt flips a checkable item before emitting triggered. Flipping it back restores the
            // old state: an unchecked Hide Grid that Qt has checked is returned to unchecked here,
            // and the handler then decides the mark. Items made checkable after item() returns
            // still pass through this test, because it is made at trigger time.
            if (action->isCheckable())
                action->setChecked(!action->isChecked());
            (window->*handler)();
        });
    }
    static void separator(QMenu *menu, const char *name)
    {
        // Separators get object names too, so they can be found by name like the items.
        menu->addSeparator()->setObjectName(QLatin1String(name));
    }
    // The submenu itself gets the name with "Menu" appended while its action keeps the plain name.
    // For example, "mnuTrig" gives the menu "mnuTrigMenu" and the action "mnuTrig".
    static QMenu *submenu(QMenu *parent, QAction *&action, const char *name, const QString &caption)
    {
        QMenu *menu = parent->addMenu(caption);
        menu->setObjectName(QLatin1String(name) + QStringLiteral("Menu"));
        action = menu->menuAction();
        action->setObjectName(QLatin1String(name));
        return menu;
    }
    // Unlike submenu, a top menu and its action share one object name.
    QMenu *top(const char *name, const QString &caption) const
    {
        QMenu *menu = m_bar.addMenu(caption);
        menu->setObjectName(QLatin1String(name));
        menu->menuAction()->setObjectName(QLatin1String(name));
        return menu;
    }
    // Adds Ctrl to a key: ctrl(Qt::Key_P) gives Ctrl+P.
    static QKeySequence ctrl(int key) { return QKeySequence(Qt::CTRL | Qt::Key(key)); }

    // An empty sequence, passed for items that have no shortcut.
    const QKeySequence none;

private:
    frmGraphMain &m_window;
    QMenuBar &m_bar;
};

// File: printing, documents, the bitmap and Exit.
void BuildFileMenu(const MenuBuilder &m, MainWindowControls &ui)
{
    // The File menu's shortcuts are Ctrl+P, Ctrl+S, Ctrl+L and Ctrl+X; Print Setup and the bitmap
    // item have none.
    ui.mnuGraphFile = m.top("mnuGraphFile", QStringLiteral("&File"));
    m.item(ui.mnuGraphFile, ui.mnuGraphPrint, "mnuGraphPrint", QStringLiteral("&Print Graph"),
           m.ctrl(Qt::Key_P), &frmGraphMain::mnuGraphPrint_Click);
    m.item(ui.mnuGraphFile, ui.mnuGraphPrintSetup, "mnuGraphPrintSetup",
           QStringLiteral("Print &Setup"), m.none, &frmGraphMain::mnuGraphPrintSetup_Click);
    m.separator(ui.mnuGraphFile, "mnuGraphBreak1");
    m.item(ui.mnuGraphFile, ui.mnuSave, "mnuSave", QStringLiteral("Save Graph Data"),
           m.ctrl(Qt::Key_S), &frmGraphMain::mnuSave_Click);
    m.item(ui.mnuGraphFile, ui.mnuLoad, "mnuLoad", QStringLiteral("Load Graph Data"),
           m.ctrl(Qt::Key_L), &frmGraphMain::mnuLoad_Click);
    m.separator(ui.mnuGraphFile, "mnuGGFe");
    m.item(ui.mnuGraphFile, ui.mnuBitMap, "mnuBitMap", QStringLiteral("Save Graph As Bitmap"),
           m.none, &frmGraphMain::mnuBitMap_Click);
    m.separator(ui.mnuGraphFile, "qht");
    m.item(ui.mnuGraphFile, ui.mnuGraphExit, "mnuGraphExit", QStringLiteral("&Exit"),
           m.ctrl(Qt::Key_X), &frmGraphMain::mnuGraphExit_Click);
}

// Functions: Graph!, the insert commands, Evaluate f(x), Calculate Area and the point series.
void BuildFunctionsMenu(const MenuBuilder &m, MainWindowControls &ui)
{
    ui.mnuFunctions = m.top("mnuFunctions", QStringLiteral("F&unctions"));
    // F3 alone is Graph!, while Ctrl+F3 below inserts a tangent; the two do not share a key.
    m.item(ui.mnuFunctions, ui.mnuGraphIt, "mnuGraphIt", QStringLiteral("&Graph!"),
           QKeySequence(Qt::Key_F3), &frmGraphMain::mnuGraphIt_Click);
    m.separator(ui.mnuFunctions, "abc");
    m.item(ui.mnuFunctions, ui.mnuInsertF, "mnuInsertF", QStringLiteral("&Insert Function"),
           QKeySequence(Qt::Key_F4), &frmGraphMain::mnuInsertF_Click);
    m.item(ui.mnuFunctions, ui.mnuClearData, "mnuClearData", QStringLiteral("Clear &Data"),
           m.ctrl(Qt::Key_C), &frmGraphMain::mnuClearData_Click);
    m.separator(ui.mnuFunctions, "aji");
    m.item(ui.mnuFunctions, ui.mnuExponent, "mnuExponent", QStringLiteral("Insert &Exponent (^)"),
           m.none, &frmGraphMain::mnuExponent_Click);
    m.item(ui.mnuFunctions, ui.mnuRoot, "mnuRoot", QStringLiteral("Insert &Root"),
           m.ctrl(Qt::Key_R), &frmGraphMain::mnuRoot_Click);
    m.item(ui.mnuFunctions, ui.mnuInsertPi, "mnuInsertPi", QStringLiteral("Insert &Pi"),
           m.ctrl(Qt::Key_I), &frmGraphMain::mnuInsertPi_Click);
    m.item(ui.mnuFunctions, ui.mnuInsertAbs, "mnuInsertAbs",
           QStringLiteral("Insert Absolute &Value (|)"), m.none, &frmGraphMain::mnuInsertAbs_Click);
    ui.mnuTrigMenu =
        m.submenu(ui.mnuFunctions, ui.mnuTrig, "mnuTrig", QStringLiteral("Insert &Trig Functions"));
    // The trig items use Ctrl+F1 to Ctrl+F3, the sub-items of Insert Trig Functions.
    m.item(ui.mnuTrigMenu, ui.mnuSin, "mnuSin", QStringLiteral("Insert &Sine"), m.ctrl(Qt::Key_F1),
           &frmGraphMain::mnuSin_Click);
    m.item(ui.mnuTrigMenu, ui.mnuCos, "mnuCos", QStringLiteral("Insert &Cosine"),
           m.ctrl(Qt::Key_F2), &frmGraphMain::mnuCos_Click);
    m.item(ui.mnuTrigMenu, ui.mnuTan, "mnuTan", QStringLiteral("Insert &Tangent"),
           m.ctrl(Qt::Key_F3), &frmGraphMain::mnuTan_Click);
    m.separator(ui.mnuFunctions, "ziu");
    m.item(ui.mnuFunctions, ui.mnuEvaluate, "mnuEvaluate", QStringLiteral("Evaluate &f(x)"),
           QKeySequence(Qt::Key_F5), &frmGraphMain::mnuEvaluate_Click);
    m.item(ui.mnuFunctions, ui.mnuShade, "mnuShade", QStringLiteral("Calculate &Area"),
           QKeySequence(Qt::Key_F6), &frmGraphMain::mnuShade_Click);
    m.separator(ui.mnuFunctions, "pop");
    m.item(ui.mnuFunctions, ui.mnuPtSeries, "mnuPtSeries", QStringLiteral("Regression Anal&ysis"),
           QKeySequence(Qt::Key_F7), &frmGraphMain::mnuPtSeries_Click);
    // Marked checkable after item() has built it, so its trigger lambda undoes Qt's toggle and
    // mnuPtSeries_Click sets the mark.
    ui.mnuPtSeries->setCheckable(true);
}

// Graph Options: the display switches, the colours and the line width.
void BuildOptionsMenu(const MenuBuilder &m, MainWindowControls &ui)
{
    ui.mnuGraphOptions = m.top("mnuGraphOptions", QStringLiteral("Graph &Options"));
    m.item(ui.mnuGraphOptions, ui.mnuToggleCoordinates, "mnuToggleCoordinates",
           QStringLiteral("Toggle &Coordinates"), QKeySequence(Qt::Key_F8),
           &frmGraphMain::mnuToggleCoordinates_Click);
    // The three display switches are checkable; their handlers set the marks as described in
    // item().
    ui.mnuToggleCoordinates->setCheckable(true);
    m.item(ui.mnuGraphOptions, ui.mnuGraphQuadrant, "mnuGraphQuadrant",
           QStringLiteral("Toggle &Quadrants"), QKeySequence(Qt::Key_F9),
           &frmGraphMain::mnuGraphQuadrant_Click);
    ui.mnuGraphQuadrant->setCheckable(true);
    m.separator(ui.mnuGraphOptions, "mnuGraphBreak2");
    m.item(ui.mnuGraphOptions, ui.mnuHideGrid, "mnuHideGrid", QStringLiteral("&Hide Grid"),
           m.ctrl(Qt::Key_H), &frmGraphMain::mnuHideGrid_Click);
    ui.mnuHideGrid->setCheckable(true);
    ui.mnuGraphSettingsMenu = m.submenu(ui.mnuGraphOptions, ui.mnuGraphSettings, "mnuGraphSettings",
                                        QStringLiteral("&Change Colors"));
    m.item(ui.mnuGraphSettingsMenu, ui.mnuGraphGridColor, "mnuGraphGridColor",
           QStringLiteral("&Grid Color"), m.none, &frmGraphMain::mnuGraphGridColor_Click);
    m.item(ui.mnuGraphSettingsMenu, ui.mnuBackColor, "mnuBackColor",
           QStringLiteral("&Background Color"), m.none, &frmGraphMain::mnuBackColor_Click);
    m.separator(ui.mnuGraphSettingsMenu, "mnuGraphBreak5");
    m.item(ui.mnuGraphSettingsMenu, ui.mnuGraphDefault, "mnuGraphDefault",
           QStringLiteral("&Default Colors"), m.ctrl(Qt::Key_D),
           &frmGraphMain::mnuGraphDefault_Click);
    m.separator(ui.mnuGraphOptions, "faege");
    m.item(ui.mnuGraphOptions, ui.mnuLineW, "mnuLineW", QStringLiteral("Line Width"), m.none,
           &frmGraphMain::mnuLineW_Click);
}

// Graph Window (Reset, Zoom In, Zoom Out) and Help.
void BuildWindowAndHelpMenus(const MenuBuilder &m, MainWindowControls &ui)
{
    ui.mnuGraphWindowMenu = m.top("mnuGraphWindow", QStringLiteral("Graph &Window"));
    // Keeps the top menu's own action as well; showGraphWindowMenu pops up the same menu at the
    // cursor.
    ui.mnuGraphWindow = ui.mnuGraphWindowMenu->menuAction();
    m.item(ui.mnuGraphWindowMenu, ui.mnuGraphReset, "mnuGraphReset", QStringLiteral("&Reset"),
           m.none, &frmGraphMain::mnuGraphReset_Click);
    m.separator(ui.mnuGraphWindowMenu, "mnuGraphBreak3");
    // Zoom In and Zoom Out call the window's ZoomIn and ZoomOut directly, as the toolbar does for
    // the "zoomin" and "zoomout" keys.
    m.item(ui.mnuGraphWindowMenu, ui.mnuGraphZoomIn, "mnuGraphZoomIn", QStringLiteral("Zoom &In"),
           m.none, &frmGraphMain::ZoomIn);
    m.item(ui.mnuGraphWindowMenu, ui.mnuGraphZoomOut, "mnuGraphZoomOut",
           QStringLiteral("Zoom &Out"), m.none, &frmGraphMain::ZoomOut);

    ui.mnuHelp = m.top("mnuHelp", QStringLiteral("&Help"));
    m.item(ui.mnuHelp, ui.mnuHelpTopics, "mnuHelpTopics", QStringLiteral("Help &Topics"), m.none,
           &frmGraphMain::mnuHelpTopics_Click);
    ui.mnuWebMenu =
        m.submenu(ui.mnuHelp, ui.mnuWeb, "mnuWeb", QStringLiteral("Talvoran on the &Web"));
    m.item(ui.mnuWebMenu, ui.mnuLinoveta, "mnuLinoveta", QStringLiteral("&Linoveta"), m.none,
           &frmGraphMain::mnuLinoveta_Click);
    m.item(ui.mnuWebMenu, ui.mnuHomePage, "mnuHomePage", QStringLiteral("Talvoran &Home Page"),
           m.none, &frmGraphMain::mnuHomePage_Click);
    m.separator(ui.mnuWebMenu, "mnubebe");
    m.item(ui.mnuWebMenu, ui.mnuOnlineSupport, "mnuOnlineSupport", QStringLiteral("Online Support"),
           m.none, &frmGraphMain::mnuOnlineSupport_Click);
    m.separator(ui.mnuHelp, "mnuhyhy");
    m.item(ui.mnuHelp, ui.mnuAbout, "mnuAbout", QStringLiteral("&About Linoveta"), m.none,
           &frmGraphMain::mnuAbout_Click);
}

} // namespace

void frmGraphMain::buildMenus()
{
    // The builder calls run in this order, which gives the menu bar File, Functions, Graph
    // Options, Graph Window and Help from left to right.
    const MenuBuilder m(*this, *menuBar());
    BuildFileMenu(m, m_ui);
    BuildFunctionsMenu(m, m_ui);
    BuildOptionsMenu(m, m_ui);
    BuildWindowAndHelpMenus(m, m_ui);

    // Hidden from the menu bar: only the read-out's pop-up.
    m_ui.mnuRoundOptions = new QMenu(QStringLiteral("Round Options"), this);
    // Parented to the window and never added to the bar, yet it is still a child that the style
    // loop below reaches.
    m_ui.mnuRoundOptions->setObjectName(QStringLiteral("mnuRoundOptions"));
    m.item(m_ui.mnuRoundOptions, m_ui.mnuNearWhole, "mnuNearWhole",
           QStringLiteral("Round To Nearest Whole"), m.none, &frmGraphMain::mnuNearWhole_Click);
    m.item(m_ui.mnuRoundOptions, m_ui.mnuNearTen, "mnuNearTen",
           QStringLiteral("Round To Nearest Tenth"), m.none, &frmGraphMain::mnuNearTen_Click);
    // These checks are set directly, not through triggered, so nothing undoes them; Round To
    // Nearest Whole starts checked.
    m_ui.mnuNearWhole->setCheckable(true);
    m_ui.mnuNearTen->setCheckable(true);
    m_ui.mnuNearWhole->setChecked(true);

    // One style object serves every menu and is deleted with the window. findChildren searches
    // recursively, but only menus that exist when the loop runs receive the style.
    auto *marks = new MenuMarkStyle;
    marks->setParent(this);
    for (QMenu *menu : findChildren<QMenu *>())
        menu->setStyle(marks);
}

void frmGraphMain::buildToolbar()
{
    // A child of the central widget rather than a main-window toolbar, so it is placed by fixed
    // geometry across the top 840 twips of the client.
    m_ui.Toolbar1 = new QToolBar(centralWidget());
    m_ui.Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    m_ui.Toolbar1->setMovable(false);
    m_ui.Toolbar1->setFloatable(false);
    m_ui.Toolbar1->setIconSize(QSize(48, 48));
    m_ui.Toolbar1->setGeometry(twipsRect(0, 0, kClientWidth, 840));

    // Each slot holds its key, which is also the image's base name, its tip, and up to three
    // drop-down captions, which end at the first null or at the end of the array.
    struct ToolbarSlot {
        Tool slot;
        const char *key;
        const char *tip;
        const char *menu[3];
    };
    // Keys and images start equal; separators and the placeholder have no key.
    static constexpr ToolbarSlot toolbarSlots[] = {
        {Tool::Graph, "graph", "Graph", {}},
        {Tool::Placeholder, "", "", {}},
        {Tool::Save, "save", "Save", {}},
        {Tool::Open, "open", "Open", {}},
        {Tool::Print, "print", "Print", {}},
        {Tool::Separator1, nullptr, nullptr, {}},
        {Tool::Erase, "clear", "Erase", {}},
        {Tool::Separator2, nullptr, nullptr, {}},
        {Tool::Root, "root", "Insert Root", {"Insert Root", "Insert Exponent", nullptr}},
        {Tool::Trig, "sin", "Insert Sine", {"Insert Sine", "Insert Cosine", "Insert Tangent"}},
        {Tool::Separator3, nullptr, nullptr, {}},
        {Tool::Evaluate, "fx", "Evaluate f(x)", {}},
        {Tool::Area, "area", "Calculate Area", {}},
        {Tool::Regression, "regress", "Regression Analysis", {}},
        {Tool::Separator4, nullptr, nullptr, {}},
        {Tool::Web, "web", "Talvoran On The Web", {}},
    };
    // Walks the table in order; toolbarButtons is indexed by the Tool slot.
    for (const ToolbarSlot &s : toolbarSlots) {
        ToolbarButton &b = m_ui.toolbarButtons[s.slot];
        // A null key marks a separator. The placeholder's key is empty but not null, so it reaches
        // the next test.
        if (s.key == nullptr) {
            m_ui.Toolbar1->addSeparator();
            continue;
        }
        if (s.slot == Tool::Placeholder) {
            // The placeholder: a gap of a button's width that does nothing.
            auto *gap = new QWidget(m_ui.Toolbar1);
            // The gap is 12 by 48 pixels and has no action, so it can never be clicked.
            gap->setFixedSize(12, 48);
            m_ui.Toolbar1->addWidget(gap);
            continue;
        }
        b.key = QLatin1String(s.key);
        b.image = b.key;
        b.toolTip = QLatin1String(s.tip);
        b.action = new QAction(toolbarIcon(b.image), b.toolTip, m_ui.Toolbar1);
        // The object name is built from the slot's number, for example "Toolbar1_" followed by the
        // Tool value.
        b.action->setObjectName(QStringLiteral("Toolbar1_") +
                                QString::number(static_cast<int>(s.slot)));
        b.action->setToolTip(b.toolTip);
        const Tool slot = s.slot;
        // The lambda captures the slot, not the key. Toolbar1_ButtonClick reads the key at click
        // time, so a face changed by setToolbarFace also changes what the same button runs.
        connect(b.action, &QAction::triggered, this, [this, slot] { Toolbar1_ButtonClick(slot); });
        if (s.menu[0] == nullptr) {
            m_ui.Toolbar1->addAction(b.action);
            // The toolbar's own button for the action; qobject_cast gives null if that widget is
            // not a QToolButton.
            b.button = qobject_cast<QToolButton *>(m_ui.Toolbar1->widgetForAction(b.action));
            continue;
        }
        b.button = new QToolButton(m_ui.Toolbar1);
        b.button->setDefaultAction(b.action);
        // In MenuButtonPopup mode, the main part runs the default action and the arrow opens the
        // menu.
        b.button->setPopupMode(QToolButton::MenuButtonPopup);
        b.button->setIconSize(QSize(48, 48));
        b.button->setAutoRaise(true);
        // Like the toolbar's own buttons, out of the Tab order: the menus reach the same commands.
        b.button->setFocusPolicy(Qt::NoFocus);
        auto *menu = new QMenu(b.button);
        // Stops at the first null caption: Root's menu gets two items and Trig's gets three.
        for (const char *text : s.menu) {
            if (text == nullptr)
                break;
            const QString itemText = QLatin1String(text);
            QAction *choice = menu->addAction(itemText);
            // Each menu item passes its caption, which Toolbar1_ButtonMenuClick matches. Choosing
            // an item changes the button's face but runs no command.
            connect(choice, &QAction::triggered, this,
                    [this, itemText] { Toolbar1_ButtonMenuClick(itemText); });
        }
        b.button->setMenu(menu);
        m_ui.Toolbar1->addWidget(b.button);
    }
}

void frmGraphMain::setToolbarFace(Tool slot, const QString &key, const QString &toolTip)
{
    // The stored key changes what a later click dispatches to. The icon and texts are refreshed
    // only when the slot has an action; separators and the placeholder have none.
    ToolbarButton &b = m_ui.toolbarButtons[slot];
    b.key = key;
    b.image = key;
    b.toolTip = toolTip;
    if (b.action) {
        b.action->setIcon(toolbarIcon(key));
        b.action->setToolTip(toolTip);
        b.action->setText(toolTip);
    }
}

// ---------------------------------------------------------------- toolbar

void frmGraphMain::Toolbar1_ButtonClick(Tool slot)
{
    const int index = static_cast<int>(slot);
    // The slot's number must lie from 1 to kToolCount; any other value is ignored.
    if (index < 1 || index > kToolCount)
        return;
    // Dispatches on the slot's current key. The Trig button therefore runs sine, cosine or tangent
    // depending on the last menu choice.
    const QString key = m_ui.toolbarButtons[slot].key;
    if (key == QLatin1String("graph")) {
        // When Check1 is checked, Graph draws the point series; otherwise it auto-fits and draws
        // the formulas.
        if (m_ui.Check1->isChecked())
            DrawPointSeries();
        else
            AutoFitGraph();
    } else if (key == QLatin1String("web")) {
        ShowHomePage();
    } else if (key == QLatin1String("zoomout")) {
        ZoomOut();
    } else if (key == QLatin1String("zoomin")) {
        ZoomIn();
    } else if (key == QLatin1String("clear")) {
        mnuClearData_Click();
    } else if (key == QLatin1String("print")) {
        mnuGraphPrint_Click();
    } else if (key == QLatin1String("save")) {
        mnuSave_Click();
    } else if (key == QLatin1String("open")) {
        mnuLoad_Click();
    } else if (key == QLatin1String("power")) {
        mnuExponent_Click();
    } else if (key == QLatin1String("root")) {
        mnuRoot_Click();
    } else if (key == QLatin1String("regress") || key == QLatin1String("gra")) {
        mnuPtSeries_Click();
    } else if (key == QLatin1String("area")) {
        mnuShade_Click();
    } else if (key == QLatin1String("fx")) {
        mnuEvaluate_Click();
    } else if (key == QLatin1String("sin")) {
        mnuSin_Click();
    } else if (key == QLatin1String("cos")) {
        mnuCos_Click();
    } else if (key == QLatin1String("tan")) {
        mnuTan_Click();
    }
}

void frmGraphMain::Toolbar1_ButtonMenuClick(const QString &itemText)
{
    // Only the face changes here. Choosing "Insert Cosine" sets the Trig key to "cos", so the next
    // click on its main part calls mnuCos_Click. A caption that matches none of these leaves the
    // face as it was.
    if (itemText == QLatin1String("Insert Sine"))
        setToolbarFace(Tool::Trig, QStringLiteral("sin"), itemText);
    else if (itemText == QLatin1String("Insert Cosine"))
        setToolbarFace(Tool::Trig, QStringLiteral("cos"), itemText);
    else if (itemText == QLatin1String("Insert Tangent"))
        setToolbarFace(Tool::Trig, QStringLiteral("tan"), itemText);
    else if (itemText == QLatin1String("Insert Root"))
        setToolbarFace(Tool::Root, QStringLiteral("root"), itemText);
    else if (itemText == QLatin1String("Insert Exponent"))
        setToolbarFace(Tool::Root, QStringLiteral("power"), itemText);
}

} // namespace linoveta
