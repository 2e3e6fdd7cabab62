// Display walls of the screen protocols as the simulator plays them: frames cut by the protocol,
// malformed ones refused, and each command kept on the screens it addresses.
#include "support/SimProcess.h"

#include <QJsonArray>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <map>
#include <tuple>

using testsupport::SimProcess;
using testsupport::SimScenario;
using testsupport::WaitUntil;

namespace {

// screen -> command code -> {b, value, count}
using Screens = std::map<int, std::map<int, std::tuple<int, int, int>>>;

// Sends raw protocol bytes to a wall and compares what the simulator then reports: frames taken,
// frames refused, and the last command per screen. Send does not wait for the wall to act, so each
// test polls before it compares.
class screenWallFrames : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_sim.Start(SimScenario(QStringLiteral("screen-frames.json")))); }

    void Send(int group, const QByteArray& bytes)
    {
        // The first use of a group creates its socket, and later sends reuse the connection. A
        // failed assertion below leaves only this helper, not the calling test.
        QTcpSocket& socket = m_sockets[group];
        if (socket.state() != QAbstractSocket::ConnectedState) {
            socket.connectToHost(QStringLiteral("127.0.0.1"), m_sim.TcpPort(QStringLiteral("screenWall/%1").arg(group)));
            ASSERT_TRUE(socket.waitForConnected(5000));
        }
        socket.write(bytes);
        ASSERT_TRUE(socket.waitForBytesWritten(5000));
    }
    QJsonObject Group(int group)
    {
        // Asks the simulator anew on each call, which is what makes polling with it work. An
        // unknown group gives an empty object, which reads as no frames and no screens.
        for (const QJsonValue& g : m_sim.RoleState(QStringLiteral("screenWall")).value("groups").toArray())
            if (g.toObject().value("group").toInt() == group)
                return g.toObject();
        return {};
    }
    Screens ScreensOf(int group)
    {
        // A screen without commands gets no entry, so an empty map means that no screen was
        // changed.
        Screens screens;
        for (const QJsonValue& s : Group(group).value("screens").toArray()) {
            for (const QJsonValue& c : s.toObject().value("commands").toArray()) {
                const QJsonObject o = c.toObject();
                screens[s.toObject().value("screen").toInt()][o.value("a").toInt()] =
                    std::make_tuple(o.value("b").toInt(), o.value("value").toInt(), o.value("count").toInt());
            }
        }
        return screens;
    }
    QStringList Refused(int group)
    {
        QStringList refused;
        for (const QJsonValue& f : Group(group).value("refused").toArray())
            refused << f.toString();
        return refused;
    }
    // Waits until the group has taken or refused count frames in all.
    bool Settled(int group, int count)
    {
        // Taken and refused frames are added up, so a frame that was refused by mistake ends the
        // wait and shows in the comparison, not as a timeout.
        return WaitUntil([&] { return Group(group).value("frames").toArray().size() + Refused(group).size() >= count; });
    }

    SimProcess m_sim;
    std::map<int, QTcpSocket> m_sockets;
};

TEST_F(screenWallFrames, APerScreenWallKeepsTheLastCommandOfEachScreen)
{
    // Two frames in one write, then a second command of the same code for screen 5.
    Send(2, QByteArray::fromHex("AA1405300049" "AA1403010C24"));
    // The last byte is the low byte of the sum after the lead byte: 14 + 05 + 30 + 01 = 4A in hex.
    Send(2, QByteArray::fromHex("AA140530014A"));
    ASSERT_TRUE(Settled(2, 3));
    // Screen 5 received code 30 twice, so its count is 2 and b is the later 1, not the earlier 0.
    // Screen 3 keeps 0C, which is 12.
    EXPECT_EQ((Screens{{3, {{0x01, {12, 0, 1}}}}, {5, {{0x30, {1, 0, 2}}}}}), ScreensOf(2));
    EXPECT_TRUE(Refused(2).isEmpty());
}

TEST_F(screenWallFrames, MalformedFramesAreRefusedAndChangeNothing)
{
    struct Case {
        const char* what;
        int group;
        QByteArray frame;
    };
    // Several frames are wrong in one respect only. The sum 4B is one too high; the frame for
    // screen 9 has the correct sum 4E; the short A1 frame has the correct XOR, 07 ^ 11 ^ 22 ^ A1 ^
    // 01 = 94, so its form alone condemns it.
    const Case cases[] = {
        {"a wrong sum", 2, QByteArray::fromHex("AA140530014B")},
        {"a wrong lead byte", 2, QByteArray::fromHex("AB140530014A")},
        {"a screen the wall does not have", 2, QByteArray::fromHex("AA140930014E")},
        {"a wrong xor", 3, QByteArray::fromHex("890711223001FF")},
        {"the long form of another command", 3, QByteArray::fromHex("8908112230010420")},
        {"the short form of command A1", 3, QByteArray::fromHex("89071122A10194")},
        {"a length byte of neither form", 3, QByteArray::fromHex("8909112230010420")},
    };
    // Indexed by group number, of which 2 and 3 are used. Each wall's refusals are counted
    // separately.
    int refused[4] = {};
    for (const Case& c : cases) {
        Send(c.group, c.frame);
        ++refused[c.group];
        // Waiting after each frame makes the last refused entry belong to this case.
        ASSERT_TRUE(WaitUntil([&] { return Refused(c.group).size() == refused[c.group]; })) << c.what;
        EXPECT_EQ(QString::fromLatin1(c.frame.toHex().toUpper()), Refused(c.group).last()) << c.what;
    }
    EXPECT_TRUE(ScreensOf(2).empty());
    EXPECT_TRUE(ScreensOf(3).empty());
    // A good frame after the bad ones is read as ever.
    Send(2, QByteArray::fromHex("AA140530014A"));
    ASSERT_TRUE(WaitUntil([&] { return !ScreensOf(2).empty(); }));
    // The count is 1, so the refused frames for this screen were not counted.
    EXPECT_EQ((Screens{{5, {{0x30, {1, 0, 1}}}}}), ScreensOf(2));
}

TEST_F(screenWallFrames, ABlockFrameReachesEveryScreenOfItsBlock)
{
    // Rows 1 to 2, columns 2 to 3 of the 3 x 3 wall: screens 2, 3, 5 and 6.
    Send(3, QByteArray::fromHex("89082132A10104BF"));
    // The bytes 21 and 32 name the corners as column and row: column 2, row 1 to column 3, row 2.
    // Screens are numbered along the rows, so row 1 gives 2 and 3, and row 2 gives 5 and 6.
    ASSERT_TRUE(WaitUntil([&] { return !ScreensOf(3).empty(); }));
    Screens expected;
    for (const int screen : {2, 3, 5, 6})
        expected[screen][0xA1] = {1, 4, 1};
    EXPECT_EQ(expected, ScreensOf(3));
    EXPECT_EQ(Group(3).value("protocol").toInt(), 9);
}

}  // namespace
