// The scene store's bookkeeping: free ids, the neighbouring scene and the group's range, the
// processor's scene values, the current scenes and the removal of every file.
#include "platform/Profile.h"
#include "scenes/SceneStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Each test works on its own temporary folder, with the store pointed at Layouts inside it, so ids
// start out free and scenes saved by one test cannot reach another.
class sceneStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_store.SetFolder(m_folder.Path() + "Layouts\\");
        ASSERT_TRUE(QDir().mkpath(m_folder.File(QStringLiteral("Layouts"))));
    }
    // Profile values are cached outside the store, so they are dropped here, before the folder
    // goes away with the fixture's members.
    void TearDown() override { platform::DropProfileCache(); }

    // Stores the scene for one group with no windows. A failed ASSERT in here ends only this
    // helper, and the calling test runs on.
    void Save(int id, int group)
    {
        tagSceneGroup h;
        h.no = id;
        ASSERT_EQ(m_store.SaveSceneGroup(4, group, h, {}), 1);
    }

    testsupport::TempFolder m_folder;
    CSceneStore m_store;
};

}  // namespace

TEST_F(sceneStore, FreeIdsAreTheSmallestTheGroupDoesNotHold)
{
    EXPECT_EQ(m_store.FindFreeId(0), 1);
    for (int id : {1, 2, 4})
        Save(id, 0);
    Save(3, 1);
    // Ids are counted per group: group 0 holds 1, 2 and 4, so 3 is free for it although group 1
    // has a scene 3.
    EXPECT_EQ(m_store.FindFreeId(0), 3);
    EXPECT_EQ(m_store.FindFreeId(1), 1);
    m_store.RemoveGroup(2, 0);
    EXPECT_EQ(m_store.FindFreeId(0), 2) << "a removed group frees its id";
    // The default of -1 would show a missing key, so 0 means that the scene's file is still there
    // and marks group 0 as not held.
    EXPECT_EQ(platform::GetPrivateProfileInt("Setting", "valid_0", -1, m_store.ScenePath(2)), 0);
    for (int id = 1; id <= CSceneStore::kMaxSceneId; ++id)
        Save(id, 2);
    // Ids begin at 1, which leaves 0 to say that the group has no free id.
    EXPECT_EQ(m_store.FindFreeId(2), 0);
}

TEST_F(sceneStore, TheProcessorsVersionGivesItsSceneCountAndGroupScenes)
{
    // The first two rows straddle the date limit: 0x130430 gives no group scenes, 0x130501 does.
    // The flag does not follow the date, since the last three rows share group scenes but differ
    // in it.
    const struct {
        unsigned version, date;
        int count, groupScenes, flag;
    } cases[] = {
        {0x0310, 0x130430, 320, 0, 1},
        {0x0410, 0x130501, 184, 1, 1},
        {0x0400, 0x130501, 23, 1, 0},
        {0x0300, 0x200101, 40, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        m_store.SetDeviceVersion(c.version, c.date);
        EXPECT_EQ(m_store.GetDeviceSceneCount(), c.count);
        EXPECT_EQ(m_store.IsGroupSceneSupported(), c.groupScenes);
        EXPECT_EQ(m_store.GetFirmwareFlag(), c.flag);
    }
}

TEST_F(sceneStore, TheNeighbouringSceneWrapsAtTheGroupsEndsAndStopsAtAnotherGroupsScene)
{
    int first = -1, last = -1;
    // For an empty group the call returns 0 and leaves the range inverted, 256 to 1, so a loop
    // from first to last would not run.
    EXPECT_EQ(m_store.GetGroupSceneRange(0, &first, &last), 0);
    EXPECT_EQ(first, 256);
    EXPECT_EQ(last, 1);

    for (int id : {3, 5, 9, 200})
        Save(id, 0);
    Save(7, 1);  // between 5 and 9, held by group 1 only
    ASSERT_EQ(m_store.GetGroupSceneRange(0, &first, &last), 1);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 9) << "the largest id up to 128";
    // Group 2 holds nothing, yet the result is 1: first looks at the group's own scenes, last at
    // every stored scene up to 128. A result of 1 therefore does not promise that first is below
    // last.
    ASSERT_EQ(m_store.GetGroupSceneRange(2, &first, &last), 1);
    EXPECT_EQ(first, 256);
    EXPECT_EQ(last, 9) << "whatever its groups";

    const struct {
        int current;
        int next;
        int result, id;
    } steps[] = {
        {3, 1, 1, 5},
        {9, 1, 1, 3},    // 200 lies above the range's last: back to the first
        {200, 1, 1, 3},  // the largest id wraps to the first
        {5, 1, 0, -9},   // 7 lies between and is not group 0's
        {3, 0, 1, 9},    // nothing before 3: the range's last
        {9, 0, 0, -9},   // 7 again
        {200, 0, 1, 9},
        {4, 1, 0, -9},   // the current scene is not a scene of the group
        {-1, 1, 0, -9},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.current << (s.next ? " next" : " previous"));
        // The store accepts any current id, even 4 or -1, which no group holds; the step is what
        // refuses them.
        ASSERT_EQ(m_store.SetCurrentScene(0, s.current), 1);
        // The marker -9 shows that a refused step leaves the caller's id unwritten.
        int id = -9;
        EXPECT_EQ(m_store.GetAdjacentScene(0, &id, s.next), s.result);
        EXPECT_EQ(id, s.result ? s.id : -9);
    }
}

