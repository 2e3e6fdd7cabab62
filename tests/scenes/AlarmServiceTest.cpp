// The alarm and remote-control service running on its own thread, reached over TCP on 127.0.0.1:
// scene calls and raw relays against the simulated processor, clients coming and going, the
// stop, the bind failure, and peers that send whatever they like.
#include "AlarmServiceFixture.h"

#include "scenes/AlarmCommand.h"
#include "support/PromptRecorder.h"

#include <QRegularExpression>
#include <QTcpServer>

#include <future>
#include <random>
#include <stop_token>
#include <thread>
#include <vector>

namespace {

class alarmService : public AlarmServiceFixture {};

// An alarm client that answers every notice at once, so the service's short wait for an answer
// ends at once too.
class NoticeResponder {
public:
    // Returns only once the thread has tried to bind its socket, so Port() is final from then on;
    // it is 0 if the bind failed.
    NoticeResponder()
    {
        std::promise<quint16> bound;
        auto port = bound.get_future();
        m_thread = std::jthread([this, &bound](std::stop_token stop) {
            QUdpSocket socket;
            bound.set_value(socket.bind(QHostAddress::LocalHost, 0) ? socket.localPort() : 0);
            while (!stop.stop_requested()) {
                // Waits at most 50 ms at a time, so a stop request is noticed soon even when no
                // notice comes.
                if (!socket.waitForReadyRead(50))
                    continue;
                while (socket.hasPendingDatagrams()) {
                    QHostAddress from;
                    quint16 fromPort = 0;
                    // Larger than a notice, which is 260 bytes with its zero padding, so none is
                    // cut short.
                    char datagram[300];
                    if (socket.readDatagram(datagram, sizeof(datagram), &from, &fromPort) >= 0) {
                        ++received;
                        socket.writeDatagram("ok", 2, from, fromPort);
                    }
                }
            }
        });
        m_port = port.get();
    }
    quint16 Port() const { return m_port; }
    std::atomic<int> received{0};

private:
    quint16 m_port = 0;
    // Declared last and so destroyed first: its destructor requests the stop and joins while the
    // members the thread uses still exist.
    std::jthread m_thread;
};

class alarmServiceHostile : public AlarmServiceFixture {};

}  // namespace

TEST_F(alarmService, ASceneCallReachesTheProcessorAndIsAnsweredWithoutANotice)
{
    // The link comes before the server because the context passes scene calls on through the
    // library's device handle.
    LinkSimulator();
    StartServer(Settings(3));
    ASSERT_EQ(m_server->GetState(), CAlarmServer::State::Listening);
    auto client = Connect();
    EXPECT_EQ(Exchange(*client, "<call,4,1>", 6), "<OK>\r\n");
    EXPECT_EQ(SimWindows(1), QList<int>{40}) << "scene 5 (index 4) on group 1";
    EXPECT_EQ(m_context->Calls(), (QStringList{"kill polling", "call scene 5 on group 1", "select 5"}));
    EXPECT_FALSE(m_notices.hasPendingDatagrams());

    // Index 5 is scene 6, which the store does not hold for group 1. The warning names scene 6,
    // and the count below stays at the one call made before.
    const QByteArray warning = CAlarmService::WarningReply(6);
    EXPECT_EQ(Exchange(*client, "<CALL,5,1>", warning.size()), warning);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_CallSceneByScrGroupID")), 1);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_SendRawDataCallback")), 0) << "a scene call is never relayed";
}

TEST_F(alarmService, OtherBytesAreRelayedAndTheAnswerComesBackUnchanged)
{
    LinkSimulator();
    StartServer(Settings(3));
    auto client = Connect();
    // The length is given explicitly, and 0xFF is never valid in UTF-8, so a relay that went
    // through text would change the bytes.
    const QByteArray bytes("<\x01\xFF\x7F>", 5);
    EXPECT_EQ(Exchange(*client, bytes, 5), bytes);
    EXPECT_EQ(m_sim.RawData(), QStringList{"3C01FF7F3E"});
    EXPECT_EQ(NextNotice(), Notice("<0,1,1>"));

    // The controller refusing the bytes is told to the peer.
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_SendRawDataCallback")));
    const QByteArray down = "<Err ,controller is down status >\r\n";
    EXPECT_EQ(Exchange(*client, "<abc>", down.size()), down);
}

