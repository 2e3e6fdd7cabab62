// The PTZ pad: what pressing and releasing its buttons queues for the selected camera on each
// camera platform; and its worker: which request it sends, and where, against the simulated
// network cameras, upper platform and MingSoft server.
#include "app/CameraTreeIndex.h"
#include "app/Globals.h"
#include "app/Log.h"
#include "app/TessalyApp.h"
#include "cameras/DevNetLibrary.h"
#include "cameras/LocalCameraPlatformTree.h"
#include "cameras/LocalPlatform.h"
#include "cameras/MingSoftPlatform.h"
#include "cameras/PTZDialog.h"
#include "cameras/PtzWorker.h"
#include "devices/clientsdk/ClientSDK.h"
#include "devices/devnet/DevNetSDK.h"
#include "devices/mingsoft/MingSoftRes.h"
#include "matrix/keyboard/KeyboardBridge.h"
#include "platform/RuntimeLibrary.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

using Record = std::array<int, 7>;

// Flattens a command into an array, whose built-in comparison lets a whole queue be checked
// against a list in one expectation. The order is group, reserved, camera, command, stop, speed,
// reserved, so {0, 0, 12, 2, 0, 7, 0} is a start of command 2 for camera 12 at speed 7.
Record AsRecord(const tagPtzCommand& c)
{
    return {c.nGroup, c.nReserved1, c.nCamera, c.nCommand, c.nStop, c.nSpeed, c.nReserved2};
}

// Takes everything queued, oldest first.
std::vector<Record> Drain(CCommandQueue& queue)
{
    // One lock spans the copy and the clear. Without it a command added between the two by a
    // thread that also takes m_cs would be cleared but never returned.
    CAutoCritSec lock(&queue.m_cs);
    std::vector<Record> out;
    for (const tagPtzCommand& c : queue.m_list)
        out.push_back(AsRecord(c));
    queue.m_list.clear();
    return out;
}

// Path below the temporary folder. SetUp writes a copy of the fixture there and loads that copy,
// not the fixture itself.
const char kListFile[] = "Controllers/camera_scene/local_camera_list.xml";

// The platform switches of the login block, and back to none at the end.
void SwitchPlatforms(int upper, int thirdParty, int kind)
{
    // theApp outlives each test, so switches left set would change the platform for the tests that
    // follow. (1, 0, 0) gives the upper platform, (0, 1, 2) MingSoft and (0, 0, 0) the local
    // platform.
    theApp.g_PlatformLogin.nEnable = upper;
    theApp.g_PlatformLogin.n3PartyPlatformEnable = thirdParty;
    theApp.g_PlatformLogin.n3PartyPlatformKind = kind;
}

// A pad whose camera tree shows the fixture's camera list, camera 12 selected; its worker is not
// started, so what it queues stays on the queue.
class PadFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile fixture(testsupport::Fixture("cameras/fixtures/local_camera_list.xml"));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        ASSERT_TRUE(folder.Write(kListFile, fixture.readAll()));
        ASSERT_EQ(1, platform.LoadCameraList(folder.File(kListFile)));
        tree.SetContext(&ctx);
        ASSERT_TRUE(tree.Create(&host, CLocalCameraPlatformTree::kTreeId));
        tree.RebuildGroupTree(1);
        // Looks up an item by its data, so the tree has to be built before this call.
        Select(12);
        pad.SetCameraTree(&tree);
        pad.resize(240, 150);
        // The expectations compare the whole queue and not just its newest entry, so anything
        // queued before the first press has to go.
        Drain(pad.Queue());
    }
    void TearDown() override
    {
        Drain(pad.Queue());
        SwitchPlatforms(0, 0, 0);
    }

    // A failed ASSERT_NE returns from this helper alone. The caller runs on with the former
    // selection, though the test is already marked as failed.
    void Select(quint32 data)
    {
        QTreeWidgetItem* item = tree.FindItemByData(data);
        ASSERT_NE(item, nullptr);
        tree.setCurrentItem(item);
    }
    // Reading also empties the queue, so each call returns what was queued since the one before.
    std::vector<Record> Queued() { return Drain(pad.Queue()); }

    testsupport::TempFolder folder;
    // Members are destroyed in reverse order: the pad goes before the tree it was given, and the
    // tree before its host, its context and the platform behind that context. A host destroyed
    // first would delete any child widget it still had, even one that is a member here.
    CLocalPlatform platform;
    CLocalCameraTreeContext ctx{platform};
    QWidget host;
    CLocalCameraPlatformTree tree;
    CPTZDialog pad;
};

