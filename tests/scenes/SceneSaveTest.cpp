// Saving the wall as a scene: which processor call keeps it, what follows a save, and what the
// scene files hold afterwards.
#include "SceneDeviceFixture.h"

#include "app/OperatorNotice.h"
#include "platform/Files.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// Drives the transfer object's save calls against a simulated processor and, in one test, a
// simulated platform. SaveSceneToDevice is judged by the processor call sent, the follow-up saves
// recorded in m_context.vecCalls and the log. The wall, group and output channel saves are judged
// by reading the scene files back. Processor type, device version, current group and platform mode
// in m_context decide which path a save takes, so tests set them before each call.
class sceneSave : public SceneDeviceTest {};

using Calls = std::vector<std::pair<std::string, int>>;

}  // namespace

TEST_F(sceneSave, TheProcessorCallFollowsTypeGroupSupportAndId)
{
    const struct {
        int type;
        unsigned date;  // 0: no group scenes
        int id;
        const char* call;  // null: nothing sent
    } cases[] = {
        {4, 0x130501, 3, "HT_SaveSceneByScrGroupID"},
        {2, 0x130501, 3, "HT_SaveSceneByScrGroupID"},
        {4, 0, 3, "HT_SaveScene"},
        {5, 0x130501, 3, "HT_SaveScene"},
        {1, 0x130501, 3, "HT_SaveScene"},
        {4, 0x130501, 41, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " date " << c.date << " id " << c.id);
        m_context.nProcessorType = c.type;
        m_context.nPanel = 0;
        m_context.store.SetDeviceVersion(0, c.date);
        m_context.vecCalls.clear();
        // A value no save would give, so an untouched output can be told from one set to 0 or to
        // the id.
        int out = -7;
        ASSERT_EQ(m_transfer.SaveSceneToDevice(c.id, QStringLiteral("s"), &out, 1), 1);
        EXPECT_EQ(out, -7) << "only the platform gives an id";
        EXPECT_EQ(Sent(), c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});

        // The follow-up saves are listed in the order they must happen. The matrix save depends on
        // a processor call having been sent; cards and layout are saved in each of these cases.
        // For id 41 on type 4 this leaves audio 41, cards 40 and layout 41.
        Calls expected;
        if (c.call)
            expected.emplace_back("matrix save", c.id);
        if (c.type == 2 || c.type == 4 || c.type == 5)
            expected.emplace_back("audio save", c.id);
        // Cards count scenes from 0, so id 3 is saved as 2.
        expected.emplace_back("cards save", c.id - 1);
        expected.emplace_back("layout save", c.id);
        EXPECT_EQ(m_context.vecCalls, expected);
    }
    // The group save kept the current group under index 2; the save by index every group.
    m_context.nProcessorType = 4;
    m_context.store.SetDeviceVersion(0, 0x130501);
    m_context.nPanel = 1;
    // Id 9 is index 8 in the simulator. With group 1 current, only that group's windows may appear
    // there, and group 0 stays absent.
    ASSERT_EQ(m_transfer.SaveSceneToDevice(9, QStringLiteral("s"), nullptr, 1), 1);
    EXPECT_EQ(m_sim.Scene(8, 1).value(QStringLiteral("windows")).toArray(), m_sim.Windows(1));
    EXPECT_FALSE(m_sim.Scene(8, 0).value(QStringLiteral("present")).toBool());
    EXPECT_TRUE(m_sim.Scene(2, 0).value(QStringLiteral("present")).toBool());
}

TEST_F(sceneSave, ASaveIsLoggedWithItsIdAndARefusedOneDoesNothingFurther)
{
    m_context.nProcessorType = 4;
    ASSERT_EQ(m_transfer.SaveSceneToDevice(3, QStringLiteral("s"), nullptr, 1), 1);
    EXPECT_TRUE(Logs().contains(QStringLiteral("保存场景ID=3"))) << Logs().toStdString();

    m_context.vecCalls.clear();
    m_context.bDecoderUseI2C = true;
    // Id 42 still succeeds but sends no processor call, so the matrix save drops out too, and I2C
    // removes the cards save.
    ASSERT_EQ(m_transfer.SaveSceneToDevice(42, QStringLiteral("s"), nullptr, 1), 1);
    EXPECT_EQ(m_context.vecCalls, (Calls{{"audio save", 42}, {"layout save", 42}})) << "no card commands over I2C";

    m_context.vecCalls.clear();
    // Taken before the refusal, to show that a refused save adds no log line.
    const QString before = Logs();
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_SaveSceneByScrGroupID")));
    EXPECT_EQ(m_transfer.SaveSceneToDevice(5, QStringLiteral("s"), nullptr, 1), 0);
    EXPECT_TRUE(m_context.vecCalls.empty());
    EXPECT_EQ(Logs(), before);
    EXPECT_EQ(m_transfer.SaveSceneToDevice(0, QStringLiteral("s"), nullptr, 1), 0) << "no scene 0";
    // Ids 0 and 321 are turned down with 0, unlike 41 and 42 above, which succeed without a
    // processor call.
    EXPECT_EQ(m_transfer.SaveSceneToDevice(321, QStringLiteral("s"), nullptr, 1), 0);
}

