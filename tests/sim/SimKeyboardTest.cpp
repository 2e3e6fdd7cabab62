// The keyboard side of the simulator: control keyboards, monitoring matrices and peer stations
// over UDP and pty lines, with the faults and unreadable input they must survive.
#include "PtyLine.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkDatagram>
#include <QThread>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <functional>

using testsupport::SimProcess;
using testsupport::TempFolder;
using testsupport::WaitUntil;

namespace {

// An upper limit for one datagram to arrive, so a test that passes seldom waits this long.
constexpr int kWaitMs = 5000;

// Taking int values lets callers write bytes such as 0xF3, which a list of signed char would
// reject as narrowing. The cast keeps the low eight bits.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(static_cast<char>(v));
    return bytes;
}

// A UDP socket of the test on 127.0.0.1 standing for the client.
class UdpPeer {
public:
    // Port 0 lets the system choose a free port. The socket is bound on construction, so Port() is
    // already valid when a scenario names it as a target.
    UdpPeer() { m_socket.bind(QHostAddress::LocalHost, 0); }
    quint16 Port() const { return m_socket.localPort(); }
    void Send(const QByteArray& bytes, quint16 port, const QHostAddress& to = QHostAddress::LocalHost)
    {
        m_socket.writeDatagram(bytes, to, port);
    }
    // The next datagram; invalid when none came in time.
    QNetworkDatagram Next()
    {
        // A datagram that is already queued is taken at once, and the wait is only for an empty
        // queue. Datagrams come out in the order they arrived, so a test can tell from the next
        // one whether an earlier one was sent.
        if (!m_socket.hasPendingDatagrams())
            m_socket.waitForReadyRead(kWaitMs);
        return m_socket.hasPendingDatagrams() ? m_socket.receiveDatagram() : QNetworkDatagram();
    }

private:
    QUdpSocket m_socket;
};

class keyboardRoles : public ::testing::Test {
protected:
    // Names the way a frame reaches the matrix. Most matrix tests run their body once for each
    // value, since both ways must give the same result.
    enum class Line { Udp, Pty };

    // Starts the simulator on a scenario written for the test (the ports are the test's).
    bool Start(const QJsonObject& scenario, bool pty = false)
    {
        // The counter gives each start within a test its own file, as the loops over lines and
        // cases start the simulator several times.
        const QString name = QStringLiteral("scenario%1.json").arg(m_scenarios++);
        if (!m_folder.Write(name, QJsonDocument(scenario).toJson()))
            return false;
        return m_sim.Start(m_folder.File(name), {.pty = pty});
    }
    bool StartMatrix(int protocol, const QJsonObject& extra = {})
    {
        // The protocol and UDP settings go in after the extra ones and replace any with the same
        // key. A test passes only what is particular to it, such as a user and password.
        QJsonObject matrix = extra;
        matrix.insert(QStringLiteral("protocol"), protocol);
        matrix.insert(QStringLiteral("udp"), QJsonObject{{QStringLiteral("address"), QStringLiteral("127.0.0.1")}});
        // The matrix is always started with its pty as well, so either value of Line can be used
        // after one start.
        if (!Start(QJsonObject{{QStringLiteral("monitoringMatrix"), matrix}}, true))
            return false;
        // The path is known only once the simulator is running. A restart in a loop replaces the
        // line of the previous run here.
        m_matrixLine = std::make_unique<PtyLine>(m_sim.PtyPath(QStringLiteral("monitoringMatrix")));
        return m_matrixLine->IsOpen();
    }
    void SendToMatrix(Line line, const QByteArray& bytes)
    {
        // A failed assertion in here leaves only this helper, not the test that called it. The
        // test then fails at its next wait for a state that never comes.
        if (line == Line::Udp)
            m_peer.Send(bytes, static_cast<quint16>(m_sim.UdpPort(QStringLiteral("monitoringMatrix"))));
        else
            ASSERT_TRUE(m_matrixLine->Write(bytes));
    }
    // The section of a keyboard or station on that address, sending to the test's socket.
    QJsonObject SendingDevice(const QString& address) const
    {
        // The target carries the port of the test's socket, so whatever the device sends is read
        // with m_peer.Next().
        return QJsonObject{{QStringLiteral("udp"),
                            QJsonObject{{QStringLiteral("address"), address},
                                        {QStringLiteral("target"), QStringLiteral("127.0.0.1:%1").arg(m_peer.Port())}}}};
    }
    QJsonObject Matrix() { return m_sim.RoleState(QStringLiteral("monitoringMatrix")); }
    // The camera the matrix shows on monitor; -1 when the monitor shows none.
    int CameraOn(int monitor)
    {
        // The state is fetched anew on each call, so the function can be polled inside WaitUntil.
        for (const QJsonValue& v : Matrix().value(QStringLiteral("monitors")).toArray())
            if (v[QStringLiteral("monitor")].toInt() == monitor)
                return v[QStringLiteral("camera")].toInt();
        return -1;
    }
    // A camera the matrix has not listed gives an empty object, whose values read as false or 0.
    // Tests therefore wait for a key or a true value before they check for such defaults.
    QJsonObject CameraState(int camera)
    {
        for (const QJsonValue& v : Matrix().value(QStringLiteral("cameras")).toArray())
            if (v[QStringLiteral("camera")].toInt() == camera)
                return v.toObject();
        return {};
    }
    int Refused() { return Matrix().value(QStringLiteral("refused")).toInt(); }