TEST_F(alarmService, AnAlarmChannelOpensItsWindowsAndIsAnnounced)
{
    StartServer(Settings(1));
    auto client = Connect();
    // The number before the @ is the channel. The context returns 0 for the linked windows, and
    // the peer is still answered OK.
    EXPECT_EQ(Exchange(*client, "12@door", 6), "<OK>\r\n");
    EXPECT_EQ(NextNotice(), Notice("<12,1,1>"));
    EXPECT_EQ(m_context->Calls(), (QStringList{"kill polling", "alarm windows 12"}));
    EXPECT_TRUE(AlarmLog().endsWith(":  12@door"));
}

TEST_F(alarmService, ClientsThatLeaveAreDroppedAndTheStopClosesTheRest)
{
    StartServer(Settings(1));
    {
        auto once = Connect();
        // Without this wait the count of 0 expected below could be met before the client had been
        // accepted at all.
        ASSERT_TRUE(testsupport::WaitUntil([&] { return m_server->ClientCount() == 1; }));
        once->disconnectFromHost();
    }
    EXPECT_TRUE(testsupport::WaitUntil([&] { return m_server->ClientCount() == 0; })) << "none left behind";

    auto first = Connect();
    auto second = Connect();
    // A client that sends nothing holds nobody up.
    EXPECT_EQ(Exchange(*second, "7@gate", 6), "<OK>\r\n");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return m_server->ClientCount() == 2; }));

    StopServer();
    EXPECT_EQ(m_server->GetState(), CAlarmServer::State::Stopped);
    EXPECT_EQ(m_server->ClientCount(), 0);
    // The state is looked at first because waitForDisconnected returns false on a socket that is
    // already unconnected.
    for (QTcpSocket* s : {first.get(), second.get()})
        EXPECT_TRUE(s->state() == QAbstractSocket::UnconnectedState || s->waitForDisconnected(5000));
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(m_server->ListenPort()));
    EXPECT_FALSE(late.waitForConnected(5000)) << "the listening socket is closed";
}

TEST_F(alarmService, ABusyPortIsReportedInTheOperatorsLanguage)
{
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::AnyIPv4, 0));
    testsupport::PromptRecorder prompts;
    tagAlarmServiceSettings settings = Settings(1);
    settings.nPort = taken.serverPort();
    // StartServer stops the service before it and waits until the new one has left its starting
    // state, so each round adds its prompt in turn and the texts can be compared in language
    // order.
    for (const int language : {0, 1, 2}) {
        settings.nLanguage = language;
        StartServer(settings);
        EXPECT_EQ(m_server->GetState(), CAlarmServer::State::Failed);
    }
    const QString port = QString::number(taken.serverPort());
    EXPECT_EQ(prompts.Texts(), (QStringList{QStringLiteral("报警服务：绑定 端口 TCP [") + port + QStringLiteral("],错误"),
                                            QStringLiteral("報警服務：綁定 端口 TCP [") + port + QStringLiteral("],錯誤"),
                                            QStringLiteral("Alarm：Binding TCP [") + port + QStringLiteral("],Error ")}));
}

