// The operations the alarm and remote-control service runs on its worker threads: a camera opened
// on a screen, the registered windows closed, the window bound to an alarm opened, and a scene
// called with the wall rebuilt. Each does what reads or changes the wall on the user-interface
// thread and its processor calls on the calling thread.
#include "wall/view/ExampleView.h"

#include "app/Globals.h"
#include "app/Log.h"
#include "app/OperatorNotice.h"
#include "app/RunOnThread.h"
#include "cameras/WindowRegistry.h"
#include "devices/contrl/Contrl.h"
#include "scenes/AlarmDeviceManager.h"
#include "scenes/SceneStore.h"
#include "wall/commands/DeviceCalls.h"
#include "wall/commands/SceneCallContext.h"
#include "wall/commands/WallChanges.h"
#include "wall/view/WallFrame.h"

#include <QThread>

#include <algorithm>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr int kCameraWindowKind = 11;

bool IsDecoderCardType(int type)
{
    return type == 11 || type == 14;
}

// The first decoder-card input of the source list; 0 without one.
int FirstDecoderInput(const std::vector<tagSourceRecord>& sources)
{
    for (const tagSourceRecord& r : sources) {
        if (IsDecoderCardType(r.nCardType))
            return r.nSlotId;
    }
    return 0;
}

// The window on screen (c, r) of units w x h at the placement code's place, right and bottom
// inclusive: 1 the centred quarter, 2..5 the top-left, top-right, bottom-left and bottom-right
// quarters, anything else the whole screen.
CRect PlacementRect(int c, int r, int w, int h, int code)
{
    const int left = w * c;
    const int top = h * r;
    switch (code) {
    case 1:
        return {left + w / 4, top + h / 4, left + w / 4 + w / 2 - 1, top + h / 4 + h / 2 - 1};
    case 2:
        return {left, top, left + w / 2 - 1, top + h / 2 - 1};
    case 3:
        return {left + w / 2, top, left + w / 2 + w / 2 - 1, top + h / 2 - 1};
    case 4:
        return {left, top + h / 2, left + w / 2 - 1, top + h / 2 + h / 2 - 1};
    case 5:
        return {left + w / 2, top + h / 2, left + w / 2 + w / 2 - 1, top + h / 2 + h / 2 - 1};
    default:
        return {left, top, left + w - 1, top + h - 1};
    }
}

}  // namespace

bool CExampleView::RunOnWall(IWallFrame* frame, const std::function<void()>& fn)
{
    if (frame)
        return frame->RunOnUi(fn);
    return RunOnThreadOf(this, m_remoteStop.get_token(), fn);
}

bool CExampleView::RunOnWallOfLink(IWallFrame* frame, quint64 link, const std::function<void()>& fn)
{
    bool current = false;
    const bool ran = RunOnWall(frame, [&] {
        // Compared here, on the wall's thread, where a disconnect changes the link.
        current = CWallChanges::Get().Link() == link;
        if (current)
            fn();
    });
    return ran && current;
}

void CExampleView::StopRemoteCalls()
{
    m_remoteStop.request_stop();
}

void CExampleView::ReportRemoteOutcome(int operation, int code, const QList<int>& windows)
{
    // Queued, so that the receivers take it after the operation has returned its code.
    QMetaObject::invokeMethod(
        this, [this, operation, code, windows] { emit remoteOperationDone(operation, code, windows); },
        Qt::QueuedConnection);
}

