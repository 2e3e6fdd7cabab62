// The control-keyboard bridge against tessaly-sim's control keyboard and monitoring matrix: frames
// in over UDP or a pty, commands out in the matrix's protocol, the matrix login, the goodbye, and
// the configuration file.
#include "KeyboardBridgeFixture.h"

#include "cameras/PtzWorker.h"
#include "platform/Profile.h"

#include <QFile>
#include <QNetworkDatagram>
#include <QThread>

#include <sys/stat.h>

using namespace keyboardtest;

TEST_F(keyboardBridge, CoalescesWithinCycle)
{
    ASSERT_TRUE(Start({.keyboard = false}));
    ASSERT_NE(0, m_opened);
    {
        // Both land before the send thread's next look at the queue.
        CAutoCritSec lock(&m_bridge.GetQueue().m_cs);
        m_bridge.GetQueue().Push({0, 201, 5, 101, 0, 0, 1});
        m_bridge.GetQueue().Push({0, 202, 6, 101, 0, 0, 1});
    }
    ASSERT_TRUE(WaitUntil([&] { return CameraOn(202) == 6; }));
    QThread::msleep(50);
    EXPECT_EQ(-1, CameraOn(201));
    EXPECT_EQ(1, m_sim.CallCount(QStringLiteral("MatrixSwitch")));
}

// The PTZ pad may open, and start its worker on the bridge's queue, before the bridge has read
// that it forwards: every keyboard frame still reaches the matrix, none goes to the pad's cameras.
TEST_F(keyboardBridge, APtzPadWorkerOnTheQueueLeavesTheFramesToTheMatrix)
{
    CPtzWorker pad(m_bridge.GetQueue());
    // A platform without PTZ: what the pad takes goes nowhere.
    tagPtzPlatforms none;
    none.nThirdPartyEnable = 1;
    pad.SetPlatforms(none);
    pad.Start();
    m_peers.SetLogicalAddress(1);
    ASSERT_TRUE(Start({}));
    Send(kLogin);
    for (int camera = 20; camera < 80; ++camera) {
        SCOPED_TRACE(camera);
        Send(ShowFrame(1, 30, 5, camera));
        ASSERT_TRUE(WaitUntil([&] { return CameraOn(205) == camera; }));
    }
    // Once the bridge has stopped, the pad's worker takes the requests again.
    m_bridge.CloseChannels();
    CCommandQueue& queue = m_bridge.GetQueue();
    queue.Push({0, 0, 12, 2, 0, 3, 0});
    EXPECT_TRUE(WaitUntil([&] {
        CAutoCritSec lock(&queue.m_cs);
        return queue.m_list.empty();
    }));
}

TEST_F(keyboardBridge, FramesOfThisStationAreQueuedOthersForwarded)
{
    m_peers.SetLogicalAddress(3);
    ASSERT_TRUE(Start({}));
    // Keyboard 7 belongs to another station: the frame goes there, nothing reaches the matrix.
    Send(ShowFrame(7, 30, 7, 9));
    // Address 0 and this station's 3 are handled here.
    Send(MoveFrame(0));
    ASSERT_TRUE(WaitUntil([&] { return Moving(12); }));
    Send(ShowFrame(3));
    ASSERT_TRUE(WaitUntil([&] { return CameraOn(205) == 17; }));
    EXPECT_EQ(-1, CameraOn(207));
    EXPECT_EQ(1, m_sim.CallCount(QStringLiteral("MatrixSwitch")));
    EXPECT_EQ(3, g_nKeyboardAddr.load());
}

TEST_F(keyboardBridge, LoginAnsweredShortFrameLoggedAndNothingQueued)
{
    // Without transcoding nothing is passed on, and nothing takes the records off the queue.
    m_peers.SetLogicalAddress(3);
    ASSERT_TRUE(Start({.trans = false}));
    ASSERT_NE(0, m_opened);
    Send(kLogin);
    ASSERT_TRUE(WaitUntil([&] { return m_sim.KeyboardReplies() == QStringList{QStringLiteral("F3010501")}; }));
    EXPECT_EQ(1, g_nKeyboardAddr.load());
    EXPECT_EQ(5, g_nKeyboardSubAddr.load());

    Send(Bytes({0x02, 0x01, 0x05}));
    ASSERT_TRUE(WaitUntil([&] { return Log().contains(QStringLiteral("本地收到键盘的消息(错误):格式|长度=2")); }));
    tagPtzCommand got;
    EXPECT_EQ(0, m_bridge.GetQueue().PopLast(&got));

    Send(ShowFrame(7));
    ASSERT_TRUE(WaitQueued(&got));
    EXPECT_EQ(205, got.nReserved1);
    EXPECT_EQ(17, got.nCamera);
    EXPECT_EQ(101, got.nCommand);
}

