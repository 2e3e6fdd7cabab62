/*
 * Fills a tree with the platform's addresses and cameras and passes camera actions on to the wall.
 * BuildTree works from copies of the registry's lists: the top address first, then the addresses
 * by depth, then the cameras, with FindPathItem turning each dotted path into an item. The
 * handlers take the camera id from the current or clicked item, look up the record in
 * CWindowRegistry when they need the kind, and call the wall when they need a window. An address
 * has to be in the tree before anything below it can be placed.
 */
#include "cameras/MebellSourceTree.h"

#include "app/DottedField.h"
#include "app/Helpers.h"
#include "cameras/CameraWall.h"
#include "cameras/WindowRegistry.h"
#include "controls/NoUpdates.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kRootParent[] = "ROOT";

// Compares at most N characters, so a field filled to its end without a terminator is not read
// past. The terminator of text takes part, so "ROOT" does not match a longer code such as "ROOT1".
template <size_t N>
bool FieldIs(const char (&field)[N], const char* text)
{
    return std::strncmp(field, text, N) == 0;
}

quint32 GroupData(int id)
{
    return static_cast<quint32>(id) + COutsideCameraTree::kGroupBit;
}

}  // namespace

CMebellSourceTree::CMebellSourceTree()
{
    // A double click puts the camera on the wall; it does not open or close the item.
    m_bDefaultDoubleClick = false;
}

bool CMebellSourceTree::IsDome(const char* kind)
{
    // The records hold ANSI bytes, so the text is converted once and then compared byte for byte.
    static const std::string dome = WideToAnsi(QStringLiteral("球机"));
    return kind && dome == kind;
}

// Walks down by item texts, one path field a level. For "A.B.C" (two dots) strict stops at i = 1
// and returns B, the parent of address C; the other form stops at i = 2 and returns C itself,
// where a camera belongs. Among siblings of the same text the first is taken, and the walk does
// not climb back to try another.
QTreeWidgetItem* CMebellSourceTree::FindPathItem(const QString& path, bool strict) const
{
    const int depth = CountDots(path);
    QTreeWidgetItem* item = topLevelItem(0);
    int i = 0;
    while (item) {
        const QString field = strict ? GetDottedFieldStrict(path, i) : GetDottedField(path, i);
        if (item->text(0) != field) {
            QTreeWidgetItem* parent = item->parent();
            item = parent ? parent->child(parent->indexOfChild(item) + 1)
                          : topLevelItem(indexOfTopLevelItem(item) + 1);
            // The same field is tried on the next sibling, so i must not advance here.
            continue;
        }
        // An address's parent is one level above it; a camera's address is the path's last field.
        if (strict ? i + 1 >= depth : i >= depth)
            return item;
        item = item->child(0);
        ++i;
    }
    // Reached when the siblings run out or a matched item has no children while fields remain.
    return nullptr;
}

