// The window menu's commands on a window's IP decoder card against the simulated processor and
// its decoder cards: the split sent to the card and taken in after the pause, and the outside
// platform's streams stopped.

#include "MouseFixture.h"
#include "app/Globals.h"
#include "app/TessalyApp.h"
#include "cameras/DecoderCardLink.h"
#include "cameras/IPDecoderCards.h"
#include "cameras/WindowRegistry.h"
#include "devices/contrl/Contrl.h"
#include "devices/contrl/ContrlTransport.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "ui/CommandRouter.h"
#include "wall/commands/WindowDevice.h"
#include "wall/editing/WallMenuCommands.h"
#include "wall/editing/WindowMenuContext.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <cstring>
#include <cwchar>
#include <functional>
#include <vector>

namespace walltest {
namespace {

using namespace wallmenu;

// Slots 5 and 6 are the cards under test: both are type 14 and start in mode 1, but each has a
// loopback address of its own, so a command that reaches the wrong card shows up in the other
// one's list.
const QByteArray kCards = R"({"processor": {"machine": "dual_mode", "inputCards": [
    {"slot": 2, "name": "DVI-2", "type": 2},
    {"slot": 5, "name": "IPC-5", "type": 14, "picture": [1920, 1080], "ip": "127.0.0.5", "mode": 1},
    {"slot": 6, "name": "IPC-6", "type": 14, "picture": [1920, 1080], "ip": "127.0.0.6", "mode": 1}],
  "groups": [{"group": 0, "cols": 3, "rows": 2, "windows": []}]}})";

const char kStopLine[] = "rtp://mingsoft.tessaly";

