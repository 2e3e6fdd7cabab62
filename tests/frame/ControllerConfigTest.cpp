// Loading a controller's configuration: which folder every store reads after a change of
// controller, defaults without a folder, the panels' enable state and the scene polling call.
#include "SavedFrameGlobals.h"
#include "app/DeviceList.h"
#include "app/DisplaySettings.h"
#include "app/Globals.h"
#include "app/InputTable.h"
#include "app/Log.h"
#include "app/MixMatrixStore.h"
#include "app/PreviewCardTable.h"
#include "app/ResolutionFileManger.h"
#include "app/SignalSourceStore.h"
#include "app/TessalyApp.h"
#include "cameras/CameraSceneXml.h"
#include "devices/deviceex/DeviceEx.h"
#include "display/walls/MitsubishiWallControl.h"
#include "display/ScreenCtrlSettings.h"
#include "frame/MainFrame.h"
#include "frame/wall/FrameWallView.h"
#include "matrix/MatrixManager.h"
#include "matrix/audio/AudioVideoSyncMap.h"
#include "scenes/AlarmDeviceManager.h"
#include "scenes/SceneStore.h"
#include "sources/SourceGroupStore.h"
#include "support/TestSupport.h"

#include <QDirIterator>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds a device list with two controllers of different types, 4 for id 1 and 2 for id 2, so the
// processor type a load leaves behind tells which entry it used.
QByteArray ControllerList(int selected)
{
    return QString("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                   "<device_list selected=\"%1\">\r\n"
                   "    <device id=\"1\" enable=\"1\" name=\"Hall\" type=\"4\" NetModeType=\"1\" ip=\"10.0.0.2\" "
                   "port=\"5000\" com=\"COM1\" baudrate=\"9600\" />\r\n"
                   "    <device id=\"2\" enable=\"1\" name=\"Annex\" type=\"2\" NetModeType=\"1\" ip=\"10.0.0.3\" "
                   "port=\"5000\" com=\"COM1\" baudrate=\"9600\" />\r\n"
                   "</device_list>\r\n")
        .arg(selected)
        .toUtf8();
}

// Every file of a controller folder, each holding something that names the controller n.
void WriteControllerFolder(const testsupport::TempFolder& folder, int n)
{
    // The folder name is the controller number itself, and the same number goes into the file
    // contents. A store that still reads the previous folder therefore shows the wrong value in
    // Check, not just a wrong path.
    const QString c = QString("Controllers/%1/").arg(n);
    const QByteArray num = QByteArray::number(n);
    folder.Write(c + "Config/ScreenColor.ini", "[Panel1]\r\n1=" + num + ",2,-1,-1,-1,0\r\n");
    // Key 5 comes after the four modes a signal type has without a file, so this entry counts as
    // one own mode in CustomModeCount whatever n is.
    folder.Write(c + "Config/SignalMode.ini", "[1]\r\n5=own" + num + " ,1,2,3,4\r\n");
    folder.Write(c + "Config/ProjectorList.ini", "[PROJECTORS]\r\ncount=" + num + "\r\n");
    // The appended 0 makes the delay n * 10. Controller 1 gives 10, which is also the value
    // expected without a folder, so it is controller 2's 20 that shows the file was read.
    folder.Write(c + "Config/ScreenCtrlParam.txt", "[ScreenFactory]\r\nDelayTimer_1=" + num + "0\r\n");
    folder.Write(c + "Config/InputCardMap.txt", "[input_table]\r\n1=" + num + "\r\n");
    folder.Write(c + "Config/WinName.txt",
                 "[Panel_1_WinNameList]\r\nWinCount=1\r\n[Panel_1_win_1]\r\nWinId=5\r\nWinName=Window of " + num + "\r\n");
    folder.Write(c + "Config/OuputChannl.xml",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<ROOT><screen id=\"1\"><channel id=\"1\">Out of " + num
                     + "</channel></screen></ROOT>\r\n");
    // With 100 added, a mapped output cannot be mistaken for the unmapped one: controller 2 sends
    // logical output 1 to 102, while without a map it stays at 1.
    folder.Write(c + "Config/MixMatrixMap.map", "[mixmtrix_log_phy]\r\n1=" + QByteArray::number(100 + n) + "\r\n");
    // The key counts panels from 1 and the store counts groups from 0, so panel_1 is read back as
    // group 0. Controller 2 gives scene 12.
    folder.Write(c + "Layouts/current.txt", "[setting]\r\npanel_1=" + QByteArray::number(10 + n) + "\r\n");
    folder.Write(c + "matrixLayout/name/Layout_Name.xml",
                 "<matrixs><matrix id=\"1\"><sceneName id=\"2\" name=\"Layout of " + num + "\" /></matrix></matrixs>");
}

