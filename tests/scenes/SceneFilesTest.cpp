// The scene files of a controller: what one group's save writes and keeps, what the loader reads
// back with its defaults, and what damaged or foreign files give.
#include "app/MixMatrixStore.h"
#include "platform/Profile.h"
#include "scenes/SceneStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks the scene files as text and as data. SaveSceneGroup writes one group of a scene, with the
// group number as part of its key and section names, and LoadAll reads a folder back. Keys and
// Value look at the file itself, while Reload goes through a second store, so that its result
// comes from the file and not from the memory of the store that saved. WriteFile puts damaged or
// foreign bytes in place for the loader. The profile cache lies between files and stores and has
// to be dropped whenever a file changes behind it.
class sceneFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_store.SetFolder(m_folder.Path() + "Controllers\\1\\Layouts\\");
        ASSERT_TRUE(QDir().mkpath(m_folder.File(QStringLiteral("Controllers/1/Layouts"))));
    }
    void TearDown() override { platform::DropProfileCache(); }

    QString File(int id) const { return m_folder.File(QStringLiteral("Controllers/1/Layouts/%1.Layouts.scd").arg(id)); }
    void WriteFile(int id, const QByteArray& bytes)
    {
        ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/1/Layouts/%1.Layouts.scd").arg(id), bytes));
        // The bytes went to disk without passing through the profile functions, so a cached copy
        // of the file would be out of date.
        platform::DropProfileCache();
    }
    QStringList Keys(int id, const QString& section) const { return platform::GetPrivateProfileKeyNames(section, File(id)); }
    QString Value(int id, const QString& section, const QString& key) const
    {
        // The default tells a missing key from one with an empty value.
        return platform::GetPrivateProfileString(section, key, QStringLiteral("<none>"), File(id));
    }

    static tagSceneGroup Header(int id, const QString& name)
    {
        // The valid flag is not set here, yet the saved file is expected to hold valid for the
        // group as 1. Refresh is given a value to show that it is written but not loaded.
        tagSceneGroup h;
        h.no = id;
        h.name = name;
        h.rowcount = 2;
        h.columncount = 3;
        h.VGapPixsel = -4;
        h.HResolute = 1920;
        h.VResolute = 1080;
        h.Refresh = 60;
        h.OutputType = 2;
        return h;
    }
    static tagSceneWindow Window(int pos)
    {
        tagSceneWindow w;
        // Several values depend on the position, so swapped windows would be noticed. Camera slot
        // 1 is the only one filled; the others keep their default, which reads back as -1.
        w.nPos = pos;
        w.signalsource = 10 + pos;
        w.RealDataLeft = pos;
        w.RealDataRight = 300 + pos;
        w.RealDataTop = 0;
        w.RealDataBottom = 200;
        w.x1 = 3;
        w.Platform_CameraName[1] = 77;
        w.GroupID = 5;
        return w;
    }
    // The scene read back by a store of its own from the files.
    std::vector<tagSceneWindow> Reload(int id, int group, tagSceneGroup* header = nullptr)
    {
        platform::DropProfileCache();
        CSceneStore store;
        store.SetFolder(m_store.GetFolder());
        store.LoadAll();
        tagSceneGroup h;
        h.no = id;
        std::vector<tagSceneWindow> windows;
        EXPECT_EQ(store.GetSceneGroup(group, &h, &windows), 1);
        if (header)
            *header = h;
        return windows;
    }

    testsupport::TempFolder m_folder;
    CSceneStore m_store;
};

