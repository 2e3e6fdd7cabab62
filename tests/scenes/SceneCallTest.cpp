// Calling a scene: on the processor when it holds the id, else by replaying the stored windows,
// and what a call leaves behind (current scene, log, follow-ups).
#include "SceneDeviceFixture.h"

#include "platform/Files.h"

#include <algorithm>

namespace {

using Calls = std::vector<std::pair<std::string, int>>;

// Checks which way CallScene takes and what it leaves behind. A scene the processor holds is
// called there with one command; scene 41, stored by StorePcScene, is replayed from the file as
// timing, reset and then one command per window; with bUpperPlatform set the platform is asked
// instead. The tests compare three records: the commands sent, the windows the simulator then
// holds, and the context's record of follow-up calls and progress. Sent empties the command list
// as it reads it, so setup commands have to be drained before the call under test.
class sceneCall : public SceneDeviceTest {
protected:
    // Scene 41 (above the processor's 40) of group 0: three windows and group 1's wall timing
    // as the group's stored timing.
    void StorePcScene(int type)
    {
        m_context.nProcessorType = type;
        tagSceneGroup header;
        header.no = 41;
        header.valid = 1;
        std::vector<tagSceneWindow> windows(3);
        // Left, top, right, bottom in wall pixels. They differ from the screen cells set below, so
        // a replay that used the wrong rectangle for its type would show.
        const int rects[3][4] = {{0, 0, 1919, 1079}, {1920, 0, 3839, 1079}, {10, 20, 30, 40}};
        for (int i = 0; i < 3; ++i) {
            tagSceneWindow& w = windows[i];
            w.nPos = 20 + i;
            w.signalsource = 1;
            w.src_hsize = 1920;
            w.src_vsize = 1080;
            w.RealDataLeft = rects[i][0];
            w.RealDataTop = rects[i][1];
            w.RealDataRight = rects[i][2];
            w.RealDataBottom = rects[i][3];
            // The screens the window covers, which a simulated matrix (type 2) is sent.
            w.x0 = i;
            w.y0 = 0;
            w.x1 = i;
            w.y1 = 1;
            w.MixOutputChannelID = i + 1;
            w.MixInputChannelID = 5;
        }
        ASSERT_TRUE(m_context.store.SaveSceneGroup(type, 0, header, windows));
        ASSERT_TRUE(platform::WritePrivateProfileString(
            QStringLiteral("background"), QStringLiteral("RawResolution0"),
            QStringLiteral("<sset,0,806,1344,3,768,24,1024,136,6,60,1,0,0>"), m_context.store.ScenePath(41)));
        // The result is dropped on purpose: reading the list empties it, so the next Sent holds
        // only what the test itself causes.
        Sent();
    }

    int CurrentScene(int group) const
    {
        int id = 0;
        m_context.store.GetCurrentScene(group, &id);
        return id;
    }
};

}  // namespace

TEST_F(sceneCall, ADeviceSceneIsCalledByGroupOrByIndexAndLogged)
{
    // The processor counts scenes from 0 and the client from 1: index 2 here is the scene called
    // as 3 below, and the log names it by the processor's index, 2.
    ASSERT_NE(HT_SaveScene(m_link->Handle(), 2), 0);
    // The command depends on both type and version: types 4 and 2 call by group when the version
    // is 0x130501, while version 0 or type 5 falls back to the call by index.
    const struct {
        int type;
        unsigned date;
        const char* call;
    } cases[] = {
        {4, 0x130501, "HT_CallSceneByScrGroupID"},
        {2, 0x130501, "HT_CallSceneByScrGroupID"},
        {4, 0, "HT_CallScene"},
        {5, 0x130501, "HT_CallScene"},
    };
    Sent();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " date " << c.date);
        m_context.nProcessorType = c.type;
        m_context.store.SetDeviceVersion(0, c.date);
        m_context.vecCalls.clear();
        EXPECT_EQ(m_transfer.CallScene(0, 3), 1);
        EXPECT_EQ(Sent(), std::vector<std::string>{c.call});
        EXPECT_EQ(m_context.vecCalls, (Calls{{"matrix call", 3}, {"audio call", 3}}));
    }
    EXPECT_EQ(CurrentScene(0), 3);
    EXPECT_TRUE(Logs().contains(QStringLiteral("调取场景ID=2,成功"))) << Logs().toStdString();

    // A scene the processor lacks: logged as failed, the audio still follows, nothing else.
    m_context.vecCalls.clear();
    // With this flag the cards are called even though the processor refused the scene. They take
    // the index, 5, while the audio takes the client's id, 6; the matrix is left out, and the
    // current scene stays 3.
    m_context.bCallDecoderScene = true;
    EXPECT_EQ(m_transfer.CallScene(0, 6), 0);
    EXPECT_TRUE(Logs().contains(QStringLiteral("调取场景ID=5,失败")));
    EXPECT_EQ(CurrentScene(0), 3);
    EXPECT_EQ(m_context.vecCalls, (Calls{{"cards call", 5}, {"cards refresh", 0}, {"audio call", 6}}));

    m_context.bDecoderUseI2C = true;
    m_context.vecCalls.clear();
    EXPECT_EQ(m_transfer.CallScene(0, 3), 1);
    EXPECT_EQ(m_context.vecCalls, (Calls{{"matrix call", 3}, {"audio call", 3}})) << "no card commands over I2C";
}

