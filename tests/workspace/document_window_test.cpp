/*
 * Tests the main window's document commands end to end: loading and saving documents through a
 * scripted platform, saving bitmaps, refusing files that are no documents, keeping old files when
 * the disk is full, and printing through a recording printer. DocumentWindowTest adds helpers to
 * the MainWindowTest fixture that queue a path in the script and then call a menu handler, so each
 * command takes its dialog answer from the script and leaves its messages there. LogPrinter
 * collects the recorded drawing calls of each printed document for inspection. Two property tests
 * type random accepted lines, save and reload them, and check that the bytes and formula tables
 * match.
 */
#include "main_window_fixture.h"
#include "support/scoped_locale.h"

#include "typeset/recording_surface.h"
#include "workspace/dialogs/frm_print_setup.h"
#include "graph/graph_document.h"
#include "workspace/printing.h"
#include "graph/regression_object.h"

#include "engine/formula_engine.h"
#include "engine/key_handler.h"
#include "support/accepted_lines.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace linoveta {
namespace {

// A printer that keeps the print log of every document.
class LogPrinter : public PrinterService
{
public:
    // Holds a reference to the caller's vector, which must outlive the printer and every page it
    // hands out.
    explicit LogPrinter(std::vector<std::vector<RecordedCall>> &documents) : m_documents(documents)
    {
    }
    QString deviceName() const override { return QStringLiteral("Test Printer"); }
    // Records the job name and returns a recording page; the page's calls reach documents only
    // when the page is destroyed.
    std::unique_ptr<Surface> beginDocument(const QString &jobName) override
    {
        jobNames << jobName;
        return std::make_unique<Page>(m_documents);
    }
    // Every document is reported as printed.
    bool lastDocumentOk() const override { return true; }
    void setup(QWidget *) override { ++setups; }
    int setups = 0;
    QStringList jobNames;

private:
    struct Page : RecordingSurface {
        explicit Page(std::vector<std::vector<RecordedCall>> &d) : documents(d) {}
        // Pushes the page's whole call log when the page is destroyed, one entry per printed
        // document.
        ~Page() override { documents.push_back(calls()); }
        std::vector<std::vector<RecordedCall>> &documents;
    };
    std::vector<std::vector<RecordedCall>> &m_documents;
};

class DocumentWindowTest : public MainWindowTest
{
protected:
    // Writes raw bytes into the fixture's folder, expects the open to succeed, and returns the
    // path for load.
    QString write(const char *name, const std::string &bytes)
    {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), qint64(bytes.size()));
        return path;
    }
    static std::string read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "<missing>";
    }
    // The path is queued before the handler runs, so the scripted open dialog answers with it.
    void load(const QString &path)
    {
        script.openPaths.push_back(path);
        window->mnuLoad_Click();
    }
    // Queues the path, saves through the menu and returns what is on disk, or "<missing>" if
    // nothing was written.
    std::string save(const char *name)
    {
        const QString path = folder.filePath(QString::fromLatin1(name));
        script.savePaths.push_back(path);
        window->mnuSave_Click();
        return read(path);
    }
    // Row 0 always counts, and each of rows 1 to 4 counts when it is not hidden; with only rows 1
    // and 2 shown the result is 3.
    int visibleRows() const
    {
        int rows = 1;
        for (int i = 1; i < 5; ++i)
            rows += !window->controls().Paper[i]->isHidden();
        return rows;
    }
    void typeInto(int box, const char *keys)
    {
        QTest::keyClicks(window->controls().Paper[box], keys);
    }
    // Fills the two point boxes and clicks Command4 to add the point.
    void addPoint(const char *x, const char *y)
    {
        window->controls().Text2->setText(QString::fromLatin1(x));
        window->controls().Text3->setText(QString::fromLatin1(y));
        QTest::mouseClick(window->controls().Command4, Qt::LeftButton);
    }
};

struct LoadCase {
    const char *what;
    std::string text;
    std::array<const char *, 5> lines;
    // lines holds the expected text of the five formula lines, points the expected count of x,y
    // pairs, linear whether Command1 rather than Command3 ends up checked, and order the text
    // Combo1 shows.
    int rows; // visible formula rows after loading
    int points;
    bool linear;
    const char *order;
};

