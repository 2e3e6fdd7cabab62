// The audio-video synchronous map: the file as the controller loader and the map's dialogs read
// and write it, and the audio matrix or audio cards switched and closed as windows open and close.
#include "matrix/audio/AudioVideoSyncMap.h"

#include "app/Globals.h"
#include "app/Log.h"
#include "app/TessalyApp.h"
#include "devices/contrl/Contrl.h"
#include "matrix/MatrixManager.h"
#include "matrix/audio/AudioCardLayout.h"
#include "support/ContrlFake.h"
#include "support/MatrixDriverFake.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>

namespace {

using Inputs = std::vector<tagAVSyncInputChannel>;
using Outputs = std::vector<tagAVSyncOutputChannel>;

const char kMapFile[] = R"(<?xml version="1.0" encoding="UTF-8" ?>
<ROOT>
  <Controller id="2" MapDevcieType="AudioCard">
    <inputPanel><channel id="9"><main device_id="1" device_input="1" enable="1"/></channel></inputPanel>
  </Controller>
  <Controller id="1" MapDevcieType="Matrix">
    <inputPanel>
      <channel id="1"><main device_id="3" device_input="1" enable="1"/></channel>
      <channel id="2"><main device_id="3" device_input="2" enable="0"/></channel>
      <channel id="3"><main device_id="3" device_input="3" enable="true"/></channel>
      <channel id="4">
        <sub id="1" device_id="3" device_input="4" enable="0"/>
        <sub device_id="4" device_input="9" enable="1"/>
        <sub id="2" device_input="5" enable="1"/>
      </channel>
      <channel><main device_id="3" device_input="6" enable="1"/></channel>
      <channel id="5"><sub id="1" device_id="3" device_input="7"/></channel>
    </inputPanel>
    <outputPanel>
      <channel id="1" device_id="3" WindId="10" device_output="4"/>
      <channel id="2" device_id="3" device_output="6"/>
      <channel device_id="3" WindId="11" device_output="5"/>
      <channel id="145" device_id="3" WindId="12" device_output="5"/>
    </outputPanel>
  </Controller>
</ROOT>
)";

class AVSyncFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SetLogDir(m_folder.Path() + "Log")); }

    QString MapPath() const { return m_folder.File("Controllers/Config/ChannelMatrixMap.xml"); }
    QString Log() const { return testsupport::DailyLogs(m_folder.Path() + "Log"); }

    testsupport::TempFolder m_folder;
    CMatrixManager m_matrices;
    CAudioCardLayout m_cards;
    CAudioVideoSyncMap m_map{m_matrices, m_cards};
};

class avSyncFile : public AVSyncFixture {};

class avSyncSwitch : public AVSyncFixture {
protected:
    void SetUp() override
    {
        AVSyncFixture::SetUp();
        m_matrices.SetDriver(&m_driver);
        // Audio matrices 1 and 2, both driven by the plug-in.
        testsupport::UsePluginMatrix(m_matrices, 1, 16);
        tagMatrixInfo second = m_matrices.vecFactories[0].vecMatrix[0];
        second.nMatrixId = 2;
        m_matrices.vecFactories[0].vecMatrix.push_back(second);
        m_matrices.mapLinkFlags[2] = {0, 1};
    }
    void TearDown() override
    {
        if (m_fake) {
            HT_Uninitialize();
            m_fake.reset();
            g_lDeviceHandle = 0;
        }
    }

    // The processor's audio cards answer as cards of 16 x 16 without routes.
    testsupport::ContrlFake& UseCards()
    {
        m_fake.emplace();
        HT_Initialize();
        g_lDeviceHandle = m_fake->OpenHandle();
        tagAudioInfor info;
        info.nCardCount = 4;
        info.nChannels = 32;
        m_fake->AnswerRecord("HT_GetAudioCardInfor", info);
        m_fake->AnswerInts("HT_GetAudioCardCount", {16, 16});
        std::vector<tagAudioChannelMapST> records;
        for (int o = 1; o <= 16; ++o)
            records.push_back({o, 0, 0, 0, 0});
        m_fake->AnswerList("HT_GetAudioChannelMap", records);
        return *m_fake;
    }
    // The (card, physical input, physical output, on) of each audio switch since the last call.
    std::vector<std::vector<int>> TakeCardSwitches()
    {
        std::vector<std::vector<int>> out;
        for (const auto& call : m_fake->Calls())
            if (call.name == "HT_AudioSwitch")
                out.push_back(call.Ints());
        m_fake->ResetCalls();
        return out;
    }
    std::vector<testsupport::MatrixDriverFake::Call> TakeMatrixCalls()
    {
        auto calls = m_driver.Calls();
        m_driver.Forget();
        return calls;
    }