TEST_F(sceneSave, OnThePlatformTheSceneGetsItsIdAndARefusalStoresNothing)
{
    ClientSDK::client_init();
    testsupport::SimProcess platform;
    // The platform runs as a simulator of its own, apart from the processor's m_sim, so the test
    // can show which of the two was reached.
    ASSERT_TRUE(platform.Start(testsupport::SimScenario(QStringLiteral("platform-basic.json"))));
    m_context.bUpperPlatform = true;
    m_context.nSdkHandle = ClientSDK::client_login("127.0.0.1", platform.Port(), "op", "secret");
    ASSERT_GE(m_context.nSdkHandle, 0);
    // Has to match the device id that the lambda below looks for in the platform's state.
    m_context.strProcessorId = "P-001";

    int out = 0;
    ASSERT_EQ(m_transfer.SaveSceneToDevice(4, QStringLiteral("早班"), &out, 1), 1);
    EXPECT_EQ(out, 4);
    // The same id is saved again, this time with 0 as the last argument. The scene is replaced,
    // not added: one scene remains, under the new name.
    ASSERT_EQ(m_transfer.SaveSceneToDevice(4, QStringLiteral("晚班"), &out, 0), 1);
    // Only the layout is saved after a platform save; matrix, audio and cards are left out.
    EXPECT_EQ(m_context.vecCalls, (Calls{{"layout save", 4}, {"layout save", 4}}));
    // Asks the simulator afresh at each call, so it shows the state after the latest save. An
    // empty array comes back when the device is not found.
    const auto scenes = [&] {
        for (const QJsonValue& d : platform.Platform().value(QStringLiteral("devices")).toArray())
            if (d.toObject().value(QStringLiteral("id")).toString() == QStringLiteral("P-001"))
                return d.toObject().value(QStringLiteral("walls")).toArray()[0].toObject().value(QStringLiteral("scenes")).toArray();
        return QJsonArray();
    };
    ASSERT_EQ(scenes().size(), 1);
    EXPECT_EQ(scenes()[0].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("晚班"));

    m_context.vecCalls.clear();
    ASSERT_TRUE(platform.Command(QStringLiteral("platform answer client_save_scene 403")));
    // Reset because the earlier saves left 4 here, which would hide whether the refused save wrote
    // an id.
    out = 0;
    EXPECT_EQ(m_transfer.SaveSceneToDevice(6, QStringLiteral("x"), &out, 1), 0);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(m_context.vecSdkResults.back(), ClientSDK::CLIENT_NO_RIGHT);
    EXPECT_TRUE(m_context.vecCalls.empty());
    EXPECT_EQ(scenes().size(), 1);
    EXPECT_TRUE(Sent().empty()) << "nothing reaches the processor in upper-platform mode";
    // In platform mode the wall save returns 1 without writing anything: scene 6 does not become
    // valid in the client's store. A local wall save returns 0, as the next test shows.
    EXPECT_EQ(m_transfer.SaveWallScene(0, 6, QStringLiteral("x"), 4), 1);
    EXPECT_FALSE(m_context.store.IsGroupValid(6, 0));
    ClientSDK::client_uninit();
}