TEST_F(DocumentWindowTest, LoadingAppliesTheWholeDocument)
{
    // A document is one CRLF-ended line of fields, each followed by BB: five formula lines, then
    // the point values in x,y pairs, then True or False, then the order. In the first case x^2 and
    // four empty lines come before the points (1,2) and (3,4), then True and order 2.
    const std::vector<LoadCase> cases = {
        {"the example",
         "x^2BBBBBBBBBB1BB2BB3BB4BBTrueBB2BB\r\n",
         {"x^2", "", "", "", ""},
         1,
         2,
         true,
         "2"},
        {"line 3 alone shows rows 1..3",
         "BBBBBBS(x)BBBBFalseBB5BB\r\n",
         {"", "", "", "S(x)", ""},
         4,
         0,
         false,
         "5"},
        {"stored symbols pass the key rules",
         "x+*2BB)BB|x|BBBBPBBTrueBB10BB\r\n",
         {"x+2", "", "|x|", "", "P"},
         5,
         0,
         true,
         "10"},
        {"control characters are never keys",
         "x\b+1\rBBBBBBBBBB0.5BB-1,5BBwordBB3BB\r\n",
         {"x+1", "", "", "", ""},
         1,
         1,
         true,
         "3"},
    };
    for (const LoadCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case overwrites the same file and loads it into the same window, so state left
        // over from one case would show up in the next.
        load(write("case.wqz", c.text));
        EXPECT_TRUE(script.messages.empty());
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(line(i), c.lines[std::size_t(i)]) << "line " << i;
        EXPECT_EQ(visibleRows(), c.rows);
        EXPECT_EQ(program.VisibleLines, c.rows - 1);
        EXPECT_EQ(tables().CurrentFunction, 0);
        EXPECT_EQ(program.fit.XYCount(), c.points);
        EXPECT_EQ(window->controls().Command1->isChecked(), c.linear);
        EXPECT_EQ(window->controls().Command3->isChecked(), !c.linear);
        EXPECT_EQ(window->controls().Combo1->currentText(), QString::fromLatin1(c.order));
        // Both flags must be off again once the load has returned.
        EXPECT_FALSE(tables().AllowTrigLetters);
        EXPECT_FALSE(program.AddingFromFile);
    }
}

TEST_F(DocumentWindowTest, SaveWritesTheExactLineAndLoadsBack)
{
    typeInto(0, "x^2");
    window->Blinker_Click();
    typeInto(1, "2x+1");
    addPoint("1", "2");
    // InCurrentLocale picks the spelling of the test's locale, while the saved bytes below use a
    // decimal point either way.
    addPoint(linoveta::test::InCurrentLocale("3.5", "3,5"), "-4"); // typed in the user's form
    const std::string bytes = save("doc.wqz");
    ASSERT_EQ(script.fileRequests.back().title, QStringLiteral("Save Graph Data As"));
    EXPECT_EQ(script.fileRequests.back().fileName, DefaultDocumentName(script.today));
    // The two lines and three empty ones, the points (1,2) and (3.5,-4), True for the linear
    // choice and order 2.
    EXPECT_EQ(bytes, "x^2BB2x+1BBBBBBBB1BB2BB3.5BB-4BBTrueBB2BB\r\n");

    load(folder.filePath(QStringLiteral("doc.wqz")));
    EXPECT_EQ(line(0), "x^2");
    EXPECT_EQ(line(1), "2x+1");
    EXPECT_EQ(program.fit.XYCount(), 2);
    // Saving the reloaded state must give identical bytes.
    EXPECT_EQ(save("again.wqz"), bytes);
}

TEST_F(DocumentWindowTest, BadFilesChangeNothing)
{
    typeInto(0, "x+1");
    addPoint("1", "2");
    const std::vector<std::string> bad = {
        "just some text\r\n",
        "xBBBBBBBBBB1BBTrueBB2BB\r\n",         // odd number of point fields
        "xBBBBBBBBBB1E+300BB1BBTrueBB2BB\r\n", // too large for the fit
        "xBBBBBBBBBBTrueBB12BB\r\n",           // no such order
    };
    for (const std::string &text : bad) {
        SCOPED_TRACE(text);
        script.messages.clear();
        load(write("bad.wqz", text));
        // Each bad file gives exactly one kCouldNotOpenMessage and leaves the typed line and the
        // single point as they were.
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_EQ(script.messages[0], kCouldNotOpenMessage);
        EXPECT_EQ(line(0), "x+1");
        EXPECT_EQ(program.fit.XYCount(), 1);
    }
    // An empty file and a cancelled dialog stay silent.
    script.messages.clear();
    load(write("empty.wqz", ""));
    // No path is queued for this load, so the scripted dialog comes back cancelled.
    window->mnuLoad_Click();
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(line(0), "x+1");
}

TEST_F(DocumentWindowTest, FailedSaveSaysSoAndCancelStaysSilent)
{
    // The folders in this path do not exist, so the save fails and shows one message.
    script.savePaths.push_back(folder.filePath(QStringLiteral("no/such/folder.wqz")));
    window->mnuSave_Click();
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0], kCouldNotSaveMessage);
    script.messages.clear();
    // No save path is queued, so the dialog is cancelled.
    window->mnuSave_Click(); // cancelled
    EXPECT_TRUE(script.messages.empty());
}