    // Window 5 has outputs 3 and 4 (the second on card 3 in card mode), and records with no
    // output; the last output is window 6's.
    void BindWindow5(int matrixMode)
    {
        m_map.SetMatrixMode(matrixMode);
        m_map.SaveInputPanel(1, {{1, 1, 0, 2, 6}, {0, 2, 0, 4, 7}, {1, 3, 0, 2, 0}, {1, 4, 2, 2, 8}});
        m_map.SaveOutputPanel(1, {{0, 2, -1, 5}, {0, 2, 0, 5}, {0, 2, 3, 5}, {0, 3, 4, 5}, {0, 2, 9, 6}});
    }

    testsupport::MatrixDriverFake m_driver;
    std::optional<testsupport::ContrlFake> m_fake;
};

}  // namespace

// Only "1" enables; a quarter enabling its input counts; a channel or quarter without id is
// skipped and a quarter's missing fields come from the quarter before; a missing file leaves the
// map as it was; each load reads its own controller only.
TEST_F(avSyncFile, InputsWithAudioFollowingThemPerController)
{
    ASSERT_TRUE(m_folder.Write("ChannelMatrixMap.xml", kMapFile));
    CAudioVideoSyncMap& map = *CAudioVideoSyncMap::GetInstance();

    ASSERT_EQ(map.Load(1, m_folder.File("ChannelMatrixMap.xml")), 1);
    EXPECT_EQ(map.IsMatrixMode(), 1);
    const std::pair<int, int> enabled[] = {{1, 1}, {2, 0}, {3, 0}, {4, 1}, {5, 0}, {6, 0}, {9, 0}};
    for (const auto& [input, expected] : enabled)
        EXPECT_EQ(map.IsInputEnabled(input), expected) << "input " << input;
    Inputs inputs;
    map.GetInputChannels(inputs);
    ASSERT_EQ(inputs.size(), 6u);
    EXPECT_EQ(inputs[4], (tagAVSyncInputChannel{1, 4, 2, 3, 5}));
    EXPECT_EQ(map.GetBoundMatrixId(), 3);

    EXPECT_EQ(map.Load(1, m_folder.File("missing.xml")), 0);
    EXPECT_EQ(map.IsInputEnabled(1), 1) << "kept";

    ASSERT_EQ(map.Load(2, m_folder.File("ChannelMatrixMap.xml")), 1);
    EXPECT_EQ(map.IsMatrixMode(), 0);
    EXPECT_EQ(map.IsInputEnabled(9), 1);
    EXPECT_EQ(map.IsInputEnabled(1), 0);
    EXPECT_EQ(map.GetBoundMatrixId(), 0) << "card mode";
}

// Output records: found by their id in the table of 144, which never grows; an output without a
// window names the window by its number; a record without id is skipped. The next controller
// keeps none of them.
TEST_F(avSyncFile, OutputBindingsBelongToTheControllerLoadedLast)
{
    ASSERT_TRUE(m_folder.Write("Controllers/Config/ChannelMatrixMap.xml", kMapFile));
    ASSERT_EQ(m_map.Load(1, MapPath()), 1);
    Outputs outputs;
    m_map.GetOutputChannels(outputs);
    ASSERT_EQ(outputs.size(), 144u);
    EXPECT_EQ(outputs[0], (tagAVSyncOutputChannel{1, 3, 4, 10}));
    EXPECT_EQ(outputs[1], (tagAVSyncOutputChannel{2, 3, 6, 6}));
    EXPECT_EQ(outputs[143], (tagAVSyncOutputChannel{144, 144, -1, -1}));
    int output = 0;
    EXPECT_EQ(m_map.GetDeviceOutputOfWindow(10, &output), 1);
    EXPECT_EQ(output, 4);
    EXPECT_EQ(m_map.GetDeviceOutputOfWindow(11, &output), 0);
    EXPECT_EQ(m_map.GetDeviceOutputOfWindow(12, &output), 0);
    m_map.GetOutputChannelsOfDevice(3, outputs);
    EXPECT_EQ(outputs.size(), 3u) << "the two bound records and record 3, whose device is its number";

    ASSERT_EQ(m_map.Load(2, MapPath()), 1);
    EXPECT_EQ(m_map.GetDeviceOutputOfWindow(10, &output), 0);
    m_map.GetOutputChannels(outputs);
    EXPECT_EQ(outputs[0], (tagAVSyncOutputChannel{1, 1, -1, -1}));
}

