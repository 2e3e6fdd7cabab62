/*
 * Puts a camera of the local platform on the wall, either at the point where it was let go or on
 * the selected decoder window. A drop asks the view what lies under the point and then takes one
 * of three ways: open a window, feed the decoder card behind the window, or switch the window to a
 * card that already carries the camera. The double-click way has its target named by the view and
 * sends to one card slot. In both, the view's own record changes only through the view's
 * operations.
 */
#include "wall/commands/LocalCameraDrop.h"

#include "wall/commands/WallCommandContext.h"
#include "wall/view/ExampleView.h"

#include <algorithm>

namespace {

constexpr int kPlainDecoderKind = 11;
constexpr int kCameraDecoderKind = 14;

bool IsDecoderKind(int kind)
{
    return kind == kPlainDecoderKind || kind == kCameraDecoderKind;
}

}  // namespace

// The search stops at the first match, so an input held by lists 1 and 3 gets its type from list
// 1. A result of 0 can also come from a record whose card type is 0.
int SlotCardType(const IWallCommandContext& commands, int input)
{
    for (int list = 0; list < 4; ++list) {
        for (const tagSourceRecord& r : commands.SourceList(list)) {
            if (r.nSlotId == input)
                return r.nCardType;
        }
    }
    return 0;
}

DropOutcome CLocalCameraDrop::DropCameraAt(int cameraId, const CPoint& ptScreen)
{
    const int panel = m_view.Context().CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return DropOutcome::NoScreen;
    const CPoint pt = m_view.ViewPointFromGlobal(QPoint(ptScreen.x, ptScreen.y));
    IWallCommandContext& commands = m_view.CommandContext();
    CLocalPlatform& platform = commands.LocalPlatform();
    tagCameraInfo camera;
    tagWINCONTEXT context;
    int kind = 0;
    if (!m_view.GetWindowAtPoint(pt, &context, &kind)) {
        // An empty place: the camera's window opens on the screen there, which tells what the
        // decoder card or the processor did not do.
        int row = 0, col = 0, screen = 0;
        if (!m_view.HitTestScreen(pt.x, pt.y, row, col, screen))
            return DropOutcome::NoScreen;
        if (!m_view.CanOperateAt(pt.x, pt.y))
            return DropOutcome::ViewOnly;
        // The record is read only to learn that the camera exists; the opening below works from
        // the id and takes the unconverted screen point, not pt.
        if (!platform.GetCamera(0, cameraId, camera))
            return DropOutcome::NoCamera;
        m_view.OpenLocalCameraOnScreen(cameraId, ptScreen);
        return DropOutcome::Dropped;
    }
    const auto& windows = m_view.m_wall.windows[panel];
    // The first window in list order containing the point is the one whose right is asked. A point
    // without such a record ends as ViewOnly too.
    const auto hit = std::find_if(windows.begin(), windows.end(), [&](const tagWallWindow& w) { return w.rcWindow.PtInRect(pt); });
    if (hit == windows.end() || !m_view.CanOperateOnWindow(*hit, panel))
        return DropOutcome::ViewOnly;
    DropOutcome outcome = DropOutcome::Dropped;
    if (IsDecoderKind(kind)) {
        if (!platform.GetCamera(0, cameraId, camera))
            return DropOutcome::NoCamera;
        // The drop calls below are not given the point, so it has to be stored in the view, in
        // view coordinates, before them.
        m_view.m_ptDrop = pt;
        if (m_view.Context().ProcessorType() == 5)
            m_view.DropLocalPlatformCameraMix(kind, camera, 0);
        else
            m_view.DropLocalPlatformCamera(kind, camera, 0);
    } else {
        // The window takes the decoder card that already shows the camera, whole.
        int card = 0, channel = 0;
        if (!platform.FindChannelOfCamera(cameraId, &card, &channel)) {
            outcome = DropOutcome::CameraOnNoCard;
        } else {
            tagSIGNAL_INNER_DEPA change;
            change.nWindowId = context.nWindowId;
            change.nInput = card;
            if (commands.Device().ChangeWindowSignalSource(change)) {
                // The context takes the new card only once the device has accepted the switch, so
                // a refusal leaves the view's window on its former input.
                context.nInput = card;
                m_view.SetWindowDecoderInput(context, kCameraDecoderKind);
            } else {
                outcome = DropOutcome::NotSwitched;
            }
        }
    }
    m_view.InvalidateView();
    return outcome;
}

int CLocalCameraDrop::PutCameraOnSelectedWindow(int cameraKey)
{
    tagWINCONTEXT context;
    int kind = 0, picture = 0;
    if (!m_view.GetMixMatrixDropTarget(&context, &kind, &picture))
        return 0;
    // The target's own panel (panel 0 for the mixed matrix) decides the operator's right.
    const int panel = context.nGroup;
    const tagWallWindow* target = m_view.m_wall.FindWindow(context.nWindowId, panel);
    if (!target || !m_view.CanOperateOnWindow(*target, panel))
        return 0;
    IWallCommandContext& commands = m_view.CommandContext();
    // The key packs both numbers: 0x00020005 gives group 2 and camera 5. A camera id above 65535
    // would spill into the group.
    const int group = cameraKey >> 16;
    const int id = cameraKey & 0xFFFF;
    tagCameraInfo camera;
    if (!commands.LocalPlatform().GetCamera(group, id, camera))
        return 0;
    // On processor type 5 the camera goes to picture 0, whichever picture the view reported.
    if (m_view.Context().ProcessorType() == 5)
        picture = 0;
    // The card is asked before the view assigns the camera, so a refused camera is never recorded
    // at the window.
    if (!commands.SetDecoderSlotCamera(context.nInput, kind, picture, camera))
        return 0;
    m_view.AssignCameraToSelectedDecoderWindow(group, id);
    m_view.InvalidateView();
    return 1;
}
