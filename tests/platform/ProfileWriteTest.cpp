/*
 * Changes INI files and checks which bytes a write leaves alone, when the file is replaced and
 * what remains when that fails. Tables compare the whole file byte for byte after a single write.
 * Other tests watch the replacement itself, through the inode or through a process-wide hook that
 * can count it or refuse it. Batches hold changes in memory, where reads already see them, until
 * the outermost one ends and the file is written once.
 */
#include "platform/Files.h"
#include "platform/Profile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using testsupport::TempFolder;

namespace {

// A replacement by rename puts another file under the path, so the inode changes even when the
// bytes are equal. 0 stands for a path that cannot be examined.
ino_t InodeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Counts the rewrites that reach the rename; removed at the end of the test.
class RewriteCounter {
public:
    // The hook refers to this object, so the destructor has to take it out again. Returning true
    // lets the replacement go ahead.
    RewriteCounter()
    {
        platform::SetAtomicWriteHookForTests([this](const QString&, const QString&) {
            ++m_count;
            return true;
        });
    }
    ~RewriteCounter() { platform::SetAtomicWriteHookForTests(nullptr); }
    int Count() const { return m_count; }

private:
    std::atomic<int> m_count{0};
};

const char kCrlfFile[] =
    "; settings of the wall\r\n"
    "[First]\r\n"
    "a=1\r\n"
    "; about b\r\n"
    "b = 2 \r\n"
    "\r\n"
    "; the second section\r\n"
    "[Second]\r\n"
    "c=3\r\n";

TEST(profile_write, ChangesKeepEveryOtherLineInPlace)
{
    struct Case {
        const char* name;
        const char* section;  // nullptr: a null text
        const char* key;
        const char* value;
        const char* expected;
    };
    // Replacing B gives b=20: the file's spelling of the key stays and the blanks around the sign
    // go. A new key goes before the blank line that ends its section. Deleting First takes
    // everything up to the next header, the comment above [Second] included. Each line-break
    // character in a value turns into one blank, so \r\n leaves two.
    const Case cases[] = {
        {"replace in place", "first", "B", "20",
         "; settings of the wall\r\n[First]\r\na=1\r\n; about b\r\nb=20\r\n\r\n; the second section\r\n[Second]\r\nc=3\r\n"},
        {"new key at the end of its section", "First", "new", "x",
         "; settings of the wall\r\n[First]\r\na=1\r\n; about b\r\nb = 2 \r\nnew=x\r\n\r\n; the second section\r\n[Second]\r\nc=3\r\n"},
        {"new key in the last section", "Second", "d", "4",
         "; settings of the wall\r\n[First]\r\na=1\r\n; about b\r\nb = 2 \r\n\r\n; the second section\r\n[Second]\r\nc=3\r\nd=4\r\n"},
        {"new section at the end", "Third", "e", "5",
         "; settings of the wall\r\n[First]\r\na=1\r\n; about b\r\nb = 2 \r\n\r\n; the second section\r\n[Second]\r\nc=3\r\n[Third]\r\ne=5\r\n"},
        {"null value deletes the key", "First", "a", nullptr,
         "; settings of the wall\r\n[First]\r\n; about b\r\nb = 2 \r\n\r\n; the second section\r\n[Second]\r\nc=3\r\n"},
        {"null key deletes the section", "FIRST", nullptr, nullptr,
         "; settings of the wall\r\n[Second]\r\nc=3\r\n"},
        {"empty value is a value", "Second", "c", "",
         "; settings of the wall\r\n[First]\r\na=1\r\n; about b\r\nb = 2 \r\n\r\n; the second section\r\n[Second]\r\nc=\r\n"},
        {"line breaks cannot add lines", "Second", "c", "1\r\n[First]\nb=hijacked",
         "; settings of the wall\r\n[First]\r\na=1\r\n; about b\r\nb = 2 \r\n\r\n; the second section\r\n[Second]\r\nc=1  [First] b=hijacked\r\n"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        ASSERT_TRUE(folder.Write("f.ini", kCrlfFile));
        // Null and empty differ here: a null value deletes the key, an empty one is stored as c=.
        // An empty literal gives a QString that is empty but not null, so the two stay apart.
        EXPECT_TRUE(platform::WritePrivateProfileString(QString::fromUtf8(c.section), c.key ? QString::fromUtf8(c.key) : QString(),
                                                        c.value ? QString::fromUtf8(c.value) : QString(), folder.File("f.ini")))
            << c.name;
        EXPECT_EQ(QByteArray(c.expected), folder.Read("f.ini")) << c.name;
    }
}

TEST(profile_write, LineEndsOfTheFileAreKept)
{
    struct Case {
        const char* name;
        const char* before;
        const char* after;
    };
    // A last line without a line end is completed first: a=1 gets its \r\n before k=v follows. In
    // the mixed file the new line ends in \n, although the line before it ends in \r\n.
    const Case cases[] = {
        {"line feeds only", "[s]\na=1\n\n[t]\nx=1\n", "[s]\na=1\nk=v\n\n[t]\nx=1\n"},
        {"no line end at the end", "[s]\r\na=1", "[s]\r\na=1\r\nk=v\r\n"},
        {"mixed ends kept line by line", "[s]\na=1\r\n[t]\n", "[s]\na=1\r\nk=v\n[t]\n"},
        {"an empty file gets Windows line ends", "", "[s]\r\nk=v\r\n"},
        {"a section without keys", "[s]\r\n\r\n[t]\r\n", "[s]\r\nk=v\r\n\r\n[t]\r\n"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        ASSERT_TRUE(folder.Write("f.ini", c.before));
        EXPECT_TRUE(platform::WritePrivateProfileString("s", "k", "v", folder.File("f.ini"))) << c.name;
        EXPECT_EQ(QByteArray(c.after), folder.Read("f.ini")) << c.name;
    }
}

TEST(profile_write, CreatesTheFileAndItsFolders)
{
    TempFolder folder;
    const QString path = folder.File("Controllers/1/Config/new.ini");
    EXPECT_TRUE(platform::WritePrivateProfileString("Panel1", "1", "0,-1,-1,-1,-1,0", path));
    EXPECT_TRUE(platform::WritePrivateProfileString("Panel1", "2", "x", path));
    EXPECT_EQ(QByteArray("[Panel1]\r\n1=0,-1,-1,-1,-1,0\r\n2=x\r\n"), folder.Read("Controllers/1/Config/new.ini"));
    EXPECT_EQ(QStringLiteral("x"), platform::GetPrivateProfileString("panel1", "2", QString(), path));
    // Deleting what does not exist creates nothing.
    EXPECT_TRUE(platform::WritePrivateProfileString("none", QString(), QString(), folder.File("other.ini")));
    EXPECT_FALSE(QFile::exists(folder.File("other.ini")));
}

TEST(profile_write, AnUnchangedValueDoesNotRewriteTheFile)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Write("f.ini", kCrlfFile));
    const QString path = folder.File("f.ini");
    const ino_t before = InodeOf(path);
    EXPECT_TRUE(platform::WritePrivateProfileString("First", "a", "1", path));
    EXPECT_TRUE(platform::WritePrivateProfileString("Missing", "a", QString(), path));
    // Equal contents alone would not reveal a rewrite with the same bytes; the inode does.
    EXPECT_EQ(before, InodeOf(path));
    EXPECT_EQ(QByteArray(kCrlfFile), folder.Read("f.ini"));
}

TEST(profile_write, ABatchWritesOnceWhenItsLastScopeEnds)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Write("f.ini", kCrlfFile));
    const QString path = folder.File("f.ini");
    // Declared before the batch, so that it still counts when the outer scope ends and writes.
    RewriteCounter rewrites;
    {
        platform::ProfileBatch outer(path);
        {
            platform::ProfileBatch inner(path);
            for (int i = 1; i <= 300; ++i)
                ASSERT_TRUE(platform::WritePrivateProfileString("Panel1", QString::number(i), QString::number(i * 2), path));
            // The commit of an inner batch succeeds without writing, because the outer batch still
            // holds the changes back.
            EXPECT_TRUE(inner.Commit());
        }
        // Held back, yet visible to every reader.
        EXPECT_EQ(QByteArray(kCrlfFile), folder.Read("f.ini"));
        EXPECT_EQ(600, platform::GetPrivateProfileInt("panel1", "300", 0, path));
        QString walked;
        platform::WalkPrivateProfile(
            path, [](const QString& section) { return section == "panel1"; },
            [&](const QString& key, const QString& value) { walked += key == "300" ? value : QString(); });
        EXPECT_EQ("600", walked);
        EXPECT_TRUE(platform::WritePrivateProfileString("First", "a", QString(), path));
        EXPECT_EQ(0, rewrites.Count());
    }
    // The 300 new keys and the deletion of a reach the disk in one replacement, made as the outer
    // batch is destroyed. Dropping the cache next makes the reads go to the file.
    EXPECT_EQ(1, rewrites.Count());
    platform::DropProfileCache();
    EXPECT_EQ(600, platform::GetPrivateProfileInt("Panel1", "300", 0, path));
    EXPECT_EQ(-1, platform::GetPrivateProfileInt("First", "a", -1, path));
    EXPECT_TRUE(folder.Read("f.ini").startsWith("; settings of the wall\r\n[First]\r\n; about b\r\n"));

    // A walk holds the file as it was when it started: a write to it meanwhile goes to a copy.
    QStringList keys;
    platform::WalkPrivateProfile(
        path, [](const QString& section) { return section == "panel1"; },
        [&](const QString& key, const QString&) {
            // keys is empty only in the first call, so the write happens once, with the walk under
            // way. The walk still ends after the 300 old keys, and the read behind it finds the
            // new one.
            if (keys.isEmpty())
                EXPECT_TRUE(platform::WritePrivateProfileString("Panel1", "added", "1", path));
            keys.append(key);
        });
    EXPECT_EQ(300, keys.size());
    EXPECT_EQ(1, platform::GetPrivateProfileInt("Panel1", "added", 0, path));
}