// The saves make the file, its root and the controller's element in the form the load reads;
// quarters go out four to a channel, a trailing group short of four and a negative quarter not at
// all; output records are numbered from 1 whatever their ids.
TEST_F(avSyncFile, SavedPanelsReadBackAsTheyWereWritten)
{
    EXPECT_EQ(m_map.Load(1, MapPath()), 0) << "no file yet";
    m_map.SetMatrixMode(1);
    const Inputs quarters = {{1, 7, 1, 2, 11}, {0, 7, 2, 2, 12}, {1, 7, 3, 2, 13}, {1, 7, 4, 2, 14}};
    Inputs saved = {{1, 3, 0, 2, 5}};
    saved.insert(saved.end(), quarters.begin(), quarters.end());
    saved.push_back({1, 6, -1, 2, 9});
    saved.insert(saved.end(), {{1, 8, 1, 2, 21}, {1, 8, 2, 2, 22}, {1, 8, 3, 2, 23}});
    ASSERT_EQ(m_map.SaveInputPanel(1, saved), 1);
    ASSERT_EQ(m_map.SaveOutputPanel(1, {{7, 2, 3, 200}, {9, 2, 4, 201}}), 1);
    Outputs outputs;
    m_map.GetOutputChannels(outputs);
    EXPECT_EQ(outputs, (Outputs{{1, 2, 3, 200}, {2, 2, 4, 201}}));

    const QString text = QString::fromUtf8(m_folder.Read("Controllers/Config/ChannelMatrixMap.xml"));
    EXPECT_TRUE(text.contains(R"(<Controller id="1" MapDevcieType="Matrix">)")) << text.toStdString();
    EXPECT_TRUE(text.contains(R"(<sub id="4" device_id="2" device_input="14" enable="1" />)")) << text.toStdString();
    EXPECT_TRUE(text.contains(R"(<channel id="2" device_id="2" WindId="201" device_output="4" />)"))
        << text.toStdString();
    EXPECT_EQ(text.count("<channel"), 4) << text.toStdString();

    CAudioVideoSyncMap reread(m_matrices, m_cards);
    ASSERT_EQ(reread.Load(1, MapPath()), 1);
    EXPECT_EQ(reread.IsMatrixMode(), 1);
    Inputs inputs;
    reread.GetInputChannels(inputs);
    Inputs expected = {{1, 3, 0, 2, 5}};
    expected.insert(expected.end(), quarters.begin(), quarters.end());
    EXPECT_EQ(inputs, expected);
    reread.GetOutputChannels(outputs);
    EXPECT_EQ(outputs[1], (tagAVSyncOutputChannel{2, 2, 4, 201}));
    EXPECT_EQ(outputs[2], (tagAVSyncOutputChannel{3, 3, -1, -1}));

    // Another controller joins the same file; a controller without an output panel gets one.
    ASSERT_TRUE(m_folder.Write("Controllers/Config/ChannelMatrixMap.xml",
                               R"(<ROOT><Controller id="4" MapDevcieType="AudioCard"><inputPanel/></Controller></ROOT>)"));
    ASSERT_EQ(reread.Load(4, MapPath()), 1);
    ASSERT_EQ(reread.SaveOutputPanel(4, {{0, 3, 2, 9}}), 1);
    ASSERT_EQ(reread.SaveInputPanel(5, {{1, 2, 0, 3, 1}}), 1);
    ASSERT_EQ(m_map.Load(4, MapPath()), 1);
    EXPECT_EQ(m_map.IsMatrixMode(), 0);
    int output = 0;
    EXPECT_EQ(m_map.GetDeviceOutputOfWindow(9, &output), 1);
    ASSERT_EQ(m_map.Load(5, MapPath()), 1);
    EXPECT_EQ(m_map.IsInputEnabled(2), 1);
}