// An empty string stands for no layout names at all, which is the result expected of a controller
// without a folder.
QString LayoutName()
{
    const std::vector<tagMatrixLayoutName> names = CMatrixManager::GetInstance().GetLayoutNames(1);
    return names.empty() ? QString() : names.front().strName;
}

int CurrentScene(int group)
{
    // The return value of GetCurrentScene is not needed here, because the id is written even when
    // there is no current scene; it then comes back as -1.
    int id = 0;
    CSceneStore::GetInstance()->GetCurrentScene(group, &id);
    return id;
}

QString WallChannelName(int wall, int channel)
{
    tagNameSet names;
    return CSignalSourceStore::GetInstance().GetWallChannelRecord(wall, channel, &names) ? names.Text(2) : QString();
}

// Looks on wall 0, which is Panel_1 in WinName.txt. A missing record becomes an empty string, so
// the table can compare both cases as plain text.
QString WindowName(int window)
{
    tagWindowName rec;
    if (!CSignalSourceStore::GetInstance().FindWindowName(0, window, &rec))
        return QString();
    return rec.strName;
}

int InputKind(int channel)
{
    int value = 0;
    CInputTable::GetInstance().GetValue(channel, &value);
    return value;
}

int PhysicalOutput(int logical)
{
    // 0 means that no record was found. That differs from the 1 expected without a map file, where
    // logical output 1 still has a record pointing to itself.
    tagMixOutput rec;
    return CMixMatrixStore::GetInstance().FindLogicalOutput(1, logical, &rec) ? rec.nPhysical : 0;
}

// Counts the modes of signal type 1 beyond the four that are there without a file: five modes give
// 1, four give 0. A missing type gives -1, so a load that dropped the type altogether is not taken
// for one without own modes.
int CustomModeCount(const CMainFrame& f)
{
    const auto it = f.m_mapInputCards[0].find(1);
    return it == f.m_mapInputCards[0].end() ? -1 : static_cast<int>(it->second.vecModes.size()) - 4;
}

// What the load leaves in the frame and the stores, for controller n (0: a controller without a
// folder).
struct Observation {
    // A row pairs a reading from the frame or a process-wide store with the value expected for
    // controller n. QVariant lets numbers and strings share one table, and the name identifies the
    // row when a comparison fails.
    const char* what;
    std::function<QVariant(const CMainFrame&)> get;
    std::function<QVariant(int n, const QString& appDir)> expected;
};

// Picks between two values that are both already computed; n = 0 selects the one for a controller
// without a folder.
QVariant ByController(int n, QVariant withFolder, QVariant withoutFolder)
{
    return n == 0 ? withoutFolder : withFolder;
}

