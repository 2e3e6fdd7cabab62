// Command 33325: the configuration restored from a backup folder (frame/BackupRestore.h), and for
// the mixed matrix the backup's scenes imported into the processor first.
#include "frame/MainFrame.h"

#include "app/DeviceList.h"
#include "app/DialogResult.h"
#include "app/ExitUnwritten.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/Prompt.h"
#include "app/TessalyApp.h"
#include "frame/BackupRestore.h"
#include "scenes/SceneStore.h"
#include "scenes/ScenesBar.h"
#include "devices/contrl/Contrl.h"
#include "wall/commands/WallChanges.h"
#include "wall/view/ExampleView.h"

#include <QDir>
#include <QFileDialog>

namespace {

std::function<QString(QWidget*)>& BackupFolderChooser()
{
    static std::function<QString(QWidget*)> chooser;
    return chooser;
}

QString AskBackupFolder(QWidget* owner)
{
    if (const auto& chooser = BackupFolderChooser())
        return chooser(owner);
    const QString title = LanguageText("选择目录", "選擇目錄", "Select Directory");
    return QFileDialog::getExistingDirectory(owner, title, QString(), QFileDialog::ShowDirsOnly);
}

void ShowInvalidBackup()
{
    ShowPrompt(
        LanguageText("不是有校的备份文件路径!", "不是有校的備份文件路徑!", "It isn't valid path for backup file!"));
}

// The screen groups as the operator counts them (from 1), listed.
QString GroupList(const std::vector<int>& groups)
{
    QStringList numbers;
    for (const int group : groups)
        numbers << QString::number(group + 1);
    return numbers.join(QStringLiteral(", "));
}

// The restore's prompt, made when it shows: a controller named is the one the restore made the
// current one. When a wall was left unread the prompt says which walls the restore read, which a
// later read (the retry, the link's return) has read since, and which still show what they showed
// before the restore; bLaterRead: such a read comes without the operator.
void ShowRestored(const CMainFrame::tagWallsReadBack& walls = {}, bool bLaterRead = true,
                  const QString& controller = QString())
{
    QString text = LanguageText("备份文件,恢复成功!", "備份文件,恢復成功!", "Restore backup file , OK");
    if (!controller.isEmpty())
        text += QLatin1Char('\n') + LanguageText("当前控制器已改为备份中选定的: %1", "當前控制器已改為備份中選定的: %1",
                                                "The current controller is now the backup's: %1")
                                         .arg(controller);
    if (!walls.unread.empty()) {
        std::vector<int> since, still;
        for (const int group : walls.unread)
            (CWallChanges::Get().Unread(group) ? still : since).push_back(group);
        if (!walls.read.empty())
            text += QLatin1Char('\n') + LanguageText("已从处理器读回屏组 %1 的窗口", "已從處理器讀回屏組 %1 的窗口",
                                                    "Read back from the processor: screen group %1")
                                             .arg(GroupList(walls.read));
        if (!since.empty())
            text += QLatin1Char('\n') + LanguageText("屏组 %1 的窗口已由随后的读取读回", "屏組 %1 的窗口已由隨後的讀取讀回",
                                                    "Read back by a later read: screen group %1")
                                             .arg(GroupList(since));
        if (!still.empty())
            text += QLatin1Char('\n') +
                    (bLaterRead ? LanguageText("屏组 %1 未能读回: 仍显示恢复前的窗口, 处理器应答后将自动重新读取",
                                               "屏組 %1 未能讀回: 仍顯示恢復前的窗口, 處理器應答後將自動重新讀取",
                                               "Not read: screen group %1 still shows the windows of before the "
                                               "restore, and is read again once the processor answers")
                                : LanguageText("屏组 %1 未能读回: 仍显示恢复前的窗口, 请重新连接处理器以读回",
                                               "屏組 %1 未能讀回: 仍顯示恢復前的窗口, 請重新連接處理器以讀回",
                                               "Not read: screen group %1 still shows the windows of before the "
                                               "restore; connect to the processor again to read it"))
                        .arg(GroupList(still));
    }
    ShowPrompt(text);
}

// The restore replaces the configuration of every controller: the operator sees from where.
QString RestoreQuestion(const QString& folder)
{
    return LanguageText("是否用以下备份文件夹中的配置替换当前配置?\n",
                        "是否用以下備份文件夾中的配置替換當前配置?\n",
                        "Replace the configuration with the one of this backup folder?\n") +
           QDir::toNativeSeparators(folder);
}

// 1 restored; 0 with the operator told why (nothing changed then).
int RestoreFolders(const QString& folder, const CBackupRestore::tagOptions& options)
{
    switch (CBackupRestore::Restore(theApp.g_strAppDir, folder, options)) {
    case CBackupRestore::Result::Done:
        WriteLog(GetLogDir(), 0, "配置已从备份文件夹恢复: %s", QDir::toNativeSeparators(folder).toUtf8().constData());
        return 1;
    case CBackupRestore::Result::Invalid:
        ShowInvalidBackup();
        return 0;
    case CBackupRestore::Result::Failed:
        break;
    }
    WriteLog(GetLogDir(), 0, "配置恢复失败, 配置未改变: %s", QDir::toNativeSeparators(folder).toUtf8().constData());
    ShowPrompt(LanguageText("备份文件恢复失败，当前配置未改变!", "備份文件恢復失敗，當前配置未改變!",
                            "The backup could not be restored; the configuration is unchanged."));
    return 0;
}

}  // namespace

