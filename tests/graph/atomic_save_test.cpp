// Saving over files of the real file system: permissions, owners and groups, links, long
// names and saves killed on the way. Permission bits do not count for root, so the saves of
// those cases run in a child process that has become an unprivileged user.

#include "graph/graph_document.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace linoveta {
namespace {

// Both texts are the same length, so only the contents tell old from new. The \r\n endings must
// come back byte for byte.
const std::string kOld = "old contents\r\n";
const std::string kNew = "new contents\r\n";

// The path in the file system's own byte encoding, for the POSIX calls.
QByteArray Native(const QString &path) { return QFile::encodeName(path); }

// Reads the whole file, or returns "<missing>" when it cannot be opened. Tests compare against
// that text to expect no readable file.
std::string Contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "<missing>";
}

void Write(const QString &path, const std::string &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
}

// lstat reports a link itself rather than its target. On failure the EXPECT records it and the
// zeroed info is returned.
struct stat Stat(const QString &path)
{
    struct stat info {};
    EXPECT_EQ(::lstat(Native(path).constData(), &info), 0) << path.toStdString();
    return info;
}

// Every name under `folder`, hidden ones too, links not followed, sorted.
std::vector<std::string> Entries(const QString &folder)
{
    std::vector<std::string> names;
    // Subdirectories walks the whole tree. Without QDirIterator::FollowSymlinks, links are listed
    // but not entered. Names are relative to folder, and sorting them makes the result comparable
    // regardless of the order of the walk.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names.push_back(QDir(folder).relativeFilePath(it.next()).toStdString());
    std::sort(names.begin(), names.end());
    return names;
}

// How a child ended: exited with code, or ended or stopped by signal.
struct ChildEnd {
    bool exited = false;
    int code = -1;
    int signal = 0;
};

ChildEnd Wait(pid_t pid, int options = 0)
{
    int status = 0;
    // waitpid is retried when a signal interrupts it. With WUNTRACED passed as options, a stopped
    // child is reported and its stop signal goes into signal.
    while (::waitpid(pid, &status, options) < 0 && errno == EINTR) {}
    ChildEnd end;
    end.exited = WIFEXITED(status);
    end.code = end.exited ? WEXITSTATUS(status) : -1;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : WIFSTOPPED(status) ? WSTOPSIG(status) : 0;
    return end;
}

// Runs `body` in a child process; its result is the child's exit code.
template <typename Body>
pid_t StartChild(Body body)
{
    // Flushes stdio before the fork, so output still buffered in the parent is not written a
    // second time by the child.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Children are meant to die by signal, and a core limit of zero keeps them from leaving
        // core files. umask 022 makes the mode of any file the save creates independent of the
        // test runner's umask.
        const struct rlimit noCore {
            0, 0
        };
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::umask(022);
        ::_exit(body());
    }
    // In the child, body's return value becomes the exit code, and _exit skips the exit handlers
    // and stdio buffers copied from the parent.
    return pid;
}

// Ends a child that a failed check would otherwise leave behind, stopped or running.
class ChildGuard
{
public:
    explicit ChildGuard(pid_t pid) : m_pid(pid) {}
    // Kills and reaps the child whenever an ASSERT leaves the test early, so no stopped save is
    // left behind.
    ~ChildGuard()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            Wait(m_pid);
        }
    }
    // Called once the test has reaped the child itself, so the destructor neither signals nor
    // waits on a pid that is already gone.
    void release() { m_pid = -1; }

private:
    pid_t m_pid;
};

template <typename Body>
ChildEnd InChild(Body body)
{
    return Wait(StartChild(body));
}

// Exit codes of the save children. kCannotBecomeSaver tells a failed drop of privileges apart from
// a refused save, and the test turns it into a skip.
constexpr int kSaved = 0;
constexpr int kRefused = 1;
constexpr int kCannotBecomeSaver = 70;

// Numbers of no account on any machine: set-up needs no users or groups made by hand.
constexpr uid_t kSaverUid = 64101;
constexpr uid_t kOtherUid = 64102;
constexpr gid_t kPrimaryGid = 64101;
constexpr gid_t kSecondGid = 64103;
constexpr gid_t kForeignGid = 64104;

enum class Owner { Saver, Other };
enum class Group { Primary, Second, Foreign };

// The user the permission cases save as. Under root it is kSaverUid with the groups kPrimaryGid
// and kSecondGid, taken on in the child, and root prepares files of other owners and groups.
// Any other user saves as itself; the cases that need a file it cannot make are skipped.
struct Saver {
    bool root = false;
    uid_t uid = 0;
    gid_t primary = 0;
    std::optional<gid_t> second;

