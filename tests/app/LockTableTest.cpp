// The lock table of wall windows and its file: which keys are read back, what a save leaves of
// earlier locks, and that every change reaches the file at once.
#include "app/LockWinTable.h"
#include "app/TessalyApp.h"
#include "platform/Profile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<int, int>>;

// Asks for index 0, 1, 2 and so on until GetAt returns false, so an empty group gives an empty
// list. The pairs keep the table's own order, which makes each comparison a check of the order
// too.
Pairs PairsOf(const CLockWinTable& table, int group)
{
    Pairs pairs;
    LockPair pair;
    for (int n = 0; table.GetAt(ScreenGroup::Numbered(group), n, &pair); ++n)
        pairs.emplace_back(pair.nWindowKey, pair.nStatus);
    return pairs;
}

class locktable : public ::testing::Test {
protected:
    // The file lies below m_folder, which gtest builds anew with the fixture for each test, so no
    // lock file is carried over from another test.
    QString Path() const { return m_folder.File(QStringLiteral("Controllers/Config/LockWinStatus.ini")); }

    // A table read back from the file as it now stands.
    CLockWinTable Reloaded() const
    {
        // Without this, Load could be answered from contents kept in memory, and the test would
        // not see what stands on disk.
        platform::DropProfileCache();
        CLockWinTable table;
        table.Load(Path());
        return table;
    }

    testsupport::TempFolder m_folder;
};

}  // namespace

TEST_F(locktable, AWindowBeyondTheFirstOfItsGroupIsReadBackAndAnUnlockStaysUnlocked)
{
    CLockWinTable table;
    // 150 is set before 3 and is expected back first, so neither the save nor the load may sort
    // the pairs by key.
    table.SetStatus(ScreenGroup::Numbered(0), 150, 1);
    table.SetStatus(ScreenGroup::Numbered(0), 3, 1);
    ASSERT_TRUE(table.Save(Path()));
    EXPECT_EQ(PairsOf(Reloaded(), 0), (Pairs{{150, 1}, {3, 1}}));

    // Status 0 takes the pair out. A save that merely added lines would leave 150=1 in the file,
    // and the lock would return with the next load.
    table.SetStatus(ScreenGroup::Numbered(0), 150, 0);
    ASSERT_TRUE(table.Save(Path()));
    EXPECT_EQ(PairsOf(Reloaded(), 0), (Pairs{{3, 1}}));
}

// Sections count from 1 and groups from 0: Panel_1 is group 0 and Panel_3 is group 2.
TEST_F(locktable, ASaveDropsEveryKeyTheFileHeldBeyondTheLockedOnes)
{
    // An older save may hold keys of every number, locked or not.
    ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/Config/LockWinStatus.ini"),
                               "[Panel_1]\r\n150=1\r\n7=0\r\n[Panel_3]\r\n599=1\r\n410=1\r\n"));
    CLockWinTable table;
    table.Load(Path());
    // Group 2 held 599 and 410 after the load. Clearing it in memory must also empty its section
    // in the saved file.
    table.ClearGroup(ScreenGroup::Numbered(2));
    table.SetStatus(ScreenGroup::Numbered(1), 205, 1);
    ASSERT_TRUE(table.Save(Path()));

    const CLockWinTable back = Reloaded();
    EXPECT_EQ(PairsOf(back, 0), (Pairs{{150, 1}}));
    EXPECT_EQ(PairsOf(back, 1), (Pairs{{205, 1}}));
    EXPECT_TRUE(PairsOf(back, 2).empty());
    // The key names are checked directly because a reload passes over a value of 0: PairsOf could
    // not tell whether 7=0 is still there.
    EXPECT_TRUE(platform::GetPrivateProfileKeyNames(QStringLiteral("Panel_1"), Path()).contains("150"));
    EXPECT_FALSE(platform::GetPrivateProfileKeyNames(QStringLiteral("Panel_1"), Path()).contains("7"));
}

