// The frame's commands of the scene, matrix, audio and settings areas that do more than open a
// dialog: scene polling, a scene called from its file, the alarm configuration, the audio that
// follows the windows after the sync map changed. Dialogs that may talk to the processor run with
// scene polling paused.
#include "frame/MainFrame.h"

#include "app/DeviceList.h"
#include "app/DialogResult.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/Prompt.h"
#include "app/TessalyApp.h"
#include "matrix/audio/AudioVideoSyncMap.h"
#include "platform/Paths.h"
#include "scenes/AlarmDeviceManager.h"
#include "scenes/SceneStore.h"
#include "scenes/ScenesBar.h"
#include "wall/view/ExampleView.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

constexpr uint kWrongSceneFileText = 964;  // "选择错误的预案文件"

std::function<QString(const QString&)>& SceneFileChooser()
{
    static std::function<QString(const QString&)> chooser;
    return chooser;
}

QString ChooseSceneFile(QWidget* owner, const QString& folder)
{
    if (SceneFileChooser())
        return SceneFileChooser()(folder);
    return QFileDialog::getOpenFileName(owner, QString(), folder, QStringLiteral("scd files (*.scd)"));
}

// The controller number of a path inside a "Controllers" folder ("...Controllers\<n>\Layouts...",
// either separator) and the scene id of its file name "<id>.Layouts.scd". 0 when the path lies in
// no controller folder, 1 with the controller alone, 2 with both.
int ParseSceneFilePath(const QString& path, int* controller, int* sceneId)
{
    const int at = path.indexOf(QStringLiteral("Controllers"));
    if (at < 0)
        return 0;
    static const QRegularExpression folder(QStringLiteral("^Controllers[\\\\/](\\d+)[\\\\/]Layouts"));
    const QRegularExpressionMatch inFolder = folder.match(path.mid(at));
    if (!inFolder.hasMatch())
        return 0;
    *controller = inFolder.captured(1).toInt();
    static const QRegularExpression file(QStringLiteral("^(\\d+)\\.Layouts\\.scd$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch named = file.match(QFileInfo(QString(path).replace('\\', '/')).fileName());
    if (!named.hasMatch())
        return 1;
    *sceneId = named.captured(1).toInt();
    return 2;
}

}  // namespace

void CMainFrame::SetSceneFileChooser(std::function<QString(const QString& folder)> chooser)
{
    SceneFileChooser() = std::move(chooser);
}

int CMainFrame::RunWithPollingPaused(const QString& className, tagFrameDialogIo* pIo)
{
    StopScenePolling();
    const int result = RunFrameDialog(className, this, pIo);
    StartScenePolling(1);
    return result;
}

void CMainFrame::OnSceneFromFile()
{
    StopScenePolling();
    const int current = CDeviceList::GetInstance().GetCurrentIndex();
    // The dialog takes a folder of the file system: the program's back-slashed path would not
    // open there and would land in its file name field instead.
    const QString path = ChooseSceneFile(this, platform::NativePath(ControllerDir(current) + QStringLiteral("Layouts\\")));
    CExampleView* view = GetWallView();
    int controller = 0;
    int sceneId = 0;
    const int parsed = path.isEmpty() || !view ? 0 : ParseSceneFilePath(path, &controller, &sceneId);
    if (parsed != 0 && controller != current) {
        ShowPrompt(LoadResourceString(kWrongSceneFileText));
    } else if (parsed == 2) {
        if (view->CallSceneAndRebuild(sceneId, 1, 1, ShownGroup(), this) && m_wndSceneCaptionBar.parentWidget())
            m_wndSceneCaptionBar.SetActiveButton(sceneId);
    }
    StartScenePolling(1);
}

void CMainFrame::OnProcessModule()
{
    tagProcessModuleIo in;
    in.nProcessorType = g_nProcessorType;
    std::copy(std::begin(m_nProcessModule), std::end(m_nProcessModule), in.nModule);
    tagFrameDialogIo io{in, {}};
    RunWithPollingPaused(QStringLiteral("CProcessModule"), &io);
    if (const auto* out = std::any_cast<tagProcessModuleIo>(&io.output))
        std::copy(std::begin(out->nModule), std::end(out->nModule), m_nProcessModule);
}

void CMainFrame::OnAlarmConfig()
{
    // The alarm threads read the configuration the dialog rewrites: their boxes' poll ends now,
    // while a scene call already sent finishes on the link, which this keeps. The dialog shows at
    // once; they start again only on OK, once that call has ended. Until then the status bar says
    // that no box is watched, so that a Cancel does not leave the boxes unwatched unheard of.
    AskAlarmThreadsToStop();
    m_alarmWatch.StoppedUntilConfirmed(AlarmWatcher::Boxes);
    if (RunFrameDialog(QStringLiteral("CAlarmConfig"), this) != IDOK)
        return;
    m_alarmWatch.Confirmed(AlarmWatcher::Boxes);
    WaitForStoppedAlarmThreads();
    CAlarmDeviceManager::GetInstance()->ResetChannelStates();
    StartAlarmThread();
}

void CMainFrame::OnAudioSyncMap()
{
    const int type = g_nProcessorType;
    if (type != 2 && type != 4 && type != 5)
        return;
    if (RunFrameDialog(QStringLiteral("CChannelAudioMatrixSynMap"), this) != IDOK)
        return;
    if (type == 5) {
        if (QWidget* view = GetActiveView())
            view->update();
        m_wndNavigationBar.m_wndSourceTree.FillTreeMixMatrix();
        return;
    }
    ResyncFollowAudio();
    m_wndNavigationBar.m_wndSourceTree.FillTreeInputs();
}

void CMainFrame::ResyncFollowAudio()
{
    const CExampleView* view = GetWallView();
    if (!view)
        return;
    const CAudioVideoSyncMap& map = *CAudioVideoSyncMap::GetInstance();
    std::vector<tagAVSyncOutputChannel> outputs;
    std::vector<tagAVSyncInputChannel> inputs;
    map.GetOutputChannels(outputs);
    map.GetInputChannels(inputs);
    const bool matrixBound = map.GetBoundMatrixId() != 0;
    // A copy: switching may change the view's windows.
    const std::vector<tagWallWindow> windows = view->m_wall.windows[0];
    for (const tagWallWindow& window : windows) {
        int device = 0;
        bool bound = false;
        for (const tagAVSyncOutputChannel& output : outputs) {
            int deviceId = 0, deviceOutput = 0, windId = 0;
            output.GetIds(&deviceId, &deviceOutput, &windId);
            if (windId == window.nPos) {
                device = deviceId;
                bound = true;
                break;
            }
        }
        if (!bound)
            continue;
        // A quad card's four pictures each have their own audio.
        const int pictures = window.nKind == 9 ? 4 : 1;
        for (int i = 1; i <= pictures; ++i) {
            const auto entry = std::find_if(inputs.begin(), inputs.end(), [&](const tagAVSyncInputChannel& in) {
                return in.enable != 0 && in.id == window.nSource && (in.main == i || (in.main == 0 && i == 1));
            });
            if (entry == inputs.end())
                continue;
            const int audioInput = matrixBound ? entry->device_id : entry->device_input;
            const int sub = window.nKind == 9 ? i : 0;
            WriteLog(GetLogDir(), 0, "音视频同步切换:[ChannelId:%d:SubId=%d, WinId = %d]  %d ==>%d", window.nSource, sub,
                     window.nPos, audioInput, device);
            SwitchFollowAudio(window.nSource, sub, window.nPos);
        }
    }
}
