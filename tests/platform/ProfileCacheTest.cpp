/*
 * Checks that values the profile reader keeps in memory follow the file on the disk, whoever
 * changes it. The tests read first, so that there is something to remember, then change the disk
 * through this layer or behind its back and read again. Several set file times by hand, because a
 * file or folder left alone for long may be checked less often than a fresh one. The last test
 * reads and writes one file from several threads.
 */
#include "platform/Files.h"
#include "platform/Profile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <utime.h>

using testsupport::TempFolder;

namespace {

TEST(profile_cache, ChangesOnDiskAreSeen)
{
    struct Case {
        const char* name;
        std::function<void(const TempFolder&)> change;
        int expected;
    };
    const Case cases[] = {
        // Same size, same file, same time (a change within one tick of a coarse file clock):
        // only the content tells.
        {"rewritten in place within one tick", [](const TempFolder& f) {
             const QByteArray path = QFile::encodeName(f.File("f.ini"));
             struct stat before;
             ::stat(path.constData(), &before);
             f.Write("f.ini", "[s]\nk=2\n");
             // Puts back the times from before the write, to the nanosecond. Both texts are 8
             // bytes long, so neither size nor modification time gives the change away.
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ::utimensat(AT_FDCWD, path.constData(), times, 0);
         }, 2},
        {"replaced by an older file", [](const TempFolder& f) {
             f.Write("other.ini", "[s]\nk=3\n");
             const QByteArray other = QFile::encodeName(f.File("other.ini"));
             // A rename keeps the file's own time, so the new file is older than the one it
             // replaces. Looking only for a later time would miss it.
             utimbuf old{1000000000, 1000000000};
             ::utime(other.constData(), &old);
             ::rename(other.constData(), QFile::encodeName(f.File("f.ini")).constData());
         }, 3},
        {"removed", [](const TempFolder& f) { QFile::remove(f.File("f.ini")); }, -1},
        {"grown", [](const TempFolder& f) { f.Write("f.ini", "[s]\nk=44\n"); }, 44},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        ASSERT_TRUE(folder.Write("f.ini", "[s]\nk=1\n"));
        const QString path = folder.File("f.ini");
        // Without this read nothing would be remembered, and the read after the change would prove
        // nothing.
        ASSERT_EQ(1, platform::GetPrivateProfileInt("s", "k", -1, path)) << c.name;
        c.change(folder);
        EXPECT_EQ(c.expected, platform::GetPrivateProfileInt("s", "k", -1, path)) << c.name;
    }
}

TEST(profile_cache, ALongUntouchedFileIsStillWatched)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Write("old.ini", "[s]\nk=1\n"));
    const QString path = folder.File("old.ini");
    // An old time makes the file count as long untouched, the state in which a new look at the
    // disk may be put off for a moment.
    utimbuf old{1000000000, 1000000000};
    ASSERT_EQ(0, ::utime(QFile::encodeName(path).constData(), &old));
    ASSERT_EQ(1, platform::GetPrivateProfileInt("s", "k", -1, path));

    // Written through this layer (here under another spelling of its path): seen at once.
    ASSERT_TRUE(platform::WriteFileAtomic(folder.Path() + "\\old.ini", "[s]\nk=2\n"));
    // The write used a backslash and this read a slash, so both spellings must lead to the same
    // remembered file.
    EXPECT_EQ(2, platform::GetPrivateProfileInt("s", "k", -1, path));

    // Written by another program: seen at the latest after the short recheck interval.
    ASSERT_TRUE(folder.Write("old.ini", "[s]\nk=3\n"));
    // Makes the file look long untouched again, so a recent time cannot reveal the change.
    ASSERT_EQ(0, ::utime(QFile::encodeName(path).constData(), &old));
    // Has to be longer than the recheck interval; a read made at once could still give 2.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(3, platform::GetPrivateProfileInt("s", "k", -1, path));
}

// A file found missing in a folder nobody touched for long is not looked for again on every
// read; it is seen as soon as it appears there, by any spelling or program.
TEST(profile_cache, AFileAppearingInAQuietFolderIsSeen)
{
    struct Case {
        const char* name;
        const char* written;
    };
    const Case cases[] = {{"as written", "quiet/late.ini"}, {"under another case", "quiet/LATE.INI"}};
    for (const Case& c : cases) {
        TempFolder folder;
        ASSERT_TRUE(QDir(folder.Path()).mkdir("quiet"));
        utimbuf old{1000000000, 1000000000};
        // Set last, since making or removing an entry renews a folder's time. The later arrival of
        // late.ini does just that, which is how a quiet folder shows a change.
        ASSERT_EQ(0, ::utime(QFile::encodeName(folder.File("quiet")).constData(), &old));
        const QString path = folder.File("quiet/late.ini");
        // The first read finds the file missing; the next ones may be answered from memory, which
        // is the state under test.
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(-1, platform::GetPrivateProfileInt("s", "k", -1, path)) << c.name;
        ASSERT_TRUE(folder.Write(c.written, "[s]\nk=7\n"));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(7, platform::GetPrivateProfileInt("s", "k", -1, path)) << c.name;
    }
}

TEST(profile_cache, AFileAppearingUnderAnotherCaseIsFound)
{
    TempFolder folder;
    const QString asWritten = folder.File("config/setting.ini");
    // Neither config nor setting.ini exists yet. If this result were kept for good, the file that
    // appears as Config/Setting.ini would stay hidden.
    EXPECT_EQ(-1, platform::GetPrivateProfileInt("s", "k", -1, asWritten));
    ASSERT_TRUE(folder.Write("Config/Setting.ini", "[s]\nk=5\n"));
    EXPECT_EQ(5, platform::GetPrivateProfileInt("s", "k", -1, asWritten));
}

TEST(profile_cache, ThreadsShareOneFileSafely)
{
    TempFolder folder;
    const QString path = folder.File("shared.ini");
    ASSERT_TRUE(platform::WritePrivateProfileString("s", "k0", "0", path));
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            while (!stop) {
                // A key is either missing or holds its own number, never a torn value.
                for (int i = 0; i < 50; ++i) {
                    // The default is i as well, so a key not yet written also gives i. Only a
                    // wrong number, such as part of a value or that of another key, counts as bad.
                    const int v = platform::GetPrivateProfileInt("s", QStringLiteral("k%1").arg(i), i, path);
                    if (v != i)
                        ++bad;
                }
            }
        });
    }
    std::thread writer([&] {
        for (int i = 0; i < 50; ++i) {
            // Destroyed at the end of each turn, so a batch spans one write and the readers can
            // meet many states of the file.
            platform::ProfileBatch batch(path);
            platform::WritePrivateProfileString("s", QStringLiteral("k%1").arg(i), QString::number(i), path);
        }
    });
    // The writer is joined first, so that the readers run for as long as it writes. All threads
    // use locals of this test by reference and must end before it returns.
    writer.join();
    stop = true;
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(0, bad.load());
    // Forgets what is in memory, so the count comes from the disk: k0 to k49 make 50 keys, with k0
    // written twice but present once.
    platform::DropProfileCache();
    EXPECT_EQ(50, platform::GetPrivateProfileKeyNames("s", path).size());
}

}  // namespace
