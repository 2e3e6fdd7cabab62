// Windows that reach the wall ready-made: from a scene call, which has already set the processor,
// and from remote commands and alarms, which open them by the alarm-window record of their key.
#include "wall/view/ExampleView.h"

#include "app/DeviceList.h"
#include "app/Log.h"
#include "app/MixMatrixStore.h"
#include "app/OperatorNotice.h"
#include "scenes/AlarmDeviceManager.h"
#include "wall/commands/DeviceCalls.h"

#include <QThread>

#include <algorithm>

namespace {

constexpr int kMixPanel = 0;

void LogRemoteRefused(const char* why, const tagWallWindow& w)
{
    WriteLog(GetLogDir(), 0, "远程开窗: 屏组%d的窗口%d (输入%d, 报警%d) %s", w.nGroup + 1, w.nPos, w.nSource, w.nSpare1,
             why);
}

// The record's cut (horizontal start, vertical start, width, height) in the order the processor
// takes it (start, width, start, height).
void CutOfRecord(const tagAlarmWindowRecord& r, int cut[4])
{
    cut[0] = r[1];
    cut[1] = r[3];
    cut[2] = r[2];
    cut[3] = r[4];
}

// The processor's context of a window opened by the alarm-window record of its key (nSpare1):
// type 2 on the record's screens with its cut; type 4 on the wall rectangle with the gaps of
// `cfg` added, the record's cut taken into the window and its device block saved. False, with
// nothing changed, for other types and without a record.
bool AlarmBoundContext(int type, const tagPanelConfig& cfg, int group, tagWallWindow& window, tagWINCONTEXT& out)
{
    tagAlarmWindowRecord record;
    if ((type != 2 && type != 4) || !CAlarmDeviceManager::GetInstance()->FindAlarmWindow(type, window.nSpare1, &record))
        return false;
    int cut[4];
    CutOfRecord(record, cut);
    if (type == 4) {
        std::copy(std::begin(cut), std::end(cut), std::begin(window.rcSourceCut));
        window.SaveDeviceBlock();
        out = wallcmd::WindowContext(window, window.nGroup, wallcmd::WithGaps(window.rcWall, cfg));
        return true;
    }
    out = wallcmd::WindowContext(window, group, CRect(record[5], record[6], record[7], record[8]));
    out.nSrcX = cut[0];
    out.nSrcWidth = cut[1];
    out.nSrcY = cut[2];
    out.nSrcHeight = cut[3];
    return true;
}

// Whether the frame's source list of the panel holds the input and the source store names it.
bool IsNamedInput(IWallCommandContext& commands, int list, int input)
{
    const std::vector<tagSourceRecord> sources = commands.SourceList(list);
    const bool listed = std::any_of(sources.begin(), sources.end(),
                                    [input](const tagSourceRecord& r) { return r.nSlotId == input; });
    return listed && commands.KnowsSourceName(input);
}

}  // namespace

bool CExampleView::RequireUiThread(const char* what) const
{
    if (QThread::currentThread() == thread())
        return true;
    // The wall's lists belong to the user-interface thread; a change from elsewhere would race
    // its painting and editing.
    WriteLog(GetLogDir(), 0, "%s: called off the user-interface thread, nothing changed", what);
    return false;
}

int CExampleView::OpenWindowFromRemote(tagWallWindow item, int bFromScene, IWallFrame*)
{
    if (!RequireUiThread("OpenWindowFromRemote"))
        return 0;
    const tagRemoteOpen open = BeginRemoteOpen(item, bFromScene);
    FailureCause cause = FailureCause::Unknown;
    const int result = open.bSend ? SendRemoteOpen(open, CommandContext().Device(), &cause) : 0;
    return FinishRemoteOpen(open, result, cause);
}

int CExampleView::AddRemoteWindow(tagWallWindow item, int bFromScene, IWallFrame* pFrame)
{
    return m_context->ProcessorType() == 0 || m_context->ProcessorType() == 4
               ? OpenWindowFromRemote(item, bFromScene, pFrame)
               : 0;
}

int CExampleView::AddRemoteMixWindow(tagWallWindow item, int bFromScene, IWallFrame* pFrame)
{
    return m_context->ProcessorType() == 5 ? OpenWindowFromRemote(item, bFromScene, pFrame) : 0;
}

int CExampleView::AddRemoteSimMatrixWindow(tagWallWindow item, int bFromScene, IWallFrame* pFrame)
{
    return m_context->ProcessorType() == 2 ? OpenWindowFromRemote(item, bFromScene, pFrame) : 0;
}

