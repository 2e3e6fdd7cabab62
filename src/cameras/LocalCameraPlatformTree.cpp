/*
 * Builds the tree of groups and cameras from the platform's lists and runs the commands on it.
 * Every item carries a 32-bit value, a marked id for a group and the plain id for a camera, and
 * searches, menus and edits work from that value. Rebuilds fill the tree from the platform;
 * deleting, adding or renaming a group changes tree and platform together, takes the tree's change
 * back when the platform refuses, and then saves the list. The platform, language, user type and
 * PTZ pad are reached through the context, which must be set before the tree is rebuilt or
 * clicked.
 */
#include "cameras/CameraTreeBlink.h"
#include "cameras/LocalCameraPlatformTree.h"

#include "app/ControlId.h"
#include "app/DialogResult.h"
#include "app/Log.h"
#include "app/Prompt.h"
#include "app/StoreValueRefusal.h"
#include "cameras/CameraTreeMenu.h"
#include "cameras/LocalCameraTreeDrag.h"
#include "cameras/LocalPlatform.h"
#include "cameras/LocalPlatformConfig.h"
#include "cameras/LocalplatformAddCamara.h"
#include "cameras/PTZDialog.h"
#include "controls/NoUpdates.h"
#include "platform/CodePage.h"
#include "ui/BarFonts.h"

#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>

namespace {

// The cell size of the image strip. DrawCameraTreeBitmap places the images by it and the
// constructor cuts the strip by it, so both must keep using this one value.
const QSize kImageSize(32, 24);

// Coordinates are those of a single 32 by 24 cell; the caller moves the painter to the right cell
// first. An offline camera differs by its grey body and the red stroke across it.
void DrawCamera(QPainter& p, bool bPtz, bool bOnline)
{
    const QColor body = bOnline ? QColor(46, 110, 180) : QColor(140, 140, 140);
    p.setPen(QPen(body.darker(160), 1));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(6.5, 7.5, 16, 9), 2, 2);
    p.drawPolygon(QPolygonF({QPointF(22.5, 10), QPointF(27.5, 7.5), QPointF(27.5, 16.5), QPointF(22.5, 14)}));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(11, 12), 2.2, 2.2);
    if (bPtz) {
        // The dome a steerable camera turns in.
        p.setBrush(QColor(245, 180, 40));
        // Qt counts these angles in sixteenths of a degree, counter-clockwise from three o'clock:
        // starting at 180 and spanning 180 gives the lower half of the ellipse.
        p.drawChord(QRectF(9.5, 15, 10, 7), 180 * 16, 180 * 16);
    }
    if (!bOnline) {
        p.setPen(QPen(QColor(190, 40, 40), 2));
        p.drawLine(QPointF(5, 20), QPointF(27, 4));
    }
}

void DrawFolder(QPainter& p, const QColor& colour)
{
    p.setPen(QPen(colour.darker(160), 1));
    p.setBrush(colour);
    p.drawRect(QRectF(5.5, 6.5, 8, 3));
    p.drawRect(QRectF(5.5, 8.5, 21, 12));
}

void DrawRoot(QPainter& p)
{
    p.setPen(QPen(QColor(40, 60, 90), 1));
    p.setBrush(QColor(70, 90, 120));
    p.drawRect(QRectF(6.5, 4.5, 19, 13));
    p.setBrush(QColor(150, 200, 240));
    p.drawRect(QRectF(8.5, 6.5, 15, 9));
    p.drawLine(QPointF(16, 18), QPointF(16, 20));
    p.drawLine(QPointF(11, 20.5), QPointF(21, 20.5));
}

}  // namespace

CLocalCameraPlatformTree::CLocalCameraPlatformTree()
{
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setIconSize(kImageSize);
    SetImageList(CImageStrip(DrawCameraTreeBitmap(), kImageSize));
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { OnItemExpanded(item, true); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { OnItemExpanded(item, false); });
}

CLocalCameraPlatformTree::~CLocalCameraPlatformTree() = default;

