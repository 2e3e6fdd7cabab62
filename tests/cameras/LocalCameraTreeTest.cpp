// The camera page's tree of the local platform: how it shows the camera list, the administrator's
// menu and edits (each saved to the list file), and locating a camera.
#include "app/Log.h"
#include "app/Prompt.h"
#include "cameras/LocalCameraPlatformTree.h"
#include "cameras/LocalPlatform.h"
#include "cameras/PTZDialog.h"
#include "cameras/CameraTreeFixture.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

using namespace camera_tree_test;

// Both suites use the same fixture unchanged; the second name only groups the tests that edit the
// list.
class local_camera_tree : public CameraTreeFixture {};
class local_camera_tree_edit : public CameraTreeFixture {};

// ---- Showing the list -----------------------------------------------------------------------

TEST_F(local_camera_tree, ShowsGroupsBeforeCamerasWithTheirImages)
{
    // The fixture's list gives this tree: the root holds groups 3 and 4 and camera 2, group 3
    // holds group 7 and camera 5, and group 7 holds camera 12. The later tests rely on these ids.
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree.topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("本地监控平台"));
    EXPECT_EQ(Tree::GetItemData(root), Tree::kRootData);
    EXPECT_EQ(Tree::GetItemImage(root), Tree::kImageRoot);
    // Item data tells the two kinds apart: groups go through kGroup, cameras carry their plain id.
    // Within a parent the groups come first.
    EXPECT_EQ(ChildData(root), (std::vector<quint32>{kGroup(3), kGroup(4), 2}));
    EXPECT_EQ(ChildData(Item(kGroup(3))), (std::vector<quint32>{kGroup(7), 5}));
    EXPECT_EQ(ChildData(Item(kGroup(7))), (std::vector<quint32>{12}));
    EXPECT_EQ(Item(2)->text(0), QStringLiteral("门口 <1>"));
    EXPECT_EQ(Tree::GetItemImage(Item(kGroup(3))), Tree::kImageGroup);
    // PTZ on-line, fixed off-line, fixed on-line.
    EXPECT_EQ(Tree::GetItemImage(Item(12)), Tree::kImagePtzOnline);
    EXPECT_EQ(Tree::GetItemImage(Item(5)), Tree::kImageFixedOffline);
    EXPECT_EQ(Tree::GetItemImage(Item(2)), Tree::kImageFixedOnline);
    // Only nPtz is set, so this also shows that a camera with the default status counts as
    // off-line.
    tagCameraInfo ptzOff;
    ptzOff.nPtz = 1;
    EXPECT_EQ(Tree::CameraImage(ptzOff), Tree::kImagePtzOffline);
    // The root open, its own children closed, deeper groups with cameras open.
    EXPECT_TRUE(root->isExpanded());
    EXPECT_FALSE(Item(kGroup(3))->isExpanded());
    EXPECT_FALSE(Item(kGroup(4))->isExpanded());
    // Group 7 is open although its parent is closed: an item keeps its own expanded state, so
    // opening group 3 shows camera 12 at once.
    EXPECT_TRUE(Item(kGroup(7))->isExpanded());
}

// Languages 0 and 1 have their own text and the others tried here, 2 and 5, use English. A list
// named "X" is treated like one without a name, while a longer name replaces the text in any case.
TEST_F(local_camera_tree, RootTextFollowsLanguageUnlessTheListIsNamed)
{
    struct Case {
        int language;
        QString rootName;
        QString expected;
    };
    const Case cases[] = {
        {0, "", "摄像机列表"},       {1, "", "攝像機列表"},       {2, "", "Camera List"},
        {5, "X", "Camera List"},     {0, "X", "摄像机列表"},      {2, "大楼", "大楼"},
    };
    for (const Case& c : cases) {
        ctx.nLanguage = c.language;
        platform.SetRootName(c.rootName);
        // The root's text is set while the tree is built, so a change of language or name shows
        // only after a rebuild.
        tree.RebuildGroupTree(1);
        EXPECT_EQ(tree.topLevelItem(0)->text(0), c.expected) << c.language << " " << c.rootName.toStdString();
    }
}

TEST_F(local_camera_tree, GroupWithoutNameIsLeftOutWithAllBelowIt)
{
    // Group 3's name gone: its sub-group 7 and the cameras 5 and 12 go with it.
    platform.RootGroup.vecChildren[0].strName.clear();
    // The cameras themselves were not removed from the platform. They vanish from the tree because
    // their group is skipped while it is built.
    tree.RebuildGroupTree(1);
    EXPECT_EQ(ChildData(tree.topLevelItem(0)), (std::vector<quint32>{kGroup(4), 2}));
    EXPECT_EQ(Item(kGroup(7)), nullptr);
    EXPECT_EQ(Item(12), nullptr);
    EXPECT_EQ(Item(5), nullptr);
}