    // Members are destroyed in reverse order, so the simulator goes before the folder that holds
    // the scenario it was started on, and the pty line goes before the simulator.
    TempFolder m_folder;
    SimProcess m_sim;
    UdpPeer m_peer;
    std::unique_ptr<PtyLine> m_matrixLine;
    int m_scenarios = 0;
};

const QByteArray kLogin = Bytes({0x07, 0x01, 0x05, 0x00, 0x00, 0x00, 0x67, 0x00});
// The two replies differ only in their last byte, 01 and 51. The keyboard keeps them as hex text,
// here "F3010501".
const QByteArray kLoginTaken = Bytes({0xF3, 0x01, 0x05, 0x01});
const QByteArray kStopping = Bytes({0xF3, 0x01, 0x05, 0x51});

// Protocol 3 key frames, each pressed then released, as the bridge sends them.
QList<QByteArray> KeyPresses(std::initializer_list<int> keys)
{
    // Key 61 becomes "*801K0,61,1" and then "*801K0,61,0", each ended by a carriage return. Each
    // frame is an entry of its own, so over UDP it travels as its own datagram.
    QList<QByteArray> frames;
    for (int key : keys) {
        frames << QStringLiteral("*801K0,%1,1\r").arg(key).toLatin1();
        frames << QStringLiteral("*801K0,%1,0\r").arg(key).toLatin1();
    }
    return frames;
}

QByteArray Protocol2(const QByteArray& payload)
{
    // The length byte counts the whole frame: the payload plus two opening bytes, itself and two
    // closing bytes. A payload of 7 gives 12, and as the field is one byte, a payload may have at
    // most 250.
    return Bytes({0xFA, 0xFA}) + QByteArray(1, static_cast<char>(payload.size() + 5)) + payload + Bytes({0xFD, 0xFD});
}

}  // namespace

