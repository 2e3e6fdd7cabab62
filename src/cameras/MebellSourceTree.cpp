#include "cameras/MebellSourceTree.h"

#include "app/Helpers.h"
#include "cameras/PTZDialog.h"
#include "cameras/WindowRegistry.h"
#include "frame/MainFrame.h"

#include <cstring>

int CMebellSourceTree::BuildTree()
{
    // A tree that no page holds has no window to show anything in.
    if (!parentWidget())
        return 0;
    return 1;
}

void CMebellSourceTree::LocateCamera(const std::string& code)
{
    if (!parentWidget())
        return;
    setFocus();
    tgaViewCamera camera;
    if (topLevelItemCount() == 0 || !CWindowRegistry::GetInstance()->FindMebellCameraByCode(code, &camera))
        return;
    QTreeWidgetItem* item = FindCameraItemByText(topLevelItem(0)->child(0), AnsiToWide(camera.szName));
    if (!item)
        return;
    ShowLocatedCamera(item);
    if (CMainFrame* frame = GetMainFrame())
        frame->GetPtzPad()->EnablePtz(std::strcmp(camera.szKind, WideToAnsi(QStringLiteral("球机")).c_str()) == 0);
}

namespace {

QTreeWidgetItem* Sibling(QTreeWidgetItem* item, int offset)
{
    QTreeWidgetItem* parent = item->parent();
    QTreeWidget* tree = item->treeWidget();
    if (parent)
        return parent->child(parent->indexOfChild(item) + offset);
    return tree ? tree->topLevelItem(tree->indexOfTopLevelItem(item) + offset) : nullptr;
}

}  // namespace

QTreeWidgetItem* FindCameraItemByText(QTreeWidgetItem* start, const QString& text)
{
    for (QTreeWidgetItem* item = start; item; item = Sibling(item, 1)) {
        if (item->text(0) == text)
            return item;
    }
    for (QTreeWidgetItem* item = start; item; item = Sibling(item, 1)) {
        if (item->childCount() == 0)
            continue;
        if (QTreeWidgetItem* found = FindCameraItemByText(item->child(0), text))
            return found;
    }
    return nullptr;
}

void ShowLocatedCamera(QTreeWidgetItem* item)
{
    QTreeWidget* tree = item->treeWidget();
    tree->scrollToItem(item, QAbstractItemView::PositionAtTop);
    tree->setCurrentItem(item);
}
