// The link of a preview strip to its preview encoder card, against the encoders of tessaly-sim
// (sim/scenarios/preview-encoders.json: encoder 1 at 127.0.0.41 sends 50 frames with faults among
// them, encoder 2 at 127.0.0.42 streams without end). The strip's render thread is held back here,
// so the frames the link cut stay in the slot's queue.
#include "app/FixedText.h"
#include "app/PreviewCardTable.h"
#include "app/Threads.h"
#include "cameras/Input64Image.h"
#include "cameras/PreviewFrameQueue.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

using testsupport::SimProcess;

// A strip whose render thread takes nothing from the queue.
class HeldStrip : public CInput64Image {
public:
    ~HeldStrip() override { StopThreads(); }

protected:
    void RenderThread(std::stop_token token) override
    {
        while (!bStop && SleepFor(token, 10)) {
        }
    }
};

class preview_link : public ::testing::Test {
protected:
    static constexpr int kReceiveTimeoutMs = 400;
    static constexpr int kRetryPauseMs = 50;

    void SetUp() override
    {
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("preview-encoders.json"))));
        CInput64Image::SetTestLink(m_sim.TcpPort(QStringLiteral("processor/encoder/1")), kReceiveTimeoutMs, kRetryPauseMs);
        g_PreviewQueues[0].Clear();
    }
    void TearDown() override
    {
        CInput64Image::SetTestLink(0, 0, 0);
        CPreviewCardTable::GetInstance().SetValid(0, 0);
        g_PreviewQueues[0].Clear();
    }
    static void SetCard(const QString& ip)
    {
        tagPreviewCardInfo card;
        SetFixedText(card.szIP, ip);
        CPreviewCardTable::GetInstance().SetCard(0, card);
        CPreviewCardTable::GetInstance().SetValid(0, 1);
    }
    std::vector<int> TakeFrameNumbers()
    {
        std::vector<int> numbers;
        tagPreviewFrame frame;
        while (g_PreviewQueues[0].PopFront(&frame))
            numbers.push_back(frame.nFrame);
        return numbers;
    }
    int EncoderConnections(int id)
    {
        for (const QJsonValue& s : m_sim.State()
                                       .value(QStringLiteral("processor"))
                                       .toObject()
                                       .value(QStringLiteral("encoderStreams"))
                                       .toArray())
            if (s.toObject().value(QStringLiteral("id")).toInt() == id)
                return s.toObject().value(QStringLiteral("connections")).toInt();
        return 0;
    }

    SimProcess m_sim;
    HeldStrip m_strip;
};

TEST_F(preview_link, FramesWithFaultsAmongThemReachTheQueueExactlyOnceAndInOrder)
{
    SetCard(QStringLiteral("127.0.0.41"));
    ASSERT_TRUE(m_strip.StartPreview());
    // Split frames, a pair in one write and garbage before a header arrive whole; the frames whose
    // length field is one off (20 and 40) are dropped.
    std::vector<int> expected;
    for (int n = 1; n <= 50; ++n)
        if (n != 20 && n != 40)
            expected.push_back(n);
    EXPECT_TRUE(QTest::qWaitFor([] { return g_PreviewQueues[0].Count() >= 48; }, 10000));
    QTest::qWait(100);
    EXPECT_EQ(TakeFrameNumbers(), expected);

    // The stop ends both threads with no help of the user-interface thread (no events are
    // handled here) and empties the queue.
    m_strip.StopThreads();
    EXPECT_FALSE(m_strip.hRecvThread);
    EXPECT_FALSE(m_strip.hRenderThread);
    EXPECT_FALSE(m_strip.IsReceiving());
    EXPECT_EQ(m_strip.hSocket, -1);
    EXPECT_EQ(StragglerThreadCount(), 0);
    EXPECT_EQ(g_PreviewQueues[0].Count(), 0);
}