class ptz_pad : public PadFixture {};

}  // namespace

TEST_F(ptz_pad, PressAndHoldQueuesTheStartAndTheReleaseItsStopAtTheSliderSpeed)
{
    // With the slider on 7, pressing button 1751 must queue {0, 0, 12, 2, 0, 7, 0}, and its
    // release the same record with 1 in the stop place. The speeds include 1 and 10, the two ends
    // of the slider.
    struct Case {
        int id;
        int command;
        int speed;
    } const cases[] = {{1751, 2, 7}, {1754, 0, 1}, {1759, 7, 10}, {1762, 11, 5}, {1766, 13, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        pad.SpeedSlider()->setValue(c.speed);
        CPTZButton* button = pad.Button(c.id);
        ASSERT_NE(button, nullptr);
        // Press and release are sent apart, with a drain after each, so a stop queued too early or
        // a start queued twice would show.
        QTest::mousePress(button, Qt::LeftButton);
        EXPECT_EQ(Queued(), (std::vector<Record>{{0, 0, 12, c.command, 0, c.speed, 0}}));
        QTest::mouseRelease(button, Qt::LeftButton);
        EXPECT_EQ(Queued(), (std::vector<Record>{{0, 0, 12, c.command, 1, c.speed, 0}}));
    }
}

TEST_F(ptz_pad, TheCentreButtonQueuesOnlyAStopOfDownRight)
{
    pad.SpeedSlider()->setValue(4);
    // A click is a press and a release, yet one record is expected. Its command 7 is the one
    // button 1759 sends, here with stop 1, so a movement is ended and none is started.
    QTest::mouseClick(pad.Button(CPTZDialog::kCentreId), Qt::LeftButton);
    EXPECT_EQ(Queued(), (std::vector<Record>{{0, 0, 12, 7, 1, 4, 0}}));
}

TEST_F(ptz_pad, AnInactivePadQueuesNothingUntilItIsActiveAgain)
{
    EXPECT_EQ(pad.Button(1751)->IsActive(), 1) << "active from construction";
    // Taken before the pad is disabled. The picture must differ from this one while the pad is
    // inactive and equal it again after EnablePtz(1).
    const QImage active = pad.Button(1751)->Bitmap(0);
    pad.EnablePtz(0);
    for (CPTZButton* button : pad.Buttons()) {
        EXPECT_EQ(button->IsActive(), 0);
        QTest::mouseClick(button, Qt::LeftButton);
        // Qt delivers a double click as an event type of its own, so a button that ignores single
        // clicks could still queue something here.
        QTest::mouseDClick(button, Qt::LeftButton);
    }
    EXPECT_TRUE(Queued().empty());
    EXPECT_NE(pad.Button(1751)->Bitmap(0), active) << "the inactive look";

    pad.EnablePtz(1);
    EXPECT_EQ(pad.Button(1751)->Bitmap(0), active);
    QTest::mouseClick(pad.Button(1751), Qt::LeftButton);
    // The two records are the start from the press and the stop from the release.
    EXPECT_EQ(Queued().size(), 2u);
}

TEST_F(ptz_pad, TheButtonsArePictureButtonsWithTheKeyColoursAndStatesOfTheTable)
{
    struct Case {
        int id;
        bool bothStates;
        // A COLORREF holds blue, green and red from its high to its low byte, so 0x00FF00 is pure
        // green. It has to be converted before it can be compared with a QColor.
        COLORREF key;
    } const cases[] = {{1751, false, 0x00FF00}, {1756, true, 0x00FF00}, {1759, true, 0x000000}, {1766, false, 0x00FF00}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CPTZButton* button = pad.Button(c.id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetImageTextAlign(), 0) << "the fourth placement is refused";
        ASSERT_TRUE(button->HasBitmap(0));
        EXPECT_EQ(button->HasBitmap(1), c.bothStates);
        EXPECT_EQ(CPTZDialog::PadKeyColour(c.id), c.key);
        // The picture's margin is its transparent colour, so the pad's background shows there.
        const QImage picture = button->Bitmap(0);
        EXPECT_EQ(picture.pixelColor(0, picture.height() / 2), ColorrefToQColor(c.key));
        // Bitmap(0) is the stored picture, while grab() renders the button as it is painted. In
        // the middle of that rendering the key colour must not appear.
        const QImage shown = button->grab().toImage();
        EXPECT_NE(shown.pixelColor(shown.width() / 2, shown.height() / 2), ColorrefToQColor(c.key));
    }
}

TEST_F(ptz_pad, TheCameraOfARequestFollowsThePlatformInUse)
{
    // A camera item whose data has bits above both masks.
    CTreeOptionsCtrl::SetItemData(tree.FindItemByData(12), 0x10001005u);
    pad.SpeedSlider()->setValue(6);
    struct Case {
        const char* what;
        int upper, thirdParty, kind;
        bool selected;
        bool tree;
        std::vector<Record> expected;  // a start of command 3, then its stop
    } const cases[] = {
        {"upper platform: the item data", 1, 0, 0, true, true, {{0, 0, 0x10001005, 3, 0, 6, 0}, {0, 0, 0x10001005, 3, 1, 6, 0}}},
        {"upper platform, nothing selected: only the start", 1, 0, 0, false, true, {{0, 0, 0, 3, 0, 6, 0}}},
        {"upper platform without a tree", 1, 0, 0, true, false, {}},
        {"MingSoft: the low twelve bits", 0, 1, 2, true, true, {{0, 0, 5, 3, 0, 6, 0}, {0, 0, 5, 3, 1, 6, 0}}},
        {"MEbell, even without a tree", 0, 1, 3, true, false, {{0, 0, 0, 3, 0, 6, 0}, {0, 0, 0, 3, 1, 6, 0}}},
        {"outside platform of kind 1: only the start", 0, 1, 1, true, true, {{0, 0, 5, 3, 0, 6, 0}}},
        {"local platform: the selected camera id", 0, 0, 0, true, true, {{0, 0, 0x1005, 3, 0, 6, 0}, {0, 0, 0x1005, 3, 1, 6, 0}}},
        {"local platform, nothing selected", 0, 0, 0, false, true, {{0, 0, 0, 3, 0, 6, 0}, {0, 0, 0, 3, 1, 6, 0}}},
        {"local platform without a tree", 0, 0, 0, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SwitchPlatforms(c.upper, c.thirdParty, c.kind);
        // Qt keeps the current item and the selection as separate states. Both are reset for each
        // row, or a row with nothing selected could inherit the item of the row before.
        tree.clearSelection();
        tree.setCurrentItem(c.selected ? tree.FindItemByData(0x10001005u) : nullptr);
        // Set again for every row, since a null tree would otherwise stay in force for the rows
        // after it.
        pad.SetCameraTree(c.tree ? &tree : nullptr);
        // The senders are called directly and the queue is read after both, so a platform that
        // queues the start without the stop shows one record where others show two.
        pad.SendPtzStart(3);
        pad.SendPtzStop(3);
        EXPECT_EQ(Queued(), c.expected);
    }
}

TEST_F(ptz_pad, ThePadKeepsItsLayoutSliderAndPlaceOnEnterAndEscape)
{
    EXPECT_EQ(pad.SpeedSlider()->minimum(), 1);
    EXPECT_EQ(pad.SpeedSlider()->maximum(), 10);
    EXPECT_EQ(pad.SpeedSlider()->value(), 5);
    // The rectangles below are those expected at 300 by 200, a different size from the 240 by 150
    // that SetUp gives the pad.
    pad.resize(300, 200);
    EXPECT_EQ(pad.Button(1755)->geometry(), QRect(89, 58, 26, 26));
    EXPECT_EQ(pad.Button(1766)->geometry(), QRect(196, 88, 24, 22));
    EXPECT_EQ(pad.SpeedSlider()->geometry(), QRect(52, 128, 180, 20));
    // The pad must be shown first, because isVisible would be false for a hidden pad whatever the
    // keys did.
    pad.show();
    // In a plain QDialog, Escape hides the dialog and Return presses its default button. Here
    // neither key may hide the pad or queue a command.
    QTest::keyClick(&pad, Qt::Key_Escape);
    QTest::keyClick(&pad, Qt::Key_Return);
    EXPECT_TRUE(pad.isVisible());
    EXPECT_TRUE(Queued().empty());
}

// ---- The worker --------------------------------------------------------------------------------

namespace {

// The macro has to expand to a string literal, because it is joined with "/src" at compile time.
QString PadLibraryFolder()
{
    return QStringLiteral(TESSALY_BINARY_DIR "/src");
}

// Takes the lock because the worker may be removing an entry at the same moment. Unlike Drain it
// leaves the entries where they are, so it can be polled while the worker runs.
bool IsEmpty(CCommandQueue& queue)
{
    CAutoCritSec lock(&queue.m_cs);
    return queue.m_list.empty();
}

// The program's platform objects, pointed at the simulator by each test and emptied afterwards.
class WorkerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copied before SetLogDir changes the folder; TearDown writes it back through the same
        // pointer.
        m_savedLogDir = *GetLogDir();
        ASSERT_TRUE(SetLogDir(m_folder.Path() + QStringLiteral("Log")));
        platform::SetLibraryFolder(PadLibraryFolder());
        platform::CRuntimeLibrary devnet;
        ASSERT_TRUE(devnet.Load(QString::fromLatin1(devnet::kLibraryFile)));
        // The function is found by name in the loaded library, and its two limits are set before a
        // test makes its first login.
        devnet.Resolve<PFN_dev_net_settimeouts>("dev_net_settimeouts")(1000, 500);
        Drain(m_queue);
    }

    void TearDown() override
    {
        // The worker stops first, since the logins, the library and the SDK handle released below
        // are things it may still be using.
        m_worker.Stop();
        Drain(CKeyboardBridge::GetInstance().GetQueue());
        // Logins end while the library is loaded. After Unload its logout function could no longer
        // be called.
        CLocalPlatform::GetInstance()->LogoutAllDevNet();
        CLocalPlatform::GetInstance()->ClearCameras();
        CDevNetLibrary::Unload();
        CCameraTreeIndex::GetInstance()->Clear();
        // Zero is the initial value and means that the test made no SDK login. The test that does
        // log in requires a handle above zero.
        if (m_nSdkHandle > 0)
            ClientSDK::client_logout(m_nSdkHandle);
        g_nClientSdkHandle = -1;
        mingsoft::Disconnect();
        CMingSoftPlatform::GetInstance()->m_strConfigFile = m_savedMingSoftFile;
        SwitchPlatforms(0, 0, 0);
        platform::SetLibraryFolder(QString());
        *GetLogDir() = m_savedLogDir;
    }

    // The simulated network cameras, camera 5 of the program's local platform at 127.0.0.6.
    void StartCameras()
    {
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("local-platform.json"))));
        tagCameraInfo camera;
        camera.nCameraId = 5;
        camera.nPtz = 1;
        camera.strName = L"dome";
        camera.strIp = L"127.0.0.6";
        // The port is asked of the running simulator, so the simulator has to be started before
        // the camera can be described.
        camera.strPort = QString::number(m_sim.TcpPort(QStringLiteral("networkCameras/127.0.0.6"))).toStdWString();
        camera.strUser = L"admin";
        camera.strPassword = L"cam-6";
        // This channel comes back in the request the camera receives, where the first worker test
        // checks it.
        camera.nChannel = 2;
        camera.nAcceptMode = 1;
        CLocalPlatform::GetInstance()->UpdateCamera(5, camera, 0);
    }
    // Asks the simulator anew on each call, so it can be polled. A missing key gives an empty
    // object and no error.
    QJsonObject Camera()
    {
        return m_sim.Control(QStringLiteral("networkcamera 127.0.0.6")).value(QStringLiteral("camera")).toObject();
    }
    QJsonArray CameraPtz() { return Camera().value(QStringLiteral("ptz")).toArray(); }

    testsupport::TempFolder m_folder;
    QString m_savedLogDir;
    // Captured when the fixture is constructed, before a test points the shared MingSoft object at
    // a file of its own.
    QString m_savedMingSoftFile = CMingSoftPlatform::GetInstance()->m_strConfigFile;
    testsupport::SimProcess m_sim;
    CCommandQueue m_queue;
    // Declared after the queue it works on, so it is built with a live queue and destroyed before
    // that queue.
    CPtzWorker m_worker{m_queue};
    int m_nSdkHandle = 0;
};