TEST_F(keyboardRoles, KeyboardSendsItsFrameFromItsAddressAndKeepsTheRepliesOverUdp)
{
    ASSERT_TRUE(Start(QJsonObject{{QStringLiteral("keyboard"), SendingDevice(QStringLiteral("127.0.0.2"))}}));
    const int keyboardPort = m_sim.UdpPort(QStringLiteral("keyboard"));
    EXPECT_TRUE(m_sim.Announced().contains(QStringLiteral("LISTEN keyboard udp 127.0.0.2:%1").arg(keyboardPort)));

    ASSERT_TRUE(m_sim.KeyboardSend(kLogin));
    const QNetworkDatagram frame = m_peer.Next();
    ASSERT_TRUE(frame.isValid());
    EXPECT_EQ(frame.data(), kLogin);
    EXPECT_EQ(frame.senderAddress(), QHostAddress(QStringLiteral("127.0.0.2")));
    // The frame must leave from the very port the keyboard listens on, or the replies sent to its
    // source would miss it.
    EXPECT_EQ(frame.senderPort(), keyboardPort);

    // The bridge answers the address the frame came from.
    const QHostAddress keyboard(QStringLiteral("127.0.0.2"));
    m_peer.Send(kLoginTaken, static_cast<quint16>(keyboardPort), keyboard);
    m_peer.Send(Bytes({0xF3, 0x01, 0x05, 0x02}), static_cast<quint16>(keyboardPort), keyboard);  // no such code
    m_peer.Send(kStopping, static_cast<quint16>(keyboardPort), keyboard);
    // The bad reply was sent between the two good ones, so once both good ones are kept it has
    // been dealt with, and the count of rejected frames can be checked without another wait.
    ASSERT_TRUE(WaitUntil([&] { return m_sim.KeyboardReplies().size() == 2; }));
    EXPECT_EQ(m_sim.KeyboardReplies(), (QStringList{QStringLiteral("F3010501"), QStringLiteral("F3010551")}));
    EXPECT_EQ(m_sim.Rejected(), 1);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("KeyboardFrame")), 1);
}

TEST_F(keyboardRoles, KeyboardSpeaksDownItsPty)
{
    // The keyboard's section is empty, without UDP settings, so the pty is the only line this test
    // uses.
    ASSERT_TRUE(Start(QJsonObject{{QStringLiteral("keyboard"), QJsonObject()}}, true));
    PtyLine line(m_sim.PtyPath(QStringLiteral("keyboard")));
    ASSERT_TRUE(line.IsOpen());
    ASSERT_TRUE(m_sim.KeyboardSend(kLogin));
    EXPECT_EQ(line.Read(kLogin.size()), kLogin);

    // Replies may come in pieces and after noise.
    ASSERT_TRUE(line.Write(QByteArray("\x00\x11", 2) + kLoginTaken.left(2)));
    ASSERT_TRUE(line.Write(kLoginTaken.mid(2) + kStopping));
    ASSERT_TRUE(WaitUntil([&] { return m_sim.KeyboardReplies().size() == 2; }));
    EXPECT_EQ(m_sim.KeyboardReplies(), (QStringList{QStringLiteral("F3010501"), QStringLiteral("F3010551")}));
    // The two noise bytes come together and count as one rejection, not as two.
    EXPECT_EQ(m_sim.Rejected(), 1);
}

TEST_F(keyboardRoles, MatrixProtocol1ShowsAndMovesCameras)
{
    for (const Line line : {Line::Udp, Line::Pty}) {
        SCOPED_TRACE(line == Line::Udp ? "udp" : "pty");
        // The simulator is started anew for each line, so the counts at the end of the body begin
        // from zero both times.
        ASSERT_TRUE(StartMatrix(1));
        SendToMatrix(line, "#0[M205=C17]\r");
        ASSERT_TRUE(WaitUntil([&] { return CameraOn(205) == 17; }));

        SendToMatrix(line, "#0[C12=d3]\r");
        ASSERT_TRUE(WaitUntil([&] { return CameraState(12).value(QStringLiteral("moving")).toBool(); }));
        // The letter and the digit of "d3" are reported separately: the letter as command 2, the
        // digit as speed 3.
        EXPECT_EQ(CameraState(12).value(QStringLiteral("command")).toInt(), 2);
        EXPECT_EQ(CameraState(12).value(QStringLiteral("speed")).toInt(), 3);

        SendToMatrix(line, "#0[C12=t0]\r");
        SendToMatrix(line, "#0[C12=O4]\r");
        SendToMatrix(line, "#0[C12=v30]\r");
        // Only the last of the three commands is waited for. They are read in order, so once
        // value17 is there, the stop and value15 have been applied too.
        ASSERT_TRUE(WaitUntil([&] { return CameraState(12).contains(QStringLiteral("value17")); }));
        EXPECT_FALSE(CameraState(12).value(QStringLiteral("moving")).toBool());
        EXPECT_EQ(CameraState(12).value(QStringLiteral("value15")).toInt(), 4);
        EXPECT_EQ(CameraState(12).value(QStringLiteral("value17")).toInt(), 30);
        EXPECT_EQ(m_sim.CallCount(QStringLiteral("MatrixSwitch")), 1);
        // The movement, the stop and the two value commands make 4. The switch has a count of its
        // own.
        EXPECT_EQ(m_sim.CallCount(QStringLiteral("MatrixCamera")), 4);
        EXPECT_EQ(m_sim.Rejected(), 0);
    }
}

