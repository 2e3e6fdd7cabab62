/*
 * Checks that a save through the platform layer is all or nothing: the new text is completed in a
 * hidden temporary beside the target, which then takes the target's place by a rename. Each test
 * works in its own TempFolder and judges the outcome on the disk, by bytes, mode, owner, inode or
 * leftover temporaries. One hook lets a test stop a save before its rename, another lets it answer
 * for the folder flush that follows. Hooks stay installed until they are replaced, so a test that
 * sets one also takes it out again.
 */
#include "platform/Files.h"
#include "platform/Profile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using testsupport::TempFolder;

namespace {

struct stat StatOf(const QString& path)
{
    // Zeroed first because the result of stat is not looked at: a path that does not exist gives
    // mode 0 and inode 0.
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

QStringList Temporaries(const TempFolder& folder)
{
    // QDir leaves out names that start with a dot unless Hidden is asked for. The pattern covers
    // the temporaries of every target in the folder, not of one file.
    return QDir(folder.Path()).entryList({".*.tmp-*"}, QDir::Files | QDir::Hidden);
}

// Makes a folder refuse new entries: by its mode for an ordinary user, by the immutable flag for
// root (whom modes do not stop). Undone at the end of the scope.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& dir) : m_dir(QFile::encodeName(dir))
    {
        if (::geteuid() != 0) {
            // 0555 still allows listing and opening, so the files inside stay readable while
            // creating, renaming and deleting entries fails.
            m_ok = ::chmod(m_dir.constData(), 0555) == 0;
            return;
        }
        const int fd = ::open(m_dir.constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        // Each step runs only if the one before it succeeded. The flags are read first and written
        // back as a whole, so that adding the immutable bit keeps the others. A file system
        // without such flags leaves m_ok false.
        m_ok = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
        if (fd >= 0)
            ::close(fd);
    }
    ~ReadOnlyFolder()
    {
        if (::geteuid() != 0) {
            ::chmod(m_dir.constData(), 0755);
            return;
        }
        const int fd = ::open(m_dir.constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            // Even root cannot empty an immutable folder, so the bit has to be cleared before the
            // temporary tree can be deleted.
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0)
            ::close(fd);
    }
    // False means the folder may still take writes, so a test must skip instead of expecting
    // failures.
    bool Ok() const { return m_ok; }

private:
    QByteArray m_dir;
    bool m_ok = false;
};

TEST(atomic, AWriteStoppedBeforeTheRenameLeavesTheOldFile)
{
    TempFolder folder;
    const QByteArray old = "[s]\r\nk=old\r\n";
    ASSERT_TRUE(folder.Write("f.ini", old));
    const QString path = folder.File("f.ini");
    // Reading before the write lets the profile reader take in the old text. The same read after
    // the stopped write then shows that the unsaved value did not leak into memory.
    EXPECT_EQ(QStringLiteral("old"), platform::GetPrivateProfileString("s", "k", QString(), path));

    QString seenTemporary;
    platform::SetAtomicWriteHookForTests([&](const QString& temporary, const QString&) {
        seenTemporary = temporary;
        return false;  // the program "dies" here
    });
    EXPECT_FALSE(platform::WritePrivateProfileString("s", "k", "new", path));
    EXPECT_FALSE(platform::WriteFileAtomic(folder.File("g.xml"), "<new/>"));
    // The hook refers to a local of this test, so it must be gone before the test returns, and
    // before the writes below that have to succeed.
    platform::SetAtomicWriteHookForTests(nullptr);

    EXPECT_EQ(old, folder.Read("f.ini"));
    EXPECT_FALSE(QFile::exists(folder.File("g.xml")));
    EXPECT_EQ(QStringLiteral("old"), platform::GetPrivateProfileString("s", "k", QString(), path));
    // The complete new text waited in the temporary file beside the target.
    ASSERT_FALSE(seenTemporary.isEmpty());
    // The hook ran for both writes, so this is the temporary of g.xml; both targets share one
    // folder. It has to be the target's folder because a rename cannot cross file systems.
    EXPECT_EQ(QFileInfo(seenTemporary).absolutePath(), QFileInfo(path).absolutePath());
    EXPECT_EQ(2, Temporaries(folder).size());

    // The next write of each file clears what the stopped one left behind.
    EXPECT_TRUE(platform::WritePrivateProfileString("s", "k", "new", path));
    EXPECT_TRUE(platform::WriteFileAtomic(folder.File("g.xml"), "<new/>"));
    EXPECT_EQ(QByteArray("[s]\r\nk=new\r\n"), folder.Read("f.ini"));
    EXPECT_TRUE(Temporaries(folder).isEmpty());
}

TEST(atomic, TemporariesOfDeadProcessesGoThoseOfLiveOnesStay)
{
    TempFolder folder;
    // A child that has ended and been waited for leaves a process id that is no longer in use.
    // Without the wait it would remain as a zombie and still count as existing.
    const pid_t child = ::fork();
    // _exit skips the exit handlers and buffer flushes that the child inherited from the test
    // program.
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const QString dead = QStringLiteral(".f.xml.tmp-%1-abc").arg(child);
    const QString live = QStringLiteral(".f.xml.tmp-1-abc");  // process 1 is always there
    const QString otherFile = QStringLiteral(".g.xml.tmp-%1-abc").arg(child);
    for (const QString& name : {dead, live, otherFile})
        ASSERT_TRUE(folder.Write(name, "partial"));
    ASSERT_TRUE(platform::WriteFileAtomic(folder.File("f.xml"), "<ROOT/>"));
    EXPECT_FALSE(QFile::exists(folder.File(dead)));
    EXPECT_TRUE(QFile::exists(folder.File(live)));
    EXPECT_TRUE(QFile::exists(folder.File(otherFile)));  // only the written file's leftovers
}

// The save puts a new file in place, which would by default carry the writer's own user and a mode
// from the umask, so both have to be taken over from the old file.
TEST(atomic, ModeAndOwnerSurviveARewrite)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Write("f.ini", "[s]\r\nk=1\r\n"));
    const QString path = folder.File("f.ini");
    ASSERT_EQ(0, ::chmod(QFile::encodeName(path).constData(), 0640));
    const bool root = ::geteuid() == 0;
    // Giving a file to another user takes root. The ids need not belong to accounts, since chown
    // accepts plain numbers.
    if (root)
        ASSERT_EQ(0, ::chown(QFile::encodeName(path).constData(), 4321, 8765));
    const ino_t before = StatOf(path).st_ino;