bool SameWindow(const tagSceneWindow& a, const tagSceneWindow& b)
{
    // Compares the whole structure, so a field lost in saving or loading shows even if no test
    // names it.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

TEST_F(sceneFiles, AGroupSaveWritesItsKeysInOrderAndKeepsTheOtherGroups)
{
    const std::vector<tagSceneWindow> two{Window(0), Window(1)};
    ASSERT_EQ(m_store.SaveSceneGroup(4, 2, Header(7, QStringLiteral("早班")), two), 1);
    EXPECT_EQ(Keys(7, QStringLiteral("Setting")),
              (QStringList{"no_2", "valid_2", "name_2", "ControlType"}));
    EXPECT_EQ(Keys(7, QStringLiteral("background")),
              (QStringList{"rowcount2", "columncount2", "VGapPixsel2", "HGapPixsel2", "VResolute2", "HResolute2",
                           "OutputType2", "Refresh2"}));
    // The section name is the group, then wind, then the window's index: 2wind0 is the first
    // window of group 2.
    EXPECT_EQ(Keys(7, QStringLiteral("2wind0")),
              (QStringList{"nPos", "signalsource", "sub_signal", "mediatype", "RealDataLeft", "RealDataRight",
                           "RealDataTop", "RealDataBottom", "src_hstart", "src_hsize", "src_vstart", "src_vsize", "x0",
                           "x1", "y0", "y1", "LockStatus", "Platform_CameraName1", "GroupID", "CameraID"}))
        << "cameras only above 0, no mixed-matrix keys for type 4";

    // Saving group 0 goes into the same file. Group 2 must keep its flag, its two windows and its
    // own name, as names are held per group.
    ASSERT_EQ(m_store.SaveSceneGroup(4, 0, Header(7, QStringLiteral("late")), {Window(3)}), 1);
    EXPECT_EQ(Value(7, QStringLiteral("Setting"), QStringLiteral("valid_2")), "1");
    EXPECT_EQ(Value(7, QStringLiteral("Setting"), QStringLiteral("valid_0")), "1");
    EXPECT_EQ(Value(7, QStringLiteral("windows"), QStringLiteral("count2")), "2");
    EXPECT_EQ(Value(7, QStringLiteral("windows"), QStringLiteral("count0")), "1");

    tagSceneGroup header;
    const std::vector<tagSceneWindow> back = Reload(7, 2, &header);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_TRUE(SameWindow(back[0], two[0]));
    EXPECT_TRUE(SameWindow(back[1], two[1]));
    EXPECT_EQ(back[0].Platform_CameraName[3], -1);
    EXPECT_EQ(header.name, "早班");
    EXPECT_EQ(header.columncount, 3);
    EXPECT_EQ(header.VGapPixsel, -4);
    EXPECT_EQ(header.HResolute, 1920);
    EXPECT_EQ(header.Refresh, 0) << "written, not read";
    EXPECT_EQ(Reload(7, 0).size(), 1u);
}

TEST_F(sceneFiles, ACameraOfZeroIsNotWrittenAndReadsBackAsNone)
{
    tagSceneWindow w = Window(0);
    // Slot 3 is the edge case: 0 counts as no camera, is left out of the file and comes back as
    // the default -1.
    w.Platform_CameraName[3] = 0;
    w.Platform_CameraName[4] = 12;
    ASSERT_EQ(m_store.SaveSceneGroup(2, 1, Header(3, "a"), {w}), 1);
    EXPECT_EQ(Value(3, QStringLiteral("1wind0"), QStringLiteral("Platform_CameraName3")), "<none>");
    EXPECT_EQ(Value(3, QStringLiteral("1wind0"), QStringLiteral("Platform_CameraName4")), "12");
    const std::vector<tagSceneWindow> back = Reload(3, 1);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].Platform_CameraName[3], -1);
    EXPECT_EQ(back[0].Platform_CameraName[4], 12);
}

TEST_F(sceneFiles, AShortenedListLeavesItsOldSectionsAndReloadsShort)
{
    std::vector<tagSceneWindow> five;
    for (int i = 0; i < 5; ++i)
        five.push_back(Window(i));
    ASSERT_EQ(m_store.SaveSceneGroup(4, 0, Header(9, "n"), five), 1);
    // The second save lowers the count from 5 to 3 without removing sections. The loader goes by
    // the count, so 0wind3 and 0wind4 remain in the file but are not read.
    five.resize(3);
    ASSERT_EQ(m_store.SaveSceneGroup(4, 0, Header(9, "n"), five), 1);
    EXPECT_EQ(Value(9, QStringLiteral("0wind4"), QStringLiteral("nPos")), "4") << "stale sections stay";
    EXPECT_EQ(Reload(9, 0).size(), 3u);
}

