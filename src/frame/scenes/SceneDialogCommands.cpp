/*
 * Runs the scene polling and scene save dialogs and applies what they return. For polling, the
 * current settings are packed into a request, the dialog gets it as input, and its result code
 * decides whether the list is stored, the group is stopped or nothing changes. Polling is halted
 * before the dialog opens and started again after the result is applied.
 */
#include "frame/scenes/SceneDialogCommands.h"

#include "app/DialogResult.h"
#include "app/Globals.h"
#include "app/TessalyApp.h"
#include "frame/FrameDialogs.h"
#include "frame/MainFrame.h"
#include "scenes/ScenePollDlgSetting.h"
#include "scenes/SceneStore.h"
#include "scenes/ScenesBar.h"

namespace {

bool UpperPlatformMode()
{
    return theApp.g_PlatformLogin.nEnable == 1;
}

// The current group's polling record where the processor keeps scenes per group, else group 0's.
tagScenePollDialogIo ScenePollRequest()
{
    CSceneStore* store = CSceneStore::GetInstance();
    tagScenePollDialogIo request;
    request.group = store->IsGroupSceneSupported() ? g_nPanel : 0;
    tagScenePoll poll;
    store->GetPollSettings(&poll, request.group);
    request.list = poll.vecItems;
    request.interval = poll.interval;
    return request;
}

// Each group has its own timer, numbered from kScenePollTimer: group 2 uses kScenePollTimer + 2.
// The polling flag is shared by the groups.
void StopGroupPolling(CMainFrame& frame, int group)
{
    g_bScenePolling = 0;
    frame.KillTimer(CMainFrame::kScenePollTimer + static_cast<uint>(group));
    CSceneStore::GetInstance()->StopPolling(group);
}

// The group is taken from the request, not from g_nPanel, so the result goes to the group the
// dialog was opened for. The pointer form of any_cast gives null when the dialog left no output,
// and a start without output then changes nothing.
void ApplyScenePollResult(CMainFrame& frame, int result, const tagFrameDialogIo& io)
{
    const int group = std::any_cast<tagScenePollDialogIo>(io.input).group;
    const auto* chosen = std::any_cast<tagScenePollDialogIo>(&io.output);
    if (result == CScenePollDlgSetting::kStart && chosen)
        g_bScenePolling = StoreScenePollList(*CSceneStore::GetInstance(), group, chosen->list, chosen->interval);
    else if (result == CScenePollDlgSetting::kStop)
        StopGroupPolling(frame, group);
}

}  // namespace

void OnScenePollSettings(CMainFrame& frame)
{
    if (UpperPlatformMode())
        return;
    frame.StopScenePolling();
    tagFrameDialogIo io;
    io.input = ScenePollRequest();
    const int result = RunFrameDialog(QStringLiteral("CScenePollDlgSetting"), &frame, &io);
    ApplyScenePollResult(frame, result, io);
    // Whatever the dialog ended with: the watcher again, and the enabled groups step after 2 s.
    frame.StartScenePolling(0);
}

void OnSaveNewScene(CMainFrame& frame)
{
    if (RunFrameDialog(QStringLiteral("CScenseSavDialog"), &frame) != IDOK || UpperPlatformMode())
        return;
    frame.FollowShownGroup();
}
