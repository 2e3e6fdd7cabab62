// Cameras of the MingSoft platform, the local camera platform and MEbell put on the wall from
// their trees: onto a picture of a decoder card window, onto a window of another input (only the
// mapping is looked up), or, for the local platform, onto an empty screen, which opens a decoder
// window on a free channel of a card. Every target is checked against the operator's rights
// first; a refusal sends and changes nothing.

#include "app/Language.h"
#include "app/Log.h"
#include "app/MixOutput.h"
#include "app/OperatorNotice.h"
#include "app/Prompt.h"
#include "cameras/MingSoftPlatform.h"
#include "cameras/WindowRegistry.h"
#include "devices/mebell/carema/MEBellCarema.h"
#include "devices/mingsoft/MingSoftRes.h"
#include "platform/CodePage.h"
#include "wall/commands/DecoderPictures.h"
#include "wall/commands/DeviceCalls.h"
#include "wall/commands/LocalCameraDrop.h"
#include "wall/view/ExampleView.h"

#include <algorithm>
#include <cwchar>

namespace {

// Kinds 11 and 14 both count as decoder windows in IsDecoderKind. A window's kind and a slot's
// card type share these two numbers, which is why MixDecoderInput can hand a card type out as a
// kind.
constexpr int kPlainDecoderKind = 11;
constexpr int kCameraDecoderKind = 14;
constexpr int kDecoderCardType = 14;
// Taken from the array itself, so ValidPicture keeps matching nCellCamera when its length changes.
constexpr int kCells = static_cast<int>(std::size(tagWallWindow{}.nCellCamera));
constexpr uint kUnmappedCameraText = 1211;  // "该摄像机没有 映射到 解码卡"

// The camera as the operator's notices name it: its name, else its number.
QString LocalCameraNoticeName(const tagCameraInfo& camera)
{
    return camera.strName.empty() ? QString::number(camera.nCameraId) : QString::fromStdWString(camera.strName);
}
constexpr uint kNoCardAddressText = 1004;   // "没有读取有效的解码卡IP，稍后重连"

bool IsDecoderKind(int kind)
{
    return kind == kPlainDecoderKind || kind == kCameraDecoderKind;
}

// Guards the indexing of nCellCamera. Picture numbers start at 0, so the first one refused is
// kCells.
bool ValidPicture(int picture)
{
    return picture >= 0 && picture < kCells;
}

// The first of the window's n picture rectangles holding the point; 0 when none does.
int CaptionPictureAt(const tagWallWindow& w, int n, const CPoint& pt)
{
    // With n of 0 or less the loop does not run and the answer is 0, the same as for a point
    // outside all the rectangles. A caller cannot tell "first picture" from "no picture hit".
    for (int i = 0; i < n; ++i) {
        CRect part;
        w.GetCaptionPartRect(part, n, i);
        if (part.PtInRect(pt))
            return i;
    }
    return 0;
}

// The picture count of the input's record in the frame's first source list; 0 when not listed.
int SlotPictureCount(IWallCommandContext& commands, int input)
{
    for (const tagSourceRecord& r : commands.SourceList(0)) {
        if (r.nSlotId == input)
            return r.nPictureCount;
    }
    return 0;
}

}  // namespace

// Narrower than IsDecoderKind: a slot of card type 11 gives 0 here, so the drops below treat it
// like any other input and only look the camera up.
int CExampleView::IsIPDecoderSlot(int slot)
{
    return SlotCardType(CommandContext(), slot) == kDecoderCardType ? 1 : 0;
}

int CExampleView::GetWindowUnderCursor(tagWINCONTEXT* out, int* kind)
{
    return GetWindowAtPoint(CursorViewPoint(), out, kind);
}

// The first window in list order that holds the point is reported. On a return of 0 neither output
// has been written, so callers must test the result before reading them.
int CExampleView::GetWindowAtPoint(const CPoint& pt, tagWINCONTEXT* out, int* kind)
{
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return 0;
    for (const tagWallWindow& w : m_wall.windows[panel]) {
        if (w.rcWindow.PtInRect(pt)) {
            FillWindowContext(w, panel, out);
            *kind = w.nKind;
            return 1;
        }
    }
    return 0;
}

