// The simulated screens of an outside display-wall controller: each on its own port, the lines
// they take and what those set, the lines they refuse, the faults by command word, the lines of
// each connection, a drop that reaches every screen, and the scenarios the role refuses.
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>

using testsupport::SimProcess;
using testsupport::SimScenario;

namespace {

class outsideWall : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_sim.Start(SimScenario(QStringLiteral("outside-wall.json")))); }

    // A connection to one screen.
    std::unique_ptr<QTcpSocket> Connect(int screen)
    {
        auto socket = std::make_unique<QTcpSocket>();
        const int port = m_sim.TcpPort(QStringLiteral("outsideWall/%1").arg(screen));
        EXPECT_GT(port, 0) << "screen " << screen << " has a port of its own";
        socket->connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
        EXPECT_TRUE(socket->waitForConnected(3000));
        return socket;
    }

    // Sends the line with its CR and gives the reply line (without its CR); empty when none came.
    static QByteArray Ask(QTcpSocket& socket, const QByteArray& line, int waitMs = 3000)
    {
        socket.write(line + '\r');
        socket.waitForBytesWritten(1000);
        QByteArray got;
        for (int waited = 0; !got.contains('\r') && waited < waitMs; waited += 50) {
            socket.waitForReadyRead(50);
            got += socket.readAll();
        }
        return got.left(got.indexOf('\r'));
    }

    QJsonObject Screen(int screen)
    {
        for (const QJsonValue& s : m_sim.RoleState(QStringLiteral("outsideWall")).value(QStringLiteral("screens")).toArray())
            if (s.toObject().value(QStringLiteral("screen")).toInt() == screen)
                return s.toObject();
        return {};
    }

    SimProcess m_sim;
};

TEST_F(outsideWall, EachScreenTakesTheCommandsAndKeepsWhatTheySet)
{
    auto twelve = Connect(12);
    struct Case {
        const char* line;
        const char* key;  // the state the line sets
        int value;
    } const cases[] = {
        {"0001Callinp 5", "input", 5},  {"0001Pmute 1", "mute", 1},    {"0002Calldisp 9", "memory", 9},
        {"0004Pmute 0", "mute", 0},     {"0012vP 1", "power", 1},      {"0003SyncUP", "syncs", 1},
        {"0002UP", "syncs", 2},         {"0001SyncUP ", "syncs", 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ask(*twelve, c.line), "OK") << c.line;
        EXPECT_EQ(Screen(12).value(QLatin1String(c.key)).toInt(), c.value) << c.line;
    }
    EXPECT_EQ(Ask(*twelve, "0001Pinp 3 4"), "OK");
    EXPECT_EQ(Screen(12).value(QStringLiteral("pip")).toArray(), (QJsonArray{3, 4}));

    // A window opened line by line, enabled, then disabled by the line that ends with a blank.
    for (const char* line : {"0001Oaspect 4 1", "0002CallinpW 4 6", "0003Ohst 4 1", "0004Ovst 4 0", "0005Ohsize 4 3840",
                             "0006Ovsize 4 1080", "0008Oenb 4"})
        EXPECT_EQ(Ask(*twelve, line), "OK") << line;
    const QJsonObject opened{{"window", 4}, {"aspect", 1}, {"input", 6},   {"hStart", 1},
                             {"vStart", 0}, {"hSize", 3840}, {"vSize", 1080}, {"enabled", 1}};
    EXPECT_EQ(Screen(12).value(QStringLiteral("windows")).toArray(), QJsonArray{opened});
    EXPECT_EQ(Ask(*twelve, "0001Oenb 4 "), "OK");
    EXPECT_EQ(Screen(12).value(QStringLiteral("windows")).toArray().at(0).toObject().value(QStringLiteral("enabled")), 0);

    // Screen 7's power line carries its own number; the other screens saw nothing.
    auto seven = Connect(7);
    EXPECT_EQ(Ask(*seven, "0007vP 1"), "OK");
    EXPECT_EQ(Screen(7).value(QStringLiteral("power")).toInt(), 1);
    EXPECT_EQ(Screen(7).value(QStringLiteral("lines")).toArray(), QJsonArray{"0007vP 1"});
    EXPECT_EQ(Screen(1).value(QStringLiteral("lines")).toArray(), QJsonArray());
}

