/*
 * Checks the store of source groups against small group files in a temporary folder: what loading
 * makes of the text, how edits change the groups in memory, and what reaches the disk. GroupFile
 * writes the text and loads a store from it; the tests edit that store and compare copies of its
 * groups, or read the file again through a second store. Three kinds of group share the file:
 * plain groups, groups kept per matrix, and independent groups whose members pair a matrix with an
 * input. Plain and matrix groups reach the disk through their own save calls, while adding an
 * independent member writes at once.
 */
#include "platform/Profile.h"
#include "sources/SourceGroupStore.h"

#include "support/TestSupport.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using testsupport::TempFolder;

namespace {

using StoreMembers = std::vector<std::pair<int, int>>;

// A store loaded from a group file with the given text.
struct GroupFile {
    // Declared first and so destroyed last, after the store that was loaded from it.
    TempFolder folder;
    QString path;
    CSourceGroupStore store;

    // The text ends at its first zero byte, so binary content has to be written through the folder
    // and loaded again, as the last test does.
    explicit GroupFile(const char* text)
    {
        folder.Write("Controllers/1/Config/Group_SIGNAL.txt", QByteArray(text));
        path = folder.File("Controllers/1/Config/Group_SIGNAL.txt");
        store.Load(path);
    }
    // Returns a fresh copy, so a map taken before an edit does not show that edit.
    std::map<int, tagSourceGroup> Groups() const
    {
        std::map<int, tagSourceGroup> groups;
        store.GetGroups(groups);
        return groups;
    }
    // A second store reading the file as it is on disk now.
    CSourceGroupStore Reloaded() const
    {
        CSourceGroupStore again;
        again.Load(path);
        return again;
    }
};

// The group numbers in ascending order, the order of the map's keys, whatever order the groups
// were added in.
std::vector<int> Numbers(const std::map<int, tagSourceGroup>& groups)
{
    std::vector<int> numbers;
    for (const auto& [number, group] : groups)
        numbers.push_back(number);
    return numbers;
}

// Looks the group up by its Id, not by its section number. The pair {-1, -1} stands for an unknown
// group, to keep it apart from a group without members.
StoreMembers MembersOf(const CSourceGroupStore& store, int id)
{
    tagIndependGroup group;
    return store.GetIndependGroupById(id, &group) ? group.Members : StoreMembers{{-1, -1}};
}

}  // namespace

