// A listed station's address is easy to forge: a flood of its datagrams must not fill the daily
// log. Each received frame's line is capped, a few lines a second are written per sender, and the
// frames left out are counted in one line.
#include "KeyboardBridgeFixture.h"

#include "app/LogThrottle.h"

#include <QDir>
#include <QRegularExpression>
#include <QThread>

namespace {

class peerLogCap : public keyboardtest::keyboardBridge {
protected:
    qint64 LogBytes() const
    {
        qint64 bytes = 0;
        for (const QFileInfo& f : QDir(m_folder.File("Log")).entryInfoList(QDir::Files))
            bytes += f.size();
        return bytes;
    }
};

}  // namespace

TEST_F(peerLogCap, AFloodOfAListedStationLeavesFewCappedLinesAndTheCountOfTheRest)
{
    ASSERT_TRUE(Start({.trans = false, .station = true}));
    QUdpSocket station;  // from the listed station's address
    ASSERT_TRUE(station.bind(QHostAddress(QStringLiteral("127.0.0.5")), 0));
    const auto send = [&](const QByteArray& datagram) {
        station.writeDatagram(datagram, QHostAddress::LocalHost, static_cast<quint16>(m_linkPort));
    };

    // A datagram of 1000 bytes: its line shows 512 characters of it and marks the cut.
    send(QByteArray(1000, '\x11'));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return m_peers.ReceivedCount() == 1; }));
    const QRegularExpression bigLine(QStringLiteral("数据长度= 1000 :((?:11 )+)\\[\\.\\.\\.\\]"));
    const QRegularExpressionMatch big = bigLine.match(Log());
    ASSERT_TRUE(big.hasMatch()) << Log().toStdString();
    EXPECT_EQ(big.captured(1).size(), 510);

    // 5,000 short frames (dropped quietly once logged), never more than a few hundred ahead of
    // the link: a datagram its socket has no room for is lost before the link can count it, and
    // a busy machine can hold the link's thread back for a while.
    const QByteArray shortFrame = keyboardtest::Bytes({0x02, 0x01, 0x05});
    for (int i = 0; i < 5000; ++i) {
        send(shortFrame);
        if (i % 20 == 19)
            QThread::msleep(1);
        if (i % 100 == 99)
            ASSERT_TRUE(testsupport::WaitUntil([&] { return m_peers.ReceivedCount() >= i + 2 - 200; }));
    }
    int seen = -1;
    // Until nothing more arrives.
    while (seen != m_peers.ReceivedCount()) {
        seen = m_peers.ReceivedCount();
        QThread::msleep(300);
    }
    EXPECT_GT(seen, 4000);
    m_peers.Stop();

    EXPECT_LT(LogBytes(), 64 * 1024);
    const QString log = Log();
    const int lines = static_cast<int>(log.count(QStringLiteral("接收P2P[127.0.0.5:")));
    int notLogged = 0;
    static const QRegularExpression count(QStringLiteral("Keyboard peers: (\\d+) frames of 127\\.0\\.0\\.5 were not logged in a second"));
    for (QRegularExpressionMatchIterator it = count.globalMatch(log); it.hasNext();)
        notLogged += it.next().captured(1).toInt();
    EXPECT_GT(notLogged, 0);
    EXPECT_EQ(lines + notLogged, m_peers.ReceivedCount()) << "every frame is logged or counted";
}

TEST_F(peerLogCap, EachSenderHasItsOwnBurstAndItsCountComesWithItsNextLine)
{
    CSenderLogThrottle throttle(2, 60'000);
    int dropped = -1;
    EXPECT_TRUE(throttle.Allow("a", &dropped));
    EXPECT_TRUE(throttle.Allow("a", &dropped));
    EXPECT_FALSE(throttle.Allow("a", &dropped));
    EXPECT_FALSE(throttle.Allow("a", &dropped));
    EXPECT_TRUE(throttle.Allow("b", &dropped)) << "another sender is not held back";
    EXPECT_EQ(dropped, 0);
    const auto held = throttle.TakeDropped();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0], (std::pair<std::string, int>("a", 2)));
    EXPECT_TRUE(throttle.TakeDropped().empty()) << "a count is reported once";

    // A window that has ended hands its count to the sender's next line.
    CSenderLogThrottle quick(1, 200);
    EXPECT_TRUE(quick.Allow("a", &dropped));
    EXPECT_FALSE(quick.Allow("a", &dropped));
    QThread::msleep(300);
    EXPECT_TRUE(quick.Allow("a", &dropped));
    EXPECT_EQ(dropped, 1);
}
