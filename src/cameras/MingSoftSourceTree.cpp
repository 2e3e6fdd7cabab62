/*
 * Shows the groups and cameras of the last platform login as a tree and sends the chosen camera to
 * the wall or the PTZ pad. BuildTree replaces the root, and AddGroups fills it by recursion,
 * storing the group id and camera id with each camera item. Click, double click and drop take both
 * ids back from the item, since a camera is addressed by the pair. LocateCamera goes the other
 * way, from a name to the platform's record and then to the item with that text.
 */
#include "cameras/MingSoftSourceTree.h"

#include "app/Helpers.h"
#include "app/Translations.h"
#include "cameras/CameraWall.h"
#include "cameras/MingSoftPlatform.h"
#include "controls/NoUpdates.h"

CMingSoftSourceTree::CMingSoftSourceTree()
{
    RetranslateOnLanguageChange(this, [this] {
        for (int i = 0; i < topLevelItemCount(); ++i) {
            // Only the root's text is translated; group and camera names come from the platform.
            // BuildTree names the old root by the current RootText, so the root has to follow the
            // language.
            if (GetItemData(topLevelItem(i)) == kRootData)
                topLevelItem(i)->setText(0, RootText());
        }
    });
}

QString CMingSoftSourceTree::RootText()
{
    return tr("摄像机列表");
}

int CMingSoftSourceTree::CameraImage(const tagPlatformCamera& camera)
{
    if (camera.bPtz)
        return camera.bOnline ? kImagePtzOnline : kImagePtzOffline;
    return camera.bOnline ? kImageFixedOnline : kImageFixedOffline;
}

void CMingSoftSourceTree::BuildTree()
{
    if (!IsCreated())
        return;
    CNoUpdates hold(this);
    // The old root goes first, so a rebuild does not leave two.
    DeleteRootItem(RootText());
    QTreeWidgetItem* root = InsertRootItem(RootText(), kRootData, true);
    // A copy: a login may replace the platform's tree while the items are made.
    const tagMingSoftResGroup tree = CMingSoftPlatform::GetInstance()->Resources.RootGroup;
    if (root) {
        AddGroups(root, tree);
        // Opened only after AddGroups, because every insertion closes the parent again.
        root->setExpanded(true);
    }
    // The last item shown opens too.
    QTreeWidgetItem* last = topLevelItemCount() ? topLevelItem(topLevelItemCount() - 1) : nullptr;
    // Follows the last child as long as items are open. Groups are left closed by InsertChildItem,
    // so the walk goes from the open root to its last group, which is then opened.
    while (last && last->isExpanded() && last->childCount())
        last = last->child(last->childCount() - 1);
    if (last)
        last->setExpanded(true);
}

// Lists what lies below group, not the cameras of group itself. The recursion comes before the
// camera loop, which puts sub-groups above cameras. The result is always 0.
int CMingSoftSourceTree::AddGroups(QTreeWidgetItem* parent, const tagMingSoftResGroup& group)
{
    for (const tagMingSoftResGroup& child : group.vecChildren) {
        QTreeWidgetItem* item =
            InsertChildItem(parent, AnsiToWide2(child.strName.c_str()), static_cast<quint32>(child.nGroupId) | kGroupBit,
                            kImageGroup);
        AddGroups(item, child);
        for (const tagPlatformCamera& camera : child.vecCameras) {
            // Group 3 with camera 5 gives 0x30005. A camera id above 65535 would run into the
            // group part, so the two ids are also stored separately below.
            const quint32 data = (static_cast<quint32>(child.nGroupId) << 16) + static_cast<quint32>(camera.nId);
            QTreeWidgetItem* cameraItem = InsertChildItem(item, AnsiToWide2(camera.strName.c_str()), data, CameraImage(camera));
            cameraItem->setData(0, kCameraIdRole, camera.nId);
            cameraItem->setData(0, kGroupIdRole, child.nGroupId);
        }
    }
    return 0;
}

QTreeWidgetItem* CMingSoftSourceTree::InsertChildItem(QTreeWidgetItem* parent, const QString& text, quint32 data,
                                                      int image)
{
    QTreeWidgetItem* item = AddGroupItem(text, data, image, parent);
    if (parent)
        parent->setExpanded(false);
    return item;
}

void CMingSoftSourceTree::LocateCamera(const std::string& name)
{
    if (!IsCreated())
        return;
    setFocus();
    tagPlatformCamera camera;
    if (topLevelItemCount() == 0 ||
        !CMingSoftPlatform::GetInstance()->FindCameraByName(QString(), AnsiToWide2(name.c_str()), nullptr, &camera))
        return;
    QTreeWidgetItem* item = FindCameraItemByText(topLevelItem(0)->child(0), AnsiToWide2(camera.strName.c_str()));
    // The platform's search also covers cameras of its root group, which have no item here, so a
    // known name can still end without one.
    if (!item)
        return;
    ShowLocated(item);
    TellPtzPad(camera.bPtz);
}

void CMingSoftSourceTree::OnItemClicked(QTreeWidgetItem* item)
{
    const int type = Context().ProcessorType();
    // With other processor types, on the root or on a group, the pad keeps its state.
    if ((type != 2 && type != 4) || !item->parent() || IsGroupItem(item))
        return;
    // A radio item chosen somewhere in the tree keeps the pad as it is.
    int chosenGroup = 0, chosenValue = 0;
    GetLastRadioSelection(&chosenGroup, &chosenValue);
    if (chosenValue != 0)
        return;
    const int group = GroupIdOf(item);
    const int id = CameraIdOf(item);
    // A group id of 0 would make FindCamera search every group and perhaps return another camera
    // of the same id.
    if (group <= 0 || id <= 0)
        return;
    tagPlatformCamera camera;
    const bool found = CMingSoftPlatform::GetInstance()->FindCamera(group, id, &camera, nullptr, nullptr);
    // A camera that a newer login has removed from the platform's tree is no longer found, and the
    // pad is told false.
    TellPtzPad(found && camera.bPtz);
}

void CMingSoftSourceTree::OnLButtonDblClk(const QPoint&)
{
    ICameraWall* wall = Context().Wall();
    const QTreeWidgetItem* item = currentItem();
    if (!wall || !item || !item->isSelected() || IsGroupItem(item))
        return;
    // The wall decides whether the camera may be shown; the view is repainted only when it took
    // the camera.
    if (wall->PutMingSoftCameraOnSelectedWindow(GroupIdOf(item), CameraIdOf(item)))
        Context().RepaintWallView();
}

void CMingSoftSourceTree::DropSelected(const QPoint& global)
{
    ICameraWall* wall = Context().Wall();
    const QTreeWidgetItem* item = currentItem();
    // Only a camera item below a parent can be dropped; the wall works out the target from the
    // global position.
    if (!wall || !item || !item->parent() || IsGroupItem(item))
        return;
    // Every road of the drop ends here, and the operator hears why one opened nothing.
    const DropOutcome outcome = wall->DropMingSoftCameraAt(GroupIdOf(item), CameraIdOf(item), global);
    // A refused drop is reported as well, but only a successful one repaints the wall.
    NotifyDropOutcome(outcome);
    if (outcome == DropOutcome::Dropped)
        Context().RepaintWallView();
}