void CMainFrame::SetBackupFolderChooser(std::function<QString(QWidget* owner)> chooser)
{
    BackupFolderChooser() = std::move(chooser);
}

void CMainFrame::OnRestoreBackup()
{
    if (g_nProcessorType != 5 || CSceneStore::GetInstance()->GetFirmwareFlag())
        RestoreFromBackup();
    else
        RestoreAndImportToDevice();
}

int CMainFrame::RestoreFromBackup()
{
    const QString folder = AskBackupFolder(this);
    if (folder.isEmpty())
        return 0;
    // Nothing is copied from a folder that is no backup.
    if (!CBackupRestore::IsValidBackup(folder, false)) {
        ShowInvalidBackup();
        return 0;
    }
    // The backup's files replace every store's: an edit held for the next good save is named in
    // the confirmation.
    if (!ConfirmHeldEditsLost(UnwrittenLeaving::Restore, RestoreQuestion(folder)) || !RestoreFolders(folder, {}))
        return 0;

    // The processor keeps every window through a restore of the program's files: the walls are
    // read back from it, not emptied.
    CDeviceList& devices = CDeviceList::GetInstance();
    const int linked = devices.GetCurrentIndex();
    theApp.LoadDeviceConfig();
    const int selected = devices.GetCurrentIndex();
    FillControllerCombo();
    const auto readBack = [this](const QString& controller) { ReadBackRestoredWalls(controller); };
    tagControllerInfo record;
    if (selected == linked || !devices.GetCurrentDevice(&record) || !record.nEnable) {
        LoadControllerConfig(selected);
        readBack(QString());
        return 1;
    }
    // The backup selects another controller than the one linked: the program changes to it as the
    // operator's change of controller does, so that the link, the ribbon, the wall and the
    // processor type are all that one's, connected when the other one was, and its walls are read
    // back once its connect has ended. A link lost that the watcher waits to bring back counts as
    // connected.
    const bool bConnect = m_bOnline || m_bConnecting || m_hConnectThread != nullptr;
    const QString name = record.strName.isEmpty() ? QString::number(selected) : record.strName;
    GiveUpConnect();
    WhenConnectIdle([this, selected, bConnect, readBack, name] {
        ChangeController(selected, bConnect);
        // Not connected, the new controller's inputs are those a start lists, not the last
        // processor's.
        if (!bConnect)
            m_wndNavigationBar.ShowStartInputs();
        WhenConnectIdle([readBack, name] { readBack(name); });
    });
    return 1;
}

void CMainFrame::ReadBackRestoredWalls(const QString& controller)
{
    // The restore names itself to the wall: a drag or a menu of the operator's that its read-back
    // overtakes is told so, and sends nothing.
    const CSceneCallerScope restore(SceneCaller::Restore, 0);
    const tagWallsReadBack walls = ReadWallsBack();
    if (CExampleView* view = GetWallView())
        view->SelectPanel(g_nPanel, 1);
    FollowShownGroup();
    m_wndNavigationBar.RefillSourceTree();
    // The watcher reads the walls again once the link is back; a link that is up, the retry.
    const bool bLaterRead = m_hConnectThread != nullptr || (m_bOnline && !contrl::LinkDown(g_lDeviceHandle));
    ShowRestored(walls, bLaterRead, controller);
}

int CMainFrame::RestoreAndImportToDevice()
{
    const QString folder = AskBackupFolder(this);
    if (folder.isEmpty())
        return 0;
    if (!CBackupRestore::IsValidBackup(folder, true)) {
        ShowInvalidBackup();
        return 0;
    }
    if (!m_bOnline)
        return 0;
    tagFrameDialogIo io{CBackupRestore::WithTrailingBackslash(folder) + QStringLiteral("Controllers\\1\\Layouts"), {}};
    if (RunFrameDialog(QStringLiteral("CImportToDevice"), this, &io) != IDOK)
        return 0;

    // The scenes this client kept for the controller give way to the backup's, with the rest of
    // the configuration.
    const int controller = CDeviceList::GetInstance().GetCurrentIndex();
    CBackupRestore::tagOptions options;
    options.nSceneController = controller;
    options.bNeedLayouts = true;
    if (!ConfirmHeldEditsLost(UnwrittenLeaving::Restore) || !RestoreFolders(folder, options))
        return 0;
    LoadControllerConfig(controller);
    FollowShownGroup();
    ShowRestored();

    // The wall shows the first restored scene of group 0, which the processor now holds too.
    std::vector<tagSceneGroup> headers;
    CSceneStore::GetInstance()->GetGroupHeaders(0, headers);
    CExampleView* view = GetWallView();
    if (!headers.empty() && view) {
        const int sceneId = headers.front().no;
        if (view->CallSceneAndRebuild(sceneId, 1, 1, ShownGroup(), nullptr) && m_wndSceneCaptionBar.parentWidget())
            m_wndSceneCaptionBar.SetActiveButton(sceneId);
    }
    return 1;
}