TEST_F(DocumentWindowTest, BitmapOfThePlotSurface)
{
    script.savePaths.push_back(folder.filePath(QStringLiteral("plot")));
    window->mnuBitMap_Click();
    ASSERT_FALSE(script.fileRequests.empty());
    EXPECT_EQ(script.fileRequests.back().title, QStringLiteral("Save Graph Bitmap As"));
    // The suggested name is the dated default for the script's date.
    EXPECT_EQ(script.fileRequests.back().fileName, DefaultBitmapName(script.today));
    const QImage image(folder.filePath(QStringLiteral("plot.bmp")));
    // The saved file has the pixel size of the plot surface's image, and its corner pixel matches.
    EXPECT_EQ(image.size(), window->controls().frmGraph->surface().image().size());
    EXPECT_EQ(image.pixel(0, 0), window->controls().frmGraph->surface().image().pixel(0, 0));
}

TEST_F(DocumentWindowTest, CommandLineDocumentOpensAtStart)
{
    const QString path = write("with blank.wqz", "x-3BBBBBBBBBBTrueBB4BB\r\n");
    // A second window with its own Program and script, so the fixture's window is left alone.
    Program other;
    platform::Script otherScript;
    frmGraphMain started(other, platform::makeScriptedPlatform(otherScript));
    started.setDocumentsFolder(folder.path());
    started.setSplashDelay(0);
    // The path is quoted because the file name contains a space.
    started.setCommandLine(QLatin1Char('"') + path + QLatin1Char('"'));
    started.Form_Load();
    EXPECT_EQ(char2str_sym(other.engine.tables, 0), "x-3");
    EXPECT_EQ(started.controls().Combo1->currentText(), QStringLiteral("4"));
    // CommandFile is emptied once its document has been opened.
    EXPECT_TRUE(other.CommandFile.isEmpty());
    // No dialog was asked for, because the path came from the command line.
    EXPECT_TRUE(otherScript.fileRequests.empty());
    EXPECT_TRUE(otherScript.messages.empty());
}

