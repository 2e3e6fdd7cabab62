// The preview encoders of the simulated processor, each streaming at its own address: frames in
// order, pictures whose inputs show as solid colours, and the faults a test asks of them.
#include "cameras/PreviewFrameCutter.h"
#include "devices/cximage/CxImage.h"
#include "support/SimProcess.h"

#include <QJsonArray>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

using testsupport::SimProcess;

namespace {

// The colour the simulator gives an input (docs/simulator.md, "Preview encoders").
QColor InputColour(int channel)
{
    return QColor(40 + (channel % 4) * 60, 40 + (channel / 4 % 4) * 60, 40 + (channel / 16 % 9) * 24);
}

bool Near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12 && std::abs(a.blue() - b.blue()) <= 12;
}

// A client of an encoder: the frames it cut from what came, and whether the encoder hung up.
struct Client {
    explicit Client(SimProcess& sim, const QString& ip, int encoder)
        : cutter(buffer.data(), buffer.size())
    {
        cutter.Reset();
        socket.connectToHost(ip, static_cast<quint16>(sim.TcpPort(QStringLiteral("processor/encoder/%1").arg(encoder))));
        connected = socket.waitForConnected(2000);
    }
    // Reads until count frames are held or the encoder is silent for a while.
    void ReadFrames(size_t count)
    {
        while (frames.size() < count && socket.waitForReadyRead(1000)) {
            const QByteArray bytes = socket.readAll();
            raw += bytes;
            size_t room = 0;
            uint8_t* into = cutter.FreeSpace(&room);
            const size_t n = std::min(room, static_cast<size_t>(bytes.size()));
            std::memcpy(into, bytes.constData(), n);
            cutter.Take(n, 0, [&](tagPreviewFrame& f) { frames.push_back(std::move(f)); });
        }
    }
    std::vector<int> Numbers() const
    {
        std::vector<int> n;
        for (const tagPreviewFrame& f : frames)
            n.push_back(f.nFrame);
        return n;
    }

    std::vector<uint8_t> buffer = std::vector<uint8_t>(1024 * 1024);
    CPreviewFrameCutter cutter;
    QTcpSocket socket;
    bool connected = false;
    QByteArray raw;
    std::vector<tagPreviewFrame> frames;
};

TEST(preview_encoder, EachEncoderStreamsNumberedPicturesOfItsInputsAtItsOwnAddress)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Start(testsupport::SimScenario(QStringLiteral("preview-encoders.json"))));
    EXPECT_EQ(sim.TcpPort(QStringLiteral("processor/encoder/1")), sim.TcpPort(QStringLiteral("processor/encoder/2")));

    Client client(sim, QStringLiteral("127.0.0.42"), 2);
    ASSERT_TRUE(client.connected);
    client.ReadFrames(3);
    ASSERT_GE(client.frames.size(), 3u);
    EXPECT_EQ(client.Numbers(), std::vector<int>({1, 2, 3}));
    // Encoder 2 alternates a four-input picture of inputs 0..3 with input 4 whole.
    const std::array<int, 4> expected[] = {{0, 1, 2, 3}, {4, 4, 4, 4}, {0, 1, 2, 3}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const tagPreviewFrame& f = client.frames[i];
        EXPECT_EQ(std::vector<int>(f.nChannel, f.nChannel + 4), std::vector<int>(expected[i].begin(), expected[i].end()));
        CxImage picture;
        ASSERT_TRUE(picture.Decode(f.pData.get(), static_cast<uint32_t>(f.nLength), CXIMAGE_FORMAT_JPG));
        const QImage& image = picture.GetImage();
        const int w = image.width(), h = image.height();
        // Upper left, upper right, lower left, lower right, each at its middle.
        const QPoint middles[] = {{w / 4, h / 4}, {3 * w / 4, h / 4}, {w / 4, 3 * h / 4}, {3 * w / 4, 3 * h / 4}};
        for (int q = 0; q < 4; ++q)
            EXPECT_TRUE(Near(image.pixelColor(middles[q]), InputColour(expected[i][static_cast<size_t>(q)])))
                << "quadrant " << q;
    }
}

TEST(preview_encoder, NamedFaultsSpoilTheStream)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Start(testsupport::SimScenario(QStringLiteral("preview-encoders.json"))));
    {
        // Encoder 1's scenario splits frames 5 and 33, pairs 12 with 13, puts garbage before 27
        // and gives 20 and 40 a length field one off, which a client drops.
        Client client(sim, QStringLiteral("127.0.0.41"), 1);
        ASSERT_TRUE(client.connected);
        client.ReadFrames(48);
        std::vector<int> expected;
        for (int n = 1; n <= 50; ++n)
            if (n != 20 && n != 40)
                expected.push_back(n);
        EXPECT_EQ(client.Numbers(), expected);
        EXPECT_TRUE(client.raw.contains("garbage"));
    }
    // Closing: the connection ends, and new ones end at once for the time given.
    Client client(sim, QStringLiteral("127.0.0.42"), 2);
    ASSERT_TRUE(client.connected);
    ASSERT_TRUE(sim.Command(QStringLiteral("encoderfault 2 close 5000")));
    EXPECT_TRUE(client.socket.waitForDisconnected(3000));
    Client refused(sim, QStringLiteral("127.0.0.42"), 2);
    EXPECT_TRUE(refused.socket.state() == QAbstractSocket::UnconnectedState || refused.socket.waitForDisconnected(3000));

    EXPECT_FALSE(sim.Command(QStringLiteral("encoderfault 2 silence")));
    EXPECT_FALSE(sim.Command(QStringLiteral("encoderfault 9 pair")));
}

}  // namespace
