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
#include "wall/commands/UnreadRetry.h"
#include "wall/commands/WallChanges.h"
#include "wall/view/WallFrame.h"

#include <QThread>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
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

namespace {

// The notice of an unread group, by why it is unread and whether the retry still reads it; once
// it stopped at a read nobody answered, Refresh reads nothing on the link that went down: what
// reads the group then is Connect, or the link's return when the connection watcher runs.
void TellUnreadGroup(const tagUnreadGroup& unread)
{
    const QString group = QString::number(unread.nGroup + 1);
    const bool linkDown = unread.bRetryEnded && unread.bNoAnswer;
    const bool returnReads = linkDown && CWallChanges::Get().LinkReturnReads();
    if (unread.nSceneId) {
        const DeviceFailure failure = !unread.bRetryEnded ? DeviceFailure::SceneWallNotRead
                                      : !linkDown         ? DeviceFailure::SceneWallNotReadEnded
                                      : returnReads       ? DeviceFailure::SceneWallNotReadAtReturn
                                                          : DeviceFailure::SceneWallNotReadAtConnect;
        NotifyOperator(failure, {group, QString::number(unread.nSceneId)});
    } else {
        const DeviceFailure failure = !unread.bRetryEnded ? DeviceFailure::GroupWallNotRead
                                      : !linkDown         ? DeviceFailure::GroupWallNotReadEnded
                                      : returnReads       ? DeviceFailure::GroupWallNotReadAtReturn
                                                          : DeviceFailure::GroupWallNotReadAtConnect;
        NotifyOperator(failure, {group});
    }
}

// Whether the group's list holds the windows of the program's scene of that id: the same numbers
// with the same inputs.
bool ListShowsScene(int group, int sceneId, const std::vector<tagWINDOWITEM>& items)
{
    tagSceneGroup header;
    header.no = sceneId;
    std::vector<tagSceneWindow> windows;
    if (!CSceneStore::GetInstance()->GetSceneGroup(group, &header, &windows) || windows.size() != items.size())
        return false;
    std::map<int, int> stored, listed;
    for (const tagSceneWindow& w : windows)
        stored[w.nPos] = w.signalsource;
    for (const tagWINDOWITEM& item : items)
        listed[item.nWindowId] = item.nSourceCard;
    return stored == listed;
}

// Still the same unread group as when it was read.
bool StillUnread(const std::optional<tagUnreadGroup>& unread, const tagUnreadGroup& group)
{
    return unread && unread->nGroup == group.nGroup;
}

}  // namespace

