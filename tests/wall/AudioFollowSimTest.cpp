// The audio that follows a window, against the simulator: a source dropped on the wall of a
// splicing processor switches its audio to the window's audio output (the audio matrix's
// crosspoint, or the pair of channels on the processor's audio card), and closing the window
// closes it, as long as the module switch AudioVideoSync is on.

#include "MatrixSimFixture.h"
#include "app/ModuleConfig.h"
#include "matrix/audio/AudioFollow.h"
#include "matrix/audio/AudioVideoSyncMap.h"

namespace walltest {
namespace {

// Input 2 has the audio of matrix input 5 or card 3's input 5; window 0 has output 7 of matrix 1
// (address 2 on the simulator) or of card 3.
const char kMap[] = R"(<ROOT><Controller id="1" MapDevcieType="%1">
    <inputPanel><channel id="2"><main device_id="%2" device_input="5" enable="1"/></channel></inputPanel>
    <outputPanel><channel id="1" device_id="%2" WindId="0" device_output="7"/></outputPanel>
</Controller></ROOT>)";

class audioFollowSim : public MatrixSimFixture {
protected:
    void SetUp() override
    {
        MatrixSimFixture::SetUp();
        ConnectSim(QStringLiteral(R"({"processor": {"machine": "dual_mode",
            "inputCards": [{"slot": 2, "name": "DVI-2", "type": 2, "valid": 1, "mask": 1},
                {"slot": 3, "name": "Audio 3", "type": 13, "valid": 1, "mask": 0}],
            "groups": [{"group": 0, "enabled": 1, "cols": 3, "rows": 2, "gapH": 0, "gapV": 0, "windows": []}],
            "audioCards": [{"card": 3}]},
            "matrixSwitcher": {"matrices": [{"address": 2, "inputs": 16, "outputs": 16}]}})"));
        ASSERT_FALSE(HasFatalFailure());
        m_nProcessorType = g_nProcessorType;
        g_nProcessorType = 4;

        // The program's matrix manager knows matrix 1 of the plug-in library.
        AddSimMatrix();
        CMatrixManager::GetInstance().SetControllerPaths(m_folder.Path(), 1);
        CMatrixManager::GetInstance().Reload();

        CModuleConfig::GetInstance().Load(m_folder.File(QStringLiteral("Controllers/Config/AppModule.ini")));
        CModuleConfig::GetInstance().SetAudioVideoSync(1);
        // The wall's audio-follow entry, as the frame answers it.
        commands.followAudio = [](int input, int channel, int window) {
            FollowWindowAudio(*CAudioVideoSyncMap::GetInstance(), input, channel, window);
        };
    }
    void TearDown() override
    {
        CModuleConfig::GetInstance().SetAudioVideoSync(0);
        CAudioVideoSyncMap::GetInstance()->Load(1, m_folder.File(QStringLiteral("empty.xml")));
        g_nProcessorType = m_nProcessorType;
        MatrixSimFixture::TearDown();
    }

    // The map of controller 1 bound to the audio matrix or to the audio card.
    void LoadMap(bool matrix)
    {
        const QString text = QString::fromLatin1(kMap).arg(matrix ? "Matrix" : "AudioCard").arg(matrix ? 1 : 3);
        ASSERT_TRUE(m_folder.Write(QStringLiteral("ChannelMatrixMap.xml"), text.toUtf8()));
        ASSERT_EQ(CAudioVideoSyncMap::GetInstance()->Load(1, m_folder.File(QStringLiteral("ChannelMatrixMap.xml"))), 1);
    }

    // Input 2 dropped on the first screen: the window the processor opened.
    int DropInput()
    {
        tagDropRequest request;
        request.nChannel = kInput;
        request.nSourceType = 2;
        view.DropSourceOnWall(request, {240, 287});
        EXPECT_EQ(m_sim.Windows(0).size(), 1);
        EXPECT_EQ(Windows().size(), 1u);
        return Windows().empty() ? -1 : Windows()[0].nPos;
    }
    void CloseWindow()
    {
        ASSERT_EQ(view.CloseWindowOnDevice(0), 1);
        EXPECT_EQ(m_sim.Windows(0).size(), 0);
    }

    // The physical input feeding a physical output of card 3; 0 for none.
    int CardRoute(int output)
    {
        for (const QJsonValue& card : m_sim.Processor().value(QStringLiteral("audioCards")).toArray()) {
            if (card[QStringLiteral("card")].toInt() != 3)
                continue;
            for (const QJsonValue& r : card[QStringLiteral("routes")].toArray())
                if (r[QStringLiteral("output")].toInt() == output)
                    return r[QStringLiteral("input")].toInt();
        }
        return 0;
    }

    int m_nProcessorType = 0;
};

}  // namespace

TEST_F(audioFollowSim, TheAudioMatrixFollowsADroppedSourceAndItsClose)
{
    LoadMap(true);
    ASSERT_EQ(DropInput(), 0);
    EXPECT_EQ(m_sim.Crosspoint(2, 7), 5);
    CloseWindow();
    EXPECT_EQ(m_sim.Crosspoint(2, 7), 0);
}

TEST_F(audioFollowSim, TheAudioCardFollowsADroppedSourceAndItsClose)
{
    LoadMap(false);
    ASSERT_EQ(DropInput(), 0);
    // Logical 5 -> 7: odd channel 9 -> 13, even 10 -> 14.
    EXPECT_EQ(CardRoute(13), 9);
    EXPECT_EQ(CardRoute(14), 10);
    CloseWindow();
    EXPECT_EQ(CardRoute(13), 0);
    EXPECT_EQ(CardRoute(14), 0);
}

TEST_F(audioFollowSim, WithTheModuleSwitchOffNothingMoves)
{
    CModuleConfig::GetInstance().SetAudioVideoSync(0);
    LoadMap(true);
    // Output 7 carries input 3, and keeps it.
    ASSERT_EQ(CMatrixManager::GetInstance().SwitchChannel(1, 3, 7), 1);
    ASSERT_EQ(DropInput(), 0);
    EXPECT_EQ(m_sim.Crosspoint(2, 7), 3);
    LoadMap(false);
    ASSERT_EQ(view.DropSourceOnWall({kInput, 2}, {240, 287}), 1) << "the source changed in the open window";
    EXPECT_EQ(CardRoute(13), 0);
}

}  // namespace walltest
