/*
 * Brings cameras of outside platforms and of the upper platform to wall windows, by selection or
 * by drop point, and can add a camera to the polling list instead. Each drop first passes
 * WindowUnder, directly or through DecoderTargetUnder, then stores the drop point in the view,
 * calls the view's operation for that platform and redraws. The selection methods skip the point
 * and let the view name the target. Some operations are followed by a separate bind that records
 * the camera at the window, and it comes after the sending.
 */
#include "wall/commands/OutsideCameraDrop.h"

#include "cameras/MingSoftPlatform.h"
#include "cameras/WindowRegistry.h"
#include "platform/CodePage.h"
#include "wall/commands/WallCommandContext.h"
#include "wall/view/ExampleView.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsDecoderKind(int kind)
{
    return kind == 11 || kind == 14;
}

// This one test also gates the upper platform's cameras and the outside groups, not just the
// MEbell ones.
bool OpensMebellCameras(int processorType)
{
    return processorType == 2 || processorType == 4;
}

// The length is bounded by the array, so a code that fills szCode to its last byte without a
// terminator is still read whole and no further.
std::string CodeOf(const tgaViewCamera& camera)
{
    return std::string(camera.szCode, strnlen(camera.szCode, sizeof(camera.szCode)));
}

}  // namespace

// The checks run from the widest to the narrowest, and the first that fails gives the reason.
// Dropped here only means that the caller may go on; nothing has been sent yet.
DropOutcome COutsideCameraDrop::DecoderTargetUnder(const QPoint& global, bool bNeedsCard) const
{
    if (!m_view.IsOnViewport(global))
        return DropOutcome::OffTheWall;
    if (!OpensMebellCameras(m_view.Context().ProcessorType()))
        return DropOutcome::OtherProcessorType;
    return WindowUnder(global, bNeedsCard);
}

DropOutcome COutsideCameraDrop::WindowUnder(const QPoint& global, bool bNeedsCard) const
{
    const int panel = m_view.Context().CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return DropOutcome::NoScreen;
    const CPoint pt = m_view.ViewPointFromGlobal(global);
    const auto& windows = m_view.m_wall.windows[panel];
    const auto hit = std::find_if(windows.begin(), windows.end(), [&](const tagWallWindow& w) {
        // With bNeedsCard a window whose nSource is below 1 is passed over and the search goes on,
        // so a later window in the list that also contains the point can still be the target.
        return w.rcWindow.PtInRect(pt) && (!bNeedsCard || w.nSource >= 1);
    });
    if (hit == windows.end())
        return DropOutcome::NoWindow;
    return m_view.CanOperateOnWindow(*hit, panel) ? DropOutcome::Dropped : DropOutcome::ViewOnly;
}

int COutsideCameraDrop::PutMebellCameraOnSelectedWindows(int cameraId)
{
    const int panel = m_view.Context().CurrentPanel();
    if (!OpensMebellCameras(m_view.Context().ProcessorType()) || !CWallPanels::IsPanel(panel))
        return 0;
    const auto& windows = m_view.m_wall.windows[panel];
    // Only selected windows of a decoder kind count: of three selected windows with kinds 11, 14
    // and 3, the result is 2.
    const auto targets = std::count_if(windows.begin(), windows.end(),
                                       [](const tagWallWindow& w) { return w.bSelected && IsDecoderKind(w.nKind); });
    tgaViewCamera camera;
    // The count is tested first, so the registry is not searched when there is no window to send
    // to.
    if (targets == 0 || !CWindowRegistry::GetInstance()->FindMebellCameraById(cameraId, &camera))
        return 0;
    // The view sends to the first selected window and asks the operator's right there itself.
    for (int i = 0; i < targets; ++i) {
        m_view.DropMebellCamera(camera, 1);
        m_view.InvalidateView();
    }
    return static_cast<int>(targets);
}