// Finds the decoder input behind a window of the mixed matrix. The window's signal id leads to an
// output record, and the record's physical slot is the answer if its card type is 11 or 14. A
// return of 0 means no record or no decoder, and kind is then left as it was. Pass a null kind
// when only the slot matters.
int CExampleView::MixDecoderInput(const tagWallWindow& w, int* kind)
{
    tagMixOutput record;
    if (!PaintContext().FindOutputRecord2(w.nSignalId, record))
        return 0;
    const int type = SlotCardType(CommandContext(), record.nPhysical);
    if (!IsDecoderKind(type))
        return 0;
    if (kind)
        *kind = type;
    return record.nPhysical;
}

// The selected window a camera may be dropped on. Processor type 5 works on panel 0 whatever panel
// is current, and judges a window by its output record; the others judge it by the window's own
// kind. Selected windows that are no decoder are passed over. The pointer goes into the panel's
// list, so it must not be kept across a change of that list.
tagWallWindow* CExampleView::MixMatrixDropWindow(int* panelOut)
{
    const bool mix = m_context->ProcessorType() == 5;
    const int panel = mix ? 0 : m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return nullptr;
    *panelOut = panel;
    for (tagWallWindow& w : m_wall.windows[panel]) {
        if (!w.bSelected)
            continue;
        if (mix ? MixDecoderInput(w, nullptr) > 0 : IsDecoderKind(w.nKind))
            return &w;
    }
    return nullptr;
}

int CExampleView::GetMixMatrixDropTarget(tagWINCONTEXT* out, int* kind, int* picture)
{
    int panel = 0;
    const tagWallWindow* w = MixMatrixDropWindow(&panel);
    if (!w)
        return 0;
    FillWindowContext(*w, panel, out);
    *kind = w->nKind;
    // On processor type 5 the input and kind come from the output record and replace those of the
    // window. The window was chosen by this same lookup, so it yields a slot above 0 here too.
    if (m_context->ProcessorType() == 5)
        out->nInput = MixDecoderInput(*w, kind);
    *picture = 0;
    // The lookup's result is not tested: the 0 set just before stands for the first picture.
    FindCameraCellOfWindow(*w, picture);
    return 1;
}

// Changes the program's copy only; nothing is sent to the processor here. The context's group
// serves as the panel index, and its input becomes the window's source. A return of 0 means a bad
// panel or no window of that number.
int CExampleView::SetWindowDecoderInput(tagWINCONTEXT context, int kind)
{
    if (!CWallPanels::IsPanel(context.nGroup))
        return 0;
    for (tagWallWindow& w : m_wall.windows[context.nGroup]) {
        if (w.nPos == context.nWindowId) {
            w.nKind = kind;
            w.nSource = context.nInput;
            return 1;
        }
    }
    return 0;
}

int CExampleView::DropLocalPlatformCamera(int kind, const tagCameraInfo& camera, int useSelection)
{
    return DropLocalCamera(kind, camera, useSelection, false);
}

int CExampleView::DropLocalPlatformCameraMix(int kind, const tagCameraInfo& camera, int useSelection)
{
    return DropLocalCamera(kind, camera, useSelection, true);
}

