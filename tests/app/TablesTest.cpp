/*
 * Checks the tables that hold a controller's input kinds and output options, and the two-slot
 * table of preview cards. The input and output tables load from one card map file, each from its
 * own section, and write changes back to it; the tests compare stored, missing and unusable
 * entries, then reload to see what was kept. The preview table is tested in memory alone: a slot
 * hands out its card only after it has been marked valid.
 */
#include "app/FixedText.h"
#include "app/InputTable.h"
#include "app/Log.h"
#include "app/OutputTable.h"
#include "app/PreviewCardTable.h"
#include "app/TessalyApp.h"
#include "platform/Profile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

const char kCardMap[] = "Controllers/1/Config/InputCardMap.txt";

// Inputs 1 to 3 of each signal kind, one of kind 0, one switched off (-1), one unreadable (reads
// as 0), one of a kind the cards do not know; outputs of both options and one switched off.
const char kCardMapText[] = "[input_table]\r\n"
                            "1=1\r\n2=2\r\n3=3\r\n4=0\r\n5=-1\r\n6=abc\r\n7=9\r\n145=2\r\n"
                            "[output_table]\r\n"
                            "1=1\r\n2=2\r\n3=-5\r\n";

// Each test gets its own folder, card map and pair of tables, so a value set in one test does not
// reach another.
class tables : public ::testing::Test {
protected:
    // The file has to be written before the two loads, which both read it: one table takes the
    // input section, the other the output section.
    void SetUp() override
    {
        SetLogDir(folder.Path() + "Log");
        ASSERT_TRUE(folder.Write(kCardMap, kCardMapText));
        inputs.Load(CardMapPath());
        outputs.Load(CardMapPath());
    }

    QString CardMapPath() const { return theApp.g_strAppDir + "Controllers/1/Config/InputCardMap.txt"; }

    // No case expects -100, so it would show up if GetValue left the value alone. The result must
    // be 1 even for an input with no stored kind.
    int Input(int channel) const
    {
        int value = -100;
        EXPECT_EQ(1, inputs.GetValue(channel, &value));
        return value;
    }

    // Returns the result together with the value, because for outputs the result tells a stored
    // option (1) from the default (0).
    std::pair<int, int> Output(int channel) const
    {
        int value = -100;
        const int result = outputs.GetValue(channel, &value);
        return {result, value};
    }

    // Must stay above appDir, whose initialiser uses the folder's path; the folder is also
    // destroyed after it.
    testsupport::TempFolder folder;
    testsupport::ScopedAppDir appDir{folder.Path()};
    CInputTable inputs;
    COutputTable outputs;
};

// Three entries differ in kind: 5=-1 is not stored and reads as 1, 6=abc is stored as 0, and 7=9
// is kept although no card knows it. Inputs 8 and 0 have no entry and read as 1.
TEST_F(tables, InputsWithoutAStoredKindReadAsKindOne)
{
    struct Case {
        int channel;
        int value;
    };
    const Case cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 0}, {5, 1}, {6, 0}, {7, 9}, {8, 1}, {145, 1}, {0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.value, Input(c.channel)) << "input " << c.channel;
}

TEST_F(tables, OutputsWithoutAStoredOptionReadAsTwoAndSaySo)
{
    using R = std::pair<int, int>;
    EXPECT_EQ(R(1, 1), Output(1));
    EXPECT_EQ(R(1, 2), Output(2));
    EXPECT_EQ(R(0, 2), Output(3));  // negative: left out
    EXPECT_EQ(R(0, 2), Output(4));
}