TEST_F(sceneStore, CurrentScenesAreKeptAndEveryFileCanBeDeleted)
{
    m_store.DeleteAllFiles();
    ASSERT_EQ(m_store.SetCurrentScene(2, 14), 1);
    Save(14, 2);
    Save(15, 3);
    ASSERT_TRUE(QFile::exists(m_folder.File(QStringLiteral("Layouts/current.txt"))));
    // Groups count from 0 in the code and from 1 in the key, so group 2 is written as panel_3.
    EXPECT_EQ(platform::GetPrivateProfileString("setting", "panel_3", "", m_folder.File("Layouts/current.txt")), "14");

    // A second store has nothing in memory, so what it answers after LoadAll must come from the
    // files.
    CSceneStore reread;
    reread.SetFolder(m_store.GetFolder());
    reread.LoadAll();
    int id = 0;
    EXPECT_EQ(reread.GetCurrentScene(2, &id), 1);
    EXPECT_EQ(id, 14);
    EXPECT_EQ(reread.GetCurrentScene(0, &id), 0);
    // Without a current scene the id is overwritten with -1, so the 14 read before does not
    // linger.
    EXPECT_EQ(id, -1);
    EXPECT_EQ(reread.HasGroupScene(0, 3, 15), 1);
    EXPECT_EQ(reread.HasGroupScene(0, 2, 15), 0);

    ASSERT_TRUE(m_folder.Write(QStringLiteral("Layouts/keep.txt"), "x"));
    reread.DeleteAllFiles();
    EXPECT_EQ(QDir(m_folder.File(QStringLiteral("Layouts"))).entryList(QDir::Files), QStringList{"keep.txt"});
    // Deleting the files also empties the store's memory; no reload is needed.
    EXPECT_EQ(reread.IsGroupValid(14, 2), 0);

    // An empty folder: current.txt still goes.
    ASSERT_EQ(reread.SetCurrentScene(0, 1), 1);
    reread.DeleteAllFiles();
    EXPECT_FALSE(QFile::exists(m_folder.File(QStringLiteral("Layouts/current.txt"))));
}

TEST_F(sceneStore, NamesAndHotKeysAreWrittenForEveryScene)
{
    Save(1, 0);
    Save(1, 3);
    Save(2, 1);
    m_store.RenameScene(1, 3, QStringLiteral("夜间"));
    m_store.RenameScene(1, 1, QStringLiteral("not held"));
    EXPECT_EQ(m_store.SetSceneHotkey(2, 0x731), 1);
    EXPECT_EQ(m_store.SetSceneHotkey(3, 1), 0);
    m_store.SetNameAndHotkey();
    EXPECT_EQ(platform::GetPrivateProfileString("Setting", "name_3", "", m_store.ScenePath(1)), "夜间");
    // The default "?" would come back for a missing key. The empty answer shows that name_1 is
    // written without a name, because renaming a group the scene does not hold changes nothing.
    EXPECT_EQ(platform::GetPrivateProfileString("Setting", "name_1", "?", m_store.ScenePath(1)), "");
    EXPECT_EQ(platform::GetPrivateProfileInt("Setting", "Hotkey", 0, m_store.ScenePath(2)), 0x731);
}