TEST_F(sceneCall, APcSceneIsReplayedWindowByWindowWithTheRectangleOfItsType)
{
    // Type 4 opens windows at their pixel rectangle, type 2 at the screens they cover. Window 21
    // therefore opens at 1920,0,3839,1079 for type 4 but at 1,0,1,1 for type 2.
    const struct {
        int type;
        std::vector<std::vector<int>> windows;  // id, left, top, right, bottom
    } cases[] = {
        {4, {{20, 0, 0, 1919, 1079}, {21, 1920, 0, 3839, 1079}, {22, 10, 20, 30, 40}}},
        {2, {{20, 0, 0, 0, 1}, {21, 1, 0, 1, 1}, {22, 2, 0, 2, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        StorePcScene(c.type);
        m_context.vecProgress.clear();
        ASSERT_EQ(m_transfer.CallScene(0, 41), 1);
        EXPECT_EQ(Sent(), (std::vector<std::string>{"HT_SendRawData", "HT_ResetAllWindows", "HT_OpenWindow",
                                                    "HT_OpenWindow", "HT_OpenWindow"}));
        EXPECT_EQ(m_sim.RawData().value(0), QString::fromLatin1(
                                                 QByteArray("<sset,0,806,1344,3,768,24,1024,136,6,60,1,0,0>").toHex().toUpper()));
        EXPECT_EQ(SimWindows(0), c.windows);
        // Progress starts with the number of windows negated, -3, and then moves by 1 for each
        // window.
        EXPECT_EQ(m_context.vecProgress, (std::vector<int>{-3, 1, 1, 1}));
        EXPECT_EQ(CurrentScene(0), 41);
        EXPECT_TRUE(platform::ReadFileBytes(m_folder.File(QStringLiteral("Layouts/current.txt"))).contains("41"));
        EXPECT_TRUE(Logs().contains(QStringLiteral("调取场景ID=40,成功")));
    }

    // The mixed matrix switches each stored output to its input instead.
    StorePcScene(5);
    // The timing and the reset still come first; three stored windows then give three channel
    // switches and no opened window.
    m_transfer.CallScene(0, 41);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"HT_SendRawData", "HT_ResetAllWindows", "KORVATHS_500_SwithChannel",
                                                "KORVATHS_500_SwithChannel", "KORVATHS_500_SwithChannel"}));

    // A scene the store does not hold replays nothing.
    m_context.nProcessorType = 4;
    // The reset goes out even so, which leaves the wall empty; without a stored timing for scene
    // 50 no raw data precedes it.
    m_transfer.CallScene(0, 50);
    EXPECT_EQ(Sent(), std::vector<std::string>{"HT_ResetAllWindows"});
}