TEST_F(keyboardBridge, Protocol2LoginFirst)
{
    const QJsonObject account{{QStringLiteral("user"), 1}, {QStringLiteral("password"), QStringLiteral("135790")}};
    ASSERT_TRUE(Start({.protocol = 2, .extra = QStringLiteral("[LogIn]\nuserid=1\npassword=135790\n")}, account));
    // The first frame only logs the matrix in.
    Send(MoveFrame(0));
    ASSERT_TRUE(WaitUntil([&] { return LoggedIn(); }));
    EXPECT_TRUE(WaitUntil([&] { return Log().contains(QStringLiteral("键盘|登陆矩阵信息,加到队列中")); }));
    QThread::msleep(50);
    EXPECT_FALSE(Moving(12));
    // The next one moves the camera.
    Send(MoveFrame(0));
    ASSERT_TRUE(WaitUntil([&] { return Moving(12); }));
    EXPECT_EQ(0, Matrix().value(QStringLiteral("refused")).toInt());
    // The password reaches the matrix and nothing else.
    EXPECT_FALSE(Log().contains(QStringLiteral("135790")));
}

TEST_F(keyboardBridge, SerialKeyboardSteersProtocol3Matrix)
{
    m_peers.SetLogicalAddress(1);
    ASSERT_TRUE(Start({.protocol = 3, .keyboardUdp = false}));
    ASSERT_NE(0, m_opened);
    Send(ShowFrame(1));  // logs the matrix in and is dropped
    ASSERT_TRUE(WaitUntil([&] { return LoggedIn(); }));
    Send(ShowFrame(1));
    ASSERT_TRUE(WaitUntil([&] {
        return Matrix().value(QStringLiteral("selected")).toObject().value(QStringLiteral("monitor")).toInt() == 205;
    }));
    Send(ShowFrame(1, 31));
    ASSERT_TRUE(WaitUntil([&] { return CameraOn(205) == 17; }));
    EXPECT_EQ(0, Matrix().value(QStringLiteral("refused")).toInt());
}

TEST_F(keyboardBridge, CloseChannelsSaysGoodbyeAndLogsTheMatrixOut)
{
    const QJsonObject account{{QStringLiteral("user"), 1}, {QStringLiteral("password"), QStringLiteral("135790")}};
    m_peers.SetLogicalAddress(1);
    ASSERT_TRUE(Start({.protocol = 2, .extra = QStringLiteral("[LogIn]\nuserid=1\npassword=135790\n")}, account));
    Send(kLogin);
    ASSERT_TRUE(WaitUntil([&] { return m_sim.KeyboardReplies().size() == 1; }));
    Send(ShowFrame(1));
    ASSERT_TRUE(WaitUntil([&] { return LoggedIn(); }));

    m_bridge.CloseChannels();
    EXPECT_FALSE(m_bridge.IsReceiving());
    EXPECT_FALSE(m_bridge.IsSending());
    EXPECT_EQ(0, StragglerThreadCount());
    ASSERT_TRUE(WaitUntil([&] { return m_sim.KeyboardReplies().size() == 2; }));
    EXPECT_EQ(QStringLiteral("F3010551"), m_sim.KeyboardReplies().last());
    ASSERT_TRUE(WaitUntil([&] { return !LoggedIn(); }));
    EXPECT_EQ(1, m_sim.CallCount(QStringLiteral("MatrixLogout")));
}

TEST_F(keyboardBridge, NoMatrixAddressNoMatrixSide)
{
    ASSERT_TRUE(Start({.keyboard = false, .matrixIp = false}));
    EXPECT_EQ(0, m_opened);
    EXPECT_TRUE(Log().contains(QStringLiteral("names no matrix address")));
    EXPECT_EQ(-1, m_bridge.SendToMatrix("#0[M1=C1]\r", 10));
    m_bridge.GetQueue().Push({0, 1, 1, 101, 0, 0, 1});
    QThread::msleep(50);
    EXPECT_EQ(0, m_sim.CallCount(QStringLiteral("MatrixSwitch")));
}

