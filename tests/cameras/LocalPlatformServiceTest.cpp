// The local platform's service (settings, start and stop, device tree) and the PTZ of network
// cameras, through the two run-time libraries against the simulated service and cameras, and
// without the libraries.
#include "app/Log.h"
#include "cameras/DevNetLibrary.h"
#include "cameras/LocalPlatform.h"
#include "cameras/LocalPlatformConfig.h"
#include "devices/localplatform/LocalPlatformServices.h"
#include "platform/RuntimeLibrary.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <sys/stat.h>

using LOCALPLATFORM_SDK::_plant_group;

namespace {

// Where the build puts the libraries: beside the program.
QString BuiltLibraries()
{
    return QStringLiteral(TESSALY_BINARY_DIR "/src");
}

// Gives 0 when stat fails, so a missing file cannot pass for one of mode 0600. The mask drops the
// file type and keeps the nine permission bits.
mode_t ModeOf(const QString& path)
{
    struct stat st {};
    return ::stat(path.toLocal8Bit().constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// Short time limits for both libraries, set through their own entries.
void ShortTimeouts()
{
    // An ASSERT that fails here leaves only this helper, not the SetUp that called it. The failure
    // is still recorded against the test.
    platform::CRuntimeLibrary service, devnet;
    ASSERT_TRUE(service.Load(QString::fromLatin1(LOCALPLATFORM_SDK::kLibraryFile)));
    ASSERT_TRUE(devnet.Load(QString::fromLatin1(devnet::kLibraryFile)));
    service.Resolve<LOCALPLATFORM_SDK::PFN_localplatformservice_settimeouts>("localplatformservice_settimeouts")(1000, 500);
    devnet.Resolve<PFN_dev_net_settimeouts>("dev_net_settimeouts")(1000, 500);
}

}  // namespace

// A program folder with the service settings file and a camera list, the libraries loaded from
// the build (or from an empty folder), and the simulated service and cameras.
class LocalPlatformFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log folder is shared by the whole program, so its value is copied before SetLogDir
        // changes it and TearDown can write it back.
        m_savedLogDir = *GetLogDir();
        ASSERT_TRUE(SetLogDir(m_folder.Path() + QStringLiteral("Log")));
        // Must come before ShortTimeouts, which loads both libraries by their file names alone and
        // relies on this folder to find them.
        platform::SetLibraryFolder(BuiltLibraries());
        ShortTimeouts();
    }

    // The platform goes first, so that its destructor runs before the camera library is unloaded.
    // Only then are the two shared settings put back, the library folder and the log folder.
    // Resetting is harmless in a test that made no platform.
    void TearDown() override
    {
        m_platform.reset();
        CDevNetLibrary::Unload();
        platform::SetLibraryFolder(QString());
        *GetLogDir() = m_savedLogDir;
    }