// ---- The administrator's menu ---------------------------------------------------------------

TEST_F(local_camera_tree, MenuByUserTypeAndItem)
{
    using V = std::set<uint>;
    const V camera = {Tree::kCmdCameraProperties, Tree::kCmdDeleteCamera};
    const V root = {Tree::kCmdAddCamera, Tree::kCmdAddGroup, Tree::kCmdGroupProperties};
    // A group offers the same commands as the root plus its own deletion; the root has no delete
    // command.
    const V group = {Tree::kCmdAddCamera, Tree::kCmdAddGroup, Tree::kCmdGroupProperties, Tree::kCmdDeleteGroup};
    struct Case {
        int userType;
        quint32 data;
        V expected;
    };
    // User types 0 and 3 get the full menu, types 1 and 2 get an empty one whatever the item.
    const Case cases[] = {
        {0, 12, camera},        {0, Tree::kRootData, root}, {0, kGroup(3), group},
        {1, 12, {}},            {1, Tree::kRootData, {}},   {1, kGroup(3), {}},
        {2, 12, {}},            {2, Tree::kRootData, {}},   {2, kGroup(3), {}},
        {3, 12, camera},        {3, Tree::kRootData, root}, {3, kGroup(3), group},
    };
    for (const Case& c : cases) {
        const std::vector<uint> commands = Tree::ContextMenuCommands(c.userType, c.data);
        EXPECT_EQ(V(commands.begin(), commands.end()), c.expected) << c.userType << " " << std::hex << c.data;
        // Every command offered needs a text, otherwise the menu would show a blank entry.
        for (uint command : commands)
            EXPECT_FALSE(Tree::CommandText(command).isEmpty());
    }
}

TEST_F(local_camera_tree, RightClickOnEmptySpaceOrByAUserChangesNothing)
{
    // The widgets need a real size and must be shown, so that item rectangles are laid out and y =
    // 590 lies below the last row.
    host.resize(300, 600);
    tree.resize(300, 600);
    host.show();
    // Camera 2 is selected first, so a click that moved the selection would be noticed.
    Select(2);
    tree.OnRButtonDown(QPoint(10, 590));
    EXPECT_EQ(tree.currentItem(), Item(2));
    // A user gets no menu, so nothing blocks here, and the selection stays.
    ctx.nLoginUserType = 1;
    tree.OnRButtonDown(tree.visualItemRect(tree.topLevelItem(0)).center());
    EXPECT_EQ(tree.currentItem(), Item(2));
}

// ---- Locate and blink -----------------------------------------------------------------------

TEST_F(local_camera_tree, LocatedCameraBlinksBoldTwiceThenTheWallTakesTheFocus)
{
    // The pad starts disabled, so finding it active afterwards proves that locating the camera
    // enabled it.
    pad.EnablePtz(0);
    EXPECT_EQ(tree.LocateCamera(12), 0);
    QTreeWidgetItem* item = Item(12);
    EXPECT_EQ(tree.currentItem(), item);
    EXPECT_EQ(tree.GetSelectedCameraId(), 12);
    EXPECT_TRUE(tree.IsBlinking());
    EXPECT_TRUE(pad.Buttons()[0]->IsActive());  // camera 12 can be steered

    // Four timer steps switch the bold face on, off, on and off. The fifth step ends the blinking,
    // clears the highlight and moves the focus to the wall, so the focus counter must stay 0 until
    // then.
    const bool boldAfterStep[] = {true, false, true, false};
    for (int step = 0; step < 4; ++step) {
        tree.OnTimer(Tree::kBlinkTimerId);
        EXPECT_EQ(Tree::IsBold(item), boldAfterStep[step]) << "step " << step + 1;
        EXPECT_EQ(ctx.nWallFocus, 0);
    }
    // The item is also highlighted as a drop target for as long as the blinking lasts.
    EXPECT_EQ(tree.DropHighlight(), item);
    tree.OnTimer(Tree::kBlinkTimerId);
    EXPECT_EQ(ctx.nWallFocus, 1);
    EXPECT_FALSE(tree.IsBlinking());
    EXPECT_FALSE(Tree::IsBold(item));

    // A fixed camera disables the pad; by URL the item is found by its name.
    EXPECT_EQ(tree.LocateCameraByUrl(QStringLiteral("rtsp://10.0.0.5/main")), 0);
    EXPECT_EQ(tree.currentItem(), Item(5));
    EXPECT_FALSE(pad.Buttons()[0]->IsActive());
}

