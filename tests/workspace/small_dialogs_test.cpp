#include "workspace/dialogs/frm_about.h"
#include "workspace/dialogs/frm_line_width.h"
#include "workspace/dialogs/frm_logo.h"
#include "workspace/system_info.h"

#include "workspace/platform/scripted_platform.h"
#include "frame_contents.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

using namespace linoveta;

namespace {

// The main window's hidden line-width slider, counting the redraws its change would cause.
struct MainSlider {
    // The range and value are set before `valueChanged` is connected, so setting up the slider
    // (its default value is 0) records nothing, and `redraws` starts empty.
    MainSlider()
    {
        slider.setRange(1, 10);
        slider.setValue(3);
        QObject::connect(&slider, &QSlider::valueChanged, [this](int v) { redraws.push_back(v); });
    }
    QSlider slider;
    // Each value the slider changed to, in order; the last one is the width the main window would
    // redraw with.
    std::vector<int> redraws;
};

TEST(LineWidthTest, OkApplyAndCancelOverTheMainSlider)
{
    // One scenario: `widths[i]` is put on the dialog's slider just before `presses[i]` is clicked,
    // so both vectors must be the same length.
    struct Row {
        const char *what;
        std::vector<QPushButton * frmLineWidth::*> presses; // each after moving to the next width
        std::vector<int> widths;
        int finalWidth;
        bool closed;
    };
    // Example, third row: the slider goes to 5 and Command3 (Apply) is clicked, so the main slider
    // becomes 5. Then the slider goes to 9 and Command1 (Cancel) is clicked, which closes the
    // dialog and leaves 5 in place rather than going back to 3.
    const std::array<Row, 4> rows{{
        {"OK takes the width", {&frmLineWidth::Command2}, {7}, 7, true},
        {"Cancel changes nothing", {&frmLineWidth::Command1}, {7}, 3, true},
        {"Cancel keeps an earlier Apply",
         {&frmLineWidth::Command3, &frmLineWidth::Command1},
         {5, 9},
         5,
         true},
        {"Apply twice keeps the dialog open",
         {&frmLineWidth::Command3, &frmLineWidth::Command3},
         {2, 10},
         10,
         false},
    }};
    for (const auto &row : rows) {
        // A fresh main slider and dialog for each row, so redraws and applied widths from one row
        // never leak into the next.
        MainSlider main;
        frmLineWidth dialog(main.slider);
        dialog.show();
        // The dialog opens showing the main slider's width, 3.
        EXPECT_EQ(dialog.Slider1->value(), 3) << row.what;
        for (std::size_t i = 0; i < row.presses.size(); ++i) {
            dialog.Slider1->setValue(row.widths[i]);
            // The member pointer selects which of the dialog's buttons this step presses.
            QTest::mouseClick(dialog.*(row.presses[i]), Qt::LeftButton);
        }
        EXPECT_EQ(main.slider.value(), row.finalWidth) << row.what;
        EXPECT_EQ(!dialog.isVisible(), row.closed) << row.what;
        // Only the Cancel-only row keeps the starting width, and there the main slider must never
        // have changed at all. In every other row the last recorded redraw must be the final
        // width.
        if (row.finalWidth != 3) {
            EXPECT_EQ(main.redraws.back(), row.finalWidth) << row.what;
        } else {
            EXPECT_TRUE(main.redraws.empty()) << row.what;
        }
    }
}

TEST(LineWidthTest, LayoutAndSlider)
{
    MainSlider main;
    frmLineWidth dialog(main.slider);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Line Width"));
    EXPECT_EQ(dialog.size(), QSize(281, 144));
    EXPECT_EQ(dialog.Slider1->minimum(), 1);
    EXPECT_EQ(dialog.Slider1->maximum(), 10);
    EXPECT_EQ(dialog.Slider1->pageStep(), 2);
    EXPECT_EQ(dialog.Slider1->toolTip(), QStringLiteral("Slide to adjust drawing width."));
}

// The two captions above the slider line up, and the slider has a tick for every width.
TEST(LineWidthTest, CaptionsShareOneLineAndEveryWidthHasATick)
{
    MainSlider main;
    frmLineWidth dialog(main.slider);
    dialog.show();
    // Only the vertical alignment bits are compared; the labels may differ horizontally.
    EXPECT_EQ(dialog.Label2->alignment() & Qt::AlignVertical_Mask,
              dialog.Label1->alignment() & Qt::AlignVertical_Mask);
    EXPECT_EQ(dialog.Label2->y(), dialog.Label1->y());
    EXPECT_EQ(dialog.Slider1->tickInterval(), 1);
}

// A registry with the values a test puts in.
class FakeRegistry : public RegistryReader
{
public:
    // Keyed by (key, name); the root is not part of the key.
    std::map<std::pair<QString, QString>, Value> values;
    std::optional<Value> query(std::uint32_t root, const QString &key,
                               const QString &name) const override
    {
        // Any root other than the local-machine one finds nothing, whatever values were put in.
        if (root != HKEY_LOCAL_MACHINE_ROOT)
            return std::nullopt;
        const auto found = values.find({key, name});
        if (found == values.end())
            return std::nullopt;
        return found->second;
    }
};

const QString kToolsKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString kLocationKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");

// A string value stored the way registry strings are, ending in a NUL byte; the "raw" case in
// `GetKeyValueReadsStringsAndNumbers` shows that a string without the NUL reads the same.
RegistryReader::Value text(const char *s) { return {RegistryReader::String, QByteArray(s) + '\0'}; }

// A system with the registry values, files and commands on PATH a test puts in; it notes each
// program it is asked to start.
class FakeSystemTools : public SystemTools
{
public:
    FakeRegistry fakeRegistry;
    std::vector<QString> existingFiles;
    std::vector<QString> onPath;
    bool startSucceeds = true;
    std::vector<QString> started;

