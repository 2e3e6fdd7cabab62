// What an answer of a box does to its scene slots, the scan that hands out one held slot per
// check time in rotation, its interval across a month's end, and the alarm sound's player.
#include "AlarmFixture.h"

#include "support/SimProcess.h"

#include <QFileInfo>

namespace {

class alarmScan : public AlarmFixture {
protected:
    void SetUp() override
    {
        AlarmFixture::SetUp();
        // Input 1 armed to index 4, input 3 disarmed to index 6, input 5 beyond the slots;
        // device 2 links input 2 to index 10.
        Load("[Devices]\nCount=2\nchecktime=3\n",
             "[AlarmDev1_Scene]\ncount=5\n1=0,4,1\n3=0,6,0\n5=0,60,1\n"
             "[AlarmDev2_Scene]\ncount=2\n2=1,10,1\n");
    }

    // A scan now: the slot, or -1 when it gave none; the input through *input.
    int Scan(int* input = nullptr)
    {
        int in = 0, group = 7, slot = -1;
        const int result = Manager().ScanChannels(&in, &group, &slot);
        if (input)
            *input = in;
        if (result != 1)
            return -1;
        EXPECT_EQ(group, 0);
        return slot;
    }
};

TEST_F(alarmScan, AnActiveArmedInputHoldsItsSlotAndNothingElseChanges)
{
    Manager().SetSlotState(1, 6, 1);
    Manager().SetSlotState(1, 20, 1);  // held by no link of the box

    // Inputs 1 and 3 active (bytes 5 = 0x05, 6 = 0x00).
    EXPECT_EQ(Manager().ApplyInputMask(1, 0x0005), 1);
    EXPECT_EQ(HeldSlots(), (std::vector<int>{4, 20}));

    // Input 2 has no link: it holds nothing, and input 1, now quiet, lets slot 4 go.
    EXPECT_EQ(Manager().ApplyInputMask(1, 0x0002), 1);
    EXPECT_EQ(HeldSlots(), (std::vector<int>{20}));

    // Input 5's link lies beyond the 48 slots.
    EXPECT_EQ(Manager().ApplyInputMask(1, 0x0010), 1);
    EXPECT_EQ(HeldSlots(), (std::vector<int>{20}));

    EXPECT_EQ(Manager().ApplyInputMask(1, 0x0000), 0);
    EXPECT_TRUE(HeldSlots(2).empty()) << "another box's slots are its own";
}

TEST_F(alarmScan, HeldSlotsAreServedInRotationFromTheLastOne)
{
    Manager().SetSlotState(1, 3, 1);
    Manager().SetSlotState(2, 10, 1);
    Manager().SetLastServedSlot(5);

    int input = 0;
    EXPECT_EQ(Scan(&input), 10);
    EXPECT_EQ(input, 2) << "the first link of index 10";
    EXPECT_EQ(Manager().GetLastServedSlot(), 11);
    m_now = m_now.addSecs(3);
    EXPECT_EQ(Scan(&input), 3);
    EXPECT_EQ(Manager().GetLastServedSlot(), 4);
    m_now = m_now.addSecs(3);
    EXPECT_EQ(Scan(), 10) << "a held slot is called again at every interval";

    // A slot of a device row beyond Count is not scanned; none held gives nothing.
    Manager().ResetChannelStates();
    Manager().SetSlotState(3, 8, 1);
    m_now = m_now.addSecs(3);
    EXPECT_EQ(Scan(), -1);
}

TEST_F(alarmScan, ScansCloserThanTheCheckTimeGiveNothing)
{
    Manager().SetSlotState(1, 4, 1);
    EXPECT_EQ(Scan(), 4);
    m_now = m_now.addSecs(1);
    EXPECT_EQ(Scan(), -1);
    m_now = m_now.addSecs(1);
    EXPECT_EQ(Scan(), -1) << "two seconds after the last scan that passed";
    m_now = m_now.addSecs(1);
    EXPECT_EQ(Scan(), 4) << "the refused scans did not move the last scan time";

    // The stamp weighs a month as twelve days: across a month's or a year's end the difference
    // is large, so a scan one second later passes.
    for (const QDateTime& before : {QDateTime(QDate(2026, 1, 31), QTime(23, 59, 59)),
                                    QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59))}) {
        m_now = before;
        Scan();
        m_now = before.addSecs(1);
        EXPECT_EQ(Scan(), 4) << before.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(alarmScan, ThePlayerGetsTheSoundFileAsOneArgument)
{
    // A player that writes down the arguments it was given, one per line.
    const QString record = m_folder.File(QStringLiteral("args.txt"));
    const QString player = m_folder.File(QStringLiteral("player.sh"));
    ASSERT_TRUE(m_folder.Write(QStringLiteral("player.sh"),
                               QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\n")
                                   .arg(record)
                                   .toUtf8()));
    Manager().Sound().SetPlayer(QStringLiteral("/bin/sh"), {player, QStringLiteral("-q")});
    const QString sound = m_folder.File(QStringLiteral("door 1; touch pwned $(touch pwned2).wav"));

    tagAlarmSettings s = Manager().GetSettings();
    s.AlarmSoundFile = sound;
    for (const int on : {0, 1}) {
        s.AlarmSoundStatus = on;
        Manager().SetSettings(s);
        Manager().SetSlotState(1, 4, 1);
        m_now = m_now.addSecs(3);
        EXPECT_EQ(Scan(), 4);
        if (!on) {
            Manager().Sound().StopAll();
            EXPECT_FALSE(QFileInfo::exists(record)) << "the sound is switched off";
        }
    }
    const QByteArray expected = QStringLiteral("-q\n%1\n").arg(sound).toUtf8();
    testsupport::WaitUntil([&] { return m_folder.Read(QStringLiteral("args.txt")) == expected; });
    EXPECT_EQ(m_folder.Read(QStringLiteral("args.txt")), expected);
    EXPECT_FALSE(QFileInfo::exists(m_folder.File(QStringLiteral("pwned"))));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("pwned2")));

    // No path: nothing plays.
    EXPECT_FALSE(Manager().Sound().Play(true, QString()));
}

}  // namespace
