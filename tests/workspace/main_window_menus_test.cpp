/*
 * Checks the window's menus, toolbar and their commands against fixed tables: captions, shortcuts,
 * start states, separators, toolbar keys and tips. It also covers drop-down faces, shortcut
 * meaning by focus, default and dialog colours, display toggles, and how a check mark is painted.
 * Platform effects are read back from the script: questions asked, addresses opened, colour
 * requests, help shown and messages. The Calculate Area loop is driven by a prompt whose answers
 * each test supplies.
 */
#include "main_window_fixture.h"

#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <array>
#include <functional>
#include <vector>

namespace linoveta {
namespace {

// One expected action: its object name, the object name of the menu holding it, its caption with
// the & mnemonic and its shortcut.
struct MenuItem {
    const char *name;
    const char *parent; // the menu that holds it
    const char *caption;
    const char *shortcut; // portable text, "" for none
    bool enabledAtStart;  // as the menu tree gives it, before unbuilt commands are disabled
};

// Each row is looked up by name, so row order is free and a menu's actions that are not listed are
// not flagged. Graph, Evaluate and Area start disabled.
constexpr MenuItem kMenuTree[] = {
    {"mnuGraphPrint", "mnuGraphFile", "&Print Graph", "Ctrl+P", true},
    {"mnuGraphPrintSetup", "mnuGraphFile", "Print &Setup", "", true},
    {"mnuSave", "mnuGraphFile", "Save Graph Data", "Ctrl+S", true},
    {"mnuLoad", "mnuGraphFile", "Load Graph Data", "Ctrl+L", true},
    {"mnuBitMap", "mnuGraphFile", "Save Graph As Bitmap", "", true},
    {"mnuGraphExit", "mnuGraphFile", "&Exit", "Ctrl+X", true},
    {"mnuGraphIt", "mnuFunctions", "&Graph!", "F3", false},
    {"mnuInsertF", "mnuFunctions", "&Insert Function", "F4", true},
    {"mnuClearData", "mnuFunctions", "Clear &Data", "Ctrl+C", true},
    {"mnuExponent", "mnuFunctions", "Insert &Exponent (^)", "", true},
    {"mnuRoot", "mnuFunctions", "Insert &Root", "Ctrl+R", true},
    {"mnuInsertPi", "mnuFunctions", "Insert &Pi", "Ctrl+I", true},
    {"mnuInsertAbs", "mnuFunctions", "Insert Absolute &Value (|)", "", true},
    {"mnuTrig", "mnuFunctions", "Insert &Trig Functions", "", true},
    {"mnuSin", "mnuTrigMenu", "Insert &Sine", "Ctrl+F1", true},
    {"mnuCos", "mnuTrigMenu", "Insert &Cosine", "Ctrl+F2", true},
    {"mnuTan", "mnuTrigMenu", "Insert &Tangent", "Ctrl+F3", true},
    {"mnuEvaluate", "mnuFunctions", "Evaluate &f(x)", "F5", false},
    {"mnuShade", "mnuFunctions", "Calculate &Area", "F6", false},
    {"mnuPtSeries", "mnuFunctions", "Regression Anal&ysis", "F7", true},
    {"mnuToggleCoordinates", "mnuGraphOptions", "Toggle &Coordinates", "F8", true},
    {"mnuGraphQuadrant", "mnuGraphOptions", "Toggle &Quadrants", "F9", true},
    {"mnuHideGrid", "mnuGraphOptions", "&Hide Grid", "Ctrl+H", true},
    {"mnuGraphSettings", "mnuGraphOptions", "&Change Colors", "", true},
    {"mnuGraphGridColor", "mnuGraphSettingsMenu", "&Grid Color", "", true},
    {"mnuBackColor", "mnuGraphSettingsMenu", "&Background Color", "", true},
    {"mnuGraphDefault", "mnuGraphSettingsMenu", "&Default Colors", "Ctrl+D", true},
    {"mnuLineW", "mnuGraphOptions", "Line Width", "", true},
    {"mnuGraphReset", "mnuGraphWindow", "&Reset", "", true},
    {"mnuGraphZoomIn", "mnuGraphWindow", "Zoom &In", "", true},
    {"mnuGraphZoomOut", "mnuGraphWindow", "Zoom &Out", "", true},
    {"mnuHelpTopics", "mnuHelp", "Help &Topics", "", true},
    {"mnuWeb", "mnuHelp", "Talvoran on the &Web", "", true},
    {"mnuLinoveta", "mnuWebMenu", "&Linoveta", "", true},
    {"mnuHomePage", "mnuWebMenu", "Talvoran &Home Page", "", true},
    {"mnuOnlineSupport", "mnuWebMenu", "Online Support", "", true},
    {"mnuAbout", "mnuHelp", "&About Linoveta", "", true},
    {"mnuNearWhole", "mnuRoundOptions", "Round To Nearest Whole", "", true},
    {"mnuNearTen", "mnuRoundOptions", "Round To Nearest Tenth", "", true},
};

// Searches only the menu's direct actions, so submenu items are found under their own menu; a
// duplicated name resolves to the first match, and a missing one to nullptr.
QAction *actionNamed(QWidget *menu, const char *name)
{
    for (QAction *a : menu->actions())
        if (a->objectName() == QLatin1String(name))
            return a;
    return nullptr;
}

TEST_F(MainWindowTest, MenuTreeHasEveryCaptionShortcutAndStartState)
{
    for (const MenuItem &item : kMenuTree) {
        auto *menu = window->findChild<QMenu *>(QLatin1String(item.parent));
        ASSERT_NE(menu, nullptr) << item.parent;
        QAction *action = actionNamed(menu, item.name);
        ASSERT_NE(action, nullptr) << item.name;
        EXPECT_EQ(action->text(), QLatin1String(item.caption)) << item.name;
        // Portable text keeps the comparison independent of the platform's names for modifier
        // keys.
        EXPECT_EQ(action->shortcut().toString(QKeySequence::PortableText),
                  QLatin1String(item.shortcut))
            << item.name;
        EXPECT_EQ(action->isEnabled(), item.enabledAtStart) << item.name;
    }
}

TEST_F(MainWindowTest, MenuBarShowsFiveMenusAndKeepsRoundOptionsHidden)
{
    // Captions keep their & mnemonics. Only five top-level entries exist, so the round options
    // menu is not on the bar although its items exist.
    QStringList captions;
    for (QAction *a : window->menuBar()->actions())
        captions << a->text();
    EXPECT_EQ(captions,
              QStringList({"&File", "F&unctions", "Graph &Options", "Graph &Window", "&Help"}));

    // Separators sit where the tree has them.
    const std::pair<const char *, QStringList> separators[] = {
        {"mnuGraphFile", {"mnuGraphBreak1", "mnuGGFe", "qht"}},
        {"mnuFunctions", {"abc", "aji", "ziu", "pop"}},
        {"mnuGraphOptions", {"mnuGraphBreak2", "faege"}},
        {"mnuGraphSettingsMenu", {"mnuGraphBreak5"}},
        {"mnuGraphWindow", {"mnuGraphBreak3"}},
        {"mnuWebMenu", {"mnubebe"}},
        {"mnuHelp", {"mnuhyhy"}},
    };
    // Separators are gathered in menu order by object name, so both their count and their order
    // are checked.
    for (const auto &[menuName, names] : separators) {
        QStringList found;
        for (QAction *a : window->findChild<QMenu *>(QLatin1String(menuName))->actions())
            if (a->isSeparator())
                found << a->objectName();
        EXPECT_EQ(found, names) << menuName;
    }
    // Nearest whole starts checked, nearest tenth does not.
    EXPECT_TRUE(window->controls().mnuNearWhole->isChecked());
    EXPECT_FALSE(window->controls().mnuNearTen->isChecked());
    EXPECT_FALSE(window->controls().mnuHideGrid->isChecked());
    EXPECT_FALSE(window->controls().mnuGraphQuadrant->isChecked());
}

struct ToolbarSlot {
    Tool index;
    const char *key;
    const char *toolTip;
};

TEST_F(MainWindowTest, ToolbarHasSixteenSlotsWithKeysAndTips)
{
    // Sixteen slots; placeholder and separator slots have an empty key and tip.
    const ToolbarSlot expectedSlots[] = {
        {Tool::Graph, "graph", "Graph"},
        {Tool::Placeholder, "", ""},
        {Tool::Save, "save", "Save"},
        {Tool::Open, "open", "Open"},
        {Tool::Print, "print", "Print"},
        {Tool::Separator1, "", ""},
        {Tool::Erase, "clear", "Erase"},
        {Tool::Separator2, "", ""},
        {Tool::Root, "root", "Insert Root"},
        {Tool::Trig, "sin", "Insert Sine"},
        {Tool::Separator3, "", ""},
        {Tool::Evaluate, "fx", "Evaluate f(x)"},
        {Tool::Area, "area", "Calculate Area"},
        {Tool::Regression, "regress", "Regression Analysis"},
        {Tool::Separator4, "", ""},
        {Tool::Web, "web", "Talvoran On The Web"},
    };
    for (const ToolbarSlot &s : expectedSlots) {
        const ToolbarButton &b = window->controls().toolbarButtons[s.index];
        EXPECT_EQ(b.key, QLatin1String(s.key)) << static_cast<int>(s.index);
        EXPECT_EQ(b.toolTip, QLatin1String(s.toolTip)) << static_cast<int>(s.index);
        // A slot has an action exactly when its key is not empty; *s.key tests the key's first
        // character.
        EXPECT_EQ(b.action != nullptr, *s.key != 0) << static_cast<int>(s.index);
        if (b.action) {
            EXPECT_EQ(b.action->toolTip(), QLatin1String(s.toolTip)) << static_cast<int>(s.index);
        }
    }
    // Root and Trig are split buttons: the main part runs the current key and the arrow opens the
    // menu of choices.
    for (Tool index : {Tool::Root, Tool::Trig}) {
        ASSERT_NE(window->controls().toolbarButtons[index].button, nullptr);
        EXPECT_EQ(window->controls().toolbarButtons[index].button->popupMode(),
                  QToolButton::MenuButtonPopup);
    }
    EXPECT_EQ(window->controls().Toolbar1->iconSize(), QSize(48, 48));
}

TEST_F(MainWindowTest, ToolbarDispatchesOnTheButtonsKey)
{
    // Root on an empty line gives "~"; after typing 2, the Trig button in its start "sin" face
    // appends "S(", giving "~2S(".
    window->controls().toolbarButtons[Tool::Root].action->trigger();
    EXPECT_EQ(line(0), "~");
    QTest::keyClick(window->controls().Paper[0], Qt::Key_2);
    window->controls().toolbarButtons[Tool::Trig].button->click();
    EXPECT_EQ(line(0), "~2S(");

    window->controls().toolbarButtons[Tool::Web].action->trigger();
    // The Web slot opens the home page, which the script records.
    EXPECT_EQ(script.addresses, std::vector<QString>{platform::HomePageAddress});

    window->controls().toolbarButtons[Tool::Erase].action->trigger();
    // Erase asks the clear-data question once.
    EXPECT_EQ(script.questions.size(), 1u);

    // A key nothing answers does nothing.
    window->Toolbar1_ButtonClick(Tool::Placeholder);
    // Index 99 matches no slot and, like the keyless placeholder, changes nothing.
    window->Toolbar1_ButtonClick(static_cast<Tool>(99));
    EXPECT_EQ(line(0), "~2S(");
}

struct DropDownCase {
    const char *item;
    Tool button;
    const char *key;
    const char *inserted; // what the next click puts on an empty line
};

TEST_F(MainWindowTest, DropDownChoicesChangeOnlyTheButtonFace)
{
    const DropDownCase cases[] = {
        {"Insert Cosine", Tool::Trig, "cos", "C("}, {"Insert Tangent", Tool::Trig, "tan", "T("},
        {"Insert Sine", Tool::Trig, "sin", "S("},   {"Insert Exponent", Tool::Root, "power", ""},
        {"Insert Root", Tool::Root, "root", "~"},
    };
    for (const DropDownCase &c : cases) {
        ClearAllFormulas(tables());
        window->RedrawFormulaBoxes();
        QMenu *menu = window->controls().toolbarButtons[c.button].button->menu();
        QAction *choice = nullptr;
        for (QAction *a : menu->actions())
            if (a->text() == QLatin1String(c.item))
                choice = a;
        ASSERT_NE(choice, nullptr) << c.item;
        // Choosing an item only changes the button's key, image and tip; the line stays empty.
        choice->trigger();
        EXPECT_EQ(line(0), "") << c.item << " inserts nothing itself";
        EXPECT_EQ(window->controls().toolbarButtons[c.button].key, QLatin1String(c.key));
        EXPECT_EQ(window->controls().toolbarButtons[c.button].image, QLatin1String(c.key));
        EXPECT_EQ(window->controls().toolbarButtons[c.button].action->toolTip(),
                  QLatin1String(c.item));
        // The next trigger inserts by the new key. "power" puts nothing on an empty line because
        // an exponent needs a base.
        window->controls().toolbarButtons[c.button].action->trigger();
        EXPECT_EQ(line(0), c.inserted) << c.item;
    }
    // An exponent needs something to raise.
    ClearAllFormulas(tables());
    QTest::keyClick(window->controls().Paper[0], Qt::Key_X);
    // Choosing by caption, as the menu does, switches Root to the exponent face, so after x the
    // trigger gives "x^".
    window->Toolbar1_ButtonMenuClick("Insert Exponent");
    window->controls().toolbarButtons[Tool::Root].action->trigger();
    EXPECT_EQ(line(0), "x^");
}

TEST_F(MainWindowTest, ShortcutsReachTheirCommands)
{
    QTest::keyClick(window->controls().Paper[0], Qt::Key_R, Qt::ControlModifier);
    QTest::keyClick(window->controls().Paper[0], Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(line(0), "~P");
    QTest::keyClick(window->controls().Paper[0], Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(window->controls().mnuHideGrid->isChecked());
    QTest::keyClick(window->controls().Paper[0], Qt::Key_F9);
    EXPECT_TRUE(window->controls().mnuGraphQuadrant->isChecked());
}

TEST_F(MainWindowTest, CtrlCAndCtrlXKeepTheirTextMeaningInATextBox)
{
    window->controls().Frame1->show();
    window->controls().Text2->setText("1.5");
    window->controls().Text2->setFocus();
    window->controls().Text2->selectAll();
    QApplication::processEvents();
    QTest::keyClick(window->controls().Text2, Qt::Key_C, Qt::ControlModifier);
    // In a line edit, Ctrl+C copies the selection without asking to clear data, and Ctrl+X cuts it
    // while the window stays visible.
    EXPECT_TRUE(script.questions.empty());
    EXPECT_EQ(QApplication::clipboard()->text(), "1.5");
    QTest::keyClick(window->controls().Text2, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->controls().Text2->text(), "");

    // Elsewhere they are Clear Data and Exit.
    window->controls().Paper[0]->setFocus();
    QApplication::processEvents();
    // In a formula box the same keys ask the clear-data question and then exit, which hides the
    // window.
    QTest::keyClick(window->controls().Paper[0], Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(script.questions.size(), 1u);
    QTest::keyClick(window->controls().Paper[0], Qt::Key_X, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, DefaultColorsRestoresEveryColour)
{
    // Every swatch and the background are set to other colours first, so each default must
    // actually be written back.
    for (int i = 0; i < 7; ++i)
        window->controls().Picture1[i]->setBackColor(0x123456);
    window->controls().frmGraph->setBackColor(0x000000);
    program.graph.GridColor = "1";
    program.graph.ShadeColor = "2";
    QTest::keyClick(window->controls().Paper[0], Qt::Key_D, Qt::ControlModifier);
    // Grid and shade colours are kept as decimal strings.
    EXPECT_EQ(program.graph.GridColor, "16766596");
    EXPECT_EQ(program.graph.ShadeColor, "14737632");
    EXPECT_EQ(window->controls().frmGraph->backColor(), 0xFFFFFF);
    // Swatches 5 and 6 get the same defaults as swatches 0 and 1.
    const RgbValue expected[] = {255, 0xFF0000, 0xC000, 0xFF00FF, 0x80FF, 255, 0xFF0000};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(window->controls().Picture1[i]->backColor(), expected[i]) << i;
}

TEST_F(MainWindowTest, ColourDialogsStartFromTheColourAndKeepItWhenCancelled)
{
    // The script's colours are answered in order, and nullopt means the dialog was cancelled. The
    // fourth answer, 0x101010, is 16·65536 + 16·256 + 16 = 1052688, the grid string expected
    // below.
    script.colors = {0x00FF00, std::nullopt, std::nullopt, 0x101010, std::nullopt};
    window->Picture1_Click(2);
    EXPECT_EQ(window->controls().Picture1[2]->backColor(), 0x00FF00);
    window->Picture1_Click(6);
    EXPECT_EQ(window->controls().Picture1[6]->backColor(), 0xFF0000);

    program.graph.GridColor = "16766596";
    window->mnuGraphGridColor_Click();
    EXPECT_EQ(program.graph.GridColor, "16766596");
    window->mnuGraphGridColor_Click();
    EXPECT_EQ(program.graph.GridColor, "1052688");

    window->controls().frmGraph->setBackColor(0xE0FFFF);
    window->mnuBackColor_Click();
    EXPECT_EQ(window->controls().frmGraph->backColor(), 0xE0FFFF);

    // Each dialog is handed the colour it starts from: a swatch's current colour, the grid colour
    // parsed from its string, or the plot background.
    EXPECT_EQ(script.colorRequests,
              (std::vector<RgbValue>{0xC000, 0xFF0000, 16766596, 16766596, 0xE0FFFF}));
}

TEST_F(MainWindowTest, DisplaySwitchesFlipTheirMarks)
{
    // The coordinates toggle shows and hides ListView1, and its mark follows.
    window->controls().mnuToggleCoordinates->trigger();
    EXPECT_FALSE(window->controls().ListView1->isHidden());
    EXPECT_TRUE(window->controls().mnuToggleCoordinates->isChecked());
    window->controls().mnuToggleCoordinates->trigger();
    EXPECT_TRUE(window->controls().ListView1->isHidden());
    EXPECT_FALSE(window->controls().mnuToggleCoordinates->isChecked());

    window->controls().mnuHideGrid->trigger();
    window->controls().mnuHideGrid->trigger();
    EXPECT_FALSE(window->controls().mnuHideGrid->isChecked());

    // The two rounding items act as a pair: choosing one sets CoordDecimals (1 or 0), checks it
    // and unchecks the other.
    window->controls().mnuNearTen->trigger();
    EXPECT_EQ(program.graph.CoordDecimals, 1);
    EXPECT_TRUE(window->controls().mnuNearTen->isChecked());
    EXPECT_FALSE(window->controls().mnuNearWhole->isChecked());
    window->controls().mnuNearWhole->trigger();
    EXPECT_EQ(program.graph.CoordDecimals, 0);
    EXPECT_TRUE(window->controls().mnuNearWhole->isChecked());
    EXPECT_FALSE(window->controls().mnuNearTen->isChecked());
}

// One menu item painted by its menu's style, checkable or not, checked or not.
QImage paintMenuItem(const QMenu &menu, const QAction &action,
                     QStyleOptionMenuItem::CheckType checkType, bool checked)
{
    // Paints one item the way its menu would, in a 220×24 cell, using the menu's own style, font
    // and palette.
    QStyleOptionMenuItem item;
    item.initFrom(&menu);
    item.rect = QRect(0, 0, 220, 24);
    item.state |= QStyle::State_Enabled;
    item.menuItemType = QStyleOptionMenuItem::Normal;
    item.checkType = checkType;
    item.checked = checked;
    item.menuHasCheckableItems = true;
    item.text = action.text();
    item.font = menu.font();
    QImage image(item.rect.size(), QImage::Format_ARGB32);
    // The fill uses the menu's window colour, so pixels the style leaves alone compare equal
    // between the images.
    image.fill(menu.palette().color(QPalette::Window));
    QPainter painter(&image);
    menu.style()->drawControl(QStyle::CE_MenuItem, &item, &painter, &menu);
    return image;
}

TEST_F(MainWindowTest, CheckableItemsShowAMarkOnlyWhenChecked)
{
    for (QAction *action : {window->controls().mnuPtSeries, window->controls().mnuToggleCoordinates,
                            window->controls().mnuGraphQuadrant, window->controls().mnuHideGrid,
                            window->controls().mnuNearWhole, window->controls().mnuNearTen}) {
        SCOPED_TRACE(action->objectName().toStdString());
        ASSERT_TRUE(action->isCheckable());
        QMenu *menu = nullptr;
        // Takes the first menu among the objects the action belongs to, skipping any that are not
        // menus.
        for (QObject *o : action->associatedObjects())
            menu = menu ? menu : qobject_cast<QMenu *>(o);
        ASSERT_NE(menu, nullptr);
        const QImage plain =
            paintMenuItem(*menu, *action, QStyleOptionMenuItem::NotCheckable, false);
        const QImage unchecked =
            paintMenuItem(*menu, *action, QStyleOptionMenuItem::NonExclusive, false);
        const QImage checked =
            paintMenuItem(*menu, *action, QStyleOptionMenuItem::NonExclusive, true);
        // Unchecked: nothing in the check column, the item looks like a plain one.
        EXPECT_EQ(unchecked, plain);
        // Checked: a mark, in the check column only, left of the text.
        QRect mark;
        // The bounding box of all pixels that differ must exist and end before x = 24, to the left
        // of the text.
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                if (checked.pixel(x, y) != plain.pixel(x, y))
                    mark |= QRect(x, y, 1, 1);
        EXPECT_FALSE(mark.isEmpty());
        EXPECT_LT(mark.right(), 24);
    }
}

TEST_F(MainWindowTest, HelpAndWebCommandsUseTheirServices)
{
    // The help command shows help once through the script's counter.
    window->controls().mnuHelpTopics->trigger();
    EXPECT_EQ(script.helpShown, 1);
    window->controls().mnuLinoveta->trigger();
    window->controls().mnuHomePage->trigger();
    window->controls().mnuOnlineSupport->trigger();
    // The web items open their pages in the order they were triggered.
    EXPECT_EQ(script.addresses,
              (std::vector<QString>{platform::ProductPageAddress, platform::HomePageAddress,
                                    platform::SupportPageAddress}));
}

// Without a browser each web command says so, naming its page; with one it says nothing.
TEST_F(MainWindowTest, WebCommandsSayWhenNoBrowserCanBeStarted)
{
    const struct {
        const char *command;
        std::function<void()> run;
        QString address;
    } commands[] = {
        {"Linoveta", [this] { window->controls().mnuLinoveta->trigger(); },
         platform::ProductPageAddress},
        {"Home Page", [this] { window->controls().mnuHomePage->trigger(); },
         platform::HomePageAddress},
        {"Online Support", [this] { window->controls().mnuOnlineSupport->trigger(); },
         platform::SupportPageAddress},
        {"toolbar", [this] { window->controls().toolbarButtons[Tool::Web].action->trigger(); },
         platform::HomePageAddress},
    };
    for (const auto &c : commands) {
        SCOPED_TRACE(c.command);
        // Each command is run with a browser and then without one; messages are cleared first, so
        // the failing run must leave exactly one message naming the command's page.
        for (const bool fails : {false, true}) {
            script.messages.clear();
            script.browserFails = fails;
            c.run();
            const std::vector<QString> expected =
                fails ? std::vector<QString>{NoBrowserMessage(c.address)} : std::vector<QString>{};
            EXPECT_EQ(script.messages, expected) << (fails ? "no browser" : "a browser");
        }
    }
    EXPECT_EQ(NoBrowserMessage(platform::HomePageAddress),
              "Linoveta could not open https://www.example.com/ in a web browser.");
}

// Needs no window: it reads the help contents from Qt's resource system and checks that each
// linked page is bundled.
TEST(MainWindowHelp, TheBundledHelpHasAContentsPageWithWorkingLinks)
{
    QFile contents(":/help/index.html");
    ASSERT_TRUE(contents.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(contents.readAll());
    EXPECT_TRUE(html.contains("Contents"));
    for (const char *page : {"formulas.html", "commands.html", "regression.html"}) {
        EXPECT_TRUE(html.contains(QLatin1String(page))) << page;
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/help/") + QLatin1String(page))) << page;
    }
}

// A Calculate Area window whose answers the test gives.
class ScriptedCalculateArea : public CalculateAreaPrompt
{
public:
    // ask() returns whatever the callback gives, and the callback can read and change test state
    // each time the window opens.
    explicit ScriptedCalculateArea(std::function<int()> answer) : m_answer(std::move(answer)) {}
    int ask() override { return m_answer(); }

private:
    std::function<int()> m_answer;
};

TEST_F(MainWindowTest, CalculateAreaReopensUntilClosedAndKeepsShadingOnceOn)
{
    QTest::keyClicks(window->controls().Paper[0], "x");
    // Zoom with shading off, Shade Area, zoom with shading on, then close.
    std::vector<int> answers = {2, 1, 2, 0};
    std::vector<bool> shadeSeen;
    window->setCalculateArea(std::make_unique<ScriptedCalculateArea>([&] {
        shadeSeen.push_back(program.ShadeOn);
        const int a = answers.front();
        answers.erase(answers.begin());
        return a;
    }));
    window->mnuShade_Click();
    // Shading is off on the first two openings and on after answer 1; closing the window turns it
    // off again.
    EXPECT_EQ(shadeSeen, (std::vector<bool>{false, false, true, true}));
    EXPECT_FALSE(program.ShadeOn);
    EXPECT_TRUE(answers.empty());
}

TEST_F(MainWindowTest, CalculateAreaShadesAsTheAnswersSayAndReopensOnTheLastLine)
{
    QTest::keyClicks(window->controls().Paper[0], "x");
    window->Blinker_Click();
    QTest::keyClicks(window->controls().Paper[1], "2x");
    // Two lines are typed, so LastFunction is 1.
    ASSERT_EQ(tables().LastFunction, 1);
    struct Row {
        std::vector<int> answers;         // 1 Shade Area, 2 a zoom, 0 closed
        std::vector<bool> shadeAtOpening; // ShadeOn each time the window opens
    };
    const std::array<Row, 4> rows{{
        {{0}, {false}},
        {{2, 2, 0}, {false, false, false}},
        {{1, 2, 0}, {false, true, true}},
        {{2, 1, 2, 0}, {false, false, true, true}},
    }};
    for (const Row &row : rows) {
        std::size_t shown = 0;
        std::vector<bool> shadeSeen;
        std::vector<int> lineAtOpening;
        window->setCalculateArea(std::make_unique<ScriptedCalculateArea>([&] {
            shadeSeen.push_back(program.ShadeOn);
            lineAtOpening.push_back(tables().CurrentFunction);
            tables().CurrentFunction = 0; // the window's slider chose line 1
            // at() throws if the window opens more often than there are answers, which fails the
            // test.
            return row.answers.at(shown++);
        }));
        window->mnuShade_Click();
        EXPECT_EQ(shadeSeen, row.shadeAtOpening);
        // The window opened once per answer and stopped at the closing 0.
        EXPECT_EQ(shown, row.answers.size());
        EXPECT_FALSE(program.ShadeOn);
        // Every reopening starts on the last line, whatever the window chose before.
        for (std::size_t i = 1; i < lineAtOpening.size(); ++i)
            EXPECT_EQ(lineAtOpening[i], 1) << "opening " << i;
    }
}

} // namespace
} // namespace linoveta
