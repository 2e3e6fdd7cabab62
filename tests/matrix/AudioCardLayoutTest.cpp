// The processor's audio cards: the channel map read from the processor, the pairs of physical
// switches behind each logical route, and the audio layouts of scenes saved and called again,
// against a recording fake of the processor library and against the simulated processor.
#include "app/Globals.h"
#include "app/Log.h"
#include "app/TessalyApp.h"
#include "devices/contrl/Contrl.h"
#include "matrix/audio/AudioCardLayout.h"
#include "support/ContrlFake.h"
#include "support/ProcessorLink.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

namespace {

using Switches = std::vector<std::vector<int>>;  // (card, physical input, physical output, on)
using ChannelMap = CAudioCardLayout::ChannelMap;

// A map of outputs 1..16 with no route, then the pairs given.
ChannelMap MapWith(const ChannelMap& pairs)
{
    ChannelMap map;
    for (int o = 1; o <= 16; ++o)
        map[o] = {0, 0};
    for (const auto& [o, pair] : pairs)
        map[o] = pair;
    return map;
}

class AudioCardFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SetLogDir(m_folder.Path() + "Log"));
        m_strAppDir = theApp.g_strAppDir;
        theApp.g_strAppDir = m_folder.Path();
    }
    void TearDown() override
    {
        m_link.reset();
        if (m_fake) {
            HT_Uninitialize();
            m_fake.reset();
        }
        g_lDeviceHandle = 0;
        theApp.g_strAppDir = m_strAppDir;
    }

    // Library calls go to a fake processor with two audio cards whose card reports these counts
    // and records; every switch succeeds unless told otherwise.
    testsupport::ContrlFake& UseFake(int inputs = 16, int outputs = 16,
                                     std::vector<tagAudioChannelMapST> records = {})
    {
        m_fake.emplace();
        HT_Initialize();
        g_lDeviceHandle = m_fake->OpenHandle();
        tagAudioInfor info;
        info.nCardCount = 2;
        info.nChannels = 32;
        m_fake->AnswerRecord("HT_GetAudioCardInfor", info);
        m_fake->AnswerInts("HT_GetAudioCardCount", {inputs, outputs});
        if (records.empty())
            for (int o = 1; o <= 16; ++o)
                records.push_back({o, 0, 0, 0, 0});
        m_fake->AnswerList("HT_GetAudioChannelMap", records);
        return *m_fake;
    }

    // The switches sent since the last call.
    Switches TakeSwitches()
    {
        Switches switches;
        for (const auto& call : m_fake->Calls())
            if (call.name == "HT_AudioSwitch")
                switches.push_back(call.Ints());
        m_fake->ResetCalls();
        return switches;
    }

    QByteArray LogText() const
    {
        QByteArray text;
        for (const QString& name : QDir(m_folder.Path() + "Log").entryList(QDir::Files)) {
            QFile file(m_folder.Path() + "Log/" + name);
            if (file.open(QIODevice::ReadOnly))
                text += file.readAll();
        }
        return text;
    }

    testsupport::TempFolder m_folder;
    testsupport::PromptRecorder m_prompts;
    std::optional<testsupport::ContrlFake> m_fake;
    std::optional<testsupport::ProcessorLink> m_link;
    CAudioCardLayout m_layout;
    QString m_strAppDir;
};

class audioCardRoutes : public AudioCardFixture {};
class audioCardLayouts : public AudioCardFixture {};

}  // namespace