    // Starts the simulator and makes the platform, its settings file naming the service.
    void StartService(const QByteArray& credentials = "user=lp-admin\npassword=lp-secret\n")
    {
        // The simulator has to run before the settings are written, because the port in them is
        // asked from it. With empty credentials the file holds the address and port only, which
        // the login cases use.
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("local-platform.json"))));
        WriteSettings(QByteArray("[setting]\nip=127.0.0.1\nport=") +
                      QByteArray::number(m_sim.TcpPort(QStringLiteral("localPlatformService"))) + "\n" + credentials);
        MakePlatform();
    }

    void WriteSettings(const QByteArray& text) { ASSERT_TRUE(m_folder.Write(kIni, text)); }

    // May be called again in one test. The new platform is constructed before the assignment
    // destroys the old one, so for a moment both exist.
    void MakePlatform()
    {
        m_platform = std::make_unique<CLocalPlatform>();
        m_platform->LoadServiceSettings(m_folder.File(kIni));
    }

    // Asks the simulator anew on each call. An object taken before an action does not show what
    // the action changed, so the tests call this again after each step.
    QJsonObject Service() { return m_sim.RoleState(QStringLiteral("localPlatformService")); }
    QJsonObject Camera(const QString& address)
    {
        // A key that the answer lacks comes out as an empty object, and reading on from there
        // gives zeros and empty arrays instead of an error.
        return m_sim.Control(QStringLiteral("networkcamera ") + address).value(QStringLiteral("camera")).toObject();
    }
    int CameraPort(const QString& address) { return m_sim.TcpPort(QStringLiteral("networkCameras/") + address); }

    // A steerable camera of the platform, under its own id.
    void AddCamera(int id, const QString& address, const QString& user, const QString& password, int channel,
                   const QString& port = QString())
    {
        tagCameraInfo camera;
        camera.nCameraId = id;
        camera.nPtz = 1;
        camera.strName = L"cam";
        camera.strIp = address.toStdWString();
        // A null port means the camera's own, asked from the simulator. Any given text is passed
        // on as it stands, so a case can hand over "80a" or "70000".
        camera.strPort = (port.isNull() ? QString::number(CameraPort(address)) : port).toStdWString();
        camera.strUser = user.toStdWString();
        camera.strPassword = password.toStdWString();
        camera.nChannel = channel;
        // TwoCommandsForOneCameraShareOneLogin reads this 2 back as acceptMode from the
        // simulator's record of the login.
        camera.nAcceptMode = 2;
        m_platform->UpdateCamera(id, camera, 0);
    }

    // Relative to the temporary folder. WriteSettings and MakePlatform share it, so the file
    // written is the file loaded.
    static constexpr const char* kIni = "Controllers/camera_scene/localplatform.ini";
    testsupport::TempFolder m_folder;
    testsupport::SimProcess m_sim;
    std::unique_ptr<CLocalPlatform> m_platform;
    QString m_savedLogDir;
};

// The three suites add nothing to the fixture. They give the tests separate suite names, so that a
// test filter can run one area alone.
class local_platform_service : public LocalPlatformFixture {};
class devnet_ptz : public LocalPlatformFixture {};
class local_platform_config_dialog : public LocalPlatformFixture {};

TEST_F(local_platform_service, WithoutTheLibrariesEveryServiceCallGivesZeroAndTheListStillWorks)
{
    // Replaces the build folder that SetUp chose. The change comes before the platform is made and
    // before CDevNetLibrary::Load, so neither can find a library there.
    testsupport::TempFolder empty;
    platform::SetLibraryFolder(empty.Path());
    WriteSettings("[setting]\nip=10.0.0.9\nport=4000\nuser=lp-admin\npassword=lp-secret\n");
    MakePlatform();
    CDevNetLibrary::Load();

    tagLocalServiceConfig out;
    // A marker value: the failed read has to leave the caller's structure as it was.
    out.strUser = QStringLiteral("untouched");
    EXPECT_EQ(m_platform->GetServiceConfig(&out), 0);
    EXPECT_EQ(out.strUser, QStringLiteral("untouched"));
    tagLocalServiceConfig config;
    config.nEnable = 1;
    config.strUser = QStringLiteral("fwd");
    config.strPassword = QStringLiteral("pw");
    config.strForwardIp = QStringLiteral("192.168.0.7");
    config.nForwardPort = 9000;
    config.strServiceIp = QStringLiteral("1.2.3.4");
    config.nServicePort = 1;
    EXPECT_EQ(m_platform->SetServiceConfig(config), 0);
    EXPECT_EQ(m_platform->ServiceConfig.strForwardIp, QStringLiteral("192.168.0.7"));
    EXPECT_EQ(m_platform->ServiceConfig.nForwardPort, 9000);
    EXPECT_EQ(m_platform->ServiceConfig.strPassword, QStringLiteral("pw"));
    EXPECT_EQ(m_platform->ServiceConfig.strServiceIp, QStringLiteral("10.0.0.9"));
    EXPECT_EQ(m_platform->ServiceConfig.nServicePort, 4000);
    EXPECT_EQ(m_platform->StartService(), 0);
    EXPECT_EQ(m_platform->StopService(), 0);
    EXPECT_EQ(m_platform->RestartService(), 0);
    // Id 0 stands for no tree. A tree that was really fetched has a negative id, as the device
    // tree test checks.
    EXPECT_EQ(m_platform->FetchDeviceList().id, 0);

    // The camera list loads and saves as before, and PTZ sends nothing.
    const QString list = m_folder.File(QStringLiteral("Controllers/camera_scene/local_camera_list.xml"));
    ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/camera_scene/local_camera_list.xml"),
                               "<?xml version=\"1.0\" encoding=\"UTF8\"?>\r\n<CAMERA_LIST ID=\"0\" NAME=\"L\">"
                               "<GROUP ID=\"1\" Name=\"G\"><CAMERA ID=\"4\" camera_ip=\"127.0.0.6\" camera_port=\"1\" "
                               "camera_channel_id=\"2\">Cam</CAMERA></GROUP></CAMERA_LIST>"));
    EXPECT_EQ(m_platform->LoadCameraList(list), 1);
    EXPECT_EQ(m_platform->mapCameras.count(4), 1u);
    EXPECT_EQ(m_platform->PtzByDevNet(0, 4, 1, 5, 0), 0);
    EXPECT_TRUE(m_platform->mapDevNetLogin.empty());
    // The camera is deleted, the list saved and the same file loaded again. Finding no camera
    // after that shows that the deletion reached the file and not just the map in memory.
    m_platform->DeleteCamera(1, 4);
    EXPECT_EQ(m_platform->SaveCameraList(), 1);
    EXPECT_EQ(m_platform->LoadCameraList(list), 1);
    EXPECT_TRUE(m_platform->mapCameras.empty());
}