TEST_F(keyboardRoles, MatrixProtocol2TakesCommandsOnlyAfterTheRightLogin)
{
    // Numbers are two bytes with the high one first: 01 2C is 1 * 256 + 44 = 300 for the monitor,
    // and 00 05 is camera 5.
    const QByteArray switch300to5 = Protocol2(Bytes({0x81, 0xC0, 0x01, 0x2C, 0x00, 0x05, 0x01}));
    // The two leading bytes are a literal of their own because a hex escape takes in every hex
    // digit after it, and would swallow the password's digits. The second byte is the user number.
    const QByteArray wrongLogin = Protocol2(QByteArray("\xC0\x01", 2) + "135791");
    const QByteArray wrongUser = Protocol2(QByteArray("\xC0\x02", 2) + "135790");
    const QByteArray login = Protocol2(QByteArray("\xC0\x01", 2) + "135790");
    for (const Line line : {Line::Udp, Line::Pty}) {
        SCOPED_TRACE(line == Line::Udp ? "udp" : "pty");
        ASSERT_TRUE(StartMatrix(2, {{QStringLiteral("user"), 1}, {QStringLiteral("password"), QStringLiteral("135790")}}));
        SendToMatrix(line, switch300to5);
        SendToMatrix(line, wrongLogin);
        SendToMatrix(line, wrongUser);
        // The switch sent before any login and the two wrong logins are each refused, which makes
        // 3.
        ASSERT_TRUE(WaitUntil([&] { return Refused() == 3; }));
        EXPECT_EQ(CameraOn(300), -1);
        EXPECT_FALSE(Matrix().value(QStringLiteral("loggedIn")).toBool());

        SendToMatrix(line, login);
        SendToMatrix(line, switch300to5);
        // Camera 5 stopped: the motion bytes all zero.
        SendToMatrix(line, Protocol2(Bytes({0x83, 0xC0, 0x00, 0x05, 0, 0, 0, 0, 0, 0x01})));
        SendToMatrix(line, Protocol2(Bytes({0x84, 0xC3, 0x07, 0x01})));
        ASSERT_TRUE(WaitUntil([&] { return CameraOn(300) == 5; }));
        // The control command was sent last, so its entry shows that the stop before it has been
        // read as well.
        ASSERT_TRUE(WaitUntil([&] { return !Matrix().value(QStringLiteral("controls")).toArray().isEmpty(); }));
        EXPECT_TRUE(Matrix().value(QStringLiteral("loggedIn")).toBool());
        // The second number is the 07 of the frame's payload.
        EXPECT_EQ(Matrix().value(QStringLiteral("controls")).toArray().at(0).toArray(), (QJsonArray{109, 7}));
        EXPECT_FALSE(CameraState(5).value(QStringLiteral("moving")).toBool());
        // Still 3, so nothing sent after the right login was refused.
        EXPECT_EQ(Refused(), 3);
        EXPECT_FALSE(QJsonDocument(Matrix()).toJson().contains("135790")) << "the password is never shown";

        // This one-byte payload ends the login, and the same switch that worked a moment ago
        // becomes the fourth refusal.
        SendToMatrix(line, Protocol2(Bytes({0xD2})));
        SendToMatrix(line, switch300to5);
        ASSERT_TRUE(WaitUntil([&] { return Refused() == 4; }));
        EXPECT_FALSE(Matrix().value(QStringLiteral("loggedIn")).toBool());
    }
}

