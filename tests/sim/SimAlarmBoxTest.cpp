// The simulated alarm boxes on their pty: the status request of one address and its answer, the
// requests kept, the named faults, and what the role refuses.
#include "PtyLine.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(text);
}

class alarmBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.Write(QStringLiteral("boxes.json"),
                                   R"({"alarmbox": {"boxes": [{"id": 1, "inputs": 5}, {"id": 4095, "inputs": 0}]}})"));
        ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("boxes.json")), {.pty = true}));
        m_line = std::make_unique<PtyLine>(m_sim.PtyPath(QStringLiteral("alarmbox")));
        ASSERT_TRUE(m_line->IsOpen());
    }

    // The answer to the request; what came within a short wait when less than 8 bytes come.
    QByteArray Ask(const QByteArray& request, int waitMs = 5000)
    {
        EXPECT_TRUE(m_line->Write(request));
        return m_line->Read(8, waitMs);
    }

    QStringList Requests()
    {
        QStringList out;
        for (const QJsonValue& v : m_sim.Control(QStringLiteral("alarmbox requests clear")).value(QStringLiteral("requests")).toArray())
            out << v.toString();
        return out;
    }

    testsupport::TempFolder m_folder;
    testsupport::SimProcess m_sim;
    std::unique_ptr<PtyLine> m_line;
};

TEST_F(alarmBox, TheAddressedBoxAnswersItsInputs)
{
    // Worked example of docs/simulator.md: box 1 with inputs 1 and 3 active.
    EXPECT_EQ(Ask(Hex("2A040100305F")), Hex("2A040100300500" "64"));
    ASSERT_TRUE(m_sim.Command(QStringLiteral("alarmbox inputs 4095 0x8001")));
    EXPECT_EQ(Ask(Hex("2A04FF00305D")), Hex("2A04FF00300180" "DE"));
    // Bytes that start no request are skipped; a request to an address without a box goes
    // unanswered, and so does one with a wrong check byte, which is not kept.
    EXPECT_EQ(Ask(Hex("0000") + Hex("2A0402003060") + Hex("2A0401003000"), 300), QByteArray());
    EXPECT_EQ(Requests(), (QStringList{"2A040100305F", "2A04FF00305D", "2A0402003060"}));
    EXPECT_EQ(m_sim.Rejected(), 3);
}

TEST_F(alarmBox, NamedFaultsSpoilTheAnswer)
{
    struct Case {
        const char* kind;
        QByteArray answer;
    } const cases[] = {
        {"refuse", QByteArray()},
        {"short", QByteArray(1, '\0')},
        {"garble", Hex("2A04010030050064") .left(7) + Hex("9B")},
        {"truncate", Hex("2A040100")},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(m_sim.Command(QStringLiteral("fault %1 AlarmStatus").arg(QLatin1String(c.kind))));
        EXPECT_EQ(Ask(Hex("2A040100305F"), 300), c.answer) << c.kind;
        EXPECT_EQ(Ask(Hex("2A040100305F")), Hex("2A04010030050064")) << "only the next one: " << c.kind;
    }
    EXPECT_EQ(Requests().size(), 8);
}

TEST_F(alarmBox, TheRoleRefusesWhatItCannotPlay)
{
    for (const char* command : {"alarmbox inputs 2 1", "alarmbox inputs 1 0x10000", "alarmbox inputs 1", "alarmbox nothing"})
        EXPECT_FALSE(m_sim.Command(QString::fromLatin1(command))) << command;
    // Two boxes answering the same address byte would talk over each other.
    ASSERT_TRUE(m_folder.Write(QStringLiteral("twins.json"), R"({"alarmbox": {"boxes": [{"id": 1}, {"id": 257}]}})"));
    EXPECT_FALSE(m_sim.Load(m_folder.File(QStringLiteral("twins.json"))));
    EXPECT_EQ(Ask(Hex("2A040100305F")), Hex("2A04010030050064")) << "the world stayed";
}

}  // namespace
