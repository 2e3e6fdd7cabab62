#pragma once
// The navigation bar's camera page: the local camera platform's groups and cameras as a tree. An
// administrator adds, renames and deletes groups and cameras from its context menu, each edit
// going to CLocalPlatform and saved to the camera list at once; the find-camera command locates a
// camera in it; the PTZ pad and the wall read the selected camera from it.
//
// Item data (quint32): bit 31 marks a group, exactly 0x80000000 the root (whose data is
// 0x80000000 + the list id); a camera item carries the camera's id. Images of the strip:
//   0 root; 2, 4 fixed camera on-line / otherwise; 6, 8 PTZ camera on-line / otherwise;
//   9 group; 10, 11 device groups of the platform service.
//
// Everything outside the tree is reached through an ILocalCameraTreeContext. User-interface
// thread only.

#include "cameras/LocalCameraTreeContext.h"
#include "controls/TreeOptionsCtrl.h"

#include <QBasicTimer>
#include <QPersistentModelIndex>

#include <memory>
#include <vector>

class QMenu;
struct tagCameraGroup;
struct tagCameraInfo;

namespace LOCALPLATFORM_SDK {
struct _plant_group;
}

class CLocalCameraPlatformTree : public CTreeOptionsCtrl {
    Q_OBJECT
public:
    static constexpr quint32 kGroupBit = 0x80000000u;
    static constexpr quint32 kRootData = 0x80000000u;
    static constexpr uint kTreeId = 33301;
    static constexpr int kBlinkTimerId = 100;
    static constexpr int kBlinkMs = 100;
    static constexpr int kBlinkSteps = 4;

    // Images of the strip.
    static constexpr int kImageRoot = 0;
    static constexpr int kImageFixedOnline = 2;
    static constexpr int kImageFixedOffline = 4;
    static constexpr int kImagePtzOnline = 6;
    static constexpr int kImagePtzOffline = 8;
    static constexpr int kImageGroup = 9;
    static constexpr int kImageDeviceGroupOn = 10;
    static constexpr int kImageDeviceGroupOff = 11;
    static constexpr int kImageCount = 12;

    // The commands of the context menu.
    static constexpr uint kCmdAssociatedCamera = 33114;  // "关联摄像机属性", no handler
    static constexpr uint kCmdAddCamera = 33136;         // "增加摄像机"
    static constexpr uint kCmdDeleteCamera = 33137;      // "删除摄像机"
    static constexpr uint kCmdCameraProperties = 33138;  // "摄像机属性"
    static constexpr uint kCmdPlatformConfig = 33162;    // "配置平台信息"
    static constexpr uint kCmdRefreshDevices = 33164;    // "刷新设备列表"
    static constexpr uint kCmdAddGroup = 33184;          // "增加机构"
    static constexpr uint kCmdDeleteGroup = 33185;       // "删除机构"
    static constexpr uint kCmdGroupProperties = 33186;   // "机构属性"

    CLocalCameraPlatformTree();
    ~CLocalCameraPlatformTree() override;

    // The context the tree falls back on where none is set: the maker's (for the program's trees
    // the frame's, frame/cameras/FrameLocalCameraTreeContext.h). It must be given before the tree
    // is used.
    void SetDefaultContext(std::unique_ptr<ILocalCameraTreeContext> context);
    // What the tree reads and changes outside itself; null goes back to the default. The context
    // must outlive the tree.
    void SetContext(ILocalCameraTreeContext* context);
    ILocalCameraTreeContext& Context() const { return *m_context; }

    // Makes the tree a child of parent with the control id and its pictures. FALSE without a
    // parent.
    int Create(QWidget* parent, uint id);
    bool IsCreated() const { return m_bCreated; }

    // Rebuilds the tree from the platform's groups (the argument is not used).
    void RebuildGroupTree(int nUnused);
    // Asks the platform service for its device list, keeps it in the platform when it came, and
    // shows the platform's device tree.
    void RebuildDeviceTree();
    // The id of the selected camera (item data AND 0x0FFFFFFF); 0 without a selection.
    int GetSelectedCameraId() const;
    // A new camera shown under the selected item; the selected item's group id, -1 without a
    // selection.
    int AddCameraToSelectedGroup(int cameraId, const tagCameraInfo& camera);
    // Selects the camera's item, scrolled to the top, and blinks it; nothing for a camera the
    // platform does not hold or the tree does not show. Returns 0.
    int LocateCamera(int cameraId);
    // The same for the first camera with that URL, its item found by the camera's name.
    int LocateCameraByUrl(const QString& url);
    // Takes the bars' font; while no processor is connected the tree is rebuilt.
    void RefreshFontAndTree(int nUnused);

