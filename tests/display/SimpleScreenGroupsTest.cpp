// The simple screen-group editor: the channels of a group's screens read from and written to the
// group file, dropped from the output-channel tree and given back to it.
#include "app/Language.h"
#include "controls/DragTree.h"
#include "display/walls/SimpleScrWnd.h"
#include "platform/Profile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include <algorithm>

#include <vector>

using testsupport::TempFolder;

namespace {

class simpleScreenGroups : public ::testing::Test {
protected:
    simpleScreenGroups()
    {
        platform::DropProfileCache();
        tree.FillOutputChannels();
        editor.SetGroupFile(GroupFile());
        tree.SetDropTarget(0, &editor);
        editor.resize(330, 250);
        editor.show();
    }

    QString GroupFile() const { return folder.File("Controllers/1/Config/SimpScrGroup.ini"); }
    // Builds a rows x columns editor for the group the way its host does.
    void Build(int group, int rows, int columns)
    {
        tree.SetDropTarget(group, &editor);
        editor.SetDrawingSize(columns * 100 + 2, rows * 80 + 2);
        editor.BuildScreens(rows, columns);
        editor.FillNames();
    }
    std::vector<int> Channels() const
    {
        std::vector<int> channels;
        for (const display::tagScreenCell& cell : editor.GetScreens())
            channels.push_back(cell.nChannel);
        return channels;
    }
    QString NameOf(int screenId) const
    {
        for (const display::tagScreenCell& cell : editor.GetScreens()) {
            if (cell.nScreenId == screenId)
                return FixedText(cell.szName);
        }
        return QStringLiteral("<none>");
    }
    // The tree's channels in their order.
    std::vector<int> TreeChannels() const
    {
        std::vector<int> channels;
        for (int i = 0; i < tree.FirstRoot()->childCount(); ++i)
            channels.push_back(CDragTree::ItemData(tree.FirstRoot()->child(i)));
        return channels;
    }
    void RemoveFromTree(int channel) { ASSERT_TRUE(tree.DeleteChildByData(channel)); }
    // The middle of a screen (1-based row and column) in the viewport, with no scrolling.
    static QPoint OnScreen(int row, int col) { return QPoint((col - 1) * 100 + 50, (row - 1) * 80 + 40); }

    TempFolder folder;
    CDragTree tree;
    CSimpleScrWnd editor;
};

TEST_F(simpleScreenGroups, SavedChannelsAreReadBackForTheirGroup)
{
    // Group 2's section stays apart from group 0's.
    ASSERT_TRUE(platform::WritePrivateProfileString("ScreenGroup2", "1", "77", GroupFile()));

    Build(0, 2, 3);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 0, 0}), Channels()) << "a missing key reads as channel 0";
    editor.SetScreenGroup(1, 12);
    editor.SetScreenGroup(5, 7);
    ASSERT_TRUE(editor.SaveGroup());

    editor.SetScreenGroup(1, 99);
    Build(0, 2, 3);
    EXPECT_EQ((std::vector<int>{12, 0, 0, 0, 7, 0}), Channels());
    EXPECT_EQ(12, editor.GetScreenGroup(1));
    EXPECT_EQ(-1, editor.GetScreenGroup(7));
    EXPECT_EQ(6, editor.GetScreenCount());
    EXPECT_EQ(QStringLiteral("输出通道 12"), NameOf(1));
    EXPECT_EQ(QString(), NameOf(2));
    EXPECT_EQ(QStringLiteral("12"), platform::GetPrivateProfileString("ScreenGroup0", "1", "", GroupFile()));
    EXPECT_EQ(QStringLiteral("0"), platform::GetPrivateProfileString("ScreenGroup0", "6", "", GroupFile()));

    Build(2, 1, 2);
    EXPECT_EQ((std::vector<int>{77, 0}), Channels());

    // A channel the tree no longer lists keeps the name the cell has.
    ASSERT_EQ(1, editor.DropChannelAt(OnScreen(1, 2), 144, "Far away"));
    tree.ChannelNames().pop_back();
    editor.FillNames();
    EXPECT_EQ(QStringLiteral("Far away"), NameOf(2));
}