// Rows with a path or a controller id turn n = 0 into 7, the number the test without a folder
// loads: the stores must point at that controller even though its folder does not exist. Paths are
// compared as exact text, so backslashes and forward slashes matter. The audio-video map file and
// the camera-scene polling list ignore n because they lie outside the numbered folders.
const Observation kObservations[] = {
    {"controller folder", [](const CMainFrame& f) { return f.m_strControllerDir; },
     [](int n, const QString& dir) { return dir + QString("Controllers\\%1\\").arg(n == 0 ? 7 : n); }},
    {"screen colour", [](const CMainFrame& f) { return f.m_vecScreenColors[0][0].nValues[0]; },
     [](int n, const QString&) { return ByController(n, n, 0); }},
    {"own signal mode", CustomModeCount, [](int n, const QString&) { return ByController(n, 1, 0); }},
    {"projectors", [](const CMainFrame& f) { return int(f.m_vecProjectors.size()); },
     [](int n, const QString&) { return ByController(n, n, 0); }},
    {"screen delay", [](const CMainFrame&) { return g_nScreenDelayTimer[0]; },
     [](int n, const QString&) { return ByController(n, n * 10, 10); }},
    {"input table", [](const CMainFrame&) { return InputKind(1); }, [](int n, const QString&) { return ByController(n, n, 1); }},
    {"window name", [](const CMainFrame&) { return WindowName(5); },
     [](int n, const QString&) { return ByController(n, QString("Window of %1").arg(n), QString()); }},
    {"output-channel name", [](const CMainFrame&) { return WallChannelName(0, 1); },
     [](int n, const QString&) { return ByController(n, QString("Out of %1").arg(n), QString()); }},
    {"mix-matrix map", [](const CMainFrame&) { return PhysicalOutput(1); },
     [](int n, const QString&) { return ByController(n, 100 + n, 1); }},
    {"current scene", [](const CMainFrame&) { return CurrentScene(0); },
     [](int n, const QString&) { return ByController(n, 10 + n, -1); }},
    {"scene folder", [](const CMainFrame&) { return CSceneStore::GetInstance()->GetFolder(); },
     [](int n, const QString& dir) { return dir + QString("Controllers\\%1\\Layouts\\").arg(n == 0 ? 7 : n); }},
    {"device plug-ins", [](const CMainFrame&) { return DeviceExGetDevPath(); },
     [](int n, const QString&) { return n == 0 ? 7 : n; }},
    {"screen-control settings", [](const CMainFrame&) { return CScreenCtrlSettings::GetInstance()->GetController(); },
     [](int n, const QString&) { return n == 0 ? 7 : n; }},
    {"audio-video map", [](const CMainFrame&) { return CAudioVideoSyncMap::GetInstance()->GetControllerId(); },
     [](int n, const QString&) { return n == 0 ? 7 : n; }},
    {"audio-video map file", [](const CMainFrame&) { return CAudioVideoSyncMap::GetInstance()->GetPath(); },
     [](int, const QString& dir) { return dir + "Controllers\\Config\\ChannelMatrixMap.xml"; }},
    {"matrix routes", [](const CMainFrame&) { return CMatrixManager::GetInstance().strRoutePath; },
     [](int n, const QString& dir) {
         return dir + QString("Controllers\\%1\\Config\\Matrix-Route.xml").arg(n == 0 ? 7 : n);
     }},
    {"matrix layout names", [](const CMainFrame&) { return LayoutName(); },
     [](int n, const QString&) { return ByController(n, QString("Layout of %1").arg(n), QString()); }},
    {"outside wall controller", [](const CMainFrame&) { return CMitsubishiWallControl::GetInstance()->GetPath(); },
     [](int n, const QString& dir) {
         return dir + QString("Controllers\\%1\\Config\\MITSUIBISHI.txt").arg(n == 0 ? 7 : n);
     }},
    {"alarm configuration", [](const CMainFrame&) { return CAlarmDeviceManager::GetInstance()->GetConfigPath(); },
     [](int n, const QString& dir) {
         return dir + QString("Controllers\\%1\\Config\\alarm_config.ini").arg(n == 0 ? 7 : n);
     }},
    {"alarm scene list", [](const CMainFrame&) { return CAlarmDeviceManager::GetInstance()->GetScenesPath(); },
     [](int n, const QString& dir) {
         return dir + QString("Controllers\\%1\\Config\\alarmscenelist.ini").arg(n == 0 ? 7 : n);
     }},
    {"source groups", [](const CMainFrame&) { return CSourceGroupStore::GetInstance().GetPath(); },
     [](int n, const QString& dir) { return dir + QString("Controllers/%1/Config/Group_SIGNAL.txt").arg(n == 0 ? 7 : n); }},
    {"camera-scene polling list", [](const CMainFrame&) { return CCameraSceneXml::GetInstance()->GetLoopListPath(); },
     [](int, const QString& dir) { return dir + "camera_scene\\camera_scene_loop_list.xml"; }},
};