int CExampleView::OpenCameraOnScreen(int panel, int screen, int input, int placement, IWallFrame* frame,
                                     const QString& cameraText)
{
    // The request comes from outside: its panel and input are checked before anything is read.
    if (!CWallPanels::IsPanel(panel))
        return 1;
    if (input < 1)
        return 4;
    int code = 4;
    tagRemoteOpen open;
    IWindowDevice* device = nullptr;
    bool named = false;
    quint64 link = 0;
    if (!RunOnWall(frame, [&] {
            link = CWallChanges::Get().Link();
            if (m_context->ProcessorType() != 4)
                return;  // only the splicing processor places cameras this way
            const tagPanelConfig cfg = m_context->PanelConfig(panel);
            const long long screens = static_cast<long long>(cfg.nCols) * cfg.nRows;
            if (cfg.nCols <= 0 || screen < 0 || screen >= screens) {
                code = 1;
                return;
            }
            tagWallWindow item;
            item.nPos = -1;
            item.nGroup = panel;
            item.nSource = item.nSpare1 = input;
            item.rcWall = item.rcWallSaved =
                PlacementRect(screen % cfg.nCols, screen / cfg.nCols, cfg.nUnitWidth, cfg.nUnitHeight, placement);
            item.nKind = kCameraWindowKind;
            tgaViewCamera camera;
            named = CWindowRegistry::GetInstance()->FindMebellCameraByCode(cameraText.toStdString(), &camera) != 0;
            if (named)
                item.nCellCamera[0] = camera.nId;
            std::unique_ptr<ISceneCallContext> own;
            if (ISceneCallContext* calls = SceneCalls(frame, own))
                calls->RegisterWallWindow(item);
            open = BeginRemoteOpen(item, 0);
            device = &CommandContext().Device();
        }))
        return 4;
    if (!device)
        return code;
    FailureCause cause = FailureCause::Unknown;
    const int result = SendRemoteOpen(open, *device, &cause);
    if (!RunOnWallOfLink(frame, link, [&] {
            const int opened = FinishRemoteOpen(open, result, cause);
            // The remote close closes what the remote opens placed: the registry lists it.
            if (opened && open.nPos >= 0)
                CWindowRegistry::GetInstance()->AddWindowNumber(open.nPos);
            const int decoder = FirstDecoderInput(CommandContext().SourceList(0));
            if (decoder == input)
                CWindowRegistry::GetInstance()->ReleaseDecoderChannel(input, 0);
            // Only a camera the registry names that the processor now shows counts as placed.
            code = decoder != 0 && named && opened ? 0 : 4;
            ReportRemoteOutcome(kRemoteCameraOpen, code, {open.nPos});
        }))
        return 4;
    return code;
}

int CExampleView::CloseRegisteredWindows(IWallFrame* frame)
{
    int code = 1;
    long handle = 0;
    quint64 link = 0;
    std::vector<std::pair<int, int>> closing;  // (panel, window number)
    if (!RunOnWall(frame, [&] {
            link = CWallChanges::Get().Link();
            if (m_context->ProcessorType() != 4) {
                code = 0;
                return;
            }
            if (!FirstDecoderInput(CommandContext().SourceList(0))) {
                code = 2;
                return;
            }
            handle = g_lDeviceHandle;
            for (const int number : CWindowRegistry::GetInstance()->WindowNumbers()) {
                for (int p = 0; p < CWallPanels::kPanelCount; ++p) {
                    for (const tagWallWindow& w : m_wall.windows[p]) {
                        if (w.nPos == number)
                            closing.emplace_back(p, number);
                    }
                }
            }
            code = -1;
        }))
        return 1;
    if (code != -1)
        return code;
    // Only what the processor closed leaves the wall; after a call nobody answered the rest wait
    // for the reconnect's re-read.
    std::vector<std::pair<int, int>> shut;
    std::vector<std::pair<int, int>> refused;
    FailureCause cause = FailureCause::Refused;
    std::set<int> shutNumbers;
    for (const auto& [panel, number] : closing) {
        // The processor's numbers are its own across groups: one close takes every view's copy.
        if (shutNumbers.count(number) || wallcmd::Counted(panel, HT_ShutDownWindow(handle, number))) {
            shut.emplace_back(panel, number);
            shutNumbers.insert(number);
            continue;
        }
        WriteLog(GetLogDir(), 0, "远程关窗: 处理器未关闭屏组%d的窗口%d", panel + 1, number);
        refused.emplace_back(panel, number);
        // Asked on this thread, which made the call.
        if (contrl::LastCallUnanswered(handle)) {
            cause = FailureCause::NoAnswer;
            break;
        }
    }
    code = closing.empty() ? 1 : 0;
    if (!RunOnWallOfLink(frame, link, [&] {
            QList<int> closed;
            for (const auto& [panel, number] : shut) {
                auto& list = m_wall.windows[panel];
                list.erase(std::remove_if(list.begin(), list.end(), [n = number](const tagWallWindow& w) { return w.nPos == n; }),
                           list.end());
                closed.append(number);
            }
            // The registry keeps the numbers the processor still shows.
            std::set<int> open;
            for (const auto& [panel, number] : closing)
                open.insert(number);
            for (const auto& [panel, number] : shut)
                open.erase(number);
            std::set<int> shutPanels;
            for (const auto& [panel, number] : shut)
                shutPanels.insert(panel);
            for (const int panel : shutPanels)
                NotifyWindowCommandTaken(panel);
            for (const auto& [panel, number] : refused)
                NotifyWindowCommandFailed(WindowCommandKind::Close, panel, number, cause);
            CWindowRegistry* registry = CWindowRegistry::GetInstance();
            for (const int number : registry->WindowNumbers()) {
                if (!open.count(number))
                    registry->EraseWindowNumber(number);
            }
            ReportRemoteOutcome(kRemoteClose, code, closed);
        }))
        return 1;
    return code;
}

