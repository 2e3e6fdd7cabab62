// The peer table read again while the bridge forwards: every frame still reaches the station its
// keyboard names, which both tables list, and nothing reads the table while it is rewritten.
#include "KeyboardBridgeFixture.h"

#include <atomic>
#include <thread>

using namespace keyboardtest;

namespace keyboardpeersreloadtest {

class keyboardPeersReload : public keyboardBridge {};

TEST_F(keyboardPeersReload, FramesForwardedWhileTheTableIsReadAgainAllReachTheListedStation)
{
    ASSERT_TRUE(Start({.station = true}));
    // Two tables that both list the station, as peer 200 (late: a table cleared and filled again
    // from the start lacks it longest), beside stations of their own nobody listens for.
    const QString station = QStringLiteral("127.0.0.5:%1").arg(m_sim.UdpPort(QStringLiteral("peerStation")));
    const auto table = [&](int firstOther) {
        QString ini = QStringLiteral("[P2PKeyboard]\nMatrixLogID=1\nLocalPort=%1\n[MATRIX_LIST]\n").arg(m_linkPort);
        for (int id = firstOther; id < firstOther + 40; ++id)
            ini += QStringLiteral("%1=127.0.0.6:%2\n").arg(id).arg(21000 + id);
        ini += QStringLiteral("200=%1\n").arg(station);
        return ini.toUtf8();
    };
    ASSERT_TRUE(m_folder.Write(QStringLiteral("PeersA.ini"), table(1)));
    ASSERT_TRUE(m_folder.Write(QStringLiteral("PeersB.ini"), table(100)));
    const QString files[] = {m_folder.File(QStringLiteral("PeersA.ini")), m_folder.File(QStringLiteral("PeersB.ini"))};

    m_peers.LoadConfig(files[0]);
    ASSERT_EQ(m_peers.Peers().count(200), 1u);
    std::atomic<bool> done {false};
    std::atomic<int> reloads {0};
    std::thread reloader([&] {
        // As a save of the keyboard settings would, over and over, until every frame has gone.
        for (int i = 0; !done; ++i) {
            m_peers.LoadConfig(files[i % 2]);
            ++reloads;
        }
    });
    // The frames go once the table is being read again.
    const bool reloading = WaitUntil([&] { return reloads > 0; });
    constexpr int kFrames = 40;
    QList<QByteArray> sent;
    for (int i = 0; i < kFrames && reloading && !HasFatalFailure(); ++i) {
        sent << ShowFrame(200, 30, 5, i + 1);
        Send(sent.last());
    }
    const bool allArrived = WaitUntil([&] { return m_sim.StationReceived().size() >= kFrames; });
    done = true;
    reloader.join();
    ASSERT_TRUE(reloading);
    EXPECT_GT(reloads.load(), 1);
    ASSERT_TRUE(allArrived) << m_sim.StationReceived().size() << " of " << kFrames << " frames reached the station: "
                            << QJsonDocument(m_sim.StationReceived()).toJson(QJsonDocument::Compact).toStdString();
    const QJsonArray received = m_sim.StationReceived();
    ASSERT_EQ(received.size(), kFrames);
    for (int i = 0; i < kFrames; ++i)
        EXPECT_EQ(QString::fromLatin1(sent[i].toHex().toUpper()), received[i][QStringLiteral("bytes")].toString().toUpper())
            << "frame " << i;
}

}  // namespace keyboardpeersreloadtest
