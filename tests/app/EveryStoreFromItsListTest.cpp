// Every store on the program's list of stores (app/StoreList.h), in every state its file may be
// in when the program starts, takes a first and a second edit as the list says: kept, and back
// after a restart (the program exits, starts again on the same folders, and shows the store as its
// start loaded it);
// refused with its reason where it was typed, the file byte for byte; or, for a file whose write
// fails, told with what really happens to the edit, which is then kept for the next good save or
// put back as told. What the program writes meanwhile is watched: a file written that is not on
// the list, as a store's or as one holding no typed value, fails the test.
#include "app/AppModulConfig.h"
#include "app/AudioDeviceStore.h"
#include "app/ModifyName.h"
#include "app/ModuleConfig.h"
#include "cameras/ExPlatformToolBox.h"
#include "matrix/audio/PCAudioMngModeDlg.h"
#include "matrix/audio/AudioCardLayout.h"
#include "matrix/audio/AudioVideoSyncMap.h"
#include "matrix/audio/ChannelAudioMatrixSynMap.h"
#include "matrix/PCAudioMngDlg.h"
#include "app/DialogResult.h"
#include "app/DisplaySettings.h"
#include "app/ModifyControlName.h"
#include "app/DeviceList.h"
#include "app/Log.h"
#include "app/OperatorNotice.h"
#include "app/SignalSourceStore.h"
#include "app/StoreList.h"
#include "app/StoreSaveNotice.h"
#include "app/StoreValueRefusal.h"
#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/HotkeyManager.h"
#include "app/HotkeyPanel.h"
#include "app/ResolutionFileManger.h"
#include "app/TessalyApp.h"
#include "app/UserListEditor.h"
#include "app/UserRights.h"
#include "cameras/CameraLoopMap.h"
#include "cameras/Input64Image.h"
#include "cameras/CameraPolling.h"
#include "cameras/CameraSceneLoopDlg.h"
#include "cameras/CameraSceneXml.h"
#include "cameras/LocalPlatform.h"
#include "cameras/MebellServerConfig.h"
#include "cameras/MingSoftPlatform.h"
#include "cameras/MonitorTopPlantDlg.h"
#include "app/PlatformLogin.h"
#include "devices/contrl/Contrl.h"
#include "display/MultiScrControl.h"
#include "display/ScrConfigPanel.h"
#include "display/ScreenCtrlSettings.h"
#include "display/ScreenProtocolOpt.h"
#include "display/walls/SimpleScrWnd.h"
#include "matrix/ScrMatrixLink.h"
#include "app/ControlId.h"
#include "app/ModifyMatrixName.h"
#include "frame/MainFrame.h"
#include "link/CommunicateSetting.h"
#include "link/Korvaths500Config.h"
#include "matrix/keyboard/KeyboardBridge.h"
#include "matrix/keyboard/KeyboardP2PLink.h"
#include "matrix/keyboard/KeyboardSettting.h"
#include "frame/FrameDialogs.h"
#include "matrix/MatrixManager.h"
#include "app/MixMatrixStore.h"
#include "settings/OutputChannelLogPhyMap.h"
#include "settings/OutputChannelResoluteDlg.h"
#include "wall/editing/WallMenuCommands.h"
#include "matrix/MatrixSceneSave.h"
#include "matrix/MatrixSetting2.h"
#include "matrix/sdi/SDIMatrixScenes.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "platform/SerialPorts.h"
#include "scenes/AlarmConfig.h"
#include "scenes/AlarmDeviceManager.h"
#include "scenes/SceneStore.h"
#include "settings/FontOverlap.h"
#include "settings/FontOverlapSettings.h"
#include "settings/BkmapFile.h"
#include "settings/CombGroupCtrl.h"
#include "controls/ListCtrlEx.h"
#include "settings/ControlSettingOutput.h"
#include "settings/CustomedTimeCtl.h"
#include "scenes/SignalModeFile.h"
#include "controls/ReportCtrl.h"
#include "settings/PingJieSettings.h"
#include "settings/PixelRateSetting.h"
#include "settings/SimpleScrGroup.h"
#include "sources/MonitorTree.h"
#include "sources/SignalSourceTree.h"
#include "sources/OpenWinMode.h"
#include "sources/CardPanel.h"
#include "sources/ContrlPanel.h"
#include "sources/OutputCardSetting.h"
#include "app/OutputTable.h"
#include "sources/SourceGroupStore.h"
#include "sources/WindowConfig.h"
#include "support/ModalScript.h"
#include "support/SimProcess.h"
#include "support/DeviceExFake.h"
#include "devices/deviceex/DeviceEx.h"
#include "devices/deviceex/DeviceExBackend.h"
#include "support/InterfaceLanguage.h"
#include "support/PromptRecorder.h"
#include "support/StoreReaders.h"
#include "support/TestSupport.h"
#include "ui/CommandRouter.h"
#include "ui/HotKeyCtrl.h"
#include "ui/RibbonComboBox.h"
#include "ui/SpinButtonCtrl.h"
#include "ui/XListCtrl.h"
#include "wall/view/ExampleView.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QRadioButton>
#include <cstring>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace everystorefromitslisttest {

using namespace storereaders;

QString Typed(int k)
{
    return QStringLiteral("Edit %1 \u5927\u5c4f").arg(k);
}

// An edit's answer: taken, or refused with why (a write that failed is no refusal: it is told).
struct tagEdit {
    bool taken = true;
    XmlStoreValueFault fault = XmlStoreValueFault::None;
};

// How the test reaches a store of the list once the program has started: the store as the
// program's start loaded it, the operator's edit k of item k, and item k as the store now holds it.
struct tagStoreDriver {
    const char* what;
    std::function<void()> start;
    std::function<tagEdit(int k)> edit;
    std::function<QString(int k)> held;
    // Each good save writes a copy of all the program holds elsewhere: an edit put back is in the
    // file again with the next good save, as everything the program holds.
    bool savesWholeCopy = false;
    // Files of the program folder its door needs, as the demo's folder does not hold them: laid
    // before the program starts (over the demo's, the store's own file in its state), and the
    // demo's put back after.
    std::vector<std::pair<QString, QByteArray>> folderFiles;
    // The program's own device plug-in library, with its records file, in place of the test's fake.
    bool ownPlugIn = false;
};

// The folder's files with their bytes, by path relative to it (a folder in a file's place
// reads as "<folder>").
std::map<QString, QByteArray> FolderFiles(const QString& root)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            if (QDir(path).isEmpty())
                files[relative] = "<folder>";
            continue;
        }
        QFile file(path);
        files[relative] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    return files;
}

// The paths whose content differs between the two snapshots (written, made or removed).
QStringList Written(const std::map<QString, QByteArray>& before, const std::map<QString, QByteArray>& after)
{
    QStringList written;
    for (const auto& [path, bytes] : after) {
        // A folder made empty holds no value: the test's own, in a file's place, or the log's.
        if (bytes == "<folder>")
            continue;
        const auto it = before.find(path);
        if (it == before.end() || it->second != bytes)
            written << path;
    }
    for (const auto& [path, bytes] : before) {
        if (!after.count(path) && bytes != "<folder>")
            written << path;
    }
    return written;
}

// The file as the state has it before the program starts; nullopt: no file.
std::optional<QByteArray> StateBytes(const tagProgramStore& store, StoreFileState state)
{
    const bool profile = *store.root == '\0';
    if (QByteArray(store.root) == "TDVX") {
        // The plug-in library's records: their head alone (magic, version, no record), or a file of
        // another format.
        if (state == StoreFileState::DeclarationOnly)
            return QByteArray("TDVX\x01\0\0\0\0\0\0\0", 12);
        if (state == StoreFileState::OtherRoot)
            return QByteArray("OTHR\x01\0\0\0", 8) + QByteArray(32, '\x5a');
    }
    if (QByteArray(store.root).startsWith("HKEY_")) {
        // A registry export: its header alone, or the keys of someone else.
        const QByteArray header = "Windows Registry Editor Version 5.00\r\n\r\n";
        if (state == StoreFileState::DeclarationOnly)
            return header;
        if (state == StoreFileState::OtherRoot)
            return header + "[HKEY_CURRENT_USER\\Software\\Other]\r\n\"keep\"=\"1\"\r\n\r\n";
    }
    switch (state) {
    case StoreFileState::Missing: return std::nullopt;
    case StoreFileState::Empty: return QByteArray();
    case StoreFileState::DeclarationOnly:
        return profile ? QByteArray("; kept by hand\r\n") : QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n");
    case StoreFileState::OtherRoot:
        return profile ? QByteArray("[OTHER]\r\nkeep=1\r\n")
                       : QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<OTHER>\r\n    <keep id=\"1\" />\r\n"
                                    "</OTHER>\r\n");
    case StoreFileState::Unwritable: return std::nullopt;  // the demo's file, or none: set apart
    }
    return std::nullopt;
}

// The program's own plug-in library in the test fake's place while it lives, when asked.
class ScopedOwnPlugIn {
public:
    ScopedOwnPlugIn(bool own, deviceex::IBackend* fake) : m_fake(own ? fake : nullptr)
    {
        if (m_fake)
            deviceex::SetBackend(nullptr);
    }
    ~ScopedOwnPlugIn()
    {
        if (m_fake)
            deviceex::SetBackend(m_fake);
    }
    ScopedOwnPlugIn(const ScopedOwnPlugIn&) = delete;
    ScopedOwnPlugIn& operator=(const ScopedOwnPlugIn&) = delete;

private:
    deviceex::IBackend* m_fake;
};

class StoreRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder as scripts/demo lays it out.
        const QString home = m_folder.Path();
        ASSERT_TRUE(testsupport::LayOutDemoHome(m_folder));
        SetLogDir(home + "Log");
        // The operator's login at the program's start; the stores do not depend on who logs in.
        m_previousLogin = CBCGPTessalyApp::SetStartupLogin([] { return IDOK; });
        m_previousHandler = SetOperatorNoticeHandler(NoticeRecorder({}));
    }

    // What a store tells the operator is kept by the test, and goes on to the handler before it
    // (the program's frame, while it runs).
    OperatorNoticeHandler NoticeRecorder(OperatorNoticeHandler next)
    {
        return [this, next](const tagOperatorNotice& notice, bool succeeded) {
            if (!succeeded && (notice.failure == DeviceFailure::StoreNotSaved ||
                               notice.failure == DeviceFailure::StoreNotWritten ||
                               notice.failure == DeviceFailure::StoreNotWrittenPutBack ||
                               notice.failure == DeviceFailure::StoreDamaged))
                m_notices.push_back(notice);
            if (next)
                next(notice, succeeded);
        };
    }

    void TearDown() override
    {
        ExitProgram();
        CBCGPTessalyApp::SetStartupLogin(m_previousLogin);
        theApp.m_arrUsers.clear();
        theApp.m_arrAddedUsers.clear();
        theApp.m_arrDeletedUsers.clear();
        theApp.SetLoginUser(tagUserInfo{});
        platform::DropRegistryCache();
        SetOperatorNoticeHandler(m_previousHandler);
    }

    // The program starts on the test's folders, as the operator starts it: the login, then the
    // main frame with every store its start loads.
    void StartProgram()
    {
        platform::DropRegistryCache();
        theApp.m_arrUsers.clear();
        theApp.m_arrAddedUsers.clear();
        theApp.m_arrDeletedUsers.clear();
        ASSERT_TRUE(theApp.InitInstance()) << "the program did not start";
        m_frame = GetMainFrame();
        ASSERT_NE(m_frame, nullptr);
        m_frameHandler = SetOperatorNoticeHandler({});
        SetOperatorNoticeHandler(NoticeRecorder(m_frameHandler));
        QCoreApplication::processEvents();
    }

    // The program exits as its Exit does: the main window closes, then the application's exit.
    void ExitProgram()
    {
        if (!m_frame)
            return;
        QCoreApplication::processEvents();
        // The frame hands back the handler it found.
        SetOperatorNoticeHandler(std::move(m_frameHandler));
        delete m_frame;
        m_frame = nullptr;
        theApp.ExitInstance();
        EndProcess();
    }

    // The program exits through its own Exit, as the operator closes its window, inside the
    // program's main loop: the exit's question answered `answer`. The questions it asked. On OK
    // the loop ends, the frame goes and the shut-down runs; on Cancel the program runs on.
    QStringList ExitThroughTheFrame(bool answer)
    {
        testsupport::PromptRecorder prompts(answer);
        if (!answer) {
            EXPECT_FALSE(m_frame->close()) << "Cancel keeps the program running";
            EXPECT_EQ(GetMainFrame(), m_frame);
            return prompts.Texts();
        }
        QCoreApplication::processEvents();
        // The frame hands back the handler it found.
        SetOperatorNoticeHandler(std::move(m_frameHandler));
        CMainFrame* frame = std::exchange(m_frame, nullptr);
        QTimer::singleShot(0, frame, [frame] { frame->close(); });
        // Only keeps a loop that never ends from stalling the suite.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(120000);
        EXPECT_EQ(theApp.Run(), 0) << "the exit ended the main loop";
        EndProcess();
        return prompts.Texts();
    }

    // What ends with the program's process, for the next start in this one.
    void EndProcess()
    {
        // The frame ends the processor library with it; the next start needs it again.
        HT_Initialize();
        // The process ends with the program: the next one finds its stores empty, and holds only
        // what its own start loads.
        Renew(CSignalSourceStore::GetInstance());
        Renew(CAudioDeviceStore::GetInstance());
        Renew(CDeviceList::GetInstance());
        Renew(CMatrixManager::GetInstance());
        Renew(CUserRights::GetInstance());
        Renew(CSDIMatrixScenes::GetInstance());
        Renew(*CSceneStore::GetInstance());
        *CLocalPlatform::GetInstance() = CLocalPlatform();
        Renew(CSourceGroupStore::GetInstance());
        theApp.g_PlatformLogin = tagPlatformLogin();
        Renew(CBkmapUnsaved::GetInstance());
        // The audio-video map, as a process that has not loaded it holds it.
        std::destroy_at(CAudioVideoSyncMap::GetInstance());
        std::construct_at(CAudioVideoSyncMap::GetInstance(), CMatrixManager::GetInstance(), CAudioCardLayout::GetInstance());
        Renew(CMixMatrixStore::GetInstance());
        Renew(CScreenGroupsUnsaved::GetInstance());
        // The polling worker and its map end with the process.
        StopCameraPolling();
        CCameraLoopMap::GetInstance().Assign({});
        // The alarm boxes as a start that reads no file finds them.
        CAlarmDeviceManager::GetInstance()->LoadConfig(QString(), QString());
        Renew(CDisplaySettings::GetInstance());
        // The shortcuts as a new process holds them before its start reads them.
        CHotkeyManager::GetInstance().m_mapHotkeys.clear();
        // The power-off lock's settings as a new process holds them before its start reads them.
        g_nPowerOffUsed = 0;
        g_nPowerOffMode = 0;
        g_nPowerLockTime = 60;
        g_bLockedForOneClick = 1;
        g_nPowerOffFontSize = 60;
        g_bPowerOffAlignLeft = 1;
        g_crPowerOffColor = 0xFF0000;
        // The settings of all controllers the application object and the module switches keep,
        // as a new process holds them before its start reads them.
        std::fill(std::begin(g_TimedPower), std::end(g_TimedPower), tagTimedPower());
        theApp.m_arrExtPlatforms.clear();
        theApp.m_bManualAudio = 0;
        theApp.m_bAutoAudio = 1;
        theApp.m_bSingleAudioChannel = 1;
        theApp.m_bMultiAudioChannel = 0;
        CModuleConfig::GetInstance().Load(QString());
        // The screen groups' intervals as a new process holds them before its start reads them.
        std::fill(std::begin(g_nScreenDelayTimer), std::end(g_nScreenDelayTimer), 10);
        // A new process has told no file yet: one its start does not load (the plug-in library's
        // damaged records) is told again at its first edit.
        ForgetToldStores();
        theApp.m_arrUsers.clear();
        theApp.m_arrAddedUsers.clear();
        theApp.m_arrDeletedUsers.clear();
    }

    // A store as a process that has not loaded it holds it.
    template <typename Store>
    static void Renew(Store& store)
    {
        std::destroy_at(&store);
        std::construct_at(&store);
    }

    // The program exits and starts again on the same folders; the store is reached as the new
    // program holds it.
    void Restart(const tagStoreDriver& driver)
    {
        ExitProgram();
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        driver.start();
    }

    QString File(const char* relative) const { return m_folder.File(relative); }

    // The file of the controller the program shows ("<n>" its number).
    static QString OfController(const char* relative)
    {
        return QString::fromUtf8(relative).replace(QStringLiteral("<n>"),
                                                   QString::number(CDeviceList::GetInstance().GetCurrentIndex()));
    }

    // The file of a store of the list, with controller 1 for "<n>".
    static QString FileOf(const tagProgramStore& store)
    {
        // A store of one file per record ("*"): the file of record 1.
        return QString::fromUtf8(store.file).replace(QStringLiteral("<n>"), QStringLiteral("1")).replace(QLatin1Char('*'), QLatin1Char('1'));
    }

    // The test's ways to each store of the list, by its file, one for each setter that an
    // operator's edit reaches; empty for a store it has none for.
    const std::vector<tagStoreDriver>& Drivers(const tagProgramStore& store)
    {
        if (m_drivers.empty())
            MakeDrivers();
        return m_drivers[QString::fromUtf8(store.file)];
    }

    void MakeDrivers()
    {
        const auto names = [this] { m_names = &CSignalSourceStore::GetInstance(); };
        m_drivers["Controllers/Config/SpM_Name.xml"] = {
            {"source names", names,
             [this](int k) { return tagEdit{true, m_names->SetSourceName(1, k, 0, Typed(k).toStdString())}; },
             [this](int k) { return Source(*m_names, k); }},
            {"controller names", names,
             [this](int k) { return tagEdit{true, m_names->SetControllerName(k, Typed(k).toStdString())}; },
             [this](int k) { return storereaders::Controller(*m_names, k); }}};
        m_drivers["Controllers/<n>/Config/OuputChannl.xml"] = {{"wall output-channel names",
            [this] { m_names = &CSignalSourceStore::GetInstance(); },
            [this](int k) {
                tagNameSet set;
                set.SetAll(Typed(k));
                tagEdit edit;
                edit.taken = m_names->SetWallChannelName(0, k, &set, &edit.fault) == 1;
                return edit;
            },
            [this](int k) { return Wall(*m_names, k); }}};
        m_drivers["Controllers/<n>/Config/AudioMatrix.xml"] = {{"audio names",
            [this] { m_audio = &CAudioDeviceStore::GetInstance(); },
            [this](int k) { return tagEdit{true, m_audio->SetInputName(7, k, Typed(k).toStdString())}; },
            [this](int k) { return Audio(*m_audio, k); }}};
        m_drivers["Controllers/Config/MultiDevice.xml"] = {{"controller list",
            [this] { m_devices = &CDeviceList::GetInstance(); },
            [this](int k) { return ControllerDialogOk(k); }, [this](int k) { return Listed(*m_devices, Controller(k)); }}};
        m_drivers["Controllers/<n>/Config/Matrix-Route.xml"] = {{"matrix input names",
            [this] { m_matrices = &CMatrixManager::GetInstance(); },
            [this](int k) {
                tagEdit edit;
                edit.taken = m_matrices->SetChannelInfo(1, k, k, Typed(k), &edit.fault) == 1;
                return edit;
            },
            [this](int k) { return MatrixChannel(*m_matrices, k); }}};
        m_drivers["Controllers/<n>/matrixLayout/name/Layout_Name.xml"] = {{"matrix layout names",
            [this] { m_matrices = &CMatrixManager::GetInstance(); },
            [this](int k) {
                tagEdit edit;
                edit.taken = m_matrices->SetLayoutName(1, k, Typed(k), &edit.fault);
                return edit;
            },
            [this](int k) { return Layout(*m_matrices, k); }}};
        m_drivers["Controllers/Config/UserRights.xml"] = {{"user rights",
            [this] { m_rights = &CUserRights::GetInstance(); },
            [this](int k) {
                tagEdit edit;
                edit.taken = m_rights->SetUserScreens(Typed(k).toStdString(), 3, 0, {k}, &edit.fault);
                return edit;
            },
            [this](int k) { return User(*m_rights, k); }}};
        m_drivers["Controllers/<n>/Config/SDIMatrixScene.xml"] = {{"SDI matrix scenes",
            [this] { m_sdi = &CSDIMatrixScenes::GetInstance(); },
            [this](int k) {
                tagEdit edit;
                edit.taken = m_sdi->SaveScene(k, Typed(k).toStdString(), CSDIMatrixRouting(), &edit.fault) == 1;
                return edit;
            },
            [this](int k) { return Scene(*m_sdi, k); }}};
        m_drivers["Controllers/<n>/Config/WinName.txt"] = {{"window names",
            [this] { m_names = &CSignalSourceStore::GetInstance(); },
            [this](int k) {
                m_names->SetWindowName(0, k, Typed(k));
                return tagEdit{};
            },
            [this](int k) {
                tagWindowName name;
                return m_names->FindWindowName(0, k, &name) ? name.strName : QStringLiteral("<none>");
            }}};
        MakeMoreDrivers();
    }

    void MakeMoreDrivers()
    {
        // Item k is screen group k of scene 1: the Scenes page's Save makes it, its Edit renames it,
        // in the store the page lists.
        m_drivers["Controllers/<n>/Layouts/*.layouts.scd"] = {
            {"scenes",
             [this] { m_scenes = &m_frame->m_wndNavigationBar.m_wndScenesBar.Store(); },
             [this](int k) {
                 if (m_scenes->IsGroupValid(1, k))
                     return tagEdit{m_scenes->RenameScene(1, k, Typed(k))};
                 tagSceneGroup header;
                 header.no = 1;
                 header.name = Typed(k);
                 return tagEdit{m_scenes->SaveSceneGroup(2, k, header, {}) == 1};
             },
             [this](int k) {
                 tagSceneGroup header;
                 header.no = 1;
                 std::vector<tagSceneWindow> windows;
                 return m_scenes->GetSceneGroup(k, &header, &windows) ? header.name : QStringLiteral("<none>");
             }}};
        m_drivers["Controllers/camera_scene/local_camera_list.xml"] = {
            {"local camera groups",
             [this] { m_cameras = CLocalPlatform::GetInstance(); },
             [this](int k) {
                 m_cameras->AddGroup(0, k, Typed(k));
                 return tagEdit{m_cameras->SaveCameraList() == 1};
             },
             [this](int k) {
                 for (const tagCameraGroup& group : m_cameras->RootGroup.vecChildren) {
                     if (group.nGroupId == k)
                         return QString::fromStdWString(group.strName);
                 }
                 return QStringLiteral("<none>");
             }}};
        m_drivers["Tessaly/registry.reg"] = {
            {"operators",
             [] {},  // the application's own list
             [](int k) {
                 EXPECT_EQ(CUserListEditor::Add(Typed(k), QStringLiteral("pw"), QStringLiteral("pw"), kUserTypeUsers, 0),
                           UserEdit::Done);
                 const bool applied = theApp.ApplyUserChanges();
                 return tagEdit{applied};
             },
             [](int k) {
                 for (const tagUserInfo& user : theApp.m_arrUsers) {
                     if (FixedText(user.szName) == Typed(k))
                         return Typed(k);
                 }
                 return QStringLiteral("<none>");
             }}};
        MakeSettingsDrivers();
        MakeKeyboardDrivers();
        MakeMatrixSceneDrivers();
        MakeGroupAndAlarmDrivers();
        MakeScreenControlDrivers();
        MakeWallNameDrivers();
        MakePowerTimerDrivers();
        MakeTopPlantDrivers();
        MakeCameraSceneDrivers();
        MakeBackgroundDrivers();
        MakeDisplayFileDrivers();
        MakeControllerConfigDrivers();
        MakeMatrixConfigDrivers();
        MakeMapAndTableDrivers();
        MakeWallConfigDrivers();
        MakeOverlayAndSourceDrivers();
        MakeCardMapAndOutsideWallDrivers();
        MakeDeviceRecordDrivers();
        MakeAudioVideoSyncDrivers();
        MakeMixMatrixDrivers();
        MakeScreenGroupDrivers();
        MakeUserAreaDrivers();
        MakeGroupModeDrivers();
        MakeGroupProtocolDrivers();
        MakeRemainingSettingsDrivers();
    }

    // A processor of the simulator, on a world of its own.
    struct tagSimulatedProcessor {
        testsupport::TempFolder folder;
        testsupport::SimProcess sim;
    };

    // The program, once started, pointed at the simulator and connected to it as the operator's
    // Connect does: the demo's wall controller, listed at the simulator's address. The simulator is
    // started by the first call, on `world`.
    void ConnectToSimulator(const testsupport::TempFolder& folder, testsupport::SimProcess& sim, const QByteArray& world)
    {
        if (!sim.IsRunning()) {
            ASSERT_TRUE(folder.Write(QStringLiteral("world.json"), world));
            ASSERT_TRUE(sim.Start(folder.File(QStringLiteral("world.json"))));
        }
        QByteArray listed = m_folder.Read(QStringLiteral("Controllers/Config/MultiDevice.xml"));
        listed.replace("port=\"5000\"", "port=\"" + QByteArray::number(sim.Port()) + "\"");
        ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/Config/MultiDevice.xml"), listed));
        CDeviceList::GetInstance().Load(File("Controllers/Config/MultiDevice.xml"));
        QSignalSpy finished(m_frame, &CMainFrame::connectFinished);
        m_frame->OnConnectRequest();
        ASSERT_TRUE(!finished.isEmpty() || finished.wait(30000)) << "the connect ended";
        ASSERT_EQ(finished.takeFirst().at(0).toInt(), 1) << "the program connected to the processor";
    }

    // The same on the simulator's world `scenario`, as lay changes it.
    void ConnectToSimulatedProcessor(tagSimulatedProcessor& processor, const char* scenario,
                                     const std::function<void(QByteArray&)>& lay = {})
    {
        QByteArray world;
        if (!processor.sim.IsRunning()) {
            QFile file(testsupport::SimScenario(QString::fromUtf8(scenario)));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            world = file.readAll();
            if (lay)
                ASSERT_NO_FATAL_FAILURE(lay(world));
        }
        ConnectToSimulator(processor.folder, processor.sim, world);
    }

    static constexpr uint kCardsCommand = 33224;
    static constexpr uint kRestoreCommand = 33325;

    // A controller's card map. Item k is output k's form, HDMI, chosen on the card panel that the
    // ribbon's Cards opens, on a processor whose outputs 1 to 3 are cards of a recorded form (DVI,
    // HDMI or HDBaseT): the outputs' face, output k's connector, HDMI, the popup's OK.
    void MakeCardMapAndOutsideWallDrivers()
    {
        auto processor = std::make_shared<tagSimulatedProcessor>();
        const auto connect = [this, processor] {
            ConnectToSimulatedProcessor(*processor, "processor-basic.json", [](QByteArray& world) {
                for (const QByteArray card : {QByteArray(R"("type": 2, "version": "<Output Card Version is 7>")"),
                                              QByteArray(R"("type": 7, "signal": 1)"),
                                              QByteArray(R"("type": 7, "signal": 0)")}) {
                    ASSERT_TRUE(world.contains(card));
                    world.replace(card, R"("type": 18)");
                }
            });
        };
        m_drivers["Controllers/<n>/Config/InputCardMap.txt"] = {
            {"card panel: an output's form", connect, [this](int k) { return OutputFormOk(k); },
             [](int k) {
                 int form = 0;
                 const int recorded = COutputTable::GetInstance().GetValue(k, &form);
                 return recorded && form == kHdmiForm ? Typed(k) : QStringLiteral("%1,%2").arg(recorded).arg(form);
             }}};
    }

    static constexpr int kHdmiForm = 1;

    // The card panel as the ribbon's Cards opens it: output k's form chosen, the popup's OK, then
    // the panel closed. Taken when the popup closed; a write that fails is told in the status bar.
    tagEdit OutputFormOk(int k)
    {
        testsupport::PromptRecorder prompts;
        testsupport::ModalScript script;
        bool offered = false;
        bool closed = false;
        script.Then<CContrlPanel>([&](CContrlPanel* panel) {
            panel->findChild<QPushButton*>(QStringLiteral("id1766"))->click();
            CCardPanel& drawing = *panel->Drawing();
            COutputCardSetting& popup = *drawing.OutputSetting();
            for (const tagCardPort& port : drawing.OutputPorts()) {
                QTest::mouseClick(&drawing, Qt::LeftButton, {}, QPoint(port.x + 20, port.y + 40));
                offered = popup.isVisible() && popup.Output() == k;
                if (offered)
                    break;
            }
            if (offered) {
                QComboBox* forms = popup.findChild<QComboBox*>(QStringLiteral("id2030"));
                forms->setCurrentIndex(forms->findData(kHdmiForm));
                popup.findChild<QPushButton*>(QStringLiteral("id1"))->click();
                closed = !popup.isVisible();
                int form = 0;
                const bool recorded = COutputTable::GetInstance().GetValue(k, &form) && form == kHdmiForm;
                EXPECT_EQ(closed, recorded) << "the popup closes on a recorded form, and stays when it is put back";
            }
            panel->reject();
        });
        EXPECT_TRUE(m_frame->GetCommandRouter()->SendCommand(kCardsCommand));
        EXPECT_EQ(script.Done(), 1) << "the card panel opened";
        EXPECT_TRUE(offered) << "output " << k << "'s connector offers its form";
        EXPECT_EQ(prompts.Texts(), QStringList()) << "nothing prompted: the status bar tells";
        return tagEdit{closed};
    }

    // The screen k (from 1) of the current wall in the frame's wall view, as the operator points
    // at it: the centre of its cell.
    static CPoint ScreenCentre(const CExampleView& view, int k)
    {
        const tagPanelGrid& grid = view.m_wall.geometry[0].gridScreens;
        const int cols = static_cast<int>(grid.vecVert.size()) - 1;
        if (cols < 1 || grid.vecHorz.size() < 2)
            return {-1, -1};
        const int col = (k - 1) % cols;
        const int row = (k - 1) / cols;
        if (row + 1 >= static_cast<int>(grid.vecHorz.size()))
            return {-1, -1};
        return {(grid.vecVert[col].x1 + grid.vecVert[col + 1].x1) / 2, (grid.vecHorz[row].y1 + grid.vecHorz[row + 1].y1) / 2};
    }

    // The program connects to a simulated mixed matrix, the demo's wall controller listed at its
    // address: the wall shows the processor's screens.
    std::function<void()> MixMatrixConnect()
    {
        auto processor = std::make_shared<tagSimulatedProcessor>();
        return [this, processor] { ConnectToSimulatedProcessor(*processor, "processor-korvath.json"); };
    }

    // A mixed matrix's wall: the demo's wall controller listed as a mixed matrix (type 5). Item k
    // of the logical outputs is screen k's, given physical output 20 + k with the wall's output
    // menu: Set Physical Channel at the screen, the number typed, OK.
    void MakeMixMatrixDrivers()
    {
        QByteArray mixed = m_folder.Read(QStringLiteral("Controllers/Config/MultiDevice.xml"));
        EXPECT_TRUE(mixed.contains("type=\"4\""));
        mixed.replace("type=\"4\"", "type=\"5\"");
        tagStoreDriver outputs{"mixed matrix logical outputs", MixMatrixConnect(),
            [this](int k) {
                auto* view = qobject_cast<CExampleView*>(m_frame->GetActiveView());
                EXPECT_NE(view, nullptr) << "the frame shows the wall view";
                if (!view)
                    return tagEdit{false};
                EXPECT_EQ(g_nProcessorType, 5) << "the wall is a mixed matrix's";
                testsupport::PromptRecorder prompts;
                testsupport::ModalScript script;
                const QString typed = QString::number(20 + k);
                QString shownAgain;
                script.Then<COutputChannelLogPhyMap>([&typed](COutputChannelLogPhyMap* dialog) {
                    qobject_cast<QLineEdit*>(dialog->GetDlgItem(1641))->setText(typed);
                    dialog->findChild<QPushButton*>(QStringLiteral("buttonOk"))->click();
                });
                script.Then<COutputChannelLogPhyMap>([&shownAgain](COutputChannelLogPhyMap* dialog) {
                    shownAgain = qobject_cast<QLineEdit*>(dialog->GetDlgItem(1641))->text();
                    dialog->reject();
                });
                g_ptRButtonDown = ScreenCentre(*view, k);
                view->ViewCommands().SendCommand(wallmenu::kSetPhysicalChannel);
                tagMixOutput held;
                CMixMatrixStore::GetInstance().FindLogicalOutput(1, k, &held);
                if (script.Done() == 1) {
                    // Closed: the output was taken.
                    EXPECT_EQ(held.nPhysical, 20 + k) << "the dialog closed, the output not kept";
                    EXPECT_EQ(prompts.Texts(), QStringList());
                    return tagEdit{};
                }
                EXPECT_EQ(script.Done(), 2) << "the dialog opened, and again after its OK";
                EXPECT_EQ(shownAgain, typed) << "opened again with what was typed";
                EXPECT_EQ(prompts.Texts().size(), 1) << "told once, where it was typed";
                return tagEdit{false};
            },
            [](int k) {
                tagMixOutput record;
                if (!CMixMatrixStore::GetInstance().FindLogicalOutput(1, k, &record))
                    return QStringLiteral("<none>");
                return record.nPhysical == 20 + k ? Typed(k) : QString::number(record.nPhysical);
            }};
        outputs.folderFiles = {{QStringLiteral("Controllers/Config/MultiDevice.xml"), mixed}};
        m_drivers["Controllers/<n>/Config/MixMatrixMap.map"] = {outputs};

        // Item k of the walls' file is physical output k's timing entry, chosen as entry k of
        // the normal outputs' table (as the program folder ships it) with the wall's output menu:
        // Set Output Resolution at screen k, which output k shows, the entry, OK.
        QFile shipped(QStringLiteral(TESSALY_SOURCE_DIR "/res/home-template/Controllers/Config/res/resolution.ini"));
        EXPECT_TRUE(shipped.open(QIODevice::ReadOnly));
        tagStoreDriver timings{"mixed matrix output timings", MixMatrixConnect(),
            [this](int k) {
                auto* view = qobject_cast<CExampleView*>(m_frame->GetActiveView());
                EXPECT_NE(view, nullptr) << "the frame shows the wall view";
                if (!view)
                    return tagEdit{false};
                testsupport::PromptRecorder prompts;
                testsupport::ModalScript script;
                script.Then<COutputChannelResoluteDlg>([k](COutputChannelResoluteDlg* dialog) {
                    qobject_cast<QSlider*>(dialog->GetDlgItem(1185))->setValue(k);
                    qobject_cast<QPushButton*>(dialog->GetDlgItem(1))->click();
                });
                g_ptRButtonDown = ScreenCentre(*view, k);
                view->ViewCommands().SendCommand(wallmenu::kSetOutputResolution);
                EXPECT_EQ(script.Done(), 1) << "the timing dialog opened";
                if (prompts.Texts().isEmpty())
                    return tagEdit{};
                EXPECT_EQ(prompts.Texts(), QStringList{StoreValueRefusalText(XmlStoreValueFault::OtherRoot)});
                return tagEdit{false, XmlStoreValueFault::OtherRoot};
            },
            [](int k) {
                int type = -1;
                int index = -1;
                if (!CMixMatrixStore::GetInstance().LookupWallOutput(1, k, &type, &index))
                    return QStringLiteral("<none>");
                return type == 0 && index == k ? Typed(k) : QStringLiteral("%1/%2").arg(type).arg(index);
            }};
        timings.folderFiles = {{QStringLiteral("Controllers/Config/MultiDevice.xml"), mixed},
                               {QStringLiteral("Controllers/Config/res/resolution.ini"), shipped.readAll()}};
        m_drivers["Controllers/Config/MixMatrixMap.xml"] = {timings};
    }

    static constexpr uint kMatrixSettingsCommand = 33202;

    // A controller's own settings file through the matrix settings, opened as their command opens
    // them: item k is matrix k's loop-through, checked, then OK. The plug-in library holds
    // matrices 1 to 3 in use, as its records would before the program started.
    void MakeMatrixConfigDrivers()
    {
        m_drivers["Controllers/<n>/Config/setting.ini"] = {
            {"matrix settings: a matrix's loop-through",
             [this] {
                 std::vector<tagMatrixFactoryRes> records;
                 m_plugIn.GetFactoryRes(records);
                 if (records.empty() || records[0].vecMatrix.empty() || records[0].vecMatrix[0].bEnable)
                     return;
                 for (int id = 1; id <= 3; ++id) {
                     tagMatrixInfo record;
                     record.nMatrixId = id;
                     record.bEnable = 1;
                     record.nMatrixType = 1;
                     record.nInputCount = 4;
                     record.nOutputCount = 4;
                     m_plugIn.SetMatrix(record);
                 }
                 // Read as the controller's load reads them; a restart finds them in the library.
                 CMatrixManager::GetInstance().Reload();
             },
             [this](int k) {
                 return FrameDialogOk<CMatrixSetting2>(
                     [this] { EXPECT_TRUE(m_frame->GetCommandRouter()->SendCommand(kMatrixSettingsCommand)); },
                     [k](CMatrixSetting2* dialog) {
                         QTreeWidget* list = dialog->MatrixList();
                         for (int i = 0; i < list->topLevelItemCount(); ++i) {
                             if (list->topLevelItem(i)->data(0, Qt::UserRole).toInt() == k)
                                 list->setCurrentItem(list->topLevelItem(i));
                         }
                         qobject_cast<QCheckBox*>(dialog->GetDlgItem(1998))->setChecked(true);
                         qobject_cast<QPushButton*>(dialog->GetDlgItem(1168))->click();
                     });
             },
             [](int k) {
                 int loopThrough = 0;
                 if (!CMatrixManager::GetInstance().GetMatrixSettings(k, nullptr, nullptr, &loopThrough))
                     return QStringLiteral("<none>");
                 return loopThrough == 1 ? Typed(k) : QString::number(loopThrough);
             }}};
        // Item k is the program function's shortcut 110 + k - 1, typed as ALT and F(k + 4) in the
        // Shortcut Keys dialog opened by its command, then OK.
        m_drivers["xcode_config.ini"] = {
            {"Shortcut Keys", [] {},
             [this](int k) {
                 return FrameDialogOk<CHotkeyPanel>(
                     [this] { EXPECT_TRUE(m_frame->GetCommandRouter()->SendCommand(kShortcutKeysCommand)); },
                     [k](CHotkeyPanel* dialog) {
                         dialog->KeyControl(kFirstShortcutBox + k - 1)->SetHotKey(ShortcutKey(k), CHotkeyManager::kAlt);
                         dialog->findChild<QPushButton*>(QStringLiteral("id1"))->click();
                     });
             },
             [](int k) {
                 tagHotkey key;
                 if (!CHotkeyManager::GetInstance().GetHotkey(CHotkeyManager::kHelp + k - 1, &key))
                     return QStringLiteral("<none>");
                 if (key.vk == ShortcutKey(k) && key.modifiers == CHotkeyManager::kAlt)
                     return Typed(k);
                 return QStringLiteral("%1:%2").arg(key.modifiers).arg(key.vk);
             }}};
    }

    static constexpr uint kShortcutKeysCommand = 33352;
    static constexpr int kFirstShortcutBox = 2072;
    static quint16 ShortcutKey(int k) { return static_cast<quint16>(0x73 + k); }

    // Item k is the name of wall k - 1 of the current controller, stored as the wall menu's Set
    // Wall Name stores it at its OK.
    void MakeWallNameDrivers()
    {
        m_drivers["Languages/Interface.ini"] = {
            {"wall names", [] {},
             [this](int k) { return tagEdit{m_frame->SetInterfaceText(k - 1, Typed(k)).isEmpty()}; },
             [](int k) {
                 const int n = CDeviceList::GetInstance().GetCurrentIndex();
                 if (n < 1 || n > CBCGPTessalyApp::kInterfaceTextControllers)
                     return QStringLiteral("<no controller>");
                 return FixedText(theApp.m_szInterfaceTexts[n - 1][k - 1]);
             }}};
    }

    // The settings files of the dialogs with typed fields, each reached through its dialog's OK
    // as the frame opens it.
    void MakeSettingsDrivers()
    {
        // Item k is a field of the communication settings kept in [CtlSet]: 1 the local listening
        // port, 2 the transmit delay, 3 the relay port's rate (a list's choice).
        m_drivers["Controllers/Config/setting.ini"] = {
            {"communication settings", [] {},
             [this](int k) {
                 return FrameDialogOk<CCommunicateSetting>(
                     [this] { m_frame->OpenCommunicationSettings(); },
                     [k](CCommunicateSetting* dialog) {
                         if (k == 1)
                             dialog->Edit(1194)->setText(CommTyped(k));
                         else if (k == 2)
                             dialog->Edit(1713)->setText(CommTyped(k));
                         else
                             dialog->Combo(1208)->setCurrentIndex(dialog->Combo(1208)->findText(CommTyped(k)));
                         dialog->Button(1)->click();
                     });
             },
             [this](int k) {
                 const tagCommSettings& held = m_frame->m_CommSettings;
                 const QString value = k == 1   ? QString::number(held.nLocalUdpPort)
                                       : k == 2 ? QString::number(g_nTransmitDelay)
                                                : held.strMidwayBaud;
                 return value == CommTyped(k) ? Typed(k) : value;
             }}};
    }

    // Item k of the keyboard settings: 1 the matrix address, typed as a name is, 2 this station's
    // logical address, 3 the keyboard's local port.
    void MakeKeyboardDrivers()
    {
        m_drivers["Controllers/Config/Keyboard.ini"] = {
            {"keyboard settings", [] {},
             [this](int k) {
                 return FrameDialogOk<CKeyboardSettting>(
                     [this] { RunFrameDialog(QStringLiteral("CKeyboardSettting"), m_frame); },
                     [k](CKeyboardSettting* dialog) {
                         if (k == 1)
                             qobject_cast<QLineEdit*>(dialog->GetDlgItem(1900))->setText(KeyboardTyped(k));
                         else if (k == 2)
                             qobject_cast<QSpinBox*>(dialog->GetDlgItem(1915))->setValue(KeyboardTyped(k).toInt());
                         else
                             qobject_cast<QLineEdit*>(dialog->GetDlgItem(1895))->setText(KeyboardTyped(k));
                         qobject_cast<QPushButton*>(dialog->GetDlgItem(1))->click();
                     });
             },
             [](int k) {
                 tagKeyboardConfig held;
                 CKeyboardBridge::GetInstance().GetConfig(&held);
                 const QString value = k == 1   ? held.strMatrixIP
                                       : k == 2 ? QString::number(CKeyboardP2PLink::GetInstance().GetLogicalAddress())
                                                : QString::number(held.nKeyboardLocalPort);
                 return value == KeyboardTyped(k) ? Typed(k) : value;
             }}};
    }

    static QString KeyboardTyped(int k)
    {
        return k == 1 ? Typed(k) : k == 2 ? QStringLiteral("702") : QStringLiteral("1103");
    }

    // What item k of the communication settings is typed (or chosen) as.
    static QString CommTyped(int k)
    {
        return k == 1 ? QStringLiteral("6101") : k == 2 ? QStringLiteral("702") : QStringLiteral("38400");
    }

    // A settings dialog opened by its door, filled in and OK'd by fill; one that stays open is
    // cancelled after. Taken when it closed; a refusal is told once, with the dialog open.
    template <typename Dialog>
    tagEdit FrameDialogOk(const std::function<void()>& open, const std::function<void(Dialog*)>& fill)
    {
        testsupport::PromptRecorder prompts;
        testsupport::ModalScript script;
        bool closed = false;
        script.Then<Dialog>([&](Dialog* dialog) {
            fill(dialog);
            closed = !dialog->isVisible();
            if (!closed)
                dialog->reject();
        });
        open();
        EXPECT_EQ(script.Done(), 1) << "the dialog opened";
        if (closed) {
            EXPECT_TRUE(prompts.Texts().isEmpty());
            return {};
        }
        EXPECT_EQ(prompts.Texts().size(), 1) << "told once, with the dialog open";
        return {false, XmlStoreValueFault::None};
    }

    // Item k is input k of matrix 1 in matrix scene 1: the matrix page's Rename names the input,
    // then its scene Save copies the routing, with the names, to scene 1.
    void MakeMatrixSceneDrivers()
    {
        tagStoreDriver scenes{"matrix scenes",
            [this] { m_matrices = &CMatrixManager::GetInstance(); },
            [this](int k) {
                // The page's Rename, as its dialog's OK hands the name on.
                XmlStoreValueFault renamed = XmlStoreValueFault::None;
                EXPECT_EQ(m_matrices->SetChannelInfo(1, k, k, Typed(k), &renamed), 1);
                testsupport::PromptRecorder prompts;
                CMatrixSceneSave dialog(nullptr, m_matrices);
                dialog.SetMatrixId(1);
                dialog.OnInitDialog();
                dialog.SetLayoutId(1);
                const QString name = QStringLiteral("Scene %1").arg(k);
                dialog.SetName(name);
                dialog.OnSave();
                if (dialog.result() == QDialog::Accepted) {
                    // Done only when the scene's file holds the routing, and then named.
                    EXPECT_EQ(m_folder.Read(OfController("Controllers/<n>/matrixLayout/Layout_1.xml")),
                              m_folder.Read(OfController("Controllers/<n>/Config/Matrix-Route.xml")));
                    EXPECT_EQ(Layout(*m_matrices, 1), name);
                    EXPECT_EQ(prompts.Texts(), QStringList());
                    return tagEdit{};
                }
                EXPECT_NE(Layout(*m_matrices, 1), name) << "a scene not saved is not named";
                // Refused where it was asked, or told in the status bar: the dialog stays open.
                if (prompts.Texts() == QStringList{CMatrixSceneSave::LayoutRefusalText()})
                    return tagEdit{false, XmlStoreValueFault::OtherRoot};
                EXPECT_EQ(prompts.Texts(), QStringList());
                return tagEdit{false, XmlStoreValueFault::None};
            },
            [this](int k) { return SceneInput(m_folder.File(OfController("Controllers/<n>/matrixLayout/Layout_1.xml")), k); }};
        scenes.savesWholeCopy = true;
        m_drivers["Controllers/<n>/matrixLayout/Layout_*.xml"] = {scenes};
    }

    // Input k of matrix 1 as the scene file names it, as calling the scene reads it.
    static QString SceneInput(const QString& path, int k)
    {
        QFile file(path);
        TiXmlDocument doc;
        if (!file.open(QIODevice::ReadOnly) || (doc.Parse(file.readAll().constData()), doc.Error()))
            return QStringLiteral("<none>");
        const TiXmlElement* root = doc.FirstChildElement("matrixs");
        for (const TiXmlElement* m = root ? root->FirstChildElement("matrix") : nullptr; m;
             m = m->NextSiblingElement("matrix")) {
            if (QByteArray(m->Attribute("id")) != "1")
                continue;
            for (const TiXmlElement* c = m->FirstChildElement("channel"); c; c = c->NextSiblingElement("channel")) {
                if (QByteArray(c->Attribute("id")) == QByteArray::number(k))
                    return QString::fromUtf8(c->Attribute("name"));
            }
        }
        return QStringLiteral("<none>");
    }

    // The operator's name dialog, opened by the tree's command: types the name and clicks OK; a
    // dialog still open then (a refusal) is cancelled. Whether it closed on OK.
    static bool NameDialogOk(const QString& typed, const std::function<void()>& command)
    {
        bool closed = false;
        testsupport::ModalScript script;
        script.Then<CModifyControlName>([&](CModifyControlName* d) {
            d->findChild<QLineEdit*>(QStringLiteral("id1872"))->setText(typed);
            d->findChild<QPushButton*>(QStringLiteral("id1"))->click();
            closed = !d->isVisible();
            if (!closed)
                d->findChild<QPushButton*>(QStringLiteral("id2"))->click();
        });
        command();
        EXPECT_EQ(script.Done(), 1) << "the name dialog did not open";
        return closed;
    }

    // The alarm configuration as the frame's Alarm Settings opens it, on the frame's ports: the
    // operator's changes, then OK.
    void AlarmDialogOk(const std::function<void(CAlarmConfig&)>& change)
    {
        QStringList ports;
        for (const tagComPortEntry& port : m_frame->m_vecComPorts)
            ports << port.strName;
        CAlarmConfig dialog(m_alarms, ports, m_frame->m_strControllerDir, m_frame);
        change(dialog);
        dialog.OkButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }

    // The source groups through the two trees' menus, and the alarm boxes and their inputs'
    // scenes through the alarm configuration.
    void MakeGroupAndAlarmDrivers()
    {
        // Item k is group k: renamed when the store holds it, else made by Add Group (numbered one
        // above the highest, so edits 1, 2 and 3 make groups 1, 2 and 3).
        const auto groups = [this] { m_groups = &CSourceGroupStore::GetInstance(); };
        m_drivers["Controllers/<n>/Config/Group_SIGNAL.txt"] = {
            {"Signal sources tree: groups", groups,
             [this](int k) {
                 CSignalSourceTree& tree = m_frame->m_wndNavigationBar.m_wndSourceTree;
                 std::map<int, tagSourceGroup> held;
                 m_groups->GetGroups(held);
                 const bool rename = held.count(k) != 0;
                 return tagEdit{NameDialogOk(Typed(k), [&] {
                     tree.Refill();
                     if (rename) {
                         EXPECT_TRUE(tree.SelectItemByData(CSignalSourceTree::kGroupBase + static_cast<uint32_t>(k)));
                         tree.OnCommand(CSignalSourceTree::ID_RENAME_GROUP);
                     } else {
                         tree.setCurrentItem(tree.RootItem());
                         tree.OnCommand(CSignalSourceTree::ID_ADD_GROUP);
                     }
                 })};
             },
             [this](int k) {
                 std::map<int, tagSourceGroup> held;
                 m_groups->GetGroups(held);
                 return held.count(k) ? held[k].Name : QStringLiteral("<none>");
             }},
            {"Monitor inputs tree: independent groups", groups,
             [this](int k) {
                 CMonitorTree& tree = m_frame->m_wndNavigationBar.m_wndMonitorTree;
                 const bool rename = m_groups->GetIndependGroupById(k, nullptr) != 0;
                 return tagEdit{NameDialogOk(Typed(k), [&] {
                     tree.RefreshKeepSelection(0);
                     EXPECT_TRUE(tree.SelectItemByData(tree.RootItem(), rename ? MakeGroupTreeId(0, k, 0)
                                                                               : CMonitorTree::kRootData));
                     tree.OnCommand(rename ? CMonitorTree::ID_RENAME : CMonitorTree::ID_ADD_GROUP);
                 })};
             },
             [this](int k) {
                 tagIndependGroup group;
                 return m_groups->GetIndependGroupById(k, &group) ? group.Name : QStringLiteral("<none>");
             }}};
        // Items 1, 2 and 3: box 1's bus address, the scan interval, box 1's line speed.
        const auto alarms = [this] { m_alarms = CAlarmDeviceManager::GetInstance(); };
        m_drivers["Controllers/<n>/Config/alarm_config.ini"] = {
            {"alarm boxes", alarms,
             [this](int k) {
                 AlarmDialogOk([k](CAlarmConfig& dialog) {
                     if (k == 1)
                         dialog.AddressEdit()->setText(QString::number(AlarmValue(1)));
                     QComboBox* list = k == 2 ? dialog.IntervalList() : dialog.SpeedList();
                     if (k != 1)
                         list->setCurrentIndex(list->findData(AlarmValue(k)));
                 });
                 return tagEdit{};
             },
             [this](int k) {
                 const tagAlarmSettings settings = m_alarms->GetSettings();
                 const auto box = settings.devices.find(1);
                 if (box == settings.devices.end())
                     return QStringLiteral("<none>");
                 const int value = k == 1 ? box->second.ID : k == 2 ? settings.checktime : box->second.baudrate;
                 return value == AlarmValue(k) ? Typed(k) : QString::number(value);
             }}};
        // Item k is the link of box 1's input k: its scene typed into its row.
        m_drivers["Controllers/<n>/Config/alarmscenelist.ini"] = {
            {"alarm inputs' scenes", alarms,
             [this](int k) {
                 bool offered = false;
                 AlarmDialogOk([k, &offered](CAlarmConfig& dialog) {
                     CReportCtrl* rows = dialog.LinkList();
                     for (int r = 0; r < rows->rowCount(); ++r) {
                         if (rows->GetItemText(r, 0) == QString::number(k)) {
                             offered = rows->SetCellText(r, 1, QString::number(AlarmValue(k + 3)));
                             break;
                         }
                     }
                 });
                 return tagEdit{offered};
             },
             [this](int k) {
                 for (const tagAlarmSceneLink& link : m_alarms->GetLinks(1)) {
                     if (link.input == k)
                         return link.sceneIndex + 1 == AlarmValue(k + 3) ? Typed(k)
                                                                         : QString::number(link.sceneIndex + 1);
                 }
                 return QStringLiteral("<none>");
             }}};
    }

    // The multi-screen properties as the ribbon's command opens them: act on the dialog (which
    // may open the dialogs behind it), then whatever it leaves open is cancelled.
    void MultiScreenProperties(const std::function<void(CMultiScrControl*)>& act)
    {
        testsupport::ModalScript script;
        script.Then<CMultiScrControl>([&](CMultiScrControl* dialog) {
            // From the dialog's own loop, so that the windows it opens are played in turn.
            QTimer::singleShot(0, dialog, [&act, dialog] {
                act(dialog);
                if (dialog->isVisible())
                    dialog->reject();
            });
        });
        m_frame->OnMultiScrControl();
        EXPECT_EQ(script.Done(), 1) << "the multi-screen properties opened";
    }

    // Protocol k + 9 of the table (the program names 10, 11 and 12), as the protocol choice offers it.
    static int ChoiceProtocol(int k) { return k + 9; }

    // The screen control of controller 1: item k of its settings is screen group k's processor
    // serial loop-out, checked in the multi-screen properties; item k of its options is protocol
    // k + 9's own name, typed in a group's Advanced, Choose, by a double click.
    void MakeScreenControlDrivers()
    {
        m_drivers["Controllers/<n>/Config/ScreenCtrlParam.ini"] = {
            {"screen groups' serial loop-out", [] {},
             [this](int k) {
                 bool closed = false;
                 MultiScreenProperties([&](CMultiScrControl* dialog) {
                     dialog->LoopOutBox(k - 1)->setChecked(true);
                     dialog->findChild<QPushButton*>(QStringLiteral("id1"))->click();
                     closed = !dialog->isVisible();
                 });
                 return tagEdit{closed};
             },
             [](int k) {
                 const int sent = CScreenCtrlSettings::GetInstance()->GetPowerLink(k - 1).Link_control_send;
                 return sent == 1 ? Typed(k) : QString::number(sent);
             }}};
        tagStoreDriver options{"screen protocols' own names",
            // The options as the program applies them wherever it shows the protocols.
            [] {
                std::map<int, tagScreenProtocol> table;
                CScreenCtrlSettings::GetInstance()->LoadScreenOptions(table, CDeviceList::GetInstance().GetCurrentIndex());
            },
            [this](int k) {
                testsupport::PromptRecorder prompts;
                testsupport::ModalScript script;
                bool closed = false;
                script.Then<CScrConfigPanel>([](CScrConfigPanel* panel) {
                    QTimer::singleShot(0, panel, [panel] {
                        qobject_cast<QPushButton*>(panel->GetDlgItem(1979))->click();
                        panel->reject();
                    });
                });
                script.Then<CScreenProtocolOpt>([&closed, k](CScreenProtocolOpt* choice) {
                    QTimer::singleShot(0, choice, [&closed, k, choice] {
                        QListWidget* offered = choice->OfferedList();
                        for (int i = 0; i < offered->count(); ++i) {
                            QListWidgetItem* item = offered->item(i);
                            if ((item->data(Qt::UserRole).toUInt() & ~CScreenProtocolOpt::kNamedBit) ==
                                static_cast<quint32>(ChoiceProtocol(k)))
                                emit offered->itemDoubleClicked(item);
                        }
                        qobject_cast<QPushButton*>(choice->GetDlgItem(1))->click();
                        closed = !choice->isVisible();
                        if (!closed)
                            choice->reject();
                    });
                });
                script.Then<CModifyMatrixName>([k](CModifyMatrixName* name) {
                    name->findChild<QLineEdit*>()->setText(Typed(k));
                    name->findChild<QPushButton*>(QStringLiteral("id1"))->click();
                });
                MultiScreenProperties([](CMultiScrControl* dialog) {
                    qobject_cast<QPushButton*>(GetDescendantWindow(dialog, 1691))->click();
                });
                EXPECT_EQ(script.Done(), 3) << "the panel, the choice and the name dialog opened";
                if (closed) {
                    EXPECT_EQ(prompts.Texts(), QStringList());
                    // A choice that closed is in the file as the next start reads it.
                    platform::DropProfileCache();
                    EXPECT_EQ(platform::GetPrivateProfileString(
                                  QStringLiteral("OPT"), QStringLiteral("SCREEN_NAME_%1").arg(ChoiceProtocol(k)),
                                  QString(), m_folder.File(OfController("Controllers/<n>/Config/UserCustom.ini"))),
                              Typed(k))
                        << "the choice closed, its name not written";
                    return tagEdit{};
                }
                EXPECT_EQ(prompts.Texts().size(), 1) << "told once, with the choice open";
                return tagEdit{false, XmlStoreValueFault::None};
            },
            [](int k) {
                const tagScreenProtocol* entry = CScreenCtrlSettings::GetInstance()->FindProtocol(ChoiceProtocol(k));
                if (!entry)
                    return QStringLiteral("<none>");
                return entry->ScreenName() == Typed(k) ? Typed(k) : entry->ScreenName();
            }};
        // The operator's protocol table offers protocols 10, 11 and 12 beside the demo's 28.
        options.folderFiles = {{QStringLiteral("Controllers/Config/UserCustom.ini"),
                                 "[ScreenFactory]\r\n10=present\r\n11=present\r\n12=present\r\n28=present\r\n"}};
        m_drivers["Controllers/<n>/Config/UserCustom.ini"] = {options};
    }

    // The wall's captions through Window Settings, opened by its ribbon command; the power-off
    // lock's settings, which the program reads and offers no door to.
    void MakePowerTimerDrivers()
    {
        // Items 1, 2 and 3: the window caption height, the screen caption height, the windows'
        // back colour switch.
        m_drivers["Controllers/Config/WindowFont.txt"] = {
            {"Window Settings", [] {},
             [this](int k) {
                 return FrameDialogOk<CWindowConfig>(
                     [this] { EXPECT_TRUE(m_frame->GetCommandRouter()->SendCommand(kWindowSettingsCommand)); },
                     [k](CWindowConfig* dialog) {
                         if (k == 3)
                             qobject_cast<QCheckBox*>(dialog->GetDlgItem(2101))->setChecked(true);
                         else
                             qobject_cast<QLineEdit*>(dialog->GetDlgItem(k == 1 ? 2097 : 2098))->setText(FontTyped(k));
                         qobject_cast<QPushButton*>(dialog->GetDlgItem(1))->click();
                     });
             },
             [](int k) {
                 tagDisplaySettings held;
                 CDisplaySettings::GetInstance().GetSettings(&held);
                 const int value = k == 1   ? held.nWindowFontHeight
                                   : k == 2 ? held.nScreenFontHeight
                                            : held.nWindowBackColorEnable;
                 return QString::number(value) == FontTyped(k) ? Typed(k) : QString::number(value);
             }}};
        // Items 1, 2 and 3: the lock's seconds, the countdown's font size, the lock switched on.
        m_drivers["Controllers/Config/power_on_off.txt"] = {
            {"power-off lock",
             [this] {
                 // What the program's start read is what the file holds, or the defaults.
                 const QString file = File("Controllers/Config/power_on_off.txt");
                 platform::DropProfileCache();
                 const auto number = [&file](const char* section, const char* key, int fallback) {
                     return platform::GetPrivateProfileInt(QLatin1String(section), QLatin1String(key), fallback, file);
                 };
                 EXPECT_EQ(g_nPowerLockTime, number("setting", "lock_time", 60));
                 EXPECT_EQ(g_nPowerOffFontSize, number("font", "size", 60));
                 EXPECT_EQ(g_nPowerOffUsed, number("setting", "used", 0));
             },
             [](int) { return tagEdit{false}; },
             [](int k) { return QString::number(k == 1 ? g_nPowerLockTime : k == 2 ? g_nPowerOffFontSize : g_nPowerOffUsed); }}};
    }

    static constexpr uint kWindowSettingsCommand = 33353;

    static QString FontTyped(int k) { return k == 1 ? QStringLiteral("21") : k == 2 ? QStringLiteral("42") : QStringLiteral("1"); }

    // The upper platform's file turning the outside platform on, MingSoft chosen, with a login: the
    // communication settings offer their Platform server and MEbell server with it alone.
    static QByteArray OutsidePlatformOn()
    {
        return "[3PartyPlantformEnable]\r\nEnable=1\r\nselected=2\r\n[TOPPLANT]\r\nIP=10.0.0.1\r\nUserName=operator\r\n";
    }

    // The communication settings opened by their command, the platform button `button` pressed
    // when they offer it and its dialog filled in and OK'd by fill, then the settings cancelled.
    // Not taken when the button is not offered; a write that fails is told in the settings, open.
    template <typename Dialog>
    tagEdit PlatformButtonOk(int button, const std::function<void(Dialog*)>& fill)
    {
        testsupport::PromptRecorder prompts;
        testsupport::ModalScript script;
        bool offered = false;
        script.Then<CCommunicateSetting>([&](CCommunicateSetting* settings) {
            offered = !settings->Button(button)->isHidden();
            if (offered) {
                // A script of its own: a step's timer does not run again inside that step.
                testsupport::ModalScript inner;
                inner.Then<Dialog>([&](Dialog* dialog) {
                    fill(dialog);
                    EXPECT_FALSE(dialog->isVisible()) << "its OK closes it";
                });
                settings->Button(button)->click();
                EXPECT_EQ(inner.Done(), 1) << "the platform's dialog opened";
            }
            EXPECT_TRUE(settings->isVisible());
            settings->reject();
        });
        m_frame->OpenCommunicationSettings();
        EXPECT_EQ(script.Done(), 1) << "the settings opened";
        if (!offered) {
            EXPECT_EQ(prompts.Texts(), QStringList());
            return {false, XmlStoreValueFault::None};
        }
        if (prompts.Texts().isEmpty())
            return {};
        EXPECT_EQ(prompts.Texts().size(), 1) << "told once, with the settings open";
        return {false, XmlStoreValueFault::None};
    }

    // What item k of the platform's login is typed or chosen as: 1 the MingSoft version (2.8 of
    // the list), 2 the user name, 3 the address.
    static QString PlatformTyped(int k)
    {
        return k == 1 ? QStringLiteral("2.8") : k == 2 ? Typed(k) : QStringLiteral("10.3.0.3");
    }

    // Item k of the MEbell web services: 1 the address name, 2 the user ID, 3 the address URL.
    static int MebellField(int k) { return k == 1 ? 1978 : k == 2 ? 1979 : 1976; }

    QString MebellHeld(int k) const
    {
        const tagWebServiceSettings& web = m_frame->m_WebService;
        return k == 1 ? web.strAddressName : k == 2 ? web.strUserID : web.strAddrUrl;
    }

    // The upper platform's file through the communication settings' Platform server and MEbell
    // server, and the MEbell server's settings file through the latter.
    void MakeTopPlantDrivers()
    {
        const std::vector<std::pair<QString, QByteArray>> platformOn = {
            {QStringLiteral("Config/TopPlant.ini"), OutsidePlatformOn()}};
        tagStoreDriver platform{"Platform server", [] {},
            [this](int k) {
                return PlatformButtonOk<CMonitorTopPlantDlg>(1976, [k](CMonitorTopPlantDlg* dialog) {
                    if (k == 1)
                        dialog->VersionCombo()->setCurrentIndex(dialog->VersionCombo()->findText(
                            PlatformTyped(k), Qt::MatchContains));
                    else if (k == 2)
                        dialog->UserEdit()->setText(PlatformTyped(k));
                    else
                        dialog->AddressEdit()->setText(PlatformTyped(k));
                    dialog->accept();
                });
            },
            [](int k) {
                const tagPlatformLogin& login = theApp.g_PlatformLogin;
                const QString value = k == 1   ? CMingSoftPlatform::VersionText(
                                                   CMingSoftPlatform::GetInstance()->ReadVersion())
                                      : k == 2 ? FixedText(login.szUserName)
                                               : FixedText(login.szIP);
                return value == PlatformTyped(k) ? Typed(k) : value;
            }};
        platform.folderFiles = platformOn;
        const auto mebellEdit = [this](int k) {
            return PlatformButtonOk<CMebellServerConfig>(1975, [k](CMebellServerConfig* dialog) {
                if (!dialog->EnableBox()->isChecked())
                    dialog->EnableBox()->click();
                dialog->Edit(MebellField(k))->setText(Typed(k));
                dialog->accept();
            });
        };
        tagStoreDriver mebell{"MEbell server", [] {}, mebellEdit, [this](int k) { return MebellHeld(k); }};
        mebell.folderFiles = platformOn;
        m_drivers["Config/TopPlant.ini"] = {platform, mebell};
        m_drivers["Controllers/Config/setting.ini"].push_back(mebell);
    }

    // The camera scenes' files. Item k of the polling list is the entry of signal k, given by the
    // wall view's polling-list dialog (no command shows it: it is shown as it would be) with its
    // cameras k and k + 100 and one minute and k seconds per camera, then OK. Item k of the name
    // list is camera scene k, named through the name list's save as a view keeping it would.
    void MakeCameraSceneDrivers()
    {
        m_drivers["camera_scene/camera_scene_loop_list.xml"] = {
            {"camera polling list", [] {},
             [this](int k) {
                 CExampleView* view = m_frame->GetWallView();
                 EXPECT_NE(view, nullptr) << "the program shows no wall view";
                 if (!view)
                     return tagEdit{false, XmlStoreValueFault::None};
                 CCameraSceneLoopDlg& dialog = view->m_dlgCameraSceneLoop;
                 testsupport::PromptRecorder prompts;
                 tagCameraLoopEntry entry;
                 CCameraLoopMap::GetInstance().Find(k, &entry);
                 dialog.SetLoopEntry(k, entry);
                 dialog.show();
                 dialog.AddCameraRow(k, QStringLiteral("Camera %1").arg(k));
                 dialog.AddCameraRow(k + 100, QStringLiteral("Camera %1").arg(k + 100));
                 dialog.MinutesSpin()->SetPos32(1);
                 dialog.SecondsSpin()->SetPos32(k);
                 dialog.findChild<QPushButton*>(QStringLiteral("id1"))->click();
                 if (!dialog.isVisible()) {
                     EXPECT_EQ(prompts.Texts(), QStringList());
                     return tagEdit{};
                 }
                 dialog.hide();
                 EXPECT_EQ(prompts.Texts(), QStringList{CCameraSceneLoopDlg::OtherContentRefusalText()})
                     << "refused once, with the dialog open";
                 return tagEdit{false, XmlStoreValueFault::OtherRoot};
             },
             [](int k) {
                 tagCameraLoopEntry entry;
                 if (!CCameraLoopMap::GetInstance().Find(k, &entry))
                     return QStringLiteral("<none>");
                 const bool typed = entry.cameraIds == std::vector<int>{k, k + 100} && entry.loopTime == 60 + k;
                 return typed ? Typed(k) : QStringLiteral("cameras %1, %2 s").arg(entry.cameraIds.size()).arg(entry.loopTime);
             }}};
        const auto sceneNames = [] {
            std::map<int, tagCameraSceneName> names;
            CCameraSceneXml::GetInstance()->LoadSceneList(&names, CCameraSceneXml::SceneListPath(theApp.g_strAppDir));
            return names;
        };
        m_drivers["camera_scene/camera_scene_list.xml"] = {
            {"camera scene names", [] {},
             [sceneNames](int k) {
                 std::map<int, tagCameraSceneName> names = sceneNames();
                 names[k] = {std::to_string(k), WideToAnsi(Typed(k))};
                 tagEdit edit;
                 edit.taken = CCameraSceneXml::GetInstance()->SaveSceneList(
                                  names, CCameraSceneXml::SceneListPath(theApp.g_strAppDir), &edit.fault) == 0;
                 return edit;
             },
             [sceneNames](int k) {
                 const std::map<int, tagCameraSceneName> names = sceneNames();
                 const auto it = names.find(k);
                 return it == names.end() ? QStringLiteral("<none>") : AnsiToWide(it->second.name.c_str());
             }}};
    }

    // The walls' background pictures, set on a simulated processor holding two pictures, which
    // the program is pointed at and connected to once it has started. Item k is wall k - 1:
    // Background Pictures, opened by its ribbon command, the wall's row switched on with the
    // second picture (kept by the file alone: the processor does not give it back) on one screen
    // at its top left, then OK. What the program holds of it is what the dialog's opening reads.
    void MakeBackgroundDrivers()
    {
        auto processor = std::make_shared<tagSimulatedProcessor>();
        const auto connect = [this, processor] {
            ConnectToSimulatedProcessor(*processor, "processor-basic.json", [](QByteArray& world) {
                const QByteArray processorKey = "\"processor\": {";
                ASSERT_TRUE(world.contains(processorKey));
                world.replace(processorKey, processorKey + R"("pictureMemory": {"pictures": [{"name": "sky.bmp", "width": 1920, "height": 1080}, )"
                                                     R"({"name": "sea.bmp", "width": 1920, "height": 1080}]}, )");
            });
        };
        const auto bkmap = [this] { return m_frame->m_strControllerDir + QStringLiteral("Config\\Bkmap.ini"); };
        m_drivers["Controllers/<n>/Config/Bkmap.ini"] = {
            {"Background Pictures", connect,
             [this](int k) {
                 return FrameDialogOk<CCustomedTimeCtl>(
                     [this] { EXPECT_TRUE(m_frame->GetCommandRouter()->SendCommand(kBackgroundCommand)); },
                     [k](CCustomedTimeCtl* dialog) {
                         const int row = k - 1;
                         CXListCtrl* list = dialog->List();
                         QComboBox* picture = list->GetComboBox(row, CCustomedTimeCtl::kColPicture);
                         ASSERT_NE(picture, nullptr) << "the processor's pictures offered";
                         picture->setCurrentIndex(picture->findText(QStringLiteral("#[2] sea.bmp")));
                         list->SetCheckbox(row, CCustomedTimeCtl::kColEnable, 1);
                         list->SetItemText(row, CCustomedTimeCtl::kColStartRow, QStringLiteral("0"));
                         list->SetItemText(row, CCustomedTimeCtl::kColStartCol, QStringLiteral("0"));
                         list->SetItemText(row, CCustomedTimeCtl::kColHeight, QStringLiteral("1"));
                         list->SetItemText(row, CCustomedTimeCtl::kColWidth, QStringLiteral("1"));
                         dialog->findChild<QPushButton*>(QStringLiteral("buttonOk"))->click();
                     });
             },
             [bkmap](int k) {
                 tagWallBackground held;
                 CBkmapFile(bkmap()).ReadWall(k - 1, held, 2);
                 const QString text = QStringLiteral("%1,%2,%3,%4,%5,%6")
                                          .arg(held.bEnable).arg(held.nPicture).arg(held.nStartRow)
                                          .arg(held.nStartCol).arg(held.nHeight).arg(held.nWidth);
                 return text == QLatin1String("1,2,0,0,1,1") ? Typed(k) : text;
             }}};
    }

    static constexpr uint kBackgroundCommand = 33219;

    // A controller's display files. Item k of the cut modes is a mode of input k named as typed,
    // made by the Signal sources tree's New Mode and its dialog's OK.
    void MakeDisplayFileDrivers()
    {
        const auto heldMode = [this](int k) {
            const std::map<int, tagSourceRegions>& inputs = m_frame->m_mapInputCards[m_frame->SourceListIndex()];
            const auto input = inputs.find(k);
            if (input == inputs.end())
                return QStringLiteral("<no input>");
            for (const tagSignalMode& mode : input->second.vecModes) {
                if (FixedText(mode.name) == CSignalModeFile::StorableName(Typed(k)))
                    return Typed(k);
            }
            return QStringLiteral("<none>");
        };
        m_drivers["Controllers/<n>/Config/SignalMode.ini"] = {
            {"cut modes", [] {},
             [this, heldMode](int k) {
                 CSignalSourceTree& tree = m_frame->m_wndNavigationBar.m_wndSourceTree;
                 tree.Refill();
                 QTreeWidgetItem* input = nullptr;
                 for (QTreeWidgetItemIterator it(&tree); *it && !input; ++it) {
                     const uint32_t data = CSignalSourceTree::ItemData(*it);
                     if (data < CSignalSourceTree::kGroupBase && (data & 0xFF) == 0 &&
                         ((data >> 8) & 0xFF) == static_cast<uint32_t>(k))
                         input = *it;
                 }
                 EXPECT_NE(input, nullptr) << "the tree lists input " << k;
                 if (!input)
                     return tagEdit{false};
                 tree.setCurrentItem(input);
                 testsupport::PromptRecorder prompts;
                 testsupport::ModalScript script;
                 bool closed = false;
                 script.Then<COpenWinMode>([&closed, k](COpenWinMode* dialog) {
                     dialog->findChild<QLineEdit*>(QStringLiteral("id1287"))->setText(Typed(k));
                     dialog->findChild<QPushButton*>(QStringLiteral("id1"))->click();
                     closed = !dialog->isVisible();
                     if (!closed)
                         dialog->reject();
                 });
                 tree.OnCommand(CSignalSourceTree::ID_ADD_MODE);
                 EXPECT_EQ(script.Done(), 1) << "the mode dialog opened";
                 const QString shown = CSignalModeFile::StorableName(Typed(k));
                 bool listed = false;
                 for (int i = 0; i < input->childCount(); ++i)
                     listed = listed || input->child(i)->text(0) == shown;
                 EXPECT_EQ(listed, closed) << "the tree lists the mode as the input's list holds it";
                 if (closed) {
                     EXPECT_EQ(prompts.Texts(), QStringList());
                     EXPECT_EQ(heldMode(k), Typed(k)) << "the dialog closed, the mode not kept";
                     return tagEdit{};
                 }
                 EXPECT_EQ(prompts.Texts().size(), 1) << "told once, with the dialog open";
                 return tagEdit{false, XmlStoreValueFault::None};
             },
             heldMode}};
    }

    // Item k of the timed screen power is screen group k's entry: on, screens on at k:1k and off
    // at 2k:3k.
    static tagTimedPower TimedPowerTyped(int k)
    {
        tagTimedPower entry;
        entry.nEnable = 1;
        entry.stPowerOn.wHour = static_cast<std::uint16_t>(k);
        entry.stPowerOn.wMinute = static_cast<std::uint16_t>(10 + k);
        entry.stPowerOff.wHour = static_cast<std::uint16_t>(20 + k);
        entry.stPowerOff.wMinute = static_cast<std::uint16_t>(30 + k);
        return entry;
    }

    // The program that outside tool k runs, as the file dialog of the tool list's Add gives it.
    static QString ToolPath(int k) { return QStringLiteral("/opt/tools/tool%1.exe").arg(k); }

    // The settings of all controllers kept by the application object and the module switches:
    // the timed screen power (no door: its setter as the timed power dialog would call it), the
    // outside tools through the ribbon's tool list, the audio mode through the audio dialog's
    // Mode, the module switches through the module configuration.
    void MakeControllerConfigDrivers()
    {
        m_drivers["Controllers/Config/TimedScreenPower.ini"] = {
            {"timed screen power", [] {},
             [](int k) { return tagEdit{theApp.SaveTimedScreenPower(k, TimedPowerTyped(k))}; },
             [](int k) {
                 const tagTimedPower& held = g_TimedPower[k];
                 const tagTimedPower typed = TimedPowerTyped(k);
                 const auto same = [](const SYSTEMTIME& a, const SYSTEMTIME& b) {
                     return a.wHour == b.wHour && a.wMinute == b.wMinute;
                 };
                 if (held.nEnable == typed.nEnable && same(held.stPowerOn, typed.stPowerOn) &&
                     same(held.stPowerOff, typed.stPowerOff))
                     return Typed(k);
                 return QStringLiteral("%1 %2:%3 %4:%5")
                     .arg(held.nEnable)
                     .arg(held.stPowerOn.wHour)
                     .arg(held.stPowerOn.wMinute)
                     .arg(held.stPowerOff.wHour)
                     .arg(held.stPowerOff.wMinute);
             }}};
        // Item k is tool k: added with its program, named by a double click on its row, then OK.
        m_drivers["Controllers/Config/explatform.txt"] = {
            {"outside tools", [] {},
             [this](int k) {
                 testsupport::PromptRecorder prompts;
                 testsupport::ModalScript script;
                 bool closed = false;
                 script.Then<CExPlatformToolBox>([&closed, k](CExPlatformToolBox* box) {
                     // From the list's own loop, so that the name dialog it opens is played.
                     QTimer::singleShot(0, box, [&closed, k, box] {
                         box->SetFilePicker([k](QWidget*, const QString&) { return ToolPath(k); });
                         box->AddButton()->click();
                         QTreeWidget* list = box->List();
                         QTreeWidgetItem* row = list->topLevelItem(list->topLevelItemCount() - 1);
                         list->clearSelection();
                         row->setSelected(true);
                         emit list->itemDoubleClicked(row, 1);
                         box->findChild<QPushButton*>(QStringLiteral("id1"))->click();
                         closed = !box->isVisible();
                         if (!closed)
                             box->reject();
                     });
                 });
                 script.Then<CModifyName>([k](CModifyName* name) {
                     name->findChild<QLineEdit*>(QStringLiteral("id1581"))->setText(Typed(k));
                     name->findChild<QPushButton*>(QStringLiteral("id1"))->click();
                 });
                 EXPECT_TRUE(m_frame->GetCommandRouter()->SendCommand(kToolListCommand));
                 EXPECT_EQ(script.Done(), 2) << "the tool list and the name dialog opened";
                 if (closed) {
                     EXPECT_EQ(prompts.Texts(), QStringList());
                     return tagEdit{};
                 }
                 EXPECT_EQ(prompts.Texts().size(), 1) << "told once, with the tool list open";
                 return tagEdit{false, XmlStoreValueFault::None};
             },
             [](int k) {
                 for (const tagExtPlatform& tool : theApp.m_arrExtPlatforms) {
                     if (tool.strName == Typed(k))
                         return tool.strPath == ToolPath(k) ? Typed(k) : tool.strPath;
                 }
                 return QStringLiteral("<none>");
             }}};
        // Edit 1 chooses automatic with several channels, edits 2 and 3 manual: item 1 is the
        // single channel left, items 2 and 3 the manual mode.
        m_drivers["Controllers/Config/TopPlant.ini"] = {
            {"audio mode", [] {},
             [this](int k) {
                 testsupport::ModalScript script;
                 script.Then<CPCAudioMngModeDlg>([k](CPCAudioMngModeDlg* mode) {
                     if (k == 1) {
                         mode->AutomaticButton()->click();
                         mode->MixingButton()->click();
                     } else {
                         mode->ManualButton()->click();
                     }
                     mode->findChild<QPushButton*>(QStringLiteral("id1"))->click();
                 });
                 EXPECT_TRUE(m_frame->GetCommandRouter()->SendCommand(kAudioCommand));
                 m_frame->m_dlgAudio.ModeButton()->click();
                 EXPECT_EQ(script.Done(), 1) << "the mode dialog opened";
                 m_frame->m_dlgAudio.hide();
                 return tagEdit{};
             },
             [](int k) {
                 const bool typed = k == 1 ? theApp.m_bSingleAudioChannel == 0
                                           : theApp.m_bManualAudio == 1 && theApp.m_bAutoAudio == 0;
                 return typed ? Typed(k)
                              : QStringLiteral("manual %1, single %2").arg(theApp.m_bManualAudio).arg(theApp.m_bSingleAudioChannel);
             }}};
        // Item k is the box of module switch k: 1 scene import and export, 2 separate monitors, 3
        // audio-video synchronous switching.
        m_drivers["Controllers/Config/AppModule.ini"] = {
            {"module switches", [] {},
             [this](int k) {
                 return FrameDialogOk<CAppModulConfig>(
                     [this] { EXPECT_TRUE(m_frame->GetCommandRouter()->SendCommand(kModuleCommand)); },
                     [k](CAppModulConfig* dialog) {
                         dialog->GetBox(ModuleBox(k))->setChecked(true);
                         dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                     });
             },
             [](int k) {
                 const CModuleConfig& modules = CModuleConfig::GetInstance();
                 const int value = k == 1   ? modules.GetSceneControl()
                                   : k == 2 ? modules.GetDependMonitor()
                                            : modules.GetAudioVideoSync();
                 return value == 1 ? Typed(k) : QString::number(value);
             }}};
    }

    static constexpr uint kToolListCommand = 33112;
    static constexpr uint kAudioCommand = 33241;
    static constexpr uint kModuleCommand = 33354;

    static int ModuleBox(int k)
    {
        return k == 1 ? CAppModulConfig::IDC_SCENE_CONTROL
                      : k == 2 ? CAppModulConfig::IDC_DEPEND_MONITOR : CAppModulConfig::IDC_AUDIO_VIDEO_SYNC;
    }

    // The output timing tables. Item k of an output type's custom table is its timing of id k,
    // reached as the operator reaches it: the splicing settings (their command's dialog), wall 1's
    // page, the output type's button, the timing k on the slider, Advanced timing, its refresh rate
    // typed as 50 + k, Exit; then the splicing settings cancelled. The controller's screen-mode
    // timing is written by a dialog nothing shows.
    tagStoreDriver TimingDriver(const char* what, int type, const char* typeButton)
    {
        return {what, [] {},
             [this, type, typeButton](int k) {
                 testsupport::PromptRecorder prompts;
                 testsupport::ModalScript script;
                 bool closed = false;
                 script.Then<CPingJieSettings>([k, typeButton](CPingJieSettings* splicing) {
                     QTimer::singleShot(0, splicing, [k, typeButton, splicing] {
                         CControlSettingOutput* page = splicing->Page(0);
                         EXPECT_NE(page, nullptr) << "the splicing settings show wall 1's page";
                         if (page) {
                             page->findChild<QRadioButton*>(QString::fromLatin1(typeButton))->click();
                             qobject_cast<QSlider*>(GetDescendantWindow(page, 1185))->setValue(k);
                             qobject_cast<QPushButton*>(GetDescendantWindow(page, 1196))->click();
                         }
                         splicing->reject();
                     });
                 });
                 script.Then<CPixelRateSetting>([&closed, k](CPixelRateSetting* timing) {
                     EXPECT_EQ(timing->m_nIndex, k);
                     qobject_cast<QLineEdit*>(timing->GetDlgItem(1274))->setText(QString::number(50 + k));
                     qobject_cast<QPushButton*>(timing->GetDlgItem(2))->click();
                     closed = timing->result() == QDialog::Accepted;
                 });
                 RunFrameDialog(QStringLiteral("CPingJieSettings"), m_frame);
                 if (script.Done() == 1) {
                     // The table holds no timing k, or the output type's timings are not
                     // edited: Advanced timing offers nothing.
                     EXPECT_EQ(prompts.Texts(), QStringList());
                     return tagEdit{false};
                 }
                 EXPECT_EQ(script.Done(), 2) << "the splicing settings and the timing opened";
                 if (closed) {
                     EXPECT_EQ(prompts.Texts(), QStringList());
                     return tagEdit{};
                 }
                 EXPECT_EQ(prompts.Texts().size(), 1) << "told once, where it was typed";
                 return tagEdit{false, XmlStoreValueFault::None};
             },
             [type](int k) {
                 tagRESOLUTION_TIMING entry;
                 if (!CResolutionFileManger::GetInst()->GetResolutionItem(type, k, &entry))
                     return QStringLiteral("<none>");
                 return entry.nRefreshRate == 50 + k ? Typed(k) : QString::number(entry.nRefreshRate);
             }};
    }

    void MakeMapAndTableDrivers()
    {
        tagStoreDriver timings = TimingDriver("custom timings of normal outputs", 0, "radioDvi");
        // The table as the program folder ships it (the demo's own folder adds none).
        QFile shipped(QStringLiteral(TESSALY_SOURCE_DIR "/res/home-template/Controllers/Config/res/resolution.ini"));
        EXPECT_TRUE(shipped.open(QIODevice::ReadOnly));
        timings.folderFiles = {{QStringLiteral("Controllers/Config/res/resolution.ini"), shipped.readAll()}};
        m_drivers["Controllers/Config/res/resolution.ini"] = {timings};
        m_drivers["Controllers/<n>/Config/res/resolution.ini"] = {
            {"a controller's screen-mode timing", [] {}, [](int) { return tagEdit{false}; },
             [](int) { return QStringLiteral("<kept by no store of the program>"); }}};
        MakeTimingTableDrivers();
    }

    // The other output types' tables, each laid with four timings (ids 0 to 3, so the edits'
    // timings are there; the shipped interlaced and high-resolution tables hold two). An SDI
    // output's table is laid too: with timings to choose, Advanced timing still offers none.
    void MakeTimingTableDrivers()
    {
        const struct {
            const char* file;
            const char* what;
            int type;
            const char* typeButton;
        } tables[] = {
            {"Controllers/Config/res/resolution_interlace.ini", "custom timings of interlaced outputs", 2,
             "radioInterlace"},
            {"Controllers/Config/res/resolution_high.ini", "custom timings of high-resolution outputs", 3, "radioHigh"},
            {"Controllers/Config/res/resolution_sdi.ini", "timings of SDI outputs", 1, "radioSdi"},
        };
        for (const auto& table : tables) {
            tagStoreDriver driver = TimingDriver(table.what, table.type, table.typeButton);
            driver.folderFiles = {{QString::fromLatin1(table.file), FourTimings(table.type == 1 || table.type == 2)}};
            m_drivers[table.file] = {driver};
        }
    }

    // A timing table of four 1280 x 720 timings at 50 Hz, as the tables' files spell them.
    static QByteArray FourTimings(bool interlaced)
    {
        QByteArray table = "[Setting]\r\ncount=4\r\n";
        for (int id = 0; id < 4; ++id) {
            table += "\r\n[" + QByteArray::number(id) + "]\r\n"
                     "H_FrontPorch=110\r\nV_FrontPorch=5\r\nDE_LENGTH=1280\r\nDE_HEIGHT=720\r\n"
                     "PIXELREATE=1650\r\nLINERATE=750\r\nHSYNCWIDTH=40\r\nVSYNCWIDTH=5\r\n"
                     "HPOLARITY=0\r\nVPOLARITY=0\r\nREFRESHRATE=50\r\n";
            if (interlaced)
                table += "Interlace=1\r\n";
        }
        return table;
    }

    // The wall's screen groups through a group's Advanced panel of the multi-screen properties,
    // opened by the ribbon's command. Item k of the intervals is screen group k's, typed in its
    // panel with protocol 28 (the demo's table offers it) chosen, then OK; item k of the protocol
    // table is protocol k + 9's single-screen power, switched on in group 1's panel with that
    // protocol chosen, then OK.
    void MakeWallConfigDrivers()
    {
        m_drivers["Controllers/<n>/Config/ScreenCtrlParam.txt"] = {
            {"screen groups' intervals", [] {},
             [this](int k) {
                 return AdvancedOk(k - 1, [k](CScrConfigPanel* panel) {
                     ChooseProtocol(panel, 28);
                     panel->findChild<QLineEdit*>(QStringLiteral("editInterval"))->setText(IntervalTyped(k));
                     return true;
                 });
             },
             [](int k) {
                 const QString value = QString::number(g_nScreenDelayTimer[k - 1]);
                 return value == IntervalTyped(k) ? Typed(k) : value;
             }}};
        tagStoreDriver table{"screen protocols' settings", [] {},
            [this](int k) {
                return AdvancedOk(0, [k](CScrConfigPanel* panel) {
                    if (!ChooseProtocol(panel, ChoiceProtocol(k)))
                        return false;
                    qobject_cast<QCheckBox*>(panel->GetDlgItem(kSingleScreenPowerBox))->setChecked(true);
                    return true;
                });
            },
            [](int k) {
                const tagScreenProtocol* entry = CScreenCtrlSettings::GetInstance()->FindProtocol(ChoiceProtocol(k));
                if (!entry)
                    return QStringLiteral("<none>");
                return entry->PowerOnOffPerScrID == 1 ? Typed(k) : QString::number(entry->PowerOnOffPerScrID);
            }};
        // The table the demo's folder holds, with protocols 10, 11 and 12 beside its 28.
        table.folderFiles = {{QStringLiteral("Controllers/Config/UserCustom.ini"),
                              "[ScreenFactory]\r\n10=present\r\n11=present\r\n12=present\r\n28=present\r\n"}};
        m_drivers["Controllers/Config/UserCustom.ini"] = {table};
        // Item k of the screens' lines is screen k of group 1: its matrix port for DVI, typed in
        // the port link of the DVI input of protocol 28, then OK.
        tagStoreDriver screens{"screens' matrix ports", [] {},
            [this](int k) {
                testsupport::PromptRecorder prompts;
                testsupport::ModalScript script;
                script.Then<CScrConfigPanel>([](CScrConfigPanel* panel) {
                    // From the panel's own loop, so that the port link it opens is played in turn.
                    QTimer::singleShot(0, panel, [panel] {
                        EXPECT_TRUE(ChooseProtocol(panel, 28));
                        QTreeWidget* inputs = panel->InputList();
                        for (int i = 0; i < inputs->topLevelItemCount(); ++i) {
                            if (inputs->topLevelItem(i)->data(0, Qt::UserRole).toInt() == kDviInput) {
                                inputs->setCurrentItem(inputs->topLevelItem(i));
                                emit inputs->itemClicked(inputs->topLevelItem(i), 0);
                            }
                        }
                        qobject_cast<QPushButton*>(panel->GetDlgItem(kPortLinkButton))->click();
                        // The port link is written at once, whatever the panel's OK or Cancel.
                        panel->reject();
                    });
                });
                script.Then<CScrMatrixLink>([k](CScrMatrixLink* link) {
                    link->PropList()->item(k - 1, 1)->setText(PortTyped(k));
                    link->accept();
                });
                MultiScreenProperties([](CMultiScrControl* dialog) {
                    qobject_cast<QPushButton*>(GetDescendantWindow(dialog, kAdvancedButton))->click();
                });
                EXPECT_EQ(script.Done(), 2) << "the panel and the port link opened";
                EXPECT_EQ(prompts.Texts(), QStringList()) << "nothing is asked";
                return tagEdit{};
            },
            [this](int k) {
                const std::vector<tagScreenColorEntry>& lines = m_frame->m_vecScreenColors[0];
                if (static_cast<int>(lines.size()) < k)
                    return QStringLiteral("<none>");
                const QString port = QString::number(CScrMatrixLink::PortOf(lines[k - 1], kMatrixKindDvi));
                return port == PortTyped(k) ? Typed(k) : port;
            }};
        // The demo's table with protocol 28 taking DVI through a matrix.
        screens.folderFiles = {{QStringLiteral("Controllers/Config/UserCustom.ini"),
                                "[ScreenFactory]\r\n28=present\r\n[28]\r\nDVI=1,1\r\n"}};
        m_drivers["Controllers/<n>/Config/ScreenColor.ini"] = {screens};
    }

    static constexpr int kDviInput = 2;
    static constexpr int kPortLinkButton = 1695;

    static QString PortTyped(int k) { return QString::number(40 + k); }

    // The protocol chosen in the panel's list, as the operator chooses it; false when the list
    // does not offer it.
    static bool ChooseProtocol(CScrConfigPanel* panel, int protocol)
    {
        const int entry = panel->ProtocolList()->findData(protocol);
        if (entry < 0)
            return false;
        panel->ProtocolList()->setCurrentIndex(entry);
        panel->OnProtocolChanged(entry);
        return true;
    }

    // Group `group`'s Advanced panel, opened from the multi-screen properties: filled in by fill,
    // then OK, or cancelled when fill finds nothing to edit; the properties are then cancelled.
    // Taken when the panel closed on OK.
    tagEdit AdvancedOk(int group, const std::function<bool(CScrConfigPanel*)>& fill)
    {
        testsupport::PromptRecorder prompts;
        bool taken = false;
        testsupport::ModalScript script;
        script.Then<CScrConfigPanel>([&taken, &fill](CScrConfigPanel* panel) {
            if (!fill(panel)) {
                panel->reject();
                return;
            }
            panel->findChild<QPushButton*>(QStringLiteral("buttonOk"))->click();
            taken = !panel->isVisible();
            if (!taken)
                panel->reject();
        });
        MultiScreenProperties([group](CMultiScrControl* dialog) {
            qobject_cast<QPushButton*>(GetDescendantWindow(dialog, kAdvancedButton + group))->click();
        });
        EXPECT_EQ(script.Done(), 1) << "the group's Advanced panel opened";
        EXPECT_EQ(prompts.Texts(), QStringList()) << "nothing is asked";
        return tagEdit{taken};
    }

    // The first group's Advanced button of the multi-screen properties; each group's is one on.
    static constexpr int kAdvancedButton = 1691;
    // The panel's "allow single screens on and off" box.
    static constexpr int kSingleScreenPowerBox = 1703;

    static QString IntervalTyped(int k) { return QString::number(200 + k); }

    // The text overlay of the first input the Signal sources tree lists, through the tree's
    // Character Overlay and its dialog's OK, on a processor that takes overlays: item 1 is its
    // text, 2 its height, 3 its start row.
    void MakeOverlayAndSourceDrivers()
    {
        m_drivers["Controllers/<n>/FontOverlap/font_list.txt"] = {
            {"text overlay",
             [this] {
                 m_overlayInput = 0;
                 CSignalSourceTree& tree = m_frame->m_wndNavigationBar.m_wndSourceTree;
                 tree.Refill();
                 for (QTreeWidgetItemIterator it(&tree); *it && !m_overlayInput; ++it) {
                     const uint32_t data = CSignalSourceTree::ItemData(*it);
                     if (!CSignalSourceTree::IsRootData(data) && !CSignalSourceTree::IsGroupData(data) && (data >> 8) != 0)
                         m_overlayInput = data;
                 }
                 EXPECT_NE(m_overlayInput, 0u) << "the tree lists no input";
             },
             [this](int k) {
                 if (!m_overlaySim) {
                     m_overlaySim = std::make_unique<testsupport::SimProcess>();
                     EXPECT_TRUE(m_overlaySim->Start(testsupport::SimScenario(QStringLiteral("text-overlay.json"))));
                 }
                 // The program's link to that processor for the edit, on the library the program
                 // started, which ends with the program.
                 tagIPPort address;
                 std::strncpy(address.szIP, "127.0.0.1", sizeof(address.szIP) - 1);
                 address.nPort = m_overlaySim->Port();
                 long handle = 0;
                 EXPECT_TRUE(HT_Connect(&address, &handle, 1)) << "the processor did not answer";
                 g_lDeviceHandle = handle;
                 testsupport::PromptRecorder prompts;
                 testsupport::ModalScript script;
                 bool closed = false;
                 script.Then<CFontOverlap>([&closed, k](CFontOverlap* dialog) {
                     const int field = k == 1 ? 1200 : k == 2 ? 1189 : 1204;
                     qobject_cast<QLineEdit*>(dialog->GetDlgItem(field))->setText(OverlayTyped(k));
                     qobject_cast<QPushButton*>(dialog->GetDlgItem(1))->click();
                     closed = !dialog->isVisible();
                     if (!closed)
                         dialog->reject();
                 });
                 CSignalSourceTree& tree = m_frame->m_wndNavigationBar.m_wndSourceTree;
                 EXPECT_TRUE(tree.SelectItemByData(m_overlayInput));
                 tree.OnCommand(CSignalSourceTree::ID_CHARACTER_OVERLAY);
                 EXPECT_EQ(script.Done(), 1) << "the overlay dialog opened";
                 g_lDeviceHandle = 0;
                 HT_CloseConnection(handle);
                 if (closed) {
                     EXPECT_EQ(prompts.Texts(), QStringList());
                     return tagEdit{};
                 }
                 EXPECT_EQ(prompts.Texts().size(), 1) << "told once, with the dialog open";
                 return tagEdit{false, XmlStoreValueFault::None};
             },
             [this](int k) {
                 // Each opening of the dialog reads the file: the settings as it shows them.
                 tagOverlaySettings settings;
                 LoadOverlaySettings(OverlaySettingsFile(CAppFontOverlapContext().ControllerDir()),
                                     static_cast<int>((m_overlayInput >> 8) & 0xFF), static_cast<int>(m_overlayInput & 0xFF),
                                     QStringLiteral("Sans"), &settings);
                 const QString value = k == 1   ? settings.strText
                                       : k == 2 ? QString::number(settings.nFontHeight)
                                                : QString::number(settings.nPosY);
                 return value == OverlayTyped(k) ? Typed(k) : value;
             }}};
        MakeHandKeptFileDrivers();
    }

    // The audio-video map, on a simulated processor of three video inputs and an audio card of
    // sixteen outputs in slot 4, which the program is pointed at and connected to once it has
    // started. The map's dialog is opened by its ribbon command. Item k of the inputs is video
    // input k following the card's input 10 + k (its row's sync, audio input and card input, OK);
    // item k of the outputs is the card's output k in window 20 + k (Output Channel Map, Reset
    // while it lists fewer than the card's outputs, the output's window, OK).
    void MakeAudioVideoSyncDrivers()
    {
        auto processor = std::make_shared<tagSimulatedProcessor>();
        const auto connect = [this, processor] { ASSERT_NO_FATAL_FAILURE(ConnectToAudioProcessor(*processor)); };
        const auto input = [](int k) {
            int enable = 0;
            int card = 0;
            int cardInput = 0;
            if (!CAudioVideoSyncMap::GetInstance()->FindInputChannel(k, 0, &enable, &card, &cardInput))
                return QStringLiteral("<none>");
            const bool typed = enable == 1 && card == kSyncAudioCard && cardInput == 10 + k;
            return typed ? Typed(k) : QStringLiteral("enable %1, card %2, input %3").arg(enable).arg(card).arg(cardInput);
        };
        const auto output = [](int k) {
            std::vector<tagAVSyncOutputChannel> outputs;
            CAudioVideoSyncMap::GetInstance()->GetOutputChannelsOfDevice(kSyncAudioCard, outputs);
            for (const tagAVSyncOutputChannel& record : outputs) {
                if (record.device_output == k)
                    return record.WindId == 20 + k ? Typed(k) : QStringLiteral("window %1").arg(record.WindId);
            }
            return QStringLiteral("<none>");
        };
        m_drivers["Controllers/Config/ChannelMatrixMap.xml"] = {
            {"audio-video map: a video input's audio", connect,
             [this](int k) {
                 return AudioVideoSyncOk<CChannelAudioMatrixSynMap>([k](CChannelAudioMatrixSynMap* dialog) {
                     CXListCtrl& list = dialog->List();
                     int row = -1;
                     for (int i = 0; i < list.GetItemCount() && row < 0; ++i)
                         row = list.GetItemData(i) == static_cast<quintptr>(k * 256) ? i : -1;
                     ASSERT_GE(row, 0) << "the dialog lists video input " << k;
                     list.SetCheckbox(row, 0, 1);
                     list.SetItemText(row, 2, QString::number(kSyncAudioCard));
                     list.SetItemText(row, 3, QString::number(10 + k));
                     ClickRole(dialog, QDialogButtonBox::AcceptRole);
                 });
             },
             input},
            {"audio-video map: an audio output's window", connect,
             [this](int k) {
                 return AudioVideoSyncOk<CChannelMatrixOutputSynMap2>([k](CChannelMatrixOutputSynMap2* dialog) {
                     CXListCtrl& list = dialog->List();
                     if (list.GetItemCount() < kSyncAudioCardOutputs)
                         ClickRole(dialog, QDialogButtonBox::ResetRole);
                     int row = -1;
                     for (int i = 0; i < list.GetItemCount() && row < 0; ++i)
                         row = list.GetItemText(i, 0) == QStringLiteral("%1:%2").arg(kSyncAudioCard).arg(k) ? i : -1;
                     ASSERT_GE(row, 0) << "the output map lists the card's output " << k;
                     list.SetItemText(row, 1, QString::number(20 + k));
                     ClickRole(dialog, QDialogButtonBox::AcceptRole);
                 });
             },
             output}};
    }

    static constexpr int kSyncAudioCard = 4;
    static constexpr int kSyncAudioCardOutputs = 16;
    static constexpr uint kAudioVideoSyncCommand = 35404;

    // Clicks the dialog's button of that role.
    static void ClickRole(QDialog* dialog, QDialogButtonBox::ButtonRole role)
    {
        for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>()) {
            for (QAbstractButton* button : box->buttons()) {
                if (box->buttonRole(button) == role) {
                    button->click();
                    return;
                }
            }
        }
        ADD_FAILURE() << "the dialog has no button of role " << role;
    }

    void ConnectToAudioProcessor(tagSimulatedProcessor& processor)
    {
        const QByteArray world = R"({"processor": {
  "machine": "dual_mode",
  "version": "<The Software Version is 1a2,DATE is 20240115>",
  "inputCards": [
    {"slot": 1, "name": "DVI-1", "type": 2, "valid": 1, "mask": 1, "picture": [1920, 1080]},
    {"slot": 2, "name": "DVI-2", "type": 2, "valid": 1, "mask": 1, "picture": [1920, 1080]},
    {"slot": 3, "name": "DVI-3", "type": 2, "valid": 1, "mask": 1, "picture": [1920, 1080]},
    {"slot": 4, "name": "Audio card 4", "type": 13, "valid": 1, "mask": 0}
  ],
  "groups": [{"group": 0, "enabled": 1, "cols": 2, "rows": 1}],
  "audioCards": [{"card": 4, "inputs": 16, "outputs": 16, "routes": []}]
}})";
        ConnectToSimulator(processor.folder, processor.sim, world);
    }

    // The map's dialog opened by its ribbon command, or its output map opened from it (the map's
    // own dialog then cancelled), `fill` filling it and pressing its OK: taken when it closed with
    // nothing told; refused with its reason when it stayed open telling that the map's file is
    // someone else's.
    template <class Dialog>
    tagEdit AudioVideoSyncOk(const std::function<void(Dialog*)>& fill)
    {
        testsupport::PromptRecorder prompts;
        testsupport::ModalScript script;
        bool closed = false;
        const auto take = [&](Dialog* dialog) {
            fill(dialog);
            closed = !dialog->isVisible();
            if (!closed)
                dialog->reject();
        };
        constexpr bool outputMap = std::is_same_v<Dialog, CChannelMatrixOutputSynMap2>;
        if constexpr (outputMap) {
            // The output map runs in the loop of the map's dialog: opened from there, and taken
            // by the script's next step.
            script.Then<CChannelAudioMatrixSynMap>([&](CChannelAudioMatrixSynMap* map) {
                script.Then<Dialog>(take);
                QTimer::singleShot(0, map, [map] {
                    map->OutputButton()->click();
                    map->reject();
                });
            });
        } else {
            script.Then<Dialog>(take);
        }
        EXPECT_TRUE(m_frame->GetCommandRouter()->SendCommand(kAudioVideoSyncCommand));
        EXPECT_EQ(script.Done(), outputMap ? 2 : 1) << "the dialog opened";
        if (closed) {
            EXPECT_EQ(prompts.Texts(), QStringList());
            return {};
        }
        EXPECT_EQ(prompts.Texts(), QStringList{AVSyncMapRefusalText()}) << "told once, with the dialog open";
        return {false, prompts.Texts() == QStringList{AVSyncMapRefusalText()} ? XmlStoreValueFault::OtherRoot
                                                                             : XmlStoreValueFault::None};
    }

    // Two files the program reads and never writes: their drivers find no door, and check that
    // what the program holds is what its start read.
    void MakeHandKeptFileDrivers()
    {
        m_drivers["Controllers/camera_scene/localplatform.ini"] = {
            {"local platform service", [] {},
             [](int) { return tagEdit{false}; },
             [](int k) {
                 const tagLocalServiceConfig& held = CLocalPlatform::GetInstance()->ServiceConfig;
                 return k == 1 ? held.strServiceIp : k == 2 ? QString::number(held.nServicePort) : held.strUser;
             }}};
        m_drivers["comports.ini"] = {
            {"serial devices", [] {},
             [](int) { return tagEdit{false}; },
             [](int k) { return platform::ComPortDevicePath(k); }}};
    }

    // The device plug-in library's records, in its own file, through the program's own library:
    // item k of the screen links is screen group k's network link to 10.0.0.k, port 5000 + k,
    // typed in the multi-screen properties opened by its ribbon command, then OK.
    void MakeDeviceRecordDrivers()
    {
        tagStoreDriver screens{"multi-screen properties: a group's network link", [] {},
            [this](int k) {
                testsupport::PromptRecorder prompts;
                bool closed = false;
                MultiScreenProperties([&closed, k](CMultiScrControl* dialog) {
                    const int group = k - 1;
                    dialog->EnableBox(group)->setChecked(true);
                    dialog->LoopOutBox(group)->setChecked(false);
                    dialog->NetworkRadio(group)->click();
                    dialog->IpEdit(group)->setText(LinkAddress(k));
                    dialog->PortEdit(group)->setText(QString::number(LinkPort(k)));
                    dialog->findChild<QPushButton*>(QStringLiteral("id1"))->click();
                    closed = !dialog->isVisible();
                });
                if (closed) {
                    EXPECT_EQ(prompts.Texts(), QStringList());
                    return tagEdit{};
                }
                EXPECT_EQ(prompts.Texts().size(), 1) << "told once, with the dialog open";
                return tagEdit{false, XmlStoreValueFault::None};
            },
            [](int k) {
                // As the dialog shows it: a record the library cannot give stays at its defaults.
                tagScreenDeviceConfig record;
                SCREENWALL_GetScreenDeviceConfig(k, &record);
                const QString ip = QString::fromLatin1(record.szIP, qstrnlen(record.szIP, sizeof record.szIP));
                if (record.nLinkKind == 2 && ip == LinkAddress(k) && record.nPort == LinkPort(k))
                    return Typed(k);
                return QStringLiteral("%1:%2").arg(ip).arg(record.nPort);
            }};
        screens.ownPlugIn = true;
        // Item k of the matrices is the matrix added with the Add of the matrix settings, opened as
        // their command opens them, named and typed with TCP to 10.0.1.k.
        tagStoreDriver matrices{"matrix settings: Add", [] {},
            [this](int k) {
                testsupport::PromptRecorder prompts;
                testsupport::ModalScript script;
                bool added = false;
                script.Then<CMatrixSetting2>([&added, k](CMatrixSetting2* dialog) {
                    const int listed = dialog->MatrixList()->topLevelItemCount();
                    qobject_cast<QLineEdit*>(dialog->GetDlgItem(2075))->setText(Typed(k));
                    qobject_cast<QRadioButton*>(dialog->GetDlgItem(2010))->click();
                    qobject_cast<QLineEdit*>(dialog->GetDlgItem(2001))->setText(MatrixAddress(k));
                    qobject_cast<QLineEdit*>(dialog->GetDlgItem(2002))->setText(QStringLiteral("4001"));
                    qobject_cast<QPushButton*>(dialog->GetDlgItem(1290))->click();
                    added = dialog->MatrixList()->topLevelItemCount() > listed;
                    dialog->reject();
                });
                EXPECT_TRUE(m_frame->GetCommandRouter()->SendCommand(kMatrixSettingsCommand));
                EXPECT_EQ(script.Done(), 1) << "the matrix settings opened";
                if (added) {
                    EXPECT_EQ(prompts.Texts(), QStringList());
                    return tagEdit{};
                }
                EXPECT_EQ(prompts.Texts().size(), 1) << "told once, with the dialog open";
                return tagEdit{false, XmlStoreValueFault::None};
            },
            [](int k) {
                std::vector<tagMatrixFactoryRes> factories;
                MATRIX_GetFactoryRes(factories);
                for (const tagMatrixFactoryRes& factory : factories) {
                    for (const tagMatrixInfo& m : factory.vecMatrix) {
                        if (m.bEnable && FixedText(m.szIP) == MatrixAddress(k))
                            return Typed(k);
                    }
                }
                return QStringLiteral("<none>");
            }};
        matrices.ownPlugIn = true;
        m_drivers["Controllers/<n>/Config/DeviceEx.dat"] = {screens, matrices};
    }

    static QString MatrixAddress(int k) { return QStringLiteral("10.0.1.%1").arg(k); }

    static QString LinkAddress(int k) { return QStringLiteral("10.0.0.%1").arg(k); }
    static int LinkPort(int k) { return 5000 + k; }

    static constexpr uint kScreenGroupsCommand = 33216;

    // The screen groups' output channels of controller 1 through Screen Groups, opened by its
    // ribbon command on a simulated splicing processor: item k is screen k of the first wall, given
    // output channel 20 + k by a drop, then OK.
    void MakeScreenGroupDrivers()
    {
        auto processor = std::make_shared<tagSimulatedProcessor>();
        m_drivers["Controllers/<n>/Config/SimpScrGroup.ini"] = {
            {"screen groups' output channels",
             [this, processor] { ConnectToSimulatedProcessor(*processor, "processor-basic.json"); },
             [this](int k) {
                 return FrameDialogOk<CSimpleScrGroup>(
                     [this] { EXPECT_TRUE(m_frame->GetCommandRouter()->SendCommand(kScreenGroupsCommand)); },
                     [k](CSimpleScrGroup* dialog) {
                         CSimpleScrWnd* wall = dialog->View(0);
                         ASSERT_GE(wall->GetScreenCount(), 3) << "the first wall's screens shown";
                         const display::tagScreenCell& screen = *std::next(wall->GetScreens().begin(), k - 1);
                         ASSERT_EQ(screen.nScreenId, k);
                         const QPoint at((screen.rcScreen.left + screen.rcScreen.right) / 2 -
                                             wall->horizontalScrollBar()->value(),
                                         (screen.rcScreen.top + screen.rcScreen.bottom) / 2 -
                                             wall->verticalScrollBar()->value());
                         ASSERT_EQ(wall->DropChannelAt(at, 20 + k, QStringLiteral("channel")), 1);
                         dialog->findChild<QPushButton*>(QStringLiteral("buttonOk"))->click();
                     });
             },
             [this](int k) {
                 // The file as the dialog's walls read it, with what the program holds for it.
                 CSimpleScrWnd wall;
                 wall.SetGroupFile(m_frame->m_strControllerDir + QStringLiteral("Config\\SimpScrGroup.ini"));
                 wall.SetGroup(0);
                 wall.BuildScreens(2, 3);
                 const int channel = wall.GetScreenGroup(k);
                 return channel == 20 + k ? Typed(k) : QString::number(channel);
             }}};
    }

    static constexpr uint kFirstScreenGroupCommand = 33321;
    static constexpr uint kPassThroughModeCommand = 33330;

    // A screen group's working mode as the ribbon sets it: item k is screen group k, chosen by its
    // ribbon command, put in Pass-Through Mode. No start reads the mode back: the item is the
    // file's, and the wall's mode must agree with it.
    void MakeGroupModeDrivers()
    {
        const auto written = [this](int k) {
            platform::DropProfileCache();
            return platform::GetPrivateProfileString(QStringLiteral("ScreenFactory"),
                                                     QStringLiteral("Scr_group_%1_mode").arg(k), QString(),
                                                     m_frame->m_strControllerDir + QStringLiteral("Config\\UserCustom.ini"));
        };
        m_drivers["Controllers/<n>/Config/UserCustom.ini"].push_back(
            {"screen groups' working mode", [] {},
             [this, written](int k) {
                 CCommandRouter* router = m_frame->GetCommandRouter();
                 EXPECT_TRUE(router->SendCommand(kFirstScreenGroupCommand + static_cast<uint>(k - 1)));
                 EXPECT_EQ(g_nPanel, k - 1) << "the group chosen";
                 EXPECT_TRUE(router->SendCommand(kPassThroughModeCommand));
                 const bool passThrough = g_nPanelMode[k - 1] == 1;
                 EXPECT_EQ(passThrough, written(k) == QLatin1String("1")) << "the wall's mode is the file's";
                 return tagEdit{passThrough};
             },
             [written](int k) {
                 const QString mode = written(k);
                 return mode == QLatin1String("1") ? Typed(k) : mode;
             }});
    }

    // A screen group's protocol through the multi-screen properties: item k is screen group k,
    // given protocol k + 9 in its Advanced panel, then the properties' OK.
    void MakeGroupProtocolDrivers()
    {
        tagStoreDriver protocols{"screen groups' protocol", [] {},
            [this](int k) {
                testsupport::ModalScript script;
                script.Then<CScrConfigPanel>([k](CScrConfigPanel* panel) {
                    QTimer::singleShot(0, panel, [k, panel] {
                        QComboBox* offered = panel->ProtocolList();
                        const int index = offered->findData(ChoiceProtocol(k));
                        EXPECT_GE(index, 0) << "the protocol offered";
                        offered->setCurrentIndex(index);
                        qobject_cast<QPushButton*>(panel->GetDlgItem(1))->click();
                        if (panel->isVisible())
                            panel->reject();
                    });
                });
                bool closed = false;
                MultiScreenProperties([&closed, k](CMultiScrControl* dialog) {
                    qobject_cast<QPushButton*>(GetDescendantWindow(dialog, 1691 + k - 1))->click();
                    dialog->findChild<QPushButton*>(QStringLiteral("id1"))->click();
                    closed = !dialog->isVisible();
                });
                EXPECT_EQ(script.Done(), 1) << "the group's Advanced panel opened";
                return tagEdit{closed};
            },
            [](int k) {
                const int protocol = CScreenCtrlSettings::GetInstance()->GetGroupProtocol(k - 1);
                return protocol == ChoiceProtocol(k) ? Typed(k) : QString::number(protocol);
            }};
        // The operator's protocol table offers protocols 10, 11 and 12 beside the demo's 28.
        protocols.folderFiles = {{QStringLiteral("Controllers/Config/UserCustom.ini"),
                                   "[ScreenFactory]\r\n10=present\r\n11=present\r\n12=present\r\n28=present\r\n"}};
        m_drivers["Controllers/<n>/Config/ScreenCtrlParam.ini"].push_back(protocols);
    }

    static constexpr uint kUserAreasCommand = 33208;

    // The operator areas of controller 1 through their dialog, opened as its command opens it:
    // item k is area k's operator, an advanced user named as typed; every other area without one
    // is given a further advanced user, as the OK takes only areas with an operator.
    void MakeUserAreaDrivers()
    {
        static const QString other = QStringLiteral("Area operator");
        m_drivers["Controllers/<n>/Config/UserAreas.ini"] = {
            {"operator areas",
             [] {
                 // The advanced users the areas are given, as user management adds them.
                 bool added = false;
                 for (const QString& name : {Typed(1), Typed(2), Typed(3), other}) {
                     const bool known = std::any_of(theApp.m_arrUsers.begin(), theApp.m_arrUsers.end(),
                                                    [&name](const tagUserInfo& user) { return FixedText(user.szName) == name; });
                     if (!known) {
                         EXPECT_EQ(CUserListEditor::Add(name, QStringLiteral("pw"), QStringLiteral("pw"),
                                                        kUserTypeAdvanced, 1),
                                   UserEdit::Done);
                         added = true;
                     }
                 }
                 if (added)
                     EXPECT_TRUE(theApp.ApplyUserChanges());
             },
             [this](int k) {
                 return FrameDialogOk<CCombGroupCtrl>(
                     [this] { EXPECT_TRUE(m_frame->GetCommandRouter()->SendCommand(kUserAreasCommand)); },
                     [k](CCombGroupCtrl* dialog) {
                         constexpr int kOperatorColumn = 5;
                         CListCtrlEx* list = dialog->List();
                         ASSERT_GE(list->rowCount(), 3) << "the areas listed";
                         for (int row = 0; row < list->rowCount(); ++row) {
                             if (row == k - 1)
                                 list->SetItemText(row, kOperatorColumn, Typed(k));
                             else if (list->GetItemText(row, kOperatorColumn).isEmpty())
                                 list->SetItemText(row, kOperatorColumn, other);
                         }
                         dialog->findChild<QPushButton*>(QStringLiteral("id1"))->click();
                     });
             },
             [this](int k) {
                 // The further operator an OK gave an area is none of the items' own.
                 const std::vector<tagUserRegion>& areas = m_frame->m_vecUserAreas;
                 if (static_cast<size_t>(k) > areas.size())
                     return QStringLiteral("<none>");
                 const QString name = areas[static_cast<size_t>(k - 1)].strUserName;
                 return name == other ? QString() : name;
             }}};
    }

    // The settings files left: the preview strips' rows, chosen in a card's Rows list as the
    // operator chooses them. Two cards hold three items: item 3 is card 1 again with another
    // count, so an item is held when its card shows its own count, and not held otherwise.
    void MakeRemainingSettingsDrivers()
    {
        const auto list = [this](int k) {
            return m_frame->m_wndWorkspace.GetPage(PreviewCard(k) - 1)->findChild<QComboBox*>(QStringLiteral("combo1877"));
        };
        m_drivers["Config/setting.ini"] = {
            {"preview strips' rows", [] {},
             [list](int k) {
                 QComboBox* rows = list(k);
                 EXPECT_NE(rows, nullptr);
                 if (rows)
                     rows->setCurrentIndex(rows->findData(PreviewRows(k)));
                 return tagEdit{};
             },
             [this, list](int k) {
                 const QComboBox* rows = list(k);
                 const bool held = rows && rows->currentData().toInt() == PreviewRows(k) &&
                                   m_frame->m_wndWorkspace.GetPage(PreviewCard(k) - 1)->nRows == PreviewRows(k);
                 return held ? Typed(k) : QStringLiteral("card %1 not at %2 rows").arg(PreviewCard(k)).arg(PreviewRows(k));
             }}};
    }

    static int PreviewCard(int k) { return k == 2 ? 2 : 1; }
    static int PreviewRows(int k) { return k + 2; }

    static QString OverlayTyped(int k) { return k == 1 ? Typed(k) : k == 2 ? QStringLiteral("33") : QStringLiteral("17"); }

    // What edit k of the alarm files sets: 1 the address, 2 the interval, 3 the speed, 4 to 6 the
    // scene of input 1 to 3.
    static int AlarmValue(int k)
    {
        static const int values[] = {0, 101, 20, 57600, 21, 22, 23};
        return values[k];
    }

    // Edits 1 and 2 name controllers the demo does not list, edit 3 its second one.
    static int Controller(int k) { return k % 3 + 2; }

    // The multi-device settings dialog: the row of edit k's controller filled in with a
    // name and an address, then OK. Its refusal is told with the dialog left open.
    tagEdit ControllerDialogOk(int k)
    {
        testsupport::PromptRecorder prompts;
        CKorvaths500Config dialog(*m_devices, 4, nullptr);
        const int row = Controller(k) - 1;
        dialog.List().SetItemText(row, CKorvaths500Config::kColName, Typed(k));
        dialog.List().SetItemText(row, CKorvaths500Config::kColAddress, QStringLiteral("10.0.0.%1").arg(k));
        dialog.List().SetItemText(row, CKorvaths500Config::kColValue, QStringLiteral("5000"));
        dialog.OnOK();
        if (dialog.result() == QDialog::Accepted) {
            EXPECT_TRUE(prompts.Texts().isEmpty());
            return {};
        }
        EXPECT_EQ(prompts.Texts().size(), 1) << "told once, with the dialog open";
        const QString other = StoreValueRefusalText(XmlStoreValueFault::OtherRoot);
        if (prompts.Texts() == QStringList{other})
            return {false, XmlStoreValueFault::OtherRoot};
        return {false, XmlStoreValueFault::None};
    }

    // The notices told since the last call, as the status bar shows them in English.
    QStringList TakeNotices()
    {
        QCoreApplication::processEvents();
        QStringList texts;
        for (const tagOperatorNotice& notice : m_notices)
            texts << DeviceFailureText(notice, 2);
        m_notices.clear();
        return texts;
    }

    static QString User(const CUserRights& rights, int k) { return storereaders::User(rights, Typed(k), k); }


    // An edit held for the next good save, the file still unwritable at the program's Exit: the
    // exit's question names the file and Cancel keeps the program running with the edit; once the
    // file can be written the Exit writes the edit, names nothing of it, and it is back after a
    // restart.
    void CheckKeptThroughExit(const tagProgramStore& store, const tagStoreDriver& driver)
    {
        const testsupport::TempFolder& folder = FolderOf(store);
        const QString relative = FileOf(store);
        const QString path = folder.File(relative);
        const std::optional<QByteArray> demo =
            QFileInfo::exists(path) ? std::optional<QByteArray>(folder.Read(relative)) : std::nullopt;
        const ScopedOwnPlugIn plugIn(driver.ownPlugIn, &m_plugIn);
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        driver.start();
        ASSERT_NO_FATAL_FAILURE(MakeUnwritable(store, folder));
        driver.edit(1);
        ASSERT_EQ(driver.held(1), Typed(1)) << "held in the program for the next good save";
        TakeNotices();

        const QStringList cancelled = ExitThroughTheFrame(false);
        ASSERT_EQ(cancelled.size(), 1) << "the exit asked once";
        EXPECT_TRUE(cancelled[0].contains(platform::NativePath(path))) << cancelled[0].toStdString();
        EXPECT_EQ(driver.held(1), Typed(1)) << "Cancel keeps the edit in the program";

        ASSERT_NO_FATAL_FAILURE(MakeWritable(store, folder, demo));
        const QStringList asked = ExitThroughTheFrame(true);
        ASSERT_EQ(asked.size(), 1) << "the exit asked once";
        EXPECT_FALSE(asked[0].contains(platform::NativePath(path)))
            << "written once more at the exit, so not named: " << asked[0].toStdString();
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        driver.start();
        EXPECT_EQ(driver.held(1), Typed(1)) << "the edit after a restart";
        ExitProgram();
        QFile::remove(path);
        if (demo)
            ASSERT_TRUE(folder.Write(relative, *demo));
    }

    static constexpr uint kControllerComboCommand = 33337;

    // The operator's change of controller: the ribbon's Controller combo set to `id`, the program
    // on it once its connect of the old one has ended, and its own connect ended too.
    void SwitchController(int id)
    {
        testsupport::PromptRecorder prompts;
        QSignalSpy connected(m_frame, &CMainFrame::connectFinished);
        auto* combo = qobject_cast<CRibbonComboBox*>(m_frame->m_wndRibbonBar.FindByID(kControllerComboCommand));
        ASSERT_NE(combo, nullptr);
        int item = -1;
        for (int i = 0; i < combo->GetCount(); ++i) {
            if (static_cast<int>(combo->GetItemData(i)) == id)
                item = i;
        }
        ASSERT_GE(item, 0) << "controller " << id << " is offered";
        combo->SelectItem(item);
        m_frame->GetCommandRouter()->SendCommand(kControllerComboCommand);
        for (int i = 0; i < 3000 && CDeviceList::GetInstance().GetCurrentIndex() != id; ++i)
            QTest::qWait(10);
        ASSERT_EQ(CDeviceList::GetInstance().GetCurrentIndex(), id) << "the program changed controller";
        ASSERT_TRUE(!connected.isEmpty() || connected.wait(30000)) << "the new controller's connect ended";
        QCoreApplication::processEvents();
    }

    // The store of a controller follows the operator's change of controller: an edit made on the
    // new one goes into its own file, the old one's left byte for byte, and the old one, chosen
    // again, shows nothing of it.
    void CheckFollowsTheController(const tagProgramStore& store, const tagStoreDriver& driver)
    {
        constexpr int kOther = 3;
        const QString mine = File(qPrintable(FileOf(store)));
        const auto bytesOf = [](const QString& file) {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? std::optional<QByteArray>(f.readAll()) : std::nullopt;
        };
        const std::optional<QByteArray> before = bytesOf(mine);
        // A second wall controller beside the demo's, its folder not made yet.
        QByteArray listed = m_folder.Read(QStringLiteral("Controllers/Config/MultiDevice.xml"));
        const qsizetype first = listed.indexOf("<device id=\"1\"");
        ASSERT_GE(first, 0);
        QByteArray other = listed.mid(first, listed.indexOf('\n', first) - first + 1);
        other.replace("id=\"1\"", "id=\"3\"").replace("Demo wall", "Second wall");
        listed.insert(first, other);
        ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/Config/MultiDevice.xml"), listed));

        const ScopedOwnPlugIn plugIn(driver.ownPlugIn, &m_plugIn);
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        driver.start();
        const QString held = driver.held(1);
        ASSERT_NO_FATAL_FAILURE(SwitchController(kOther));
        driver.start();
        const tagEdit edit = driver.edit(1);
        EXPECT_TRUE(edit.taken);
        EXPECT_EQ(driver.held(1), Typed(1)) << "the new controller's store takes the edit";
        // A file of each controller's parts changes; one of the first controller's own does not.
        if (QByteArray(store.file).contains("<n>"))
            EXPECT_EQ(bytesOf(mine), before) << "the first controller's file is left byte for byte";
        ASSERT_NO_FATAL_FAILURE(SwitchController(1));
        driver.start();
        EXPECT_EQ(driver.held(1), held) << "the first controller shows its own";
        ExitProgram();
        QDir(m_folder.File(QStringLiteral("Controllers/3"))).removeRecursively();
    }

    // Runs the store's two edits in the state, and checks them as the list says; then what was
    // written meanwhile against the list.
    void CheckStoreInState(const tagProgramStore& store, StoreFileState state)
    {
        const std::vector<tagStoreDriver>& drivers = Drivers(store);
        ASSERT_FALSE(drivers.empty()) << "a store on the list the test has no way to: give it a driver";
        for (const tagStoreDriver& driver : drivers) {
            SCOPED_TRACE(driver.what);
            CheckSetterInState(store, driver, state);
        }
    }

    void CheckSetterInState(const tagProgramStore& store, const tagStoreDriver& setter, StoreFileState state)
    {
        WithDriverFiles(setter, [&] { CheckSetterOnFolder(store, setter, state); });
    }

    // Runs `check` with the files the driver's door needs laid over the demo's, which are put
    // back after.
    void WithDriverFiles(const tagStoreDriver& driver, const std::function<void()>& check)
    {
        std::vector<std::pair<QString, std::optional<QByteArray>>> laidOver;
        for (const auto& [relative, bytes] : driver.folderFiles) {
            const bool had = QFileInfo::exists(m_folder.File(relative));
            laidOver.emplace_back(relative, had ? std::optional<QByteArray>(m_folder.Read(relative)) : std::nullopt);
            ASSERT_TRUE(m_folder.Write(relative, bytes));
        }
        check();
        for (const auto& [relative, bytes] : laidOver) {
            QFile::remove(m_folder.File(relative));
            if (bytes)
                ASSERT_TRUE(m_folder.Write(relative, *bytes));
        }
    }

    const testsupport::TempFolder& FolderOf(const tagProgramStore& store) const
    {
        return store.folder == StoreFolder::Program ? m_folder : m_config;
    }

    // The store's file, loaded, then made so that its write fails: the registry stand-in moves
    // whatever is not a registry export aside, a folder too, and writes anew, so its write is made
    // to fail where the file would replace the old one; another file has a folder take its place
    // (the tests run as root, whom no permission stops), and a store that puts a damaged file
    // aside cannot put this one aside.
    static void MakeUnwritable(const tagProgramStore& store, const testsupport::TempFolder& folder)
    {
        if (QByteArray(store.root).startsWith("HKEY_")) {
            platform::SetAtomicWriteHookForTests([](const QString& temporary, const QString& target) {
                if (QFileInfo(target).fileName() != QLatin1String("registry.reg"))
                    return true;
                QFile::remove(temporary);
                return false;
            });
            return;
        }
        const QString relative = FileOf(store);
        const QString path = folder.File(relative);
        QFile::remove(path);
        ASSERT_TRUE(QDir().mkpath(path));
        ASSERT_TRUE(folder.Write(relative + QStringLiteral(".bad/in the way"), "x"));
    }

    // The same writable again, holding `bytes` (none: no file).
    static void MakeWritable(const tagProgramStore& store, const testsupport::TempFolder& folder,
                             const std::optional<QByteArray>& bytes)
    {
        const QString relative = FileOf(store);
        const QString path = folder.File(relative);
        if (QByteArray(store.root).startsWith("HKEY_")) {
            platform::SetAtomicWriteHookForTests({});
        } else {
            ASSERT_TRUE(QDir().rmdir(path));
            ASSERT_TRUE(QDir(path + QStringLiteral(".bad")).removeRecursively());
        }
        if (bytes)
            ASSERT_TRUE(folder.Write(relative, *bytes));
    }

    void CheckSetterOnFolder(const tagProgramStore& store, const tagStoreDriver& setter, StoreFileState state)
    {
        const tagStoreDriver* driver = &setter;
        const testsupport::TempFolder& folder = store.folder == StoreFolder::Program ? m_folder : m_config;
        const QString relative = FileOf(store);
        const QString path = folder.File(relative);
        const QByteArray demo = folder.Read(relative);
        const bool demoHasFile = QFileInfo::exists(path);
        const std::optional<QByteArray> bytes = StateBytes(store, state);
        if (state != StoreFileState::Unwritable) {
            QFile::remove(path);
            if (bytes)
                ASSERT_TRUE(folder.Write(relative, *bytes));
        }
        const auto before = FolderFiles(m_folder.Path());
        const auto configBefore = FolderFiles(m_config.Path());
        TakeNotices();
        const ScopedOwnPlugIn plugIn(driver->ownPlugIn, &m_plugIn);

        ASSERT_NO_FATAL_FAILURE(StartProgram());
        driver->start();
        std::map<int, QString> held;
        for (const int k : {1, 2, 3})
            held[k] = driver->held(k);
        if (state == StoreFileState::Unwritable)
            ASSERT_NO_FATAL_FAILURE(MakeUnwritable(store, folder));
        const StoreEditOutcome outcome = store.edit[static_cast<int>(state)];
        for (const int k : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "edit " << k);
            const tagEdit edit = driver->edit(k);
            switch (outcome) {
            case StoreEditOutcome::Kept:
                EXPECT_TRUE(edit.taken);
                EXPECT_EQ(edit.fault, XmlStoreValueFault::None);
                EXPECT_EQ(driver->held(k), Typed(k));
                EXPECT_EQ(TakeNotices(), QStringList()) << "nothing told of a file that was written";
                break;
            case StoreEditOutcome::Refused:
                EXPECT_FALSE(edit.taken && edit.fault == XmlStoreValueFault::None);
                EXPECT_EQ(edit.fault, XmlStoreValueFault::OtherRoot) << "refused, with its reason";
                EXPECT_EQ(driver->held(k), held[k]) << "a refused edit leaves memory as it was";
                EXPECT_EQ(folder.Read(relative), *bytes) << "the file is left byte for byte";
                break;
            case StoreEditOutcome::NothingToEdit:
                EXPECT_FALSE(edit.taken) << "the door offers no item to edit";
                EXPECT_EQ(edit.fault, XmlStoreValueFault::None);
                EXPECT_EQ(driver->held(k), held[k]);
                // An unwritable file has a folder in its place: what is written in it shows below.
                if (state != StoreFileState::Unwritable) {
                    EXPECT_EQ(QFileInfo::exists(path), bytes.has_value());
                    if (bytes)
                        EXPECT_EQ(folder.Read(relative), *bytes) << "the file is left byte for byte";
                }
                EXPECT_EQ(TakeNotices(), QStringList()) << "nothing is told";
                break;
            case StoreEditOutcome::KeptForNextSave:
            case StoreEditOutcome::PutBack: {
                const bool kept = outcome == StoreEditOutcome::KeptForNextSave;
                EXPECT_EQ(edit.fault, XmlStoreValueFault::None);
                EXPECT_EQ(driver->held(k), kept ? Typed(k) : held[k]) << "the edit is held or put back as told";
                const QStringList told = TakeNotices();
                if (k == 1) {
                    // Told once, until the file is written again: what happens to the edit.
                    ASSERT_EQ(told.size(), 1) << "a write that fails is told";
                    EXPECT_TRUE(told[0].contains(QDir::toNativeSeparators(path)) || told[0].contains(path)) << told[0].toStdString();
                    EXPECT_TRUE(kept ? told[0].contains(QStringLiteral("kept in the program"))
                                     : told[0].contains(QStringLiteral("put back")))
                        << told[0].toStdString();
                }
                break;
            }
            }
        }
        if (state == StoreFileState::Unwritable) {
            // Writable again: the next edit writes what the program holds.
            ASSERT_NO_FATAL_FAILURE(MakeWritable(store, folder, demoHasFile ? std::optional<QByteArray>(demo) : std::nullopt));
            const tagEdit third = driver->edit(3);
            // A store with nothing to edit has nothing to edit once writable either.
            EXPECT_EQ(third.taken, outcome != StoreEditOutcome::NothingToEdit);
            EXPECT_EQ(third.fault, XmlStoreValueFault::None);
        }

        // The program exits and starts again on the folder.
        ASSERT_NO_FATAL_FAILURE(Restart(*driver));
        for (const int k : {1, 2}) {
            const QString back = driver->held(k);
            if (outcome == StoreEditOutcome::Kept || outcome == StoreEditOutcome::KeptForNextSave)
                EXPECT_EQ(back, Typed(k)) << "edit " << k << " after a restart";
            else if (state == StoreFileState::Unwritable && driver->savesWholeCopy)
                EXPECT_EQ(back, Typed(k)) << "edit " << k << " after a restart: with the next good save's copy";
            else
                EXPECT_EQ(back, held[k]) << "edit " << k << " after a restart: nothing of it";
        }
        if (state == StoreFileState::Unwritable && outcome != StoreEditOutcome::NothingToEdit)
            EXPECT_EQ(driver->held(3), Typed(3)) << "the edit once writable, after a restart";
        ExitProgram();

        // Everything written meanwhile, under the program folder and the user configuration
        // folder, is on the list; nor did the program's own gate refuse a file.
        for (const QString& written : Written(before, FolderFiles(m_folder.Path()))) {
            EXPECT_TRUE(FindProgramStore(StoreFolder::Program, written) ||
                        FindFileWithoutTypedValue(StoreFolder::Program, written))
                << written.toStdString() << " was written by a store not on the program's list";
        }
        for (const QString& written : Written(configBefore, FolderFiles(m_config.Path()))) {
            EXPECT_TRUE(FindProgramStore(StoreFolder::UserConfig, written) ||
                        FindFileWithoutTypedValue(StoreFolder::UserConfig, written))
                << written.toStdString() << " was written by a store not on the program's list";
        }
        EXPECT_EQ(TakeUnlistedProgramWrites(), QStringList());

        // The demo's own file for the next state.
        QFile::remove(path);
        if (demoHasFile)
            ASSERT_TRUE(folder.Write(relative, demo));
    }

    testsupport::TempFolder m_folder;
    testsupport::TempFolder m_config;
    // The program folder and the user configuration folder are the test's, as the program's
    // start makes them.
    testsupport::ScopedAppDir m_appDir{m_folder.Path()};
    testsupport::ScopedConfigHome m_configHome{m_config.Path()};
    testsupport::DeviceExFake m_plugIn;
    OperatorNoticeHandler m_previousHandler;
    OperatorNoticeHandler m_frameHandler;  // the recorder's in the frame's place while it runs
    std::vector<tagOperatorNotice> m_notices;
    std::map<QString, std::vector<tagStoreDriver>> m_drivers;
    // The program's stores, as its start loaded them.
    CSignalSourceStore* m_names = nullptr;
    CAudioDeviceStore* m_audio = nullptr;
    CDeviceList* m_devices = nullptr;
    CMatrixManager* m_matrices = nullptr;
    CUserRights* m_rights = nullptr;
    CSDIMatrixScenes* m_sdi = nullptr;
    CLocalPlatform* m_cameras = nullptr;
    CSourceGroupStore* m_groups = nullptr;
    CAlarmDeviceManager* m_alarms = nullptr;
    CSceneStore* m_scenes = nullptr;
    // The processor the text overlay goes to, started by its first edit, and the input it is laid on.
    std::unique_ptr<testsupport::SimProcess> m_overlaySim;
    uint32_t m_overlayInput = 0;
    languagetest::ScopedLanguageState m_language;
    CBCGPTessalyApp::StartupLogin m_previousLogin;
    CMainFrame* m_frame = nullptr;
};