// The pause after a card's answer is not timed here: its continuation is queued in `pauses`, and a
// test ends the pause by calling it. That lets a test look at the state before and after the pause
// without sleeping.
class cardMenu : public MouseFixture {
protected:
    void SetUp() override
    {
        MouseFixture::SetUp();
        ASSERT_TRUE(m_folder.Write(QStringLiteral("cards.json"), kCards));
        ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("cards.json"))));
        // One second bounds each receive, so a missing answer fails the test quickly instead of
        // stalling it.
        contrl::Timeouts t;
        t.nReceiveMs = 1000;
        contrl::SetTimeouts(t);
        HT_Initialize();
        tagIPPort address;
        std::strcpy(address.szIP, "127.0.0.1");
        address.nPort = m_sim.Port();
        long handle = 0;
        ASSERT_NE(HT_Connect(&address, &handle, 1), 0);
        g_lDeviceHandle = handle;
        UseDevice(&m_device);
        // One port serves both cards, since the link takes a single test port; the cards are told
        // apart by the addresses given in the loop below.
        CDecoderCardLink::SetTestPort(m_sim.TcpPort(QStringLiteral("processor/card/5")));
        CDecoderCardLink::SetTestTimeoutCap(1000);
        for (const auto& [slot, ip] : {std::pair{5, L"127.0.0.5"}, {6, L"127.0.0.6"}}) {
            AddSource(slot, 14);
            SetCardIp(slot, ip);
        }
        view.SetWindowMenuContext(&menus);
        // The continuation is kept, not run, so the change stays under way until a test or
        // TearDown calls it.
        view.SetCardModePause([this](std::function<void()> finish) { pauses.push_back(std::move(finish)); });
        // The regions read are thrown away; the read matters because the simulator counts it as a
        // call of HT_GetNonChannelConfig.
        menus.refreshCard = [](int slot, int mode) {
            std::vector<tagPictureRegion> regions;
            CIPDecoderCards::ReadPictureRegions(slot, mode, &regions);
        };
    }
    void TearDown() override
    {
        // Every exchange ends within its time-outs; the worker is not left talking to a card.
        for (const auto& finish : pauses)
            finish();
        // Both slots are waited for because a test may end with a change still pending, as the
        // first one does for slot 6.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !view.CardModeUnderWay(5) && !view.CardModeUnderWay(6); }, 10000));
        MouseFixture::TearDown();
        // The context and the queue are members of this class and are destroyed before the
        // inherited view, so the view has to let go of both. This comes after the continuations
        // have run, as they still use the context.
        view.SetWindowMenuContext(nullptr);
        view.SetCardModePause(nullptr);
        HT_Uninitialize();
        g_lDeviceHandle = 0;
        CDecoderCardLink::SetTestPort(0);
        CDecoderCardLink::SetTestTimeoutCap(0);
        contrl::SetTimeouts(contrl::Timeouts());
        // The login data and the window registry are global; values left here would carry over
        // into the next test.
        theApp.g_PlatformLogin.n3PartyPlatformEnable = 0;
        theApp.g_PlatformLogin.n3PartyPlatformKind = 0;
        for (auto& list : CWindowRegistry::GetInstance()->vecWallChannels)
            list.clear();
    }

    void AddSource(int slot, int type)
    {
        tagSourceRecord r;
        r.nSlotId = slot;
        r.nCardType = type;
        commands.sources[0].push_back(r);
    }
    // Calling this again for a slot points it at another address, which is how a test makes a card
    // unreachable.
    void SetCardIp(int slot, const wchar_t* ip)
    {
        tagIpDecoderCard card;
        std::wcscpy(card.szCardIp, ip);
        commands.localPlatform.SetCard(slot, card);
    }
    // The only selected window, on a decoder card's slot.
    tagWallWindow& Select(int slot, int kind = 14)
    {
        // A test may select twice; without this the earlier window would stay selected beside the
        // new one.
        for (tagWallWindow& w : Windows())
            w.bSelected = 0;
        tagWallWindow& w = PutWindow({100, 200, 400, 380}, 1);
        w.nSource = slot;
        w.nKind = kind;
        return w;
    }
    void Command(unsigned id) { ASSERT_TRUE(view.ViewCommands().SendCommand(id)) << id; }
    // The exchange with the card handed back to the view.
    void WaitForCard(int slot)
    {
        // Either outcome ends the wait: a queued pause when the card accepted, or no change under
        // way when it did not. The caller has to check which one happened. A continuation left in
        // `pauses` from an earlier card would end the wait at once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !pauses.empty() || !view.CardModeUnderWay(slot); }, 10000));
    }
    QStringList CardCommands(int slot)
    {
        QStringList out;
        for (const QJsonValue& v :
             m_sim.Control(QStringLiteral("cardcommands %1").arg(slot)).value(QStringLiteral("commands")).toArray())
            out << v.toString();
        return out;
    }
    QString Url(int slot, int picture) { return m_sim.Url(slot, picture).value(QStringLiteral("url")).toString(); }

    CWindowMenuContext menus;
    std::vector<std::function<void()>> pauses;
    testsupport::TempFolder m_folder;
    // Declared after the folder, so the simulator is destroyed before the folder holding its
    // scenario file.
    testsupport::SimProcess m_sim;
    CProcessorWindowDevice m_device;
};

}  // namespace

TEST_F(cardMenu, ASplitTheCardTakesIsTakenInAfterThePauseAndAnotherWaitsForIt)
{
    Select(5);
    ASSERT_TRUE(m_sim.ResetCalls());
    Command(kIpCardMode4);
    WaitForCard(5);
    ASSERT_EQ(pauses.size(), 1u);
    // Slot 5 is odd and so the card's first unit, 0; the split into four gives "smod,0,4".
    EXPECT_EQ(CardCommands(5), QStringList{"smod,0,4"});
    EXPECT_TRUE(menus.cardRefreshes.empty()) << "nothing is read before the pause ends";
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_GetNonChannelConfig")), 0);

    // While the card's change is under way another for it is ignored.
    Command(kIpCardMode2);
    EXPECT_EQ(CardCommands(5), QStringList{"smod,0,4"});

    pauses.front()();
    // Emptied so that the wait for slot 6 sees only its own pause, and TearDown does not run this
    // continuation a second time.
    pauses.clear();
    EXPECT_EQ(commands.localPlatform.GetChannelCount(5), 4);
    EXPECT_EQ(menus.cardRefreshes, (std::vector<std::pair<int, int>>{{5, 4}}));
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_GetNonChannelConfig")), 1);
    EXPECT_FALSE(view.CardModeUnderWay(5));

    // An even slot is the card's second unit.
    Select(6);
    Command(kIpCardMode9);
    WaitForCard(6);
    EXPECT_EQ(CardCommands(6), QStringList{"smod,1,9"});
}