// Works on the first matching window that has an input and that the operator may change; a match
// without either is passed over and the search goes on. Returns -1 when the camera is mapped to no
// card, and the mapped card's picture count when the target is not a card of type 14. Both a
// finished drop and a refused one give 0, so the result does not tell them apart.
int CExampleView::DropLocalCamera(int kind, const tagCameraInfo& camera, int useSelection, bool mix)
{
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return 0;
    IWallCommandContext& commands = CommandContext();
    CLocalPlatform& platform = commands.LocalPlatform();
    std::vector<tagWallWindow>& windows = m_wall.windows[panel];
    for (size_t i = 0; i < windows.size(); ++i) {
        tagWallWindow& w = windows[i];
        if (useSelection ? !w.bSelected : !w.rcWindow.PtInRect(m_ptDrop))
            continue;
        // In the mix the window's source is not the card, so the card is found through the output
        // record.
        const int input = mix ? MixDecoderInput(w, nullptr) : w.nSource;
        if (input < 1 || !CanOperateOnWindow(w, panel))
            continue;
        if (!IsIPDecoderSlot(input)) {
            // Not a decoder card: only where the camera already plays is told.
            int mapped = 0, channel = 0;
            if (!platform.FindChannelOfCamera(camera.nCameraId, &mapped, &channel)) {
                ShowPrompt(LoadResourceString(kUnmappedCameraText));
                return -1;
            }
            // Only the lookup's answer goes back; the window keeps its source and its cameras.
            return PaintContext().SourceSplitCount(mapped);
        }
        const int n = PaintContext().SourceSplitCount(mix ? w.nSource : input);
        int picture = 0;
        // A window that shows a cut of the card gets the camera in the picture that cut belongs
        // to, wherever the drop hit. Only when the cut matches no picture, or in the mix, does the
        // drop point decide; a selected window then takes picture 0.
        if (mix || !FindCameraCellOfRect(input, w.rcSourceCut[0], w.rcSourceCut[1], w.rcSourceCut[2],
                                         w.rcSourceCut[3], &picture))
            picture = useSelection ? 0 : GridPictureAt(w.rcWindow, n, m_ptDrop);
        // The range test comes first, so an invalid picture never reaches the card. Window fields
        // are written only after the card has taken the camera, and a failure leaves them as they
        // were.
        if (!ValidPicture(picture) || !commands.SetDecoderSlotCamera(input, kind, picture, camera)) {
            NotifyOperator(DeviceFailure::CameraNotTaken, {QString::number(input), LocalCameraNoticeName(camera)});
            return 0;
        }
        NotifyDeviceSucceeded(DeviceFailure::CameraNotTaken, {QString::number(input)});
        // A card of several pictures decodes the smaller sub-stream when the camera has one.
        const std::wstring& url = !mix && n != 1 && camera.strSubUrl.size() >= 2 ? camera.strSubUrl : camera.strUrl;
        // The sub-stream is recorded only outside the mix, on a card whose count is not 1, and
        // when its address has two characters or more; otherwise the main address is.
        platform.SetChannelUrlText(input, picture, QString::fromStdWString(url));
        w.nCellCamera[picture] = camera.nCameraId;
        w.nKind = kind;
        w.nSource = mix ? 0 : input;
        w.nCameraParam = 0;
        // Outside the mix, with a decoder kind, the sweep below meets this window too and gives it
        // the camera's id. In the mix its source is now 0, which no input matches, so the 0 stays.
        w.nCameraId = 0;
        InvalidateView();
        // One card can show in windows on several panels, so all panels are swept and not just the
        // current one.
        for (auto& list : m_wall.windows) {
            for (tagWallWindow& other : list) {
                if (IsDecoderKind(other.nKind) && other.nSource == input) {
                    other.nCellCamera[picture] = camera.nCameraId;
                    other.nCameraId = camera.nCameraId;
                    other.nCameraParam = 0;
                }
            }
        }
        // The channel key holds the input in the upper bits and the picture in the lower 16: input
        // 3, picture 2 gives 196608 + 2 = 196610.
        commands.SetChannelCamera((input << 16) + picture, camera.nCameraId);
        return 0;
    }
    return 0;
}