TEST_F(sceneSave, WallAndGroupScenesKeepTheWindowsWithTheirRectangles)
{
    m_context.nProcessorType = 4;
    // The values are nearly all different, so two swapped header fields would show up in the
    // comparison below.
    m_context.panels[0] = tagPanelConfig{3, 2, 4, 6, 1920, 1080, 0, 60, 7};
    m_context.panels[2].nCols = 1;
    tagWallWindow a = WallWindow(5, 1, CRect{0, 0, 1919, 1079}, {0, 1920, 0, 1080});
    // The screens the window covers, as opposed to its pixel rectangle. The wall scene ignores
    // them, while the group scene stores them as x0, y0, x1, y1.
    a.unitSpan[0] = 0, a.unitSpan[1] = 1, a.unitSpan[2] = 2, a.unitSpan[3] = 1;
    a.nCutMode = 3;
    a.nKind = 14;
    a.bLocked = 1;
    // Only the third cell gets a camera; the first one is later expected to read -1, the mark of a
    // cell without one.
    a.nCellCamera[2] = 77;
    a.nSignalId = 9;
    a.nCameraParam = 11;
    a.nCameraId = 12;
    m_context.windows[0] = {a, WallWindow(6, 3, CRect{100, 200, 300, 400})};
    m_context.windows[2] = {WallWindow(400, 1, CRect{1, 2, 3, 4})};

    // Without group scenes every group is saved, each window with its wall rectangle twice.
    m_context.store.SetDeviceVersion(0, 0);
    ASSERT_EQ(m_transfer.SaveWallScene(0, 7, QStringLiteral("wall"), 4), 0);
    for (int g = 0; g < 4; ++g)
        EXPECT_TRUE(m_context.store.IsGroupValid(7, g)) << g;
    tagSceneGroup header;
    // The number is an input here: GetSceneGroup uses it to find the scene and then fills in the
    // rest of the header.
    header.no = 7;
    std::vector<tagSceneWindow> windows;
    ASSERT_TRUE(m_context.store.GetSceneGroup(0, &header, &windows));
    EXPECT_EQ((std::vector<int>{header.columncount, header.rowcount, header.HGapPixsel, header.VGapPixsel,
                                header.HResolute, header.VResolute, header.Refresh, header.OutputType}),
              (std::vector<int>{3, 2, 4, 6, 1920, 1080, 60, 7}));
    EXPECT_EQ(header.name, QStringLiteral("wall"));
    ASSERT_EQ(windows.size(), 2u);
    const tagSceneWindow& w = windows[0];
    EXPECT_EQ((std::vector<int>{w.nPos, w.signalsource, w.sub_signal, w.mediatype, w.LockStatus,
                                w.Platform_CameraName[2], w.Platform_CameraName[0]}),
              (std::vector<int>{5, 1, 3, 14, 1, 77, -1}));
    EXPECT_EQ((std::vector<int>{w.RealDataLeft, w.RealDataTop, w.RealDataRight, w.RealDataBottom}),
              (std::vector<int>{0, 0, 1919, 1079}));
    // In a wall scene these repeat the pixel rectangle. The group scene further down holds 0, 1,
    // 2, 1 in the same fields.
    EXPECT_EQ((std::vector<int>{w.x0, w.y0, w.x1, w.y1}), (std::vector<int>{0, 0, 1919, 1079}));
    EXPECT_EQ((std::vector<int>{w.src_hstart, w.src_hsize, w.src_vstart, w.src_vsize}),
              (std::vector<int>{0, 1920, 0, 1080}));
    EXPECT_EQ((std::vector<int>{w.MixInputChannelID, w.GroupID, w.CameraID}), (std::vector<int>{0, 0, 0}))
        << "the wall scene leaves them 0";

    // A group scene keeps the screens the window covers, the mix input and the camera values,
    // and the group's output timing.
    m_context.store.SetDeviceVersion(0, 0x130501);
    ASSERT_EQ(m_transfer.SaveGroupScene(0, 8, QStringLiteral("group"), 4), 1);
    EXPECT_FALSE(m_context.store.IsGroupValid(8, 2));
    // Cleared so that nothing read from scene 7 can pass for a value of scene 8.
    header = tagSceneGroup();
    header.no = 8;
    ASSERT_TRUE(m_context.store.GetSceneGroup(0, &header, &windows));
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ((std::vector<int>{windows[0].x0, windows[0].y0, windows[0].x1, windows[0].y1}),
              (std::vector<int>{0, 1, 2, 1}));
    // The pixel rectangle is kept in the RealData fields even though x0 to y1 now hold screens.
    EXPECT_EQ(windows[0].RealDataRight, 1919);
    EXPECT_EQ((std::vector<int>{windows[0].MixInputChannelID, windows[0].GroupID, windows[0].CameraID}),
              (std::vector<int>{9, 11, 12}));
    EXPECT_TRUE(platform::GetPrivateProfileString(QStringLiteral("background"), QStringLiteral("RawResolution0"),
                                                  QString(), m_context.store.ScenePath(8))
                    .startsWith(QStringLiteral("<sset,0,")));

    // With group scenes, the wall save keeps the given group only.
    ASSERT_EQ(m_transfer.SaveWallScene(2, 9, QStringLiteral("one"), 4), 0);
    EXPECT_TRUE(m_context.store.IsGroupValid(9, 2));
    EXPECT_FALSE(m_context.store.IsGroupValid(9, 0));
}