TEST_F(alarmServiceHostile, WhateverPeersSendTheServiceStaysWholeAndTheLogStaysClean)
{
    LinkSimulator();
    NoticeResponder responder;
    tagAlarmServiceSettings settings = Settings(3);
    // Notices go to the responder instead of the fixture's socket, which answers nothing; with a
    // thousand relays below, the waits would add up.
    settings.nRemotePort = responder.Port();
    settings.strAllowedPeers = QStringLiteral("127.0.0.1");
    StartServer(settings);

    // Commands under way larger than the limit, and one that reaches it exactly: dropped, not
    // acted on, the peer closed.
    for (const int size : {64 * 1024, 10240}) {
        auto burst = Connect();
        // The bracket and size - 1 letters make exactly size bytes, with no closing bracket, so
        // the command stays unfinished.
        burst->write("<" + QByteArray(size - 1, 'A'));
        burst->waitForBytesWritten(5000);
        EXPECT_TRUE(burst->state() == QAbstractSocket::UnconnectedState || burst->waitForDisconnected(5000)) << size;
    }

    auto client = Connect();
    // A zero byte ends nothing but what came before it: the call after it is a call.
    EXPECT_EQ(Exchange(*client, QByteArray("\0<CALL,4,1>", 11), 6), "<OK>\r\n");
    // Holds an escape byte, a backslash and the separator the log puts after its time stamp. The
    // peer has to get all of it back raw, while the log is checked at the end.
    const QByteArray injection = "<x\x1b[2J  :  forged\\>";
    EXPECT_EQ(Exchange(*client, injection, injection.size()), injection);
    // Counted after the relays so far, so that the comparison below shows only what the two
    // malformed calls add.
    const int relayed = m_sim.CallCount(QStringLiteral("HT_SendRawDataCallback"));
    // Index -1 plus one gives scene 0. 2147483648 is one more than a 32-bit int can hold and is
    // answered with scene 0 as well.
    for (const char* call : {"<CALL,-1,9>", "<CALL,2147483648,0>"}) {
        const QByteArray warning = CAlarmService::WarningReply(0);
        EXPECT_EQ(Exchange(*client, call, warning.size()), warning) << call;
    }
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_SendRawDataCallback")), relayed) << "nothing relayed";

    // A thousand random blocks, each skipped, and the bracketed text after each relayed and its
    // echo sent back unchanged.
    std::mt19937 random(90);
    auto noise = Connect();
    // The generator has a fixed seed, so a failing block number means the same bytes on every run.
    for (int i = 0; i < 1000; ++i) {
        QByteArray block(static_cast<qsizetype>(1 + random() % 200), '\0');
        for (char& c : block) {
            c = static_cast<char>(random());
            // An opening bracket in the noise would begin a command and swallow the text that
            // follows, so it is replaced.
            if (c == '<')
                c = '(';
        }
        const QByteArray text = "<" + QByteArray::number(i) + ">";
        // Any answer to the noise itself would come before the echo and break the comparison. The
        // assertion is fatal because later replies would then be out of step.
        ASSERT_EQ(Exchange(*noise, block + "\n" + text, text.size()), text) << "block " << i;
    }

    // Twenty at once beside the two open clients: sixteen in all are served, the others closed
    // at accept.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return m_server->ClientCount() == 2; }));
    std::vector<std::unique_ptr<QTcpSocket>> crowd;
    // Connect succeeds for the surplus too, since the system completes the connection before the
    // service can close it. With two clients already open, 14 of the 20 are kept and 6 closed.
    for (int i = 0; i < 20; ++i)
        crowd.push_back(Connect());
    EXPECT_TRUE(testsupport::WaitUntil([&] { return m_server->ClientCount() == CAlarmServer::kMaxClients; }));
    crowd.clear();
    noise.reset();
    client.reset();
    // Every place has to be free again, otherwise the clients below could be turned away for the
    // crowd's sake and not for their address.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return m_server->ClientCount() == 0; }));

    // A peer the list does not name.
    auto stranger = Connect(QStringLiteral("127.0.0.2"));
    EXPECT_TRUE(stranger->state() == QAbstractSocket::UnconnectedState || stranger->waitForDisconnected(5000));

    // Still serving.
    auto last = Connect();
    EXPECT_EQ(Exchange(*last, "<CALL,4,1>", 6), "<OK>\r\n");
    EXPECT_EQ(SimWindows(1), QList<int>{40});

    const QString daily = DailyLog();
    EXPECT_TRUE(daily.contains(QStringLiteral("127.0.0.2"))) << "the stranger is logged";
    EXPECT_TRUE(daily.contains(QStringLiteral("拒绝 127.0.0.1"))) << "the crowd's surplus is logged";
    static const QRegularExpression stamp(QStringLiteral(R"(^\d{4}-\d\d-\d\d  \d\d:\d\d:\d\d  :  )"));
    const QList<QByteArray> lines = AlarmLog().split('\n');
    ASSERT_GT(lines.size(), 5);
    // Starts at 1 because a record follows its line break instead of ending with one, so what
    // stands before the first break is no record.
    for (int i = 1; i < lines.size(); ++i) {
        // The stamp is 25 characters long: 10 for the date, 8 for the time, and 7 for the spaces
        // and the colon.
        EXPECT_TRUE(stamp.match(QString::fromLatin1(lines[i].left(25))).hasMatch()) << i;
        EXPECT_FALSE(lines[i].contains('\r'));
        // The limit comes to 2079 bytes, 25 + 2048 + 6, whatever length a peer sent.
        EXPECT_LE(lines[i].size(), 25 + 4 * 512 + 6);
    }
}