TEST_F(preview_link, TheThirdTimeOutSinceTheLastDropRebuildsTheLinkThoughFramesCameBetween)
{
    SetCard(QStringLiteral("127.0.0.42"));
    m_strip.bRebuild = 1;
    ASSERT_TRUE(m_strip.StartPreview());
    for (int timeout = 1; timeout <= 3; ++timeout) {
        SCOPED_TRACE(timeout);
        const int before = g_PreviewQueues[0].Count();
        ASSERT_TRUE(QTest::qWaitFor([&] { return g_PreviewQueues[0].Count() > before + 2; }, 5000)) << "frames flow";
                // Silent for one time-out and a half: one time-out, then frames again.
        ASSERT_TRUE(m_sim.Command(QStringLiteral("encoderfault 2 silence %1").arg(kReceiveTimeoutMs * 3 / 2)));
        if (timeout < 3) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return m_strip.nTimeoutCount == timeout; }, 5000));
            EXPECT_EQ(EncoderConnections(2), 1);
        }
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return EncoderConnections(2) == 2; }, 5000)) << "the link is rebuilt";
    EXPECT_EQ(m_strip.nTimeoutCount, 0);
    const int before = g_PreviewQueues[0].Count();
    EXPECT_TRUE(QTest::qWaitFor([&] { return g_PreviewQueues[0].Count() > before; }, 5000)) << "pictures resume";
}

TEST_F(preview_link, AClosedConnectionIsRebuiltAfterAPauseBetweenAttempts)
{
    SetCard(QStringLiteral("127.0.0.42"));
    m_strip.bRebuild = 1;
    ASSERT_TRUE(m_strip.StartPreview());
    ASSERT_TRUE(QTest::qWaitFor([] { return g_PreviewQueues[0].Count() > 0; }, 5000));
    // The card closes the connection and, for a while, every new one at once.
    constexpr int kDownMs = 600;
    ASSERT_TRUE(m_sim.Command(QStringLiteral("encoderfault 2 close %1").arg(kDownMs)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return EncoderConnections(2) >= 2; }, 5000));
    QTest::qWait(kDownMs);
    g_PreviewQueues[0].Clear();
    EXPECT_TRUE(QTest::qWaitFor([] { return g_PreviewQueues[0].Count() > 0; }, 5000)) << "pictures resume";
    // Each attempt waited its pause: nowhere near a connect per event-loop turn.
    EXPECT_LE(m_strip.ConnectAttempts(), 2 + 2 * kDownMs / kRetryPauseMs);
    EXPECT_GE(m_strip.ConnectAttempts(), 3);
}

TEST_F(preview_link, ACardThatRefusesIsRetriedAfterAPauseUntilTheStop)
{
    quint16 closedPort = 0;
    {
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        closedPort = server.serverPort();
    }
    CInput64Image::SetTestLink(closedPort, kReceiveTimeoutMs, kRetryPauseMs);
    SetCard(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(m_strip.StartPreview());
    QTest::qWait(10 * kRetryPauseMs);
    const int attempts = m_strip.ConnectAttempts();
    EXPECT_GE(attempts, 2);
    EXPECT_LE(attempts, 15);
    EXPECT_TRUE(m_strip.IsReceiving()) << "still trying";
    m_strip.StopThreads();
    EXPECT_FALSE(m_strip.hRecvThread);
    EXPECT_EQ(StragglerThreadCount(), 0);

    // Without a card record nothing starts.
    CPreviewCardTable::GetInstance().SetValid(0, 0);
    EXPECT_FALSE(m_strip.StartPreview());
    EXPECT_FALSE(m_strip.hRecvThread);
    EXPECT_EQ(m_strip.hSocket, -1);
}

TEST_F(preview_link, FramesOfOneHeaderAreAppendedToOneFileWhenSavingIsOn)
{
    testsupport::TempFolder home;
    testsupport::ScopedAppDir appDir(home.Path());
    ASSERT_TRUE(home.Write(QStringLiteral("Log/.keep"), {}));
    auto frame = [](const char* data) {
        tagPreviewFrame f;
        f.nFrame = 3;
        f.nChannel[0] = 0x1a;
        f.nChannel[1] = 1;
        f.nChannel[2] = 2;
        f.nChannel[3] = -1;
        f.nLength = 4;
        f.pData.reset(new uint8_t[4]);
        std::copy(data, data + 4, f.pData.get());
        return f;
    };
    const QString name = QStringLiteral("Log/3_1a-1-2-ffffffff_4.jpeg");
    ASSERT_TRUE(home.Write(QStringLiteral("version.txt"), "[Version]\r\nsave=0\r\n"));
    CInput64Image::SaveFrameFile(frame("abcd"));
    EXPECT_FALSE(QFile::exists(home.File(name)));

    ASSERT_TRUE(home.Write(QStringLiteral("version.txt"), "[Version]\r\nsave=1\r\n"));
    CInput64Image::SaveFrameFile(frame("abcd"));
    CInput64Image::SaveFrameFile(frame("efgh"));
    EXPECT_EQ(home.Read(name), "abcdefgh");
}

}  // namespace
