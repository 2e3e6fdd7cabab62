#pragma once
// The camera tree of the upper platform: the platform's groups and cameras as the camera index
// numbers them, or, without the upper platform, the frame's outside-platform groups. A camera is
// put on an IP decoder window by a drag released over the wall or a double click onto the
// selected window.
//
// Item data: a platform group 0x80000000 (image 0); a platform camera its number in the index, 0
// when it has none (image 6 for a dome camera, else 2); an outside group id << 16 (image 0); an
// outside camera (group id << 16) + camera id (image 1). The camera id role holds the number or
// the camera id whole, the group id role the outside group's id.

#include "app/CameraTreeIndex.h"
#include "cameras/OutsideCameraTree.h"

#include <memory>
#include <string>
#include <vector>

class QMenu;

class CRedaduzuCameraSourceTree : public COutsideCameraTree {
    Q_OBJECT
public:
    static constexpr uint kTreeId = 33304;
    static constexpr quint32 kPlatformGroupData = 0x80000000u;
    static constexpr uint kCmdCameraUrl = 33114;  // "关联摄像机属性"

    CRedaduzuCameraSourceTree();

    // Rebuilds the tree: the camera index with the upper platform on, else the frame's
    // outside-platform groups. An empty index gives an empty tree.
    void Refresh();
    // Selects and blinks the item of the platform's camera of that resource id (the first item,
    // depth first, showing its name); with the upper platform on the PTZ pad follows its kind.
    // Nothing without a window or such a camera.
    void LocateCamera(const std::string& resourceId);

    bool OnBeginDrag(QTreeWidgetItem* item) override;
    void OnLButtonDblClk(const QPoint& point) override;

    // The context menu's commands for an item: 33114 on a camera, for an administrator only.
    static std::vector<uint> ContextMenuCommands(int userType, const QTreeWidgetItem* item);
    // 33114 on the selected camera: its properties, shown modally.
    void OnCommand(uint command);
    // The command's text in the interface language.
    QString CommandText(uint command) const;
    // The context menu of an item for the operator signed in, its actions carrying their
    // commands; null when the operator gets none there.
    std::unique_ptr<QMenu> BuildContextMenu(const QTreeWidgetItem* item);

protected:
    void OnItemClicked(QTreeWidgetItem* item) override;
    void DropSelected(const QPoint& global) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // A platform group with its sub-groups and cameras beneath it, not yet in the tree; the
    // groups to open once it is in are added to opened.
    QTreeWidgetItem* NewPlatformGroup(const tagClientDevList& group, std::vector<QTreeWidgetItem*>* opened) const;
    // The camera a platform number names now: false when a new login has taken it away.
    static bool ResolveNumber(int number, tagCameraNodeInfo* camera);
    // The frame's group and camera of an outside camera item; false when the list lost them.
    bool FindGroupCamera(const QTreeWidgetItem* item, tagOutsideCameraGroup* group, tagOutsideCamera* camera) const;
    void OnItemExpanded(QTreeWidgetItem* item, bool bExpanded);
};