void CExampleView::LeaveUnansweredSceneUnread(std::vector<tagUnreadGroup> groups, int sceneId, quint64 link)
{
    for (tagUnreadGroup& group : groups) {
        // Whether the processor shows the scene is not known: the group's own notice, not the
        // scene's. A group unread already stays as it was marked, its notice with it.
        group.nSceneId = 0;
        group.bSceneRoad = true;
        const std::optional<tagUnreadGroup> unread = CWallChanges::Get().Unread(group.nPanel);
        if (unread && unread->nGroup == group.nGroup)
            continue;
        wallcmd::ForgetUnreadGroups(group.nPanel);
        wallcmd::MarkGroupUnread(group);
    }
    PostToThreadOf(this, [this, groups, sceneId, link] {
        CWallChanges& wall = CWallChanges::Get();
        if (wall.Link() != link)
            return;
        for (const tagUnreadGroup& group : groups) {
            const std::optional<tagUnreadGroup> unread = wall.Unread(group.nPanel);
            if (!unread || unread->nGroup != group.nGroup)
                continue;
            if (wall.WantRetry(group.nPanel))
                WriteLog(GetLogDir(), 0, "场景调用: 处理器未应答场景ID=%d的调用, 屏组%d的窗口由重试再读 (%s)", sceneId - 1,
                         group.nGroup + 1, CUnreadRetry::ScheduleText().c_str());
            TellUnreadGroupAsShown(wall.Unread(group.nPanel).value_or(*unread));
        }
        InvalidateView();
        ReportRemoteOutcome(kRemoteSceneCall, 0, {});
    });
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
    // The groups whose lists the processor gives after the call, whatever the store holds.
    std::vector<int> reached;
    if (!RunOnWall(frame, [&] {
            type = m_context->ProcessorType();
            std::unique_ptr<ISceneCallContext> own;
            ISceneCallContext* calls = SceneCalls(frame, own);
            groupScenes = calls && calls->Store().IsGroupSceneSupported();
            handle = g_lDeviceHandle;
            // What came after this is newer than the call.
            before = changes.Stamp();
            const bool one = type == 4 && groupScenes;
            // The simulated matrix's call of the whole processor reaches every group it has too:
            // each is read back onto its own wall, but panel 0, which shows the called group.
            const auto everyGroup = [&](int p) {
                return type == 2 && !groupScenes && p != 0 && (m_nGroupsTheProcessorHas & (1u << p)) != 0;
            };
            for (int p = 0; p < CWallPanels::kPanelCount; ++p) {
                const bool readBack = type == 4 ? (one ? p == panel : p == panel || m_context->PanelConfig(p).bEnabled)
                                                : (p == panel && (type == 2 || type == 5)) || everyGroup(p);
                if (readBack)
                    reached.push_back(p);
            }
        }))
        // A stop came before the call was sent: the processor was never asked.
        return give(SceneCallOutcome::NotSent, 0);
    // Type 4 with group scenes rebuilds the called panel; every other rebuild empties all four.
    const bool onePanel = type == 4 && groupScenes;
    const std::vector<int> rebuilt = onePanel ? std::vector<int>{panel} : std::vector<int>{0, 1, 2, 3};
    const auto ageOf = [&](const tagWallStamp& stamp) {
        return onePanel ? changes.Age(stamp, {panel}) : changes.Age(stamp, {0, 1, 2, 3});
    };
    // On the matrices the called group shows on panel 0; on the simulated matrix the other groups
    // a call of the whole processor reached show on their own walls, as the connect shows them.
    const auto unreadGroup = [&](int p) {
        tagUnreadGroup unread;
        const bool ownWall = type == 2 && p != panel;
        unread.nPanel = type == 5 || (type == 2 && !ownWall) ? 0 : p;
        unread.nGroup = p;
        unread.nSceneId = sceneId;
        unread.bSceneRoad = !ownWall;
        return unread;
    };
    // Until its list is taken, a group read back hands out no window number.
    const auto markUnread = [&](int p) {
        const tagUnreadGroup unread = unreadGroup(p);
        wallcmd::ForgetUnreadGroups(unread.nPanel);
        wallcmd::MarkGroupUnread(unread);
    };
    // When the processor took the call: a scene call noted after this came to the processor
    // after this one, and so is newer, whichever reaches the wall first.
    tagWallStamp returned = before;
    const bool called = frame && (type == 2 || type == 4 || type == 5);
    if (called) {
        const int index = sceneId - 1;
        const int took = groupScenes ? HT_CallSceneByScrGroupID(handle, index, panel) : HT_CallScene(handle, index);
        WriteLog(GetLogDir(), 0, "调取场景ID=%d,%s", index, took ? "成功" : "失败");
        if (!took && contrl::LastCallUnanswered(handle)) {
            // Nobody answered: the processor may have taken the call. Its groups are left unread
            // on this thread, told and read again by the retry on the wall's.
            if (changes.Link() != before.nLink)
                return give(SceneCallOutcome::Overtaken, 0);
            changes.NoteReplaced(onePanel ? panel : -1, true);
            std::vector<tagUnreadGroup> groups;
            for (const int p : reached)
                groups.push_back(unreadGroup(p));
            LeaveUnansweredSceneUnread(groups, sceneId, before.nLink);
            return give(SceneCallOutcome::WallNotRead, 0);
        }
        if (!took) {
            // Nothing changed on the processor, so nothing changes in the view either.
            RunOnWallOfLink(frame, before.nLink, [&] { ReportRemoteOutcome(kRemoteSceneCall, 0, {}); });
            return give(SceneCallOutcome::NotCalled, 0);
        }
        // A group's scene replaces that group alone on the processor, whatever the view rebuilds.
        returned = changes.NoteSceneCalled(groupScenes ? panel : -1, contrl::LastAnsweredOrder());
    }
    // The lists read back taken: at once, or held for the operator's work on their panels.
    const auto takeReads = [this, frame, link = before.nLink](std::vector<tagGroupReadBack>& reads, QList<int>& windows,
                                                            bool& notRead) {
        bool taken = false;
        notRead = false;
        // After a disconnect or a connect each read is logged and left out.
        for (tagGroupReadBack& read : reads) {
            const std::optional<ReadBackTaken> took = TakeSceneReadBack(frame, read, windows);
            // A list held for the operator is taken once the work ends.
            taken = taken || !took || *took == ReadBackTaken::Taken;
            notRead = notRead || (took ? *took == ReadBackTaken::NotRead : !read.bRead);
        }
        return CWallChanges::Get().Link() == link && taken;
    };
    // A stop that keeps the link came while the processor was called (the Alarm configuration
    // dialog, the communication settings' OK): the thread that stopped this one may be waiting
    // for it to end, so it waits no more for the wall's thread. The lists the call reaches are
    // read back here and handed over to the view's door.
    const auto finishUnwaited = [&]() {
        const WallStampAge age = ageOf(before);
        if (age == WallStampAge::LinkChanged) {
            WriteLog(GetLogDir(), 0, "远程场景: 调用场景ID=%d后连接已断开或重连, 屏组%d未按场景重建", sceneId - 1, panel + 1);
            return give(SceneCallOutcome::Overtaken, 0);
        }
        const bool newer = age == WallStampAge::Replaced &&
                           (onePanel ? changes.SceneCalledSince(returned, {panel})
                                     : changes.SceneCalledSince(returned, {0, 1, 2, 3}));
        WriteLog(GetLogDir(), 0, "远程场景: 调用场景ID=%d时线程被停止 (连接保留), 读回处理器的窗口列表", sceneId - 1);
        changes.NoteReplaced(onePanel ? panel : -1);
        for (const int p : reached)
            markUnread(p);
        std::vector<tagGroupReadBack> reads;
        bool notRead = false;
        for (const int p : reached) {
            reads.push_back(wallcmd::ReadGroupBack(handle, unreadGroup(p)));
            notRead = notRead || !reads.back().bRead;
        }
        PostToThreadOf(this, [this, reads, newer, sceneId, takeReads, groupScenes, panel, link = before.nLink]() mutable {
            if (CWallChanges::Get().Link() != link)
                return;
            NoteSceneCalledOn(groupScenes ? panel : -1, sceneId);
            // The processor took the call, so its matrices follow it; a newer scene call has made
            // its own matrix call, which stands.
            if (!newer)
                CommandContext().CallMatrixScene(-1, sceneId);
            QList<int> windows;
            bool unread = false;
            const bool taken = takeReads(reads, windows, unread);
            InvalidateView();
            ReportRemoteOutcome(kRemoteSceneCall, taken && !newer && !unread ? 1 : 0, windows);
        });
        return notRead ? give(SceneCallOutcome::WallNotRead, 0)
               : newer ? give(SceneCallOutcome::Overtaken, 0)
                       : give(SceneCallOutcome::Called, 1);
    };
    if (called && WorkerStoppedKeepingLink())
        return finishUnwaited();
    int result = 0;
    QList<int> windows;
    std::vector<int> unstored;
    bool rebuiltNow = false;
    // Newer work came while the processor was called: its scene shows only as read back.
    bool overtaken = false;
    bool newerScene = false;
    if (!RunOnWall(frame, [&] {
            const WallStampAge age = ageOf(before);
            if (age == WallStampAge::LinkChanged) {
                WriteLog(GetLogDir(), 0, "远程场景: 调用场景ID=%d后连接已断开或重连, 屏组%d未按场景重建", sceneId - 1, panel + 1);
                return;
            }
            rebuiltNow = true;
            if (called)
                NoteSceneCalledOn(groupScenes ? panel : -1, sceneId);
            // The groups whose lists the processor gives after the call, whatever the store holds.
            const auto readBackAll = [&] {
                for (const int p : reached) {
                    if (std::find(unstored.begin(), unstored.end(), p) == unstored.end())
                        unstored.push_back(p);
                }
            };
            if (age == WallStampAge::Replaced) {
                // A scene call or a rebuild of its groups came while the processor was called: which
                // of the two the processor shows is only known by asking it, so its lists are read
                // back (a rebuild from a list read before the call would otherwise stand).
                WriteLog(GetLogDir(), 0, "远程场景: 调用场景ID=%d时屏组%d已由更新的场景调用或重建取代, 读回处理器的窗口列表",
                         sceneId - 1, panel + 1);
                overtaken = true;
                newerScene = onePanel ? changes.SceneCalledSince(returned, {panel})
                                      : changes.SceneCalledSince(returned, {0, 1, 2, 3});
                if (called) {
                    result = 1;
                    readBackAll();
                    // The processor took the call whatever overtook it, so its matrices follow it;
                    // a newer scene call has made its own matrix call, which stands.
                    if (!newerScene)
                        CommandContext().CallMatrixScene(-1, sceneId);
                }
                // A call the processor took was noted as a scene call when it returned.
                changes.NoteReplaced(onePanel ? panel : -1, !called);
            } else {
                if (called)
                    CommandContext().CallMatrixScene(-1, sceneId);
                // The processor shows this scene now: a list read before it, or still unread, is older.
                changes.NoteReplaced(onePanel ? panel : -1, !called);
                if (type == 2 && called) {
                    // The walls the call did not reach keep what they show, unread or not.
                    for (const int p : reached)
                        wallcmd::ForgetUnreadGroups(unreadGroup(p).nPanel);
                } else {
                    wallcmd::ForgetUnreadGroups(onePanel ? panel : -1);
                }
                if (called && SceneTakeHeld(rebuilt)) {
                    // The operator works on a group the scene replaces: the view takes what the
                    // processor lists, once that work has ended.
                    result = 1;
                    readBackAll();
                } else if (called && type == 2) {
                    // The simulated matrix shows what the call left on the processor, read back
                    // whether or not the program stores the scene (its copy may differ); the walls
                    // of the groups it did not reach keep what they show.
                    result = 1;
                    readBackAll();
                } else {
                    // The processor's scene, not the operator's design: a panel in design mode keeps it.
                    TakeBesideDesigns([&] { result = RebuildFromRemoteScene(frame, panel, sceneId, windows, unstored); });
                    if (!called) {
                        unstored.clear();  // nothing was called: the processor shows what it showed
                    } else if (age == WallStampAge::Commanded) {
                        // Window commands came while the processor was called: what it lists is read
                        // again rather than what the store holds.
                        readBackAll();
                    }
                }
            }
            for (const int p : unstored)
                markUnread(p);
            if (unstored.empty() && !overtaken) {
                InvalidateView();
                ReportRemoteOutcome(kRemoteSceneCall, result, windows);
            }
        })) {
        // The stop that keeps the link came before the wall's thread took this over.
        if (called && WorkerStoppedKeepingLink())
            return finishUnwaited();
        // Nothing went to the processor: the view would have rebuilt the group alone.
        return give(called ? SceneCallOutcome::NotCalled : SceneCallOutcome::NotSent, 0);
    }
    if (!rebuiltNow)
        return give(SceneCallOutcome::Overtaken, 0);
    if (unstored.empty())
        return give(result && !overtaken ? SceneCallOutcome::Called
                    : overtaken          ? SceneCallOutcome::Overtaken
                                         : SceneCallOutcome::NotCalled,
                    overtaken ? 0 : result);

    // The processor called a scene the program does not hold for these groups, or newer work came
    // meanwhile: the wall shows what the processor lists, read here and taken on the
    // user-interface thread.
    std::vector<tagGroupReadBack> reads;
    for (const int p : unstored)
        reads.push_back(wallcmd::ReadGroupBack(handle, unreadGroup(p)));
    const auto cameOf = [&](bool taken, bool notRead) {
        // A newer scene call shows what it shows: this one lights nothing.
        return notRead      ? SceneCallOutcome::WallNotRead
               : newerScene ? SceneCallOutcome::Overtaken
               : taken      ? SceneCallOutcome::Called
                            : SceneCallOutcome::Overtaken;
    };
    SceneCallOutcome came = SceneCallOutcome::Overtaken;
    if (!RunOnWall(frame, [&] {
            bool notRead = false;
            const bool taken = takeReads(reads, windows, notRead);
            if (changes.Link() != before.nLink)
                return;
            came = cameOf(taken, notRead);
            InvalidateView();
            ReportRemoteOutcome(kRemoteSceneCall, came == SceneCallOutcome::Called ? result : 0, windows);
        })) {
        if (!WorkerStoppedKeepingLink())
            return give(SceneCallOutcome::NotCalled, 0);
        // Read already: handed over without waiting, as above.
        bool notRead = false;
        for (const tagGroupReadBack& read : reads)
            notRead = notRead || !read.bRead;
        came = cameOf(true, notRead);
        PostToThreadOf(this, [this, reads, takeReads, came, result, link = before.nLink]() mutable {
            QList<int> taken;
            bool unread = false;
            takeReads(reads, taken, unread);
            if (CWallChanges::Get().Link() != link)
                return;
            InvalidateView();
            ReportRemoteOutcome(kRemoteSceneCall, came == SceneCallOutcome::Called ? result : 0, taken);
        });
    }
    return give(came, came == SceneCallOutcome::Called ? result : 0);
}

