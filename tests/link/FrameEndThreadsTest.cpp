// The frame's end while a worker of its own waits longer than the frame's bound for it: the connect
// worker in the decoder cards' round, held past the round's deadline, and the connect command's
// peer round asking a peer that never answers, with an answer time longer than the bound. Both
// work on the frame's members, so the frame waits for each until it ends: no thread of it is left
// running. Against the simulated processor, decoder cards and peers.
#include "link/ConnectFixture.h"

#include "app/Threads.h"
#include "cameras/DecoderCardLink.h"
#include "cameras/IPCardRound.h"
#include "cameras/LocalPlatform.h"
#include "devices/presence/QueryConnectionState.h"
#include "link/Presence.h"

#include <QJsonArray>
#include <QJsonObject>

#include <atomic>
#include <chrono>
#include <thread>

namespace frameendthreadstest {

// Longer than what the frame gives the connect worker (the round's 4 s and 2 s) and the peer
// round (2 s) before it would leave them running.
constexpr int kHeldMs = 8000;
constexpr int kWaitMs = 20000;

// Decoder cards in slots 3 and 4 at their own loopback addresses.
const QByteArray kCardScenario = R"({"processor": {"machine": "dual_mode", "inputCards": [
    {"slot": 1, "name": "DVI-1", "type": 2, "mask": 1},
    {"slot": 3, "name": "IPC-3", "type": 14, "mask": 1, "picture": [1920, 1080], "ip": "127.0.0.3", "mode": 4},
    {"slot": 4, "name": "IPC-4", "type": 14, "mask": 1, "picture": [1920, 1080], "ip": "127.0.0.4", "mode": 2}],
  "groups": [{"group": 0, "enabled": 1, "cols": 2, "rows": 2, "windows": []}]}})";

class frameEndThreads : public ConnectTest {
protected:
    void TearDown() override
    {
        if (m_holder.joinable())
            m_holder.join();
        CIPCardRound::JoinWorkers();
        CDecoderCardLink::SetTestPort(0);
        CLocalPlatform::GetInstance()->ClearCards();
        CLocalPlatform::GetInstance()->ClearRegions();
        if (m_bPresence) {
            Remote_MessageCallback(nullptr, 0, nullptr);
            UnInitializeUDPServer();
            UnInitializeUDPClient();
            SetPresenceAnswerTime(1000);
        }
        ConnectTest::TearDown();
    }

    // Ends the frame; no thread it stopped is left running.
    void EndFrameLeavesNoThread()
    {
        const int stragglers = StragglerThreadCount();
        m_frame.reset();
        EXPECT_EQ(StragglerThreadCount(), stragglers) << "a thread of the frame outlived it";
    }

    std::thread m_holder;
    bool m_bPresence = false;
};


TEST_F(frameEndThreads, TheConnectWorkerHeldInTheDecoderCardsRoundPastItsBoundIsWaitedFor)
{
    ASSERT_TRUE(m_folder.Write(QStringLiteral("cards.json"), kCardScenario));
    ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("cards.json"))));
    CDecoderCardLink::SetTestPort(m_sim.TcpPort(QStringLiteral("processor/card/3")));
    CLocalPlatform::GetInstance()->ClearCards();
    UseSimController(4);
    // The cards take their commands and never answer: the round waits for them.
    for (const int slot : {3, 4})
        ASSERT_TRUE(m_sim.Command(QStringLiteral("cardfault %1 silent").arg(slot)));
    m_frame->OnConnectRequest();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !m_sim.Control(QStringLiteral("cardcommands 3")).value(QStringLiteral("commands")).toArray().isEmpty(); },
        kWaitMs))
        << "the connect never asked the cards";

    // The round's table held: the round cannot end before the holder lets go.
    std::atomic<bool> held{false};
    m_holder = std::thread([&held] {
        std::lock_guard<std::mutex> lock(g_csIPCardTable);
        held = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(kHeldMs));
    });
    while (!held)
        std::this_thread::yield();
    EndFrameLeavesNoThread();
}

TEST_F(frameEndThreads, ThePeerRoundAskingASilentPeerPastItsBoundIsWaitedFor)
{
    ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("processor-basic.json")));
    UseSimController(4);
    testsupport::SimProcess peers;
    ASSERT_TRUE(m_folder.Write("peers.json", R"({"presence": {"peers": [{"address": "127.0.0.4", "mode": "silent"}]}})"));
    ASSERT_TRUE(peers.Start(m_folder.File("peers.json")));
    m_bPresence = true;
    ASSERT_EQ(InitializeUDPClient(), 0);
    SetPresenceAnswerTime(kHeldMs);
    const QJsonObject peer = peers.RoleState("presence").value("peers").toArray().at(0).toObject();
    ASSERT_TRUE(m_folder.Write("Controllers/Config/ClientsIPList.ini",
                               QStringLiteral("[IPLIST]\r\n1=%1,%2,2100\r\n")
                                   .arg(peer.value("address").toString())
                                   .arg(peer.value("port").toInt())
                                   .toUtf8()));
    m_frame->LoadClientsIPList();
    m_frame->OnConnectCommand();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !peers.RoleState("presence").value("peers").toArray().at(0).toObject().value("received").toArray().isEmpty();
        },
        kWaitMs))
        << "the round never asked the peer";
    EndFrameLeavesNoThread();
}

}  // namespace frameendthreadstest