CExampleView::tagRemoteOpen CExampleView::BeginRemoteOpen(tagWallWindow item, int bFromScene)
{
    tagRemoteOpen open;
    open.bFromScene = bFromScene ? 1 : 0;
    open.nType = m_context->ProcessorType();
    const int type = open.nType;
    if (type != 0 && type != 2 && type != 4 && type != 5)
        return open;
    if (!CWallPanels::IsPanel(item.nGroup)) {
        LogRemoteRefused("group outside 0..3, not added", item);
        return open;
    }
    // A peer's open, with the processor not connected or not read since its connect, sends
    // nothing and is answered as not opened. A scene's windows were set by its call already.
    if (!bFromScene && !CommandContext().Online()) {
        LogRemoteRefused("processor not connected, not added", item);
        return open;
    }
    item.bSelected = 0;
    const bool screens = type == 2 || type == 5;
    const int list = type == 5 ? kMixPanel : item.nGroup;
    if (item.nPos == -1) {
        item.nPos = NewWindowNumber(item.nKind, list);
        if (item.nPos == kWindowListUnread) {
            TellWindowListUnread(list, item.nSource);
            return open;
        }
        if (item.nPos < 0) {
            LogRemoteRefused("no free window number, not added", item);
            return open;
        }
    }
    const int count = static_cast<int>(m_wall.windows[item.nGroup].size());
    std::uint32_t fill = 0;
    if (screens) {
        fill = MakeWindowColor(count);
    } else {
        std::uint8_t r = 0, g = 0, b = 0;
        MakeWindowColorRGB(count, r, g, b);
        fill = r | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16;
    }
    const int nPos = item.nPos;
    // The entry appended is the one placed and sent, whatever else carries its number.
    tagWallWindow& window = AppendNewWindow(item, list, fill);
    open.bAdded = 1;
    open.nList = list;
    open.nPos = nPos;

    if (screens) {
        // Whole screens; the item's device block (its screens, cut and saved copy) stays the
        // caller's.
        tagCellSpan found;
        m_wall.ScreenSpanOfWindowEx(window, found, list);
        window.TakeDeviceBlock(item);
        const float whole[4] = {0, 1, 0, 1};
        std::copy(std::begin(whole), std::end(whole), std::begin(window.fFrac));
        window.spanSaved = window.span;
        std::copy(std::begin(whole), std::end(whole), std::begin(window.fSavedFrac));
    } else {
        tagCellSpan found;
        const CRect cells = m_wall.CellSpanOfWindow(window, found, list);
        window.rcGridCell = cells;
        if (bFromScene) {
            // The scene brought its own placement.
            window.span = item.span;
            std::copy(std::begin(item.fFrac), std::end(item.fFrac), std::begin(window.fFrac));
            window.spanSaved = item.span;
            std::copy(std::begin(item.fFrac), std::end(item.fFrac), std::begin(window.fSavedFrac));
        } else {
            window.span = found;
            wallcmd::SetFracInCells(window, cells);
        }
    }
    window.UpdateCaptionRects();
    window.ResetEdgeSnaps();
    if (!bFromScene) {
        window.rcWallSaved = window.rcWall;
        // Opened in the group the panel shows.
        const int group = wallcmd::CommandGroup(m_wall, list, type).Index();
        const tagPanelConfig cfg = m_context->PanelConfig(window.nGroup);
        open.bSend = AlarmBoundContext(type, cfg, group, window, open.context) ? 1 : 0;
    }
    return open;
}

int CExampleView::SendRemoteOpen(const tagRemoteOpen& open, IWindowDevice& device, FailureCause* cause)
{
    *cause = FailureCause::Unknown;
    if (!open.bSend)
        return 0;
    const int result = device.OpenWindow(open.context);
    // Asked here, on the thread that made the call; the user-interface thread is told it.
    if (!result)
        *cause = wallcmd::LastFailureCause();
    return result;
}

int CExampleView::FinishRemoteOpen(const tagRemoteOpen& open, int deviceResult, FailureCause cause)
{
    if (!open.bAdded || !RequireUiThread("FinishRemoteOpen"))
        return 0;
    tagWallWindow* window = m_wall.FindWindow(open.nPos, open.nList);
    IWallCommandContext& commands = CommandContext();
    if (open.bFromScene) {
        if (!window)
            return 1;  // the operator closed it meanwhile
        switch (open.nType) {
        case 5: {
            tagMixOutput output;
            if (CMixMatrixStore::GetInstance().FindOutputRecord2(CDeviceList::GetInstance().GetCurrentIndex(),
                                                                 window->nSource, &output))
                window->SetSourceText(QString());
            break;
        }
        case 2:
            if (IsNamedInput(commands, window->nGroup, window->nSource))
                window->SetSourceText(window->nCutMode == 0 ? QString()
                                                            : tr("子通道 %1").arg(window->nCutMode));
            break;
        default:
            if (IsNamedInput(commands, window->nGroup, window->nSource))
                window->SetSourceText(QString());
            break;
        }
        return 1;
    }
    if (!open.bSend || !deviceResult) {
        tagWallWindow shown;
        if (window)
            shown = *window;
        shown.nPos = open.nPos;
        LogRemoteRefused(open.bSend ? "open refused by the processor" : "no alarm-window record, not opened", shown);
        // A window opened on the processor that the processor did not open leaves the wall; one
        // that was only to be shown (a mixed matrix's alarm window) stays, view-only.
        if (open.bSend) {
            const tagSentWindow sent = wallcmd::SentWindow(open.context, window ? window->nKind : 0, open.nType,
                                                           m_context->PanelConfig(open.context.nGroup));
            DropRefusedWindow(open.nList, open.nPos, cause, sent);
        }
        return 0;
    }
    NotifyWindowCommandTaken(open.nType == 2 ? open.context.nGroup : open.nList);
    if (window && IsNamedInput(commands, 1, window->nSource))
        window->SetSourceText(QString());
    return 1;
}

int CExampleView::OpenAlarmBoundWindow(tagWallWindow* window, IWallFrame*)
{
    if (!window || !RequireUiThread("OpenAlarmBoundWindow"))
        return 0;
    tagWINCONTEXT context;
    const int type = m_context->ProcessorType();
    const int group = wallcmd::CommandGroup(m_wall, *window, window->nGroup, type).Index();
    if (!AlarmBoundContext(type, m_context->PanelConfig(window->nGroup), group, *window, context))
        return 0;
    return CommandContext().Device().OpenWindow(context);
}