class controllerconfig : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Logs go to a temporary folder of their own, so a log file cannot turn up in the listing
        // that Files takes of the controller folders.
        SetLogDir(logs.Path());
    }
    void TearDown() override
    {
        // Leave the process-wide stores as empty as the next test's folder.
        CDeviceList::GetInstance().Load(logs.Path() + "none.xml");
        // No test here writes a folder for controller 9, so this load puts defaults in place of
        // what the test left in the stores. It comes after the device list has been replaced, so
        // the load no longer finds the test's controllers there.
        frame.LoadControllerConfig(9);
    }

    // Compares the whole table after a load. Pass 0 after loading a controller without a folder;
    // failures are then reported as controller 0 although the paths name 7.
    void Check(int n)
    {
        for (const Observation& o : kObservations)
            EXPECT_EQ(o.expected(n, theApp.g_strAppDir), o.get(frame)) << o.what << ", controller " << n;
    }

    QStringList Files() const
    {
        QStringList files;
        // Folders and hidden entries are listed too, so even an empty folder created by a load
        // would change the result.
        QDirIterator it(folder.Path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        // QDirIterator promises no order, and two listings can only be compared as lists once they
        // are sorted.
        files.sort();
        return files;
    }

    testsupport::TempFolder logs;
    testsupport::TempFolder folder;
    // The order of these members matters: appDir needs the path of folder, and the constructor of
    // frame already reads its settings from the application folder, so both must exist before
    // frame.
    testsupport::ScopedAppDir appDir{folder.Path()};
    CMainFrame frame;
    SavedFrameGlobals saved;
};

TEST_F(controllerconfig, AChangeOfControllerReloadsEverythingFromTheOtherFolder)
{
    // Controller 1 remains the selected one in this list during all three loads, so the type 2
    // expected after the second load has to come from the number passed in.
    folder.Write("Controllers/Config/MultiDevice.xml", ControllerList(1));
    WriteControllerFolder(folder, 1);
    WriteControllerFolder(folder, 2);
    CDeviceList::GetInstance().Load(theApp.g_strAppDir + "Controllers\\Config\\MultiDevice.xml");

    frame.LoadControllerConfig(1);
    Check(1);
    EXPECT_EQ(4, g_nProcessorType);

    frame.LoadControllerConfig(2);
    Check(2);
    EXPECT_EQ(2, g_nProcessorType);

    // Back again: nothing of controller 2 is merged into controller 1's state.
    frame.LoadControllerConfig(1);
    // The projector count shows what this guards against: it must go 1, 2, 1, whereas a load that
    // appended would reach 3 and then 4.
    Check(1);
}

TEST_F(controllerconfig, AControllerWithoutFolderGetsTheDefaultsAndNothingIsCreated)
{
    WriteControllerFolder(folder, 1);
    // Loading a controller with a folder first fills the stores with values that are not defaults,
    // such as current scene 11, so the next load has something to clear.
    frame.LoadControllerConfig(1);
    // Taken after the first load, so the comparison below covers just what loading controller 7
    // does to the disk.
    const QStringList before = Files();

    frame.LoadControllerConfig(7);
    Check(0);
    EXPECT_EQ(before, Files());
}

TEST_F(controllerconfig, EveryPanelCountsAsEnabledUntilTheNextConnect)
{
    // Clearing the flags first means that the 1s found afterwards can only have been set by the
    // load. Controller 3 has no folder here, so no file supplies them.
    for (tagPanelConfig& cfg : frame.m_PanelConfig)
        cfg.bEnabled = 0;
    frame.LoadControllerConfig(3);
    for (const tagPanelConfig& cfg : frame.m_PanelConfig)
        EXPECT_EQ(1, cfg.bEnabled);
}

TEST_F(controllerconfig, ThePreviewCardsGoBackToTheirDefaults)
{
    tagPreviewCardInfo card;
    card.nPort = 9100;
    CPreviewCardTable::GetInstance().SetCard(0, card);
    // Marks the card valid so that the 0 expected after the load is a real change and not the
    // state it started in.
    CPreviewCardTable::GetInstance().SetValid(0, 1);

    frame.LoadControllerConfig(1);
    EXPECT_EQ(0, CPreviewCardTable::GetInstance().IsValid(0));
}