TEST_F(keyboardRoles, MatrixProtocol3KeysPickMonitorAndCamera)
{
    for (const Line line : {Line::Udp, Line::Pty}) {
        SCOPED_TRACE(line == Line::Udp ? "udp" : "pty");
        ASSERT_TRUE(StartMatrix(3));
        SendToMatrix(line, "*801Z\r");
        // Keys 63, 75 and 67 enter 2, 0 and 5 between 61 and Enter (76), which picks monitor 205.
        // Then 73 starts the camera number, 62 and 70 enter 1 and 7, and Enter shows camera 17
        // there.
        for (const QByteArray& frame : KeyPresses({61, 63, 75, 67, 76, 73, 62, 70, 76}))
            SendToMatrix(line, frame);
        ASSERT_TRUE(WaitUntil([&] { return CameraOn(205) == 17; }));
        EXPECT_TRUE(Matrix().value(QStringLiteral("loggedIn")).toBool());

        // A function key moves the camera called last until it is released.
        SendToMatrix(line, "*801K0,96,2\r");
        ASSERT_TRUE(WaitUntil([&] { return CameraState(17).value(QStringLiteral("moving")).toBool(); }));
        EXPECT_EQ(CameraState(17).value(QStringLiteral("command")).toInt(), 0);
        // The last number of the key frame is the speed while the key is held, here 2, and 0 in
        // the frame below releases it.
        EXPECT_EQ(CameraState(17).value(QStringLiteral("speed")).toInt(), 2);
        SendToMatrix(line, "*801K0,96,0\r");
        // Key 64 enters 3, which Enter hands to the function chosen with 74 and 15, and it appears
        // as value15 of the camera called last.
        for (const QByteArray& frame : KeyPresses({74, 15, 64, 76}))
            SendToMatrix(line, frame);
        ASSERT_TRUE(WaitUntil([&] { return CameraState(17).contains(QStringLiteral("value15")); }));
        EXPECT_FALSE(CameraState(17).value(QStringLiteral("moving")).toBool());
        EXPECT_EQ(CameraState(17).value(QStringLiteral("value15")).toInt(), 3);

        // Enter with no number, and a key the keypad does not have, are refused.
        for (const QByteArray& frame : KeyPresses({76, 55}))
            SendToMatrix(line, frame);
        // Only the presses count, as the two keys send four frames but give 2 refusals. Refused is
        // for frames that can be read but not carried out, while Rejected, still 0, is for
        // unreadable ones.
        ASSERT_TRUE(WaitUntil([&] { return Refused() == 2; }));
        EXPECT_EQ(m_sim.Rejected(), 0);
    }
}

TEST_F(keyboardRoles, MatrixRefusesAndCountsMalformedFrames)
{
    const QByteArray good = Protocol2(Bytes({0xD2}));
    QByteArray badLength = Protocol2(Bytes({0x81, 0xC0, 0x01, 0x2C, 0x00, 0x05, 0x01}));
    // The length byte now says 11 for a frame of 12 bytes.
    badLength[2] = static_cast<char>(badLength.at(2) - 1);
    QByteArray noEnd = Protocol2(Bytes({0x81, 0xC0, 0x01, 0x2C, 0x00, 0x05, 0x01}));
    // The closing bytes are replaced, not removed, so the length byte still fits and the ending is
    // the only thing wrong.
    noEnd.chop(2);
    noEnd += Bytes({0x00, 0x00});
    struct Case {
        const char* what;
        int protocol;
        QByteArray bad;
        QByteArray good;  // read in step after the bad one
    };
    // In the two cases without a carriage return, the bad frame runs straight into the good one on
    // a pty, and the good one must still be found. Over UDP each is a datagram of its own.
    const Case cases[] = {
        {"bad L", 2, badLength, good},
        {"no FD FD", 2, noEnd, good},
        {"unknown payload", 2, Protocol2(Bytes({0x99, 0x01})), good},
        {"no CR", 1, "#0[M205=C17]", "#0[M1=C2]\r"},
        {"unknown code", 1, "#0[C12=z9]\r", "#0[M1=C2]\r"},
        {"leading zero", 1, "#0[M05=C2]\r", "#0[M1=C2]\r"},
        {"no CR", 3, "*801K0,62,1", "*801Z\r"},
        {"two-digit value", 3, "*801K0,62,10\r", "*801Z\r"},
    };
    for (const Line line : {Line::Udp, Line::Pty}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(line == Line::Udp ? "udp " : "pty ") + c.what);
            // A fresh start for every case keeps the counts of one from reaching the next.
            ASSERT_TRUE(StartMatrix(c.protocol));
            SendToMatrix(line, c.bad);
            SendToMatrix(line, c.good);
            // Only the good frame makes a call. Since it is sent second, the bad one has been
            // judged by then, and it must count once however many bytes were skipped.
            ASSERT_TRUE(WaitUntil([&] { return m_sim.CallOrder().size() == 1; }));
            EXPECT_EQ(m_sim.Rejected(), 1);
        }
    }
}