TEST_F(avSyncFile, ADamagedFileIsKeptAndTheMapStaysAsItWas)
{
    ASSERT_TRUE(m_folder.Write("Controllers/Config/ChannelMatrixMap.xml", kMapFile));
    ASSERT_EQ(m_map.Load(1, MapPath()), 1);
    const QByteArray damaged = "<ROOT><Controller id=\"1\" MapDevcieType=\"Card";
    ASSERT_TRUE(m_folder.Write("Controllers/Config/ChannelMatrixMap.xml", damaged));

    EXPECT_EQ(m_map.Load(1, MapPath()), 0);
    EXPECT_EQ(m_map.IsMatrixMode(), 1);
    EXPECT_EQ(m_map.IsInputEnabled(1), 1);
    int output = 0;
    EXPECT_EQ(m_map.GetDeviceOutputOfWindow(10, &output), 1);
    EXPECT_EQ(m_map.SaveInputPanel(1, {}), 0);
    EXPECT_EQ(m_map.SaveOutputPanel(1, {}), 0);
    EXPECT_EQ(m_folder.Read("Controllers/Config/ChannelMatrixMap.xml"), damaged);
}

// Matrix mode: the input's audio goes to every output of the window on the input's matrix, the
// close takes the first output only, and outputs -1 and 0 are never driven.
TEST_F(avSyncSwitch, AnAudioMatrixFollowsTheWindow)
{
    BindWindow5(1);
    using Call = testsupport::MatrixDriverFake::Call;
    EXPECT_EQ(m_map.SwitchSyncedAudio(1, 0, 5), 1);
    EXPECT_EQ(TakeMatrixCalls(), (std::vector<Call>{{"PluginSwitch", {0, 2, 6, 3}}, {"PluginSwitch", {0, 2, 6, 4}}}));
    EXPECT_EQ(m_map.CloseSyncedAudio(1, 0, 5), 1);
    EXPECT_EQ(TakeMatrixCalls(), (std::vector<Call>{{"PluginClose", {0, 2, 3}}}));
    EXPECT_EQ(m_map.SwitchSyncedAudio(4, 2, 6), 1) << "a quarter picture";
    EXPECT_EQ(TakeMatrixCalls(), (std::vector<Call>{{"PluginSwitch", {0, 2, 8, 9}}}));

    // Not enabled, no audio input, no record, or a quarter the input has no record of: no switch.
    const int refused[][2] = {{2, 0}, {3, 0}, {9, 0}, {1, 1}};
    for (const auto& [input, sub] : refused) {
        EXPECT_EQ(m_map.SwitchSyncedAudio(input, sub, 5), 0) << input << "/" << sub;
    }
    EXPECT_TRUE(TakeMatrixCalls().empty());

    // Without a record the window's output is closed on matrix 1; a window without an output is not.
    EXPECT_EQ(m_map.CloseSyncedAudio(9, 0, 5), 1);
    EXPECT_EQ(TakeMatrixCalls(), (std::vector<Call>{{"PluginClose", {0, 1, 3}}}));
    EXPECT_EQ(m_map.CloseSyncedAudio(1, 0, 7), 0);
    EXPECT_EQ(m_map.SwitchSyncedAudio(1, 0, 7), 1) << "a window without outputs switches nothing";
    EXPECT_TRUE(TakeMatrixCalls().empty());

    EXPECT_EQ(m_map.CloseAllAudioOutputs(), 1);
    EXPECT_EQ(m_map.SyncScene(1, 4, {}, 1, 0), 0);
    EXPECT_EQ(m_map.SyncScene(0, 4, {}, 1, 0), 0);
    EXPECT_EQ(m_map.CloseAudioMatrixOutput(1, 65536 + 3, 7), 1);
    const std::vector<Call> calls = TakeMatrixCalls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0], (Call{"PluginCloseAll", {0, 2}}));
    EXPECT_EQ(calls[1].name, "PluginSceneData");
    EXPECT_EQ(calls[5], (Call{"PluginClose", {0, 1, 7}}));

    const QString log = Log();
    for (const char* line : {"KORVATH1000&Quorlin 切换音频矩阵[6=>3]", "KORVATH1000&Quorlin 切换音频矩阵[6=>4]",
                             "KORVATH1000&Quorlin 关闭音频矩阵ID[2],通道:[3]", "KORVATH1000&Quorlin 关闭音频矩阵ID[1],通道:[7]",
                             "KORVATH1000&Quorlin 关闭全部的音频输出通道", "KORVATH1000&Quorlin 音视频同步 (保存|调取) 预案:ID [4]"})
        EXPECT_TRUE(log.contains(QString::fromUtf8(line))) << line;
}