    ASSERT_TRUE(platform::WritePrivateProfileString("s", "k", "2", path));
    const struct stat after = StatOf(path);
    EXPECT_NE(before, after.st_ino);  // replaced, not written over
    // The mask drops the file type bits: 0100640 for a regular file becomes 0640.
    EXPECT_EQ(0640u, after.st_mode & 07777);
    if (root) {
        EXPECT_EQ(4321u, after.st_uid);
        EXPECT_EQ(8765u, after.st_gid);
    }
}

// Owner-only access can be asked for in two ways: by registering the path before a profile write,
// or by an argument to a single save.
TEST(atomic, OwnerOnlyFilesAreWrittenForTheOwnerAlone)
{
    TempFolder folder;
    const QString secret = folder.File("TopPlant.ini");
    platform::RequireOwnerOnly(secret);
    ASSERT_TRUE(platform::WritePrivateProfileString("TOPPLANT", "Password", "x", secret));
    EXPECT_EQ(0600u, StatOf(secret).st_mode & 07777);

    // Starting from an existing 0644 file shows that the owner-only request outweighs keeping the
    // old mode.
    ASSERT_TRUE(folder.Write("users.xml", "<old/>"));
    ASSERT_EQ(0, ::chmod(QFile::encodeName(folder.File("users.xml")).constData(), 0644));
    ASSERT_TRUE(platform::WriteFileAtomic(folder.File("users.xml"), "<new/>", platform::FileAccess::OwnerOnly));
    EXPECT_EQ(0600u, StatOf(folder.File("users.xml")).st_mode & 07777);

    ASSERT_TRUE(platform::WriteFileAtomic(folder.File("plain.xml"), "<x/>"));
    // The umask can be read only by setting it, so it is set to 0 and put back at once. With 022
    // the expected mode is 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(0666u & ~mask, StatOf(folder.File("plain.xml")).st_mode & 07777);
}

// A rename onto the link itself would turn it into a plain file and leave the real one unchanged,
// so the save has to follow the link first.
TEST(atomic, ALinkIsWrittenThrough)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Write("real/f.ini", "[s]\nk=1\n"));
    ASSERT_EQ(0, ::symlink(QFile::encodeName(folder.File("real/f.ini")).constData(), QFile::encodeName(folder.File("link.ini")).constData()));
    ASSERT_TRUE(platform::WritePrivateProfileString("s", "k", "2", folder.File("link.ini")));
    EXPECT_TRUE(QFileInfo(folder.File("link.ini")).isSymLink());
    EXPECT_EQ(QByteArray("[s]\nk=2\n"), folder.Read("real/f.ini"));
}