TEST_F(audioCardRoutes, TheMapTakesRoutesThatAreOnInsideTheCardAndCountsCutToSixteen)
{
    // Output 2: both channels on; 3: even off (its input is not taken), odd input 17 (outside the
    // card); 4: a record numbered 9 in the fourth place says nothing of output 4.
    UseFake(24, 20, {{1, 0, 0, 0, 0}, {2, 5, 1, 6, 1}, {3, 7, 0, 17, 1}, {9, 2, 1, 2, 1},  {5, 0, 0, 0, 0},
                     {6, 0, 0, 0, 0}, {7, 0, 0, 0, 0}, {8, 0, 0, 0, 0},   {9, 0, 0, 0, 0},  {10, 0, 0, 0, 0},
                     {11, 0, 0, 0, 0}, {12, 0, 0, 0, 0}, {13, 0, 0, 0, 0}, {14, 0, 0, 0, 0}, {15, 0, 0, 0, 0},
                     {16, 16, 1, 1, 1}});
    EXPECT_EQ(m_layout.ReadChannelMap(3), 1);
    EXPECT_EQ(m_layout.GetChannelMap(), MapWith({{2, {5, 6}}, {16, {16, 1}}}));
    EXPECT_EQ(m_layout.GetInputCount(), 16);
    EXPECT_EQ(m_layout.GetOutputCount(), 16);
    EXPECT_EQ(m_layout.IsEvenRouted(5, 2), 1);
    EXPECT_EQ(m_layout.IsOddRouted(5, 2), 0);
    EXPECT_EQ(m_layout.IsOddRouted(6, 2), 1);
    EXPECT_EQ(m_layout.IsEvenRouted(0, 17), 0) << "an output outside the map";

    // A failed count or map read keeps the map of the read before.
    const ChannelMap before = m_layout.GetChannelMap();
    for (const char* call : {"HT_GetAudioCardCount", "HT_GetAudioChannelMap"}) {
        SCOPED_TRACE(call);
        m_fake->Fail(call, 1);
        EXPECT_EQ(m_layout.ReadChannelMap(3), 1);
        EXPECT_EQ(m_layout.GetChannelMap(), before);
    }
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
}

TEST_F(audioCardRoutes, TogglingARouteTwiceSwitchesItOnThenOffAndTheMapFollowsOnlyAccepted)
{
    UseFake();
    ASSERT_EQ(m_layout.ReadChannelMap(3), 1);
    m_fake->ResetCalls();

    const struct {
        const char* what;
        int (CAudioCardLayout::*toggle)(int, int, int);
        int (CAudioCardLayout::*routed)(int, int) const;
        int physicalInput, physicalOutput;  // of input 5 and output 2
    } channels[] = {
        {"even", &CAudioCardLayout::ToggleEvenRoute, &CAudioCardLayout::IsEvenRouted, 10, 4},
        {"odd", &CAudioCardLayout::ToggleOddRoute, &CAudioCardLayout::IsOddRouted, 9, 3},
    };
    for (const auto& c : channels) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ((m_layout.*c.toggle)(3, 5, 2), 1);
        EXPECT_EQ((m_layout.*c.routed)(5, 2), 1);
        EXPECT_EQ((m_layout.*c.toggle)(3, 5, 2), 1);
        EXPECT_EQ((m_layout.*c.routed)(5, 2), 0);
        EXPECT_EQ((m_layout.*c.routed)(0, 2), 1) << "nothing on the channel";
        EXPECT_EQ(TakeSwitches(), (Switches{{3, c.physicalInput, c.physicalOutput, 1},
                                            {3, c.physicalInput, c.physicalOutput, 0}}));

        m_fake->Fail("HT_AudioSwitch", 1);
        EXPECT_EQ((m_layout.*c.toggle)(3, 5, 2), 1) << "the result does not tell a refusal";
        EXPECT_EQ((m_layout.*c.routed)(0, 2), 1) << "a refused switch leaves the map";
        EXPECT_EQ((m_layout.*c.toggle)(3, 5, 17), 1);
        EXPECT_EQ(TakeSwitches(), (Switches{{3, c.physicalInput, c.physicalOutput, 1}}))
            << "an output outside the map is not sent";
    }
    EXPECT_EQ(m_layout.GetChannelMap(), MapWith({}));
}

