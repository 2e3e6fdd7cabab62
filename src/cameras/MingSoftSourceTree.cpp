#include "cameras/MingSoftSourceTree.h"

#include "app/Helpers.h"
#include "cameras/MebellSourceTree.h"
#include "cameras/MingSoftPlatform.h"
#include "cameras/PTZDialog.h"
#include "frame/MainFrame.h"

void CMingSoftSourceTree::LocateCamera(const std::string& name)
{
    if (!parentWidget())
        return;
    setFocus();
    tagPlatformCamera camera;
    if (topLevelItemCount() == 0 ||
        !CMingSoftPlatform::GetInstance()->FindCameraByName(QString(), AnsiToWide2(name.c_str()), nullptr, &camera))
        return;
    QTreeWidgetItem* item = FindCameraItemByText(topLevelItem(0)->child(0), AnsiToWide2(camera.strName.c_str()));
    if (!item)
        return;
    ShowLocatedCamera(item);
    if (CMainFrame* frame = GetMainFrame())
        frame->GetPtzPad()->EnablePtz(camera.bPtz ? 1 : 0);
}