TEST_F(local_camera_tree, UnknownCameraIsNotLocated)
{
    // With another camera selected beforehand, an unknown id or URL must leave both the selection
    // and the blink timer untouched.
    Select(2);
    tree.LocateCamera(99);
    tree.LocateCameraByUrl(QStringLiteral("rtsp://nowhere"));
    EXPECT_EQ(tree.currentItem(), Item(2));
    EXPECT_FALSE(tree.IsBlinking());
}

// The result is the id of the group that took the camera, here 4, or -1 when there is no selected
// group to put it in.
TEST_F(local_camera_tree, NewCameraGoesUnderTheSelectedGroup)
{
    tagCameraInfo camera;
    camera.strName = L"新";
    camera.nPtz = 1;
    camera.nStatus = 1;
    // Qt keeps the selected items and the current item separately, so both are cleared to leave
    // nothing for the tree to use as a parent.
    tree.clearSelection();
    tree.setCurrentItem(nullptr);
    EXPECT_EQ(tree.AddCameraToSelectedGroup(30, camera), -1);
    Select(kGroup(4));
    EXPECT_EQ(tree.AddCameraToSelectedGroup(30, camera), 4);
    EXPECT_EQ(ChildData(Item(kGroup(4))), (std::vector<quint32>{30}));
    // The image follows the camera's own data: nPtz and nStatus are both 1, which gives the
    // on-line PTZ image.
    EXPECT_EQ(Tree::GetItemImage(Item(30)), Tree::kImagePtzOnline);
}

// ---- Edits ----------------------------------------------------------------------------------

TEST_F(local_camera_tree_edit, NewGroupComesBeforeTheCameras)
{
    // A new group goes behind the groups already there and before the first camera. Under the
    // root, with groups 3 and 4 and then camera 2, that is row 2.
    struct Case {
        quint32 parent;
        std::vector<quint32> before;  // the children before the new group is added
        int row;                      // where it goes
    };
    const Case cases[] = {
        {Tree::kRootData, {kGroup(3), kGroup(4), 2}, 2},  // after the second group
        {kGroup(7), {12}, 0},                             // a camera first: the new group first
        {kGroup(4), {}, 0},                               // no children: last
        {kGroup(3), {kGroup(7), 5}, 1},
    };
    // The cases share one tree and their additions stay. Each parent gets only one new group, so
    // the children listed as before still hold when its turn comes.
    for (const Case& c : cases) {
        ASSERT_EQ(ChildData(Item(c.parent)), c.before);
        // The id is read ahead of the command, and the checks below show that the command uses
        // this same id for the dialog, the item and the list file.
        const int id = platform.NextGroupId();
        ctx.strNextName = QStringLiteral("新组%1").arg(id);
        Select(c.parent);
        tree.OnCommand(Tree::kCmdAddGroup);
        EXPECT_EQ(ctx.nNameId, id);
        std::vector<quint32> after = c.before;
        after.insert(after.begin() + c.row, kGroup(id));
        EXPECT_EQ(ChildData(Item(c.parent)), after) << std::hex << c.parent;
        EXPECT_EQ(Tree::GetItemImage(Item(kGroup(id))), Tree::kImageGroup);
        EXPECT_TRUE(ListText().contains(ctx.strNextName.toUtf8()));
    }
    // A cancelled name dialog adds nothing.
    ctx.bNameOk = false;
    Select(kGroup(4));
    tree.OnCommand(Tree::kCmdAddGroup);
    // The one child is the group added by the loop above, so the cancelled dialog added none.
    EXPECT_EQ(Item(kGroup(4))->childCount(), 1);
}

TEST_F(local_camera_tree_edit, DeletedCameraLeavesTreeAndListFile)
{
    // The name is checked first, since its absence after the deletion would otherwise prove
    // nothing.
    ASSERT_TRUE(ListText().contains("楼道"));
    Select(5);
    tree.OnCommand(Tree::kCmdDeleteCamera);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0], QStringLiteral("删除该项 ??"));
    EXPECT_EQ(Item(5), nullptr);
    EXPECT_FALSE(ListText().contains("楼道"));
    // Another camera's name must survive, which shows that the save rewrote the list without
    // losing the rest.
    EXPECT_TRUE(ListText().contains("大厅 东门"));
    // The wall is repainted once, as it may be showing the deleted camera.
    EXPECT_EQ(ctx.nWallRepaints, 1);
    tagCameraInfo camera;
    EXPECT_EQ(platform.GetCameraById(5, camera), 0);

    // A whole group, in English.
    ctx.nLanguage = 2;
    Select(kGroup(7));
    tree.OnCommand(Tree::kCmdDeleteGroup);
    EXPECT_EQ(prompts.back(), QStringLiteral("Delete The Item ?"));
    EXPECT_EQ(Item(kGroup(7)), nullptr);
    // The text is the group's name and also begins the name of the camera checked above, so its
    // absence shows that the group's contents left the file along with it.
    EXPECT_FALSE(ListText().contains("大厅"));
}