CExampleView::ReadBackTaken CExampleView::TakeGroupReadBack(IWallFrame* frame, tagGroupReadBack& read,
                                                             QList<int>& windows)
{
    if (!RequireUiThread("TakeGroupReadBack"))
        return ReadBackTaken::Overtaken;
    CWallChanges& changes = CWallChanges::Get();
    const tagUnreadGroup& group = read.group;
    const char* what = group.nSceneId ? "场景读回" : "窗口读回";
    const std::optional<tagUnreadGroup> unread = changes.Unread(group.nPanel);
    WallStampAge age = changes.Age(read.stamp, {group.nPanel, group.nGroup});
    // Read before the group was last marked unread (the link came back since, say): older than
    // what the mark stands for, whatever came since.
    if (age == WallStampAge::Current && StillUnread(unread, group) && read.stamp.nSerial < unread->nMark)
        age = WallStampAge::Commanded;
    // The log numbers the groups as the notices do. A group's retry is logged when it starts,
    // when it ends and why, and at the read it takes; the reads between say nothing.
    const int number = group.nGroup + 1;
    switch (age) {
    case WallStampAge::LinkChanged:
        WriteLog(GetLogDir(), 0, "%s: 屏组%d的窗口列表读于断开或重连之前, 未采用", what, number);
        return ReadBackTaken::Overtaken;
    case WallStampAge::Replaced:
    case WallStampAge::Commanded: {
        const char* why = age == WallStampAge::Replaced ? "读出时已有更新的场景调用或重建" : "读出时屏组已有改变";
        // Still unread after newer work that did not read it: the retry reads it.
        if (StillUnread(unread, group) && changes.WantRetry(group.nPanel))
            WriteLog(GetLogDir(), 0, "%s: 屏组%d的窗口列表%s, 未采用; 由重试再读 (%s)", what, number, why,
                     CUnreadRetry::ScheduleText().c_str());
        else
            WriteLog(GetLogDir(), 0, "%s: 屏组%d的窗口列表%s, 未采用", what, number, why);
        return ReadBackTaken::Overtaken;
    }
    case WallStampAge::Current:
        break;
    }
    if (!read.bRead) {
        // Something since read the group: nothing is left to tell.
        if (!StillUnread(unread, group))
            return ReadBackTaken::Overtaken;
        if (changes.WantRetry(group.nPanel)) {
            if (group.nSceneId)
                WriteLog(GetLogDir(), 0, "场景读回: 处理器未答屏组%d的窗口列表, 场景ID=%d后屏组为空; 由重试再读 (%s)",
                         number, group.nSceneId - 1, CUnreadRetry::ScheduleText().c_str());
            else
                WriteLog(GetLogDir(), 0, "窗口读回: 处理器未答屏组%d的窗口列表, 屏组保留原有窗口; 由重试再读 (%s)",
                         number, CUnreadRetry::ScheduleText().c_str());
        }
        TellUnreadGroupAsShown(changes.Unread(group.nPanel).value_or(*unread));
        return ReadBackTaken::NotRead;
    }
    // A scene's read-back and its retries show the windows as its stored scenes do; every other
    // read (Refresh, the link's return) rebuilds the group as the frame does, its locks with it. A
    // read for no wall (a new window's number) changes no wall's group.
    const int type = m_context->ProcessorType();
    const auto take = [&] {
        const bool ownWall = group.nPanel == group.nGroup;
        if (group.bSceneRoad || !frame || !frame->TakeGroupList(group.nGroup, read.items, ownWall))
            TakeReadBackWindows(frame, group.nPanel, group.nGroup, read.items, windows);
        // On the simulated matrix the group's own wall shows what the processor lists for it too,
        // as the connect shows it.
        if (type == 2 && group.bSceneRoad && group.nGroup != group.nPanel) {
            QList<int> ownWall;
            if (!frame || !frame->TakeGroupList(group.nGroup, read.items, true))
                TakeReadBackWindows(frame, group.nGroup, group.nGroup, read.items, ownWall);
        }
        if (CWallPanels::IsPanel(group.nGroup))
            m_nGroupsTheProcessorHas |= 1u << group.nGroup;
        if (frame)
            frame->NoteGroupListed(group.nGroup);
    };
    // Only Refresh rebuilds a panel in design mode; a read in the background leaves the design.
    if (read.bRefresh)
        take();
    else
        TakeBesideDesigns(take);
    // A scene the group was told it did not take shows after all. On the simulated matrix a
    // command on the group told as not carried out shows as the processor has it now, on every
    // wall that shows the group.
    NotifyGroupRead(group.nGroup,
                    [&](int sceneId) { return ListShowsScene(group.nGroup, sceneId, read.items); });
    if (type == 2)
        NotifyGroupShown(group.nGroup);
    // Beside an applied design the view still does not show the list: the group's mark stands
    // until Window mode brings the list back, and its notice says where the list is.
    if (!read.bRefresh && TakenBesideAppliedDesign(group.nPanel))
        return ReadBackTaken::Taken;
    bool ended = false;
    for (const tagUnreadGroup& forgotten : changes.ForgetGroupIfReadAfter(group.nGroup, read.stamp)) {
        ended = true;
        // A read that ends a failed group's trouble is logged; an ordinary one says nothing.
        if (wallcmd::RetryRuns(forgotten))
            wallcmd::LogRetryEnded(forgotten, "窗口列表已读入");
        else if (forgotten.bFailed)
            WriteLog(GetLogDir(), 0, "%s: 屏组%d的窗口列表已读入", what, number);
    }
    if (ended)
        NotifyDeviceSucceeded(DeviceFailure::SceneWallNotRead, {QString::number(number)});
    return ReadBackTaken::Taken;
}