DropOutcome COutsideCameraDrop::DropMebellCameraAt(int cameraId, const QPoint& global)
{
    // No card is required here, so a window that shows no input yet is a valid target.
    if (const DropOutcome target = DecoderTargetUnder(global, false); target != DropOutcome::Dropped)
        return target;
    CWindowRegistry* registry = CWindowRegistry::GetInstance();
    tgaViewCamera camera;
    if (!registry->FindMebellCameraById(cameraId, &camera))
        return DropOutcome::NoCamera;
    // The card is found through the camera's code and must be a slot in source list 0. If the
    // registry gives card 7 and no record there has slot 7, the drop ends as NoInput before the
    // view is changed.
    const int card = registry->AebellCardOf(CodeOf(camera));
    const std::vector<tagSourceRecord> sources = m_view.CommandContext().SourceList(0);
    if (std::none_of(sources.begin(), sources.end(), [card](const tagSourceRecord& r) { return r.nSlotId == card; }))
        return DropOutcome::NoInput;
    m_view.m_ptDrop = m_view.ViewPointFromGlobal(global);
    const int opened = m_view.DropMebellCamera(camera, 0);
    // The camera is recorded at the window only if the view reports a non-zero result. The outcome
    // is Dropped in both cases, as it tells that the camera was handed over.
    if (opened)
        m_view.BindMebellCameraToWindow(camera, 0);
    m_view.InvalidateView();
    return DropOutcome::Dropped;
}

int COutsideCameraDrop::PutMingSoftCameraOnSelectedWindow(int group, int camera)
{
    tagWINCONTEXT context;
    int kind = 0, picture = 0;
    // The view supplies the whole target: context.nInput is the card the stream line goes to, and
    // the window number with its group finds the record whose right is asked.
    if (!m_view.GetMixMatrixDropTarget(&context, &kind, &picture))
        return 0;
    // The target's own panel (panel 0 for the mixed matrix) decides the operator's right.
    const tagWallWindow* target = m_view.m_wall.FindWindow(context.nWindowId, context.nGroup);
    if (!target || !m_view.CanOperateOnWindow(*target, context.nGroup))
        return 0;
    CMingSoftPlatform* platform = CMingSoftPlatform::GetInstance();
    tagPlatformCamera found;
    if (!platform->FindCamera(group, camera, &found, nullptr, nullptr))
        return 0;
    // A line the card refused leaves the window's record as it was.
    if (!platform->BuildStreamLine(context.nInput, 0, platform::FromAnsi(found.strText3), found.nNumber,
                                   platform::FromAnsi(found.strName)))
        return 0;
    m_view.BindMingSoftCameraToSelectedWindow(group, camera);
    m_view.InvalidateView();
    return 1;
}

DropOutcome COutsideCameraDrop::DropMingSoftCameraAt(int group, int camera, const QPoint& global)
{
    // DecoderTargetUnder is not used here because this path has no limit to processor types 2 and
    // 4; the viewport test it would have made is therefore done directly.
    if (!m_view.IsOnViewport(global))
        return DropOutcome::OffTheWall;
    const CPoint pt = m_view.ViewPointFromGlobal(global);
    tagWINCONTEXT context;
    int kind = 0;
    if (!m_view.GetWindowAtPoint(pt, &context, &kind))
        return DropOutcome::NoWindow;
    // The view has already found a window at the point, but the target must also show a card and
    // be open to this operator. That is settled before the platform is searched.
    if (const DropOutcome target = WindowUnder(global, true); target != DropOutcome::Dropped)
        return target;
    tagPlatformCamera found;
    int groupId = 0;
    if (!CMingSoftPlatform::GetInstance()->FindCamera(group, camera, &found, nullptr, &groupId))
        return DropOutcome::NoCamera;
    m_view.m_ptDrop = pt;
    // The drop gets the group id that FindCamera filled in, not the group number passed by the
    // caller.
    m_view.DropMingSoftCamera(groupId, platform::FromAnsi(found.strText3), found, 0);
    m_view.InvalidateView();
    return DropOutcome::Dropped;
}

