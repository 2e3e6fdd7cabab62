// The operator's cut modes in SignalMode.ini: added, updated and removed in the input's list and
// the file together, names kept readable, and what the frame's reader makes of the file afterwards.
#include "app/FixedText.h"
#include "app/Log.h"
#include "frame/MainFrame.h"
#include "platform/Profile.h"
#include "scenes/SignalModeFile.h"
#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Edits an input's cut modes through CSignalModeFile and checks that the list in memory and the
// section in SignalMode.ini stay in step. Describe gives the list as text and Value reads one key
// of the file, so a case compares both sides after an edit. The section is the input's number and
// the key is the mode's id. A value holds the name, a blank, then x, width, y and height, while
// the list's text runs x, y, width, height. The last case makes its edits through the main frame
// and loads them back.
tagSignalMode Mode(int id, const char* name, int x, int y, int w, int h)
{
    tagSignalMode m;
    m.id = id;
    SetFixedText(m.name, QString::fromUtf8(name));
    m.hstart = x;
    m.vstart = y;
    m.hsize = w;
    m.vsize = h;
    return m;
}

// "<id> <name> x y w h" per mode.
QStringList Describe(const std::map<int, tagSourceRegions>& inputs, int channel)
{
    const auto it = inputs.find(channel);
    // An input missing from the map is told apart from one whose mode list is empty, which gives
    // an empty result.
    if (it == inputs.end())
        return {"no entry"};
    QStringList out;
    for (const tagSignalMode& m : it->second.vecModes)
        out << QString("%1 %2 %3 %4 %5 %6").arg(m.id).arg(FixedText(m.name)).arg(m.hstart).arg(m.vstart).arg(m.hsize).arg(m.vsize);
    return out;
}

class signalModeFile : public ::testing::Test {
protected:
    // The profile functions keep a cache, which must not outlive the test's temporary folder.
    void TearDown() override { platform::DropProfileCache(); }

    QString Value(int channel, int key) const
    {
        // The default text tells a missing key from one that is there with an empty value.
        return platform::GetPrivateProfileString(QString::number(channel), QString::number(key), "<absent>", m_path);
    }

    // Input 7 with four modes, in the list and in the file, and key 9 holding a short leftover.
    void FourModes()
    {
        m_inputs[7].vecModes = {Mode(1, "a", 1, 2, 3, 4), Mode(2, "b", 5, 6, 7, 8), Mode(3, "c", 9, 10, 11, 12),
                                Mode(4, "d", 13, 14, 15, 16)};
        // The file is written by hand, so the setup does not rest on the class under test. Mode 1
        // with x 1, y 2, width 3 and height 4 reads 1,3,2,4 here.
        ASSERT_TRUE(m_folder.Write("SignalMode.ini", "[7]\r\n1=a ,1,3,2,4\r\n2=b ,5,7,6,8\r\n3=c ,9,11,10,12\r\n"
                                                     "4=d ,13,15,14,16\r\n9=x\r\n"));
    }

    // Members are initialised in this order: the path needs the folder, and the file object needs
    // the path.
    testsupport::TempFolder m_folder;
    QString m_path = m_folder.File("SignalMode.ini");
    CSignalModeFile m_file{m_path};
    std::map<int, tagSourceRegions> m_inputs;
};

}  // namespace

TEST_F(signalModeFile, RemovingAModeRenumbersTheRestAndEmptiesTheKeysAfterThem)
{
    FourModes();
    // Mode 2 goes, so "c" moves from key 3 to 2 and "d" from 4 to 3, their ids with them, which
    // leaves key 4 over.
    ASSERT_EQ(m_file.Remove(m_inputs, 7, 2), SignalModeEdit::Done);
    EXPECT_EQ(Describe(m_inputs, 7), (QStringList{"1 a 1 2 3 4", "2 c 9 10 11 12", "3 d 13 14 15 16"}));
    EXPECT_EQ(Value(7, 1), "a ,1,3,2,4");
    EXPECT_EQ(Value(7, 2), "c ,9,11,10,12");
    EXPECT_EQ(Value(7, 3), "d ,13,15,14,16");
    EXPECT_EQ(Value(7, 4), "") << "emptied, not deleted";
    EXPECT_TRUE(platform::GetPrivateProfileKeyNames("7", m_path).contains("4"));
    EXPECT_EQ(Value(7, 9), "x") << "a value of four characters or fewer holds no mode and stays";
}

