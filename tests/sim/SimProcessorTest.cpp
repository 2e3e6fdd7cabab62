// The processor role on the wire: requests it cannot use are refused without harm.
#include "devices/contrl/Contrl.h"
#include "devices/contrl/ContrlTransport.h"
#include "devices/contrl/ContrlTypes.h"
#include "devices/contrl/ContrlWire.h"
#include "support/SimProcess.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

using testsupport::SimProcess;
using testsupport::SimScenario;
namespace wire = contrl::wire;

namespace {

// Builds a complete request as raw bytes, so that tests can damage, cut or join it before sending.
// The reply repeats seq, which is how tests tell whose reply they hold.
QByteArray Request(uint16_t call, uint32_t seq, const std::string& payload)
{
    wire::Frame f;
    f.kind = wire::Kind::Request;
    f.call = call;
    f.seq = seq;
    f.payload = payload;
    const std::string bytes = wire::EncodeFrame(f);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The payload kCombMode expects: one whole record, with just the group set and the other fields at
// their defaults.
std::string GroupPayload(int group)
{
    tagSCREEN_COMB_MODE mode;
    mode.nGroup = group;
    return wire::Writer().Record(mode).Bytes();
}

// The call behind every valid request in these tests.
const uint16_t kCombMode = static_cast<uint16_t>(wire::Call::GetCombMode);

// Reads the next reply frame from a raw connection.
bool NextReply(QTcpSocket& socket, wire::Frame* frame)
{
    // Local to this call: bytes read beyond the reply would be lost to the next call. Callers
    // therefore send one request and take its reply before sending another.
    std::string got;
    // At most 100 rounds of up to 100 ms, so a silent processor is given up after about ten
    // seconds.
    for (int i = 0; i < 100; ++i) {
        size_t consumed = 0;
        const wire::Cut cut = wire::DecodeFrame(got, frame, &consumed);
        if (cut == wire::Cut::Ok) {
            // Requests go one at a time, so nothing may follow the reply.
            EXPECT_EQ(consumed, got.size()) << "unexpected bytes after a reply";
            return true;
        }
        // Only Incomplete can be cured by more bytes; with another outcome waiting is pointless.
        if (cut != wire::Cut::Incomplete)
            return false;
        // The wait can report false although bytes are already buffered, so the round is skipped
        // only if there is nothing to read either.
        if (!socket.waitForReadyRead(100) && socket.bytesAvailable() == 0)
            continue;
        got += socket.readAll().toStdString();
    }
    return false;
}

// Starts a fresh simulator for each test, so counters and state begin anew. The pseudo-terminal is
// what the serial test opens.
class processor : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_sim.Start(SimScenario(QStringLiteral("processor-basic.json")), {.pty = true})); }

    bool Open(QTcpSocket& socket)
    {
        socket.connectToHost(m_sim.Host(), static_cast<quint16>(m_sim.Port()));
        return socket.waitForConnected(5000);
    }

    SimProcess m_sim;
};

}  // namespace

TEST_F(processor, UnusableRequestsGetAFailureCarryingTheirSequence)
{
    QByteArray badCheck = Request(kCombMode, 41, GroupPayload(0));
    // Changes the last byte of the frame; XOR with a nonzero value is certain to make it differ.
    badCheck[badCheck.size() - 1] = static_cast<char>(badCheck.at(badCheck.size() - 1) ^ 0x5A);
    struct Case {
        const char* what;
        QByteArray bytes;
        uint32_t seq;
        int result;
    };
    // All six go over one connection. Each bad request must be answered with result 0 and its own
    // sequence number, even when the check sum is wrong, and must leave the stream in step so that
    // request 46 still succeeds.
    const Case cases[] = {
        {"damaged check sum", badCheck, 41, 0},
        {"unknown call", Request(999, 42, {}), 42, 0},
        {"payload too short for the call", Request(kCombMode, 43, std::string(3, '\0')), 43, 0},
        {"payload too long for the call", Request(kCombMode, 44, GroupPayload(0) + "x"), 44, 0},
        {"group outside 0..3", Request(kCombMode, 45, GroupPayload(-1)), 45, 0},
        {"a good request after all that", Request(kCombMode, 46, GroupPayload(0)), 46, 1},
    };
    QTcpSocket socket;
    ASSERT_TRUE(Open(socket));
    for (const Case& c : cases) {
        socket.write(c.bytes);
        socket.flush();
        wire::Frame reply;
        ASSERT_TRUE(NextReply(socket, &reply)) << c.what;
        EXPECT_EQ(reply.kind, wire::Kind::Reply) << c.what;
        EXPECT_EQ(reply.seq, c.seq) << c.what;
        EXPECT_EQ(reply.result, c.result) << c.what;
    }
}