TEST_F(local_platform_service, GetServiceConfigLogsInAndReturnsTheSimulatedSettings)
{
    StartService();
    tagLocalServiceConfig out;
    // No test step logs in before this call. The single client_login_proof counted at the end
    // therefore comes from GetServiceConfig itself.
    ASSERT_EQ(m_platform->GetServiceConfig(&out), 1);
    EXPECT_EQ(out.strForwardIp, QStringLiteral("192.168.1.20"));
    EXPECT_EQ(out.nForwardPort, 8600);
    EXPECT_EQ(out.strUser, QStringLiteral("fwd"));
    EXPECT_EQ(out.strPassword, QStringLiteral("fwd-pass"));
    EXPECT_EQ(out.nEnable, 1);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("client_login_proof")), 1);
}

TEST_F(local_platform_service, SetServiceConfigSendsTheFiveValuesInOrderAndKeepsTheServiceAddress)
{
    StartService();
    tagLocalServiceConfig out;
    // This read logs in to the service before any settings are sent.
    ASSERT_EQ(m_platform->GetServiceConfig(&out), 1);
    tagLocalServiceConfig config;
    config.nEnable = 1;
    config.strUser = QStringLiteral("转发");
    // The comma and the equals sign have to arrive unchanged inside one value, and so does the
    // user name outside ASCII.
    config.strPassword = QStringLiteral("p=,1");
    config.strForwardIp = QStringLiteral("10.1.1.1");
    config.nForwardPort = 7000;
    config.strServiceIp = QStringLiteral("9.9.9.9");
    config.nServicePort = 9;
    EXPECT_EQ(m_platform->SetServiceConfig(config), 1);
    const QJsonArray sets = Service().value(QStringLiteral("sets")).toArray();
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(sets[0].toArray(), (QJsonArray{QStringLiteral("10.1.1.1"), 7000, QStringLiteral("转发"), QStringLiteral("p=,1"), 1}));
    EXPECT_EQ(m_platform->ServiceConfig.strServiceIp, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(m_platform->ServiceConfig.nServicePort, m_sim.TcpPort(QStringLiteral("localPlatformService")));
    EXPECT_EQ(m_platform->ServiceConfig.strUser, QStringLiteral("转发"));

    // The service refusing the settings: stored here all the same, reported as 0.
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("localplatformservice_setServiceConfig")));
    // A new port tells the two calls apart: finding 7001 afterwards can only come from the refused
    // call, since the accepted one stored 7000.
    config.nForwardPort = 7001;
    EXPECT_EQ(m_platform->SetServiceConfig(config), 0);
    EXPECT_EQ(m_platform->ServiceConfig.nForwardPort, 7001);
}