TEST_F(locktable, OnlyTheValueOneOfANumberedKeyLocks)
{
    struct Case {
        const char* file;
        int group;
        Pairs locked;
    };
    // The value 2 locks nothing, and the key "locked" is passed over although its value is 1,
    // because it is no number.
    const Case cases[] = {
        {"[Panel_2]\r\n205=2\r\n", 1, {}},
        {"[Panel_2]\r\n205=1\r\n", 1, {{205, 1}}},
        {"[Panel_2]\r\n205=0\r\n206=1\r\n", 1, {{206, 1}}},
        {"[Panel_1]\r\nlocked=1\r\n12=1\r\n", 0, {{12, 1}}},
        {"[Panel_4]\r\n799=1\r\n", 3, {{799, 1}}},
        // A fifth panel is no group of the table.
        {"[Panel_5]\r\n800=1\r\n", 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/Config/LockWinStatus.ini"), c.file));
        const CLockWinTable table = Reloaded();
        EXPECT_EQ(PairsOf(table, c.group), c.locked);
        int total = 0;
        // The sum over the groups catches a lock that landed in a group other than the expected
        // one, which looking at c.group alone would miss.
        for (int g = 0; g < CLockWinTable::kGroups; ++g)
            total += table.GetCount(ScreenGroup::Numbered(g));
        EXPECT_EQ(total, static_cast<int>(c.locked.size()));
    }
}

TEST_F(locktable, AMissingFileLocksNothingAndPairsOutsideTheTableAreRefused)
{
    CLockWinTable table;
    // This lock is there to be lost: Load has to empty the table even when the file does not
    // exist, not just add to it.
    table.SetStatus(ScreenGroup::Numbered(0), 1, 1);
    table.Load(Path());
    EXPECT_EQ(table.GetCount(ScreenGroup::Numbered(0)), 0);

    table.SetStatus(ScreenGroup::Numbered(0), 5, 1);
    // Groups 4 and -1 lie just outside the table's range at either end, and setting a status there
    // must change nothing.
    table.SetStatus(ScreenGroup::Numbered(4), 805, 1);
    table.SetStatus(ScreenGroup::Numbered(-1), 5, 1);
    // 77 is a marker: the three failing GetAt calls must leave the pair as it was. Index 1 fails
    // because key 5 is the group's sole entry.
    LockPair pair{77, 77};
    EXPECT_FALSE(table.GetAt(ScreenGroup::Numbered(0), -1, &pair));
    EXPECT_FALSE(table.GetAt(ScreenGroup::Numbered(0), 1, &pair));
    EXPECT_FALSE(table.GetAt(ScreenGroup::Numbered(4), 0, &pair));
    EXPECT_EQ(pair.nWindowKey, 77);
    EXPECT_EQ(table.GetCount(ScreenGroup::Numbered(4)), 0);
    EXPECT_TRUE(table.GetAt(ScreenGroup::Numbered(0), 0, &pair));
    EXPECT_EQ(pair.nWindowKey, 5);
}

TEST_F(locktable, EveryChangeIsSavedAtOnceOnceTheTableHasItsFile)
{
    // Makes the scratch folder the program folder, so that LoadLockWinStatus reads the same file
    // that Path() names. It has to stand before that call.
    testsupport::ScopedAppDir appDir(m_folder.Path());
    ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/Config/LockWinStatus.ini"), "[Panel_1]\r\n150=1\r\n"));
    platform::DropProfileCache();
    CLockWinTable& table = theApp.m_LockWinTable;
    theApp.LoadLockWinStatus();
    EXPECT_EQ(PairsOf(table, 0), (Pairs{{150, 1}}));

    // Save is not called in this test. Reloaded reads the disk, so the change must have been
    // written by SetStatus itself, and further down by Remove and ClearGroup.
    table.SetStatus(ScreenGroup::Numbered(1), 201, 1);
    EXPECT_EQ(PairsOf(Reloaded(), 1), (Pairs{{201, 1}}));
    table.Remove(ScreenGroup::Numbered(0), 150);
    EXPECT_TRUE(PairsOf(Reloaded(), 0).empty());
    table.SetStatus(ScreenGroup::Numbered(1), 202, 1);
    table.ClearGroup(ScreenGroup::Numbered(1));
    EXPECT_TRUE(PairsOf(Reloaded(), 1).empty());

    // Without a file nothing is written.
    table.SetStorePath(QString());
    table.SetStatus(ScreenGroup::Numbered(2), 400, 1);
    EXPECT_TRUE(PairsOf(Reloaded(), 2).empty());
    // The table belongs to theApp and outlives this test. It is emptied after the path was taken
    // away, so this writes nothing.
    table.Clear();
}