TEST_F(sceneFiles, MixedMatrixWindowsNameTheirOutputsResolutionAndChannels)
{
    CMixMatrixStore& mix = CMixMatrixStore::GetInstance();
    tagPhyOutput known;
    known.res.nChannel = 4;
    known.res.nRefreshRate = 50;
    // The output store is a single shared instance; it is cleared before and after, so that only
    // output 4 is known during the save and nothing is left for other tests.
    mix.ClearPhyOutputs(1);
    ASSERT_EQ(mix.AddPhyOutput(1, &known), 1);
    tagSceneWindow a = Window(0), b = Window(1);
    a.MixOutputChannelID = 4;
    a.MixInputChannelID = 9;
    a.ResolutionH = 1920;
    a.ResolutionV = 1080;
    b.MixOutputChannelID = 8;
    b.ResolutionH = 1280;
    b.ResolutionV = 720;
    ASSERT_EQ(m_store.SaveSceneGroup(5, 0, Header(2, "m"), {a, b}), 1);
    mix.ClearPhyOutputs(1);
    // Skips the 19 keys that come before CameraID, including the one for the filled camera slot,
    // and so shows the four that type 5 adds at the end.
    EXPECT_EQ(Keys(2, QStringLiteral("0wind0")).mid(19),
              (QStringList{"CameraID", "outputType", "Resolution", "MixOutputChannelID", "MixInputChannelID"}));
    // The refresh rate is not taken from the window but looked up by output channel: output 4 is
    // known with 50, while output 8 is unknown and gets 30.
    EXPECT_EQ(Value(2, QStringLiteral("0wind0"), QStringLiteral("Resolution")), "1920*1080@50");
    EXPECT_EQ(Value(2, QStringLiteral("0wind1"), QStringLiteral("Resolution")), "1280*720@30")
        << "an output the store does not know";
    EXPECT_EQ(Value(2, QStringLiteral("0wind1"), QStringLiteral("outputType")), "0");
    const std::vector<tagSceneWindow> back = Reload(2, 0);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_TRUE(SameWindow(back[0], a));
    EXPECT_TRUE(SameWindow(back[1], b));
}