TEST_F(local_platform_service, StartStopAndRestartChangeTheServiceState)
{
    StartService();
    m_platform->ServiceLogin();
    // Here 0 means done, the reverse of GetServiceConfig and SetServiceConfig, where 1 does.
    // Without the library these calls give 0 as well, so the outcome is read from the service's
    // own state.
    EXPECT_EQ(m_platform->StopService(), 0);
    EXPECT_EQ(Service().value(QStringLiteral("running")).toInt(), 0);
    EXPECT_EQ(m_platform->RestartService(), 0);
    EXPECT_EQ(Service().value(QStringLiteral("running")).toInt(), 1);
    EXPECT_EQ(Service().value(QStringLiteral("restarts")).toInt(), 1);
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("localplatformservice_startService")));
    EXPECT_NE(m_platform->StartService(), 0);
    // Still 0 after the restart above and the refused start: a restart has a count of its own, and
    // a refused start is not counted.
    EXPECT_EQ(Service().value(QStringLiteral("starts")).toInt(), 0);
}

TEST_F(local_platform_service, TheDeviceTreeReplacesThePlatformCamerasAndLeavesTheGroups)
{
    StartService();
    // Group 7 with camera 40 stands for what the user arranged by hand. Loading the device tree
    // must leave it in RootGroup.
    m_platform->AddGroup(0, 7, QStringLiteral("Mine"));
    tagCameraInfo mine;
    mine.nCameraId = 40;
    m_platform->UpdateCamera(40, mine, 7);

    const _plant_group tree = m_platform->FetchDeviceList();
    // A negative id marks a fetched tree. The test stops here otherwise, since the checks below
    // would have no tree to look at.
    ASSERT_LT(tree.id, 0);
    m_platform->LoadDeviceTree(tree);
    std::vector<int> ids;
    for (const auto& [id, camera] : m_platform->mapCameras)
        ids.push_back(id);
    // The whole id list is compared, so a camera left over or added by mistake fails the check as
    // surely as a missing one.
    EXPECT_EQ(ids, (std::vector<int>{101, 102, 103}));
    const tagCameraInfo& dome = m_platform->mapCameras.at(102);
    EXPECT_EQ(dome.strName, L"East dome");
    EXPECT_EQ(dome.strUrl, L"rtsp://127.0.0.6/main");
    EXPECT_EQ(dome.strIp, L"127.0.0.6");
    EXPECT_EQ(dome.nChannel, 2);
    EXPECT_EQ(dome.nPtz, 0);
    EXPECT_EQ(m_platform->mapCameras.at(101).strName, L"大门");
    EXPECT_EQ(m_platform->DeviceTree.children.size(), 1u);
    ASSERT_EQ(m_platform->RootGroup.vecChildren.size(), 1u);
    EXPECT_EQ(m_platform->RootGroup.vecChildren[0].mapCameras.count(40), 1u);

    // A tree deeper than the library reads comes as none, and a deep tree given directly is
    // refused: nothing changes.
    ASSERT_TRUE(m_sim.Command(QStringLiteral("localplatform deep 65")));
    EXPECT_EQ(m_platform->FetchDeviceList().id, 0);
    _plant_group deep;
    deep.id = -1;
    _plant_group* at = &deep;
    // Each pass adds one child and steps into it, so 65 passes give 65 levels below the root. The
    // pointer stays valid because no children list gets a second element.
    for (int i = 0; i < 65; ++i) {
        at->children.emplace_back();
        at = &at->children.back();
    }
    // The only device sits at the deepest level. Had the tree been taken, camera 9 would replace
    // the three cameras and the size below would not stay 3.
    at->devices[9].nCameraId = 9;
    m_platform->LoadDeviceTree(deep);
    EXPECT_EQ(m_platform->mapCameras.size(), 3u);
    EXPECT_EQ(m_platform->DeviceTree.children.size(), 1u);
}