TEST(atomic, AReadOnlyFolderOrFileFailsCleanly)
{
    TempFolder folder;
    const QByteArray old = "[s]\r\nk=1\r\n";
    ASSERT_TRUE(folder.Write("locked/f.ini", old));
    const QString path = folder.File("locked/f.ini");
    {
        // The inner block ends the lock before the files are checked and before the second half
        // needs a writable folder.
        ReadOnlyFolder locked(folder.File("locked"));
        if (!locked.Ok())
            GTEST_SKIP() << "this file system cannot make a folder read-only";
        // The file itself is writable here; the save fails because no temporary can be made or
        // renamed in the folder.
        EXPECT_FALSE(platform::WritePrivateProfileString("s", "k", "2", path));
        EXPECT_FALSE(platform::WritePrivateProfileString("s", "new", "2", folder.File("locked/other.ini")));
        EXPECT_FALSE(platform::WriteFileAtomic(path, "x"));
        EXPECT_FALSE(platform::LastFileError().isEmpty());
        EXPECT_EQ(1, platform::GetPrivateProfileInt("s", "k", -1, path));
        EXPECT_EQ(-1, platform::GetPrivateProfileInt("s", "new", -1, folder.File("locked/other.ini")));
    }
    EXPECT_EQ(old, folder.Read("locked/f.ini"));
    EXPECT_FALSE(QFile::exists(folder.File("locked/other.ini")));

    // A read-only file in a writable folder is refused as Windows refuses it (not for root, whom
    // the mode does not stop).
    if (::geteuid() != 0) {
        // A rename asks for write permission on the folder, not on the file it replaces, so the
        // save has to honour the file's own mode itself.
        ASSERT_EQ(0, ::chmod(QFile::encodeName(path).constData(), 0444));
        EXPECT_FALSE(platform::WritePrivateProfileString("s", "k", "2", path));
        EXPECT_EQ(old, folder.Read("locked/f.ini"));
    }
}

TEST(atomic, ReadFileBytesTellsAMissingFileFromAnEmptyOne)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Write("empty.xml", ""));
    // The flag has to change with every call, from true to false, true and false again, so no
    // check can pass on a value left from the call before.
    bool ok = true;
    EXPECT_TRUE(platform::ReadFileBytes(folder.File("missing.xml"), &ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(platform::ReadFileBytes(folder.File("empty.xml"), &ok).isEmpty());
    EXPECT_TRUE(ok);
    EXPECT_TRUE(platform::ReadFileBytes(folder.Path(), &ok).isEmpty());  // a folder is no file
    EXPECT_FALSE(ok);
}

}  // namespace

// A rename is a change to the folder, and it is sure to outlast a power loss only once the folder
// itself has been flushed.
TEST(durableSave, TheFolderIsFlushedAfterTheRename)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Write("f.xml", "<old/>"));
    QStringList flushed;
    QByteArray contentWhenFlushed;
    platform::SetFolderFlushHookForTests([&](const QString& dir, const QString& target) {
        flushed << dir;
        // Reading the target inside the hook proves the order: <old/> here would mean that the
        // flush came before the rename.
        contentWhenFlushed = folder.Read("f.xml");
        EXPECT_EQ(QFileInfo(target).fileName(), QStringLiteral("f.xml"));
        return true;
    });
    EXPECT_TRUE(platform::WriteFileAtomic(folder.File("f.xml"), "<new/>"));
    // A write that never reached its rename has nothing to flush.
    platform::SetAtomicWriteHookForTests([](const QString&, const QString&) { return false; });
    EXPECT_FALSE(platform::WriteFileAtomic(folder.File("f.xml"), "<lost/>"));
    platform::SetAtomicWriteHookForTests(nullptr);
    platform::SetFolderFlushHookForTests(nullptr);

    ASSERT_EQ(flushed.size(), 1);
    EXPECT_EQ(QDir(flushed[0]).canonicalPath(), QDir(folder.Path()).canonicalPath());
    EXPECT_EQ(contentWhenFlushed, QByteArray("<new/>")) << "the flush comes after the rename";
}

// By the time of the flush the new content is already in place, so a failure there gives one
// warning that names the file, not a failed save.
TEST(durableSave, AFolderThatCannotBeFlushedIsLoggedAndTheSaveStands)
{
    TempFolder folder;
    // Static because a message handler is a plain function pointer and its lambda cannot capture.
    // It is cleared in case the test is repeated in one process.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg)
            warnings << text;
    });
    platform::SetFolderFlushHookForTests([](const QString&, const QString&) { return false; });
    const bool saved = platform::WriteFileAtomic(folder.File("f.xml"), "<new/>");
    platform::SetFolderFlushHookForTests(nullptr);
    // Put back before the checks, since a failing ASSERT leaves the test at once.
    qInstallMessageHandler(previous);

    EXPECT_TRUE(saved);
    EXPECT_EQ(folder.Read("f.xml"), QByteArray("<new/>"));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("f.xml"))) << warnings[0].toStdString();
}