TEST_F(processor, ReplyFramesSentToItAreIgnored)
{
    QTcpSocket socket;
    ASSERT_TRUE(Open(socket));
    QByteArray stray = Request(kCombMode, 7, GroupPayload(0));
    stray[3] = static_cast<char>(wire::Kind::Reply);
    // Re-frame it so its check sum holds.
    wire::Frame f;
    size_t consumed = 0;
    wire::DecodeFrame(std::string_view(stray.constData(), stray.size()), &f, &consumed);
    f.kind = wire::Kind::Reply;
    const std::string replyFrame = wire::EncodeFrame(f);
    // Both frames go in one write. NextReply returns the first reply that comes, so finding 8
    // there shows that the stray frame with 7 drew no answer.
    socket.write(QByteArray(replyFrame.data(), static_cast<qsizetype>(replyFrame.size())) + Request(kCombMode, 8, GroupPayload(0)));
    socket.flush();
    wire::Frame reply;
    ASSERT_TRUE(NextReply(socket, &reply));
    EXPECT_EQ(reply.seq, 8u);
    EXPECT_EQ(reply.result, 1);
}

TEST_F(processor, GarbageClosesThatConnectionOnly)
{
    const QByteArray junk[] = {
        QByteArrayLiteral("GET / HTTP/1.0\r\n\r\n"),
        // A header announcing more than any reply may carry.
        QByteArray::fromHex("48540101080000000100000000000080"),
    };
    for (const QByteArray& bytes : junk) {
        QTcpSocket socket;
        ASSERT_TRUE(Open(socket));
        socket.write(bytes);
        socket.flush();
        // The closing may already have been noticed during the flush, and waiting on an
        // unconnected socket would be an error.
        if (socket.state() == QAbstractSocket::ConnectedState)
            socket.waitForDisconnected(5000);
        EXPECT_NE(socket.state(), QAbstractSocket::ConnectedState) << bytes.left(8).toHex().toStdString();
    }
    // One rejection for each piece of junk; "at least" leaves room for others.
    EXPECT_GE(m_sim.Control(QStringLiteral("calls")).value(QStringLiteral("calls")).toObject().value(QStringLiteral("rejected")).toInt(), 2);

    // Other clients carry on.
    QTcpSocket good;
    ASSERT_TRUE(Open(good));
    good.write(Request(kCombMode, 1, GroupPayload(0)));
    wire::Frame reply;
    ASSERT_TRUE(NextReply(good, &reply));
    EXPECT_EQ(reply.result, 1);
}

TEST_F(processor, HalfARequestDoesNotHoldUpOtherClients)
{
    QTcpSocket stalled;
    ASSERT_TRUE(Open(stalled));
    // Only the first ten bytes are sent, and the socket stays open to the end of the test. The
    // processor is thus left waiting for the rest while the other client is served.
    stalled.write(Request(kCombMode, 1, GroupPayload(0)).left(10));
    stalled.flush();
    QTcpSocket other;
    ASSERT_TRUE(Open(other));
    other.write(Request(kCombMode, 2, GroupPayload(1)));
    wire::Frame reply;
    ASSERT_TRUE(NextReply(other, &reply));
    EXPECT_EQ(reply.seq, 2u);
    EXPECT_EQ(reply.result, 1);
}