int CExampleView::OpenAlarmLinkedWindows(int alarmChannel, IWallFrame* frame)
{
    tagRemoteOpen open;
    IWindowDevice* device = nullptr;
    quint64 link = 0;
    if (!RunOnWall(frame, [&] {
            link = CWallChanges::Get().Link();
            const int type = m_context->ProcessorType();
            tagAlarmWindowRecord r;
            if (type != 2 && type != 4 && type != 5)
                return;
            if (!CAlarmDeviceManager::GetInstance()->FindAlarmWindow(type, alarmChannel, &r)) {
                WriteLog(GetLogDir(), 0, "报警开窗: 报警%d没有开窗记录 (alarmwindowlist.ini), 未开窗", alarmChannel);
                return;
            }
            const int panel = r[9];
            const int input = r[10];
            if (!CWallPanels::IsPanel(panel) || input < 1) {
                WriteLog(GetLogDir(), 0, "报警开窗: 报警%d的记录无效 (屏组%d, 输入%d), 未开窗", alarmChannel, panel, input);
                return;
            }
            tagWallWindow item;
            item.nPos = -1;
            item.nSource = input;
            item.nSpare1 = alarmChannel;
            item.nGroup = panel;
            item.nKind = wallcmd::KindOfInput(CommandContext(), input);
            item.rcSourceCut[0] = r[1];
            item.rcSourceCut[1] = r[3];
            item.rcSourceCut[2] = r[2];
            item.rcSourceCut[3] = r[4];
            if (type == 4) {
                item.rcWall = item.rcWallSaved = CRect{r[5], r[6], r[7], r[8]};
            } else {
                for (int k = 0; k < 4; ++k)
                    item.unitSpan[k] = r[5 + k];
                CRect wall;
                if (!wallcmd::ScreensToWall(r[5], r[6], r[7], r[8], m_context->PanelConfig(panel), wall)) {
                    WriteLog(GetLogDir(), 0, "报警开窗: 报警%d的屏幕范围无效, 未开窗", alarmChannel);
                    return;
                }
                item.rcWall = item.rcWallSaved = wall;
                item.SaveDeviceBlock();
            }
            std::unique_ptr<ISceneCallContext> own;
            if (ISceneCallContext* calls = SceneCalls(frame, own))
                calls->RegisterWallWindow(item);
            open = BeginRemoteOpen(item, 0);
            device = &CommandContext().Device();
        }) ||
        !device)
        return 0;
    FailureCause cause = FailureCause::Unknown;
    const int result = SendRemoteOpen(open, *device, &cause);
    int opened = 0;
    if (!RunOnWallOfLink(frame, link, [&] {
            opened = FinishRemoteOpen(open, result, cause);
            ReportRemoteOutcome(kRemoteAlarmOpen, opened, {open.nPos});
        }))
        return 0;
    return opened;
}