TEST_F(keyboardBridge, OtherHostsAndOverlongDatagramsAreDropped)
{
    ASSERT_TRUE(Start({.trans = false, .keyboardIp = QStringLiteral("127.0.0.2")}));
    QUdpSocket rogue;
    ASSERT_TRUE(rogue.bind(QHostAddress(QStringLiteral("127.0.0.3")), 0));
    rogue.writeDatagram(kLogin, QHostAddress::LocalHost, static_cast<quint16>(m_keyboardPort));
    ASSERT_TRUE(WaitUntil([&] { return Log().contains(QStringLiteral("a datagram from 127.0.0.3")); }));
    EXPECT_FALSE(rogue.waitForReadyRead(100));

    // From the keyboard's host, but far longer than any keyboard frame.
    QUdpSocket keyboardHost;
    ASSERT_TRUE(keyboardHost.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    keyboardHost.writeDatagram(QByteArray(2000, '\x07'), QHostAddress::LocalHost, static_cast<quint16>(m_keyboardPort));
    ASSERT_TRUE(WaitUntil([&] { return Log().contains(QStringLiteral("a datagram of 2000 bytes")); }));
    // The keyboard itself is still heard and answered.
    Send(kLogin);
    ASSERT_TRUE(WaitUntil([&] { return m_sim.KeyboardReplies() == QStringList{QStringLiteral("F3010501")}; }));
    EXPECT_FALSE(rogue.hasPendingDatagrams());
}

TEST_F(keyboardBridge, SaveConfigWritesItsKeysOnlyOwnerOnly)
{
    const QString path = m_folder.File(QStringLiteral("Controllers/Config/Keyboard.ini"));
    ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/Config/Keyboard.ini"),
                               "[LogIn]\r\nuserid=4\r\npassword=246810\r\n[TransCode]\r\nParity=2\r\nMatrixIP=10.1.2.3\r\n"));
    ::chmod(QFile::encodeName(path).constData(), 0644);
    m_bridge.LoadConfig(path);
    tagKeyboardConfig c;
    m_bridge.GetConfig(&c);
    EXPECT_EQ(QStringLiteral("246810"), c.strPassword);
    EXPECT_EQ(2, c.nMatrixParity);
    EXPECT_EQ(1026, c.nKeyboardLocalPort);
    EXPECT_EQ(1, c.bTransEnable);
    EXPECT_EQ(0, c.bKeyboardEnable);

    c.bKeyboardEnable = 1;
    c.nProtocol = 3;
    c.strMatrixIP = QStringLiteral("10.1.2.4");
    c.strPassword = QStringLiteral("999999");  // never written
    c.nFunCodeDelayTime = 77;                   // nor the line and key settings
    ASSERT_TRUE(m_bridge.SaveConfig(c));

    struct stat st {};
    ASSERT_EQ(0, ::stat(QFile::encodeName(path).constData(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777u);
    platform::DropProfileCache();
    const auto keys = [&](const char* section) { return platform::GetPrivateProfileKeyNames(QLatin1String(section), path); };
    EXPECT_EQ((QStringList{"RemotePort", "LocalPort"}), keys("UDP"));
    EXPECT_EQ((QStringList{"ID", "Boadrate"}), keys("COM"));
    EXPECT_EQ((QStringList{"Enable", "COM", "UDP"}), keys("TransEnable"));
    EXPECT_EQ((QStringList{"Parity", "MatrixIP", "Enable", "TransProtocal", "UDP", "LocalPort", "RemotePort", "COM", "BaudRate"}),
              keys("TransCode"));
    EXPECT_EQ((QStringList{"userid", "password"}), keys("LogIn"));
    const auto value = [&](const char* section, const char* key) {
        return platform::GetPrivateProfileString(QLatin1String(section), QLatin1String(key), QString(), path);
    };
    EXPECT_EQ(QStringLiteral("246810"), value("LogIn", "password"));
    EXPECT_EQ(QStringLiteral("10.1.2.4"), value("TransCode", "MatrixIP"));
    EXPECT_EQ(QStringLiteral("3"), value("TransCode", "TransProtocal"));
    EXPECT_EQ(QStringLiteral("1"), value("TransEnable", "Enable"));
    EXPECT_EQ(QStringLiteral("1"), value("TransEnable", "COM"));  // the keyboard is on its serial line
    EXPECT_EQ(QStringLiteral("0"), value("TransEnable", "UDP"));
    EXPECT_EQ(QStringLiteral("COM1"), value("COM", "ID"));
}
