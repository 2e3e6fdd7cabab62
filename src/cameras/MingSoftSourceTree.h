#pragma once
// The tree of the MingSoft platform's groups and cameras (outside-platform kind 2), as
// CMingSoftPlatform keeps them after a login: the root "摄像机列表", the platform's groups nested
// below it, and each group's cameras (the cameras of the platform's root group itself are not
// listed).
//
// Item data: the root 0x80000000, a group its id OR 0x80000000, a camera (group id << 16) +
// camera id, with both ids kept whole beside it. Images: 0 root and groups; 2 / 4 fixed camera
// on-line / off-line, 6 / 8 PTZ camera on-line / off-line.

#include "cameras/OutsideCameraTree.h"

#include <string>

struct tagMingSoftResGroup;
struct tagPlatformCamera;

class CMingSoftSourceTree : public COutsideCameraTree {
    Q_OBJECT
public:
    static constexpr uint kTreeId = 33303;
    static constexpr quint32 kRootData = 0x80000000u;

    // The tree's root takes the new language's text when the language changes.
    CMingSoftSourceTree();

    // The root's text in the interface language.
    static QString RootText();

    // Rebuilds the tree from the platform's resource tree; nothing while the tree has no window.
    void BuildTree();
    // Selects and blinks the item of the platform's camera of that name and tells the PTZ pad
    // whether it has PTZ; nothing without a window or such a camera.
    void LocateCamera(const std::string& name);

    // Inserts the groups below group under parent, each group's sub-groups before its cameras.
    int AddGroups(QTreeWidgetItem* parent, const tagMingSoftResGroup& group);
    // An item last under parent with the image; the parent is closed.
    QTreeWidgetItem* InsertChildItem(QTreeWidgetItem* parent, const QString& text, quint32 data, int image);
    // The picture of a camera by its PTZ and on-line flags.
    static int CameraImage(const tagPlatformCamera& camera);

    // A double click on a camera puts it on the selected decoder window, where the operator
    // may act.
    void OnLButtonDblClk(const QPoint& point) override;

protected:
    void OnItemClicked(QTreeWidgetItem* item) override;
    void DropSelected(const QPoint& global) override;
};