    // Under root the ids are fixed and second is always set. Otherwise second is the last
    // supplementary group that differs from the effective group. If there is none, or if getgroups
    // fails because there are more than 256 groups, second stays empty and the cases that need it
    // are skipped.
    static Saver Find()
    {
        Saver saver;
        if (::geteuid() == 0) {
            saver = {true, kSaverUid, kPrimaryGid, kSecondGid};
            return saver;
        }
        saver.uid = ::geteuid();
        saver.primary = ::getegid();
        std::array<gid_t, 256> groups{};
        const int n = ::getgroups(int(groups.size()), groups.data());
        for (int i = 0; i < n; ++i)
            if (groups[std::size_t(i)] != saver.primary)
                saver.second = groups[std::size_t(i)];
        return saver;
    }
    // Owner::Other exists only under root; an empty result makes the test skip the case.
    std::optional<uid_t> owner(Owner o) const
    {
        if (o == Owner::Saver)
            return uid;
        return root ? std::optional<uid_t>(kOtherUid) : std::nullopt;
    }
    std::optional<gid_t> group(Group g) const
    {
        switch (g) {
        case Group::Primary: return primary;
        case Group::Second: return second;
        case Group::Foreign: return root ? std::optional<gid_t>(kForeignGid) : std::nullopt;
        }
        // Reached only for a value outside the enum.
        return std::nullopt;
    }
    // In the child: from root to the saver, for good.
    bool become() const
    {
        if (!root)
            return true;
        // *second is safe here, because root is true only when Find has set second.
        const std::array<gid_t, 2> groups = {primary, *second};
        return ::setgroups(groups.size(), groups.data()) == 0 && ::setgid(primary) == 0 &&
            ::setuid(uid) == 0 && ::geteuid() == uid;
    }
    ChildEnd save(const QString &path, const std::string &bytes) const
    {
        // The save runs in a child, so only the child gives up root and the parent can prepare the
        // next case.
        return InChild([&] {
            if (!become())
                return kCannotBecomeSaver;
            return WriteFileAtomically(path, bytes) ? kSaved : kRefused;
        });
    }
};

struct PermissionCase {
    const char *what;
    mode_t folderMode;
    Owner folderOwner;
    Group folderGroup;
    mode_t fileMode;
    Owner fileOwner;
    Group fileGroup;
    bool saved;
};

// Whether saved or refused, the file keeps its mode, owner and group.
constexpr std::array<PermissionCase, 9> kPermissionCases = {{
    {"a read-only file in the user's own folder", 0755, Owner::Saver, Group::Primary, 0444,
     Owner::Saver, Group::Primary, false},
    {"another user's file in a shared group folder", 02775, Owner::Other, Group::Second, 0644,
     Owner::Other, Group::Second, false},
    {"another user's group-writable file, whose owner a new file cannot keep", 02775, Owner::Other,
     Group::Second, 0664, Owner::Other, Group::Second, false},
    {"the user's own file in a shared group folder", 02775, Owner::Other, Group::Second, 0664,
     Owner::Saver, Group::Second, true},
    {"a private file", 0755, Owner::Saver, Group::Primary, 0600, Owner::Saver, Group::Primary,
     true},
    {"a file of the user's second group", 0755, Owner::Saver, Group::Primary, 0640, Owner::Saver,
     Group::Second, true},
    {"a file of a group the user is not in", 0755, Owner::Saver, Group::Primary, 0640, Owner::Saver,
     Group::Foreign, false},
    {"a file in a folder the user may not write", 0555, Owner::Saver, Group::Primary, 0644,
     Owner::Saver, Group::Primary, false},
    {"a writable file", 0755, Owner::Saver, Group::Primary, 0664, Owner::Saver, Group::Primary,
     true},
}};