TEST_F(local_platform_service, NoLoginWithoutTheConfiguredPairAndTheServiceRefusesOthers)
{
    struct Case {
        const char* credentials;
        bool tried;  // a login exchange reached the service
    } const cases[] = {
        {"", false},
        {"user=lp-admin\n", false},
        {"password=lp-secret\n", false},
        {"user=user\npassword=kvzi\n", true},  // the old built-in pair: this service was not given it
        {"user=lp-admin\npassword=wrong\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.credentials);
        // Each case gets a freshly started simulator, so the one login expected below belongs to
        // that case alone. The first pass stops a simulator that was never started.
        m_sim.Stop();
        StartService(c.credentials);
        tagLocalServiceConfig out;
        EXPECT_EQ(m_platform->GetServiceConfig(&out), 0);
        // Read before FetchDeviceList, which may try a login of its own. A wrong pair reaches the
        // service once, while an incomplete pair is held back here and never sent.
        EXPECT_EQ(m_sim.CallCount(QStringLiteral("client_login")), c.tried ? 1 : 0);
        // The settings are not even asked for after a failed login, so the 0 above comes from the
        // login and not from a refused read.
        EXPECT_EQ(m_sim.CallCount(QStringLiteral("localplatformservice_getServiceConfig")), 0);
        EXPECT_EQ(m_platform->FetchDeviceList().id, 0);
        EXPECT_TRUE(Service().value(QStringLiteral("sets")).toArray().isEmpty());
    }
    // Looked for once after the loop, since the cases share one log folder. The message says that
    // user and password are missing, which fits the first three cases.
    EXPECT_TRUE(testsupport::DailyLogs(m_folder.Path() + QStringLiteral("Log")).contains(QStringLiteral("没有 user 和 password")));
}

TEST_F(local_platform_service, TheSettingsFileWithAPasswordIsMadeTheOwnersAlone)
{
    WriteSettings("[setting]\nip=127.0.0.1\nuser=lp-admin\npassword=lp-secret\n");
    const QString ini = m_folder.File(kIni);
    // The mode of a newly written file depends on the umask, so it is set to 0644 here. The 0600
    // found later must then come from loading the settings.
    ASSERT_EQ(::chmod(ini.toLocal8Bit().constData(), 0644), 0);
    MakePlatform();
    EXPECT_EQ(ModeOf(ini), 0600u);
    const QString logs = testsupport::DailyLogs(m_folder.Path() + QStringLiteral("Log"));
    EXPECT_TRUE(logs.contains(QStringLiteral("localplatform.ini")));
    // The log may name the file whose mode was changed, but must not repeat the password in it.
    EXPECT_FALSE(logs.contains(QStringLiteral("lp-secret")));
}

TEST_F(local_platform_service, ADeadOrSilentServiceFailsWithinTheTimeLimit)
{
    StartService();
    // The simulator stays up but answers nothing, so these calls end through the short limits set
    // in SetUp. After Kill there is no process left to connect to, which is the other way to fail.
    ASSERT_TRUE(m_sim.Silence());
    tagLocalServiceConfig out;
    EXPECT_EQ(m_platform->GetServiceConfig(&out), 0);
    EXPECT_EQ(m_platform->FetchDeviceList().id, 0);
    m_sim.Kill();
    EXPECT_EQ(m_platform->GetServiceConfig(&out), 0);
    // For a restart failure is a nonzero result, unlike the two reads above, where it is 0.
    EXPECT_NE(m_platform->RestartService(), 0);
}

TEST_F(devnet_ptz, TwoCommandsForOneCameraShareOneLogin)
{
    StartService();
    CDevNetLibrary::Load();
    AddCamera(5, QStringLiteral("127.0.0.6"), QStringLiteral("admin"), QStringLiteral("cam-6"), 2);
    // After the first argument come camera id, command, speed and stop flag, here 5, 3, 4 and 0.
    // The result is 0 even when nothing is sent, so the tests look at what the camera recorded.
    EXPECT_EQ(m_platform->PtzByDevNet(0, 5, 3, 4, 0), 0);
    EXPECT_EQ(m_platform->PtzByDevNet(0, 5, 3, 4, 1), 0);

    const QJsonObject camera = Camera(QStringLiteral("127.0.0.6"));
    const QJsonArray logins = camera.value(QStringLiteral("logins")).toArray();
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins[0].toObject().value(QStringLiteral("user")).toString(), QStringLiteral("admin"));
    EXPECT_EQ(logins[0].toObject().value(QStringLiteral("acceptMode")).toInt(), 2);
    // Both commands must carry the handle of this one login, which shows that the second reused
    // it.
    const int handle = logins[0].toObject().value(QStringLiteral("handle")).toInt();
    const QJsonArray ptz = camera.value(QStringLiteral("ptz")).toArray();
    ASSERT_EQ(ptz.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QJsonObject p = ptz[i].toObject();
        EXPECT_EQ(p.value(QStringLiteral("handle")).toInt(), handle);
        EXPECT_EQ(p.value(QStringLiteral("channel")).toInt(), 2);
        EXPECT_EQ(p.value(QStringLiteral("command")).toInt(), 3);
        EXPECT_EQ(p.value(QStringLiteral("speed")).toInt(), 4);
        EXPECT_EQ(p.value(QStringLiteral("param")).toInt(), 0);
        // The loop index doubles as the expected stop flag: the first command was sent with 0 and
        // the second with 1.
        EXPECT_EQ(p.value(QStringLiteral("stop")).toInt(), i);
    }
    EXPECT_EQ(m_platform->mapDevNetLogin.size(), 1u);
}

