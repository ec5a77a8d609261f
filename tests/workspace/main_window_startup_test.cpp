/*
 * Checks the main window's state after Form_Load: which line boxes show, the starting graph range
 * and fit, the disabled graphing commands, the pixel layout and tooltips, the swatch colours,
 * where "Saved Problems" is made, blank command lines and exit. Fixture tests use the window and
 * scripted platform the fixture builds. The standalone tests build their own frmGraphMain from a
 * Program and a platform::Script. Documents folder, splash delay and command line are always set
 * before Form_Load, because loading reads them.
 */
#include "main_window_fixture.h"

#include "graph/regression_object.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTableWidget>
#include <QToolBar>

namespace linoveta {
namespace {

TEST_F(MainWindowTest, StartsWithOneRowTheStartMaskAndTheFocusInBoxZero)
{
    EXPECT_EQ(window->windowTitle(), "Talvoran - Linoveta");
    EXPECT_EQ(tables().KeyMask, 1983);
    // Every line, line 0 too, starts complete: an empty line never blocks graphing.
    for (int i = 0; i < kCompletenessLines; ++i)
        EXPECT_FALSE(tables().FormulaIncomplete[i]) << i;
    // With VisibleLines at 0 only box 0 is shown, and boxes 1 to 4 keep their labels and swatches
    // hidden too.
    EXPECT_EQ(program.VisibleLines, 0);
    EXPECT_FALSE(window->controls().Paper[0]->isHidden());
    for (int i = 1; i < 5; ++i) {
        EXPECT_TRUE(window->controls().Paper[i]->isHidden()) << i;
        EXPECT_TRUE(window->controls().Label1[i]->isHidden()) << i;
        EXPECT_TRUE(window->controls().Picture1[i]->isHidden()) << i;
    }
    EXPECT_EQ(program.graph.XMin, -20);
    EXPECT_EQ(program.graph.XMax, 20);
    EXPECT_EQ(program.graph.YMin, -20);
    EXPECT_EQ(program.graph.YMax, 20);
    // The fit starts at degree 1 while the combo box reads "2"; both starting values are pinned as
    // they stand.
    EXPECT_EQ(program.fit.Degree(), 1);
    EXPECT_EQ(window->controls().Combo1->currentText(), "2");
    EXPECT_EQ(window->controls().MSFlexGrid1->item(0, 0)->text(), "X");
    EXPECT_EQ(window->controls().MSFlexGrid1->item(0, 1)->text(), "Y");
    EXPECT_EQ(window->controls().Slider1->value(), 1);
    EXPECT_TRUE(window->controls().Slider1->isHidden());
    EXPECT_FALSE(window->controls().Check1->isChecked());
    EXPECT_TRUE(window->controls().Frame1->isHidden());

    // Focus, the current function and box 0's back colour all have to agree that box 0 is the
    // active one.
    EXPECT_EQ(QApplication::focusWidget(), window->controls().Paper[0]);
    EXPECT_EQ(tables().CurrentFunction, 0);
    EXPECT_EQ(window->controls().Paper[0]->backColor(), 0x80FFFF);
    // The splash ran exactly once, and the scripted platform recorded its delay of 0.
    EXPECT_EQ(script.splashRuns, 1);
    EXPECT_EQ(script.splashDelays, std::vector<int>{0});
}

TEST_F(MainWindowTest, GraphEvaluateAndAreaStartDisabledEverywhere)
{
    // The toolbar actions and the menu items below are checked separately, so each place must
    // disable these commands on its own.
    for (Tool slot : {Tool::Graph, Tool::Evaluate, Tool::Area})
        EXPECT_FALSE(window->controls().toolbarButtons[slot].action->isEnabled())
            << static_cast<int>(slot);
    EXPECT_FALSE(window->controls().mnuGraphIt->isEnabled());
    EXPECT_FALSE(window->controls().mnuEvaluate->isEnabled());
    EXPECT_FALSE(window->controls().mnuShade->isEnabled());
}

// One expected geometry. The accessor is a function so the table can be written before any window
// exists and then applied to the fixture's window; the name labels a failed check.
struct Placement {
    const char *name;
    std::function<QWidget *(frmGraphMain &)> widget;
    QRect pixels;
};

TEST_F(MainWindowTest, ControlsSitWhereTheLayoutPutsThemInPixels)
{
    const Placement placements[] = {
        {"Toolbar1", [](frmGraphMain &w) { return (QWidget *)w.controls().Toolbar1; },
         QRect(0, 0, 760, 56)},
        {"Label1(0)", [](frmGraphMain &w) { return (QWidget *)w.controls().Label1[0]; },
         QRect(8, 72, 57, 25)},
        {"Paper(0)", [](frmGraphMain &w) { return (QWidget *)w.controls().Paper[0]; },
         QRect(56, 64, 289, 41)},
        {"Paper(4)", [](frmGraphMain &w) { return (QWidget *)w.controls().Paper[4]; },
         QRect(56, 288, 289, 41)},
        {"Picture1(2)", [](frmGraphMain &w) { return (QWidget *)w.controls().Picture1[2]; },
         QRect(8, 200, 41, 17)},
        {"Blinker", [](frmGraphMain &w) { return (QWidget *)w.controls().Blinker; },
         QRect(312, 113, 33, 33)},
        {"frmGraph", [](frmGraphMain &w) { return (QWidget *)w.controls().frmGraph; },
         QRect(352, 65, 400, 400)},
        {"Command2", [](frmGraphMain &w) { return (QWidget *)w.controls().Command2; },
         QRect(240, 416, 49, 49)},
        {"Command6", [](frmGraphMain &w) { return (QWidget *)w.controls().Command6; },
         QRect(296, 416, 49, 49)},
        {"Label2", [](frmGraphMain &w) { return (QWidget *)w.controls().Label2; },
         QRect(8, 446, 225, 20)},
    };
    // Geometry is relative to each parent. Paper(0) at y 64 and Paper(4) at y 288 put the five
    // boxes 56 pixels apart (288 - 64 = 224 = 4 × 56).
    EXPECT_EQ(window->centralWidget()->size(), QSize(760, 471));
    for (const Placement &p : placements)
        EXPECT_EQ(p.widget(*window)->geometry(), p.pixels) << p.name;
    EXPECT_EQ(window->controls().Label2->text(), "x = 0    y = 0");
    EXPECT_EQ(window->controls().Paper[0]->toolTip(), "Click in the box to enter data.");
    EXPECT_EQ(window->controls().Picture1[0]->toolTip(), "Click here to change color.");
    EXPECT_EQ(window->controls().Blinker->toolTip(), "Insert new function.");
    EXPECT_EQ(window->controls().Command2->toolTip(), "Click to zoom in graph.");
    EXPECT_EQ(window->controls().Command6->toolTip(), "Click to zoom out graph.");
    EXPECT_EQ(window->controls().Slider1->toolTip(), "Slide to adjust drawing width.");
}

TEST_F(MainWindowTest, SwatchesStartInTheLineColours)
{
    // Seven swatches are checked, though only five boxes exist; entries 5 and 6 repeat entries 0
    // and 1.
    const RgbValue expected[] = {255, 0xFF0000, 0xC000, 0xFF00FF, 0x80FF, 255, 0xFF0000};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(window->controls().Picture1[i]->backColor(), expected[i]) << i;
}

TEST_F(MainWindowTest, SavedProblemsIsMadeInTheDocumentsFolderOnce)
{
    // The fixture pointed the documents folder at folder.path(), so the folder must appear
    // directly inside it.
    const QString beside = QDir(folder.path()).filePath("Saved Problems");
    EXPECT_TRUE(QFileInfo(beside).isDir());
    EXPECT_EQ(window->savedProblemsFolder(), beside);

    // A second start finds the folder and leaves it as it was.
    QFile keep(beside + "/kept.txt");
    // A file left inside shows whether a second load recreates or empties the folder instead of
    // reusing it.
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    platform::Script second;
    Program other;
    // A fresh Program and Script keep the first window's state from hiding what this load does.
    frmGraphMain again(other, platform::makeScriptedPlatform(second));
    again.setDocumentsFolder(folder.path());
    again.setSplashDelay(0);
    again.Form_Load();
    EXPECT_EQ(again.savedProblemsFolder(), beside);
    EXPECT_TRUE(QFile::exists(beside + "/kept.txt"));
}

// Left to itself the window puts "Saved Problems" in the user's documents folder, as the
// desktop names it, and never beside the program (a build tree or a folder on PATH).
TEST(MainWindowStartup, SavedProblemsGoesIntoTheUsersDocumentsFolder)
{
    // No fixture runs here, so the fonts are registered by hand.
    registerApplicationFonts();
    // The test main gave this run a home of its own; the real one must not be touched.
    const QString home = QDir::homePath();
    // Both guards stop the loop from writing user-dirs or document folders into a real home.
    ASSERT_TRUE(home.startsWith(QDir::tempPath())) << home.toStdString();
    const QString userDirs = qEnvironmentVariable("XDG_CONFIG_HOME") + "/user-dirs.dirs";
    ASSERT_TRUE(userDirs.startsWith(home));

    struct Case {
        const char *what;
        QByteArray userDirsLine; // empty: no user-dirs file
        QString documents;
    };
    // With no user-dirs file the default is $HOME/Documents; a file line naming "$HOME/Papers"
    // moves it to home + "/Papers".
    const Case cases[] = {
        {"no folder named by the desktop", {}, home + "/Documents"},
        {"a folder named by the desktop", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", home + "/Papers"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The config folder may not exist yet, and the file can only be written once it does.
        QDir().mkpath(QFileInfo(userDirs).path());
        QFile file(userDirs);
        if (c.userDirsLine.isEmpty()) {
            file.remove();
        } else {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.userDirsLine);
            file.close();
        }
        platform::Script script;
        Program program;
        frmGraphMain window(program, platform::makeScriptedPlatform(script));
        window.setSplashDelay(0);
        // No setDocumentsFolder call, so the window has to find the documents folder itself.
        window.Form_Load();
        const QString expected = c.documents + "/Saved Problems";
        EXPECT_EQ(window.savedProblemsFolder().toStdString(), expected.toStdString());
        EXPECT_TRUE(QFileInfo(expected).isDir());
        EXPECT_FALSE(QFileInfo::exists(QCoreApplication::applicationDirPath() + "/Saved Problems"));
        // Each case removes its folders and the user-dirs file, so the next case starts from
        // nothing.
        QDir(c.documents).removeRecursively();
        QFile::remove(userDirs);
    }
}

TEST(MainWindowStartup, APlainFileNamedSavedProblemsFallsBackToTheDataFolder)
{
    registerApplicationFonts();
    // Test mode sends QStandardPaths locations to test folders, so the fallback never writes into
    // the user's real data folder.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir documents;
    // A plain file with the folder's name blocks creating the folder in the documents folder.
    QFile blocker(QDir(documents.path()).filePath("Saved Problems"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    platform::Script script;
    Program program;
    frmGraphMain window(program, platform::makeScriptedPlatform(script));
    window.setDocumentsFolder(documents.path());
    window.setSplashDelay(0);
    window.Form_Load();

    // The fallback is "Saved Problems" inside the application data location.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    EXPECT_EQ(window.savedProblemsFolder(), QDir(data).filePath("Saved Problems"));
    EXPECT_TRUE(QFileInfo(window.savedProblemsFolder()).isDir());
    // The blocking file is left in place; the window neither removes it nor replaces it.
    EXPECT_TRUE(QFileInfo(blocker.fileName()).isFile());
    QStandardPaths::setTestModeEnabled(false);
}

TEST_F(MainWindowTest, ACommandLineOfBlanksOpensNothing)
{
    platform::Script second;
    Program other;
    frmGraphMain again(other, platform::makeScriptedPlatform(second));
    again.setDocumentsFolder(folder.path());
    again.setSplashDelay(0);
    // A command line of only spaces must count as empty.
    again.setCommandLine("   ");
    again.Form_Load();
    // No file was set to open, no message was shown and no file dialog was asked for.
    EXPECT_TRUE(other.CommandFile.isEmpty());
    EXPECT_TRUE(second.messages.empty());
    EXPECT_TRUE(second.fileRequests.empty());
}

TEST_F(MainWindowTest, ExitClosesTheWindowAndItsModelessWindows)
{
    // Qt::Window gives the child its own top-level window. With WA_DeleteOnClose, closing it
    // deletes it, and the QPointer then reads null.
    auto *modeless = new QDialog(window.get(), Qt::Window);
    modeless->setAttribute(Qt::WA_DeleteOnClose);
    modeless->show();
    QPointer<QDialog> watch(modeless);
    window->controls().mnuGraphExit->trigger();
    // Closes and deletions run from the event loop, so they are processed before the checks.
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    // The child passes whether closing deleted it or only hid it.
    EXPECT_TRUE(watch.isNull() || !watch->isVisible());
}

} // namespace
} // namespace linoveta