// The code depends on what is stored, not on what GetValue reports. On card kind 17, input 1 has a
// stored 1 and gives 52, while input 8 has nothing stored and gives 32, though both read as 1.
// Card kinds other than 4 and 17 give 0.
TEST_F(tables, ModeCodeFollowsTheSignalKindOnCardKinds4And17)
{
    struct Case {
        int channel;
        int kind;
        int code;
    };
    const Case cases[] = {
        {1, 4, 32},   {1, 17, 52},  {2, 4, 12},   {2, 17, 12},  {3, 4, 131}, {3, 17, 131},
        {4, 4, 127},  {4, 17, 127}, {7, 17, 127},  // kinds other than 1..3
        {5, 4, 32},   {5, 17, 32},                 // -1 is not stored: not 52, although it reads as kind 1
        {8, 17, 32},  {200, 4, 32},
        {1, 5, 0},    {2, 0, 0},    {3, 16, 0},   {8, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.code, inputs.GetModeCode(c.channel, c.kind)) << "input " << c.channel << " kind " << c.kind;
}

TEST_F(tables, SetValueWritesItsOwnSectionAndSurvivesAReload)
{
    inputs.SetValue(5, 3);
    outputs.SetValue(5, 1);
    outputs.SetValue(2, 1);
    EXPECT_EQ(3, Input(5));
    EXPECT_EQ(std::make_pair(1, 1), Output(5));

    // Fresh tables can know the new values only from the file, so this shows that SetValue wrote
    // them there.
    CInputTable inputsAgain;
    COutputTable outputsAgain;
    inputsAgain.Load(CardMapPath());
    outputsAgain.Load(CardMapPath());
    int value = 0;
    inputsAgain.GetValue(5, &value);
    EXPECT_EQ(3, value);
    inputsAgain.GetValue(2, &value);
    EXPECT_EQ(2, value);  // the input of the same number is another key
    EXPECT_EQ(1, outputsAgain.GetValue(2, &value));
    EXPECT_EQ(1, value);
    EXPECT_EQ(QString("1"), platform::GetPrivateProfileString("output_table", "5", "", CardMapPath()));
}

// Input 2 had kind 2 in the first controller's file and has no entry in the second's, so it must
// fall back to 1 instead of keeping the old kind.
TEST_F(tables, LoadForgetsTheValuesOfTheControllerBefore)
{
    ASSERT_TRUE(folder.Write("Controllers/2/Config/InputCardMap.txt", "[input_table]\r\n9=3\r\n"));
    inputs.Load(theApp.g_strAppDir + "Controllers/2/Config/InputCardMap.txt");
    EXPECT_EQ(1, Input(2));
    EXPECT_EQ(3, Input(9));

    inputs.Load(theApp.g_strAppDir + "Controllers/3/Config/InputCardMap.txt");  // no such file
    EXPECT_EQ(1, Input(9));
    // 52 would mean that a kind 1 was still stored for input 1; 32 shows that loading a missing
    // file empties the table as well.
    EXPECT_EQ(32, inputs.GetModeCode(1, 17));
}

// Port, gateway and mask differ from a new slot's defaults, so a test can tell a card that was set
// from one that was not.
tagPreviewCardInfo Card(const char* ip, const char* mac)
{
    tagPreviewCardInfo card;
    SetFixedText(card.szIP, QString::fromLatin1(ip));
    SetFixedText(card.szMac, QString::fromLatin1(mac));
    SetFixedText(card.szGateway, QStringLiteral("192.168.1.1"));
    SetFixedText(card.szMask, QStringLiteral("255.255.255.0"));
    card.nPort = 9000;
    return card;
}

TEST(tablesPreview, StartsAtTheDefaultsOfBothSlots)
{
    CPreviewCardTable table;
    for (int slot : {0, 1}) {
        EXPECT_EQ(0, table.IsValid(slot));
        // Without this GetCard would refuse the slot, and the defaults could not be looked at.
        table.SetValid(slot, 1);
        tagPreviewCardInfo card;
        ASSERT_EQ(1, table.GetCard(slot, &card));
        EXPECT_EQ(0, card.nReserved);
        EXPECT_EQ(QString("0.0.0.0"), FixedText(card.szIP));
        EXPECT_EQ(8000, card.nPort);
        EXPECT_EQ(slot == 0 ? QString("01:01:01:01:01:01") : QString("02:02:02:02:02:02"), FixedText(card.szMac));
        EXPECT_TRUE(FixedText(card.szGateway).isEmpty());
        EXPECT_EQ(1, card.nFlag);
    }
    // The program's table is usable before anything else has started.
    EXPECT_EQ(0, CPreviewCardTable::GetInstance().IsValid(1));
}

// SetCard keeps the card even while its slot is invalid; the card appears as soon as the slot is
// marked valid. A refused GetCard leaves the caller's structure as it was.
TEST(tablesPreview, CardOfAnInvalidSlotIsNotHandedOut)
{
    CPreviewCardTable table;
    table.SetCard(0, Card("10.0.0.5", "00-11-22-33-44-55"));
    tagPreviewCardInfo out = Card("untouched", "");
    EXPECT_EQ(0, table.GetCard(0, &out));
    EXPECT_EQ(QString("untouched"), FixedText(out.szIP));

    table.SetValid(0, 1);
    ASSERT_EQ(1, table.GetCard(0, &out));
    EXPECT_EQ(QString("10.0.0.5"), FixedText(out.szIP));
    EXPECT_EQ(9000, out.nPort);

    // A new configuration: both slots invalid and at their defaults, gateway and mask kept.
    table.SetDefaults();
    EXPECT_EQ(0, table.GetCard(0, &out));
    table.SetValid(0, 1);
    ASSERT_EQ(1, table.GetCard(0, &out));
    EXPECT_EQ(QString("0.0.0.0"), FixedText(out.szIP));
    EXPECT_EQ(QString("01:01:01:01:01:01"), FixedText(out.szMac));
    EXPECT_EQ(QString("192.168.1.1"), FixedText(out.szGateway));
    EXPECT_EQ(QString("255.255.255.0"), FixedText(out.szMask));
}

TEST(tablesPreview, SlotsOutsideZeroAndOneAreRefused)
{
    CPreviewCardTable table;
    for (int slot : {-1, 2, 100}) {
        table.SetValid(slot, 1);
        table.SetCard(slot, Card("10.0.0.9", "x"));
        EXPECT_EQ(0, table.IsValid(slot)) << slot;
        tagPreviewCardInfo out = Card("untouched", "");
        EXPECT_EQ(0, table.GetCard(slot, &out)) << slot;
        EXPECT_EQ(QString("untouched"), FixedText(out.szIP));
    }
    // A slot number out of range must not end up in one of the two real slots either.
    EXPECT_EQ(0, table.IsValid(0));
    EXPECT_EQ(0, table.IsValid(1));
}

}  // namespace
