/*
 * Tests the document and bitmap file routines against scripted dialogs and real files in a
 * temporary folder. ScriptedFiles stands in for the platform's file dialogs: it answers each open
 * or save request from a queue and records every request, so a test can check both what a routine
 * asked for and what it wrote. The fixture gives each test a fresh folder and one
 * CommonDialogSettings shared by all the calls that test makes. FailingReplacement takes the place
 * of the file device that WriteReplacement writes to, and counts its flushes, replacements and
 * discards under short writes and failing flushes. Other cases use POSIX mkfifo, chmod and stat on
 * the real file system.
 */
#include "workspace/document_files.h"
#include "graph/atomic_save.h"
#include "workspace/platform/platform.h"
#include "workspace/platform/qt_platform.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <new>
#include <deque>

#include <sys/stat.h>

using namespace linoveta;

namespace {

// Answers the dialogs from a queue and records every request.
class ScriptedFiles : public platform::FileDialogs
{
public:
    // Answers are used in order, and std::nullopt stands for a cancelled dialog.
    std::deque<std::optional<QString>> answers;
    // Every request in call order, including those made after the answers ran out.
    std::vector<platform::FileRequest> requests;

    // Open and save share one queue and one log, so answers are used in the order the routines
    // ask, whatever the kind of dialog.
    std::optional<QString> openFile(QWidget *, const platform::FileRequest &r) override
    {
        return next(r);
    }
    std::optional<QString> saveFile(QWidget *, const platform::FileRequest &r) override
    {
        return next(r);
    }

private:
    // The request is logged before the queue is checked, so a request is recorded even when no
    // answer is left and the dialog counts as cancelled.
    std::optional<QString> next(const platform::FileRequest &r)
    {
        requests.push_back(r);
        if (answers.empty())
            return std::nullopt;
        // Copied before pop_front, which destroys the front element.
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

// Each test gets its own temporary folder, removed along with the fixture.
class GraphDocumentFiles : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    ScriptedFiles files;
    // Kept across the calls of one test, so a setting left by one routine is seen by the next.
    CommonDialogSettings dialog;

    // Absolute path of a name inside the test folder.
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Returns the marker "<missing>" when the file cannot be opened, so a missing file fails a
    // comparison instead of looking like an empty file.
    static QByteArray contents(const QString &p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

TEST_F(GraphDocumentFiles, SaveThenLoadThroughTheDialogs)
{
    // One document line as the save writes it and the load returns it; the test checks only that
    // the bytes come back unchanged.
    const std::string bytes = "x^2BBBBBBBBBB1BB2BBTrueBB2BB\r\n";
    // The first answer serves the save and has no extension; the second serves the load and names
    // the file the save should have produced.
    files.answers = {path("first"), path("first.wqz")};
    QString name = QStringLiteral("Linoveta 12-09-26");
    // name goes in as the suggested file name shown in the dialog and comes back as the path that
    // was actually written.
    EXPECT_EQ(SaveGraphData(bytes, dialog, files, nullptr, dir.path(), name), SaveOutcome::Saved);
    EXPECT_EQ(name, path("first.wqz")); // the default extension is added
    EXPECT_EQ(contents(path("first.wqz")), QByteArray::fromStdString(bytes));

    QString loaded;
    // The load passes an empty name in, and the second request checks that the dialog was offered
    // no suggested name.
    EXPECT_EQ(LoadGraphData(dialog, files, nullptr, dir.path(), loaded).text, bytes);
    EXPECT_EQ(loaded, path("first.wqz"));

    ASSERT_EQ(files.requests.size(), 2u);
    EXPECT_EQ(files.requests[0].title, QStringLiteral("Save Graph Data As"));
    EXPECT_EQ(files.requests[0].fileName, QStringLiteral("Linoveta 12-09-26"));
    EXPECT_EQ(files.requests[0].directory, dir.path());
    EXPECT_EQ(files.requests[1].title, QStringLiteral("Load Graph Data"));
    EXPECT_EQ(files.requests[1].fileName, QString());
}

TEST_F(GraphDocumentFiles, EachCommandSetsItsOwnFilter)
{
    QString name;
    const QImage picture(400, 400, QImage::Format_RGB32);
    // All four dialogs are cancelled, because only the requests matter here; alternating the
    // commands shows that each routine sets its own filter instead of keeping the last one.
    files.answers = {std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    SaveGraphData("x", dialog, files, nullptr, dir.path(), name);
    SaveGraphBitmap(dialog, files, nullptr, dir.path(), name, picture);
    LoadGraphData(dialog, files, nullptr, dir.path(), name);
    SaveGraphBitmap(dialog, files, nullptr, dir.path(), name, picture);
    ASSERT_EQ(files.requests.size(), 4u);
    EXPECT_EQ(files.requests[0].filter, kDocumentFilter);
    EXPECT_EQ(files.requests[1].filter, kBitmapFilter);
    EXPECT_EQ(files.requests[1].title, QStringLiteral("Save Graph Bitmap As"));
    EXPECT_EQ(files.requests[2].filter, kDocumentFilter);
    EXPECT_EQ(files.requests[3].filter, kBitmapFilter);
    // Settings no routine sets stay from the last use.
    EXPECT_EQ(dialog.defaultExt, QStringLiteral("bmp"));
    // The caption stays visible and Qt reads the pattern from the last brackets.
    EXPECT_TRUE(kDocumentFilter.startsWith(QStringLiteral("Linoveta files (.wqz)")));
    EXPECT_TRUE(kDocumentFilter.endsWith(QStringLiteral("(*.wqz)")));
}

TEST_F(GraphDocumentFiles, CancelledDialogsWriteAndReadNothing)
{
    QString name = QStringLiteral("keep");
    // The null answer cancels the save; the empty name cancels the load, so an empty path also
    // counts as a cancel.
    files.answers = {std::nullopt, QString()};
    EXPECT_EQ(SaveGraphData("x", dialog, files, nullptr, dir.path(), name), SaveOutcome::Cancelled);
    // A cancelled save leaves the caller's name untouched.
    EXPECT_EQ(name, QStringLiteral("keep"));
    EXPECT_EQ(LoadGraphData(dialog, files, nullptr, dir.path(), name).status,
              FileReadStatus::Cancelled);
    // The folder holds no file at all, so neither call created one.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(GraphDocumentFiles, FailedSaveLeavesTheOldFileIntact)
{
    const QString target = path("old.wqz");
    // The old file is made with the same atomic writer, so the folder holds a complete file before
    // its permissions change.
    ASSERT_TRUE(WriteFileAtomically(target, "old contents\r\n"));
    // A directory that cannot be written: the new content has nowhere to go.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    // Probes whether the permission change took effect; a process that may still write to the
    // folder skips the failing save instead of expecting a failure the system will not produce.
    const bool writable = QFile(dir.filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly);
    if (!writable) {
        files.answers = {target};
        QString name;
        EXPECT_EQ(SaveGraphData("new", dialog, files, nullptr, dir.path(), name),
                  SaveOutcome::Failed);
    }
    // Restores write permission and removes any probe the check created, so the temporary folder
    // can be deleted afterwards; the content check below holds whether or not the failing save
    // ran.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::remove(dir.filePath(QStringLiteral("probe")));
    EXPECT_EQ(contents(target), QByteArray("old contents\r\n"));

    // A path whose folder does not exist fails without creating anything.
    files.answers = {path("missing/new.wqz")};
    QString name;
    // The folder "missing" was never made, so the save must fail.
    EXPECT_EQ(SaveGraphData("new", dialog, files, nullptr, dir.path(), name), SaveOutcome::Failed);
    EXPECT_FALSE(QFile::exists(path("missing/new.wqz")));
}

// Qt's save dialog, set up from a request, adds the default extension to a typed name before
// its overwrite check looks at the name.
TEST_F(GraphDocumentFiles, QtSaveDialogAddsTheExtensionBeforeAsking)
{
    // The request the document save would make, passed to the real platform code that sets up a
    // QFileDialog without showing it.
    platform::FileRequest request;
    request.title = QStringLiteral("Save Graph Data As");
    request.directory = dir.path();
    request.filter = kDocumentFilter;
    request.defaultSuffix = QStringLiteral("wqz");
    request.confirmOverwrite = true;
    QFileDialog dialog;
    platform::configureFileDialog(dialog, request, QFileDialog::AcceptSave);
    // confirmOverwrite set to true must leave Qt's overwrite confirmation switched on.
    EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    for (const char *typed : {"first", "first.wqz"}) {
        SCOPED_TRACE(typed);
        // Both spellings must resolve to the same path in the dialog's folder, with the suffix
        // added, because that full name is what the overwrite check looks at.
        dialog.selectFile(QString::fromLatin1(typed));
        EXPECT_EQ(dialog.selectedFiles(), QStringList{path("first.wqz")});
    }
}

// Only a regular file no larger than any document is read; nothing else is even opened in a
// way that could wait.
TEST_F(GraphDocumentFiles, OnlyRegularFilesOfDocumentSizeAreRead)
{
    ASSERT_TRUE(WriteFileAtomically(path("empty.wqz"), ""));
    ASSERT_TRUE(WriteFileAtomically(path("doc.wqz"), "xBBBBBBBBBBTrueBB2BB\r\n"));
    // The three sizes sit at zero, at kMaxDocumentBytes and one byte past it; big is grown with
    // resize, so no data has to be written.
    ASSERT_TRUE(WriteFileAtomically(path("full.wqz"), std::string(kMaxDocumentBytes, 'x')));
    QFile big(path("big.wqz"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(qint64(kMaxDocumentBytes) + 1));
    big.close();
    // A FIFO with no writer: opening it to read would block, so a read must refuse it before any
    // such open.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.wqz")).constData(), 0600), 0);

    struct Case {
        const char *what;
        QString file;
        FileReadStatus status;
        std::size_t size;
    };
    // Refused marks a path that exists but is not a regular file of at most kMaxDocumentBytes,
    // Unreadable a path that cannot be found or opened; an empty file is still read, as zero
    // bytes. The document line is 22 bytes long.
    const std::vector<Case> cases = {
        {"a document", path("doc.wqz"), FileReadStatus::Read, 22},
        {"an empty file", path("empty.wqz"), FileReadStatus::Read, 0},
        {"a file at the size cap", path("full.wqz"), FileReadStatus::Read, kMaxDocumentBytes},
        {"one byte past the cap", path("big.wqz"), FileReadStatus::Refused, 0},
        {"a named pipe", path("pipe.wqz"), FileReadStatus::Refused, 0},
        {"a folder", dir.path(), FileReadStatus::Refused, 0},
        {"an endless device", QStringLiteral("/dev/zero"), FileReadStatus::Refused, 0},
        {"a missing file", path("none.wqz"), FileReadStatus::Unreadable, 0},
        {"no name at all", QString(), FileReadStatus::Unreadable, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each path is read directly, with no dialog involved.
        const FileReadResult r = ReadDocumentFile(c.file);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.text.size(), c.size);
    }
}

// A save device that takes `room` bytes and then fails, and whose flush may fail: the old
// file may only be replaced when every byte was written and flushed.
class FailingReplacement final : public ReplacementFile
{
public:
    // room is the total number of bytes the device accepts; the device is opened write-only so
    // that writes reach writeData.
    FailingReplacement(qint64 room, bool flushWorks) : m_device(room), m_flushWorks(flushWorks)
    {
        m_device.open(QIODevice::WriteOnly);
    }
    QIODevice &device() override { return m_device; }
    // Counts every flush and reports the configured result without touching the device.
    bool flush() override
    {
        ++flushes;
        return m_flushWorks;
    }
    // Always succeeds, so the count shows only whether WriteReplacement chose to replace.
    bool replaceTarget() override
    {
        ++replaced;
        return true;
    }
    // Counts abandoned saves; across one call it must be 1 exactly when the count of replacements
    // is 0.
    void discard() override { ++discarded; }

    int flushes = 0, replaced = 0, discarded = 0;

private:
    class Device final : public QIODevice
    {
    public:
        explicit Device(qint64 room) : m_room(room) {}

    protected:
        qint64 readData(char *, qint64) override { return -1; }
        // Takes as much as the remaining room allows and returns that short count; once the room
        // is used up every call returns -1. For example, with a room of 4096 a write of 5000 bytes
        // returns 4096, and a further write of the last 904 returns -1.
        qint64 writeData(const char *, qint64 len) override
        {
            if (m_room <= 0)
                return -1; // the disk is full
            const qint64 n = std::min(len, m_room);
            m_room -= n;
            return n;
        }

    private:
        qint64 m_room;
    };
    Device m_device;
    bool m_flushWorks;
};

TEST(GraphDocumentSave, ReplacesTheOldFileOnlyWhenEverythingWasWritten)
{
    // 5000 bytes is more than the 4096 bytes of room in one case, so that case ends in a short
    // write.
    const std::string bytes(5000, 'x');
    struct Case {
        const char *what;
        qint64 room;
        bool flushWorks;
        bool saved;
        int flushes;
    };
    // A failed write must stop the save before any flush, hence 0 flushes; 1 << 20 leaves room for
    // all 5000 bytes.
    const std::vector<Case> cases = {
        {"room for everything", 1 << 20, true, true, 1},
        {"the first write fails", 0, true, false, 0},
        {"a write fails part way", 4096, true, false, 0},
        {"the flush fails", 1 << 20, false, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FailingReplacement file(c.room, c.flushWorks);
        EXPECT_EQ(WriteReplacement(file, bytes), c.saved);
        EXPECT_EQ(file.flushes, c.flushes);
        // Each call ends in exactly one of replace and discard.
        EXPECT_EQ(file.replaced, c.saved ? 1 : 0);
        EXPECT_EQ(file.discarded, c.saved ? 0 : 1);
    }
}

TEST_F(GraphDocumentFiles, SavedFilesKeepTheirPermissionsAndLeaveNothingBehind)
{
    const QString target = path("old.wqz");
    ASSERT_TRUE(WriteFileAtomically(target, "old"));
    const QByteArray name = QFile::encodeName(target);
    // The old file gets a mode other than the default, and the rewrite must carry that mode over
    // to the new file.
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomically(target, "new contents"));
    EXPECT_EQ(contents(target), QByteArray("new contents"));
    // Zero-initialised, so a failed stat leaves no stray bits for the check.
    struct stat info {};
    ASSERT_EQ(::stat(name.constData(), &info), 0);
    // Only the permission bits are compared, because st_mode also holds the file type.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // Hidden is included so that a leftover temporary file with a dot name would also show; only
    // the target may remain.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("old.wqz")});
}

TEST_F(GraphDocumentFiles, BitmapIsARealBmpOfThePicture)
{
    // A white 400x400 picture with one red pixel at (10, 20); its white neighbour checks that
    // position and colour survive the BMP round trip.
    QImage picture(400, 400, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixelColor(10, 20, QColor(255, 0, 0));
    files.answers = {path("plot")};
    // Starts from the dated default name, as the window does; the answer "plot" replaces it and
    // receives the bmp suffix.
    QString name = DefaultBitmapName(QDate(2026, 12, 9));
    EXPECT_EQ(SaveGraphBitmap(dialog, files, nullptr, dir.path(), name, picture),
              SaveOutcome::Saved);
    EXPECT_EQ(name, path("plot.bmp"));
    // A BMP file begins with the bytes "BM"; this checks the format itself, not only that QImage
    // could read the file back.
    EXPECT_EQ(contents(path("plot.bmp")).left(2), QByteArray("BM"));
    const QImage back(path("plot.bmp"));
    ASSERT_EQ(back.size(), QSize(400, 400));
    EXPECT_EQ(back.pixelColor(10, 20), QColor(255, 0, 0));
    EXPECT_EQ(back.pixelColor(11, 20), QColor(Qt::white));
}

} // namespace
