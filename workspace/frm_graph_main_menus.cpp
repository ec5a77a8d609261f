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

QIcon toolbarIcon(const QString &image)
{
    QIcon icon;
    const QString base = QStringLiteral(":/images/toolbar/") + image;
    AddResourcePicture(icon, base + QStringLiteral(".png"), QIcon::Normal);
    AddResourcePicture(icon, base + QStringLiteral("_disabled.png"), QIcon::Disabled);
    AddResourcePicture(icon, base + QStringLiteral("_hot.png"), QIcon::Active);
    return icon;
}

} // namespace

void frmGraphMain::buildMenus()
{
    QMenuBar *bar = menuBar();
    auto item = [this](QMenu *menu, QAction *&action, const char *name, const QString &caption,
                       const QKeySequence &shortcut, void (frmGraphMain::*handler)()) {
        action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        if (!shortcut.isEmpty())
            action->setShortcut(shortcut);
        // The handlers set the check marks themselves, as the old menus did; the toggle Qt
        // makes on a checkable item is undone first.
        if (handler)
            connect(action, &QAction::triggered, this, [this, action, handler] {
                if (action->isCheckable())
                    action->setChecked(!action->isChecked());
                (this->*handler)();
            });
    };
    auto separator = [](QMenu *menu, const char *name) {
        menu->addSeparator()->setObjectName(QLatin1String(name));
    };
    auto submenu = [](QMenu *parent, QAction *&action, const char *name, const QString &caption) {
        QMenu *menu = parent->addMenu(caption);
        menu->setObjectName(QLatin1String(name) + QStringLiteral("Menu"));
        action = menu->menuAction();
        action->setObjectName(QLatin1String(name));
        return menu;
    };
    auto top = [bar](const char *name, const QString &caption) {
        QMenu *menu = bar->addMenu(caption);
        menu->setObjectName(QLatin1String(name));
        menu->menuAction()->setObjectName(QLatin1String(name));
        return menu;
    };
    const QKeySequence none;
    const auto ctrl = [](int key) { return QKeySequence(Qt::CTRL | Qt::Key(key)); };

    m_ui.mnuGraphFile = top("mnuGraphFile", QStringLiteral("&File"));
    item(m_ui.mnuGraphFile, m_ui.mnuGraphPrint, "mnuGraphPrint", QStringLiteral("&Print Graph"), ctrl(Qt::Key_P),
         &frmGraphMain::mnuGraphPrint_Click);
    item(m_ui.mnuGraphFile, m_ui.mnuGraphPrintSetup, "mnuGraphPrintSetup", QStringLiteral("Print &Setup"), none,
         &frmGraphMain::mnuGraphPrintSetup_Click);
    separator(m_ui.mnuGraphFile, "mnuGraphBreak1");
    item(m_ui.mnuGraphFile, m_ui.mnuSave, "mnuSave", QStringLiteral("Save Graph Data"), ctrl(Qt::Key_S),
         &frmGraphMain::mnuSave_Click);
    item(m_ui.mnuGraphFile, m_ui.mnuLoad, "mnuLoad", QStringLiteral("Load Graph Data"), ctrl(Qt::Key_L),
         &frmGraphMain::mnuLoad_Click);
    separator(m_ui.mnuGraphFile, "mnuGGFe");
    item(m_ui.mnuGraphFile, m_ui.mnuBitMap, "mnuBitMap", QStringLiteral("Save Graph As Bitmap"), none,
         &frmGraphMain::mnuBitMap_Click);
    separator(m_ui.mnuGraphFile, "qht");
    item(m_ui.mnuGraphFile, m_ui.mnuGraphExit, "mnuGraphExit", QStringLiteral("&Exit"), ctrl(Qt::Key_X),
         &frmGraphMain::mnuGraphExit_Click);

    m_ui.mnuFunctions = top("mnuFunctions", QStringLiteral("F&unctions"));
    item(m_ui.mnuFunctions, m_ui.mnuGraphIt, "mnuGraphIt", QStringLiteral("&Graph!"), QKeySequence(Qt::Key_F3),
         &frmGraphMain::mnuGraphIt_Click);
    separator(m_ui.mnuFunctions, "abc");
    item(m_ui.mnuFunctions, m_ui.mnuInsertF, "mnuInsertF", QStringLiteral("&Insert Function"),
         QKeySequence(Qt::Key_F4), &frmGraphMain::mnuInsertF_Click);
    item(m_ui.mnuFunctions, m_ui.mnuClearData, "mnuClearData", QStringLiteral("Clear &Data"), ctrl(Qt::Key_C),
         &frmGraphMain::mnuClearData_Click);
    separator(m_ui.mnuFunctions, "aji");
    item(m_ui.mnuFunctions, m_ui.mnuExponent, "mnuExponent", QStringLiteral("Insert &Exponent (^)"), none,
         &frmGraphMain::mnuExponent_Click);
    item(m_ui.mnuFunctions, m_ui.mnuRoot, "mnuRoot", QStringLiteral("Insert &Root"), ctrl(Qt::Key_R),
         &frmGraphMain::mnuRoot_Click);
    item(m_ui.mnuFunctions, m_ui.mnuInsertPi, "mnuInsertPi", QStringLiteral("Insert &Pi"), ctrl(Qt::Key_I),
         &frmGraphMain::mnuInsertPi_Click);
    item(m_ui.mnuFunctions, m_ui.mnuInsertAbs, "mnuInsertAbs", QStringLiteral("Insert Absolute &Value (|)"), none,
         &frmGraphMain::mnuInsertAbs_Click);
    m_ui.mnuTrigMenu = submenu(m_ui.mnuFunctions, m_ui.mnuTrig, "mnuTrig", QStringLiteral("Insert &Trig Functions"));
    item(m_ui.mnuTrigMenu, m_ui.mnuSin, "mnuSin", QStringLiteral("Insert &Sine"), ctrl(Qt::Key_F1),
         &frmGraphMain::mnuSin_Click);
    item(m_ui.mnuTrigMenu, m_ui.mnuCos, "mnuCos", QStringLiteral("Insert &Cosine"), ctrl(Qt::Key_F2),
         &frmGraphMain::mnuCos_Click);
    item(m_ui.mnuTrigMenu, m_ui.mnuTan, "mnuTan", QStringLiteral("Insert &Tangent"), ctrl(Qt::Key_F3),
         &frmGraphMain::mnuTan_Click);
    separator(m_ui.mnuFunctions, "ziu");
    item(m_ui.mnuFunctions, m_ui.mnuEvaluate, "mnuEvaluate", QStringLiteral("Evaluate &f(x)"),
         QKeySequence(Qt::Key_F5), &frmGraphMain::mnuEvaluate_Click);
    item(m_ui.mnuFunctions, m_ui.mnuShade, "mnuShade", QStringLiteral("Calculate &Area"), QKeySequence(Qt::Key_F6),
         &frmGraphMain::mnuShade_Click);
    separator(m_ui.mnuFunctions, "pop");
    item(m_ui.mnuFunctions, m_ui.mnuPtSeries, "mnuPtSeries", QStringLiteral("Regression Anal&ysis"),
         QKeySequence(Qt::Key_F7), &frmGraphMain::mnuPtSeries_Click);
    m_ui.mnuPtSeries->setCheckable(true);

    m_ui.mnuGraphOptions = top("mnuGraphOptions", QStringLiteral("Graph &Options"));
    item(m_ui.mnuGraphOptions, m_ui.mnuToggleCoordinates, "mnuToggleCoordinates", QStringLiteral("Toggle &Coordinates"),
         QKeySequence(Qt::Key_F8), &frmGraphMain::mnuToggleCoordinates_Click);
    m_ui.mnuToggleCoordinates->setCheckable(true);
    item(m_ui.mnuGraphOptions, m_ui.mnuGraphQuadrant, "mnuGraphQuadrant", QStringLiteral("Toggle &Quadrants"),
         QKeySequence(Qt::Key_F9), &frmGraphMain::mnuGraphQuadrant_Click);
    m_ui.mnuGraphQuadrant->setCheckable(true);
    separator(m_ui.mnuGraphOptions, "mnuGraphBreak2");
    item(m_ui.mnuGraphOptions, m_ui.mnuHideGrid, "mnuHideGrid", QStringLiteral("&Hide Grid"), ctrl(Qt::Key_H),
         &frmGraphMain::mnuHideGrid_Click);
    m_ui.mnuHideGrid->setCheckable(true);
    m_ui.mnuGraphSettingsMenu = submenu(m_ui.mnuGraphOptions, m_ui.mnuGraphSettings, "mnuGraphSettings",
                                   QStringLiteral("&Change Colors"));
    item(m_ui.mnuGraphSettingsMenu, m_ui.mnuGraphGridColor, "mnuGraphGridColor", QStringLiteral("&Grid Color"), none,
         &frmGraphMain::mnuGraphGridColor_Click);
    item(m_ui.mnuGraphSettingsMenu, m_ui.mnuBackColor, "mnuBackColor", QStringLiteral("&Background Color"), none,
         &frmGraphMain::mnuBackColor_Click);
    separator(m_ui.mnuGraphSettingsMenu, "mnuGraphBreak5");
    item(m_ui.mnuGraphSettingsMenu, m_ui.mnuGraphDefault, "mnuGraphDefault", QStringLiteral("&Default Colors"),
         ctrl(Qt::Key_D), &frmGraphMain::mnuGraphDefault_Click);
    separator(m_ui.mnuGraphOptions, "faege");
    item(m_ui.mnuGraphOptions, m_ui.mnuLineW, "mnuLineW", QStringLiteral("Line Width"), none,
         &frmGraphMain::mnuLineW_Click);

    m_ui.mnuGraphWindowMenu = top("mnuGraphWindow", QStringLiteral("Graph &Window"));
    m_ui.mnuGraphWindow = m_ui.mnuGraphWindowMenu->menuAction();
    item(m_ui.mnuGraphWindowMenu, m_ui.mnuGraphReset, "mnuGraphReset", QStringLiteral("&Reset"), none,
         &frmGraphMain::mnuGraphReset_Click);
    separator(m_ui.mnuGraphWindowMenu, "mnuGraphBreak3");
    item(m_ui.mnuGraphWindowMenu, m_ui.mnuGraphZoomIn, "mnuGraphZoomIn", QStringLiteral("Zoom &In"), none,
         &frmGraphMain::ZoomIn);
    item(m_ui.mnuGraphWindowMenu, m_ui.mnuGraphZoomOut, "mnuGraphZoomOut", QStringLiteral("Zoom &Out"), none,
         &frmGraphMain::ZoomOut);

    m_ui.mnuHelp = top("mnuHelp", QStringLiteral("&Help"));
    item(m_ui.mnuHelp, m_ui.mnuHelpTopics, "mnuHelpTopics", QStringLiteral("Help &Topics"), none,
         &frmGraphMain::mnuHelpTopics_Click);
    m_ui.mnuWebMenu = submenu(m_ui.mnuHelp, m_ui.mnuWeb, "mnuWeb", QStringLiteral("Talvoran on the &Web"));
    item(m_ui.mnuWebMenu, m_ui.mnuLinoveta, "mnuLinoveta", QStringLiteral("&Linoveta"), none,
         &frmGraphMain::mnuLinoveta_Click);
    item(m_ui.mnuWebMenu, m_ui.mnuHomePage, "mnuHomePage", QStringLiteral("Talvoran &Home Page"), none,
         &frmGraphMain::mnuHomePage_Click);
    separator(m_ui.mnuWebMenu, "mnubebe");
    item(m_ui.mnuWebMenu, m_ui.mnuOnlineSupport, "mnuOnlineSupport", QStringLiteral("Online Support"), none,
         &frmGraphMain::mnuOnlineSupport_Click);
    separator(m_ui.mnuHelp, "mnuhyhy");
    item(m_ui.mnuHelp, m_ui.mnuAbout, "mnuAbout", QStringLiteral("&About Linoveta"), none,
         &frmGraphMain::mnuAbout_Click);

    // Hidden from the menu bar: only the read-out's pop-up.
    m_ui.mnuRoundOptions = new QMenu(QStringLiteral("Round Options"), this);
    m_ui.mnuRoundOptions->setObjectName(QStringLiteral("mnuRoundOptions"));
    item(m_ui.mnuRoundOptions, m_ui.mnuNearWhole, "mnuNearWhole", QStringLiteral("Round To Nearest Whole"), none,
         &frmGraphMain::mnuNearWhole_Click);
    item(m_ui.mnuRoundOptions, m_ui.mnuNearTen, "mnuNearTen", QStringLiteral("Round To Nearest Tenth"), none,
         &frmGraphMain::mnuNearTen_Click);
    m_ui.mnuNearWhole->setCheckable(true);
    m_ui.mnuNearTen->setCheckable(true);
    m_ui.mnuNearWhole->setChecked(true);

    auto *marks = new MenuMarkStyle;
    marks->setParent(this);
    for (QMenu *menu : findChildren<QMenu *>())
        menu->setStyle(marks);
}