class ptz_worker : public WorkerFixture {};

}  // namespace

TEST_F(ptz_worker, OfThreeWaitingRequestsOnlyTheNewestReachesTheLocalCamera)
{
    StartCameras();
    CDevNetLibrary::Load();
    // All three are queued before the worker starts. With the worker running, the first could be
    // sent before the third arrived, and the count below would vary.
    m_queue.Push(tagPtzCommand{0, 0, 5, 2, 0, 7, 0});
    m_queue.Push(tagPtzCommand{0, 0, 5, 2, 1, 7, 0});
    m_queue.Push(tagPtzCommand{0, 0, 5, 10, 0, 3, 0});
    m_worker.Start();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !CameraPtz().isEmpty(); }));
    // Stopped before the results are read, so that no later request can arrive during the
    // comparison.
    m_worker.Stop();
    EXPECT_TRUE(Drain(m_queue).empty());
    const QJsonArray ptz = CameraPtz();
    // One entry for three requests, with an empty queue, means the two older ones were dropped and
    // not left waiting. Here a start and its stop both give way to the newer command 10.
    ASSERT_EQ(ptz.size(), 1);
    const QJsonObject p = ptz[0].toObject();
    EXPECT_EQ(p.value(QStringLiteral("channel")).toInt(), 2);
    EXPECT_EQ(p.value(QStringLiteral("command")).toInt(), 10);
    EXPECT_EQ(p.value(QStringLiteral("speed")).toInt(), 3);
    EXPECT_EQ(p.value(QStringLiteral("stop")).toInt(), 0);
}