TEST_F(devnet_ptz, ACommandRefusedOnTheKeptLoginMakesTheNextOneLogInAgain)
{
    StartService();
    CDevNetLibrary::Load();
    AddCamera(5, QStringLiteral("127.0.0.6"), QStringLiteral("admin"), QStringLiteral("cam-6"), 1);
    // Logs in and keeps the login, so that the refusal that follows hits a kept login and not a
    // new one.
    m_platform->PtzByDevNet(0, 5, 1, 5, 0);
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("dev_net_ptz")));
    m_platform->PtzByDevNet(0, 5, 1, 5, 1);
    // The refused command has already dropped the entry by itself. The next command finds none and
    // logs in again.
    EXPECT_TRUE(m_platform->mapDevNetLogin.empty());
    m_platform->PtzByDevNet(0, 5, 2, 5, 0);

    const QJsonObject camera = Camera(QStringLiteral("127.0.0.6"));
    EXPECT_EQ(camera.value(QStringLiteral("logins")).toArray().size(), 2);
    // The dropped login is also logged out at the camera: handle 1 is given back before the second
    // login receives handle 2.
    EXPECT_EQ(camera.value(QStringLiteral("logouts")).toArray(), QJsonArray{1});
    // Three commands were given, but the refused one is not recorded. The third goes through, so
    // the refusal held for one call only.
    EXPECT_EQ(camera.value(QStringLiteral("ptz")).toArray().size(), 2);
    EXPECT_EQ(camera.value(QStringLiteral("logins")).toArray()[1].toObject().value(QStringLiteral("handle")).toInt(), 2);
    EXPECT_EQ(m_platform->mapDevNetLogin.count(5), 1u);
}

TEST_F(devnet_ptz, LogoutAllLogsOutEveryKeptLogin)
{
    StartService();
    CDevNetLibrary::Load();
    AddCamera(5, QStringLiteral("127.0.0.6"), QStringLiteral("admin"), QStringLiteral("cam-6"), 1);
    // A second camera at its own address, because logins are kept by camera id and two entries are
    // needed here.
    AddCamera(7, QStringLiteral("127.0.0.5"), QStringLiteral("admin"), QStringLiteral("cam-5"), 1);
    m_platform->PtzByDevNet(0, 5, 1, 5, 0);
    m_platform->PtzByDevNet(0, 7, 1, 5, 0);
    ASSERT_EQ(m_platform->mapDevNetLogin.size(), 2u);
    m_platform->LogoutAllDevNet();
    EXPECT_TRUE(m_platform->mapDevNetLogin.empty());
    EXPECT_EQ(Camera(QStringLiteral("127.0.0.6")).value(QStringLiteral("logouts")).toArray().size(), 1);
    EXPECT_EQ(Camera(QStringLiteral("127.0.0.5")).value(QStringLiteral("logouts")).toArray().size(), 1);

    // Without the library the cache is emptied all the same.
    m_platform->mapDevNetLogin[9] = 3;
    // The entry for camera 9 was put in by hand and has no login behind it. With the library gone
    // it can only be forgotten, not logged out.
    CDevNetLibrary::Unload();
    m_platform->LogoutAllDevNet();
    EXPECT_TRUE(m_platform->mapDevNetLogin.empty());
}

