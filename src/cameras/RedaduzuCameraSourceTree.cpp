#include "cameras/RedaduzuCameraSourceTree.h"

#include "app/DialogResult.h"
#include "cameras/CameraTreeMenu.h"
#include "cameras/CameraWall.h"
#include "cameras/RedaduzuCameraUrl.h"
#include "controls/NoUpdates.h"
#include "platform/CodePage.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace {

constexpr int kUpperDomeKind = 1;

bool UpperTreePutsCameras(int processorType)
{
    return processorType == 2 || processorType == 4;
}

bool UpperTreeDragsCameras(int processorType)
{
    return processorType == 2 || processorType == 4 || processorType == 5 || processorType == 0;
}

// Texts of the index in the ANSI code page: plain ASCII, most resource and camera names, needs no
// code-page converter, which costs more than the item itself when thousands of cameras are read.
QString UpperTreeText(const std::string& ansi)
{
    const bool ascii = std::all_of(ansi.begin(), ansi.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? QString::fromLatin1(ansi.data(), static_cast<qsizetype>(ansi.size())) : platform::FromAnsi(ansi);
}

}  // namespace

CRedaduzuCameraSourceTree::CRedaduzuCameraSourceTree()
{
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { OnItemExpanded(item, true); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { OnItemExpanded(item, false); });
}

// ---- Contents -------------------------------------------------------------------------------

void CRedaduzuCameraSourceTree::Refresh()
{
    CNoUpdates hold(this);
    clear();
    // Each branch is built whole outside the tree and put in with one insertion: thousands of
    // cameras come in at a platform sync. Groups open once they are in the tree.
    std::vector<QTreeWidgetItem*> opened;
    if (Context().UpperPlatform()) {
        // The user-interface thread is the index's only writer, so its tree is read as it stands.
        const tagClientDevList& root = CCameraTreeIndex::GetInstance()->m_DevList;
        if (root.children.empty() && root.cameras.empty())
            return;
        addTopLevelItem(NewPlatformGroup(root, &opened));
    } else {
        QList<QTreeWidgetItem*> groups;
        for (const tagOutsideCameraGroup& group : Context().OutsideGroups()) {
            QTreeWidgetItem* item = NewItem(UpperTreeText(group.strName), static_cast<quint32>(group.nId) << 16,
                                            kImageGroup);
            QList<QTreeWidgetItem*> cameras;
            cameras.reserve(static_cast<qsizetype>(group.listCameras.size()));
            for (const tagOutsideCamera& camera : group.listCameras) {
                const quint32 data = (static_cast<quint32>(group.nId) << 16) + static_cast<quint32>(camera.nId);
                cameras.append(
                    NewCameraItem(UpperTreeText(camera.strResource), data, kImageBullet, camera.nId, group.nId));
            }
            item->addChildren(cameras);
            groups.append(item);
            opened.push_back(item);
        }
        addTopLevelItems(groups);
    }
    for (QTreeWidgetItem* item : opened)
        item->setExpanded(true);
}

QTreeWidgetItem* CRedaduzuCameraSourceTree::NewPlatformGroup(const tagClientDevList& group,
                                                             std::vector<QTreeWidgetItem*>* opened) const
{
    QTreeWidgetItem* item = NewItem(UpperTreeText(group.strName), kPlatformGroupData, kImageGroup);
    QList<QTreeWidgetItem*> children;
    children.reserve(static_cast<qsizetype>(group.children.size() + group.cameras.size()));
    for (const tagClientDevList& child : group.children)
        children.append(NewPlatformGroup(child, opened));
    const CCameraTreeIndex* index = CCameraTreeIndex::GetInstance();
    bool bOpen = false;
    for (const tagCameraNodeInfo& camera : group.cameras) {
        const int number = index->FindByName(camera.strNodeName);
        children.append(NewCameraItem(UpperTreeText(camera.strDisplayName), static_cast<quint32>(number),
                                      camera.nKind == kUpperDomeKind ? kImagePtzOnline : kImageFixedOnline, number,
                                      0));
        // A group opens once one of its cameras has a number.
        bOpen = bOpen || number != 0;
    }
    item->addChildren(children);
    if (bOpen)
        opened->push_back(item);
    return item;
}