TEST_F(ptz_worker, AnUpperPlatformCameraIsSteeredByItsResourceIdOnlyWhenItsNumberResolves)
{
    ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("platform-basic.json"))));
    ClientSDK::client_init();
    m_nSdkHandle = ClientSDK::client_login("127.0.0.1", m_sim.TcpPort(QStringLiteral("platform")), "op", "secret");
    ASSERT_GT(m_nSdkHandle, 0);
    ClientSDK::Group tree;
    ASSERT_EQ(ClientSDK::client_query_devlist(m_nSdkHandle, tree), 0);
    CCameraTreeIndex* index = CCameraTreeIndex::GetInstance();
    index->SetDeviceTree(tree);
    index->Build(tree);
    const int gate = index->FindByName("cam-P");
    ASSERT_GT(gate, 0);
    tagPtzPlatforms upper;
    upper.nUpperPlatform = 1;
    upper.nClientSdkHandle = m_nSdkHandle;

    // Dispatch gets the platforms as an argument and runs in the test's own thread, so neither the
    // queue nor the worker's timing matters here.
    CPtzWorker::Dispatch(tagPtzCommand{0, 0, gate, 1, 0, 8, 0}, upper);
    CPtzWorker::Dispatch(tagPtzCommand{0, 0, gate, 1, 1, 8, 0}, upper);
    CPtzWorker::Dispatch(tagPtzCommand{0, 0, 9999, 1, 0, 8, 0}, upper);  // no such number
    CPtzWorker::Dispatch(tagPtzCommand{0, 0, 0, 1, 0, 8, 0}, upper);     // nothing selected
    const QJsonObject ptz = m_sim.RoleState(QStringLiteral("platform")).value(QStringLiteral("ptz")).toObject();
    // The whole object is compared, so a request sent for 9999 or 0 would show up as another key
    // or another entry.
    EXPECT_EQ(ptz, (QJsonObject{{"cam-P@10.0.0.1", QJsonArray{QJsonObject{{"command", 1}, {"speed", 8}, {"stop", 0}},
                                                                QJsonObject{{"command", 1}, {"speed", 8}, {"stop", 1}}}}}));
}