TEST(AtomicSavePermissions, OnlyFilesTheUserMayWriteAreReplacedAndKeepWhoMayUseThem)
{
    const Saver saver = Saver::Find();
    std::printf("Saving as uid %u%s\n", unsigned(saver.uid),
                saver.root ? " (root's child become unprivileged)" : "");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder is opened to 0755 so a child that has become another user can reach the case
    // folders inside it.
    ASSERT_EQ(::chmod(Native(dir.path()).constData(), 0755), 0);
    int tried = 0;
    for (std::size_t i = 0; i < kPermissionCases.size(); ++i) {
        const PermissionCase &c = kPermissionCases[i];
        SCOPED_TRACE(c.what);
        const auto folderOwner = saver.owner(c.folderOwner), fileOwner = saver.owner(c.fileOwner);
        const auto folderGroup = saver.group(c.folderGroup), fileGroup = saver.group(c.fileGroup);
        if (!folderOwner || !fileOwner || !folderGroup || !fileGroup) {
            std::printf("Not tried (its set-up needs root or a second group): %s\n", c.what);
            continue;
        }
        // Each case gets its own folder named by its index, so Entries sees only what that case
        // left.
        const QString folder = dir.filePath(QString::number(i));
        const QString file = folder + QStringLiteral("/doc.wqz");
        ASSERT_TRUE(QDir().mkdir(folder));
        Write(file, kOld);
        // Owners are set before modes, so the final bits are exactly the case's bits whatever
        // chown does to them. The file is made before its folder gets a mode that may forbid
        // writing.
        if (::chown(Native(file).constData(), *fileOwner, *fileGroup) != 0 ||
            ::chown(Native(folder).constData(), *folderOwner, *folderGroup) != 0) {
            std::printf("Not tried: files cannot be given to other users or groups here\n");
            // GTEST_SKIP ends the whole test, including the cases not yet run.
            GTEST_SKIP() << "chown refused";
        }
        ASSERT_EQ(::chmod(Native(file).constData(), c.fileMode), 0);
        ASSERT_EQ(::chmod(Native(folder).constData(), c.folderMode), 0);
        const struct stat before = Stat(file);

        // The test expects the saved or refused result from the table. For every case, the mode,
        // owner and group must stay as they were before, and the folder must hold nothing but
        // doc.wqz.
        const ChildEnd end = saver.save(file, kNew);
        if (end.exited && end.code == kCannotBecomeSaver)
            GTEST_SKIP() << "cannot become an unprivileged user here";
        ++tried;
        ASSERT_TRUE(end.exited);
        EXPECT_EQ(end.code, c.saved ? kSaved : kRefused);
        EXPECT_EQ(Contents(file), c.saved ? kNew : kOld);
        const struct stat after = Stat(file);
        // 07777 keeps the permission bits and the setuid, setgid and sticky bits, and drops the
        // file type.
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(Entries(folder), std::vector<std::string>{"doc.wqz"});
        ::chmod(Native(folder).constData(), 0755);
    }
    // At least one case must have run, so a machine that skips every case cannot pass unnoticed.
    EXPECT_GT(tried, 0);
}