// A store of the list and a state of its file: the rows come from the program's list, so a store
// added to it is tested here with no more code (it fails until the test has a way to it).
struct tagStoreInState {
    std::size_t store;  // in ProgramStores()
    StoreFileState state;
};

void PrintTo(const tagStoreInState& row, std::ostream* out)
{
    *out << ProgramStores()[row.store].file << ", " << StoreFileStateName(row.state);
}

std::vector<tagStoreInState> StoresInStates(bool unwritable)
{
    std::vector<tagStoreInState> rows;
    for (std::size_t i = 0; i < ProgramStores().size(); ++i) {
        for (const StoreFileState state : kEveryStoreFileState) {
            if ((state == StoreFileState::Unwritable) == unwritable)
                rows.push_back({i, state});
        }
    }
    return rows;
}

std::string RowName(const testing::TestParamInfo<tagStoreInState>& info)
{
    std::string name = ProgramStores()[info.param.store].file;
    name += "_";
    name += StoreFileStateName(info.param.state);
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

class StoreRowTest : public StoreRowsTest, public testing::WithParamInterface<tagStoreInState> {
protected:
    void CheckRow()
    {
        const tagProgramStore& store = ProgramStores()[GetParam().store];
        SCOPED_TRACE(testing::Message() << store.name << ", its file " << StoreFileStateName(GetParam().state));
        CheckStoreInState(store, GetParam().state);
    }
};

// A file the program writes is on the list, as a store's or as one holding no typed value; one
// that is not fails the watch.
class programFileWatch : public StoreRowsTest {};

TEST_F(programFileWatch, PassesListedFilesAndFailsAnyOther)
{
    for (const tagProgramStore& store : ProgramStores()) {
        EXPECT_EQ(FindProgramStore(store.folder, FileOf(store)), &store) << store.file;
        EXPECT_EQ(FindFileWithoutTypedValue(store.folder, FileOf(store)), nullptr) << store.file;
        EXPECT_EQ(FindFileAwaitingRow(store.folder, FileOf(store)), nullptr) << store.file << ": given its row, awaits none";
        EXPECT_FALSE(store.setters.empty()) << store.file << ": each setter with its door, or \"no door\"";
    }
    const std::vector<std::pair<StoreFolder, QString>> untyped = {
        {StoreFolder::Program, QStringLiteral("Log/2026_12_17.log")},
        {StoreFolder::Program, QStringLiteral("Controllers/Config/LockWinStatus.ini")},
        {StoreFolder::Program, QStringLiteral(".restore-AbC123/Controllers/Config/SpM_Name.xml")},
        {StoreFolder::Program, QStringLiteral("Controllers/camera_scene/local_camera_list.xml.damaged-20261217-1")},
    };
    for (const auto& [folder, file] : untyped)
        EXPECT_NE(FindFileWithoutTypedValue(folder, file), nullptr) << file.toStdString();
    for (const QString& stray : {QStringLiteral("Controllers/Config/Stray.xml"), QStringLiteral("Controllers/1/Config/SpM_Name.xml"),
                                 QStringLiteral("Log/notes.txt")}) {
        EXPECT_EQ(FindProgramStore(StoreFolder::Program, stray), nullptr) << stray.toStdString();
        EXPECT_EQ(FindFileWithoutTypedValue(StoreFolder::Program, stray), nullptr) << stray.toStdString();
    }

    // The program's write check: a file on neither list, under the program folder or the user
    // configuration folder, is reported (and still written, so nothing is lost to the check); a
    // listed one, and one the operator chose elsewhere, are written and not reported.
    TakeUnlistedProgramWrites();
    testsupport::TempFolder elsewhere;
    const struct {
        QString path;
        bool listed;
    } writes[] = {
        {m_folder.File(QStringLiteral("Controllers/Config/Stray.xml")), false},
        {m_config.File(QStringLiteral("Tessaly/stray.reg")), false},
        {m_folder.File(QStringLiteral("Controllers/1/Config/OuputChannl.xml")), true},
        {m_config.File(QStringLiteral("Tessaly/registry.reg")), true},
        {elsewhere.File(QStringLiteral("Controllers/Config/Stray.xml")), true},
    };
    for (const auto& write : writes) {
        SCOPED_TRACE(write.path.toStdString());
        EXPECT_TRUE(platform::WriteFileAtomic(write.path, "<ROOT />\r\n"));
        EXPECT_TRUE(QFileInfo::exists(write.path));
        EXPECT_EQ(TakeUnlistedProgramWrites(), write.listed ? QStringList() : QStringList{write.path});
    }
}

// Each store of the list in each state of its file a program folder may hold.
class everyStoreFromItsList : public StoreRowTest {};

TEST_P(everyStoreFromItsList, KeepsOrRefusesAndTellsAsItsRowSays)
{
    CheckRow();
}

INSTANTIATE_TEST_SUITE_P(, everyStoreFromItsList, testing::ValuesIn(StoresInStates(false)), RowName);

// A store file unwritable after it loaded, then writable, for each store on the list: told with
// the true fate of the edit, which is then kept or put back as told.
class unsavedStoresTold : public StoreRowTest {};

TEST_P(unsavedStoresTold, EachStoreToldWithTheTrueFateOfTheEdit)
{
    CheckRow();
}

INSTANTIATE_TEST_SUITE_P(, unsavedStoresTold, testing::ValuesIn(StoresInStates(true)), RowName);

// The stores of the list whose row says `pick` of them, by their place in the list.
std::vector<std::size_t> StoresWhere(const std::function<bool(const tagProgramStore&)>& pick)
{
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < ProgramStores().size(); ++i) {
        if (pick(ProgramStores()[i]))
            rows.push_back(i);
    }
    return rows;
}