TEST_F(cardMenu, ACardThatCannotBeReachedOrNoCardChangesNothing)
{
    // No selection, then a window of slot 0: nothing is sent.
    Command(kIpCardMode4);
    // The window still has kind 14, so only its slot can be the reason that nothing is sent.
    Select(0);
    Command(kIpCardMode4);
    EXPECT_TRUE(CardCommands(5).isEmpty());
    EXPECT_FALSE(view.CardModeUnderWay(0));

    // No card listens at the address the table holds for slot 5.
    SetCardIp(5, L"127.0.0.9");
    // A known count of 1 makes a wrongly stored split visible, as the command asks for 4.
    commands.localPlatform.SetChannelCount(5, 1);
    Select(5);
    ASSERT_TRUE(m_sim.ResetCalls());
    Command(kIpCardMode4);
    WaitForCard(5);
    EXPECT_TRUE(pauses.empty()) << "no pause after a refusal";
    EXPECT_EQ(commands.localPlatform.GetChannelCount(5), 1);
    EXPECT_TRUE(menus.cardRefreshes.empty());
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_GetNonChannelConfig")), 0);
}

TEST_F(cardMenu, CloseCameraStopsThePicturesOfTheCardAndTheWindowShowsNoCamera)
{
    commands.localPlatform.SetChannelCount(5, 4);
    tagWallWindow& w = Select(5);
    // Cameras 10 to 13 fill the four cells, so each -1 expected later must come from the command.
    for (int i = 0; i < 4; ++i)
        w.nCellCamera[i] = 10 + i;
    ASSERT_TRUE(m_sim.ResetCalls());
    Command(kCloseCamera);
    Command(kStopIpCardStream);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_SetIPSlotCardURL")), 0) << "no outside platform";
    EXPECT_EQ(Windows()[0].nKind, 14);

    theApp.g_PlatformLogin.n3PartyPlatformEnable = 1;
    theApp.g_PlatformLogin.n3PartyPlatformKind = 2;
    Command(kCloseCamera);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Url(5, i), kStopLine) << i;
        EXPECT_EQ(Windows()[0].nCellCamera[i], -1) << i;
    }
    // The channel count of 4 limits the stop to pictures 0 to 3; a fifth has no URL.
    EXPECT_EQ(Url(5, 4), QString());
    EXPECT_EQ(Windows().size(), 1u);
    EXPECT_EQ(Windows()[0].nKind, 11);
}

// Unlike closing the camera, this command sends the stop line to the four pictures but keeps the
// window's kind 14 and its camera 12.
TEST_F(cardMenu, StopIpCardStreamStopsThePicturesAndLeavesTheWindow)
{
    theApp.g_PlatformLogin.n3PartyPlatformEnable = 1;
    theApp.g_PlatformLogin.n3PartyPlatformKind = 2;
    commands.localPlatform.SetChannelCount(6, 4);
    tagWallWindow& w = Select(6);
    w.nCellCamera[2] = 12;
    Command(kStopIpCardStream);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Url(6, i), kStopLine) << i;
    EXPECT_EQ(Windows()[0].nKind, 14);
    EXPECT_EQ(Windows()[0].nCellCamera[2], 12);
}

TEST_F(cardMenu, CloseCameraOnAMebellPlatformReleasesTheCardsChannelsOnEveryWall)
{
    theApp.g_PlatformLogin.n3PartyPlatformEnable = 1;
    theApp.g_PlatformLogin.n3PartyPlatformKind = 3;
    CWindowRegistry* registry = CWindowRegistry::GetInstance();
    // Each wall gets channel 2 on slot 5 and channel 3 on slot 6. Closing the camera on slot 5
    // must turn the first into -1 and leave the second at 3.
    for (auto& list : registry->vecWallChannels)
        list = {{5, 2}, {6, 3}};
    Select(5);
    ASSERT_TRUE(m_sim.ResetCalls());
    Command(kCloseCamera);
    for (const auto& list : registry->vecWallChannels) {
        EXPECT_EQ(list[0].nChannel, -1);
        EXPECT_EQ(list[1].nChannel, 3);
    }
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_SetIPSlotCardURL")), 0);
    EXPECT_EQ(Windows()[0].nKind, 14);
}

}  // namespace walltest