    // The commands of the context menu for an operator type and the item data, in menu order;
    // empty for operators who may not edit the cameras.
    static std::vector<uint> ContextMenuCommands(int userType, quint32 data);
    // The text of a menu command in the interface language.
    static QString CommandText(uint command);
    // The context menu of the item with that data for the operator signed in, its actions
    // carrying their commands; null when the operator gets none there.
    std::unique_ptr<QMenu> BuildContextMenu(quint32 data);
    // Runs a command of the context menu on the selected item.
    void OnCommand(uint command);
    // A right click at a viewport point: the menu of the item there (nothing on empty space).
    void OnRButtonDown(const QPoint& point);
    // One step of the blink timer.
    void OnTimer(int id);
    // A left click: the option tree's own handling, then the item under the point becomes the
    // selected and drop-highlighted one and tells the PTZ pad whether it can be steered.
    void OnLButtonDown(QMouseEvent* event) override;
    // What a click on the item tells the PTZ pad: on processors that steer cameras (types 2, 4
    // and 5) a group disables it, a camera enables it when it has PTZ.
    void TellPtzPad(QTreeWidgetItem* item);
    // An item was expanded or collapsed by the operator.
    void OnItemExpanded(QTreeWidgetItem* item, bool bExpanded);

    // The item showing the group or camera with that data; null when none does.
    QTreeWidgetItem* FindItemByData(quint32 data) const;
    bool IsBlinking() const { return m_blinkTimer.isActive(); }
    int BlinkCountdown() const { return m_nBlinkCountdown; }
    // Whether an item is drawn bold (the blink) and which one is the drop highlight.
    static bool IsBold(const QTreeWidgetItem* item);
    QTreeWidgetItem* DropHighlight() const;

    // The pictures of the items, 32 x 24 each.
    static QImage DrawCameraTreeBitmap();
    // The image of a camera by its PTZ flag and status.
    static int CameraImage(const tagCameraInfo& camera);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    static bool IsGroupData(quint32 data) { return (data & kGroupBit) != 0; }
    // The group id of a group item's data.
    static int GroupIdOf(quint32 data) { return static_cast<int>(data & 0x7FFFFFFF); }
    // The root's text: the list's own name when it has one, else "Camera List" in the interface
    // language (both Chinese languages show the Simplified text).
    QString RootText() const;
    // Builds detached items for the groups below group under parent; `expanded` collects the
    // items to be shown open.
    void AddGroups(const tagCameraGroup& group, QTreeWidgetItem* parent, std::vector<QTreeWidgetItem*>& expanded);
    void AddDeviceGroups(const LOCALPLATFORM_SDK::_plant_group& group, QTreeWidgetItem* parent);
    // An item inserted last under parent with the image, and the parent opened.
    QTreeWidgetItem* InsertItem(QTreeWidgetItem* parent, const QString& text, quint32 data, int image);
    QTreeWidgetItem* FindIn(QTreeWidgetItem* parent, int first, quint32 data, const QString& name) const;
    int LocateItem(const tagCameraInfo& camera, bool bByName);
    void SetDropHighlight(QTreeWidgetItem* item);
    static void SetBold(QTreeWidgetItem* item, bool bBold);
    // Where a new group goes among the children of parent: the row to insert at.
    static int NewGroupRow(const QTreeWidgetItem* parent);
    // Saves the camera list; a failed save goes to the daily log.
    void SaveList();

    void OnDeleteItem(bool bGroup);
    void OnGroupProperties();
    void OnAddGroup();
    // The group name dialog's OK: the refusal of a name the camera list cannot keep, or empty.
    static QString TakeGroupName(const QString& typed);

    std::unique_ptr<ILocalCameraTreeContext> m_ownContext;
    ILocalCameraTreeContext* m_context = nullptr;
    bool m_bCreated = false;
    QBasicTimer m_blinkTimer;
    int m_nBlinkCountdown = kBlinkSteps;
    QPersistentModelIndex m_dropHighlight;
};