TEST_F(keyboardRoles, StationSendsFromItsAddressAndKeepsDatagramsWithTheirSource)
{
    ASSERT_TRUE(Start(QJsonObject{{QStringLiteral("peerStation"), SendingDevice(QStringLiteral("127.0.0.2"))}}));
    const int stationPort = m_sim.UdpPort(QStringLiteral("peerStation"));
    const QByteArray frame = Bytes({0x06, 0x03, 0x01, 0x01, 0x00, 0x11, 0x1F});
    ASSERT_TRUE(m_sim.StationSend(frame));
    const QNetworkDatagram got = m_peer.Next();
    ASSERT_TRUE(got.isValid());
    EXPECT_EQ(got.data(), frame);
    EXPECT_EQ(got.senderAddress(), QHostAddress(QStringLiteral("127.0.0.2")));

    m_peer.Send(frame, static_cast<quint16>(stationPort), QHostAddress(QStringLiteral("127.0.0.2")));
    ASSERT_TRUE(WaitUntil([&] { return m_sim.StationReceived().size() == 1; }));
    const QJsonObject kept = m_sim.StationReceived().at(0).toObject();
    // The source is kept with its port, so it names the test's socket and not just the address.
    EXPECT_EQ(kept.value(QStringLiteral("source")).toString(), QStringLiteral("127.0.0.1:%1").arg(m_peer.Port()));
    EXPECT_EQ(kept.value(QStringLiteral("bytes")).toString(), QStringLiteral("0603010100111F"));
}