std::string StoreRowName(const testing::TestParamInfo<std::size_t>& info)
{
    std::string name = ProgramStores()[info.param].file;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

class StoreOfListTest : public StoreRowsTest, public testing::WithParamInterface<std::size_t> {
protected:
    // Runs `check` for each of the store's drivers, with the files its door needs.
    void ForEachDriver(const std::function<void(const tagProgramStore&, const tagStoreDriver&)>& check)
    {
        const tagProgramStore& store = ProgramStores()[GetParam()];
        SCOPED_TRACE(store.name);
        const std::vector<tagStoreDriver>& drivers = Drivers(store);
        ASSERT_FALSE(drivers.empty()) << "a store on the list the test has no way to: give it a driver";
        for (const tagStoreDriver& driver : drivers) {
            SCOPED_TRACE(driver.what);
            WithDriverFiles(driver, [&] { check(store, driver); });
        }
    }
};

// Each store whose row keeps an unwritable file's edit for the next good save: the program's
// Exit writes it once more, or names its file in its question.
class editsKeptThroughExit : public StoreOfListTest {};

TEST_P(editsKeptThroughExit, WrittenOnceMoreOrNamedInTheQuestion)
{
    ForEachDriver([this](const tagProgramStore& store, const tagStoreDriver& driver) {
        CheckKeptThroughExit(store, driver);
    });
}

INSTANTIATE_TEST_SUITE_P(, editsKeptThroughExit, testing::ValuesIn(StoresWhere([](const tagProgramStore& store) {
                             return store.edit[static_cast<int>(StoreFileState::Unwritable)] ==
                                    StoreEditOutcome::KeptForNextSave;
                         })),
                         StoreRowName);

// Each store of a controller whose first edit on a fresh controller is kept: it follows the
// operator's change of controller.
class storesFollowTheController : public StoreOfListTest {};

TEST_P(storesFollowTheController, AnEditGoesToTheControllerShown)
{
    ForEachDriver([this](const tagProgramStore& store, const tagStoreDriver& driver) {
        CheckFollowsTheController(store, driver);
    });
}

INSTANTIATE_TEST_SUITE_P(, storesFollowTheController, testing::ValuesIn(StoresWhere([](const tagProgramStore& store) {
                             return store.owner == StoreOwner::Controller &&
                                    store.edit[static_cast<int>(StoreFileState::Missing)] == StoreEditOutcome::Kept;
                         })),
                         StoreRowName);

// Every log on the program's list of files keeps, through the restore's command, what the program
// wrote since the backup; one the program lacks comes from the backup.
class restoreKeepsTheProgramsLog : public StoreRowsTest {
protected:
    // The pattern's file for controller `n`, "*" standing for `name` and "**" for the
    // controller's folder.
    static QString Instance(const char* pattern, int n, const QString& name)
    {
        QString file = QString::fromUtf8(pattern);
        file.replace(QStringLiteral("**"), QStringLiteral("Controllers/<n>/"));
        return file.replace(QStringLiteral("<n>"), QString::number(n)).replace(QLatin1Char('*'), name);
    }
};

TEST_F(restoreKeepsTheProgramsLog, WhatTheProgramWroteSinceTheBackupStays)
{
    testsupport::TempFolder backup;
    ASSERT_TRUE(testsupport::LayOutDemoHome(backup));
    struct tagLog {
        QString mine;        // both hold it: the program's lines stay
        QString backupOnly;  // the backup's alone: taken
    };
    std::vector<tagLog> logs;
    for (const tagFileWithoutTypedValue& file : ProgramFilesWithoutTypedValue()) {
        if (file.kind != UntypedFileKind::Log)
            continue;
        ASSERT_EQ(file.folder, StoreFolder::Program) << file.file;
        const tagLog log{Instance(file.file, 1, QStringLiteral("2020_01_02")),
                         Instance(file.file, 2, QStringLiteral("2020_01_01"))};
        ASSERT_TRUE(IsProgramLogFile(log.mine) && IsProgramLogFile(log.backupOnly)) << file.file;
        ASSERT_TRUE(m_folder.Write(log.mine, "the program's line 1\nline 2\nline 3\nline 4\nline 5\n"));
        ASSERT_TRUE(backup.Write(log.mine, "the backup's line 1\nline 2\n"));
        ASSERT_TRUE(backup.Write(log.backupOnly, "the backup's own\n"));
        logs.push_back(log);
    }
    ASSERT_FALSE(logs.empty()) << "the list of files names the program's logs";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    CMainFrame::SetBackupFolderChooser([&backup](QWidget*) { return backup.Path(); });
    {
        testsupport::PromptRecorder prompts;
        EXPECT_TRUE(m_frame->GetCommandRouter()->SendCommand(kRestoreCommand));
        EXPECT_FALSE(prompts.Texts().isEmpty()) << "the restore was confirmed";
    }
    CMainFrame::SetBackupFolderChooser({});
    for (const tagLog& log : logs) {
        EXPECT_TRUE(m_folder.Read(log.mine).startsWith("the program's line 1\nline 2\nline 3\nline 4\nline 5\n"))
            << log.mine.toStdString() << ": " << m_folder.Read(log.mine).toStdString();
        EXPECT_EQ(m_folder.Read(log.backupOnly), "the backup's own\n") << log.backupOnly.toStdString();
    }
}

// The source groups' file written by one tree's save and kept for the next good save: a group
// renamed in the Signal sources tree while the file cannot be written goes with the Monitor
// inputs tree's next save, and both are back after a restart.
class sourceGroupsKeptForTheNextSave : public StoreRowsTest {};

TEST_F(sourceGroupsKeptForTheNextSave, AGroupNotWrittenGoesWithTheOtherTreesNextSave)
{
    const tagProgramStore* store =
        FindProgramStore(StoreFolder::Program, QStringLiteral("Controllers/1/Config/Group_SIGNAL.txt"));
    ASSERT_NE(store, nullptr);
    const std::vector<tagStoreDriver>& trees = Drivers(*store);
    ASSERT_EQ(trees.size(), 2u);
    const QString relative = FileOf(*store);
    const QByteArray demo = m_folder.Read(relative);
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    trees[0].start();
    ASSERT_TRUE(QFile::remove(m_folder.File(relative)));
    ASSERT_TRUE(QDir().mkpath(m_folder.File(relative)));
    EXPECT_TRUE(trees[0].edit(1).taken);
    EXPECT_EQ(TakeNotices().size(), 1) << "the write that failed is told";
    ASSERT_TRUE(QDir().rmdir(m_folder.File(relative)));
    ASSERT_TRUE(m_folder.Write(relative, demo));
    EXPECT_TRUE(trees[1].edit(1).taken);
    ASSERT_NO_FATAL_FAILURE(Restart(trees[0]));
    EXPECT_EQ(trees[0].held(1), Typed(1));
    EXPECT_EQ(trees[1].held(1), Typed(1));
}

// The Platform server's OK writes the login and the platform version chosen in one write: a
// write that fails once is told as put back with the file byte for byte, and the next OK keeps
// both through a restart.
class platformLoginWrittenWhole : public StoreRowsTest {};

TEST_F(platformLoginWrittenWhole, AVersionTheFileDoesNotTakeIsToldAndPutBackWithTheLogin)
{
    const QString relative = QStringLiteral("Config/TopPlant.ini");
    ASSERT_TRUE(m_folder.Write(relative, OutsidePlatformOn()));
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const auto chooseAndOk = [this] {
        return PlatformButtonOk<CMonitorTopPlantDlg>(1976, [](CMonitorTopPlantDlg* dialog) {
            dialog->VersionCombo()->setCurrentIndex(dialog->VersionCombo()->findText(QStringLiteral("2.8"), Qt::MatchContains));
            dialog->UserEdit()->setText(QStringLiteral("viewer"));
            dialog->accept();
        });
    };
    const auto version = [] { return CMingSoftPlatform::VersionText(CMingSoftPlatform::GetInstance()->ReadVersion()); };
    int failures = 1;
    platform::SetAtomicWriteHookForTests([&failures](const QString& temporary, const QString& target) {
        if (QFileInfo(target).fileName() != QLatin1String("TopPlant.ini") || failures == 0)
            return true;
        --failures;
        QFile::remove(temporary);
        return false;
    });
    TakeNotices();
    EXPECT_FALSE(chooseAndOk().taken) << "told where it was typed";
    platform::SetAtomicWriteHookForTests({});
    const QStringList told = TakeNotices();
    ASSERT_EQ(told.size(), 1) << "a write that fails is told";
    EXPECT_TRUE(told[0].contains(QStringLiteral("put back"))) << told[0].toStdString();
    EXPECT_EQ(m_folder.Read(relative), OutsidePlatformOn()) << "the file byte for byte";
    EXPECT_EQ(version(), QStringLiteral("2.9"));
    EXPECT_EQ(FixedText(theApp.g_PlatformLogin.szUserName), QStringLiteral("operator")) << "the login put back";

    EXPECT_TRUE(chooseAndOk().taken);
    EXPECT_EQ(TakeNotices(), QStringList());
    ExitProgram();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    EXPECT_EQ(version(), QStringLiteral("2.8"));
    EXPECT_EQ(FixedText(theApp.g_PlatformLogin.szUserName), QStringLiteral("viewer"));
    EXPECT_EQ(TakeUnlistedProgramWrites(), QStringList());
}

// The preview strips' rows, chosen in each card's Rows list, are kept per card in the program
// folder's Config/setting.ini and back after a restart; a choice the file does not take is put
// back in the list and told.
class previewRowsKept : public StoreRowsTest {
protected:
    CInput64Image& Strip(int card) { return *m_frame->m_wndWorkspace.GetPage(card - 1); }
    void ChooseRows(int card, int rows)
    {
        QComboBox* list = Strip(card).findChild<QComboBox*>(QStringLiteral("combo1877"));
        ASSERT_NE(list, nullptr);
        list->setCurrentIndex(list->findData(rows));
    }
    int Shown(int card) { return Strip(card).findChild<QComboBox*>(QStringLiteral("combo1877"))->currentData().toInt(); }
};

TEST_F(previewRowsKept, EachCardsRowsComeBackAndAChoiceTheFileDoesNotTakeIsPutBackAndTold)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    EXPECT_EQ(Shown(1), 1) << "no rows kept: the strip's own";
    ASSERT_NO_FATAL_FAILURE(ChooseRows(1, 3));
    ASSERT_NO_FATAL_FAILURE(ChooseRows(2, 4));
    EXPECT_EQ(TakeNotices(), QStringList());
    // The folder's own spelling of the file's path (the program finds its files whatever their case).
    const QString relative = QDir(m_folder.Path()).relativeFilePath(platform::NativePath(CInput64Image::RowsFile()));

    const QByteArray kept = m_folder.Read(relative);
    ASSERT_TRUE(QFile::remove(m_folder.File(relative)));
    ASSERT_TRUE(QDir().mkpath(m_folder.File(relative)));
    ASSERT_NO_FATAL_FAILURE(ChooseRows(1, 5));
    const QStringList told = TakeNotices();
    ASSERT_EQ(told.size(), 1) << "a write that fails is told";
    EXPECT_TRUE(told[0].contains(QStringLiteral("put back"))) << told[0].toStdString();
    EXPECT_EQ(Shown(1), 3) << "the list shows the rows put back";
    EXPECT_EQ(Strip(1).nRows, 3);
    ASSERT_TRUE(QDir().rmdir(m_folder.File(relative)));
    ASSERT_TRUE(m_folder.Write(relative, kept));

    ExitProgram();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    EXPECT_EQ(Shown(1), 3);
    EXPECT_EQ(Strip(1).nRows, 3);
    EXPECT_EQ(Shown(2), 4);
    EXPECT_EQ(Strip(2).nRows, 4);
    EXPECT_EQ(TakeUnlistedProgramWrites(), QStringList());
}

}  // namespace everystorefromitslisttest