TEST_F(devnet_ptz, NothingIsSentForAnUnknownCameraOrAFailedLogin)
{
    StartService();
    CDevNetLibrary::Load();
    struct Case {
        const char* what;
        int camera;  // 0: a camera the platform does not have
        const char* password;
        const char* port;  // null: the camera's own
        bool refuseLogin;
    } const cases[] = {
        {"unknown camera", 0, "cam-6", nullptr, false},
        {"wrong password", 5, "nope", nullptr, false},
        {"port text no number", 5, "cam-6", "80a", false},
        {"port out of range", 5, "cam-6", "70000", false},
        {"login refused", 5, "cam-6", nullptr, true},
        {"no camera listening", 5, "cam-6", "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the camera of the previous case. The command below always asks for camera 5, so
        // a case with camera 0 leaves it unknown.
        m_platform->ClearCameras();
        if (c.camera)
            AddCamera(c.camera, QStringLiteral("127.0.0.6"), QStringLiteral("admin"), QString::fromUtf8(c.password), 1,
                      c.port ? QString::fromLatin1(c.port) : QString());
        if (c.refuseLogin) {
            ASSERT_TRUE(m_sim.Refuse(QStringLiteral("dev_net_login")));
        }
        // The result is 0 for a command that was sent too, so the empty login cache and the
        // camera's record after the loop carry the proof.
        EXPECT_EQ(m_platform->PtzByDevNet(0, 5, 1, 5, 0), 0);
        EXPECT_TRUE(m_platform->mapDevNetLogin.empty());
        // Comes last in each pass, so that a refusal set for one case cannot reach the next.
        m_sim.Clear();
    }
    const QJsonObject camera = Camera(QStringLiteral("127.0.0.6"));
    EXPECT_TRUE(camera.value(QStringLiteral("logins")).toArray().isEmpty());
    EXPECT_TRUE(camera.value(QStringLiteral("ptz")).toArray().isEmpty());
}

// ---- The platform configuration dialog ----

TEST_F(local_platform_config_dialog, ShowsTheServiceSettingsAndTheCaptionTellsTheLastApply)
{
    StartService();
    // The constructor already reads the settings from the service. The fields are checked without
    // any further call.
    CLocalPlatformConfig dialog(*m_platform);
    EXPECT_EQ(dialog.UserEdit()->text(), QStringLiteral("fwd"));
    EXPECT_EQ(dialog.PasswordEdit()->text(), QStringLiteral("fwd-pass"));
    EXPECT_EQ(dialog.PasswordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.ForwardIpEdit()->text(), QStringLiteral("192.168.1.20"));
    EXPECT_EQ(dialog.PortEdit()->text(), QStringLiteral("8600"));

    dialog.ForwardIpEdit()->setText(QStringLiteral("10.2.2.2"));
    // Text that is no number does not stop the apply. It is sent as port 0, as the recorded values
    // below show, and the caption still says OK.
    dialog.PortEdit()->setText(QStringLiteral("port"));
    dialog.ApplyButton()->click();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("OK"));
    const QJsonArray sets = Service().value(QStringLiteral("sets")).toArray();
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(sets[0].toArray(),
              (QJsonArray{QStringLiteral("10.2.2.2"), 0, QStringLiteral("fwd"), QStringLiteral("fwd-pass"), 1}));
    // The form has no part in the service address, so the port from the settings file must outlast
    // an apply.
    EXPECT_EQ(m_platform->ServiceConfig.nServicePort, m_sim.TcpPort(QStringLiteral("localPlatformService")));

    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("localplatformservice_setServiceConfig")));
    // This click uses up the refusal. The next one succeeds with the same form contents and has to
    // replace the Error caption.
    dialog.ApplyButton()->click();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Error"));
    dialog.ApplyButton()->click();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("OK"));

    dialog.RestartButton()->click();
    EXPECT_EQ(Service().value(QStringLiteral("restarts")).toInt(), 1);
}

TEST_F(local_platform_config_dialog, WithoutTheServiceLibraryTheFormIsEmptyAndApplyFails)
{
    testsupport::TempFolder empty;
    platform::SetLibraryFolder(empty.Path());
    // No settings file was written in this test, so the platform has neither a library nor a
    // service address to work with.
    MakePlatform();
    CLocalPlatformConfig dialog(*m_platform);
    EXPECT_TRUE(dialog.UserEdit()->text().isEmpty());
    EXPECT_TRUE(dialog.ForwardIpEdit()->text().isEmpty());
    // The port is a number in the settings, so its empty value is shown as 0, while the text
    // fields stay blank.
    EXPECT_EQ(dialog.PortEdit()->text(), QStringLiteral("0"));
    dialog.ApplyButton()->click();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Error"));
}