// Root may replace anyone's file, and the file stays theirs.
TEST(AtomicSavePermissions, RootSavingAUsersFileLeavesItTheirs)
{
    // Root saves in the test process itself, with no child. The file must still belong to
    // kOtherUid and kForeignGid with mode 0640 afterwards.
    if (::geteuid() != 0) {
        std::printf("Not tried: needs root\n");
        GTEST_SKIP() << "needs root";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("doc.wqz"));
    Write(file, kOld);
    if (::chown(Native(file).constData(), kOtherUid, kForeignGid) != 0) {
        std::printf("Not tried: files cannot be given to other users here\n");
        GTEST_SKIP() << "chown refused";
    }
    ASSERT_EQ(::chmod(Native(file).constData(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomically(file, kNew));
    EXPECT_EQ(Contents(file), kNew);
    const struct stat after = Stat(file);
    EXPECT_EQ(after.st_uid, kOtherUid);
    EXPECT_EQ(after.st_gid, kForeignGid);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
}

// In the child: the system kills the process at its first change of a file's mode, the moment
// a save gives its new file the old file's mode.
bool KillAtFirstModeChange()
{
#if defined(__x86_64__)
    constexpr std::uint32_t arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr std::uint32_t arch = AUDIT_ARCH_AARCH64;
#else
    // On other architectures no filter is installed, and the caller skips the test.
    return false;
#endif
    // The system calls that change a mode. chmod and fchmodat2 are added only where the system
    // headers define them.
    std::vector<int> calls = {__NR_fchmod, __NR_fchmodat};
#ifdef __NR_chmod
    calls.push_back(__NR_chmod);
#endif
#ifdef __NR_fchmodat2
    calls.push_back(__NR_fchmodat2);
#endif
    // The filter checks the architecture first. On a match it skips one instruction and goes on to
    // load the call number; any other architecture's calls are allowed.
    std::vector<sock_filter> filter = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    // A match for call i jumps calls.size() - i instructions: past the comparisons after it and
    // past the ALLOW, onto the KILL. With two calls, i = 0 jumps 2 and i = 1 jumps 1, and both
    // land on the KILL.
    for (std::size_t i = 0; i < calls.size(); ++i)
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, std::uint32_t(calls[i]),
                                  std::uint8_t(calls.size() - i), 0));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    // SECCOMP_RET_KILL_PROCESS ends the whole process with SIGSYS.
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    // PR_SET_NO_NEW_PRIVS lets a process without CAP_SYS_ADMIN install the filter.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
        ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// While a document is saved, its new file is readable by no one but the user: whatever a save
// stopped at that point leaves is private.
TEST(AtomicSavePrivacy, TheNewFileIsPrivateUntilWritten)
{
    // The exit code the child uses when no filter could be installed, which the test turns into a
    // skip.
    constexpr int kNoFilter = 71;
    struct Case {
        const char *what;
        mode_t mode;
    };
    const std::array<Case, 2> cases = {
        {{"a private document", 0600}, {"a document its group may read", 0640}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("doc.wqz"));
        Write(file, kOld);
        ASSERT_EQ(::chmod(Native(file).constData(), c.mode), 0);
        const ChildEnd end = InChild([&] {
            if (!KillAtFirstModeChange())
                return kNoFilter;
            return WriteFileAtomically(file, std::string(100000, 'x')) ? kSaved : kRefused;
        });
        if (end.exited && end.code == kNoFilter) {
            std::printf("Not tried: no system-call filter here\n");
            GTEST_SKIP() << "no system-call filter here";
        }
        // SIGSYS shows the save reached a mode change. Everything on disk is as the save had it at
        // that moment.
        EXPECT_EQ(end.signal, SIGSYS) << "the save changed no mode";
        EXPECT_EQ(Contents(file), kOld);
        const std::vector<std::string> entries = Entries(dir.path());
        // The old document and the save's unfinished file.
        EXPECT_EQ(entries.size(), 2u);
        for (const std::string &name : entries) {
            if (name == "doc.wqz")
                continue;
            SCOPED_TRACE(name);
            // The group and other bits must be clear even when the document's own mode is 0640.
            EXPECT_EQ(Stat(dir.filePath(QString::fromStdString(name))).st_mode & 077, 0u);
        }
    }
}

// A handler for SIGXFSZ that ends the process as kill -9 would, with no chance to clean up.
void KillNow(int) { ::raise(SIGKILL); }

// Stops the process until SIGCONT arrives. Raising the limit after that lets the save's later
// writes get past 4 KiB, so it can finish.
void PauseThenGoOn(int)
{
    ::raise(SIGSTOP);
    const struct rlimit unlimited {
        RLIM_INFINITY, RLIM_INFINITY
    };
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
}

// In a child: saves `bytes` with room for only 4 KiB in any file, so the save meets `handler`
// part way through its writes.
pid_t StartSaveThatRunsOutOfRoom(const QString &file, const std::string &bytes,
                                 void (*handler)(int))
{
    return StartChild([&] {
        std::signal(SIGXFSZ, handler);
        // The soft limit of 4096 bytes makes a write past 4 KiB raise SIGXFSZ. The hard limit
        // stays unlimited so PauseThenGoOn can raise the soft limit again.
        const struct rlimit small {
            4096, RLIM_INFINITY
        };
        ::setrlimit(RLIMIT_FSIZE, &small);
        return WriteFileAtomically(file, bytes) ? kSaved : kRefused;
    });
}

// A save killed part way (as by kill -9) leaves its unfinished file, and the next save of the
// same document removes it: nothing piles up.
TEST(AtomicSaveKilled, TheNextSaveRemovesWhatKilledSavesLeft)
{
    struct Case {
        const char *what;
        bool oldFile;
        int kills;
    };
    const std::array<Case, 3> cases = {{{"killed over an old file", true, 1},
                                        {"killed saving a new name", false, 1},
                                        {"killed three times", true, 3}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("doc.wqz"));
        if (c.oldFile)
            Write(file, kOld);
        for (int k = 0; k < c.kills; ++k) {
            // 65536 bytes is far past the 4 KiB limit, so each save is killed during its writes.
            const ChildEnd end =
                Wait(StartSaveThatRunsOutOfRoom(file, std::string(65536, 'x'), KillNow));
            ASSERT_EQ(end.signal, SIGKILL);
        }
        // The old file is untouched, or still absent when none existed.
        EXPECT_EQ(Contents(file), c.oldFile ? kOld : "<missing>");
        // At least one entry besides the document shows the kill left an unfinished file behind.
        EXPECT_GT(Entries(dir.path()).size(), c.oldFile ? 1 : 0) << "the kill left nothing";
        ASSERT_TRUE(WriteFileAtomically(file, kNew));
        EXPECT_EQ(Contents(file), kNew);
        // After one to three kills, a single successful save leaves only the document.
        EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"doc.wqz"});
    }
}