TEST(sourceGroups, LoadNumbersGroupsBySectionAndKeepsTheirChannels)
{
    GroupFile f("[Global]\r\nGroupCount=3\r\n"
                "[Group_1]\r\nId=5\r\nName=Left\r\nStatus=1\r\nChannels=4,,2,4\r\n"
                "[Group_2]\r\nId=7\r\nName=Right\r\nChannels=12\r\n"
                "[Group_3]\r\nId=9\r\nName=Odd\r\nChannels=x,3\r\n");
    const auto groups = f.Groups();
    // The keys come from the section numbers 1 to 3; the Ids 5, 7 and 9 are only carried along as
    // a field.
    ASSERT_EQ(Numbers(groups), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(groups.at(1).Id, 5);
    EXPECT_EQ(groups.at(3).Id, 9);
    EXPECT_EQ(groups.at(1).Name, "Left");
    EXPECT_EQ(groups.at(1).Status, 1);
    // Group_2 has no Status line, which reads as 0.
    EXPECT_EQ(groups.at(2).Status, 0);
    // From "4,,2,4" the empty piece is skipped, while order and duplicates stay. In "x,3" below,
    // the piece that is no number is kept as 0.
    EXPECT_EQ(groups.at(1).Channels, (std::vector<int>{4, 2, 4}));
    EXPECT_EQ(groups.at(3).Channels, (std::vector<int>{0, 3}));
    // The position counts from 0 and the answer is the group's number, 3, not its Id 9. Past the
    // end it is 0.
    EXPECT_EQ(f.store.GetGroupIdAt(2), 3);
    EXPECT_EQ(f.store.GetGroupIdAt(3), 0);
}

TEST(sourceGroups, MovingAChannelTakesEveryOccurrenceRemovingOnlyTheFirst)
{
    const char* text = "[Global]\r\nGroupCount=2\r\n"
                       "[Group_1]\r\nChannels=4,,2,4\r\n"
                       "[Group_2]\r\nChannels=12,4,4\r\n";
    {
        GroupFile f(text);
        // Channel 4 leaves both groups wherever it occurs, then goes once to the end of group 2:
        // {4, 2, 4} becomes {2}, and {12, 4, 4} becomes {12, 4}.
        f.store.MoveChannelToGroup(2, 4);
        EXPECT_EQ(f.Groups().at(1).Channels, (std::vector<int>{2}));
        EXPECT_EQ(f.Groups().at(2).Channels, (std::vector<int>{12, 4}));
        // Into no group: the channel becomes ungrouped.
        f.store.MoveChannelToGroup(8, 12);
        EXPECT_EQ(f.Groups().at(2).Channels, (std::vector<int>{4}));
    }
    {
        GroupFile f(text);
        // Takes the first 4 out of both groups and leaves the later ones: {4, 2, 4} becomes {2,
        // 4}.
        f.store.RemoveChannel(4);
        EXPECT_EQ(f.Groups().at(1).Channels, (std::vector<int>{2, 4}));
        EXPECT_EQ(f.Groups().at(2).Channels, (std::vector<int>{12, 4}));
    }
}

TEST(sourceGroups, AddGroupNumbersNewGroupsAndRenamesExistingOnes)
{
    struct Case {
        const char* what;
        const char* file;
        // -1 asks for the next free number; any other value names the group to rename or create.
        int number;
        int result;
        std::vector<int> numbers;
        // A new group starts with status 1, while a rename keeps the status from the file, 0 in
        // the third case.
        int status;  // of the result
    };
    const Case cases[] = {
        {"-1 on an empty store", "", -1, 1, {1}, 1},
        // Sections are numbered by their place, whatever their Id says.
        {"-1 after two sections of Ids 1 and 4", "[Global]\nGroupCount=2\n[Group_1]\nId=1\n[Group_2]\nId=4\n", -1, 3,
         {1, 2, 3}, 1},
        {"an existing number renames only", "[Global]\nGroupCount=1\n[Group_1]\nName=Old\nStatus=0\n", 1, 1, {1}, 0},
        {"another number makes a new group", "[Global]\nGroupCount=1\n[Group_1]\nName=Old\n", 7, 7, {1, 7}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GroupFile f(c.file);
        EXPECT_EQ(f.store.AddGroup(c.number, "New"), c.result);
        EXPECT_EQ(Numbers(f.Groups()), c.numbers);
        EXPECT_EQ(f.Groups().at(c.result).Name, "New");
        EXPECT_EQ(f.Groups().at(c.result).Status, c.status);
    }

    // Groups 1 and 4 in memory (the file's numbering is by section, so they come from adds).
    GroupFile f("");
    f.store.AddGroup(1, "a");
    f.store.AddGroup(4, "b");
    // The next number is one above the highest, 4 + 1. Neither the gap at 2 nor the count of two
    // groups decides it.
    EXPECT_EQ(f.store.AddGroup(-1, "c"), 5);
}

TEST(sourceGroups, SavesRenumberSectionsAndLeaveStaleOnesUnread)
{
    GroupFile f("[Global]\r\nGroupCount=3\r\n"
                "[Group_1]\r\nName=One\r\n[Group_2]\r\nName=Two\r\n[Group_3]\r\nName=Three\r\nChannels=7,8\r\n");
    // The result tells whether a group was deleted, so the second call for the same number gives
    // 0.
    ASSERT_EQ(f.store.DeleteGroup(2), 1);
    EXPECT_EQ(f.store.DeleteGroup(2), 0);
    ASSERT_TRUE(f.store.Save());

    // Group 3 comes back as group 2; its old section 3 is still in the file but no longer read.
    CSourceGroupStore again = f.Reloaded();
    std::map<int, tagSourceGroup> reread;
    again.GetGroups(reread);
    ASSERT_EQ(Numbers(reread), (std::vector<int>{1, 2}));
    EXPECT_EQ(reread.at(2).Name, "Three");
    // The file gave no Id, so this 3 is the number the group had before the save moved it to
    // section 2.
    EXPECT_EQ(reread.at(2).Id, 3);
    EXPECT_EQ(reread.at(2).Channels, (std::vector<int>{7, 8}));
    EXPECT_TRUE(platform::GetPrivateProfileSectionNames(f.path).contains("Group_3"));
}

TEST(sourceGroups, LongChannelListSurvivesRoundTrip)
{
    // 60 inputs of three digits: 240 characters, about twice what a buffer of 128 would keep.
    std::vector<int> channels;
    QStringList pieces;
    for (int i = 0; i < 60; ++i) {
        // The values run from 100 to 100 + 59 * 7 = 513: three digits each and no repeats, so a
        // list cut short or a number cut in two shows in the comparison.
        channels.push_back(100 + i * 7);
        pieces.append(QString::number(channels.back()));
    }
    // The same list also goes into a matrix group, because Save and SaveMatrix are separate calls
    // and both have to keep it whole.
    const QByteArray text = "[Global]\nGroupCount=1\n[Group_1]\nName=Many\nChannels=" + pieces.join(',').toLatin1() +
                            "\n[Matrix_1]\nGroupCount=1\n[Matrix_1_Group_1]\nChannels=" + pieces.join(',').toLatin1() + "\n";
    GroupFile f(text.constData());
    ASSERT_EQ(f.Groups().at(1).Channels, channels);
    ASSERT_TRUE(f.store.Save());
    ASSERT_TRUE(f.store.SaveMatrix(1));

    CSourceGroupStore again = f.Reloaded();
    std::map<int, tagSourceGroup> groups;
    again.GetGroups(groups);
    EXPECT_EQ(groups.at(1).Channels, channels);
    // The map is used again, so what it holds from the plain groups has to be replaced by the
    // matrix groups.
    again.GetMatrixGroups(groups, 1);
    EXPECT_EQ(groups.at(1).Channels, channels);
}

TEST(sourceGroups, MatrixGroupsAreKeptPerMatrixWithTheNodeStatesInMemory)
{
    GroupFile f("[Matrix_2]\nGroupCount=2\n"
                "[Matrix_2_Group_1]\nId=3\nName=A\nChannels=1,2,1\n"
                "[Matrix_2_Group_2]\nName=B\nChannels=5\n"
                "[Matrix_11]\nGroupCount=1\n[Matrix_11_Group_1]\nChannels=9\n");
    std::map<int, tagSourceGroup> groups;
    f.store.GetMatrixGroups(groups, 2);
    ASSERT_EQ(Numbers(groups), (std::vector<int>{1, 2}));
    // The map still holds matrix 2's groups. Matrix 1 has none, so the call has to empty it.
    f.store.GetMatrixGroups(groups, 1);
    EXPECT_TRUE(groups.empty());
    EXPECT_EQ(f.store.GetMatrixGroupAt(2, 1), 2);
    // The file does have a section for matrix 11, so the 0 comes from the range and not from a
    // lack of groups.
    EXPECT_EQ(f.store.GetMatrixGroupAt(11, 0), 0);  // matrices run from 1 to 10

    // Numbers run per matrix: matrix 2 already has 1 and 2 and gets 3, while matrix 3 below starts
    // at 1.
    EXPECT_EQ(f.store.AddMatrixGroup(2, -1, "C"), 3);
    EXPECT_EQ(f.store.AddMatrixGroup(3, -1, "D"), 1);
    // Takes both 1s out of group 1, {1, 2, 1} to {2}, and puts a single 1 into group 3.
    f.store.MoveMatrixInput(2, 3, 1);
    // Group 2 loses its only input but stays as an empty group; it is still listed after the save
    // and reload.
    f.store.RemoveMatrixInput(2, 5);
    f.store.GetMatrixGroups(groups, 2);
    EXPECT_EQ(groups.at(1).Channels, (std::vector<int>{2}));
    EXPECT_EQ(groups.at(2).Channels, (std::vector<int>{}));
    EXPECT_EQ(groups.at(3).Channels, (std::vector<int>{1}));

    EXPECT_EQ(f.store.GetMatrixNodeStatus(2), 0);
    // Group 0 stands for the matrix's own node; its state is the one GetMatrixNodeStatus returns.
    f.store.SetMatrixGroupStatus(2, 0, 1);
    f.store.SetMatrixGroupStatus(2, 3, 0);
    ASSERT_TRUE(f.store.SaveMatrix(2));
    f.store.Load(f.path);
    EXPECT_EQ(f.store.GetMatrixNodeStatus(2), 1);
    f.store.GetMatrixGroups(groups, 2);
    ASSERT_EQ(Numbers(groups), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(groups.at(3).Status, 0);
    EXPECT_EQ(groups.at(3).Name, "C");
    // Matrix 3's group was never saved.
    f.store.GetMatrixGroups(groups, 3);
    EXPECT_TRUE(groups.empty());
}

TEST(sourceGroups, IndependentGroupsLoadMembersAndTheRootName)
{
    // A member is one number with the matrix in the upper 16 bits and the input in the lower:
    // 65537 is 1 * 65536 + 1, matrix 1 input 1, and 131075 is 2 * 65536 + 3, matrix 2 input 3. The
    // 12 has matrix 0 and is left out.
    GroupFile f("[Global]\nIndependGroupName=Monitors\nIndependGroupCount=4\n"
                "[IndependGroup_1]\nId=2\nName=First\nChannels=65537,12,131075\n"
                "[IndependGroup_2]\nId=0\nName=Skipped\n"
                "[IndependGroup_3]\nId=5\nName=Early\n"
                "[IndependGroup_4]\nId=5\nName=Late\nStatus=1\n");
    EXPECT_EQ(f.store.GetIndependGroupName(), "Monitors");
    // Four sections make two groups: the one with Id 0 is skipped, and the two with Id 5 become
    // one, in which the later section wins.
    EXPECT_EQ(f.store.GetIndependGroupCount(), 2);
    EXPECT_EQ(MembersOf(f.store, 2), (StoreMembers{{1, 1}, {2, 3}}));
    tagIndependGroup group;
    ASSERT_EQ(f.store.GetIndependGroupById(5, &group), 1);
    EXPECT_EQ(group.Name, "Late");
    EXPECT_EQ(group.Status, 1);
    EXPECT_EQ(f.store.GetIndependGroupById(3, &group), 0);

    // Another controller's file: a one-character root name leaves the name, no group of the
    // first file stays.
    f.folder.Write("Controllers/2/Config/Group_SIGNAL.txt", "[Global]\nIndependGroupName=X\n");
    f.store.Load(f.folder.File("Controllers/2/Config/Group_SIGNAL.txt"));
    EXPECT_EQ(f.store.GetIndependGroupCount(), 0);
    EXPECT_EQ(f.store.GetIndependGroupName(), "Monitors");
}

TEST(sourceGroups, AddingAnIndependentMemberSortsAndWritesAtOnce)
{
    GroupFile f("[Global]\nIndependGroupCount=1\n[IndependGroup_1]\nId=4\nName=G\nChannels=131075,65541\n");
    // Loading keeps the order of the file: 131075 is matrix 2 input 3, and 65541 is matrix 1 input
    // 5. Only the add below sorts them, by matrix and then by input.
    ASSERT_EQ(MembersOf(f.store, 4), (StoreMembers{{2, 3}, {1, 5}}));
    EXPECT_EQ(f.store.AddIndependMember(4, 2, 1), 1);
    EXPECT_EQ(MembersOf(f.store, 4), (StoreMembers{{1, 5}, {2, 1}, {2, 3}}));
    // No save was called, so the new member can only have reached the file through the add itself.
    EXPECT_EQ(MembersOf(f.Reloaded(), 4), (StoreMembers{{1, 5}, {2, 1}, {2, 3}}));

    struct Case {
        const char* what;
        int id, matrix, input;
    };
    // The last case is refused because an input above 65535 does not fit the lower half of the
    // packed number and would spill into the matrix.
    const Case refused[] = {
        {"already a member", 4, 2, 3},
        {"unknown group", 9, 1, 1},
        {"no matrix", 4, 0, 7},
        {"input beyond 16 bits", 4, 1, 70000},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(f.store.AddIndependMember(c.id, c.matrix, c.input), 0);
    }
    EXPECT_EQ(MembersOf(f.store, 4), (StoreMembers{{1, 5}, {2, 1}, {2, 3}}));

    // Removing writes nothing until the caller saves.
    EXPECT_EQ(f.store.RemoveIndependMember(4, 2, 1), 1);
    // The member is already gone from memory, so a second removal reports 0, although the file
    // still lists it.
    EXPECT_EQ(f.store.RemoveIndependMember(4, 2, 1), 0);
    EXPECT_EQ(MembersOf(f.Reloaded(), 4), (StoreMembers{{1, 5}, {2, 1}, {2, 3}}));
    ASSERT_TRUE(f.store.SaveIndependent());
    EXPECT_EQ(MembersOf(f.Reloaded(), 4), (StoreMembers{{1, 5}, {2, 3}}));
}

TEST(sourceGroups, IndependentGroupIdsAndMoveTargets)
{
    GroupFile f("[Global]\nIndependGroupCount=3\n"
                "[IndependGroup_1]\nId=4\n[IndependGroup_2]\nId=6\n[IndependGroup_3]\nId=9\n"
                "[Matrix_1]\nGroupCount=2\n[Matrix_1_Group_1]\nName=a\n[Matrix_1_Group_2]\nName=b\n");
    // Entries 0 and 1 are matrix 1's own groups, then the independent groups in id order.
    EXPECT_EQ(f.store.GetMoveTargetGroup(1, 3), 6);
    EXPECT_EQ(f.store.GetMoveTargetGroup(1, 1), 0);
    EXPECT_EQ(f.store.GetMoveTargetGroup(1, 5), 0);
    EXPECT_EQ(f.store.GetMoveTargetGroup(2, 0), 4);
    // Leaving out 6 the list is 4, 9: position 1 is 9, and position 2 is past the end.
    EXPECT_EQ(f.store.GetIndependGroupIdAtExcept(6, 1), 9);
    EXPECT_EQ(f.store.GetIndependGroupIdAtExcept(6, 2), 0);

    // One above the highest Id, 9 + 1.
    EXPECT_EQ(f.store.AddIndependGroup(-1, "New"), 10);
    EXPECT_EQ(f.store.AddIndependGroup(6, "Renamed"), 6);
    // Unlike AddGroup, an Id that does not exist makes no group here, so the count below is the
    // three loaded ones and the one new.
    EXPECT_EQ(f.store.AddIndependGroup(7, "Nothing"), 0);
    EXPECT_EQ(f.store.GetIndependGroupCount(), 4);
    tagIndependGroup group;
    // Positions count from 0 in Id order, 4, 6, 9, 10, so position 1 is the renamed group 6.
    ASSERT_EQ(f.store.GetIndependGroupAt(1, &group), 1);
    EXPECT_EQ(group.Name, "Renamed");

    // The root name goes to the file at once.
    f.store.SetIndependGroupName("Wall monitors");
    EXPECT_EQ(platform::GetPrivateProfileString("Global", "IndependGroupName", "", f.path), "Wall monitors");
}

TEST(sourceGroups, BadFilesAndNamesBreakNothing)
{
    {
        CSourceGroupStore store;
        // A file that cannot be opened leaves an empty store, and the getters still work.
        store.Load("/nonexistent/Group_SIGNAL.txt");
        std::map<int, tagSourceGroup> groups;
        store.GetGroups(groups);
        EXPECT_TRUE(groups.empty());
        EXPECT_EQ(store.GetIndependGroupCount(), 0);
    }
    {
        // Binary bytes and a file cut off in the middle of a line load what parses.
        static const char junk[] = "\0\xff\xfe\x01\n";
        QByteArray bytes("[Global]\nGroupCount=2\n[Group_1]\nName=Kept\nChannels=3,4\n");
        // The length is passed because the bytes start with a zero; the 1 taken off is the
        // literal's own terminator.
        bytes.append(junk, sizeof(junk) - 1);
        // No line break follows, and the last number still counts: the channels are 9 and 1.
        bytes.append("[Group_2]\nChannels=9,1");
        GroupFile f("");
        f.folder.Write("Controllers/1/Config/Group_SIGNAL.txt", bytes);
        f.store.Load(f.path);
        const auto groups = f.Groups();
        ASSERT_EQ(Numbers(groups), (std::vector<int>{1, 2}));
        EXPECT_EQ(groups.at(1).Channels, (std::vector<int>{3, 4}));
        EXPECT_EQ(groups.at(2).Channels, (std::vector<int>{9, 1}));
    }
    {
        // A name with line breaks stays one value: no key or section of its own.
        GroupFile f("");
        // Written as it is, the name would open a second [Global] section with a count of 9 and
        // add a Status line.
        f.store.AddGroup(-1, "Evil\r\n[Global]\r\nGroupCount=9\nStatus=7");
        ASSERT_TRUE(f.store.Save());
        EXPECT_EQ(platform::GetPrivateProfileSectionNames(f.path), (QStringList{"Global", "Group_1"}));
        EXPECT_EQ(platform::GetPrivateProfileKeyNames("Group_1", f.path),
                  (QStringList{"Id", "Name", "Status", "Channels"}));
        // The count is that of the one group saved, not the 9 inside the name.
        EXPECT_EQ(platform::GetPrivateProfileInt("Global", "GroupCount", 0, f.path), 1);
        EXPECT_EQ(f.Reloaded().GetGroupIdAt(0), 1);
    }
}