bool CRedaduzuCameraSourceTree::ResolveNumber(int number, tagCameraNodeInfo* camera)
{
    const CCameraTreeIndex* index = CCameraTreeIndex::GetInstance();
    std::string name;
    return number > 0 && index->GetNameById(number, &name) && index->FindLeafByName(name, camera);
}

bool CRedaduzuCameraSourceTree::FindGroupCamera(const QTreeWidgetItem* item, tagOutsideCameraGroup* group,
                                                tagOutsideCamera* camera) const
{
    const int groupId = GroupIdOf(item);
    const int cameraId = CameraIdOf(item);
    for (const tagOutsideCameraGroup& g : Context().OutsideGroups()) {
        if (g.nId != groupId)
            continue;
        const auto found = std::find_if(g.listCameras.begin(), g.listCameras.end(),
                                        [cameraId](const tagOutsideCamera& c) { return c.nId == cameraId; });
        if (found == g.listCameras.end())
            return false;
        *group = g;
        *camera = *found;
        return true;
    }
    return false;
}

// ---- Locate ---------------------------------------------------------------------------------

void CRedaduzuCameraSourceTree::LocateCamera(const std::string& resourceId)
{
    if (!IsCreated() || topLevelItemCount() == 0 || resourceId.empty())
        return;
    tagCameraNodeInfo camera;
    if (!CCameraTreeIndex::GetInstance()->FindLeafByName(resourceId, &camera))
        return;
    QTreeWidgetItem* start = topLevelItem(0)->child(0);
    QTreeWidgetItem* item = start ? FindCameraItemByText(start, UpperTreeText(camera.strDisplayName)) : nullptr;
    if (!item)
        return;
    setFocus();
    ShowLocated(item);
    if (Context().UpperPlatform())
        TellPtzPad(camera.nKind == kUpperDomeKind);
}

// ---- Gestures -------------------------------------------------------------------------------

bool CRedaduzuCameraSourceTree::OnBeginDrag(QTreeWidgetItem* item)
{
    if (!UpperTreeDragsCameras(Context().ProcessorType()))
        return false;
    return COutsideCameraTree::OnBeginDrag(item);
}

void CRedaduzuCameraSourceTree::DropSelected(const QPoint& global)
{
    ILocalCameraTreeContext& context = Context();
    const QTreeWidgetItem* item = currentItem();
    if (!UpperTreePutsCameras(context.ProcessorType()) || !item || !item->isSelected() || IsGroupItem(item))
        return;
    const quint32 data = GetItemData(item);
    // The audio channel window, when shown, takes the camera wherever the release was.
    if (static_cast<qint32>(data) > 0 && context.DropCameraOnAudioDialog(static_cast<int>(data)))
        return;
    ICameraWall* wall = context.Wall();
    if (!wall)
        return;
    // The camera as it stands now: a new login or a new group list may have taken it away.
    tagCameraNodeInfo platformCamera;
    tagOutsideCameraGroup group;
    tagOutsideCamera groupCamera;
    const int number = CameraIdOf(item);
    if (context.UpperPlatform() ? !ResolveNumber(number, &platformCamera)
                                : !FindGroupCamera(item, &group, &groupCamera)) {
        if (wall->IsOnViewport(global))
            NotifyDropOutcome(DropOutcome::NoCamera);
        return;
    }
    // The wall's polling list, when shown, takes it wherever the release was; an outside group's
    // camera only while a window of the wall is selected.
    if (wall->AddCameraToPollingList(static_cast<int>(data), item->text(0), !context.UpperPlatform()))
        return;
    // A release over the tree's own rows drops nothing.
    if (HitTestRow(viewport()->mapFromGlobal(global)) == 1)
        return;
    // Every road of the drop onto the wall ends here, and the operator hears why one opened nothing.
    const DropOutcome outcome = context.UpperPlatform() ? wall->DropUpperCameraAt(number, global)
                                                        : wall->DropGroupCameraAt(group, groupCamera, global);
    NotifyDropOutcome(outcome);
    if (outcome == DropOutcome::Dropped)
        context.RepaintWallView();
}