TEST_F(ptz_worker, MingSoftGetsItsFourCallsAndAnOutsidePlatformOfKindOneIsDropped)
{
    ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("mingsoft-basic.json"))));
    CMingSoftPlatform* mingSoft = CMingSoftPlatform::GetInstance();
    // Pointed into the temporary folder before the login, so that the login works with this path
    // and not the one configured before.
    mingSoft->m_strConfigFile = m_folder.File(QStringLiteral("Config/TopPlant.ini"));
    // The empty braces zero the structure, so fields not filled in below hold zero and not
    // leftover memory.
    tagMingSoftLoginData login{};
    std::strcpy(login.szUser, "ms-op");
    std::strcpy(login.szPassword, "ms-secret");
    std::strcpy(login.szIp, "127.0.0.1");
    std::strcpy(login.szMac, "00:11:22:33:44:55");
    login.nPort = m_sim.Port();
    ASSERT_EQ(mingSoft->Login(login), 1);
    // Fetches the list afresh each time, so a later use also sees the calls made since.
    auto calls = [&] {
        return m_sim.Control(QStringLiteral("mingsoft ptz")).value(QStringLiteral("calls")).toArray();
    };

    // Kind 1 through the worker: taken from the queue, nothing sent.
    tagPtzPlatforms outside;
    outside.nThirdPartyEnable = 1;
    outside.nThirdPartyKind = 1;
    m_worker.SetPlatforms(outside);
    m_queue.Push(tagPtzCommand{0, 0, 1, 2, 0, 5, 0});
    m_worker.Start();
    // An empty queue is the sign that the request was taken. As nothing is sent for kind 1, there
    // is no call to wait for.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return IsEmpty(m_queue); }));
    m_worker.Stop();
    EXPECT_TRUE(calls().isEmpty());

    outside.nThirdPartyKind = 2;
    CPtzWorker::Dispatch(tagPtzCommand{0, 0, 1, 2, 0, 5, 0}, outside);
    QStringList names;
    for (const QJsonValue& call : calls())
        names << call.toObject().value(QStringLiteral("call")).toString();
    // A single start command is expected to give all four calls, in this order, including the
    // stop.
    EXPECT_EQ(names, (QStringList{"MingSoftPTZEnable", "MingSoftPTZControl", "MingSoftPTZStop", "MingSoftPTZEnable"}));
    // Camera number 1 of the command must reach the server as a name. Index 1 is the second call,
    // MingSoftPTZControl.
    EXPECT_EQ(calls()[1].toObject().value(QStringLiteral("camera")).toString(), QStringLiteral("门厅"));
}

TEST_F(ptz_worker, DestroyingThePadEndsItsWorkerAndLogsOutEveryNetworkCamera)
{
    StartCameras();
    // Held by pointer so that the test decides when the destructor runs and can look at the shared
    // state afterwards.
    auto pad = std::make_unique<CPTZDialog>();
    pad->OnInitDialog();
    ASSERT_TRUE(pad->IsWorkerRunning());
    pad->PushPtz(0, 5, 3, 0, 4);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !CameraPtz().isEmpty(); }));
    // The worker keeps the login once the camera took the request, which the test cannot see without
    // racing it; the one logout at the end shows it was kept.
    pad.reset();
    EXPECT_TRUE(CLocalPlatform::GetInstance()->mapDevNetLogin.empty());
    EXPECT_EQ(Camera().value(QStringLiteral("logins")).toArray().size(), 1);
    EXPECT_EQ(Camera().value(QStringLiteral("logouts")).toArray().size(), 1);
    // The pad's end must also release the camera library, not just the logins made through it.
    EXPECT_EQ(CDevNetLibrary::Current(), nullptr);
}