TEST_F(keyboardRoles, FaultsActOnUdpRolesAsOnTcpOnes)
{
    // Both roles run in one simulator, so the faults that name no call, silence and drop, meet a
    // sender and a receiver at once.
    ASSERT_TRUE(Start(QJsonObject{
        {QStringLiteral("keyboard"), SendingDevice(QStringLiteral("127.0.0.1"))},
        {QStringLiteral("monitoringMatrix"),
         QJsonObject{{QStringLiteral("protocol"), 1}, {QStringLiteral("udp"), QJsonObject()}}}}));
    // The frames differ only in their second byte, which is enough to tell which of them arrived.
    const QByteArray first = Bytes({0x04, 0x01, 0x00, 0x00, 0x1E});
    const QByteArray second = Bytes({0x04, 0x02, 0x00, 0x00, 0x1E});
    const quint16 matrixPort = static_cast<quint16>(m_sim.UdpPort(QStringLiteral("monitoringMatrix")));
    const quint16 keyboardPort = static_cast<quint16>(m_sim.UdpPort(QStringLiteral("keyboard")));

    // Silence: the keyboard sends nothing and the matrix takes nothing, though both count.
    ASSERT_TRUE(m_sim.Silence());
    ASSERT_TRUE(m_sim.KeyboardSend(first));
    m_peer.Send("#0[M1=C7]\r", matrixPort);
    // The call is counted even in silence, and waiting for it makes sure that the datagram was
    // read before the simulator resumes. Otherwise the switch might be carried out afterwards.
    ASSERT_TRUE(WaitUntil([&] { return m_sim.CallCount(QStringLiteral("MatrixSwitch")) == 1; }));
    ASSERT_TRUE(m_sim.Resume());
    ASSERT_TRUE(m_sim.KeyboardSend(second));
    // Receiving the second frame first shows that the silenced one was discarded, not sent late.
    EXPECT_EQ(m_peer.Next().data(), second);
    EXPECT_EQ(CameraOn(1), -1);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("KeyboardFrame")), 2);

    // Drop: what was held back is lost; the socket is back on its port.
    ASSERT_TRUE(m_sim.Delay(QStringLiteral("KeyboardFrame"), 300));
    ASSERT_TRUE(m_sim.KeyboardSend(first));
    ASSERT_TRUE(m_sim.Drop());
    ASSERT_TRUE(m_sim.KeyboardSend(second));
    const QNetworkDatagram afterDrop = m_peer.Next();
    EXPECT_EQ(afterDrop.data(), second);
    EXPECT_EQ(afterDrop.senderPort(), keyboardPort);
    QThread::msleep(400);  // past the delay: had the held frame come late, it would be next
    const QByteArray third = Bytes({0x04, 0x03, 0x00, 0x00, 0x1E});
    ASSERT_TRUE(m_sim.KeyboardSend(third));
    EXPECT_EQ(m_peer.Next().data(), third);

    // Refuse and garble.
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("MatrixSwitch")));
    m_peer.Send("#0[M1=C7]\r", matrixPort);
    m_peer.Send("#0[M2=C8]\r", matrixPort);
    // The refusal is used up by the first switch, so the second one is carried out. Waiting for
    // the second also settles the checks on the first.
    ASSERT_TRUE(WaitUntil([&] { return CameraOn(2) == 8; }));
    EXPECT_EQ(CameraOn(1), -1);
    EXPECT_EQ(Refused(), 1);
    ASSERT_TRUE(m_sim.Garble(QStringLiteral("KeyboardFrame")));
    ASSERT_TRUE(m_sim.KeyboardSend(first));
    QByteArray garbled = first;
    // Garbling inverts the bits of the last byte, so 1E becomes E1 and the length stays the same.
    garbled[garbled.size() - 1] = static_cast<char>(garbled.at(garbled.size() - 1) ^ 0xFF);
    EXPECT_EQ(m_peer.Next().data(), garbled);
}

TEST_F(keyboardRoles, OverlongAndUnreadableInputIsCountedNeverFatal)
{
    ASSERT_TRUE(StartMatrix(1));
    const quint16 matrixPort = static_cast<quint16>(m_sim.UdpPort(QStringLiteral("monitoringMatrix")));
    // The frame is 3 + 1030 + 2 = 1035 bytes long. The empty datagram after it counts as a
    // rejection too, which makes 2.
    m_peer.Send("#0[" + QByteArray(1030, '1') + "]\r", matrixPort);  // past 1024 bytes
    m_peer.Send(QByteArray(), matrixPort);
    ASSERT_TRUE(WaitUntil([&] { return m_sim.Rejected() == 2; }));
    // A pty has no datagram borders to end a frame, so 1103 bytes without a closing bracket must
    // be given up at the limit, or the reader would wait and collect for ever.
    ASSERT_TRUE(m_matrixLine->Write("#0[" + QByteArray(1100, '2')));  // never closes
    ASSERT_TRUE(WaitUntil([&] { return m_sim.Rejected() == 3; }));
    ASSERT_TRUE(m_matrixLine->Write("]\r#0[M4=C9]\r"));  // the rest of it, then a good frame
    ASSERT_TRUE(WaitUntil([&] { return CameraOn(4) == 9; }));
    // The leftover bracket and carriage return form no frame either and are the fourth rejection.
    // The good frame behind them shows that the reader found its place again.
    EXPECT_EQ(m_sim.Rejected(), 4);
    EXPECT_TRUE(m_sim.Command(QStringLiteral("ping")));

    struct Case {
        const char* line;
        bool ok;
    };
    // Commands for a role the scenario lacks fail with an answer, and the last entry shows that
    // the simulator still takes commands after them.
    const Case commands[] = {
        {"keyboard send 07", false},  // no keyboard in this scenario
        {"station send 07", false},
        {"state", true},
    };
    for (const Case& c : commands)
        EXPECT_EQ(m_sim.Command(QLatin1String(c.line)), c.ok) << c.line;
}