// Gives a load that waits on a named pipe a writer after a few seconds, so a test of it fails
// instead of hanging.
class PipeWatchdog
{
public:
    explicit PipeWatchdog(QString pipe) : m_pipe(std::move(pipe))
    {
        // The thread waits up to five seconds for finish; if the load is still stuck by then, it
        // opens the pipe for writing so that a reader blocked in open wakes up, and records that
        // it had to.
        m_thread = std::thread([this] {
            std::unique_lock lock(m_mutex);
            // The predicate also covers a notify sent before the wait began, and spurious wakeups.
            if (m_done.wait_for(lock, std::chrono::seconds(5), [this] { return m_finished; }))
                return;
            m_fired = true;
            // O_NONBLOCK keeps the watchdog itself from blocking; with no reader waiting, the open
            // simply fails.
            const int fd = ::open(QFile::encodeName(m_pipe).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        });
    }
    // True when the load had to be woken.
    bool finish()
    {
        {
            // Set under the mutex, so the thread cannot miss it between checking the predicate and
            // starting to wait.
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        // finish is the only place that joins, so it must be called before the watchdog is
        // destroyed, or std::thread's destructor ends the program.
        m_thread.join();
        return m_fired;
    }

private:
    QString m_pipe;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    bool m_fired = false;
    std::thread m_thread;
};

// Anything but a regular file of document size is refused with the message, from the dialog
// and from the command line alike, without waiting and without changing anything.
TEST_F(DocumentWindowTest, NonDocumentFilesAreRefusedAtOnce)
{
    // State that every refused load must leave unchanged.
    typeInto(0, "x+1");
    addPoint("1", "2");
    const QString pipe = folder.filePath(QStringLiteral("pipe.wqz"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QFile big(folder.filePath(QStringLiteral("big.wqz")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    const std::string filler = "xBBBBBBBBBBTrueBB2BB\r\n";
    // Appends copies of a valid document line until the file is larger than kMaxDocumentBytes, so
    // only its size is wrong.
    while (big.size() <= qint64(kMaxDocumentBytes))
        big.write(filler.data(), qint64(filler.size()));
    big.close();
    const std::vector<std::pair<const char *, QString>> files = {
        {"a named pipe", pipe},
        {"a folder", folder.path()},
        {"an endless device", QStringLiteral("/dev/zero")},
        {"a file larger than any document", big.fileName()},
        {"a formula line longer than a line may be",
         write("long.wqz", std::string(2000, '1') + "BBBBBBBBBBTrueBB2BB\r\n")},
    };
    // Each file is tried twice: once chosen in the dialog and once given as a quoted command-line
    // path that mnuLoad_Click reads.
    for (const bool commandLine : {false, true}) {
        for (const auto &[what, path] : files) {
            SCOPED_TRACE(std::string(what) + (commandLine ? " on the command line" : " chosen"));
            script.messages.clear();
            // A fresh watchdog for each attempt; finish must report that the pipe never had to be
            // opened.
            PipeWatchdog watchdog(pipe);
            if (commandLine) {
                // With CommandFile set, the load takes that path without a dialog; clearing it
                // afterwards returns the next load to the dialog.
                program.CommandFile = QLatin1Char('"') + path + QLatin1Char('"');
                window->mnuLoad_Click();
                program.CommandFile.clear();
            } else {
                load(path);
            }
            EXPECT_FALSE(watchdog.finish()) << "the load waited on the pipe";
            ASSERT_EQ(script.messages.size(), 1u);
            EXPECT_EQ(script.messages[0], kCouldNotOpenMessage);
            EXPECT_EQ(line(0), "x+1");
            EXPECT_EQ(program.fit.XYCount(), 1);
        }
    }
}

// The dialog adds the extension before it asks, so both spellings of an existing name ask,
// and "No" keeps the old file.
TEST_F(DocumentWindowTest, SavesAskBeforeOverwritingWhateverTheSpelling)
{
    typeInto(0, "x");
    struct Case {
        const char *typed;
        const char *existing;
        bool bitmap;
    };
    const std::vector<Case> cases = {
        {"first", "first.wqz", false},
        {"first.wqz", "first.wqz", false},
        {"plot", "plot.bmp", true},
        {"plot.bmp", "plot.bmp", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Every case writes the existing file again, with the contents "old".
        const QString existing = write(c.existing, "old");
        script.overwriteQuestions.clear();
        script.savePaths.push_back(folder.filePath(QString::fromLatin1(c.typed)));
        // The scripted overwrite question is answered No.
        script.answers.push_back(platform::Answer::No);
        c.bitmap ? window->mnuBitMap_Click() : window->mnuSave_Click();
        // Exactly one question, naming the existing file with its extension, even when the name
        // was typed without one.
        EXPECT_EQ(script.overwriteQuestions, std::vector<QString>{existing});
        EXPECT_EQ(read(existing), "old");
        EXPECT_EQ(script.fileRequests.back().defaultSuffix,
                  QString::fromLatin1(c.bitmap ? "bmp" : "wqz"));
        EXPECT_TRUE(script.fileRequests.back().confirmOverwrite);
    }
    EXPECT_TRUE(script.messages.empty());
}

// Runs a program and waits for it; its exit code, or 128 and the signal that ended it.
int RunProgram(const std::vector<std::string> &args, bool quiet)
{
    std::vector<char *> argv;
    // execvp takes non-const pointers, hence the cast; the vector ends in the null pointer that
    // execvp requires.
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    // Flushes stdio before fork, so buffered output is not written twice, once by each process.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // In quiet mode the child's stdout and stderr go to /dev/null.
        if (quiet) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    // waitpid is retried when a signal interrupts it.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // A child ended by signal 9 gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Without root the running test runs again under `unshare -rm`: there it is root of a user and
// mount namespace of its own and may mount a small file system. False when no namespace can be
// made here.
bool RerunInOwnNamespace()
{
    // A silent trial run of true first checks whether unshare -rm works here at all.
    if (RunProgram({"unshare", "-rm", "true"}, true) != 0)
        return false;
    char self[PATH_MAX] = {};
    // The test binary's own path; readlink does not add a terminating null, hence the zeroed
    // buffer and the size minus one.
    if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return false;
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The child process runs only the current test.
    const std::string filter =
        std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    // The child's result becomes an expectation here, and true is returned whenever a rerun took
    // place, passed or failed.
    EXPECT_EQ(RunProgram({"unshare", "-rm", self, filter}, false), 0)
        << "the run in its own namespace failed";
    return true;
}

// A small file system of its own that tests fill up; mounting needs root (of the machine or of
// a namespace), and a test that cannot mount one says so and is skipped.
class SmallFileSystem
{
public:
    explicit SmallFileSystem(const QString &where) : m_where(QFile::encodeName(where))
    {
        // Without effective uid 0 the reason is kept and mounted stays false.
        if (::geteuid() != 0) {
            m_why = "not running as root";
            return;
        }
        // A 1 MiB tmpfs over the given folder, allowing no setuid programs and no device files.
        if (::mount("tmpfs", m_where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m") != 0) {
            m_why = std::string("mount failed: ") + std::strerror(errno);
            return;
        }
        m_mounted = true;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount2(m_where.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    const std::string &why() const { return m_why; }
    // Fills the file system with `filler`, then shrinks it until `room` bytes are free.
    static bool fillLeaving(const QString &filler, off_t room)
    {
        // Writes 4 KiB blocks until a write fails, checks that the failure was ENOSPC, then cuts
        // room bytes off the end of the filler to free exactly that much space.
        const int fd = ::open(QFile::encodeName(filler).constData(), O_WRONLY | O_CREAT, 0600);
        if (fd < 0)
            return false;
        const std::string block(4096, 'z');
        while (::write(fd, block.data(), block.size()) > 0) {}
        struct stat info {};
        // False when the disk never filled up, or when the filler is no larger than room.
        const bool ok = errno == ENOSPC && ::fstat(fd, &info) == 0 && info.st_size > room &&
            ::ftruncate(fd, info.st_size - room) == 0;
        ::close(fd);
        return ok;
    }

private:
    QByteArray m_where;
    bool m_mounted = false;
    std::string m_why;
};

// A save that does not fit leaves the old file byte for byte. The free room is chosen so the
// writes themselves may succeed and only the last flush finds the disk full.
TEST_F(DocumentWindowTest, FullDiskKeepsTheOldFiles)
{
    // Not root: this same test runs again inside a namespace, and this run ends whenever that
    // rerun was possible.
    if (::geteuid() != 0) {
        if (RerunInOwnNamespace()) {
            std::printf("Full-disk save tried in a user and mount namespace (unshare -rm)\n");
            return;
        }
        std::printf("Full-disk save not tried: not root, and unshare -rm cannot make a "
                    "namespace here\n");
        GTEST_SKIP() << "not root, and no user namespace";
    }
    QTemporaryDir mountPoint;
    ASSERT_TRUE(mountPoint.isValid());
    // Declared after mountPoint, so it unmounts before QTemporaryDir removes the folder.
    SmallFileSystem disk(mountPoint.path());
    if (!disk.mounted()) {
        std::printf("Full-disk save not tried on a real file system: %s\n", disk.why().c_str());
        GTEST_SKIP() << disk.why();
    }
    const QDir dir(mountPoint.path());
    // 250 points make a document of about 8 KiB.
    std::string text = "x^2BBBBBBBBBB";
    for (int i = 0; i < 250; ++i)
        text += "-1234.5678901BB" + std::to_string(i) + ".123456789BB";
    // write puts the document in the fixture's folder, not on the small file system.
    load(write("points.wqz", text + "TrueBB2BB\r\n"));
    ASSERT_EQ(program.fit.XYCount(), 250);
    // Encodes the current plot as BMP in memory, to learn the bitmap's size before the disk is
    // filled.
    QByteArray bitmap;
    QBuffer buffer(&bitmap);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(window->controls().frmGraph->surface().image().save(&buffer, "BMP"));

    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(Qt::red);
    ASSERT_TRUE(small.save(dir.filePath(QStringLiteral("old.bmp")), "BMP"));
    const std::string oldBitmap = read(dir.filePath(QStringLiteral("old.bmp")));
    const std::string oldDocument = "xBBBBBBBBBBTrueBB2BB\r\n";
    {
        QFile f(dir.filePath(QStringLiteral("old.wqz")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(oldDocument.data(), qint64(oldDocument.size()));
    }
    struct Case {
        const char *what;
        off_t room;
        bool bitmap;
    };
    // The document case leaves 4096 bytes free for a document of about 8 KiB; the bitmap case
    // leaves 8192 bytes less than the BMP needs.
    const std::vector<Case> cases = {
        {"a document with 4 KiB free", 4096, false},
        {"a bitmap with 8 KiB too little free", off_t(bitmap.size()) - 8192, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString filler = dir.filePath(QStringLiteral("filler"));
        // Removing the last case's filler first frees its space before filling again.
        QFile::remove(filler);
        ASSERT_TRUE(SmallFileSystem::fillLeaving(filler, c.room));
        script.messages.clear();
        script.savePaths.push_back(dir.filePath(QLatin1String(c.bitmap ? "old.bmp" : "old.wqz")));
        // Answers Yes to overwriting, so the save goes ahead and meets the full disk.
        script.answers.push_back(platform::Answer::Yes);
        c.bitmap ? window->mnuBitMap_Click() : window->mnuSave_Click();
        // A failed document save shows kCouldNotSaveMessage, while a failed bitmap save shows no
        // message.
        EXPECT_EQ(script.messages,
                  c.bitmap ? std::vector<QString>{} : std::vector<QString>{kCouldNotSaveMessage});
        // The comparison sits inside EXPECT_TRUE, so a failure prints the short note instead of
        // both file contents.
        EXPECT_TRUE(read(dir.filePath(QStringLiteral("old.wqz"))) == oldDocument)
            << "the old document was replaced";
        EXPECT_TRUE(read(dir.filePath(QStringLiteral("old.bmp"))) == oldBitmap)
            << "the old bitmap was replaced";
        // Nothing half-written is left beside them.
        EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("filler"), QStringLiteral("old.bmp"),
                               QStringLiteral("old.wqz")}));
    }
}

// A document loads as the same formulas whatever was typed before: every line starts from a
// fresh editing state.
TEST_F(DocumentWindowTest, EveryLineReplaysFromAFreshEditingState)
{
    struct Case {
        const char *what;
        const char *typedBefore;
        std::string text;
        std::array<const char *, 5> lines;
    };
    const std::vector<Case> cases = {
        {"a decimal point typed before",
         "2.5",
         ".5xBBBBBBBBBBTrueBB2BB\r\n",
         {".5x", "", "", "", ""}},
        {"a decimal point in the line before",
         "",
         "2.5BB.5xBBBBBBBBTrueBB2BB\r\n",
         {"2.5", ".5x", "", "", ""}},
        {"the same file again", "", ".5xBB.5BBBBBBBBTrueBB2BB\r\n", {".5x", ".5", "", "", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        window->controls().Paper[0]->setFocus();
        // Types the leftover text first; an empty typedBefore types nothing.
        typeInto(0, c.typedBefore);
        const QString path = write("fresh.wqz", c.text);
        // Loading twice shows that the first load leaves no state that changes the second.
        for (int time = 0; time < 2; ++time) {
            load(path);
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(line(i), c.lines[std::size_t(i)]) << "line " << i << ", load " << time;
        }
    }
}

// After a load, Graph, Evaluate f(x) and Calculate Area follow the loaded lines at once, and
// the boxes show them.
TEST_F(DocumentWindowTest, CommandsFollowTheLoadedLines)
{
    struct Case {
        const char *what;
        const char *typedBefore;
        std::string text;
        bool enabled;
    };
    const std::vector<Case> cases = {
        {"a complete formula", "", "x+1BBBBBBBBBBTrueBB2BB\r\n", true},
        {"a formula in line 3 only", "", "BBBBBB2xBBBBTrueBB2BB\r\n", true},
        {"one symbol in line 2 only", "", "BBBBxBBBBBBTrueBB2BB\r\n", true},
        {"an unfinished formula after a complete one", "x", "x+BBBBBBBBBBTrueBB2BB\r\n", false},
        {"points but no formula after a complete one", "x", "BBBBBBBBBB1BB2BBTrueBB2BB\r\n", false},
        {"a complete line and an unfinished one", "", "xBB~BBBBBBBBTrueBB2BB\r\n", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        window->controls().Paper[0]->setFocus();
        // Cases whose typedBefore is "x" show that the load replaces a complete formula instead of
        // building on it.
        typeInto(0, c.typedBefore);
        load(write("commands.wqz", c.text));
        // CanGraph is checked on the tables directly, and all six actions, from menus and toolbar,
        // must agree with it.
        EXPECT_EQ(CanGraph(tables()), c.enabled);
        for (QAction *a :
             {window->controls().mnuGraphIt, window->controls().mnuEvaluate,
              window->controls().mnuShade, window->controls().toolbarButtons[Tool::Graph].action,
              window->controls().toolbarButtons[Tool::Evaluate].action,
              window->controls().toolbarButtons[Tool::Area].action})
            EXPECT_EQ(a->isEnabled(), c.enabled) << a->text().toStdString();
        // Each box has ink exactly when its line is not empty, so the boxes were redrawn from the
        // loaded lines.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(inkPixels(*window->controls().Paper[i]) > 0, !line(i).empty()) << "box " << i;
    }
}

TEST_F(DocumentWindowTest, PrintOptionsPrintsThePageOnce)
{
    std::vector<std::vector<RecordedCall>> documents;
    window->setPrinter(std::make_unique<LogPrinter>(documents));
    window->controls().Picture1[0]->setBackColor(0x00C000);
    typeInto(0, "x");
    window->mnuGraphPrint_Click();
    frmPrintSetup *options = window->printOptions();
    ASSERT_NE(options, nullptr);
    // The options window is not modal, so the test keeps control and clicks Command2 to print.
    EXPECT_FALSE(options->isModal());
    EXPECT_EQ(options->Label1->text(), QStringLiteral("Test Printer"));
    options->Text1->setText(QStringLiteral("Heading"));
    QTest::mouseClick(options->Command2, Qt::LeftButton);
    // One document means the page was printed once and its surface destroyed.
    ASSERT_EQ(documents.size(), 1u);
    bool heading = false, formulaInColour = false, picture = false;
    for (const RecordedCall &c : documents[0]) {
        // The heading is printed padded with three spaces.
        heading |= c.kind == RecordedCall::Text && c.text == QStringLiteral("Heading   ");
        formulaInColour |= c.kind == RecordedCall::Text && c.text.contains(QLatin1Char('x')) &&
            c.colour == 0x00C000;
        picture |= c.kind == RecordedCall::Picture && c.x == 12;
    }
    EXPECT_TRUE(heading);
    EXPECT_TRUE(formulaInColour);
    EXPECT_TRUE(picture);
}

TEST_F(DocumentWindowTest, PointSeriesPrintsTheEquationInBlack)
{
    std::vector<std::vector<RecordedCall>> documents;
    window->setPrinter(std::make_unique<LogPrinter>(documents));
    typeInto(0, "x");
    // mnuPtSeries_Click turns on Check1, as asserted next.
    window->mnuPtSeries_Click();
    ASSERT_TRUE(window->controls().Check1->isChecked());
    addPoint("1", "2");
    addPoint("2", "4");
    window->mnuGraphPrint_Click();
    QTest::mouseClick(window->printOptions()->Command2, Qt::LeftButton);
    ASSERT_EQ(documents.size(), 1u);
    QString text;
    bool pastHeadings = false;
    for (const RecordedCall &c : documents[0]) {
        if (c.kind != RecordedCall::Text)
            continue;
        // Text from an x of 12 onwards follows the headings, and every such piece must be drawn in
        // colour 0.
        if (c.x == 12)
            pastHeadings = true;
        if (pastHeadings) {
            text += c.text;
            EXPECT_EQ(c.colour, 0);
        }
    }
    // Line 0's formula would have been red; the equation is all black.
    EXPECT_FALSE(text.isEmpty());
}

// A print job carries the program's name and the name of the document last loaded or saved, so
// a print queue (and a PDF queue's file) tells the prints apart.
TEST_F(DocumentWindowTest, PrintJobsAreNamedAfterTheDocument)
{
    std::vector<std::vector<RecordedCall>> documents;
    auto printer = std::make_unique<LogPrinter>(documents);
    // A reference is taken before the printer is moved into the window, so the job names can be
    // read afterwards.
    LogPrinter &log = *printer;
    window->setPrinter(std::move(printer));
    const QString algebra = write("algebra.wqz", "x^2BBBBBBBBBBTrueBB2BB\r\n");
    const QString notADocument = write("notes.wqz", "not a document");
    struct Step {
        const char *what;
        std::function<void()> act;
        const char *jobName;
    };
    // Each step acts and then prints once; the job name follows the last document loaded or saved,
    // and a cancelled load or save, or a file that is no document, keeps the previous name.
    const std::vector<Step> steps = {
        {"before any document", [] {}, "Linoveta"},
        {"a loaded document", [&] { load(algebra); }, "Linoveta - algebra.wqz"},
        {"a cancelled load keeps it", [&] { window->mnuLoad_Click(); }, "Linoveta - algebra.wqz"},
        {"a file that is no document keeps it", [&] { load(notADocument); },
         "Linoveta - algebra.wqz"},
        {"a saved document", [&] { save("homework.wqz"); }, "Linoveta - homework.wqz"},
        {"a cancelled save keeps it", [&] { window->mnuSave_Click(); }, "Linoveta - homework.wqz"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        script.messages.clear();
        window->mnuGraphPrint_Click();
        ASSERT_NE(window->printOptions(), nullptr);
        QTest::mouseClick(window->printOptions()->Command2, Qt::LeftButton);
        // Delivers the pending deferred deletes before the next step opens a new print.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(log.jobNames.isEmpty());
        EXPECT_EQ(log.jobNames.last(), QString::fromLatin1(step.jobName));
    }
    // One job per step, so no step printed twice or not at all.
    EXPECT_EQ(log.jobNames.size(), qsizetype(steps.size()));
}

TEST_F(DocumentWindowTest, PrintOptionsClosesWithTheWindow)
{
    std::vector<std::vector<RecordedCall>> documents;
    window->setPrinter(std::make_unique<LogPrinter>(documents));
    window->mnuGraphPrint_Click();
    // The QPointer becomes null if the dialog is deleted.
    QPointer<frmPrintSetup> options = window->printOptions();
    ASSERT_TRUE(options);
    window->close();
    // Delivers deferred deletes, so a dialog deleted along with the window is really gone; gone or
    // hidden both pass.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(options.isNull() || options->isHidden());
}

// Property: lines typed only with keys the rules accept, short and long up to the table
// bounds, come back from a saved document exactly: the loader replays every symbol, each line
// shows and computes as it did when typed, and saving again writes the same bytes.
TEST(DocumentRoundTripProperty, TypedLinesLoadAsTheyWereSaved)
{
    // A constant seed, so every run types the same lines.
    test::LineRandom next(90210u);
    constexpr int kLengths[] = {20, 80, 300, 2500};
    for (int doc = 0; doc < 32; ++doc) {
        auto typed = std::make_unique<FormulaEngine>();
        typed->Start();
        GraphDocument document;
        for (int i = 0; i < 5; ++i)
            document.lines[std::size_t(i)] =
                test::TypeAcceptedLine(*typed, i, next, kLengths[next() % 4]);
        const std::string saved = GraphDocumentCodec::Write(document);

        const DocumentReadResult read = GraphDocumentCodec::Read(saved);
        ASSERT_EQ(read.status, DocumentReadStatus::Ok) << doc;
        auto loaded = std::make_unique<FormulaEngine>();
        loaded->Start();
        FormulaTables &t = loaded->tables;
        // AllowTrigLetters is on only during the replay, and off again before anything is
        // compared.
        t.AllowTrigLetters = true;
        for (int i = 0; i < 5; ++i) {
            t.CurrentFunction = std::int16_t(i);
            // Each line is replayed with CurrentFunction set to it, one key per byte; the cast
            // through unsigned char keeps bytes above 127 from turning negative.
            for (char c : read.document.lines[std::size_t(i)])
                Paper_KeyPress(t, loaded->keys, std::int16_t(i),
                               std::int16_t(static_cast<unsigned char>(c)));
        }
        t.AllowTrigLetters = false;
        GraphDocument again;
        for (int i = 0; i < 5; ++i) {
            const std::string why =
                "document " + std::to_string(doc) + " line " + std::to_string(i);
            again.lines[std::size_t(i)] = char2str_sym(t, i);
            // The ASSERT stops this document at the first line whose symbols differ; the display,
            // the expression and the incomplete flag are then compared with the typing engine.
            ASSERT_EQ(char2str_sym(t, i), document.lines[std::size_t(i)]) << why;
            EXPECT_EQ(char2str_disp(t, i), char2str_disp(typed->tables, i)) << why;
            EXPECT_EQ(char2str_expr(t, i), char2str_expr(typed->tables, i)) << why;
            EXPECT_EQ(t.FormulaIncomplete[i], typed->tables.FormulaIncomplete[i]) << why;
        }
        // Writing the replayed lines must reproduce the saved bytes.
        EXPECT_EQ(GraphDocumentCodec::Write(again), saved) << doc;
    }
}

// The same through the windows: typed into the boxes (the functions by their commands),
// saved, loaded into a fresh window and saved from there.
TEST_F(DocumentWindowTest, TypedLinesSurviveSavingAndLoadingIntoAFreshWindow)
{
    test::LineRandom next(31337u);
    // Four Blinker_Click calls before any typing, one for each box after the first.
    for (int i = 1; i < 5; ++i)
        window->Blinker_Click();
    for (int doc = 0; doc < 3; ++doc) {
        std::array<std::string, 5> lines;
        for (int i = 0; i < 5; ++i) {
            lines[std::size_t(i)] = test::AcceptedLine(next, doc == 2 && i == 4 ? 1200 : 60);
            // Clicking a box makes it the current function, as asserted.
            QTest::mouseClick(window->controls().Paper[i], Qt::LeftButton);
            ASSERT_EQ(tables().CurrentFunction, i);
            // Backspace empties whatever the box kept from the previous document.
            while (!line(i).empty())
                window->Paper_KeyPress(i, kKeyBackspace);
            const std::string &keys = lines[std::size_t(i)];
            for (std::size_t k = 0; k < keys.size(); ++k) {
                const char c = keys[k];
                // S, C and T are entered through their menu commands, which type the following "("
                // themselves, so the loop skips it.
                if (c == 'S' || c == 'C' || c == 'T') {
                    c == 'S'       ? window->mnuSin_Click()
                        : c == 'C' ? window->mnuCos_Click()
                                   : window->mnuTan_Click();
                    ++k; // the command typed the "(" too
                } else {
                    window->Paper_KeyPress(i, c);
                }
            }
            ASSERT_EQ(line(i), keys) << "typing through the window";
        }
        const std::string name = "typed" + std::to_string(doc) + ".wqz";
        const std::string saved = save(name.c_str());

        Program freshProgram;
        platform::Script freshScript;
        // A fresh program and window, whose scripted open dialog answers with the saved file.
        frmGraphMain fresh(freshProgram, platform::makeScriptedPlatform(freshScript));
        fresh.setDocumentsFolder(folder.path());
        fresh.setSplashDelay(0);
        fresh.Form_Load();
        freshScript.openPaths.push_back(folder.filePath(QString::fromStdString(name)));
        fresh.mnuLoad_Click();
        EXPECT_TRUE(freshScript.messages.empty());
        const FormulaTables &t = freshProgram.engine.tables;
        for (int i = 0; i < 5; ++i) {
            const std::string why =
                "document " + std::to_string(doc) + " line " + std::to_string(i);
            EXPECT_EQ(char2str_sym(t, i), lines[std::size_t(i)]) << why;
            // Display, expression and incomplete flag must match those of the window that was
            // typed into.
            EXPECT_EQ(char2str_disp(t, i), char2str_disp(tables(), i)) << why;
            EXPECT_EQ(char2str_expr(t, i), char2str_expr(tables(), i)) << why;
            EXPECT_EQ(t.FormulaIncomplete[i], tables().FormulaIncomplete[i]) << why;
        }
        const QString again = folder.filePath(QStringLiteral("again%1.wqz").arg(doc));
        freshScript.savePaths.push_back(again);
        fresh.mnuSave_Click();
        // Saving from the fresh window must give the same bytes.
        EXPECT_EQ(read(again), saved) << doc;
    }
}

} // namespace
} // namespace linoveta