TEST_F(sceneSave, AnOutputChannelSceneReplacesItsFileWholeOrNotAtAll)
{
    // Fills every crosspoint with input and output alike and 2 as the last value. The first one is
    // then changed to 3, 1, 1, so that its fields can be told apart in the file.
    for (int k = 0; k < COutputChannelModel::kCrosspoints; ++k)
        m_context.routes.push_back(tagCrosspoint{k + 1, k + 1, 2});
    m_context.routes[0] = tagCrosspoint{3, 1, 1};
    const QString path = m_context.store.ScenePath(12);
    ASSERT_EQ(m_transfer.SaveOutputChannelScene(12, QStringLiteral("早"), 3), 1);
    // The "-" default makes a missing key differ from one stored with an empty value.
    const auto value = [&](const char* section, const QString& key) {
        return platform::GetPrivateProfileString(QLatin1String(section), key, QStringLiteral("-"), path);
    };
    EXPECT_EQ(value("Setting", QStringLiteral("no")), QStringLiteral("12"));
    EXPECT_EQ(value("Setting", QStringLiteral("name")), QStringLiteral("早"));
    EXPECT_EQ(value("Setting", QStringLiteral("ControlType")), QStringLiteral("3"));
    // The crosspoint's second field is the key, and the first and third form the value: 3, 1, 1
    // becomes 1=3,1.
    EXPECT_EQ(value("SceneInfo", QStringLiteral("1")), QStringLiteral("3,1"));
    EXPECT_EQ(value("SceneInfo", QStringLiteral("144")), QStringLiteral("144,2"));
    EXPECT_EQ(platform::GetPrivateProfileKeyNames(QStringLiteral("SceneInfo"), path).size(), 144);
    // The intermediate file must be gone after a successful save, and after a failed one as well.
    EXPECT_FALSE(QFile::exists(m_folder.File(QStringLiteral("Layouts/12.Layouts.ini"))));

    // A write that fails half-way keeps the old scene as it was, and is told so.
    const QByteArray old = platform::ReadFileBytes(path);
    // Together with the new name this makes the new content differ from the old, so equal bytes
    // below prove that the old file was kept.
    m_context.routes[0] = tagCrosspoint{5, 1, 0};
    std::vector<tagOperatorNotice> told;
    // Collects only the notices of failures. The previous handler is kept to be put back, since
    // the handler is shared by the whole program.
    const OperatorNoticeHandler previous = SetOperatorNoticeHandler([&](const tagOperatorNotice& notice, bool succeeded) {
        if (!succeeded)
            told.push_back(notice);
    });
    // Returning false makes the write fail, here only for targets ending in .scd, the scene file
    // itself.
    platform::SetAtomicWriteHookForTests(
        [&](const QString&, const QString& target) { return !target.endsWith(QStringLiteral(".scd")); });
    EXPECT_EQ(m_transfer.SaveOutputChannelScene(12, QStringLiteral("晚"), 3), 0);
    // Removed straight after the failing save, as the last save of the test has to get through.
    platform::SetAtomicWriteHookForTests(nullptr);
    // Lets queued notices arrive while the collecting handler is still set; they would otherwise
    // miss it.
    QCoreApplication::processEvents();
    SetOperatorNoticeHandler(previous);
    EXPECT_EQ(platform::ReadFileBytes(path), old);
    EXPECT_FALSE(QFile::exists(m_folder.File(QStringLiteral("Layouts/12.Layouts.ini"))));
    ASSERT_EQ(told.size(), 1u) << "the failed write is told";
    EXPECT_EQ(told[0].failure, DeviceFailure::StoreNotWrittenPutBack);
    // Written again, the next save is kept and nothing more is told.
    EXPECT_EQ(m_transfer.SaveOutputChannelScene(12, QStringLiteral("晚"), 3), 1);
    // With the hook gone the same save goes through, so the failed attempt left nothing behind
    // that blocks a retry.
    EXPECT_EQ(platform::GetPrivateProfileString(QStringLiteral("Setting"), QStringLiteral("name"), QString(), path),
              QStringLiteral("晚"));
}