int CExampleView::CallSceneOnDevice(IWallFrame* frame, int panel, int sceneId, SceneCallOutcome* outcome)
{
    const auto give = [outcome](SceneCallOutcome came, int result) {
        if (outcome)
            *outcome = came;
        return result;
    };
    if (!CWallPanels::IsPanel(panel) || sceneId < 1 || sceneId > CSceneStore::kMaxSceneId)
        return give(SceneCallOutcome::NotCalled, 0);
    CWallChanges& changes = CWallChanges::Get();
    int type = 0;
    bool groupScenes = false;
    long handle = 0;
    tagWallStamp before;
    if (!RunOnWall(frame, [&] {
            type = m_context->ProcessorType();
            std::unique_ptr<ISceneCallContext> own;
            ISceneCallContext* calls = SceneCalls(frame, own);
            groupScenes = calls && calls->Store().IsGroupSceneSupported();
            handle = g_lDeviceHandle;
            // What came after this is newer than the call.
            before = changes.Stamp();
        }))
        return give(SceneCallOutcome::NotCalled, 0);
    if (frame && (type == 2 || type == 4 || type == 5)) {
        const int index = sceneId - 1;
        const int called = groupScenes ? HT_CallSceneByScrGroupID(handle, index, panel) : HT_CallScene(handle, index);
        WriteLog(GetLogDir(), 0, "调取场景ID=%d,%s", index, called ? "成功" : "失败");
        if (!called) {
            // Nothing changed on the processor, so nothing changes in the view either.
            RunOnWallOfLink(frame, before.nLink, [&] { ReportRemoteOutcome(kRemoteSceneCall, 0, {}); });
            return give(SceneCallOutcome::NotCalled, 0);
        }
    }
    const bool called = frame && (type == 2 || type == 4 || type == 5);
    // Type 4 with group scenes rebuilds the called panel; every other rebuild empties all four.
    const bool onePanel = type == 4 && groupScenes;
    // The group p left to be read: on the matrices the view shows it on panel 0.
    const auto unreadGroup = [&](int p) { return tagUnreadGroup{type == 2 || type == 5 ? 0 : p, p, sceneId, false}; };
    int result = 0;
    QList<int> windows;
    std::vector<int> unstored;
    bool rebuilt = false;
    if (!RunOnWall(frame, [&] {
            const WallStampAge age = onePanel ? changes.Age(before, {panel}) : changes.Age(before, {0, 1, 2, 3});
            if (age == WallStampAge::LinkChanged) {
                WriteLog(GetLogDir(), 0, "远程场景: 调用场景ID=%d后连接已断开或重连, 屏组%d未按场景重建", sceneId - 1, panel);
                return;
            }
            if (age == WallStampAge::Replaced) {
                WriteLog(GetLogDir(), 0, "远程场景: 调用场景ID=%d时屏组%d已由更新的场景调用或重建取代, 未按场景重建",
                         sceneId - 1, panel);
                return;
            }
            rebuilt = true;
            if (called)
                CommandContext().CallMatrixScene(-1, sceneId);
            // The processor shows this scene now: a list read before it, or still unread, is older.
            changes.NoteReplaced(onePanel ? panel : -1);
            changes.ForgetUnread(onePanel ? panel : -1);
            result = RebuildFromRemoteScene(frame, panel, sceneId, windows, unstored);
            if (!called) {
                unstored.clear();  // nothing was called: the processor shows what it showed
            } else if (age == WallStampAge::Commanded) {
                // Window commands came while the processor was called: what it lists is read
                // again rather than what the store holds.
                for (int p = 0; p < CWallPanels::kPanelCount; ++p) {
                    const bool readBack = type == 4 ? (onePanel ? p == panel : p == panel || m_context->PanelConfig(p).bEnabled)
                                                    : p == panel && (type == 2 || type == 5);
                    if (readBack && std::find(unstored.begin(), unstored.end(), p) == unstored.end())
                        unstored.push_back(p);
                }
            }
            // Until its list is taken, a group read back hands out no window number.
            for (const int p : unstored)
                changes.SetUnread(unreadGroup(p));
            if (unstored.empty()) {
                InvalidateView();
                ReportRemoteOutcome(kRemoteSceneCall, result, windows);
            }
        }))
        return give(SceneCallOutcome::NotCalled, 0);
    if (!rebuilt)
        return give(SceneCallOutcome::Overtaken, 0);
    if (unstored.empty())
        return give(result ? SceneCallOutcome::Called : SceneCallOutcome::NotCalled, result);

    // The processor called a scene the program does not hold for these groups: the wall shows
    // what the processor lists, read here and taken on the user-interface thread.
    std::vector<tagGroupReadBack> reads;
    for (const int p : unstored)
        reads.push_back(wallcmd::ReadGroupBack(handle, unreadGroup(p)));
    SceneCallOutcome came = SceneCallOutcome::Overtaken;
    if (!RunOnWall(frame, [&] {
            bool taken = false;
            bool notRead = false;
            // After a disconnect or a connect each read is logged and left out.
            for (tagGroupReadBack& read : reads) {
                const ReadBackTaken took = TakeGroupReadBack(frame, read, windows);
                taken = taken || took == ReadBackTaken::Taken;
                notRead = notRead || took == ReadBackTaken::NotRead;
            }
            if (changes.Link() != before.nLink)
                return;
            came = notRead ? SceneCallOutcome::WallNotRead : taken ? SceneCallOutcome::Called : SceneCallOutcome::Overtaken;
            InvalidateView();
            ReportRemoteOutcome(kRemoteSceneCall, came == SceneCallOutcome::Called ? result : 0, windows);
        }))
        return give(SceneCallOutcome::NotCalled, 0);
    return give(came, came == SceneCallOutcome::Called ? result : 0);
}