    const RegistryReader &registry() const override { return fakeRegistry; }
    bool fileExists(const QString &path) const override
    {
        return std::find(existingFiles.begin(), existingFiles.end(), path) != existingFiles.end();
    }
    // An empty string means not found; a found command is reported under /usr/bin.
    QString findOnPath(const QString &command) const override
    {
        const bool found = std::find(onPath.begin(), onPath.end(), command) != onPath.end();
        return found ? QStringLiteral("/usr/bin/") + command : QString();
    }
    // Every attempt is recorded, even ones that fail, so a row can tell a failed start apart from
    // no start at all.
    bool start(const QString &program) override
    {
        started.push_back(program);
        return startSucceeds;
    }
};

TEST(SystemInfoTest, EachPathOfTheLauncher)
{
    struct Row {
        const char *what;
        const char *pathValue;     // nullptr: absent
        const char *locationValue; // nullptr: absent
        std::vector<QString> existingFiles;
        std::vector<QString> onPath; // commands found on PATH
        bool startSucceeds;
        const char *started; // nullptr: nothing started
        bool ok;
    };
    // In "location without the program", hardinfo is on PATH yet nothing is started: a registered
    // location that lacks the file ends the search. In "the first known command wins", kinfocenter
    // is expected even though hardinfo is listed first in `onPath`. `findOnPath` ignores that
    // order, so it is the launcher's own order of commands that decides.
    const std::array<Row, 8> rows{{
        {"registered path started without a file check",
         "C:\\msinfo32.exe",
         nullptr,
         {},
         {},
         true,
         "C:\\msinfo32.exe",
         true},
        {"registered path that fails to start",
         "C:\\msinfo32.exe",
         nullptr,
         {},
         {},
         false,
         "C:\\msinfo32.exe",
         false},
        {"location with the program present",
         nullptr,
         "C:\\Tools",
         {QStringLiteral("C:\\Tools\\MSINFO32.EXE")},
         {},
         true,
         "C:\\Tools\\MSINFO32.EXE",
         true},
        {"location without the program",
         nullptr,
         "C:\\Tools",
         {},
         {QStringLiteral("hardinfo")},
         true,
         nullptr,
         false},
        {"no registry value, a known command on PATH",
         nullptr,
         nullptr,
         {},
         {QStringLiteral("hardinfo")},
         true,
         "/usr/bin/hardinfo",
         true},
        {"the first known command wins",
         nullptr,
         nullptr,
         {},
         {QStringLiteral("hardinfo"), QStringLiteral("kinfocenter")},
         true,
         "/usr/bin/kinfocenter",
         true},
        {"a found command that cannot start",
         nullptr,
         nullptr,
         {},
         {QStringLiteral("hardinfo")},
         false,
         "/usr/bin/hardinfo",
         false},
        {"nothing anywhere", nullptr, nullptr, {}, {}, true, nullptr, false},
    }};
    for (const auto &row : rows) {
        FakeSystemTools tools;
        if (row.pathValue)
            tools.fakeRegistry.values[{kToolsKey, QStringLiteral("PATH")}] = text(row.pathValue);
        if (row.locationValue)
            tools.fakeRegistry.values[{kLocationKey, QStringLiteral("MSINFO")}] =
                text(row.locationValue);
        tools.existingFiles = row.existingFiles;
        tools.onPath = row.onPath;
        tools.startSucceeds = row.startSucceeds;
        EXPECT_EQ(StartSysInfo(tools), row.ok) << row.what;
        const std::vector<QString> &started = tools.started;
        if (row.started) {
            // `ASSERT_EQ` keeps `started[0]` from being read when nothing was started; a failure
            // here also ends the whole test, skipping the later rows.
            ASSERT_EQ(started.size(), 1u) << row.what;
            EXPECT_EQ(started[0], QString::fromLatin1(row.started)) << row.what;
        } else {
            EXPECT_TRUE(started.empty()) << row.what;
        }
    }
}

TEST(SystemInfoTest, GetKeyValueReadsStringsAndNumbers)
{
    FakeRegistry registry;
    registry.values[{QStringLiteral("k"), QStringLiteral("s")}] = text("C:\\Path");
    registry.values[{QStringLiteral("k"), QStringLiteral("raw")}] = {RegistryReader::String,
                                                                     QByteArray("abc")};
    // Four bytes, least significant first: 0x00000201, which is 513.
    registry.values[{QStringLiteral("k"), QStringLiteral("n")}] = {
        RegistryReader::Number, QByteArray("\x01\x02\x00\x00", 4)};
    // The type 3 is neither `String` nor `Number`. The call still succeeds, and `value` keeps the
    // 513 from the previous call.
    registry.values[{QStringLiteral("k"), QStringLiteral("other")}] = {3, QByteArray("x")};

    QString value = QStringLiteral("before");
    EXPECT_TRUE(GetKeyValue(registry, HKEY_LOCAL_MACHINE_ROOT, QStringLiteral("k"),
                            QStringLiteral("s"), value));
    EXPECT_EQ(value, QStringLiteral("C:\\Path"));
    EXPECT_TRUE(GetKeyValue(registry, HKEY_LOCAL_MACHINE_ROOT, QStringLiteral("k"),
                            QStringLiteral("raw"), value));
    EXPECT_EQ(value, QStringLiteral("abc"));
    EXPECT_TRUE(GetKeyValue(registry, HKEY_LOCAL_MACHINE_ROOT, QStringLiteral("k"),
                            QStringLiteral("n"), value));
    EXPECT_EQ(value, QStringLiteral("513")); // 0x0201, each byte with both digits
    EXPECT_TRUE(GetKeyValue(registry, HKEY_LOCAL_MACHINE_ROOT, QStringLiteral("k"),
                            QStringLiteral("other"), value));
    EXPECT_EQ(value, QStringLiteral("513"));
    // A missing name makes the call fail and clears `value`.
    EXPECT_FALSE(GetKeyValue(registry, HKEY_LOCAL_MACHINE_ROOT, QStringLiteral("k"),
                             QStringLiteral("missing"), value));
    EXPECT_TRUE(value.isEmpty());
    // `NoRegistry` finds nothing even under the same key the launcher reads.
    EXPECT_FALSE(GetKeyValue(NoRegistry(), HKEY_LOCAL_MACHINE_ROOT, kToolsKey,
                             QStringLiteral("PATH"), value));
}

TEST(AboutTest, SystemInfoReportsWhenNothingCanStart)
{
    platform::Script script;
    auto services = platform::makeScriptedPlatform(script);
    // No registry values, no files and nothing on PATH, so every path of the launcher fails.
    FakeSystemTools none;
    frmAbout about(none, *services.messages);
    about.show();
    QTest::mouseClick(about.cmdSysInfo, Qt::LeftButton);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0], QStringLiteral("System Information Is Unavailable At This Time"));
    EXPECT_TRUE(about.isVisible()); // the About box stays open
    EXPECT_TRUE(none.started.empty());

    FakeSystemTools found;
    // Every known command is put on PATH, so exactly one is started.
    found.onPath.assign(KnownSystemInfoCommands().begin(), KnownSystemInfoCommands().end());
    frmAbout second(found, *services.messages);
    QTest::mouseClick(second.cmdSysInfo, Qt::LeftButton);
    EXPECT_EQ(found.started.size(), 1u);
    // The message count stays at 1, so a successful start shows no message.
    EXPECT_EQ(script.messages.size(), 1u);

    // Command1 closes the About box.
    QTest::mouseClick(about.Command1, Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Linoveta"));
    EXPECT_EQ(about.size(), QSize(277, 281));
    EXPECT_EQ(about.cmdSysInfo->text(), QStringLiteral("System Info..."));
    ASSERT_FALSE(about.Image1->pixmap().isNull());
    EXPECT_EQ(about.Image1->pixmap().size(), QSize(261, 110));
}