void CLocalCameraPlatformTree::SetDefaultContext(std::unique_ptr<ILocalCameraTreeContext> context)
{
    // The current context moves to the new default only while it is unset or still the old
    // default, so one given through SetContext stays in force. The comparison has to come before
    // the move below, which destroys the old default.
    if (!m_context || m_context == m_ownContext.get())
        m_context = context.get();
    m_ownContext = std::move(context);
}

void CLocalCameraPlatformTree::SetContext(ILocalCameraTreeContext* context)
{
    // The tree does not own a context given here, so it must stay alive as long as it is set. Null
    // goes back to the default.
    m_context = context ? context : m_ownContext.get();
}

// Returns 0 without a parent and leaves the tree marked as not created, in which state the
// rebuilds touch no items.
int CLocalCameraPlatformTree::Create(QWidget* parent, uint id)
{
    if (!parent)
        return 0;
    setParent(parent);
    SetDlgCtrlID(this, static_cast<int>(id));
    // Double clicks and drags of cameras onto the wall.
    if (!findChild<CLocalCameraTreeDrag*>(QString(), Qt::FindDirectChildrenOnly))
        new CLocalCameraTreeDrag(this);
    m_bCreated = true;
    return 1;
}

QImage CLocalCameraPlatformTree::DrawCameraTreeBitmap()
{
    const int w = kImageSize.width();
    QImage strip(kImageCount * w, kImageSize.height(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and the shapes do not cover their cells, so the strip is
    // cleared first.
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    // Draws one image in its own cell: index 3 starts at x = 3 * 32 = 96. Save and restore keep
    // the shifts from adding up and one image's pen and brush from reaching the next.
    auto at = [&](int index, auto draw) {
        p.save();
        p.translate(index * w, 0);
        draw();
        p.restore();
    };
    at(kImageRoot, [&] { DrawRoot(p); });
    // 1, 3, 5 and 7 are the pressed looks of their left neighbours.
    for (int index : {1, 3, 5, 7})
        at(index, [&] { DrawFolder(p, QColor(200, 200, 200)); });
    at(kImageFixedOnline, [&] { DrawCamera(p, false, true); });
    at(kImageFixedOffline, [&] { DrawCamera(p, false, false); });
    at(kImagePtzOnline, [&] { DrawCamera(p, true, true); });
    at(kImagePtzOffline, [&] { DrawCamera(p, true, false); });
    at(kImageGroup, [&] { DrawFolder(p, QColor(240, 200, 90)); });
    at(kImageDeviceGroupOn, [&] { DrawFolder(p, QColor(110, 190, 110)); });
    at(kImageDeviceGroupOff, [&] { DrawFolder(p, QColor(200, 120, 110)); });
    return strip;
}

// Only the exact value 1 counts for either field: any other nPtz gives the fixed look, any other
// nStatus the offline one.
int CLocalCameraPlatformTree::CameraImage(const tagCameraInfo& camera)
{
    if (camera.nPtz == 1)
        return camera.nStatus == 1 ? kImagePtzOnline : kImagePtzOffline;
    return camera.nStatus == 1 ? kImageFixedOnline : kImageFixedOffline;
}

// ---- Building -------------------------------------------------------------------------------

QTreeWidgetItem* CLocalCameraPlatformTree::InsertItem(QTreeWidgetItem* parent, const QString& text, quint32 data,
                                                      int image)
{
    // Each insert here opens the parent at once, which suits items joining a live view one by one.
    // AddGroups calls AddGroupItem directly instead and keeps its own list of what to open.
    QTreeWidgetItem* item = AddGroupItem(text, data, image, parent);
    if (parent)
        parent->setExpanded(true);
    return item;
}

QString CLocalCameraPlatformTree::RootText() const
{
    const int language = m_context->LanguageIndex();
    QString text = language == 0   ? QStringLiteral("摄像机列表")
                   : language == 1 ? QStringLiteral("攝像機列表")
                                   : QStringLiteral("Camera List");
    const QString name = m_context->Platform().GetRootName();
    // A platform name replaces the default only from two characters on; an empty or one-character
    // name leaves the text for the language.
    if (name.size() > 1)
        text = name;
    return text;
}

void CLocalCameraPlatformTree::AddGroups(const tagCameraGroup& group, QTreeWidgetItem* parent,
                                         std::vector<QTreeWidgetItem*>& expanded)
{
    // The items are built before they join the tree, which is far quicker than opening each in
    // the view; `expanded` ends holding those to show open, in the order they were opened: a
    // parent is opened by every insert below it, and a group's own state is toggled once its
    // sub-groups are in, before its cameras.
    auto open = [&](QTreeWidgetItem* item, bool bOpen) {
        const auto it = std::find(expanded.begin(), expanded.end(), item);
        if (bOpen && it == expanded.end())
            expanded.push_back(item);
        else if (!bOpen && it != expanded.end())
            expanded.erase(it);
    };
    for (const tagCameraGroup& child : group.vecChildren) {
        // A group without a name is left out together with all its sub-groups and cameras, since
        // the recursion is never reached.
        if (child.strName.empty())
            continue;
        QTreeWidgetItem* item = AddGroupItem(QString::fromStdWString(child.strName),
                                             kGroupBit | static_cast<quint32>(child.nGroupId), kImageGroup, parent);
        open(parent, true);
        AddGroups(child, item, expanded);
        // The toggle closes a group that its sub-groups opened, and opens one that had none. Take
        // group A holding only sub-group B: inserting B opens A, the toggle removes A from the
        // list, and A ends closed. If A also holds a camera, the loop below puts A back, now after
        // B in the list.
        open(item, std::find(expanded.begin(), expanded.end(), item) == expanded.end());
        for (const auto& [key, camera] : child.mapCameras) {
            AddGroupItem(QString::fromStdWString(camera.strName), static_cast<quint32>(camera.nCameraId),
                         CameraImage(camera), item);
            open(item, true);
        }
    }
}

void CLocalCameraPlatformTree::RebuildGroupTree(int)
{
    // Before Create there is no view to fill, so a call that early does nothing, not even read the
    // context.
    if (!m_bCreated)
        return;
    CNoUpdates held(this);
    // The blink steps work on this tree's items, which clear deletes, so the timer stops first.
    m_blinkTimer.stop();
    clear();
    CLocalPlatform& platform = m_context->Platform();
    const tagCameraGroup& rootGroup = platform.RootGroup;
    // The items are built apart from the view and join it in one step.
    auto* root = new QTreeWidgetItem;
    root->setText(0, RootText());
    // The root carries the list id on top of kRootData, whereas RebuildDeviceTree gives its root
    // plain kRootData.
    SetItemData(root, kRootData + static_cast<quint32>(platform.nListId));
    SetItemImage(root, kImageRoot);
    std::vector<QTreeWidgetItem*> expanded;
    AddGroups(rootGroup, root, expanded);
    // The root's own cameras follow its groups, the same order AddGroups gives below it and the
    // one NewGroupRow relies on.
    for (const auto& [key, camera] : rootGroup.mapCameras)
        AddGroupItem(QString::fromStdWString(camera.strName), static_cast<quint32>(camera.nCameraId),
                     CameraImage(camera), root);
    addTopLevelItem(root);
    root->setExpanded(true);
    // Qt ignores setExpanded on an item that is in no view, so the opening has to wait until the
    // root has been added.
    for (QTreeWidgetItem* item : expanded) {
        // The root's own children end closed.
        if (item != root && item->parent() != root)
            item->setExpanded(true);
    }
}

void CLocalCameraPlatformTree::AddDeviceGroups(const LOCALPLATFORM_SDK::_plant_group& group, QTreeWidgetItem* parent)
{
    for (const LOCALPLATFORM_SDK::_plant_group& child : group.children) {
        // As in AddGroups, a nameless group drops out with everything below it.
        if (child.name.empty())
            continue;
        // The two device-group images are used only when nReserved1 is not zero; nReserved2 then
        // picks between them, with 1 giving the "on" image. Other groups look like those of the
        // camera list.
        int image = kImageGroup;
        if (child.nReserved1 != 0)
            image = child.nReserved2 == 1 ? kImageDeviceGroupOn : kImageDeviceGroupOff;
        QTreeWidgetItem* item =
            InsertItem(parent, platform::FromAnsi(child.name), kGroupBit | static_cast<quint32>(child.id), image);
        AddDeviceGroups(child, item);
        for (const auto& [id, device] : child.devices)
            InsertItem(item, platform::FromAnsi(device.strName), static_cast<quint32>(id),
                       device.nStatus == 1 ? kImageFixedOnline : kImageFixedOffline);
    }
}

void CLocalCameraPlatformTree::RebuildDeviceTree()
{
    CLocalPlatform& platform = m_context->Platform();
    const LOCALPLATFORM_SDK::_plant_group tree = platform.FetchDeviceList();
    // The fetched list goes to LoadDeviceTree only when its top id is negative. In either case the
    // items below are built from platform.DeviceTree, not from the fetched copy. This comes before
    // the check for a created tree, so the platform's data is refreshed even without a view.
    if (tree.id < 0)
        platform.LoadDeviceTree(tree);
    if (!m_bCreated)
        return;
    CNoUpdates held(this);
    clear();
    QTreeWidgetItem* root = InsertItem(nullptr, RootText(), kRootData, kImageRoot);
    AddDeviceGroups(platform.DeviceTree, root);
    root->setExpanded(true);
    // Follows the last child of each open item down to the first one that is closed or has no
    // children, and opens that one.
    QTreeWidgetItem* last = root;
    while (last->childCount() && last->isExpanded())
        last = last->child(last->childCount() - 1);
    last->setExpanded(true);
}

// ---- Reading the selection ------------------------------------------------------------------

int CLocalCameraPlatformTree::GetSelectedCameraId() const
{
    // An item can be current without being selected, so both are checked; 0 means nothing is
    // selected.
    const QTreeWidgetItem* item = currentItem();
    if (!item || !item->isSelected())
        return 0;
    // The mask clears the top four bits, so 0x80000005 would give 5. Groups are not told apart
    // here: a selected group returns its own number.
    return static_cast<int>(GetItemData(item) & 0x0FFFFFFF);
}

// Changes only the tree and shows the camera below whatever item is selected. The result is the id
// of that group, or -1 when nothing is selected and no item was added.
int CLocalCameraPlatformTree::AddCameraToSelectedGroup(int cameraId, const tagCameraInfo& camera)
{
    QTreeWidgetItem* selected = currentItem();
    if (!selected || !selected->isSelected())
        return -1;
    InsertItem(selected, QString::fromStdWString(camera.strName), static_cast<quint32>(cameraId), CameraImage(camera));
    return GroupIdOf(GetItemData(selected));
}

void CLocalCameraPlatformTree::RefreshFontAndTree(int)
{
    if (m_bCreated)
        setFont(GetBarsRegularFont());
    // While the context is online the tree keeps its items and only the font changes.
    if (!m_context->Online())
        RebuildGroupTree(1);
}

// ---- Locate and blink -----------------------------------------------------------------------

QTreeWidgetItem* CLocalCameraPlatformTree::FindIn(QTreeWidgetItem* parent, int first, quint32 data,
                                                  const QString& name) const
{
    // The siblings first, then the children of each sibling in turn.
    const bool bByName = !name.isNull();
    // A null name means the search goes by data. Since a whole level is compared before any child
    // is entered, with A holding A1 and followed by B, the order is A, B, A1; among duplicates the
    // first in that order wins.
    for (int i = first; i < parent->childCount(); ++i) {
        QTreeWidgetItem* item = parent->child(i);
        if (bByName ? item->text(0) == name : GetItemData(item) == data)
            return item;
    }
    for (int i = first; i < parent->childCount(); ++i) {
        QTreeWidgetItem* item = parent->child(i);
        if (item->childCount()) {
            if (QTreeWidgetItem* found = FindIn(item, 0, data, name))
                return found;
        }
    }
    return nullptr;
}

QTreeWidgetItem* CLocalCameraPlatformTree::FindItemByData(quint32 data) const
{
    QTreeWidgetItem* root = topLevelItem(0);
    if (!root)
        return nullptr;
    // FindIn looks only below the item it is given, so the root needs its own comparison.
    if (GetItemData(root) == data)
        return root;
    return FindIn(root, 0, data, QString());
}

// Returns 0 whether or not the camera was found, so a caller cannot tell the outcome from the
// result.
int CLocalCameraPlatformTree::LocateItem(const tagCameraInfo& camera, bool bByName)
{
    QTreeWidgetItem* root = topLevelItem(0);
    if (!root)
        return 0;
    QTreeWidgetItem* item = FindIn(root, 0, static_cast<quint32>(camera.nCameraId),
                                   bByName ? QString::fromStdWString(camera.strName) : QString());
    if (!item)
        return 0;
    scrollToItem(item, QAbstractItemView::PositionAtTop);
    setCurrentItem(item);
    // The countdown is set afresh before the timer starts, so locating another camera during a
    // blink gives it the full number of steps.
    m_nBlinkCountdown = kBlinkSteps;
    m_blinkTimer.start(kBlinkMs, this);
    if (CPTZDialog* pad = m_context->PtzPad())
        pad->EnablePtz(camera.nPtz == 1 ? 1 : 0);
    return 0;
}

int CLocalCameraPlatformTree::LocateCamera(int cameraId)
{
    setFocus();
    tagCameraInfo camera;
    if (!m_context->Platform().GetCamera(0, cameraId, camera))
        return 0;
    // LocateItem searches by this id, so it is set from the argument and does not depend on what
    // GetCamera filled in.
    camera.nCameraId = cameraId;
    return LocateItem(camera, false);
}

int CLocalCameraPlatformTree::LocateCameraByUrl(const QString& url)
{
    setFocus();
    tagCameraInfo camera;
    if (!m_context->Platform().FindCameraByUrl(url, camera))
        return 0;
    // This search goes by name, so when several items show the same text, the first in FindIn's
    // order is the one located.
    return LocateItem(camera, true);
}

bool CLocalCameraPlatformTree::IsBold(const QTreeWidgetItem* item)
{
    return cameratree::IsBold(item);
}

void CLocalCameraPlatformTree::SetBold(QTreeWidgetItem* item, bool bBold)
{
    cameratree::SetBold(item, bBold);
}

QTreeWidgetItem* CLocalCameraPlatformTree::DropHighlight() const
{
    return cameratree::HighlightedItem(*this, m_dropHighlight);
}

void CLocalCameraPlatformTree::SetDropHighlight(QTreeWidgetItem* item)
{
    cameratree::MoveHighlight(*this, m_dropHighlight, item);
}

void CLocalCameraPlatformTree::OnTimer(int id)
{
    // Any other timer id does nothing. When the blink step returns true, the focus that the Locate
    // calls took for the tree goes to the wall view.
    if (id == kBlinkTimerId && cameratree::BlinkStep(*this, m_blinkTimer, m_nBlinkCountdown, m_dropHighlight))
        m_context->FocusWallView();
}

void CLocalCameraPlatformTree::timerEvent(QTimerEvent* event)
{
    // Qt picks the basic timer's id at run time, so it is translated to the fixed one OnTimer
    // expects. Other ids must reach the base class, because Qt's item views run timers of their
    // own.
    if (event->timerId() == m_blinkTimer.timerId())
        OnTimer(kBlinkTimerId);
    else
        CTreeOptionsCtrl::timerEvent(event);
}

// ---- Click ----------------------------------------------------------------------------------

void CLocalCameraPlatformTree::OnLButtonDown(QMouseEvent* event)
{
    CTreeOptionsCtrl::OnLButtonDown(event);
    unsigned flags = 0;
    // The item is looked up after the base class has handled the press, so no item pointer is kept
    // across that call. A press beside the items changes neither the highlight nor the pad.
    QTreeWidgetItem* item = HitTest(event->position().toPoint(), &flags);
    if (!item)
        return;
    setCurrentItem(item);
    SetDropHighlight(item);
    TellPtzPad(item);
}

void CLocalCameraPlatformTree::TellPtzPad(QTreeWidgetItem* item)
{
    const int type = m_context->ProcessorType();
    // For other processor types and for the root the pad is left as it was.
    if ((type != 2 && type != 4 && type != 5) || !item->parent())
        return;
    CPTZDialog* pad = m_context->PtzPad();
    if (!pad)
        return;
    const quint32 data = GetItemData(item);
    tagCameraInfo camera;
    // The order of the tests matters: a group's value is never looked up as a camera id, and nPtz
    // is read only after GetCamera has filled the record. A click on a group or an unknown camera
    // therefore disables the pad.
    const bool bPtz = !IsGroupData(data) && m_context->Platform().GetCamera(0, static_cast<int>(data), camera) &&
                      camera.nPtz != 0;
    pad->EnablePtz(bPtz ? 1 : 0);
}

// ---- Item expansion -------------------------------------------------------------------------

void CLocalCameraPlatformTree::OnItemExpanded(QTreeWidgetItem* item, bool bExpanded)
{
    int mode = 0;
    int index = 0;
    QTreeWidgetItem* radio = nullptr;
    // The mode is the low byte of the checked radio item's value, so 0x0103 would give 3. It stays
    // 0 when the item is collapsed or has no checked radio item.
    if (bExpanded && GetCheckedRadio(item, &index, &radio) && radio)
        mode = static_cast<int>(GetItemData(radio) & 0xFF);
    m_context->SetChosenCutMode(static_cast<int>(GetItemData(item)), mode);
}

// ---- Context menu ---------------------------------------------------------------------------

std::vector<uint> CLocalCameraPlatformTree::ContextMenuCommands(int userType, quint32 data)
{
    // Only user types 0 and 3 may edit; the others get an empty list.
    if (userType != 0 && userType != 3)
        return {};
    std::vector<uint> commands = {kCmdCameraProperties, kCmdAddCamera,       kCmdDeleteCamera,
                                  kCmdAddGroup,         kCmdGroupProperties, kCmdDeleteGroup,
                                  kCmdAssociatedCamera, kCmdPlatformConfig,  kCmdRefreshDevices};
    // These three are taken out for every item. What remains is, for a camera, its properties and
    // deletion; for the root, adding a camera or group and the group properties; for any other
    // group, the same plus deleting the group.
    std::vector<uint> removed = {kCmdAssociatedCamera, kCmdPlatformConfig, kCmdRefreshDevices};
    if (!IsGroupData(data))
        removed.insert(removed.end(), {kCmdAddCamera, kCmdAddGroup, kCmdDeleteGroup, kCmdGroupProperties});
    else if (data == kRootData)
        removed.insert(removed.end(), {kCmdCameraProperties, kCmdDeleteCamera, kCmdDeleteGroup});
    else
        removed.insert(removed.end(), {kCmdCameraProperties, kCmdDeleteCamera});
    // Filtering the full list, rather than building one per case, keeps the commands in the same
    // order in every menu.
    std::erase_if(commands, [&](uint c) { return std::find(removed.begin(), removed.end(), c) != removed.end(); });
    return commands;
}

QString CLocalCameraPlatformTree::CommandText(uint command)
{
    switch (command) {
    case kCmdAssociatedCamera: return tr("关联摄像机属性");
    case kCmdAddCamera: return tr("增加摄像机");
    case kCmdDeleteCamera: return tr("删除摄像机");
    case kCmdCameraProperties: return tr("摄像机属性");
    case kCmdPlatformConfig: return tr("配置平台信息");
    case kCmdRefreshDevices: return tr("刷新设备列表");
    case kCmdAddGroup: return tr("增加机构");
    case kCmdDeleteGroup: return tr("删除机构");
    case kCmdGroupProperties: return tr("机构属性");
    default: return {};
    }
}

void CLocalCameraPlatformTree::OnRButtonDown(const QPoint& point)
{
    unsigned flags = 0;
    QTreeWidgetItem* item = HitTest(point, &flags);
    if (!item)
        return;
    // The menu is built before the selection moves, so a right click that brings up no menu leaves
    // the current item alone.
    const std::unique_ptr<QMenu> menu = BuildContextMenu(GetItemData(item));
    if (!menu)
        return;
    // The commands act on the selected item, so the item the menu is for becomes it.
    setCurrentItem(item);
    if (QAction* chosen = menu->exec(QCursor::pos()))
        OnCommand(chosen->data().toUInt());
}

std::unique_ptr<QMenu> CLocalCameraPlatformTree::BuildContextMenu(quint32 data)
{
    return BuildCommandMenu(this, ContextMenuCommands(m_context->LoginUserType(), data), &CommandText);
}

void CLocalCameraPlatformTree::mousePressEvent(QMouseEvent* event)
{
    // A right press does not reach the base class; OnRButtonDown alone decides whether it changes
    // the current item.
    if (event->button() == Qt::RightButton) {
        OnRButtonDown(event->position().toPoint());
        return;
    }
    CTreeOptionsCtrl::mousePressEvent(event);
}

// ---- Edits ----------------------------------------------------------------------------------

// ---- The camera dialog and the platform settings ----

namespace {

void AddCamera(CLocalCameraPlatformTree& tree)
{
    // The dialog shows the new camera under the selected group itself.
    CLocalplatformAddCamara dialog(tree.Context().Platform(), &tree);
    dialog.m_pTree = &tree;
    dialog.DoModal();
}

void ShowCameraProperties(CLocalCameraPlatformTree& tree)
{
    QTreeWidgetItem* item = tree.currentItem();
    // The root is no camera, and the parent is needed below for the group id the dialog takes.
    if (!item || !item->parent())
        return;
    ILocalCameraTreeContext& context = tree.Context();
    const int cameraId = static_cast<int>(CTreeOptionsCtrl::GetItemData(item) & 0x7FFFFFFF);
    CLocalplatformAddCamara dialog(context.Platform(), &tree);
    dialog.SetIds(static_cast<int>(CTreeOptionsCtrl::GetItemData(item->parent()) & 0x7FFFFFFF), cameraId);
    dialog.m_pTree = &tree;
    if (dialog.DoModal() == IDOK) {
        tagCameraInfo camera;
        // The dialog gives back no record, so the camera is read again from the platform to show
        // its new name and PTZ setting.
        if (context.Platform().GetCamera(0, cameraId, camera)) {
            item->setText(0, QString::fromStdWString(camera.strName));
            const bool bPtz = camera.nPtz == 1;
            tree.SetItemImage(item, bPtz ? CLocalCameraPlatformTree::kImagePtzOnline
                                         : CLocalCameraPlatformTree::kImageFixedOnline);
            if (CPTZDialog* pad = context.PtzPad())
                pad->EnablePtz(bPtz ? 1 : 0);
        }
    }
    // Runs after a cancelled dialog too.
    context.RepaintWallView();
}

}  // namespace

void CLocalCameraPlatformTree::OnCommand(uint command)
{
    switch (command) {
    case kCmdDeleteCamera: OnDeleteItem(false); break;
    case kCmdDeleteGroup: OnDeleteItem(true); break;
    case kCmdGroupProperties: OnGroupProperties(); break;
    case kCmdAddGroup: OnAddGroup(); break;
    case kCmdRefreshDevices: RebuildDeviceTree(); break;
    case kCmdAddCamera: AddCamera(*this); break;
    case kCmdCameraProperties: ShowCameraProperties(*this); break;
    case kCmdPlatformConfig: {
        CLocalPlatformConfig dialog(m_context->Platform(), this);
        dialog.exec();
        break;
    }
    default: break;
    }
}

void CLocalCameraPlatformTree::SaveList()
{
    CLocalPlatform& platform = m_context->Platform();
    // A failed save is only logged: the edit stays in the tree and in the platform's memory, and
    // callers are not told.
    if (!platform.SaveCameraList())
        WriteLog(GetLogDir(), 0, "摄像机列表保存失败: %s", platform.strCameraListPath.toUtf8().constData());
}

void CLocalCameraPlatformTree::OnDeleteItem(bool bGroup)
{
    QTreeWidgetItem* item = currentItem();
    if (!item)
        return;
    const quint32 data = GetItemData(item);
    if (data == 0 || data == kRootData)
        return;
    QTreeWidgetItem* parent = item->parent();
    // A root whose value includes a list id differs from kRootData and passes the test above;
    // having no parent, it is stopped here.
    if (!parent)
        return;
    const int language = m_context->LanguageIndex();
    const QString question = language > 1    ? QStringLiteral("Delete The Item ?")
                             : language == 1 ? QStringLiteral("刪除該項 ??")
                                             : QStringLiteral("删除该项 ??");
    if (!ShowPrompt(question, PromptKind::Confirm))
        return;
    const int row = parent->indexOfChild(item);
    // Read before the item is taken out, because removing the current item makes the view choose
    // another one.
    const bool bWasCurrent = currentItem() == item;
    // From here the item and everything below it belong to this function, so each path must either
    // insert it again or delete it.
    parent->takeChild(row);
    CLocalPlatform& platform = m_context->Platform();
    // A camera is deleted by group and id together. The group comes from the saved parent pointer,
    // since the taken item no longer has a parent.
    const int done = bGroup ? platform.DeleteGroup(GroupIdOf(data))
                            : platform.DeleteCamera(GroupIdOf(GetItemData(parent)), static_cast<int>(data & 0x7FFFFFFF));
    if (!done) {
        // The platform kept it, so the tree shows it again where it was.
        parent->insertChild(row, item);
        if (bWasCurrent)
            setCurrentItem(item);
        return;
    }
    delete item;
    SaveList();
    m_context->RepaintWallView();
}

// Both adding and renaming a group hand this check to EditName, so a name is held to the same rule
// either way.
QString CLocalCameraPlatformTree::TakeGroupName(const QString& typed)
{
    // The camera list writes a name as a C string: a NUL would end it there.
    return StoreValueRefusalText(StoreValueRule(typed.toStdString()));
}

void CLocalCameraPlatformTree::OnGroupProperties()
{
    QTreeWidgetItem* item = currentItem();
    if (!item)
        return;
    int id = GroupIdOf(GetItemData(item));
    const QString oldName = item->text(0);
    QString name = oldName;
    if (!m_context->EditName(&id, &name, TakeGroupName))
        return;
    // The new text shows at once; the old one is kept so that it can be put back if the platform
    // refuses the change.
    item->setText(0, name);
    CLocalPlatform& platform = m_context->Platform();
    if (QTreeWidgetItem* parent = item->parent()) {
        // The same platform call adds a group in OnAddGroup; here it carries the id of the edited
        // group along with the new name.
        if (platform.AddGroup(GroupIdOf(GetItemData(parent)), id, name))
            SaveList();
        else
            item->setText(0, oldName);
    } else {
        // The root is no group of the platform's list, so its name is stored separately.
        platform.SetRootName(name);
        SaveList();
    }
    m_context->RepaintWallView();
}

int CLocalCameraPlatformTree::NewGroupRow(const QTreeWidgetItem* parent)
{
    const int count = parent->childCount();
    for (int i = 0; i < count; ++i) {
        // Values up to kRootData count as cameras, larger ones as groups. The result is the row
        // behind the leading groups: with children G1, G2 and camera C, the pass at i = 1 sees C
        // next and returns 2. A camera in front gives 0, as does a parent without children.
        if (GetItemData(parent->child(i)) <= kRootData)
            return 0;
        if (i + 1 == count || GetItemData(parent->child(i + 1)) <= kRootData)
            return i + 1;
    }
    return count;
}

void CLocalCameraPlatformTree::OnAddGroup()
{
    QTreeWidgetItem* selected = currentItem();
    if (!selected)
        return;
    CLocalPlatform& platform = m_context->Platform();
    // NextGroupId only proposes the id; EditName gets its address and may change it, so the value
    // is used after the dialog.
    int id = platform.NextGroupId();
    QString name;
    if (!m_context->EditName(&id, &name, TakeGroupName))
        return;
    // The item is created only once the dialog is accepted, so cancelling leaves nothing to undo.
    auto* item = new QTreeWidgetItem;
    item->setText(0, name);
    SetItemData(item, kRootData + static_cast<quint32>(id));
    SetItemImage(item, kImageGroup);
    selected->insertChild(NewGroupRow(selected), item);
    selected->setExpanded(true);
    // The item is already in the tree at this point. Deleting a QTreeWidgetItem also detaches it
    // from its parent, so a refusal needs no separate removal.
    if (platform.AddGroup(GroupIdOf(GetItemData(selected)), id, name)) {
        SaveList();
    } else {
        // The platform has no such group to add it to: the tree shows none either.
        delete item;
    }
    viewport()->update();
}