TEST_F(audioCardRoutes, RouteSwitchAndCloseSendTheChannelPairAndReportTheEvenOne)
{
    UseFake();
    // Input 3 -> output 2: odd 5 -> 3, even 6 -> 4. The fake refuses the first switches sent.
    const struct {
        const char* what;
        int refused;
        int (*operate)(CAudioCardLayout&);
        int result;
        Switches sent;
    } cases[] = {
        {"switch off, odd refused", 1, [](CAudioCardLayout& l) { return l.SwitchRoute(7, 3, 2, 0); }, 1,
         {{7, 5, 3, 0}, {7, 6, 4, 0}}},
        {"switch on, both refused", 2, [](CAudioCardLayout& l) { return l.SwitchRoute(7, 3, 2, 1); }, 0,
         {{7, 5, 3, 1}, {7, 6, 4, 1}}},
        {"close", 0, [](CAudioCardLayout& l) { return l.CloseRoute(7, 3, 2); }, 1, {{7, 6, 4, 0}, {7, 5, 3, 0}}},
        {"close, even refused", 1, [](CAudioCardLayout& l) { return l.CloseRoute(7, 3, 2); }, 0, {{7, 6, 4, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_fake->Clear("HT_AudioSwitch");
        if (c.refused)
            m_fake->Fail("HT_AudioSwitch", c.refused);
        m_fake->ResetCalls();
        EXPECT_EQ(c.operate(m_layout), c.result);
        EXPECT_EQ(TakeSwitches(), c.sent);
    }
    EXPECT_TRUE(m_layout.GetChannelMap().empty()) << "switches and closes leave the map alone";
}

TEST_F(audioCardRoutes, OperationsOverAllOutputsVisitTheMapOfTheCardReadLast)
{
    UseFake();
    // Before any read the map is empty: nothing is sent.
    m_layout.MapOneToOne(3);
    m_layout.CloseAllRoutes(3);
    m_layout.SwitchEvenToAllOutputs(3, 2);
    m_layout.SwitchOddToAllOutputs(3, 2);
    EXPECT_TRUE(TakeSwitches().empty());

    ASSERT_EQ(m_layout.ReadChannelMap(3), 1);
    m_fake->ResetCalls();
    const auto pairsOfOutputs = [](int card, int on) {
        Switches expected;
        for (int o = 1; o <= 16; ++o) {
            expected.push_back({card, 2 * o, 2 * o, on});
            expected.push_back({card, 2 * o - 1, 2 * o - 1, on});
        }
        return expected;
    };
    // The switches go to the card named, over the outputs of card 3's map.
    m_layout.MapOneToOne(4);
    EXPECT_EQ(TakeSwitches(), pairsOfOutputs(4, 1));
    ChannelMap oneToOne;
    for (int o = 1; o <= 16; ++o)
        oneToOne[o] = {o, o};
    EXPECT_EQ(m_layout.GetChannelMap(), oneToOne);

    m_fake->Fail("HT_AudioSwitch", 1);  // output 1's even channel stays
    m_layout.CloseAllRoutes(3);
    EXPECT_EQ(TakeSwitches(), pairsOfOutputs(3, 0));
    EXPECT_EQ(m_layout.GetChannelMap(), MapWith({{1, {1, 0}}}));

    m_layout.SwitchEvenToAllOutputs(3, 2);
    m_layout.SwitchOddToAllOutputs(3, 5);
    const Switches sent = TakeSwitches();
    ASSERT_EQ(sent.size(), 32u);
    EXPECT_EQ(sent[15], (std::vector<int>{3, 4, 32, 1}));
    EXPECT_EQ(sent[16], (std::vector<int>{3, 9, 1, 1}));
    EXPECT_EQ(m_layout.GetChannelMap().at(9), std::make_pair(2, 5));

    // Closing takes off each channel's own input; a channel without one sends nothing.
    m_layout.ToggleEvenRoute(3, 2, 9);
    m_fake->ResetCalls();
    m_fake->Fail("HT_AudioSwitch", 1);  // output 1's even channel keeps input 2
    m_layout.CloseAllRoutes(3);
    const Switches closed = TakeSwitches();
    ASSERT_EQ(closed.size(), 31u);
    EXPECT_EQ(closed[0], (std::vector<int>{3, 4, 2, 0}));
    EXPECT_EQ(closed[1], (std::vector<int>{3, 9, 1, 0}));
    EXPECT_EQ(closed[16], (std::vector<int>{3, 9, 17, 0})) << "output 9 has its odd channel alone";
    EXPECT_EQ(m_layout.GetChannelMap(), MapWith({{1, {2, 0}}}));
}

TEST_F(audioCardRoutes, AProcessorWithoutAudioCardsIsReportedOncePerCard)
{
    UseFake();
    m_fake->Clear("HT_GetAudioCardInfor");  // answered with nothing, as a processor without cards
    EXPECT_EQ(m_layout.CheckCard(3), 0);
    EXPECT_EQ(m_layout.CheckCard(3), 1) << "remembered also after the failed read";
    EXPECT_EQ(m_prompts.Texts(), QStringList{"Can't Read Valid Data From Audio Card"});
    EXPECT_EQ(m_prompts.Kinds(), QList<PromptKind>{PromptKind::Notice});
    EXPECT_EQ(m_fake->Count("HT_GetAudioCardCount"), 0);

    // Another card is read: the processor now has cards, and the same card is not read again.
    tagAudioInfor info;
    info.nCardCount = 1;
    m_fake->AnswerRecord("HT_GetAudioCardInfor", info);
    EXPECT_EQ(m_layout.CheckCard(4), 1);
    EXPECT_EQ(m_layout.CheckCard(4), 1);
    EXPECT_EQ(m_fake->Count("HT_GetAudioChannelMap"), 1);
    EXPECT_EQ(m_layout.GetChannelMap(), MapWith({}));
    EXPECT_EQ(m_prompts.Texts().size(), 1);
}

TEST_F(audioCardLayouts, LayoutValuesOfTwoNumbersInsideTheCardAreSwitched)
{
    UseFake();
    EXPECT_EQ(m_layout.CallLayout(1, 0, 3, 7), 0) << "no layout file";
    EXPECT_TRUE(TakeSwitches().empty());

    ASSERT_TRUE(m_folder.Write("Controllers/1/Layouts/2_7_audio.layout",
                               "[audio_card_3]\r\n"
                               "out_1=3,0\r\n"
                               "out_2=3\r\n"
                               "out_3=0,0\r\n"
                               "out_4=17,1\r\n"
                               "out_5=x,1\r\n"
                               "out_6= 4,1\r\n"
                               "out_7=\r\n"
                               "out_16=16,2\r\n"
                               "out_17=1,1\r\n"
                               "[audio_card_4]\r\n"
                               "out_8=1,1\r\n"));
    EXPECT_EQ(m_layout.CallLayout(1, 1, 3, 7), 1);
    EXPECT_EQ(TakeSwitches(), (Switches{{3, 5, 1, 0},
                                        {3, 6, 2, 0},  // "3,0": input 3 taken off output 1
                                        {3, 7, 11, 1},
                                        {3, 8, 12, 1},
                                        {3, 31, 31, 1},
                                        {3, 32, 32, 1}}));
    const QByteArray log = LogText();
    for (const char* skipped : {"out_2=3 ", "out_4=17,1 ", "out_5=x,1 "})
        EXPECT_TRUE(log.contains(skipped)) << skipped << " in " << log.constData();
    EXPECT_FALSE(log.contains("out_3=")) << "an output saved without a route is no fault";
}

TEST_F(audioCardLayouts, ASaveThatCannotWriteReportsFailureAndWritesNothing)
{
    UseFake();
    m_fake->Fail("HT_GetAudioCardCount", 1);
    EXPECT_EQ(m_layout.SaveLayout(1, 0, 3, 7), 0);
    EXPECT_FALSE(QFile::exists(m_folder.File("Controllers/1/Layouts/1_7_audio.layout")));

    // A file where the folder should be.
    ASSERT_TRUE(m_folder.Write("Controllers/2/Layouts", "not a folder"));
    EXPECT_EQ(m_layout.SaveLayout(2, 0, 3, 7), 0);

    // A card whose routes cannot be read keeps its earlier layout.
    ASSERT_TRUE(m_folder.Write("Controllers/1/Layouts/1_7_audio.layout", "[audio_card_3]\r\nout_1=2,1\r\n"));
    m_fake->Fail("HT_GetAudioChannelMap", 1);
    EXPECT_EQ(m_layout.SaveLayout(1, 0, 3, 7), 1);
    EXPECT_EQ(m_folder.Read("Controllers/1/Layouts/1_7_audio.layout"), QByteArray("[audio_card_3]\r\nout_1=2,1\r\n"));
}

TEST_F(audioCardLayouts, ASavedLayoutRestoresTheCardsRoutesOnTheSimulatedProcessor)
{
    testsupport::SimProcess sim;
    ASSERT_TRUE(sim.Start(testsupport::SimScenario("audio-cards.json")));
    m_link.emplace(sim.Port());
    ASSERT_TRUE(m_link->Connected());
    // Another card's layout in the same file is left as it is.
    const QString file = "Controllers/1/Layouts/1_7_audio.layout";
    ASSERT_TRUE(m_folder.Write(file, "[audio_card_5]\r\nout_1=2,1\r\n"));

    // The scenario: logical 1 on output 1 (both channels), 3 on output 4's even channel and 5 on
    // output 5's odd one. The layout keeps each output's even input.
    ASSERT_EQ(m_layout.SaveLayout(1, 0, 3, 7), 1);
    const QString text = QString::fromUtf8(m_folder.Read(file));
    EXPECT_TRUE(text.startsWith("[audio_card_5]\r\nout_1=2,1\r\n[audio_card_3]\r\nout_1=1,1\r\nout_2=0,0\r\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("\r\nout_4=3,1\r\nout_5=0,0\r\n")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("\r\nout_16=0,0\r\n")) << text.toStdString();

    ASSERT_EQ(m_layout.CloseRoute(3, 1, 1), 1);
    ASSERT_EQ(HT_AudioSwitch(g_lDeviceHandle, 3, 6, 8, 0), 1);
    ASSERT_EQ(m_layout.ReadChannelMap(3), 1);
    EXPECT_EQ(m_layout.GetChannelMap(), MapWith({{5, {0, 5}}}));

    EXPECT_EQ(m_layout.CallLayout(1, 0, 3, 7), 1);
    ASSERT_EQ(m_layout.ReadChannelMap(3), 1);
    EXPECT_EQ(m_layout.GetChannelMap(), MapWith({{1, {1, 1}}, {4, {3, 3}}, {5, {0, 5}}}))
        << "each saved route comes back on both channels";

    // The card now reports four outputs: its section is written anew with four keys.
    ASSERT_TRUE(m_folder.Write("fewer.json", QByteArray(R"({"processor": {"machine": "dual_mode",
        "audioCards": [{"card": 3, "outputs": 4, "routes": [{"input": 2, "output": 8}]}]}})")));
    ASSERT_TRUE(sim.Load(m_folder.File("fewer.json")));
    ASSERT_EQ(m_layout.SaveLayout(1, 0, 3, 7), 1);
    EXPECT_EQ(m_folder.Read(file),
              QByteArray("[audio_card_5]\r\nout_1=2,1\r\n"
                         "[audio_card_3]\r\nout_1=0,0\r\nout_2=0,0\r\nout_3=0,0\r\nout_4=1,1\r\n"));
}