int CExampleView::DropMingSoftCamera(int groupId, const QString& cameraText, const tagPlatformCamera& camera,
                                     int useSelection)
{
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return 0;
    IWallCommandContext& commands = CommandContext();
    CMingSoftPlatform* platform = CMingSoftPlatform::GetInstance();
    // The group goes above the lower 16 bits, so equal camera ids in different groups stay apart:
    // group 2, camera 5 gives 131077.
    const int key = (groupId << 16) + camera.nId;
    std::vector<tagWallWindow>& windows = m_wall.windows[panel];
    for (size_t i = 0; i < windows.size(); ++i) {
        tagWallWindow& w = windows[i];
        if (useSelection ? !w.bSelected : !w.rcWindow.PtInRect(m_ptDrop))
            continue;
        const int input = w.nSource;
        if (input < 1 || !CanOperateOnWindow(w, panel))
            continue;
        if (!IsIPDecoderSlot(input)) {
            // A copy of the map is searched, by value, because the camera is the value and the
            // channel the key. If several channels hold the camera, the lowest key wins.
            const std::map<int, int> map = platform->mapChannelCamera;
            const auto mapped =
                std::find_if(map.begin(), map.end(), [&](const auto& entry) { return entry.second == key; });
            if (mapped == map.end()) {
                ShowPrompt(tr("该摄像机没有 映射到 解码卡, 重新连接处理器"));
                return -1;
            }
            // The shift drops the picture from the key and leaves the input: 196610 becomes 3.
            return PaintContext().SourceSplitCount(mapped->first >> 16);
        }
        const int n = PaintContext().SourceSplitCount(input);
        // Only cards of two or four pictures are split by the drop point, which keeps the picture
        // within 0 to 3.
        const int picture = n == 4 || n == 2 ? CaptionPictureAt(w, n, m_ptDrop) : 0;
        // The platform builds the line (with its password) and sends it; it never comes back here.
        if (!platform->BuildStreamLine(input, picture, cameraText, camera.nNumber,
                                       platform::FromAnsi(camera.strName))) {
            WriteLog(GetLogDir(), 0, "铭软摄像机 %d 未能放到解码卡 %d 的画面 %d，试下一个窗口", camera.nId, input, picture);
            // Nothing of this window has been changed yet, so the next match can be tried.
            continue;
        }
        w.nCellCamera[picture] = camera.nId;
        // Set before the sweep below, which then matches this window as well and fills in its
        // camera id.
        w.nKind = kPlainDecoderKind;
        w.nCameraParam = 0;
        w.nCameraId = 0;
        for (tagWallWindow& other : windows) {
            if (IsDecoderKind(other.nKind) && other.nSource == input) {
                other.nCellCamera[picture] = camera.nId;
                other.nCameraId = camera.nId;
                other.nCameraParam = 0;
            }
        }
        // The cells hold the bare camera id, while the channel is recorded with the key that
        // carries the group.
        commands.SetChannelCamera((input << 16) + picture, key);
        InvalidateView();
        return 0;
    }
    return 0;
}

