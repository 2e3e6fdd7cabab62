// The alarm client role: it keeps the notices it is sent and answers each, unless silent.
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QUdpSocket>

#include <gtest/gtest.h>

using testsupport::SimProcess;
using testsupport::TempFolder;
using testsupport::WaitUntil;

namespace {

// A simulator is started with an empty alarm client section, and the test talks to it from a UDP
// socket of its own. Notify sends to the role's port, an answer comes back on that same socket,
// and Notices reads the role's record through its state.
class alarmClient : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.Write(QStringLiteral("client.json"), R"({"alarmClient": {}})"));
        ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("client.json"))));
        ASSERT_TRUE(m_socket.bind(QHostAddress::LocalHost, 0));
    }

    void Notify(const char* text)
    {
        QByteArray notice(text);
        // Zero bytes fill the notice up to 260: the 8 characters of "<12,1,1>" are followed by 252
        // of them.
        notice.append(QByteArray(260 - notice.size(), '\0'));
        m_socket.writeDatagram(notice, QHostAddress::LocalHost, static_cast<quint16>(m_sim.UdpPort(QStringLiteral("alarmClient"))));
    }

    QJsonArray Notices() { return m_sim.RoleState(QStringLiteral("alarmClient")).value(QStringLiteral("notices")).toArray(); }

    TempFolder m_folder;
    SimProcess m_sim;
    QUdpSocket m_socket;
};

}  // namespace

TEST_F(alarmClient, KeepsEachNoticeAndAnswersItUnlessSilent)
{
    Notify("<12,1,1>");
    ASSERT_TRUE(m_socket.waitForReadyRead(5000));
    QByteArray answer(16, '\0');
    // Cut to the bytes received, or the unused zeros of the buffer would fail the comparison.
    answer.resize(m_socket.readDatagram(answer.data(), answer.size()));
    EXPECT_EQ(answer, "<OK>");

    ASSERT_TRUE(m_sim.Silence());
    Notify("<7,1,1>");
    // The record is awaited first, so the 300 ms without an answer begin once the notice has
    // arrived.
    ASSERT_TRUE(WaitUntil([&] { return Notices().size() == 2; }));
    EXPECT_FALSE(m_socket.waitForReadyRead(300)) << "a silent client answers nothing";
    EXPECT_EQ(Notices()[0].toObject().value(QStringLiteral("text")).toString(), QStringLiteral("<12,1,1>"));
    EXPECT_EQ(Notices()[1].toObject().value(QStringLiteral("text")).toString(), QStringLiteral("<7,1,1>"));
    EXPECT_EQ(Notices()[1].toObject().value(QStringLiteral("bytes")).toInt(), 260);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("AlarmNotice")), 2);
}