void frmGraphMain::buildToolbar()
{
    m_ui.Toolbar1 = new QToolBar(centralWidget());
    m_ui.Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    m_ui.Toolbar1->setMovable(false);
    m_ui.Toolbar1->setFloatable(false);
    m_ui.Toolbar1->setIconSize(QSize(48, 48));
    m_ui.Toolbar1->setGeometry(twipsRect(0, 0, kClientWidth, 840));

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
    for (const ToolbarSlot &s : toolbarSlots) {
        ToolbarButton &b = m_ui.toolbarButtons[s.slot];
        if (s.key == nullptr) {
            m_ui.Toolbar1->addSeparator();
            continue;
        }
        if (s.slot == Tool::Placeholder) {
            // The placeholder: a gap of a button's width that does nothing.
            auto *gap = new QWidget(m_ui.Toolbar1);
            gap->setFixedSize(12, 48);
            m_ui.Toolbar1->addWidget(gap);
            continue;
        }
        b.key = QLatin1String(s.key);
        b.image = b.key;
        b.toolTip = QLatin1String(s.tip);
        b.action = new QAction(toolbarIcon(b.image), b.toolTip, m_ui.Toolbar1);
        b.action->setObjectName(QStringLiteral("Toolbar1_") + QString::number(static_cast<int>(s.slot)));
        b.action->setToolTip(b.toolTip);
        const Tool slot = s.slot;
        connect(b.action, &QAction::triggered, this, [this, slot] { Toolbar1_ButtonClick(slot); });
        if (s.menu[0] == nullptr) {
            m_ui.Toolbar1->addAction(b.action);
            b.button = qobject_cast<QToolButton *>(m_ui.Toolbar1->widgetForAction(b.action));
            continue;
        }
        b.button = new QToolButton(m_ui.Toolbar1);
        b.button->setDefaultAction(b.action);
        b.button->setPopupMode(QToolButton::MenuButtonPopup);
        b.button->setIconSize(QSize(48, 48));
        b.button->setAutoRaise(true);
        // Like the toolbar's own buttons, out of the Tab order: the menus reach the same commands.
        b.button->setFocusPolicy(Qt::NoFocus);
        auto *menu = new QMenu(b.button);
        for (const char *text : s.menu) {
            if (text == nullptr)
                break;
            const QString itemText = QLatin1String(text);
            QAction *choice = menu->addAction(itemText);
            connect(choice, &QAction::triggered, this, [this, itemText] { Toolbar1_ButtonMenuClick(itemText); });
        }
        b.button->setMenu(menu);
        m_ui.Toolbar1->addWidget(b.button);
    }
}

void frmGraphMain::setToolbarFace(Tool slot, const QString &key, const QString &toolTip)
{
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
    if (index < 1 || index > kToolCount)
        return;
    const QString key = m_ui.toolbarButtons[slot].key;
    if (key == QLatin1String("graph")) {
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
