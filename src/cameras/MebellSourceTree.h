#pragma once
// The tree of the MEbell platform's addresses and cameras (outside-platform kind 3), built from
// the lists of CWindowRegistry: the top address ("ROOT" parent), the addresses nested below it
// by their dotted paths, and each camera under the address its path names.
//
// Item data: an address nId + 0x80000000 (bit 31: a group); a camera nId + 0xF000, with the
// camera's id kept whole beside it. Images: 0 address, 1 bullet camera, 5 dome camera.

#include "cameras/OutsideCameraTree.h"

#include <string>

class CMebellSourceTree : public COutsideCameraTree {
    Q_OBJECT
public:
    static constexpr uint kTreeId = 33302;
    static constexpr quint32 kCameraBase = 0xF000;
    // Addresses deeper than this are never shown.
    static constexpr int kMaxDepth = 20;

    CMebellSourceTree();

    // Rebuilds the tree from the registry's lists and returns 1; 0 while the tree has no window.
    int BuildTree();
    // Selects and blinks the item of the MEbell camera with that code (the first of its name)
    // and tells the PTZ pad whether it is a dome camera; nothing without a window or such a
    // camera.
    void LocateCamera(const std::string& code);

    // A double click on a camera puts it on the selected decoder windows (processor types 2
    // and 4, and only where the operator may act).
    void OnLButtonDblClk(const QPoint& point) override;

    // Whether a kind text (ANSI code page) names a dome camera.
    static bool IsDome(const char* kind);

protected:
    void OnItemClicked(QTreeWidgetItem* item) override;
    void DropSelected(const QPoint& global) override;

private:
    // The item the dotted path leads to from the first top-level item, or null: strict reads
    // the fields of an address's parent path (each a dot follows), otherwise a camera's.
    QTreeWidgetItem* FindPathItem(const QString& path, bool strict) const;
};
