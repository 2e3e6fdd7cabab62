// Cameras put on IP decoder card windows from the camera trees: the target window and the picture
// under the drop, the card given the camera's stream (processor library, or the network SDK in
// upper-platform mode), and which camera each picture shows recorded in the windows and the
// channel map.
//
// Stream lines may carry a platform password (MingSoft) or a URL's user part: they are never
// shown or logged; texts that are shown mask a URL's user part.

#include "app/CameraTreeIndex.h"
#include "app/Log.h"
#include "app/Prompt.h"
#include "app/UrlText.h"
#include "cameras/MingSoftPlatform.h"
#include "platform/CodePage.h"
#include "wall/commands/DecoderPictures.h"
#include "wall/commands/DeviceCalls.h"
#include "wall/commands/LocalCameraDrop.h"
#include "wall/view/ExampleView.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

namespace {

constexpr int kPlainDecoderKind = 11;
constexpr int kDecoderCardType = 14;
constexpr int kCells = static_cast<int>(std::size(tagWallWindow{}.nCellCamera));

const char kUnmappedCamera[] = QT_TRANSLATE_NOOP("CExampleView", "该摄像机没有 映射到 解码卡");

// The input of the first channel the map shows the camera on (key order); 0 when none.
int MappedInputOfCamera(const std::map<int, int>& map, int cameraId)
{
    for (const auto& [key, camera] : map) {
        if (camera == cameraId)
            return key >> 16;
    }
    return 0;
}

// The upper platform's stream resource of a numbered camera; false when the number has no name
// or the name no leaf.
bool CameraResource(int cameraId, std::string* resource)
{
    CCameraTreeIndex* index = CCameraTreeIndex::GetInstance();
    std::string name;
    tagCameraNodeInfo leaf;
    if (!index->GetNameById(cameraId, &name) || !index->FindLeafByName(name, &leaf))
        return false;
    *resource = leaf.strKey;
    return true;
}

void ShowSwitchFailure(const char* head, int picture, const std::string& resource, int result)
{
    const QString text = QString::fromUtf8(head) +
                         CExampleView::tr("切换摄像头[url_id = %1]\n%2\n失败,\n错误代码 %3 ,")
                             .arg(picture)
                             .arg(MaskUrlUserInfo(platform::FromAnsi(resource)))
                             .arg(result);
    ShowPrompt(text);
}

void RecordCamera(tagWallWindow& w, int picture, int camera, int group)
{
    if (picture >= 0 && picture < kCells)
        w.nCellCamera[picture] = camera;
    w.nCameraParam = group;
    w.nCameraId = camera;
}

// A picture the upper platform switched: the window becomes a plain decoder window (kind 11).
void RecordSwitchedCamera(tagWallWindow& w, int picture, int camera)
{
    RecordCamera(w, picture, camera, 0);
    w.nKind = kPlainDecoderKind;
}

}  // namespace

void CExampleView::CaptureDropPoint()
{
    m_ptDrop = CursorViewPoint();
}