TEST_F(outsideWall, ALineThatIsNoCommandGetsAnErrorAndChangesNothing)
{
    auto seven = Connect(7);
    const char* const lines[] = {
        "0001Callinp",        // a number missing
        "0001Callinp 5 ",     // a blank at the end of a line that takes none
        "0001Callinp 5 6",    // a number too many
        "0001Frobnicate 1",   // no such word
        "0012vP 1",           // screen 12's power line on screen 7
        "0007vP 2",           // power is 0 or 1
        "0101SyncUP",         // no "00" before the digits
        "0000SyncUP",         // no line number
        "1Callinp 5",
        "",
    };
    const QJsonObject before = Screen(7);
    for (const char* line : lines)
        EXPECT_TRUE(Ask(*seven, line).startsWith("ER ")) << line;
    const QJsonObject after = Screen(7);
    for (const char* key : {"input", "power", "syncs", "memory", "mute"})
        EXPECT_EQ(after.value(QLatin1String(key)), before.value(QLatin1String(key))) << key;
    EXPECT_EQ(after.value(QStringLiteral("refused")).toArray().size(), static_cast<qsizetype>(std::size(lines)));
    EXPECT_EQ(m_sim.Rejected(), static_cast<int>(std::size(lines)));
    // The connection goes on after them.
    EXPECT_EQ(Ask(*seven, "0001Callinp 2"), "OK");
}

TEST_F(outsideWall, FaultsApplyByCommandWord)
{
    auto three = Connect(3);
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("Calldisp")));
    EXPECT_EQ(Ask(*three, "0001Pmute 1"), "OK") << "another word is not spoilt";
    EXPECT_EQ(Ask(*three, "0002Calldisp 4"), "ER refused");
    EXPECT_EQ(Screen(3).value(QStringLiteral("memory")).toInt(), 0) << "a refused line changes nothing";
    EXPECT_EQ(Ask(*three, "0002Calldisp 4"), "OK");
    EXPECT_EQ(Screen(3).value(QStringLiteral("memory")).toInt(), 4);

    // A delayed answer: nothing within a short wait, then the answer.
    ASSERT_TRUE(m_sim.Delay(QStringLiteral("SyncUP"), 600));
    EXPECT_EQ(Ask(*three, "0003SyncUP", 100), QByteArray());
    QByteArray late;
    for (int i = 0; i < 60 && !late.contains('\r'); ++i) {
        three->waitForReadyRead(50);
        late += three->readAll();
    }
    EXPECT_EQ(late, "OK\r");
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("Calldisp")), 2);
}

TEST_F(outsideWall, EveryConnectionKeepsItsOwnLines)
{
    for (const char* line : {"0001Oaspect 2 1", "0002CallinpW 2 3"}) {
        auto one = Connect(1);
        EXPECT_EQ(Ask(*one, line), "OK");
    }
    auto one = Connect(1);
    EXPECT_EQ(Ask(*one, "0007SyncUP"), "OK");
    EXPECT_EQ(Ask(*one, "0008Oenb 2"), "OK");
    EXPECT_EQ(Screen(1).value(QStringLiteral("connections")).toArray(),
              (QJsonArray{QJsonArray{"0001Oaspect 2 1"}, QJsonArray{"0002CallinpW 2 3"},
                          QJsonArray{"0007SyncUP", "0008Oenb 2"}}));
}

TEST_F(outsideWall, DropEndsTheConnectionsOfEveryScreenAndEachServesAgain)
{
    // Each screen is served on a thread of its own; the drop reaches every one of them.
    auto one = Connect(1);
    auto twelve = Connect(12);
    EXPECT_EQ(Ask(*one, "0001Callinp 2"), "OK");
    EXPECT_EQ(Ask(*twelve, "0001Callinp 5"), "OK");
    ASSERT_TRUE(m_sim.Drop());
    for (QTcpSocket* socket : {one.get(), twelve.get()}) {
        for (int i = 0; i < 60 && socket->state() != QAbstractSocket::UnconnectedState; ++i)
            socket->waitForDisconnected(50);
        EXPECT_EQ(socket->state(), QAbstractSocket::UnconnectedState);
    }
    auto again = Connect(12);
    EXPECT_EQ(Ask(*again, "0002SyncUP"), "OK");
    EXPECT_EQ(Screen(12).value(QStringLiteral("lines")).toArray(), (QJsonArray{"0001Callinp 5", "0002SyncUP"}));
    EXPECT_EQ(Screen(1).value(QStringLiteral("input")).toInt(), 2);
}

TEST_F(outsideWall, TheRoleRefusesScreensItCannotPlay)
{
    testsupport::TempFolder folder;
    for (const char* scenario : {R"({"outsideWall": {"screens": [{"screen": 61}]}})",
                                 R"({"outsideWall": {"screens": [{"screen": 3}, {"screen": 3}]}})",
                                 R"({"outsideWall": {"screens": []}})", R"({"outsideWall": {"screens": [{"port": 1}]}})"}) {
        ASSERT_TRUE(folder.Write(QStringLiteral("bad.json"), scenario));
        EXPECT_FALSE(m_sim.Load(folder.File(QStringLiteral("bad.json")))) << scenario;
    }
    auto two = Connect(2);
    EXPECT_EQ(Ask(*two, "0001Callinp 1"), "OK") << "the world stayed";
}

}  // namespace