TEST_F(processor, RequestsCutAnywhereInTheStreamAreAnsweredInOrder)
{
    // Small requests and frames near the largest, whose payloads the processor refuses for their
    // length; each write ends inside a header, inside a payload or between frames.
    std::vector<std::pair<uint32_t, int>> expected;  // sequence number, result
    QByteArray stream;
    for (uint32_t seq = 1; seq <= 12; ++seq) {
        // Sequence numbers 3, 6, 9 and 12 are large, with payloads from 900003 to 900012 bytes.
        // They are refused with result 0; the small ones between them succeed with 1.
        const bool large = seq % 3 == 0;
        stream += Request(kCombMode, seq, large ? std::string(900000 + seq, 'x') : GroupPayload(0));
        expected.push_back({seq, large ? 0 : 1});
    }
    // Used in rotation. One round covers about 3.07 million bytes and the stream has over 3.6
    // million, so the small sizes come round again in the middle of a large payload.
    const qsizetype writes[] = {1, 15, 17, 3, 70000, 1, 899999, 40, 2 * 1024 * 1024};
    QTcpSocket socket;
    ASSERT_TRUE(Open(socket));
    for (qsizetype at = 0, i = 0; at < stream.size(); ++i) {
        // The last write is trimmed to what is left of the stream.
        const qsizetype n = std::min(writes[i % std::size(writes)], stream.size() - at);
        socket.write(stream.mid(at, n));
        // The wait also returns false when everything has been written already, so an empty send
        // buffer counts as success.
        ASSERT_TRUE(socket.waitForBytesWritten(5000) || socket.bytesToWrite() == 0);
        at += n;
    }
    // Kept across replies, unlike in NextReply: the requests were sent together, so one read may
    // hold several replies or part of one.
    std::string got;
    for (const auto& [seq, result] : expected) {
        wire::Frame reply;
        size_t consumed = 0;
        const QDeadlineTimer deadline(10000);
        while (wire::DecodeFrame(got, &reply, &consumed) == wire::Cut::Incomplete && !deadline.hasExpired())
            if (socket.waitForReadyRead(100))
                got += socket.readAll().toStdString();
        // Decodes once more to tell a finished reply from a timeout, and to name the request that
        // went unanswered.
        ASSERT_EQ(wire::Cut::Ok, wire::DecodeFrame(got, &reply, &consumed)) << "the reply to " << seq;
        // Drops exactly this reply, so the next decode begins at the following frame.
        got.erase(0, consumed);
        EXPECT_EQ(seq, reply.seq);
        EXPECT_EQ(result, reply.result) << "request " << seq;
    }
}

TEST_F(processor, SerialLineFindsTheFrameAfterNoise)
{
    std::unique_ptr<CContrlTransport> line = CContrlTransport::OpenSerial(m_sim.PtyPath().toStdString(), 115200);
    ASSERT_TRUE(line);
    // Computed at each use, so every send or receive gets its own five seconds.
    const auto deadline = [] { return CContrlTransport::Clock::now() + std::chrono::seconds(5); };
    const QByteArray request = Request(kCombMode, 77, GroupPayload(1));
    // A frame begins with the letters HT, so the noise holds a false start and then a lone H right
    // before the real one. Garbage ends a TCP connection, but a serial line cannot be reopened by
    // the far end, so here the receiver has to search on.
    const std::string bytes = std::string("\x01noise HT") + "H" + request.toStdString();
    ASSERT_TRUE(line->SendAll(bytes, deadline()));
    std::string got;
    wire::Frame reply;
    size_t consumed = 0;
    // A timeout or an error yields something other than Data and ends the test, so the loop cannot
    // run forever.
    while (wire::DecodeFrame(got, &reply, &consumed) == wire::Cut::Incomplete)
        ASSERT_EQ(line->Receive(got, deadline()), CContrlTransport::Wait::Data);
    ASSERT_EQ(wire::DecodeFrame(got, &reply, &consumed), wire::Cut::Ok);
    EXPECT_EQ(reply.seq, 77u);
    EXPECT_EQ(reply.result, 1);
    wire::Reader r(reply.payload);
    tagSCREEN_COMB_MODE mode;
    ASSERT_TRUE(r.Record(mode));
    EXPECT_EQ(mode.nGroup, 1);
    // A negative value shows that the sign survives the trip through the record.
    EXPECT_EQ(mode.nGapH, -16);
}