int CExampleView::DropIpCameraOnDecoderCard(const tagOutsideCameraGroup& group, const tagOutsideCamera& camera,
                                            int useSelection)
{
    const CPoint pt = CursorViewPoint();
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return 0;
    IWallCommandContext& commands = CommandContext();
    std::vector<tagWallWindow>& windows = m_wall.windows[panel];
    const auto target = std::find_if(windows.begin(), windows.end(), [&](const tagWallWindow& w) {
        return (useSelection ? w.bSelected != 0 : w.rcWindow.PtInRect(pt)) && w.nSource >= 1;
    });
    if (target == windows.end() || !CanOperateOnWindow(*target, panel))
        return 0;

    int slot = target->nSource;
    if (SlotCardType(commands, slot) != kDecoderCardType) {
        // The window shows no decoder card yet: it moves to the card the camera is mapped to.
        const int input = MappedInputOfCamera(CCameraTreeIndex::GetInstance()->CopyChannelMap(0), camera.nId);
        if (input < 1) {
            ShowPrompt(tr(kUnmappedCamera));
            return 0;
        }
        tagWINCONTEXT context;
        context.nInput = input;
        context.nGroup = wallcmd::CommandGroup(m_wall, *target, panel, m_context->ProcessorType()).Index();
        context.nWindowId = target->nPos;
        context.nSrcX = target->rcSourceCut[0];
        context.nSrcWidth = target->rcSourceCut[1];
        context.nSrcY = target->rcSourceCut[2];
        context.nSrcHeight = target->rcSourceCut[3];
        context.nLeft = target->rcWall.left;
        context.nTop = target->rcWall.top;
        context.nRight = target->rcWall.right;
        context.nBottom = target->rcWall.bottom;
        // The window takes the card's input only where the processor moved it: elsewhere the
        // wall would show one input and the processor another.
        if (m_context->PanelMode(panel) == 0) {
            if (commands.Device().MoveWindowEx(context))
                target->nSource = input;
            else
                WriteLog(GetLogDir(), 0, "窗口 %d 未能移到解码卡 %d", target->nPos, input);
        }
        slot = input;
    }

    std::string line;
    switch (commands.OutsidePlatformKind()) {
    case 1:
    case 3:
        line = camera.strStream + "\ttcp";
        break;
    case 2:
        if (!CMingSoftPlatform::GetInstance()->MakeStreamLine(platform::FromAnsi(group.strName), camera.nId,
                                                              platform::FromAnsi(camera.strResource), &line)) {
            WriteLog(GetLogDir(), 0, "铭软摄像机 %d 的流描述有不能发送的字段，未发送到解码卡 %d", camera.nId, slot);
            return 0;
        }
        break;
    default:
        return 0;
    }
    tagIPSLOTCARD_URL url;
    if (line.size() >= sizeof url.szUrl) {
        WriteLog(GetLogDir(), 0, "摄像机 %d 的流描述长 %zu 字节，超过解码卡的 %zu 字节，未发送到解码卡 %d", camera.nId,
                 line.size(), sizeof url.szUrl - 1, slot);
        std::fill(line.begin(), line.end(), '\0');
        return 0;
    }
    url.nSlot = slot;
    url.nChannel = 0;
    std::memcpy(url.szUrl, line.data(), line.size());
    const int result = commands.Device().SetIPSlotCardURL(url);
    // The line may hold the platform's password.
    std::fill(line.begin(), line.end(), '\0');
    std::memset(url.szUrl, 0, sizeof url.szUrl);
    if (!result) {
        WriteLog(GetLogDir(), 0, "解码卡 %d 未接受摄像机 %d 的流描述", slot, camera.nId);
        return 0;
    }
    RecordCamera(*target, 0, camera.nId, group.nId);
    return 0;
}

int CExampleView::SwitchDecoderCardToCamera(int cameraId, int useSelection)
{
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return -1;
    IWallCommandContext& commands = CommandContext();
    std::vector<tagWallWindow>& windows = m_wall.windows[panel];
    for (size_t i = 0; i < windows.size(); ++i) {
        if (useSelection ? !windows[i].bSelected : !windows[i].rcWindow.PtInRect(m_ptDrop))
            continue;
        if (windows[i].nSource < 1)
            continue;
        if (!CanOperateOnWindow(windows[i], panel))
            return -1;
        const std::map<int, int> map = CCameraTreeIndex::GetInstance()->CopyChannelMap(commands.ClientDeviceIndex());
        const int source = windows[i].nSource;
        if (SlotCardType(commands, source) != kDecoderCardType) {
            // The window moves to the decoder card that shows the camera, and every picture of
            // that card takes the camera the map holds for it.
            const int input = MappedInputOfCamera(map, cameraId);
            if (input < 1) {
                ShowPrompt(QString::fromUtf8(kUnmappedCamera));
                return -1;
            }
            const tagWallWindow& w = windows[i];
            const int result =
                commands.Device().ModifyWindow(panel, wallcmd::SdkSource(w, input), wallcmd::SdkWindow(w, w.rcWall));
            if (result != 0) {
                ShowPrompt(tr("切换输入卡通道失败，错误代码 %1").arg(result));
                return -1;
            }
            // Moved, the window shows the card even when no picture of it gets a camera.
            windows[i].nSource = input;
            const int n = PaintContext().SourceSplitCount(input);
            for (int p = 0; p < n; ++p) {
                const auto entry = map.find((input << 16) | p);
                const int camera = entry == map.end() ? 0 : entry->second;
                std::string resource;
                if (!CameraResource(camera, &resource))
                    continue;
                const int r = commands.Device().SetCardUrl(input, p, resource);
                if (r != 0) {
                    ShowSwitchFailure("1", p, resource, r);
                    return -1;
                }
                RecordSwitchedCamera(windows[i], p, camera);
            }
            return n;
        }
        std::string resource;
        if (!CameraResource(cameraId, &resource))
            continue;
        const int n = PaintContext().SourceSplitCount(source);
        const int picture = useSelection ? 0 : QuadrantPictureAt(windows[i].rcWindow, n, m_ptDrop);
        const int r = commands.Device().SetCardUrl(source, picture, resource);
        const auto mapped = map.find(source << 16);
        const int camera = mapped == map.end() ? cameraId : mapped->second;
        // The card's audio follows the switch, whether the card took it or not.
        const int nPos = windows[i].nPos;
        RemoveCardAudio(panel, nPos);
        AddCardAudio(panel, source, resource);
        if (r != 0) {
            ShowSwitchFailure("2", picture, resource, r);
            return -1;
        }
        RecordSwitchedCamera(windows[i], picture, camera);
        return 1;
    }
    return -1;
}