CExampleView::ReadBackTaken CExampleView::TakeGroupReadBack(IWallFrame* frame, tagGroupReadBack& read,
                                                             QList<int>& windows)
{
    if (!RequireUiThread("TakeGroupReadBack"))
        return ReadBackTaken::Overtaken;
    CWallChanges& changes = CWallChanges::Get();
    const tagUnreadGroup& group = read.group;
    switch (changes.Age(read.stamp, {group.nPanel, group.nGroup})) {
    case WallStampAge::LinkChanged:
        WriteLog(GetLogDir(), 0, "场景读回: 屏组%d的窗口列表读于断开或重连之前, 未采用", group.nGroup);
        return ReadBackTaken::Overtaken;
    case WallStampAge::Replaced:
        WriteLog(GetLogDir(), 0, "场景读回: 屏组%d的窗口列表读出时已有更新的场景调用或重建, 未采用", group.nGroup);
        // Still unread after a rebuild that did not read it: the watcher's next good poll does.
        if (std::optional<tagUnreadGroup> unread = changes.Unread(group.nPanel);
            unread && unread->nGroup == group.nGroup && unread->nSceneId == group.nSceneId) {
            unread->bFailed = true;
            changes.SetUnread(*unread);
        }
        return ReadBackTaken::Overtaken;
    case WallStampAge::Commanded:
        // Only window commands came between: read again here, where none can.
        read.items.clear();
        read.bRead = wallcmd::ReadWindowList(g_lDeviceHandle, group.nGroup, &read.items);
        break;
    case WallStampAge::Current:
        break;
    }
    if (!read.bRead) {
        WriteLog(GetLogDir(), 0, "场景读回: 处理器未答屏组%d的窗口列表, 场景ID=%d后屏组为空, 下次轮询时再读", group.nGroup,
                 group.nSceneId - 1);
        tagUnreadGroup failed = group;
        failed.bFailed = true;
        changes.SetUnread(failed);
        NotifyOperator(DeviceFailure::SceneWallNotRead,
                       {QString::number(group.nGroup + 1), QString::number(group.nSceneId)});
        return ReadBackTaken::NotRead;
    }
    TakeReadBackWindows(frame, group.nGroup, read.items, windows);
    changes.ForgetUnread(group.nPanel);
    NotifyDeviceSucceeded(DeviceFailure::SceneWallNotRead, {QString::number(group.nGroup + 1)});
    return ReadBackTaken::Taken;
}

void CExampleView::TakeRetriedReadBacks(IWallFrame* frame)
{
    std::vector<tagGroupReadBack> reads = CWallChanges::Get().TakeRetriedReads();
    if (reads.empty() || !RequireUiThread("TakeRetriedReadBacks"))
        return;
    QList<int> windows;
    for (tagGroupReadBack& read : reads) {
        // Only a group still unread: a scene call or a take since shows it already.
        const std::optional<tagUnreadGroup> unread = CWallChanges::Get().Unread(read.group.nPanel);
        if (!unread || unread->nGroup != read.group.nGroup)
            continue;
        if (TakeGroupReadBack(frame, read, windows) == ReadBackTaken::Taken)
            WriteLog(GetLogDir(), 0, "场景读回: 屏组%d的窗口列表已重新读入", read.group.nGroup);
    }
    InvalidateView();
}

bool CExampleView::KnowPanelWindows(int panel)
{
    const std::optional<tagUnreadGroup> unread = CWallChanges::Get().Unread(panel);
    if (!unread)
        return true;
    if (!RequireUiThread("KnowPanelWindows"))
        return false;
    tagGroupReadBack read = wallcmd::ReadGroupBack(g_lDeviceHandle, *unread);
    QList<int> windows;
    const bool taken = TakeGroupReadBack(DefaultFrame(), read, windows) == ReadBackTaken::Taken;
    InvalidateView();
    if (!taken)
        WriteLog(GetLogDir(), 0, "新窗口: 屏组%d的窗口列表未能读出, 未分配窗口号", unread->nGroup);
    return taken;
}

int CExampleView::NewWindowNumber(int kind, int panel)
{
    return KnowPanelWindows(panel) ? AllocWindowNumber(kind, panel) : kWindowListUnread;
}