void CExampleView::TellUnreadGroupsStopped(const std::vector<tagUnreadGroup>& groups, bool bNoAnswer)
{
    for (const tagUnreadGroup& group : groups) {
        const std::optional<tagUnreadGroup> unread = CWallChanges::Get().Unread(group.nPanel);
        if (!unread || unread->nMark != group.nMark || !unread->bRetryEnded)
            continue;
        // Said as the notice says it: after a read nobody answered the link is down, and what
        // reads the group is Connect, or the link's return when the watcher runs.
        const std::string why =
            !bNoAnswer ? "已读" + std::to_string(CUnreadRetry::kDelaysS.size()) + "次, 刷新时再读"
            : CWallChanges::Get().LinkReturnReads() ? std::string("处理器未应答, 连接恢复后再读")
                                                     : std::string("处理器未应答, 按连接后再读");
        wallcmd::LogRetryEnded(*unread, why.c_str());
        TellUnreadGroupAsShown(*unread);
    }
}

void CExampleView::TellUnreadGroupAsShown(const tagUnreadGroup& unread)
{
    if (TakenBesideAppliedDesign(unread.nPanel))
        NotifyOperator(DeviceFailure::DesignTakeStands, {QString::number(unread.nPanel + 1)});
    else
        TellUnreadGroup(unread);
}