// Card mode: only the outputs of the input's own card are switched, each as the pair of physical
// channels; the close takes the window's first output, on card 1 input 1 without a record.
TEST_F(avSyncSwitch, TheAudioCardsFollowTheWindow)
{
    UseCards();
    BindWindow5(0);
    m_fake->ResetCalls();
    using Switches = std::vector<std::vector<int>>;
    EXPECT_EQ(m_map.SwitchSyncedAudio(1, 0, 5), 1);
    EXPECT_EQ(TakeCardSwitches(), (Switches{{2, 11, 5, 1}, {2, 12, 6, 1}})) << "input 6 -> output 3 of card 2";
    EXPECT_EQ(m_map.CloseSyncedAudio(1, 0, 5), 1);
    EXPECT_EQ(TakeCardSwitches(), (Switches{{2, 12, 6, 0}, {2, 11, 5, 0}}));
    EXPECT_EQ(m_map.CloseSyncedAudio(9, 0, 5), 1);
    EXPECT_EQ(TakeCardSwitches(), (Switches{{1, 2, 6, 0}, {1, 1, 5, 0}}));

    // Only card 2 has enabled inputs (card 4's is not): the routes its map shows are taken off,
    // input 6 from both channels of output 3 and input 2 from the odd channel of output 16.
    std::vector<tagAudioChannelMapST> routes;
    for (int o = 1; o <= 16; ++o)
        routes.push_back({o, o == 3 ? 6 : 0, o == 3, o == 3 ? 6 : o == 16 ? 2 : 0, o == 3 || o == 16});
    m_fake->AnswerList("HT_GetAudioChannelMap", routes);
    EXPECT_EQ(m_map.CloseAllAudioOutputs(), 1);
    EXPECT_EQ(TakeCardSwitches(), (Switches{{2, 12, 6, 0}, {2, 11, 5, 0}, {2, 3, 31, 0}}));

    const QString log = Log();
    EXPECT_TRUE(log.contains(QString::fromUtf8("KORVATH1000&Quorlin 切换音频卡[音频卡通道:2][音频子通道 6=>3 ]")));
    EXPECT_TRUE(log.contains(QString::fromUtf8("KORVATH1000&Quorlin 关闭音频通道:[音频卡通道:1][音频子通道 1=>3 ]")));
}

// A card-mode scene keeps the audio layout of each audio card among the sources.
TEST_F(avSyncSwitch, ACardSceneIsTheLayoutOfEachAudioCardSource)
{
    testsupport::ScopedAppDir appDir(m_folder.Path());
    UseCards();
    BindWindow5(0);
    // Output 1 of the card carries input 4 on both channels.
    std::vector<tagAudioChannelMapST> routes;
    for (int o = 1; o <= 16; ++o)
        routes.push_back({o, o == 1 ? 4 : 0, o == 1 ? 1 : 0, o == 1 ? 4 : 0, o == 1 ? 1 : 0});
    m_fake->AnswerList("HT_GetAudioChannelMap", routes);
    tagSourceRecord video;
    video.nSlotId = 2;
    video.nCardType = 2;
    tagSourceRecord audio = video;
    audio.nSlotId = 4;
    audio.nCardType = 13;
    EXPECT_EQ(m_map.SyncScene(1, 7, {video, audio}, 3, 1), 0);
    const QString layout = CAudioCardLayout::LayoutPath(3, 1, 7);
    const QString text = QString::fromUtf8(m_folder.Read(layout.mid(m_folder.Path().size())));
    EXPECT_TRUE(text.startsWith("[audio_card_4]")) << layout.toStdString() << " " << text.toStdString();
    EXPECT_FALSE(text.contains("audio_card_2"));

    m_fake->ResetCalls();
    EXPECT_EQ(m_map.SyncScene(0, 7, {video, audio}, 3, 1), 0);
    EXPECT_EQ(TakeCardSwitches(), (std::vector<std::vector<int>>{{4, 7, 1, 1}, {4, 8, 2, 1}}))
        << "the layout's route switched again on card 4";
}