void CExampleView::BindCameraToDecoderWindow(int groupId, int cameraId, int useSelection)
{
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return;
    IWallCommandContext& commands = CommandContext();
    std::vector<tagWallWindow>& windows = m_wall.windows[panel];
    const auto target = std::find_if(windows.begin(), windows.end(), [&](const tagWallWindow& w) {
        return useSelection ? w.bSelected != 0 : w.rcWindow.PtInRect(m_ptDrop);
    });
    if (target == windows.end() || !CanOperateOnWindow(*target, panel))
        return;
    const int input = target->nSource;
    int picture = 0;
    if (!useSelection) {
        const int n = PaintContext().SourceSplitCount(input);
        for (int i = 0; i < n; ++i) {
            CRect part;
            target->GetCaptionPartRect(part, n, i);
            if (part.PtInRect(m_ptDrop)) {
                picture = i;
                break;
            }
        }
    }
    if (input > 0 && target->nKind == kPlainDecoderKind) {
        if (commands.UpperPlatformMode()) {
            const std::map<int, int> map = CCameraTreeIndex::GetInstance()->CopyChannelMap(commands.ClientDeviceIndex());
            const bool inputMapped =
                std::any_of(map.begin(), map.end(), [&](const auto& entry) { return entry.first >> 16 == input; });
            std::string name;
            if (!inputMapped || !CCameraTreeIndex::GetInstance()->GetNameById(cameraId, &name))
                return;
            RecordCamera(*target, picture, cameraId, groupId);
        } else if (commands.OutsidePlatformEnabled()) {
            const std::list<tagOutsideCameraGroup>& groups = commands.OutsideCameraGroups();
            const auto group = std::find_if(groups.begin(), groups.end(),
                                            [&](const tagOutsideCameraGroup& g) { return g.nId == groupId; });
            if (group == groups.end())
                return;
            const auto camera = std::find_if(group->listCameras.begin(), group->listCameras.end(),
                                             [&](const tagOutsideCamera& c) { return c.nId == cameraId; });
            if (camera == group->listCameras.end())
                return;
            RecordCamera(*target, 0, camera->nId, groupId);
        } else {
            return;
        }
    }
    if (input <= 0)
        return;
    for (auto& list : m_wall.windows) {
        for (tagWallWindow& w : list) {
            if (w.nKind == kPlainDecoderKind && w.nSource == input)
                RecordCamera(w, picture, cameraId, groupId);
        }
    }
    commands.SetChannelCamera((input << 16) + picture, cameraId);
}

int CExampleView::GetSelectedWindowContext(tagWINCONTEXT* out, int* kind)
{
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return 0;
    for (const tagWallWindow& w : m_wall.windows[panel]) {
        if (!w.bSelected)
            continue;
        FillWindowContext(w, panel, out);
        *kind = w.nKind;
        return 1;
    }
    return 0;
}

int CExampleView::RestoreDecoderCameras(int panelOrCurrent)
{
    const int panel = panelOrCurrent < 0 ? m_context->CurrentPanel() : panelOrCurrent;
    if (CWallPanels::IsPanel(panel)) {
        // Each input once: a camera goes into every decoder window of the input at a time.
        std::set<int> inputs;
        for (const tagWallWindow& w : m_wall.windows[panel]) {
            if (w.nKind == kPlainDecoderKind || w.nKind == kDecoderCardType)
                inputs.insert(w.nSource);
        }
        for (int input : inputs)
            PutCardCameras(panel, input);
    }
    InvalidateView();
    return 1;
}