// Records the scene operations the frame asks of the wall view.
class ConfigRecordingView : public CFrameWallView {
public:
    // Writes its arguments down as text and returns 11, while LoadSceneFile returns 12. The result
    // of CallPollScene thus shows which of the two was used and that its return value is passed
    // on; 0 is left for no call.
    int CallSceneAndRebuild(int sceneId, int bMessages, int bRebuild, ScreenGroup group, IWallFrame* frame) override
    {
        calls << QString("call %1 %2 %3 %4 %5").arg(sceneId).arg(bMessages).arg(bRebuild).arg(group.Index()).arg(frame ? "frame" : "none");
        return 11;
    }
    int LoadSceneFile(const QString& path, int callOnDevice, int showErrors) override
    {
        calls << QString("file %1 %2 %3").arg(path).arg(callOnDevice).arg(showErrors);
        return 12;
    }
    QStringList calls;
};

TEST_F(controllerconfig, ScenePollingCallsTheSceneTheWayTheProcessorTypeTakesIt)
{
    frame.LoadControllerConfig(2);
    // The file path is made from the folder of the controller loaded last and the scene number,
    // here 2 and 17. The file need not exist, since the recording view does not open it.
    const QString file = theApp.g_strAppDir + "Controllers\\2\\Layouts\\17.Layouts.scd";
    struct Case {
        int type;
        int result;
        QString call;
    };
    // Types 1 and 3 load the scene file, with the device call on and error messages off. Types 2,
    // 4 and 5 call the scene by number, without messages, with rebuild value 2 and no frame. Types
    // 0 and 6 do nothing and give 0.
    const Case cases[] = {
        {0, 0, QString()},
        {1, 12, "file " + file + " 1 0"},
        {2, 11, "call 17 0 2 3 none"},
        {3, 12, "file " + file + " 1 0"},
        {4, 11, "call 17 0 2 3 none"},
        {5, 11, "call 17 0 2 3 none"},
        {6, 0, QString()},
    };
    ConfigRecordingView view;
    frame.SetActiveView(&view);
    for (const Case& c : cases) {
        // Set directly, after the configuration load, because a load sets the processor type
        // itself.
        g_nProcessorType = c.type;
        view.calls.clear();
        EXPECT_EQ(c.result, frame.CallPollScene(17, 3)) << "type " << c.type;
        EXPECT_EQ(c.call.isEmpty() ? QStringList() : QStringList{c.call}, view.calls) << "type " << c.type;
    }

    // Another view in front (the SDI matrix view), or none at all: nothing is called.
    QWidget other;
    frame.SetActiveView(&other);
    // The loop ended with type 6, which gives 0 for any view. Type 4 would call the scene on a
    // wall view, so the 0 below is due to the view in front.
    g_nProcessorType = 4;
    EXPECT_EQ(0, frame.CallPollScene(17, 3));
    // This also detaches the local views from the frame before they are destroyed and TearDown
    // loads a configuration again.
    frame.SetActiveView(nullptr);
    EXPECT_EQ(0, frame.CallPollScene(17, 3));
    EXPECT_TRUE(view.calls.isEmpty());
}

TEST_F(controllerconfig, TheSceneStoreReadsTheControllersLayoutsFolder)
{
    // Covers the three states a group can have: a scene (3 and 44), an explicit 0, and no key at
    // all, as panel_3 is left out.
    folder.Write("Controllers/4/Layouts/current.txt", "[setting]\r\npanel_1=3\r\npanel_2=0\r\npanel_4=44\r\n");
    EXPECT_EQ(1, frame.LoadSceneStore(4));
    EXPECT_EQ(theApp.g_strAppDir + "Controllers\\4\\Layouts\\", CSceneStore::GetInstance()->GetFolder());
    const int expected[4] = {3, 0, -1, 44};
    for (int g = 0; g < 4; ++g) {
        int id = 0;
        // Only an id above 0 counts as a current scene. Group 1 returns 0 with id 0 and group 2
        // returns 0 with id -1; as id starts at 0, that -1 must have been written by the call.
        EXPECT_EQ(expected[g] > 0 ? 1 : 0, CSceneStore::GetInstance()->GetCurrentScene(g, &id)) << g;
        EXPECT_EQ(expected[g], id) << g;
    }
}

}  // namespace