void CExampleView::TellUnreadGroupsLinkDown()
{
    for (const tagUnreadGroup& unread : CWallChanges::Get().NoteLinkDown())
        TellUnreadGroupAsShown(unread);
}

void CExampleView::NoteSceneCalledOn(int group, int sceneId)
{
    for (const ScreenGroup g : ScreenGroup::All()) {
        if (group < 0 || g.Index() == group)
            m_wall.Record(g).nSceneCalled = sceneId;
    }
    InvalidateView();
}

bool CExampleView::KnowPanelWindows(int panel)
{
    CWallChanges& changes = CWallChanges::Get();
    // What the wall waits for (a scene's read-back puts the called group there), else a mark of
    // the group it draws, whichever wall that mark waits on.
    std::optional<tagUnreadGroup> unread = changes.Unread(panel);
    if (!unread && CWallPanels::IsPanel(panel))
        unread = changes.UnreadGroup(m_wall.GroupDrawn(panel).Index());
    if (!unread)
        return true;
    if (!RequireUiThread("KnowPanelWindows"))
        return false;
    tagGroupReadBack read = wallcmd::ReadGroupBack(g_lDeviceHandle, *unread);
    QList<int> windows;
    // A read not taken is told by the open that asked (TellWindowListUnread).
    const bool taken = TakeGroupReadBack(DefaultFrame(), read, windows) == ReadBackTaken::Taken;
    InvalidateView();
    return taken;
}

int CExampleView::NewWindowNumber(int kind, int panel)
{
    m_nUnreadAtOpen = -1;
    if (!KnowPanelWindows(panel))
        return kWindowListUnread;
    const int type = m_context->ProcessorType();
    const int group = wallcmd::GroupShownOn(m_wall, panel, type).Index();
    if (type == 2) {
        // The simulated matrix's numbers name a window whatever its group, and a window opens in
        // the group the panel shows: with more than one group the number is one no group holds.
        if (m_nGroupsTheProcessorHas == 0)
            return kWindowListUnread;
        if ((m_nGroupsTheProcessorHas & (m_nGroupsTheProcessorHas - 1)) != 0 || group != panel) {
            const int number = NumberNoGroupHolds(kind, group);
            // The wall opened on showed what its group no longer holds: it is read first.
            if (number >= 0 && !KnowPanelWindows(panel)) {
                m_nUnreadAtOpen = group;
                return kWindowListUnread;
            }
            return number;
        }
    }
    return TakeHeldDuringWork(panel, group) ? NumberTheProcessorLeavesFree(kind, panel, group)
                                            : AllocWindowNumber(kind, panel);
}
