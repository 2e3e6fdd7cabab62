#include "wall/commands/LocalCameraDrop.h"

#include "app/Language.h"
#include "app/Prompt.h"
#include "wall/view/ExampleView.h"
#include "wall/view/MixOutput.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPlainDecoderKind = 11;
constexpr int kCameraDecoderKind = 14;
constexpr uint kUnmappedCameraText = 1211;  // "该摄像机没有 映射到 解码卡"

bool IsDecoderKind(int kind)
{
    return kind == kPlainDecoderKind || kind == kCameraDecoderKind;
}

void FillContext(const tagWallWindow& w, int panel, tagWINCONTEXT* out)
{
    out->nInput = w.nSource;
    out->nGroup = panel;
    out->nWindowId = w.nPos;
    out->nSrcX = w.rcSourceCut[0];
    out->nSrcWidth = w.rcSourceCut[1];
    out->nSrcY = w.rcSourceCut[2];
    out->nSrcHeight = w.rcSourceCut[3];
    out->nLeft = w.unitSpan[0];
    out->nTop = w.unitSpan[1];
    out->nRight = w.unitSpan[2];
    out->nBottom = w.unitSpan[3];
}

// The picture of an n-picture window under the drop point: a grid of a x a cells for 9 and 4
// pictures (cells one pixel larger, so their edges overlap), top and bottom halves for 2.
int PictureUnderPoint(const CRect& rc, int n, const CPoint& pt)
{
    const int w = rc.Width();
    const int h = rc.Height();
    if (n == 9 || n == 4 || n == 1) {
        const int a = static_cast<int>(std::lround(std::sqrt(n)));
        for (int r = 0; r < a; ++r) {
            for (int c = 0; c < a; ++c) {
                const int x = rc.left + (c * w) / a;
                const int y = rc.top + (r * h) / a;
                if (CRect(x, y, x + w / a + 1, y + h / a + 1).PtInRect(pt))
                    return r * a + c;
            }
        }
        return 0;
    }
    if (n == 2) {
        if (CRect(rc.left, rc.top, rc.right, rc.top + h / 2).PtInRect(pt))
            return 0;
        if (CRect(rc.left, rc.top + h / 2 + 1, rc.right, rc.bottom).PtInRect(pt))
            return 1;
    }
    return 0;
}

}  // namespace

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

int CLocalCameraDrop::GetWindowUnderCursor(tagWINCONTEXT* out, int* kind, const CPoint& pt) const
{
    const int panel = m_view.Context().CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return 0;
    for (const tagWallWindow& w : m_view.m_wall.windows[panel]) {
        if (w.rcWindow.PtInRect(pt)) {
            FillContext(w, panel, out);
            *kind = w.nKind;
            return 1;
        }
    }
    return 0;
}

int CLocalCameraDrop::MixDecoderInput(const tagWallWindow& w, int* kind)
{
    tagMixOutput record;
    if (!m_view.PaintContext().FindOutputRecord2(w.nSignalId, record))
        return 0;
    const int type = SlotCardType(m_view.CommandContext(), record.nPhysical);
    if (!IsDecoderKind(type))
        return 0;
    if (kind)
        *kind = type;
    return record.nPhysical;
}

const tagWallWindow* CLocalCameraDrop::MixMatrixDropWindow(int* panelOut)
{
    const bool mix = m_view.Context().ProcessorType() == 5;
    const int panel = mix ? 0 : m_view.Context().CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return nullptr;
    *panelOut = panel;
    for (const tagWallWindow& w : m_view.m_wall.windows[panel]) {
        if (!w.bSelected)
            continue;
        if (mix ? MixDecoderInput(w, nullptr) > 0 : IsDecoderKind(w.nKind))
            return &w;
    }
    return nullptr;
}

int CLocalCameraDrop::GetMixMatrixDropTarget(tagWINCONTEXT* out, int* kind, int* picture)
{
    int panel = 0;
    const tagWallWindow* w = MixMatrixDropWindow(&panel);
    if (!w)
        return 0;
    FillContext(*w, panel, out);
    *kind = w->nKind;
    if (m_view.Context().ProcessorType() == 5)
        out->nInput = MixDecoderInput(*w, kind);
    *picture = 0;
    m_view.FindCameraCellOfWindow(*w, picture);
    return 1;
}

void CLocalCameraDrop::CaptureDropPoint(const CPoint& pt)
{
    m_ptDrop = pt;
}