// Picks a card, then a channel, then opens a window over the whole screen that was hit. Returns 0
// on every path, so the caller learns nothing of the outcome from it.
int CExampleView::OpenLocalCameraOnScreen(int cameraId, const CPoint& ptScreen)
{
    const CPoint pt = ViewPointFromGlobal(QPoint(ptScreen.x, ptScreen.y));
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return 0;
    IWallCommandContext& commands = CommandContext();
    CLocalPlatform& platform = commands.LocalPlatform();
    tagCameraInfo camera;
    int card = 0, channel = 0;
    const bool shown = platform.FindChannelOfCamera(cameraId, &card, &channel) && card > 0;
    if (!shown) {
        card = 0;
        // A camera that no card plays yet goes to the first decoder card in the current source
        // list. The channel search further down may still replace this choice.
        for (const tagSourceRecord& r : commands.SourceList(commands.SourceListIndex())) {
            if (IsDecoderKind(r.nCardType)) {
                card = r.nSlotId;
                break;
            }
        }
    }
    // Read before the card is tested, since the notice of a missing card names the camera.
    if (!platform.GetCamera(0, cameraId, camera))
        return 0;
    if (card <= 0) {
        WriteLog(GetLogDir(), 0, "摄像机 %d 无法开窗: 没有 IP 解码卡", cameraId);
        NotifyOperator(DeviceFailure::CameraNoDecoder, {LocalCameraNoticeName(camera)});
        return 0;
    }
    NotifyDeviceSucceeded(DeviceFailure::CameraNoDecoder, {});
    int row = 0, col = 0, screen = 0;
    if (!HitTestScreen(pt.x, pt.y, row, col, screen) || !CanOperateAt(pt.x, pt.y))
        return 0;
    // Channels are tried in order: one that already has this address, then one no decoder window
    // of this panel uses, and last a shared one if the operator agrees. Without a card the
    // question is not asked and nothing opens.
    if (!platform.FindChannelByUrl(QString::fromStdWString(camera.strUrl), &card, &channel)) {
        const std::vector<tagDecoderChannelRef> inUse = CollectDecoderWindows(panel);
        if (!platform.FindUnusedChannel(0, inUse, &card, &channel)) {
            const QString question =
                commands.LanguageIndex() == 0
                    ? tr("IP 解码卡输入通道已经全部开窗，该操作影响其他窗口的输入源。 是否继续 ??")
                    : QStringLiteral("The operation effect the signal of the other window, are you go on ?");
            if (card <= 0 || !ShowPrompt(question, PromptKind::Confirm))
                return 0;
        }
    }
    int cut[4] = {};
    platform.GetChannelRect(card, channel, cameraId, cut);
    const tagPanelConfig cfg = MakePanelConfig(m_context->PanelConfig(panel));
    tagWallWindow item;
    item.nPos = -1;
    item.nSource = card;
    item.nCutMode = -1;  // the window shows the channel's picture, its own cut
    item.nKind = kCameraDecoderKind;
    std::copy(std::begin(cut), std::end(cut), std::begin(item.rcSourceCut));
    // Rows and columns count from 1 and the right and bottom edges are inclusive: column 2 with
    // units 1920 wide spans 1920 to 3839.
    item.rcWall.left = (col - 1) * cfg.nUnitWidth;
    item.rcWall.right = item.rcWall.left + cfg.nUnitWidth - 1;
    item.rcWall.top = (row - 1) * cfg.nUnitHeight;
    item.rcWall.bottom = item.rcWall.top + cfg.nUnitHeight - 1;
    item.rcWallSaved = item.rcWall;
    item.nGroup = panel;
    // The frame's registration: the item placed on the grid from its wall rectangle.
    m_wall.PlaceFromWallRect(item, panel);
    // Must follow the placement, so that the saved span is the one the item has on the grid.
    item.spanSaved = item.span;
    // A window the processor did not open shows nothing: the card keeps its picture.
    if (!SendDecoderWindowToDevice(item, 1))
        return 0;
    // A camera found on a card at the start is not set again.
    if (!shown)
        commands.SetDecoderSlotCamera(card, kCameraDecoderKind, channel, camera);
    RestoreIpCardStreams(&item, nullptr);
    return 0;
}

// Records a camera for picture 0 of a selected window of kind 11. Unlike the drop, it builds no
// stream line. An unknown camera ends it before anything is changed.
void CExampleView::BindMingSoftCameraToSelectedWindow(int groupId, int cameraId)
{
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return;
    int input = 0;
    int found = -1;
    for (tagWallWindow& w : m_wall.windows[panel]) {
        if (!w.bSelected || !CanOperateOnWindow(w, panel))
            continue;
        input = w.nSource;
        if (w.nKind != kPlainDecoderKind)
            continue;
        tagPlatformCamera camera;
        if (!CMingSoftPlatform::GetInstance()->FindCamera(groupId, cameraId, &camera, nullptr, nullptr))
            return;
        w.nCellCamera[0] = camera.nId;
        found = camera.nId;
        break;
    }
    // The input is noted even for a selected window of another kind, so it proves nothing alone;
    // found shows that a decoder window was really bound.
    if (found < 0 || input < 1)
        return;
    for (tagWallWindow& w : m_wall.windows[panel]) {
        if (w.nKind == kPlainDecoderKind && w.nSource == input)
            w.nCellCamera[0] = cameraId;
    }
    CommandContext().SetChannelCamera(input << 16, cameraId);
}