int CMebellSourceTree::BuildTree()
{
    // A tree that no page holds has no window to show anything in.
    if (!IsCreated())
        return 0;
    CNoUpdates hold(this);
    ClearState();
    clear();
    const CWindowRegistry* registry = CWindowRegistry::GetInstance();
    // Copies, because the addresses are erased as they are placed and the registry's own lists
    // must stay whole.
    std::vector<tgaMEBellAddress> addresses = registry->vecMebellAddresses;
    std::vector<tgaViewCamera> cameras = registry->vecMebellCameras;
    const bool anyAddress = !addresses.empty();

    // The first address with the root parent code becomes the top; the others stay in the list and
    // are treated by their dot count alone.
    const auto top = std::find_if(addresses.begin(), addresses.end(),
                                  [](const tgaMEBellAddress& a) { return FieldIs(a.szParentCode, kRootParent); });
    const bool hasTop = top != addresses.end();
    if (hasTop) {
        AddGroupItem(AnsiToWide(top->szName), GroupData(top->nId), kImageGroup);
        addresses.erase(top);
    }
    // anyAddress was taken before the erase, so a lone top address still gets its cameras.
    if (!anyAddress)
        return 1;
    // Level by level, so every parent is in the tree before its children are looked for.
    for (int depth = 1; hasTop && depth <= kMaxDepth; ++depth) {
        for (;;) {
            const auto next = std::find_if(addresses.begin(), addresses.end(), [depth](const tgaMEBellAddress& a) {
                return CountDots(AnsiToWide(a.szOrgPath)) == depth;
            });
            // Each pass erases the address it found, whether or not it was placed, and that is
            // what ends this loop.
            if (next == addresses.end())
                break;
            // An address whose parent item is not in the tree is dropped.
            if (QTreeWidgetItem* parent = FindPathItem(AnsiToWide(next->szOrgPath), true))
                AddGroupItem(AnsiToWide(next->szName), GroupData(next->nId), kImageGroup, parent);
            addresses.erase(next);
        }
    }
    for (const tgaViewCamera& camera : cameras) {
        QTreeWidgetItem* address = FindPathItem(AnsiToWide(camera.szOrgPath), false);
        if (!address)
            continue;
        InsertCameraItem(address, AnsiToWide(camera.szName), static_cast<quint32>(camera.nId) + kCameraBase,
                         IsDome(camera.szKind) ? kImageDome : kImageBullet, camera.nId, 0);
    }
    if (QTreeWidgetItem* first = topLevelItem(0))
        first->setExpanded(true);
    return 1;
}

// Goes from code to record and from the record's name to the item, since the tree is searched by
// text. The focus moves to the tree even when no camera is found.
void CMebellSourceTree::LocateCamera(const std::string& code)
{
    if (!IsCreated())
        return;
    setFocus();
    tgaViewCamera camera;
    if (topLevelItemCount() == 0 || !CWindowRegistry::GetInstance()->FindMebellCameraByCode(code, &camera))
        return;
    QTreeWidgetItem* item = FindCameraItemByText(topLevelItem(0)->child(0), AnsiToWide(camera.szName));
    if (!item)
        return;
    ShowLocated(item);
    TellPtzPad(IsDome(camera.szKind));
}

void CMebellSourceTree::OnItemClicked(QTreeWidgetItem* item)
{
    // The top address leaves the PTZ pad as it is; a click on a lower address reaches TellPtzPad
    // with false.
    if (!item->parent())
        return;
    tgaViewCamera camera;
    const bool found =
        !IsGroupItem(item) && CWindowRegistry::GetInstance()->FindMebellCameraById(CameraIdOf(item), &camera);
    // The kind is read only after a successful lookup, because the record is not filled otherwise.
    TellPtzPad(found && IsDome(camera.szKind));
}

void CMebellSourceTree::OnLButtonDblClk(const QPoint& point)
{
    ICameraWall* wall = Context().Wall();
    const QTreeWidgetItem* item = currentItem();
    // The click must land on a row, and the current item must be a selected camera; otherwise a
    // click on empty space would act on the item chosen earlier.
    if (!wall || HitTestRow(point) != 1 || !item || !item->isSelected() || IsGroupItem(item))
        return;
    if (wall->PutMebellCameraOnSelectedWindows(CameraIdOf(item)))
        Context().RepaintWallView();
}

void CMebellSourceTree::DropSelected(const QPoint& global)
{
    ICameraWall* wall = Context().Wall();
    const QTreeWidgetItem* item = currentItem();
    // A release over the tree's own rows drops nothing.
    if (!wall || HitTestRow(viewport()->mapFromGlobal(global)) == 1 || !item || IsGroupItem(item))
        return;
    // Every road of the drop ends here, and the operator hears why one opened nothing.
    const DropOutcome outcome = wall->DropMebellCameraAt(CameraIdOf(item), global);
    // The outcome is passed on in every case, but only a real drop changes the wall and needs the
    // repaint.
    NotifyDropOutcome(outcome);
    if (outcome == DropOutcome::Dropped)
        Context().RepaintWallView();
}