int CLocalCameraDrop::DropLocalPlatformCamera(int kind, const tagCameraInfo& camera, int useSelection)
{
    return DropLocalCamera(kind, camera, useSelection, false);
}

int CLocalCameraDrop::DropLocalPlatformCameraMix(int kind, const tagCameraInfo& camera, int useSelection)
{
    return DropLocalCamera(kind, camera, useSelection, true);
}

int CLocalCameraDrop::DropLocalCamera(int kind, const tagCameraInfo& camera, int useSelection, bool mix)
{
    const int panel = m_view.Context().CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return 0;
    IWallCommandContext& commands = m_view.CommandContext();
    CLocalPlatform& platform = commands.LocalPlatform();
    for (tagWallWindow& w : m_view.m_wall.windows[panel]) {
        if (useSelection ? !w.bSelected : !w.rcWindow.PtInRect(m_ptDrop))
            continue;
        const int input = mix ? MixDecoderInput(w, nullptr) : w.nSource;
        if (input < 1 || !m_view.CanOperateOnWindow(w, panel))
            continue;
        tagIpDecoderCard card;
        if (!platform.GetCardRecord(input, &card)) {
            // Not a decoder card: only where the camera already plays is told.
            int mapped = 0, channel = 0;
            if (!platform.FindChannelOfCamera(camera.nCameraId, &mapped, &channel)) {
                ShowPrompt(LoadResourceString(kUnmappedCameraText), PromptKind::Notice);
                return -1;
            }
            return m_view.PaintContext().SourceSplitCount(mapped);
        }
        const int n = m_view.PaintContext().SourceSplitCount(mix ? w.nSource : input);
        int picture = 0;
        if (mix || !m_view.FindCameraCellOfWindow(w, &picture))
            picture = useSelection ? 0 : PictureUnderPoint(w.rcWindow, n, m_ptDrop);
        if (!commands.SetDecoderSlotCamera(input, kind, picture, camera))
            return 0;
        const std::wstring& url = !mix && n != 1 && camera.strSubUrl.size() >= 2 ? camera.strSubUrl : camera.strUrl;
        platform.SetChannelUrlText(input, picture, QString::fromStdWString(url));
        w.nCellCamera[picture] = camera.nCameraId;
        w.nKind = kind;
        w.nSource = mix ? 0 : input;
        w.nCameraParam = 0;
        w.nCameraId = 0;
        for (auto& list : m_view.m_wall.windows) {
            for (tagWallWindow& other : list) {
                if (IsDecoderKind(other.nKind) && other.nSource == input) {
                    other.nCellCamera[picture] = camera.nCameraId;
                    other.nCameraId = camera.nCameraId;
                    other.nCameraParam = 0;
                }
            }
        }
        platform.SetChannelCamera(input, picture, camera.nCameraId);
        m_view.InvalidateView();
        return 0;
    }
    return 0;
}

int CLocalCameraDrop::SetWindowDecoderInput(tagWINCONTEXT context, int kind)
{
    if (!CWallPanels::IsPanel(context.nGroup))
        return 0;
    for (tagWallWindow& w : m_view.m_wall.windows[context.nGroup]) {
        if (w.nPos == context.nWindowId) {
            w.nKind = kind;
            w.nSource = context.nInput;
            return 1;
        }
    }
    return 0;
}

