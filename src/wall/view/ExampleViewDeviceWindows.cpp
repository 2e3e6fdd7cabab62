// The windows the main frame hands to the wall view after reading them from the processor.
#include "wall/view/ExampleView.h"

#include "app/CameraTreeIndex.h"
#include "app/TessalyApp.h"
#include "cameras/LocalPlatform.h"
#include "cameras/MingSoftPlatform.h"
#include "cameras/WindowRegistry.h"
#include "wall/view/WallFrame.h"

#include <QScrollBar>

void CExampleView::RestoreIpCardStreams(const tagWallWindow* item, IWallFrame* frame)
{
    if (!item || (item->nKind != 11 && item->nKind != 14))
        return;
    // A copy: the item may lie in the list the cameras are written into.
    const tagWallWindow w = *item;
    const int input = w.nSource;
    const auto record = [&](int picture, int camera) { SetDecoderCellCamera(w.nGroup, input, picture, 1, camera); };
    const tagPlatformLogin& login = theApp.g_PlatformLogin;

    if (login.nEnable == 1) {
        // The upper platform's camera of each picture, when its device tree still holds it.
        const IWallFrame* source = frame ? frame : DefaultFrame();
        const int pictures = source ? source->GetSourceSplitCount(input) : 1;
        const int device = theApp.GetClientDeviceIndex();
        const CCameraTreeIndex* index = CCameraTreeIndex::GetInstance();
        for (int p = 0; p < pictures; ++p) {
            int camera = 0;
            std::string name;
            tagCameraNodeInfo leaf;
            if (index->GetChannelCamera(device, input, p, &camera) && index->GetNameById(camera, &name) &&
                index->FindLeafByName(name, &leaf))
                record(p, camera);
        }
        return;
    }
    if (login.n3PartyPlatformEnable == 1) {
        if (login.n3PartyPlatformKind == 2) {
            CMingSoftPlatform* mingSoft = CMingSoftPlatform::GetInstance();
            for (const auto& [key, value] : mingSoft->mapChannelCamera) {
                tagPlatformCamera camera;
                if ((key >> 16) == input && mingSoft->FindCamera(value >> 16, value & 0xFFFF, &camera, nullptr, nullptr))
                    record(key & 0xFFFF, value);
            }
        } else if (login.n3PartyPlatformKind == 3) {
            // MEbell cameras play on the first four pictures only, whatever the card shows.
            for (int p = 0; p < 4; ++p) {
                int camera = 0;
                if (CWindowRegistry::GetInstance()->GetMebellChannelCamera(input, p, &camera))
                    record(p, camera);
            }
        }
        return;
    }
    // The local camera platform: its own record, unless the frame's window keeps its cells.
    for (int p = 0; p < 4; ++p) {
        if (m_context->ProcessorType() == 5 || !frame) {
            tagCameraInfo camera;
            if (CLocalPlatform::GetInstance()->GetChannelCamera(input, p, camera))
                record(p, camera.nCameraId);
        } else {
            record(p, w.nCellCamera[p]);
        }
    }
}

void CExampleView::ScrollToGroup(int group)
{
    if (group == -1) {
        for (int g = CWallPanels::kPanelCount - 1; g >= 0; --g)
            ScrollToGroup(g);
        return;
    }
    if (!CWallPanels::IsPanel(group))
        return;
    BuildGroupGeometry(group, 0);
    const CRect wall = m_wall.geometry[group].rcWall;
    const CPoint last = m_layout.ptLastScroll;
    SetScrollSizes({wall.Width(), wall.Height() + 100});
    if (last.x > 0)
        horizontalScrollBar()->setValue(last.x);
    if (last.y > 0)
        verticalScrollBar()->setValue(last.y);
}
