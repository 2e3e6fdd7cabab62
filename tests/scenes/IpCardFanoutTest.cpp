// A scene saved or called on the IP decoder cards: one job per card of the inputs, each its own
// connection and command, against the simulated cards, and a wait that a silent or absent card
// cannot stretch.
#include "cameras/DecoderCardLink.h"
#include "scenes/IpSceneFanout.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QThread>

#include <gtest/gtest.h>

#include <cwchar>
#include <iterator>

namespace {

tagSourceRecord Input(int slot, int type)
{
    tagSourceRecord r;
    r.nSlotId = slot;
    r.nCardType = type;
    return r;
}

tagIpDecoderCard Card(const wchar_t* ip)
{
    tagIpDecoderCard c;
    std::wcsncpy(c.szCardIp, ip, std::size(c.szCardIp) - 1);
    return c;
}

class ipCardFanout : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("decoder-cards.json"))));
        CDecoderCardLink::SetTestPort(m_sim.TcpPort(QStringLiteral("processor/card/3")));
    }
    void TearDown() override
    {
        CIpSceneFanout::JoinJobs();
        CDecoderCardLink::SetTestPort(0);
    }

    // Inputs as the processor lists them: a DVI input and three decoder cards, one (slot 6)
    // without an entry in the card table; the DVI input's slot has one, but it is no decoder card.
    std::vector<tagSourceRecord> m_inputs = {Input(1, 2), Input(3, 14), Input(4, 14), Input(6, 14)};
    std::map<int, tagIpDecoderCard> m_cards = {{1, Card(L"127.0.0.6")}, {3, Card(L"127.0.0.3")}, {4, Card(L"127.0.0.4")}};

    // The bytes of each connection the card had, in hexadecimal, and whether each is still open.
    QStringList Connections(int slot, QList<bool>* open = nullptr)
    {
        QStringList bytes;
        for (const QJsonValue& c :
             m_sim.Control(QStringLiteral("cardconnections %1").arg(slot)).value(QStringLiteral("connections")).toArray()) {
            bytes << c.toObject().value(QStringLiteral("bytes")).toString();
            if (open)
                open->append(c.toObject().value(QStringLiteral("open")).toBool());
        }
        return bytes;
    }
    static QString Hex(const char* command) { return QString::fromLatin1(QByteArray(command, qstrlen(command) + 1).toHex()); }

    QString Url(int slot, int picture) { return m_sim.Url(slot, picture).value(QStringLiteral("url")).toString(); }

    testsupport::SimProcess m_sim;
};

}  // namespace

TEST_F(ipCardFanout, TheCommandNamesTheCardsUnitAndTheSceneIndex)
{
    const struct {
        int card, save, index;
        const char* command;
    } cases[] = {
        {3, 0, 6, "<call,0,6>"}, {4, 0, 6, "<call,1,6>"}, {3, 1, 0, "<save,0,0>"}, {8, 1, 319, "<save,1,319>"},
    };
    for (const auto& c : cases) {
        tagIpSceneJob job;
        job.nCard = c.card;
        job.nSave = c.save;
        job.nSceneIndex = c.index;
        EXPECT_EQ(IpSceneCommand(job), c.command);
    }
}

TEST_F(ipCardFanout, ACallOfScene7ReachesEachCardOnceWithItsUnitTheIndexAndTheNul)
{
    const std::vector<tagIpSceneJob> jobs = CIpSceneFanout::MakeJobs(m_inputs, m_cards, 6, 0);
    ASSERT_EQ(jobs.size(), 2u) << "decoder cards with an entry only";
    EXPECT_STREQ(jobs[0].szCardIp, "127.0.0.3");
    EXPECT_EQ(jobs[1].nCard, 4);
    EXPECT_EQ(jobs[1].nSourceType, 14);

    EXPECT_EQ(CIpSceneFanout::Run(jobs), 2);
    EXPECT_EQ(Connections(3), QStringList{Hex("<call,0,6>")});
    EXPECT_EQ(Connections(4), QStringList{Hex("<call,1,6>")});
    EXPECT_TRUE(Connections(6).isEmpty());

    EXPECT_TRUE(CIpSceneFanout::MakeJobs(m_inputs, {}, 6, 0).empty()) << "an empty card table sends nothing";
    EXPECT_EQ(CIpSceneFanout::Run({}), 0);
}

TEST_F(ipCardFanout, ASavedSceneBringsTheCardsStreamLinesBack)
{
    ASSERT_EQ(CIpSceneFanout::Run(CIpSceneFanout::MakeJobs(m_inputs, m_cards, 4, 1)), 2);
    CDecoderCardLink link;
    ASSERT_TRUE(link.Open("127.0.0.3", 2000, 2000, 2000));
    ASSERT_TRUE(link.Send("<surl,0,0,rtsp://10.0.0.99/other>"));
    std::string reply;
    ASSERT_TRUE(link.Receive(260, &reply));
    link.Close();
    ASSERT_EQ(Url(3, 0), QStringLiteral("rtsp://10.0.0.99/other"));

    ASSERT_EQ(CIpSceneFanout::Run(CIpSceneFanout::MakeJobs(m_inputs, m_cards, 4, 0)), 2);
    EXPECT_EQ(Url(3, 0), QStringLiteral("rtsp://10.0.0.30/main"));
}

TEST_F(ipCardFanout, ASilentAndAnAbsentCardDoNotHoldTheCallAndTheLateJobEndsOnItsOwn)
{
    ASSERT_TRUE(m_sim.Command(QStringLiteral("cardfault 3 silent")));
    m_cards[4] = Card(L"127.0.0.9");  // nothing listens there
    EXPECT_EQ(CIpSceneFanout::Run(CIpSceneFanout::MakeJobs(m_inputs, m_cards, 6, 0)), 1) << "the absent card's job ended";

    // The call is back while the silent card's job still waits for its answer.
    QList<bool> open;
    EXPECT_EQ(Connections(3, &open), QStringList{Hex("<call,0,6>")});
    EXPECT_EQ(open, QList<bool>{true});
    EXPECT_EQ(CIpSceneFanout::RunningJobs(), 1);

    // It gives up within its own time-out, freeing its record and closing its channel.
    for (int i = 0; i < 100 && CIpSceneFanout::RunningJobs() > 0; ++i)
        QThread::msleep(50);
    EXPECT_EQ(CIpSceneFanout::RunningJobs(), 0);
    open.clear();
    for (int i = 0; i < 40 && (open.isEmpty() || open.first()); ++i) {
        QThread::msleep(25);
        open.clear();
        Connections(3, &open);
    }
    EXPECT_EQ(open, QList<bool>{false});
}