// The clean-up takes only what no running save holds: a save paused half way is not robbed of
// its file by another save of the same document.
TEST(AtomicSaveKilled, ASaveUnderWayKeepsItsFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("doc.wqz"));
    Write(file, kOld);
    const pid_t paused = StartSaveThatRunsOutOfRoom(file, std::string(65536, 'x'), PauseThenGoOn);
    ChildGuard guard(paused);
    // WUNTRACED makes Wait return once the child stops at its SIGSTOP, half way through its
    // writes.
    ASSERT_EQ(Wait(paused, WUNTRACED).signal, SIGSTOP);
    const std::vector<std::string> during = Entries(dir.path());
    // The document and the paused save's unfinished file.
    ASSERT_EQ(during.size(), 2u);

    ASSERT_TRUE(WriteFileAtomically(file, kNew));
    EXPECT_EQ(Contents(file), kNew);
    // The second save removed nothing of the paused save's and left no file of its own.
    EXPECT_EQ(Entries(dir.path()), during);

    ::kill(paused, SIGCONT);
    const ChildEnd end = Wait(paused);
    // The child has been reaped, so the guard must not kill or wait on it again.
    guard.release();
    EXPECT_TRUE(end.exited);
    const std::string now = Contents(file);
    // Whichever save finished last, the document is one of the two complete contents.
    EXPECT_TRUE(now == kNew || now == std::string(65536, 'x')) << "a mixed or partial file";
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"doc.wqz"});
}

struct LinkCase {
    const char *what;
    std::vector<const char *> folders;
    // Each link is made with exactly this text, so relative texts resolve from the link's own
    // folder.
    std::vector<std::pair<const char *, const char *>> links; // name, its text
    std::vector<const char *> files;                          // each holding kOld
    std::vector<const char *> pipes;
    const char *saveTo;
    // The file the kernel reaches through the links, which must hold kNew afterwards.
    const char *written; // the file that holds the new bytes; none when refused
};

