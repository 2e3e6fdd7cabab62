// The peer keyboard link: its table of stations, frames of other stations' keyboards passed on,
// frames of listed stations acted on here, others dropped.
#include "KeyboardBridgeFixture.h"

#include <QThread>

using namespace keyboardtest;

namespace {

class keyboardPeer : public keyboardBridge {
protected:
    QJsonArray StationReceived() { return m_sim.StationReceived(); }
};

}  // namespace

TEST_F(keyboardPeer, TableTakesWellFormedEntriesOnly)
{
    ASSERT_TRUE(m_folder.Write(QStringLiteral("Keyboard.ini"),
                               "[P2PKeyboard]\nMatrixLogID=4\nLocalPort=20100\n[MATRIX_LIST]\n"
                               "1=1.2.3.4:5\n"          // nine characters: no entry
                               "7=10.0.0.4:20000\n"
                               "9=300.1.1.1:20000\n"    // octet out of range
                               "12=10.0.0.5:70000\n"    // port out of range
                               "13=no address here\n"
                               "256=10.0.0.9:21000 spare\n"
                               "257=10.0.0.10:20000\n"));  // past the table
    CKeyboardP2PLink link;
    EXPECT_EQ(1, link.LoadConfig(m_folder.File(QStringLiteral("Keyboard.ini"))));
    EXPECT_EQ(4, link.GetLogicalAddress());
    EXPECT_EQ(20100, link.LocalPort());
    const std::map<int, tagPeerStation> peers = link.Peers();
    ASSERT_EQ(2u, peers.size());
    EXPECT_EQ("10.0.0.4", peers.at(7).strIP);
    EXPECT_EQ(20000, peers.at(7).nPort);
    EXPECT_EQ("10.0.0.9", peers.at(256).strIP);
    const QString log = Log();
    for (const char* skipped : {"[MATRIX_LIST] 9=300.1.1.1:20000", "[MATRIX_LIST] 12=", "[MATRIX_LIST] 13="})
        EXPECT_TRUE(log.contains(QLatin1String(skipped))) << skipped;
    EXPECT_FALSE(log.contains(QStringLiteral("[MATRIX_LIST] 1=")));

    const unsigned char frame[] = {0x03, 0x05, 0x01, 0x1E};
    EXPECT_EQ(-1, link.Forward(5, frame, sizeof frame));
}

TEST_F(keyboardPeer, OtherStationsKeyboardIsForwardedAndTheLinkStillReceives)
{
    ASSERT_TRUE(Start({.station = true}));
    // Keyboard 7 belongs to station 7: the frame goes there whole and nothing reaches the matrix.
    const QByteArray frame = ShowFrame(7, 30, 7, 9);
    Send(frame);
    ASSERT_TRUE(WaitUntil([&] { return !StationReceived().isEmpty(); }));
    EXPECT_EQ(QString::fromLatin1(frame.toHex().toUpper()),
              StationReceived().first()[QStringLiteral("bytes")].toString().toUpper());
    const QString forwarded = QStringLiteral("发送P2P[矩阵ID=7 ,127.0.0.5 ,%1] 键盘数据长度= 8 :07 07 05 01 07 00 09 1E")
                                  .arg(m_sim.UdpPort(QStringLiteral("peerStation")));
    EXPECT_TRUE(WaitUntil([&] { return Log().contains(forwarded); }));
    // The station's own frames still arrive and act here.
    ASSERT_TRUE(m_sim.StationSend(ShowFrame(7)));
    ASSERT_TRUE(WaitUntil([&] { return CameraOn(205) == 17; }));
    EXPECT_EQ(-1, CameraOn(207));
    EXPECT_TRUE(WaitUntil([&] { return Log().contains(QStringLiteral("接收P2P[127.0.0.5:")); }));
}

TEST_F(keyboardPeer, PeerLoginIsAnsweredHereAndLogsTheMatrixIn)
{
    const QJsonObject account{{QStringLiteral("user"), 1}, {QStringLiteral("password"), QStringLiteral("135790")}};
    ASSERT_TRUE(Start({.protocol = 2, .station = true, .extra = QStringLiteral("[LogIn]\nuserid=1\npassword=135790\n")}, account));
    // The local keyboard is heard once, so replies know where it is.
    Send(Bytes({0x03, 0x01, 0x05, 0x22}));  // F 34: no command
    QThread::msleep(50);
    ASSERT_TRUE(m_sim.StationSend(kLogin));
    ASSERT_TRUE(WaitUntil([&] { return m_sim.KeyboardReplies() == QStringList{QStringLiteral("F3010501")}; }));
    ASSERT_TRUE(WaitUntil([&] { return LoggedIn(); }));
    // The peer's camera frame moves the camera.
    ASSERT_TRUE(m_sim.StationSend(MoveFrame(7)));
    ASSERT_TRUE(WaitUntil([&] { return Moving(12); }));
}

TEST_F(keyboardPeer, UnlistedHostIsDropped)
{
    ASSERT_TRUE(Start({.trans = false, .station = true}));
    QUdpSocket stranger;
    ASSERT_TRUE(stranger.bind(QHostAddress(QStringLiteral("127.0.0.3")), 0));
    for (int i = 0; i < 30; ++i)
        stranger.writeDatagram(MoveFrame(0), QHostAddress::LocalHost, static_cast<quint16>(m_linkPort));
    ASSERT_TRUE(WaitUntil([&] { return Log().contains(QStringLiteral("a datagram from 127.0.0.3")); }));
    QThread::msleep(50);
    tagPtzCommand got;
    EXPECT_EQ(0, m_bridge.GetQueue().PopLast(&got));
    // A flood costs a burst of lines, not one a datagram.
    EXPECT_LE(Log().count(QStringLiteral("a datagram from 127.0.0.3")), 10);
    // The listed station is still heard.
    ASSERT_TRUE(m_sim.StationSend(MoveFrame(0)));
    ASSERT_TRUE(WaitQueued(&got));
    EXPECT_EQ(12, got.nCamera);
}

TEST_F(keyboardPeer, AcceptUnlistedHearsAnyHost)
{
    ASSERT_TRUE(Start({.trans = false, .station = true, .acceptUnlisted = true}));
    QUdpSocket stranger;
    ASSERT_TRUE(stranger.bind(QHostAddress(QStringLiteral("127.0.0.3")), 0));
    stranger.writeDatagram(MoveFrame(0), QHostAddress::LocalHost, static_cast<quint16>(m_linkPort));
    tagPtzCommand got;
    ASSERT_TRUE(WaitQueued(&got));
    EXPECT_EQ(12, got.nCamera);
}