int CLocalCameraDrop::OpenLocalCameraOnScreen(int cameraId, const CPoint& pt)
{
    const int panel = m_view.Context().CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return 0;
    IWallCommandContext& commands = m_view.CommandContext();
    CLocalPlatform& platform = commands.LocalPlatform();
    tagCameraInfo camera;
    int card = 0, channel = 0;
    const bool shown = platform.FindChannelOfCamera(cameraId, &card, &channel) && card > 0;
    if (!shown) {
        card = 0;
        for (const tagSourceRecord& r : commands.SourceList(commands.SourceListIndex())) {
            if (IsDecoderKind(r.nCardType)) {
                card = r.nSlotId;
                break;
            }
        }
    }
    if (card <= 0 || !platform.GetCamera(0, cameraId, camera))
        return 0;
    int row = 0, col = 0, screen = 0;
    if (!m_view.HitTestScreen(pt.x, pt.y, row, col, screen) || !m_view.CanOperateAt(pt.x, pt.y))
        return 0;
    if (!platform.FindChannelByUrl(QString::fromStdWString(camera.strUrl), &card, &channel)) {
        const std::vector<tagDecoderChannelRef> inUse = m_view.CollectDecoderWindows(panel);
        if (!platform.FindUnusedChannel(0, inUse, &card, &channel)) {
            const QString question =
                commands.LanguageIndex() == 0
                    ? QString::fromUtf8("IP 解码卡输入通道已经全部开窗，该操作影响其他窗口的输入源。 是否继续 ??")
                    : QStringLiteral("The operation effect the signal of the other window, are you go on ?");
            if (card <= 0 || !ShowPrompt(question, PromptKind::Confirm))
                return 0;
        }
    }
    int cut[4] = {};
    platform.GetChannelRect(card, channel, cameraId, cut);
    const tagPanelGrid& grid = m_view.m_wall.geometry[panel].gridScreens;
    tagWallWindow item;
    item.rcWindow = CRect(grid.vecVert[col - 1].x1, grid.vecHorz[row - 1].y1, grid.vecVert[col].x1, grid.vecHorz[row].y1);
    item.nPos = -1;
    item.nSource = card;
    item.nCutMode = -1;  // the window shows the channel's picture, its own cut
    item.nKind = kCameraDecoderKind;
    std::copy(std::begin(cut), std::end(cut), std::begin(item.rcSourceCut));
    item.nGroup = panel;
    m_view.SendWindowToDevice(item, 1, 0, 0, 0);
    if (!shown)
        commands.SetDecoderSlotCamera(card, kCameraDecoderKind, channel, camera);
    m_view.RestoreIpCardStreams(&item, nullptr);
    return 0;
}

int CLocalCameraDrop::DropCameraAt(int cameraId, const CPoint& pt)
{
    const int panel = m_view.Context().CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return 0;
    tagWINCONTEXT context;
    int kind = 0;
    if (!GetWindowUnderCursor(&context, &kind, pt)) {
        OpenLocalCameraOnScreen(cameraId, pt);
        return 0;
    }
    const auto& windows = m_view.m_wall.windows[panel];
    const auto hit = std::find_if(windows.begin(), windows.end(), [&](const tagWallWindow& w) { return w.rcWindow.PtInRect(pt); });
    if (!m_view.CanOperateOnWindow(*hit, panel))
        return 0;
    IWallCommandContext& commands = m_view.CommandContext();
    CLocalPlatform& platform = commands.LocalPlatform();
    if (IsDecoderKind(kind)) {
        tagCameraInfo camera;
        if (platform.GetCamera(0, cameraId, camera)) {
            CaptureDropPoint(pt);
            if (m_view.Context().ProcessorType() == 5)
                DropLocalPlatformCameraMix(kind, camera, 0);
            else
                DropLocalPlatformCamera(kind, camera, 0);
        }
    } else {
        // The window takes the decoder card that already shows the camera, whole.
        int card = 0, channel = 0;
        if (platform.FindChannelOfCamera(cameraId, &card, &channel)) {
            tagSIGNAL_INNER_DEPA change;
            change.nWindowId = context.nWindowId;
            change.nInput = card;
            if (commands.Device().ChangeWindowSignalSource(change)) {
                context.nInput = card;
                SetWindowDecoderInput(context, kCameraDecoderKind);
            }
        }
    }
    m_view.InvalidateView();
    return 1;
}

int CLocalCameraDrop::PutCameraOnSelectedWindow(int cameraKey)
{
    int panel = 0;
    const tagWallWindow* target = MixMatrixDropWindow(&panel);
    if (!target || !m_view.CanOperateOnWindow(*target, panel))
        return 0;
    tagWINCONTEXT context;
    int kind = 0, picture = 0;
    if (!GetMixMatrixDropTarget(&context, &kind, &picture))
        return 0;
    IWallCommandContext& commands = m_view.CommandContext();
    const int group = cameraKey >> 16;
    const int id = cameraKey & 0xFFFF;
    tagCameraInfo camera;
    if (!commands.LocalPlatform().GetCamera(group, id, camera))
        return 0;
    if (m_view.Context().ProcessorType() == 5)
        picture = 0;
    if (!commands.SetDecoderSlotCamera(context.nInput, kind, picture, camera))
        return 0;
    m_view.AssignCameraToSelectedDecoderWindow(group, id);
    m_view.InvalidateView();
    return 1;
}