TEST(profile_write, AFailedWriteLeavesTheOldFileAndIsNotSeenByReaders)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Write("f.ini", kCrlfFile));
    const QString path = folder.File("f.ini");
    platform::SetAtomicWriteHookForTests([](const QString&, const QString&) { return false; });
    EXPECT_FALSE(platform::WritePrivateProfileString("First", "a", "changed", path));
    {
        platform::ProfileBatch batch(path);
        // Inside a batch the change succeeds in memory, so the refused replacement shows only at
        // Commit. The held change is dropped as well: b reads as 2 again after the batch.
        EXPECT_TRUE(platform::WritePrivateProfileString("First", "b", "changed", path));
        EXPECT_FALSE(batch.Commit());
    }
    platform::SetAtomicWriteHookForTests(nullptr);
    EXPECT_EQ(QByteArray(kCrlfFile), folder.Read("f.ini"));
    EXPECT_EQ(1, platform::GetPrivateProfileInt("First", "a", -1, path));
    EXPECT_EQ(2, platform::GetPrivateProfileInt("First", "b", -1, path));
}

TEST(profile_write, AFileThatCannotBeReadIsNeverRewritten)
{
    TempFolder folder;
    {
        QFile huge(folder.File("huge.ini"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        huge.write("[s]\r\nk=1\r\n");
        ASSERT_TRUE(huge.resize(65 * 1024 * 1024));
    }
    // The file is larger than a read accepts. A write that took it for empty would leave nothing
    // but the new key, so it has to fail and leave size and contents alone.
    EXPECT_FALSE(platform::WritePrivateProfileString("s", "k", "2", folder.File("huge.ini")));
    EXPECT_EQ(65 * 1024 * 1024, QFileInfo(folder.File("huge.ini")).size());
    EXPECT_TRUE(folder.Read("huge.ini").startsWith("[s]\r\nk=1\r\n"));
}

}  // namespace