TEST_F(simpleScreenGroups, ADropOnAnOccupiedScreenGivesTheOldChannelBack)
{
    Build(0, 2, 2);
    RemoveFromTree(3);
    RemoveFromTree(5);
    ASSERT_EQ(1, editor.DropChannelAt(OnScreen(2, 1), 5, "输出通道 5"));
    EXPECT_EQ(5, editor.GetScreenGroup(3));

    ASSERT_EQ(1, editor.DropChannelAt(OnScreen(2, 1), 3, "输出通道 3"));
    EXPECT_EQ(3, editor.GetScreenGroup(3));
    EXPECT_EQ(QStringLiteral("输出通道 3"), NameOf(3));
    const std::vector<int> channels = TreeChannels();
    ASSERT_EQ(143u, channels.size());
    EXPECT_TRUE(std::is_sorted(channels.begin(), channels.end()));
    EXPECT_EQ(5, channels[3]) << "between 4 and 6";
    EXPECT_EQ(QStringLiteral("输出通道 5"), tree.FirstRoot()->child(3)->text(0));

    // Outside every screen, and a channel the tree does not know, nothing is placed.
    EXPECT_EQ(0, editor.DropChannelAt(QPoint(250, 40), 9, "输出通道 9"));
    for (const int unknown : {0, -1, 145})
        EXPECT_EQ(0, editor.DropChannelAt(OnScreen(1, 1), unknown, "?")) << unknown;
    EXPECT_EQ((std::vector<int>{0, 0, 3, 0}), Channels());
}

TEST_F(simpleScreenGroups, ADoubleClickGivesAnyChannelBack)
{
    Build(0, 1, 2);
    RemoveFromTree(144);
    RemoveFromTree(1);
    // A name of two characters comes back like any other.
    editor.DropChannelAt(OnScreen(1, 1), 144, "AB");
    editor.DropChannelAt(OnScreen(1, 2), 1, "C");

    QTest::mouseDClick(editor.viewport(), Qt::LeftButton, {}, OnScreen(1, 1));
    QTest::mouseDClick(editor.viewport(), Qt::LeftButton, {}, OnScreen(1, 2));
    EXPECT_EQ((std::vector<int>{0, 0}), Channels());
    EXPECT_EQ(QString(), NameOf(1));
    const QTreeWidgetItem* root = tree.FirstRoot();
    ASSERT_EQ(144, root->childCount());
    EXPECT_EQ(QStringLiteral("C"), root->child(0)->text(0));
    EXPECT_EQ(QStringLiteral("AB"), root->child(143)->text(0));

    // An empty screen gives nothing.
    QTest::mouseDClick(editor.viewport(), Qt::LeftButton, {}, OnScreen(1, 1));
    EXPECT_EQ(144, root->childCount());
}

TEST_F(simpleScreenGroups, TheScrollPositionCountsForDropsAndPresses)
{
    editor.resize(160, 120);
    Build(0, 4, 6);
    editor.horizontalScrollBar()->setValue(200);
    editor.verticalScrollBar()->setValue(80);
    // Viewport (50, 40) is the drawing's (250, 120): row 2, column 3, screen 9.
    ASSERT_EQ(1, editor.DropChannelAt(QPoint(50, 40), 17, "输出通道 17"));
    EXPECT_EQ(17, editor.GetScreenGroup(9));

    QTest::mousePress(editor.viewport(), Qt::LeftButton, {}, QPoint(50, 40));
    QTest::mouseRelease(editor.viewport(), Qt::LeftButton, {}, QPoint(50, 40));
    for (const display::tagScreenCell& cell : editor.GetScreens())
        EXPECT_EQ(cell.nScreenId == 9, cell.bSelected != 0) << cell.nScreenId;
}

}  // namespace
