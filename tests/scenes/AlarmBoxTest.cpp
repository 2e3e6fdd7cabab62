// Asking an alarm box over its serial port (the simulated box on a pty as COM 3): the request,
// the answer taken into the slots, and the answers and ports that must change nothing.
#include "AlarmFixture.h"

#include "platform/SerialPorts.h"
#include "support/SimProcess.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

class alarmBox : public AlarmFixture {
protected:
    void SetUp() override
    {
        AlarmFixture::SetUp();
        ASSERT_TRUE(m_folder.Write(QStringLiteral("boxes.json"),
                                   R"({"alarmbox": {"boxes": [{"id": 1, "inputs": 0}, {"id": 258, "inputs": 0}]}})"));
        ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("boxes.json")), {.pty = true}));
        ASSERT_TRUE(m_sim.MapComPort(3, QStringLiteral("alarmbox")));
        ASSERT_TRUE(platform::WritePrivateProfileString(QStringLiteral("ComPorts"), QStringLiteral("COM9"),
                                                        m_folder.File(QStringLiteral("no-such-port")),
                                                        platform::ComPortMapPath()));
        // Box 1 and box 258 (address byte 0x02) on COM 3, box 3 on a port that does not open,
        // box 4 switched off.
        Load("[Devices]\nCount=4\nchecktime=3\n"
             "[Device1]\nID=1\nCOM=COM3\nbaudrate=9600\nDevAlarmStatus=1\n"
             "[Device2]\nID=258\nCOM=COM3\nbaudrate=9600\nDevAlarmStatus=1\n"
             "[Device3]\nID=1\nCOM=COM9\nDevAlarmStatus=1\n"
             "[Device4]\nID=1\nCOM=COM3\nDevAlarmStatus=0\n",
             "[AlarmDev1_Scene]\ncount=3\n1=0,4,1\n3=0,6,0\n"
             "[AlarmDev2_Scene]\ncount=1\n1=0,9,1\n"
             "[AlarmDev3_Scene]\ncount=1\n1=0,4,1\n"
             "[AlarmDev4_Scene]\ncount=1\n1=0,4,1\n");
    }

    QStringList Requests()
    {
        QStringList out;
        for (const QJsonValue& v : m_sim.Control(QStringLiteral("alarmbox requests clear")).value(QStringLiteral("requests")).toArray())
            out << v.toString();
        return out;
    }

    testsupport::ScopedAppDir m_appDir{m_folder.Path()};
    testsupport::SimProcess m_sim;
};

TEST_F(alarmBox, TheBoxesAnswerIsTakenIntoItsSlots)
{
    const auto request = alarmbox::Request(1);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(request.data()), 6).toHex(' ').toUpper(),
              QByteArray("2A 04 01 00 30 5F"));

    Manager().SetSlotState(1, 6, 1);
    ASSERT_TRUE(m_sim.Command(QStringLiteral("alarmbox inputs 1 0x0005")));
    EXPECT_EQ(Manager().QueryDevice(1), 1);
    EXPECT_EQ(HeldSlots(), (std::vector<int>{4}));
    EXPECT_EQ(Requests(), QStringList{QStringLiteral("2A040100305F")});

    // Box 258 is asked by its low byte and answers for itself only.
    EXPECT_EQ(Manager().QueryDevice(2), 0);
    EXPECT_TRUE(HeldSlots(2).empty());
    EXPECT_EQ(Requests(), QStringList{QStringLiteral("2A0402003060")});

    // The input goes quiet: the slot is let go.
    ASSERT_TRUE(m_sim.Command(QStringLiteral("alarmbox inputs 1 0")));
    EXPECT_EQ(Manager().QueryDevice(1), 0);
    EXPECT_TRUE(HeldSlots().empty());
}

TEST_F(alarmBox, BadAnswersAndDeadPortsChangeNothing)
{
    // With input 1 quiet, a good answer would let slot 4 go.
    struct Case {
        const char* name;
        std::function<bool(testsupport::SimProcess&)> fault;
    } const cases[] = {
        {"no answer", [](testsupport::SimProcess& s) { return s.Refuse(QStringLiteral("AlarmStatus")); }},
        {"wrong check byte", [](testsupport::SimProcess& s) { return s.Garble(QStringLiteral("AlarmStatus")); }},
        {"one zero byte", [](testsupport::SimProcess& s) { return s.Short(QStringLiteral("AlarmStatus")); }},
        {"half a reply", [](testsupport::SimProcess& s) { return s.Truncate(QStringLiteral("AlarmStatus")); }},
    };
    for (const Case& c : cases) {
        Manager().SetSlotState(1, 4, 1);
        ASSERT_TRUE(c.fault(m_sim)) << c.name;
        EXPECT_EQ(Manager().QueryDevice(1), 0) << c.name;
        EXPECT_EQ(HeldSlots(), (std::vector<int>{4})) << c.name;
        EXPECT_EQ(Requests().size(), 1) << c.name;
        ASSERT_TRUE(m_sim.Clear());
    }

    // A port that does not open, and a box switched off, which is not asked at all.
    for (const int key : {3, 4}) {
        Manager().SetSlotState(key, 4, 1);
        EXPECT_EQ(Manager().QueryDevice(key), 0);
        EXPECT_EQ(HeldSlots(key), (std::vector<int>{4}));
    }
    EXPECT_TRUE(Requests().isEmpty());
}

}  // namespace