TEST_F(sceneCall, ASavedSceneComesBackAfterTheWallChanged)
{
    m_context.nProcessorType = 4;
    const auto before = SimWindows(0);
    ASSERT_EQ(before.size(), 3u);

    // Held by the processor.
    ASSERT_EQ(m_transfer.SaveSceneToDevice(3, QStringLiteral("a"), nullptr, 1), 1);
    // Closing a window makes the wall differ from the saved scene; otherwise the comparison after
    // the call would pass even if the call did nothing.
    ASSERT_NE(HT_ShutDownWindow(m_link->Handle(), 1), 0);
    ASSERT_NE(SimWindows(0), before);
    ASSERT_EQ(m_transfer.CallScene(0, 3), 1);
    EXPECT_EQ(SimWindows(0), before);

    // Held by the client: the wall view's windows, replayed.
    for (const auto& row : before)
        m_context.windows[0].push_back(WallWindow(row[0], 1, CRect{row[1], row[2], row[3], row[4]}));
    // Id 45 is above the processor's 40 scenes, so the windows have to come from the client's own
    // store. SaveWallScene writes them there from the wall view, which is why that view is filled
    // first.
    ASSERT_EQ(m_transfer.SaveSceneToDevice(45, QStringLiteral("b"), nullptr, 1), 1);
    m_transfer.SaveWallScene(0, 45, QStringLiteral("b"), 4);
    ASSERT_NE(HT_ResetAllWindows(m_link->Handle(), 0), 0);
    ASSERT_EQ(m_transfer.CallScene(0, 45), 1);
    EXPECT_EQ(SimWindows(0), before);
}

TEST_F(sceneCall, AReplayWithAFailedWindowOpensTheRestAndReportsFailure)
{
    StorePcScene(4);
    // Only the first open is refused: window 20 is missing afterwards, while 21 and 22 are opened.
    // One failure does not stop the loop but decides the result.
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_OpenWindow")));
    EXPECT_EQ(m_transfer.CallScene(0, 41), 0);
    EXPECT_EQ(SimWindows(0), (std::vector<std::vector<int>>{{21, 1920, 0, 3839, 1079}, {22, 10, 20, 30, 40}}));
    const QString logs = Logs();
    EXPECT_TRUE(logs.contains(QStringLiteral("调取场景ID=40,失败"))) << logs.toStdString();
    EXPECT_FALSE(logs.contains(QStringLiteral("调取场景ID=40,成功")));
}

TEST_F(sceneCall, AProcessorThatFallsSilentFailsTheRestOfTheReplayAtOnce)
{
    StorePcScene(4);
    // The link is cut only after the scene is stored. The timing is the first command to meet the
    // silence, and the fixture's long reconnect time keeps the link from coming back during the
    // replay.
    ASSERT_TRUE(m_sim.Silence());
    EXPECT_EQ(m_transfer.CallScene(0, 41), 0);
    EXPECT_EQ(Sent(), std::vector<std::string>{"HT_SendRawData"}) << "the dead link sends no more";
    EXPECT_EQ(m_context.vecProgress, (std::vector<int>{-3, 1, 1, 1})) << "every window is still accounted for";
    EXPECT_TRUE(Logs().contains(QStringLiteral("调取场景ID=40,失败")));
}

TEST_F(sceneCall, OnThePlatformTheWallsCurrentSceneFollowsASuccessfulCall)
{
    ClientSDK::client_init();
    testsupport::SimProcess platform;
    ASSERT_TRUE(platform.Start(testsupport::SimScenario(QStringLiteral("platform-basic.json"))));
    m_context.bUpperPlatform = true;
    m_context.nSdkHandle = ClientSDK::client_login("127.0.0.1", platform.Port(), "op", "secret");
    ASSERT_GE(m_context.nSdkHandle, 0);
    m_context.strProcessorId = "P-001";

    const QJsonArray before = platform.PlatformWindows(QStringLiteral("P-001"), 0);
    int id = 2;
    ASSERT_EQ(m_transfer.SaveSceneToDevice(2, QStringLiteral("a"), &id, 1), 1);
    // The platform's wall is emptied so that the later match with the earlier windows can only
    // come from the call. The refused call for scene 7 must not record a current scene.
    ASSERT_EQ(ClientSDK::client_close_allwin(m_context.nSdkHandle, "P-001", 0), 0);
    EXPECT_EQ(m_transfer.CallScene(0, 7), 0) << "a scene the platform lacks";
    EXPECT_TRUE(m_context.vecPlatformScenes.empty());
    EXPECT_EQ(m_transfer.CallScene(0, 2), 1);
    EXPECT_EQ(platform.PlatformWindows(QStringLiteral("P-001"), 0), before);
    EXPECT_EQ(m_context.vecPlatformScenes, (std::vector<std::pair<int, int>>{{0, 2}}));
    // With the platform in charge, the directly linked processor gets no scene or window command.
    EXPECT_TRUE(Sent().empty());
    ClientSDK::client_uninit();
}