TEST_F(sceneFiles, ValidityTheDefaultsAndDamagedValuesAsTheLoaderReadsThem)
{
    // Group 0 has an id and a count but no valid flag. Group 1 has an overlong name and claims
    // three windows with sections for only two. Its values are damaged on purpose: abc reads as 0,
    // 12px as 12, and 1920*x gives no resolution at all. Repeated keys and sections differ only in
    // case, and the first one wins, so nPos is 4 and neither 9 nor 5.
    WriteFile(4, "[Setting]\r\nno_0=4\r\nno_1=4\r\nvalid_1=1\r\nname_1=" + QByteArray(200, 'x') + "\r\n"
                 "[windows]\r\ncount1=3\r\ncount0=1\r\n"
                 "[1wind0]\r\nnPos=abc\r\nRealDataLeft=12px\r\nResolution=1920*x\r\nMixOutputChannelID=3\r\n"
                 "[1Wind1]\r\nRESOLUTION=800*600\r\nnPos=4\r\nNPOS=9\r\n[1wind1]\r\nnPos=5\r\n");
    // A file of the output-channel processors: no group of it is held.
    WriteFile(5, "[Setting]\r\nno=5\r\nname=oc\r\nControlType=1\r\n[SceneInfo]\r\n1=1,2,3\r\n");
    // The length is passed explicitly because the data starts with a zero byte, which would end an
    // ordinary string at once.
    WriteFile(6, QByteArray("\x00\x01\xff\xfe[Setting\x00valid_0=1", 20));
    platform::DropProfileCache();
    m_store.LoadAll();

    EXPECT_EQ(m_store.IsGroupValid(4, 0), 0) << "no_0 without valid_0";
    EXPECT_EQ(m_store.IsGroupValid(4, 1), 1);
    tagSceneGroup h;
    h.no = 4;
    std::vector<tagSceneWindow> windows;
    ASSERT_EQ(m_store.GetSceneGroup(1, &h, &windows), 1);
    EXPECT_EQ(h.name.size(), CSceneStore::kNameChars - 1);
    EXPECT_EQ(h.rowcount, 0);
    EXPECT_EQ(h.HResolute, 0);
    ASSERT_EQ(windows.size(), 3u) << "a count above the sections present gives default windows";
    EXPECT_EQ(windows[0].nPos, 0);
    EXPECT_EQ(windows[0].RealDataLeft, 12);
    EXPECT_EQ(windows[0].ResolutionH, 0);
    EXPECT_EQ(windows[0].MixOutputChannelID, 3);
    EXPECT_EQ(windows[1].ResolutionH, 800);
    EXPECT_EQ(windows[1].ResolutionV, 600);
    EXPECT_EQ(windows[1].nPos, 4) << "names match in any case, and the first key and section of a name hold";
    const tagSceneWindow& d = windows[2];
    // The third window has no section and shows the loader's defaults: left and right 100, top and
    // bottom 200.
    EXPECT_EQ((std::vector<int>{d.RealDataLeft, d.RealDataRight, d.RealDataTop, d.RealDataBottom}),
              (std::vector<int>{100, 100, 200, 200}));
    EXPECT_EQ(d.Platform_CameraName[0], -1);
    std::vector<tagSceneGroup> headers;
    EXPECT_EQ(m_store.GetGroupHeaders(0, headers), 0) << "windows read for group 0 do not make it held";

    for (int id : {5, 6})
        for (int g = 0; g < 4; ++g)
            EXPECT_EQ(m_store.IsGroupValid(id, g), 0) << id << " " << g;
}

TEST_F(sceneFiles, ANameWithLineBreaksAddsNoKeys)
{
    ASSERT_EQ(m_store.SaveSceneGroup(4, 0, Header(8, "a"), {}), 1);
    // Written as it stands, this name would add lines to the file: one marking group 1 as valid
    // and one setting a window count of 9. The key list, the count and the reload each show that
    // it does not.
    m_store.RenameScene(8, 0, QStringLiteral("x\r\nvalid_1=1\n[windows]\rcount0=9"));
    EXPECT_EQ(Keys(8, QStringLiteral("Setting")), (QStringList{"no_0", "valid_0", "name_0", "ControlType"}));
    EXPECT_EQ(Value(8, QStringLiteral("windows"), QStringLiteral("count0")), "0");
    m_store.LoadAll();
    EXPECT_EQ(m_store.IsGroupValid(8, 1), 0);
}

TEST_F(sceneFiles, IdsAndGroupsOutsideTheirRangesAreRefusedAndTouchNoFile)
{
    // Each pair has one bad value: 0, 321 or -1 as the id, or 4 or -1 as the group.
    const struct {
        int id, group;
    } refused[] = {{0, 0}, {321, 0}, {-1, 1}, {1, 4}, {1, -1}};
    for (const auto& r : refused) {
        EXPECT_EQ(m_store.SaveSceneGroup(4, r.group, Header(r.id, "x"), {Window(0)}), 0) << r.id << " " << r.group;
        m_store.RemoveGroup(r.id, r.group);
        m_store.RenameScene(r.id, r.group, "y");
        EXPECT_EQ(m_store.SaveBackground(0, 4, r.group, r.id), 0);
        EXPECT_EQ(m_store.ReplayBackground(0, r.group, r.id), 0);
    }
    // An empty folder shows that the refusals come before any write, since even a refused save
    // could otherwise leave a new file.
    EXPECT_TRUE(QDir(m_folder.File(QStringLiteral("Controllers/1/Layouts"))).isEmpty());
}