TEST_F(signalModeFile, AnUnknownModeOrInputChangesNothing)
{
    FourModes();
    const QByteArray before = m_folder.Read("SignalMode.ini");
    const QStringList modes = Describe(m_inputs, 7);
    // With four modes, id 5 is one past the end and id 0 below is one before the start; input 8
    // has no entry.
    EXPECT_EQ(m_file.Remove(m_inputs, 7, 5), SignalModeEdit::Unchanged);
    EXPECT_EQ(m_file.Remove(m_inputs, 8, 1), SignalModeEdit::Unchanged);
    EXPECT_EQ(m_file.Update(m_inputs, 7, 0, 1, 1, 1, 1, "z"), SignalModeEdit::Unchanged);
    EXPECT_EQ(m_file.Update(m_inputs, 8, 1, 1, 1, 1, 1, "z"), SignalModeEdit::Unchanged);
    EXPECT_EQ(m_folder.Read("SignalMode.ini"), before);
    EXPECT_EQ(Describe(m_inputs, 7), modes);
    // A refused edit must not leave an empty entry behind, as indexing the map with 8 would.
    EXPECT_EQ(m_inputs.count(8), 0u);
}

TEST_F(signalModeFile, AddAndUpdateWriteOneKeyWithNamesTheReaderCanSplit)
{
    FourModes();
    // An input without an entry gets one, so the new mode is kept.
    ASSERT_EQ(m_file.Add(m_inputs, 12, 10, 20, 300, 400, "a,b"), SignalModeEdit::Done);
    EXPECT_EQ(Describe(m_inputs, 12), QStringList{"1 a_b 10 20 300 400"});
    // A comma separates the fields of a value, so one inside a name is stored as an underscore.
    EXPECT_EQ(Value(12, 1), "a_b ,10,300,20,400");

    ASSERT_EQ(m_file.Add(m_inputs, 7, 0, 0, 8, 9, "e"), SignalModeEdit::Done);
    EXPECT_EQ(Value(7, 5), "e ,0,8,0,9");

    // A blank, a comma, a carriage return and a line feed each become one underscore, so a line
    // break in a name cannot start a key of its own. The equals sign and the Chinese characters
    // stay.
    const struct {
        const char* name;
        const char* stored;
    } names[] = {
        {"door cam", "door_cam"},
        {"x,1,2,3,4", "x_1_2_3_4"},
        {"line\r\n5=injected", "line__5=injected"},
        {"门口", "门口"},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.name);
        ASSERT_EQ(m_file.Update(m_inputs, 7, 3, 1, 2, 3, 4, QString::fromUtf8(n.name)), SignalModeEdit::Done);
        EXPECT_EQ(Value(7, 3), QString::fromUtf8(n.stored) + " ,1,3,2,4");
        EXPECT_EQ(Describe(m_inputs, 7)[2], QString("3 %1 1 2 3 4").arg(QString::fromUtf8(n.stored)));
    }
    // Key 5 comes from the one Add and stands after 9 because it was written last; the updates of
    // mode 3 added no key.
    EXPECT_EQ(platform::GetPrivateProfileKeyNames("7", m_path), (QStringList{"1", "2", "3", "4", "9", "5"}));
}

TEST_F(signalModeFile, AFullInputTakesNoFurtherMode)
{
    for (int i = 0; i < CSignalModeFile::kMaxModes; ++i)
        ASSERT_EQ(m_file.Add(m_inputs, 2, 0, 0, 1, 1, "m"), SignalModeEdit::Done);
    EXPECT_EQ(m_file.Add(m_inputs, 2, 0, 0, 1, 1, "m"), SignalModeEdit::Unchanged);
    EXPECT_EQ(m_inputs[2].vecModes.size(), 32u);
    // The refused 33rd mode must not reach the file either.
    EXPECT_EQ(Value(2, 33), "<absent>");
}

TEST_F(signalModeFile, TheFramesListsAndItsNextLoadFollowTheFile)
{
    testsupport::TempFolder logs;
    // Restores the log folder even when an assert ends the test early. It is declared after the
    // temporary folder, so it runs before that folder is removed.
    struct LogDirBack {
        QString saved = *GetLogDir();
        ~LogDirBack() { SetLogDir(saved); }
    } logDirBack;
    SetLogDir(logs.Path());
    testsupport::ScopedAppDir appDir(m_folder.Path());
    ASSERT_TRUE(QDir().mkpath(m_folder.File("Controllers/2/Config")));
    CMainFrame frame;
    frame.m_strControllerDir = CMainFrame::ControllerDir(2);
    frame.LoadSignalModes(2);
    ASSERT_EQ(frame.m_mapInputCards[0][5].vecModes.size(), 4u) << "the quadrants of an input without a section";

    // The new mode gets id 5 after the four quadrants and becomes 4 once mode 2 is removed.
    frame.AddSignalMode(5, 10, 20, 30, 40, "door cam");
    frame.RemoveSignalMode(5, 2);
    const QStringList kept = Describe(frame.m_mapInputCards[0], 5);
    EXPECT_EQ(kept, (QStringList{"1 mode1 0 0 624 496", "2 mode3 0 496 624 496", "3 mode4 624 496 624 496",
                                 "4 door_cam 10 20 30 40"}));
    // The lists are emptied so that the modes can only come back from the file. Had the quadrants
    // not been written with the edits, input 5 would not return with this same list.
    frame.m_mapInputCards[0].clear();
    frame.LoadSignalModes(2);
    EXPECT_EQ(Describe(frame.m_mapInputCards[0], 5), kept);
}
