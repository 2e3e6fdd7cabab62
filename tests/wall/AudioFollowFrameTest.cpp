// The audio that follows a window along the program's own path: the frame's wall view asks the
// frame's command context, which hands the switch to CMainFrame::SwitchFollowAudio. The audio
// matrix is the simulator's matrix at address 2, reached through the plug-in library.

#include "app/ModuleConfig.h"
#include "devices/deviceex/DeviceEx.h"
#include "link/ConnectFixture.h"
#include "matrix/MatrixManager.h"
#include "matrix/SimMatrixRecord.h"
#include "matrix/audio/AudioVideoSyncMap.h"

namespace {

const QByteArray kAudioFollowScenario =
    R"({"processor": {"machine": "dual_mode",
        "inputCards": [{"slot": 1, "name": "DVI-1", "type": 2, "valid": 1, "mask": 1},
                       {"slot": 2, "name": "DVI-2", "type": 2, "valid": 1, "mask": 1}],
        "groups": [{"group": 0, "enabled": 1, "cols": 3, "rows": 2, "gapH": 0, "gapV": 0,
          "resolution": {"mode": 3, "lineRate": 1125, "pixelRate": 2200, "refreshRate": 60, "hFrontPorch": 88,
                         "vFrontPorch": 4, "height": 1080, "width": 1920, "hSyncWidth": 44, "vSyncWidth": 5,
                         "hPolarity": 1, "vPolarity": 1},
          "windows": []}]},
        "matrixSwitcher": {"matrices": [{"address": 2, "inputs": 16, "outputs": 16}]}})";

// Input 2 has the audio of matrix input 5; window 0 has output 7 of matrix 1.
const QByteArray kAudioFollowMap = R"(<ROOT><Controller id="1" MapDevcieType="Matrix">
    <inputPanel><channel id="2"><main device_id="1" device_input="5" enable="1"/></channel></inputPanel>
    <outputPanel><channel id="1" device_id="1" WindId="0" device_output="7"/></outputPanel>
</Controller></ROOT>)";

constexpr int kAudioMatrixAddress = 2;

class audioFollowFrame : public ConnectViewTest {
protected:
    QString Scenario() override
    {
        EXPECT_TRUE(m_folder.Write(QStringLiteral("scenario.json"), kAudioFollowScenario));
        return m_folder.File(QStringLiteral("scenario.json"));
    }

    void SetUp() override
    {
        ConnectViewTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        UseControllers({{.nId = 1, .nType = 4, .nPort = m_sim.TcpPort(QStringLiteral("processor"))}});
        ASSERT_EQ(ShowWallAndConnect(), 1);

        // Matrix 1 of the plug-in library is the simulator's audio matrix.
        DeviceExSetDevPath(1);
        ASSERT_EQ(MATRIX_Modify(matrixtest::SimMatrixRecord(1, kAudioMatrixAddress, 2,
                                                            m_sim.TcpPort(QStringLiteral("matrixSwitcher")))),
                  1);
        CMatrixManager::GetInstance().SetControllerPaths(m_folder.Path(), 1);
        CMatrixManager::GetInstance().Reload();

        CModuleConfig::GetInstance().Load(m_folder.File(QStringLiteral("Controllers/Config/AppModule.ini")));
        CModuleConfig::GetInstance().SetAudioVideoSync(1);
        ASSERT_TRUE(m_folder.Write(QStringLiteral("ChannelMatrixMap.xml"), kAudioFollowMap));
        ASSERT_EQ(CAudioVideoSyncMap::GetInstance()->Load(1, m_folder.File(QStringLiteral("ChannelMatrixMap.xml"))),
                  1);
    }

    void TearDown() override
    {
        CModuleConfig::GetInstance().SetAudioVideoSync(0);
        CAudioVideoSyncMap::GetInstance()->Load(1, m_folder.File(QStringLiteral("empty.xml")));
        ConnectViewTest::TearDown();
    }

    // Input 2 dropped on the wall's first screen: the number of the window the processor opened.
    int DropInput()
    {
        const CRect wall = m_view->m_wall.geometry[0].rcWall;
        const CPoint scroll = m_view->GetScrollPosition();
        tagDropRequest request;
        request.nChannel = 2;
        request.nSourceType = 2;
        m_view->DropSourceOnWall(request, {wall.left - scroll.x + 20, wall.top - scroll.y + 20});
        EXPECT_EQ(m_sim.Windows(0).size(), 1);
        const auto& windows = m_view->m_wall.windows[0];
        return windows.size() == 1 ? windows[0].nPos : -1;
    }

    int Crosspoint() { return m_sim.Crosspoint(kAudioMatrixAddress, 7); }

};

}  // namespace

TEST_F(audioFollowFrame, ADroppedInputIsHeardOnTheWindowsOutputUntilTheWindowCloses)
{
    ASSERT_EQ(DropInput(), 0);
    EXPECT_EQ(Crosspoint(), 5);
    ASSERT_EQ(m_view->CloseWindowOnDevice(0), 1);
    EXPECT_EQ(m_sim.Windows(0).size(), 0);
    EXPECT_EQ(Crosspoint(), 0);
}

TEST_F(audioFollowFrame, TheFrameSwitchesByProcessorTypeAndOnlyWithTheModuleSwitchOn)
{
    struct Case {
        int type;
        int sync;
        int before;  // input on output 7 before the call
        int after;
    };
    const Case cases[] = {
        {2, 1, 0, 5},  // a cut mode's picture number is the whole input: channel 0
        {1, 1, 5, 0},  // the window's audio is closed and nothing switched
        {2, 0, 3, 3},  // switch off: nothing moves
    };
    for (const Case& c : cases) {
        if (c.before)
            ASSERT_EQ(CMatrixManager::GetInstance().SwitchChannel(1, c.before, 7), 1);
        else
            CMatrixManager::GetInstance().CloseChannel(1, 7);
        ASSERT_EQ(Crosspoint(), c.before);
        g_nProcessorType = c.type;
        CModuleConfig::GetInstance().SetAudioVideoSync(c.sync);
        m_frame->SwitchFollowAudio(2, 6, 0);
        EXPECT_EQ(Crosspoint(), c.after) << "type " << c.type << " sync " << c.sync;
    }
}