int COutsideCameraDrop::PutUpperCameraOnSelectedWindow(int number)
{
    const int panel = m_view.Context().CurrentPanel();
    if (!OpensMebellCameras(m_view.Context().ProcessorType()) || !CWallPanels::IsPanel(panel))
        return 0;
    const auto& windows = m_view.m_wall.windows[panel];
    // The first selected window in list order decides which branch is taken, whatever its kind;
    // further selected windows are not looked at.
    const auto target = std::find_if(windows.begin(), windows.end(), [](const tagWallWindow& w) { return w.bSelected; });
    if (target == windows.end())
        return 0;
    // The switch and the bind ask the operator's right at the window themselves.
    int switched = 0;
    if (IsDecoderKind(target->nKind)) {
        switched = m_view.SwitchDecoderCardToCamera(number, 1);
        m_view.BindCameraToDecoderWindow(0, number, 1);
    } else {
        switched = m_view.SwitchDecoderCardToCamera(number, 1);
        // For a window of another kind the bind depends on the switch: a result of -1, for
        // instance, leaves the window's record alone and makes the method return 0.
        if (switched == 0 || switched == 1)
            m_view.BindCameraToDecoderWindow(0, number, 0);
    }
    m_view.InvalidateView();
    return switched >= 0 ? 1 : 0;
}

DropOutcome COutsideCameraDrop::DropUpperCameraAt(int number, const QPoint& global)
{
    if (const DropOutcome target = DecoderTargetUnder(global, true); target != DropOutcome::Dropped)
        return target;
    // The point is stored before the switch, since the switch and the bind receive only the
    // camera's number and a flag.
    m_view.m_ptDrop = m_view.ViewPointFromGlobal(global);
    const int switched = m_view.SwitchDecoderCardToCamera(number, 0);
    // Zero counts as success: 0 binds the camera and gives Dropped, while -1 skips the bind and
    // gives NotSwitched.
    if (switched >= 0)
        m_view.BindCameraToDecoderWindow(0, number, 0);
    m_view.InvalidateView();
    return switched >= 0 ? DropOutcome::Dropped : DropOutcome::NotSwitched;
}

int COutsideCameraDrop::PutGroupCameraOnSelectedWindow(const tagOutsideCameraGroup& group,
                                                       const tagOutsideCamera& camera)
{
    tagWINCONTEXT context;
    int kind = 0;
    // The tests run in this order because kind has a meaning only after the view has found a
    // selected window. A window of another kind ends with 0 and nothing sent.
    if (!OpensMebellCameras(m_view.Context().ProcessorType()) || !m_view.GetSelectedWindowContext(&context, &kind) ||
        !IsDecoderKind(kind))
        return 0;
    m_view.DropIpCameraOnDecoderCard(group, camera, 1);
    m_view.BindCameraToDecoderWindow(group.nId, camera.nId, 1);
    m_view.InvalidateView();
    return 1;
}

DropOutcome COutsideCameraDrop::DropGroupCameraAt(const tagOutsideCameraGroup& group,
                                                  const tagOutsideCamera& camera, const QPoint& global)
{
    if (const DropOutcome target = DecoderTargetUnder(global, true); target != DropOutcome::Dropped)
        return target;
    // As with the other drops, the point must be in the view before the card is addressed, because
    // the calls below do not carry it.
    m_view.m_ptDrop = m_view.ViewPointFromGlobal(global);
    m_view.DropIpCameraOnDecoderCard(group, camera, 0);
    m_view.BindCameraToDecoderWindow(group.nId, camera.nId, 0);
    m_view.InvalidateView();
    // Dropped says that the camera was handed to the view and recorded, not that the card
    // confirmed it.
    return DropOutcome::Dropped;
}

int COutsideCameraDrop::AddCameraToPollingList(int cameraId, const QString& name, bool bNeedsSelectedWindow)
{
    CCameraSceneLoopDlg& list = m_view.m_dlgCameraSceneLoop;
    // Whether the window exists is asked before whether it is visible, and either failing leaves
    // the list untouched.
    if (!list.IsCreated() || !list.isVisible())
        return 0;
    tagWINCONTEXT context;
    int kind = 0;
    // The context and kind only satisfy the call and are not read afterwards. Without the flag the
    // selection is not asked at all, so a camera can join the list with no window selected.
    if (bNeedsSelectedWindow && !m_view.GetSelectedWindowContext(&context, &kind))
        return 0;
    list.AddCameraRow(cameraId, name);
    return 1;
}