// Saving through links writes the file the system itself reaches through them; the links stay
// links, every other file stays as it was, and nothing else is left.
TEST(AtomicSaveLinks, WriteTheFileTheLinksLeadTo)
{
    // Traces: via.wqz leads to linked/../doc.wqz. The kernel resolves linked to a/b first, and ..
    // from there is a, so a/doc.wqz is written and the top-level doc.wqz is not. a/b/doc.wqz
    // reached through deep reads ../doc.wqz from a/b, which is also a/doc.wqz. The last four cases
    // must be refused.
    const std::vector<LinkCase> cases = {
        {"a chain of two links",
         {},
         {{"top.wqz", "mid.wqz"}, {"mid.wqz", "real.wqz"}},
         {"real.wqz"},
         {},
         "top.wqz",
         "real.wqz"},
        {"a chain to a file not made yet",
         {},
         {{"top.wqz", "mid.wqz"}, {"mid.wqz", "real.wqz"}},
         {},
         {},
         "top.wqz",
         "real.wqz"},
        {"a \"..\" after a linked folder",
         {"a", "a/b"},
         {{"linked", "a/b"}, {"via.wqz", "linked/../doc.wqz"}},
         {"doc.wqz", "a/doc.wqz"},
         {},
         "via.wqz",
         "a/doc.wqz"},
        {"a link met inside a linked folder",
         {"a", "a/b"},
         {{"deep", "a/b"}, {"a/b/doc.wqz", "../doc.wqz"}},
         {"doc.wqz", "a/doc.wqz"},
         {},
         "deep/doc.wqz",
         "a/doc.wqz"},
        {"a link into a folder of links",
         {"a"},
         {{"to.wqz", "b/doc.wqz"}, {"b", "a"}},
         {"a/doc.wqz"},
         {},
         "to.wqz",
         "a/doc.wqz"},
        {"a loop of links", {}, {{"a.wqz", "b.wqz"}, {"b.wqz", "a.wqz"}}, {}, {}, "a.wqz", nullptr},
        {"a link to a folder that does not exist",
         {},
         {{"to.wqz", "none/doc.wqz"}},
         {},
         {},
         "to.wqz",
         nullptr},
        {"a link to a named pipe",
         {},
         {{"to.wqz", "pipe.wqz"}},
         {},
         {"pipe.wqz"},
         "to.wqz",
         nullptr},
        {"a named pipe", {}, {}, {}, {"pipe.wqz"}, "pipe.wqz", nullptr},
        {"a folder", {"doc.wqz"}, {}, {}, {}, "doc.wqz", nullptr},
    };
    for (const LinkCase &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const auto at = [&](const char *name) { return dir.filePath(QString::fromUtf8(name)); };
        std::vector<std::string> expected;
        for (const char *f : c.folders) {
            ASSERT_TRUE(QDir().mkdir(at(f)));
            expected.push_back(f);
        }
        for (const auto &[name, text] : c.links) {
            ASSERT_EQ(::symlink(text, Native(at(name)).constData()), 0);
            expected.push_back(name);
        }
        for (const char *f : c.files) {
            Write(at(f), kOld);
            expected.push_back(f);
        }
        for (const char *p : c.pipes) {
            ASSERT_EQ(::mkfifo(Native(at(p)).constData(), 0600), 0);
            expected.push_back(p);
        }
        // A file the save creates is expected once, unless the case already made it.
        if (c.written && std::find(expected.begin(), expected.end(), c.written) == expected.end())
            expected.push_back(c.written);
        std::sort(expected.begin(), expected.end());

        EXPECT_EQ(WriteFileAtomically(at(c.saveTo), kNew), c.written != nullptr);
        if (c.written) {
            EXPECT_EQ(Contents(at(c.written)), kNew);
        }
        for (const char *f : c.files) {
            if (!c.written || std::string(f) != c.written) {
                EXPECT_EQ(Contents(at(f)), kOld) << f;
            }
        }
        for (const auto &[name, text] : c.links) {
            // readlink does not end its result with a NUL. The zeroed buffer and the size - 1 keep
            // one for EXPECT_STREQ.
            char back[PATH_MAX] = {};
            EXPECT_GT(::readlink(Native(at(name)).constData(), back, sizeof back - 1), 0)
                << name << " is no longer a link";
            EXPECT_STREQ(back, text);
        }
        for (const char *p : c.pipes)
            EXPECT_TRUE(S_ISFIFO(Stat(at(p)).st_mode)) << p;
        // Only the folders, links, files and pipes the case made, and the written file, may
        // remain.
        EXPECT_EQ(Entries(dir.path()), expected);
    }
}

// Every name the file system allows can be saved, and saved again over itself; a longer one
// is refused and leaves nothing.
TEST(AtomicSaveNames, EveryNameTheFileSystemAllowsCanBeSaved)
{
    // A name of exactly bytes bytes, ending in .wqz.
    const auto name = [](std::size_t bytes) { return std::string(bytes - 4, 'n') + ".wqz"; };
    std::string umlauts;
    for (int i = 0; i < 125; ++i)
        umlauts += "\xC3\xA4"; // 250 bytes of two-byte characters
    struct Case {
        const char *what;
        std::string name;
        bool saved;
    };
    // NAME_MAX is the byte limit for one name, so 255 bytes is the longest name allowed and 256 is
    // refused. The two-byte case is 254 bytes but 129 characters, within the same byte limit.
    const std::array<Case, 6> cases = {{
        {"a name of 246 bytes", name(246), true},
        {"a name of 247 bytes", name(247), true},
        {"a name of 250 bytes", name(250), true},
        {"a name of 255 bytes, the longest", name(NAME_MAX), true},
        {"a name of 254 bytes in two-byte characters", umlauts + ".wqz", true},
        {"a name of 256 bytes", name(NAME_MAX + 1), false},
    }};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath(QString::fromUtf8(c.name));
        // The first save creates the file and the second replaces it, so a name must work both
        // when the file is missing and when it is already there.
        for (const std::string &bytes : {kOld, kNew}) {
            EXPECT_EQ(WriteFileAtomically(file, bytes), c.saved);
            EXPECT_EQ(Contents(file), c.saved ? bytes : "<missing>");
        }
        // A refused name leaves the folder empty.
        EXPECT_EQ(Entries(dir.path()),
                  c.saved ? std::vector<std::string>{c.name} : std::vector<std::string>{});
    }
}

} // namespace
} // namespace linoveta