TEST_F(local_camera_tree_edit, RefusedOrCancelledDeleteKeepsTheItem)
{
    // The file's bytes are kept to show that neither a cancelled nor a refused deletion saves
    // anything.
    const QByteArray before = ListText();
    // Cancelled.
    bPromptOk = false;
    Select(5);
    tree.OnCommand(Tree::kCmdDeleteCamera);
    EXPECT_EQ(ChildData(Item(kGroup(3))), (std::vector<quint32>{kGroup(7), 5}));
    // The platform no longer holds the camera: it refuses, and the item stays where it was.
    bPromptOk = true;
    // The camera is taken out of the platform's map behind the tree's back, so the item still
    // exists but the platform has nothing to delete.
    platform.mapCameras.erase(5);
    tree.OnCommand(Tree::kCmdDeleteCamera);
    EXPECT_EQ(ChildData(Item(kGroup(3))), (std::vector<quint32>{kGroup(7), 5}));
    // The item must not only remain but also stay current, so the user's place in the tree is not
    // lost.
    EXPECT_EQ(tree.currentItem(), Item(5));
    EXPECT_EQ(ListText(), before);
    // The root is never deleted, nor asked about.
    prompts.clear();
    Select(Tree::kRootData);
    tree.OnCommand(Tree::kCmdDeleteGroup);
    tree.OnCommand(Tree::kCmdDeleteCamera);
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ(tree.topLevelItemCount(), 1);
}

TEST_F(local_camera_tree_edit, RenamedGroupIsSavedAndARefusedRenameIsUndone)
{
    ctx.strNextName = QStringLiteral("二号楼");
    Select(kGroup(3));
    tree.OnCommand(Tree::kCmdGroupProperties);
    // The dialog is told the id of the group being renamed.
    EXPECT_EQ(ctx.nNameId, 3);
    EXPECT_EQ(Item(kGroup(3))->text(0), QStringLiteral("二号楼"));
    EXPECT_TRUE(ListText().contains("二号楼"));

    // The root renames the list.
    ctx.strNextName = QStringLiteral("总部");
    // The root stands for the list itself, so the same command changes the platform's root name
    // instead of a group's.
    Select(Tree::kRootData);
    tree.OnCommand(Tree::kCmdGroupProperties);
    EXPECT_EQ(platform.GetRootName(), QStringLiteral("总部"));
    EXPECT_TRUE(ListText().contains("总部"));

    // Group 7's parent is gone from the platform: the rename is refused and undone.
    const QByteArray before = ListText();
    // Deleting directly in the platform leaves the tree's items standing, so group 7 can still be
    // selected. The file comparison below also shows that neither this call nor the refused rename
    // wrote the list: a save would have dropped group 3.
    ASSERT_EQ(platform.DeleteGroup(3), 1);
    ctx.strNextName = QStringLiteral("不在");
    Select(kGroup(7));
    tree.OnCommand(Tree::kCmdGroupProperties);
    EXPECT_EQ(Item(kGroup(7))->text(0), QStringLiteral("大厅"));
    EXPECT_EQ(ListText(), before);
}

TEST_F(local_camera_tree_edit, FailedSaveIsLogged)
{
    // The log folder is shared by the whole program. Its value is copied here and put back before
    // the final check, so later tests log where they expect to.
    const QString savedLogDir = *GetLogDir();
    SetLogDir(folder.Path() + "Log");
    // The list's folder made a file: nothing can be written there.
    platform.strCameraListPath = folder.File("blocked/local_camera_list.xml");
    // A plain file now has the name the list's folder would need, so the folder cannot be created
    // and the save must fail.
    ASSERT_TRUE(folder.Write("blocked", "x"));
    ctx.strNextName = QStringLiteral("二号楼");
    Select(kGroup(3));
    tree.OnCommand(Tree::kCmdGroupProperties);
    // The log is read while its folder still exists; the temporary folder goes with the fixture.
    const QString log = testsupport::DailyLogs(folder.Path() + "Log");
    SetLogDir(savedLogDir);
    EXPECT_TRUE(log.contains(QStringLiteral("摄像机列表保存失败"))) << log.toStdString();
}

}  // namespace