void CRedaduzuCameraSourceTree::OnLButtonDblClk(const QPoint& point)
{
    ILocalCameraTreeContext& context = Context();
    ICameraWall* wall = context.Wall();
    const QTreeWidgetItem* item = currentItem();
    if (!wall || !UpperTreePutsCameras(context.ProcessorType()) || HitTestRow(point) != 1 || !item ||
        !item->isSelected() || IsGroupItem(item))
        return;
    // The wall asks the operator's right at the selected window before anything is sent.
    if (context.UpperPlatform()) {
        tagCameraNodeInfo camera;
        const int number = CameraIdOf(item);
        if (!ResolveNumber(number, &camera))
            return;
        wall->PutUpperCameraOnSelectedWindow(number);
    } else {
        tagOutsideCameraGroup group;
        tagOutsideCamera camera;
        if (!FindGroupCamera(item, &group, &camera))
            return;
        wall->PutGroupCameraOnSelectedWindow(group, camera);
    }
    context.RepaintWallView();
}

void CRedaduzuCameraSourceTree::OnItemClicked(QTreeWidgetItem* item)
{
    ILocalCameraTreeContext& context = Context();
    if (!UpperTreePutsCameras(context.ProcessorType()))
        return;
    if (!item->parent() || IsGroupItem(item)) {
        TellPtzPad(false);
        return;
    }
    if (!context.UpperPlatform()) {
        TellPtzPad(true);
        return;
    }
    // A camera the index cannot resolve keeps the pad usable: the platform decides.
    tagCameraNodeInfo camera;
    TellPtzPad(!ResolveNumber(CameraIdOf(item), &camera) || camera.nKind == kUpperDomeKind);
}

void CRedaduzuCameraSourceTree::OnItemExpanded(QTreeWidgetItem* item, bool bExpanded)
{
    int mode = 0;
    int index = 0;
    QTreeWidgetItem* radio = nullptr;
    if (bExpanded && GetCheckedRadio(item, &index, &radio) && radio)
        mode = static_cast<int>(GetItemData(radio) & 0xFF);
    Context().SetChosenCutMode(static_cast<int>(GetItemData(item)), mode);
}

// ---- Context menu ---------------------------------------------------------------------------

std::vector<uint> CRedaduzuCameraSourceTree::ContextMenuCommands(int userType, const QTreeWidgetItem* item)
{
    if (userType != 0 || !item || IsGroupItem(item))
        return {};
    return {kCmdCameraUrl};
}

QString CRedaduzuCameraSourceTree::CommandText(uint command) const
{
    if (command != kCmdCameraUrl)
        return {};
    const int language = Context().LanguageIndex();
    return language == 0 ? QStringLiteral("关联摄像机属性")
           : language == 1 ? QStringLiteral("關聯攝像機屬性")
                           : QStringLiteral("Associated camera properties");
}

void CRedaduzuCameraSourceTree::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        COutsideCameraTree::mousePressEvent(event);
        return;
    }
    unsigned flags = 0;
    QTreeWidgetItem* item = HitTest(event->position().toPoint(), &flags);
    const std::unique_ptr<QMenu> menu = BuildContextMenu(item);
    if (!menu)
        return;
    // The command acts on the selected item, so the item the menu is for becomes it.
    setCurrentItem(item);
    if (QAction* chosen = menu->exec(QCursor::pos()))
        OnCommand(chosen->data().toUInt());
}

std::unique_ptr<QMenu> CRedaduzuCameraSourceTree::BuildContextMenu(const QTreeWidgetItem* item)
{
    return BuildCommandMenu(this, ContextMenuCommands(Context().LoginUserType(), item),
                            [this](uint command) { return CommandText(command); });
}

void CRedaduzuCameraSourceTree::OnCommand(uint command)
{
    const QTreeWidgetItem* item = currentItem();
    if (command != kCmdCameraUrl || !item || IsGroupItem(item))
        return;
    CRedaduzuCameraUrl dialog(this);
    if (!ResolveNumber(CameraIdOf(item), &dialog.m_camera))
        return;
    dialog.DoModal();
}