TEST(AboutTest, NoticeSitsInsideItsFrame)
{
    platform::Script script;
    auto services = platform::makeScriptedPlatform(script);
    NoSystemTools tools;
    frmAbout about(tools, *services.messages);
    about.show();
    // An empty description means no control sticks out of Frame3.
    EXPECT_EQ(ControlsOutsideFrame(*about.Frame3), "");
    EXPECT_EQ(about.Frame3->title(), QStringLiteral("Warning:"));
    EXPECT_EQ(about.Frame4->title(), frmAbout::kRights);
    // The notice's lines all fit in its label.
    const QRect needed = about.Label1->fontMetrics().boundingRect(
        about.Label1->contentsRect(), Qt::TextWordWrap, about.Label1->text());
    // The label's wrapped text must not need more height than its contents rectangle gives it.
    EXPECT_LE(needed.height(), about.Label1->contentsRect().height());
}

TEST(SplashTest, TimerStartsOnShowingAndClosesTheSplashOnItsFirstTick)
{
    frmLogo logo;
    // The interval is 3000 ms, and the timer stays stopped until the splash is shown.
    EXPECT_EQ(logo.logotime->interval(), 3000);
    EXPECT_FALSE(logo.logotime->isActive());
    EXPECT_TRUE(logo.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(logo.size(), QSize(542, 240));
    logo.show();
    EXPECT_TRUE(logo.logotime->isActive());
    // The tick handler is called directly instead of waiting three seconds; it both stops the
    // timer and hides the splash.
    logo.logotime_Timer();
    EXPECT_FALSE(logo.logotime->isActive());
    EXPECT_FALSE(logo.isVisible());

    // The same through the event loop, with a short interval.
    frmLogo quick;
    // A 5 ms interval lets the real timeout fire within the 2000 ms `qWaitFor` allows.
    quick.logotime->setInterval(5);
    quick.show();
    EXPECT_TRUE(QTest::qWaitFor([&quick] { return !quick.isVisible(); }, 2000));
    // The splash closes by accepting, not by rejecting.
    EXPECT_EQ(quick.result(), QDialog::Accepted);
}

} // namespace