// Returns 1 only when the registry opened the camera. The target is searched twice, first to check
// the operator's rights and then for the picture, both times with the cursor point read once at
// the start.
int CExampleView::DropMebellCamera(tgaViewCamera camera, int useSelection)
{
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return 0;
    const CPoint pt = CursorViewPoint();
    IWallCommandContext& commands = CommandContext();
    CWindowRegistry* registry = CWindowRegistry::GetInstance();
    const auto findTarget = [&](bool countFromCard, int* picture) -> tagWallWindow* {
        for (tagWallWindow& w : m_wall.windows[panel]) {
            if (useSelection ? !w.bSelected : !w.rcWindow.PtInRect(pt))
                continue;
            *picture = 0;
            if (!useSelection) {
                const int n = countFromCard ? SlotPictureCount(commands, w.nSource)
                                            : PaintContext().SourceSplitCount(w.nSource);
                *picture = CaptionPictureAt(w, n, pt);
            }
            return &w;
        }
        return nullptr;
    };
    int picture = 0;
    tagWallWindow* target = findTarget(true, &picture);
    if (!target || !CanOperateOnWindow(*target, panel))
        return 0;
    const int input = target->nSource;
    // The registry keeps channel lists for the four walls: the current panel's wall is released,
    // whatever picture the drop hit.
    registry->ReleaseDecoderChannel(input, panel);
    tagIpDecoderCard card;
    const bool known = commands.LocalPlatform().GetCardRecord(input, &card);
    if (!known || std::wcslen(card.szCardIp) <= 7) {
        if (IsDecoderKind(target->nKind))
            ShowPrompt(LoadResourceString(kNoCardAddressText));
        return 0;
    }
    // This pass counts pictures by the source's split, not by the card's record, and its picture
    // is the one opened.
    target = findTarget(false, &picture);
    if (!target || !ValidPicture(picture))
        return 0;
    const std::string address = platform::ToAnsi(QString::fromWCharArray(card.szCardIp));
    if (!registry->OpenMebellCamera(input, address.c_str(), picture, camera))
        return 0;
    for (tagWallWindow& w : m_wall.windows[panel]) {
        if (w.nSource == input)
            w.nCellCamera[picture] = camera.nId;
    }
    return 1;
}

// Only the first match is considered; if it may not be changed, no other window is tried. The
// result is 1 on every path and does not report success.
int CExampleView::BindMebellCameraToWindow(tgaViewCamera camera, int useSelection)
{
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return 1;
    std::vector<tagWallWindow>& windows = m_wall.windows[panel];
    const auto target = std::find_if(windows.begin(), windows.end(), [&](const tagWallWindow& w) {
        return useSelection ? w.bSelected != 0 : w.rcWindow.PtInRect(m_ptDrop);
    });
    if (target == windows.end() || !CanOperateOnWindow(*target, panel))
        return 1;
    const int picture = useSelection ? 0 : CaptionPictureAt(*target, PaintContext().SourceSplitCount(target->nSource), m_ptDrop);
    const int input = target->nSource;
    if (target->nKind != kPlainDecoderKind || !ValidPicture(picture))
        return 1;
    // The registry's answer says nothing of success; the map holds the camera afterwards.
    CWindowRegistry* registry = CWindowRegistry::GetInstance();
    registry->SetChannelCamera(input, picture, camera.nId);
    int recorded = 0;
    // The camera is read back, and the windows change only if the registry really holds it for
    // this picture.
    if (!registry->GetMebellChannelCamera(input, picture, &recorded) || recorded != camera.nId)
        return 1;
    for (tagWallWindow& w : windows) {
        if (w.nKind == kPlainDecoderKind && w.nSource == input)
            w.nCellCamera[picture] = camera.nId;
    }
    return 1;
}
