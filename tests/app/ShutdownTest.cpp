// The application's shut-down: its steps in order, the platform login it ends, the workspace key
// it clears (and the one it cannot find), the bar's custom pages, and a confirmed exit of the
// running program through the exit command.
#include "link/ConnectFixture.h"

#include "app/Globals.h"
#include "app/TessalyApp.h"
#include "cameras/CameraPolling.h"
#include "devices/clientsdk/ClientSDK.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "ui/CommandRouter.h"

#include <gtest/gtest.h>

namespace {

// Ends in a backslash, so a key name is appended to it directly.
const QString kExamples = QStringLiteral("Software\\Tessaly\\Examples\\");

// The application's exit with a scratch program folder, registry and log (the frame's fixture, for
// the exit of the running program), its program name put back afterwards.
class ShutdownTest : public ConnectTest {
protected:
    // m_home has already set up the scratch configuration folder when this runs, because members
    // are built before SetUp. The registry cache is dropped after that, so that nothing cached by
    // an earlier test answers for the new folder.
    void SetUp() override
    {
        ConnectTest::SetUp();
        platform::DropRegistryCache();
        m_savedExeName = theApp.m_strExeName;
    }
    // Puts back what an exit leaves changed in the process. Exit runs through the Libraries step,
    // after which a login to the SDK fails, so client_init has to run again before another test
    // can log in.
    void TearDown() override
    {
        CBCGPTessalyApp::SetExitObserver({});
        theApp.m_strExeName = m_savedExeName;
        ClientSDK::client_init();
        g_nClientSdkHandle = -1;
        platform::DropRegistryCache();
        ConnectTest::TearDown();
    }

    // Runs the real ExitInstance and returns the steps it reported, in order. The observer holds a
    // reference to the local vector, so it has to be removed before the return. The check is an
    // EXPECT because an ASSERT cannot be used in a function that returns a value.
    std::vector<ShutdownStep> Exit()
    {
        std::vector<ShutdownStep> steps;
        CBCGPTessalyApp::SetExitObserver([&](ShutdownStep step) { steps.push_back(step); });
        EXPECT_EQ(theApp.ExitInstance(), 0);
        CBCGPTessalyApp::SetExitObserver({});
        return steps;
    }

    static bool KeyExists(const QString& path)
    {
        platform::RegKey key;
        return key.Open(path) == platform::kRegOk;
    }

    // Takes its path from the base fixture's folder, which is built before this member and
    // destroyed after it.
    testsupport::ScopedConfigHome m_home{m_folder.Path()};

private:
    QString m_savedExeName;
};

}  // namespace

// The suite is named "shutdown"; as a fixture's class name that would clash with the socket
// function of that name.
#define SHUTDOWN_TEST(name, fixture) GTEST_TEST_(shutdown, name, fixture, ::testing::internal::GetTypeId<fixture>())

SHUTDOWN_TEST(TheStepsRunInOrderAndEndThePlatformLoginOnlyWhenThereIsOne, ShutdownTest)
{
    using S = ShutdownStep;
    const std::vector<ShutdownStep> all = {S::FrameCache,        S::ExitLogEntry,    S::KeyboardBridge,
                                           S::CameraPolling,     S::PlatformLogout,  S::LockTable,
                                           S::WorkspaceValues,   S::WorkspaceSettings, S::WindowPlacement,
                                           S::WorkspaceKey,      S::Libraries};
    std::vector<ShutdownStep> withoutLogin = all;
    // Index 4 is PlatformLogout, counting FrameCache as 0, so ten of the eleven steps remain.
    // Inserting a step before it in the list means changing this number too.
    withoutLogin.erase(withoutLogin.begin() + 4);

    // Not logged in: no logout asked of the network SDK. A polling worker ends with the program.
    g_nClientSdkHandle = -1;
    ASSERT_TRUE(StartCameraPolling());
    EXPECT_EQ(Exit(), withoutLogin);
    EXPECT_EQ(g_nClientSdkHandle, -1);
    EXPECT_FALSE(IsCameraPollingRunning());

    // Logged in to the platform: the session ends with the program.
    ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("platform-basic.json"))));
    // The first Exit has already ended the SDK, so it must be started again or the login below
    // would fail.
    ClientSDK::client_init();
    ASSERT_GE(theApp.LoginClientSdk(QStringLiteral("127.0.0.1"), m_sim.Port(), QStringLiteral("op"),
                                    QStringLiteral("secret")),
              0);
    // Shows that the simulator lists the session while it lasts. Without this, the empty list
    // after the exit would prove nothing.
    ASSERT_FALSE(m_sim.Platform().value(QStringLiteral("sessions")).toArray().isEmpty());

    EXPECT_EQ(Exit(), all);

    EXPECT_EQ(g_nClientSdkHandle, -1);
    EXPECT_TRUE(m_sim.Platform().value(QStringLiteral("sessions")).toArray().isEmpty());
    EXPECT_LT(ClientSDK::client_login("127.0.0.1", m_sim.Port(), "op", "secret"), 0) << "the SDK has ended";
}

SHUTDOWN_TEST(TheWorkspaceKeyIsGoneUnlessTheProgramsExtensionIsInCapitals, ShutdownTest)
{
    struct Case {
        const char* exe;
        bool keyLeft;
    };
    // The key is seeded as Tessaly in each round. The first case runs as tessaly and still expects
    // it gone, so the name has to match without regard to case.
    const Case cases[] = {{"tessaly", false}, {"Tessaly.exe", false}, {"Tessaly.EXE", true}};
    for (const Case& c : cases) {
        theApp.m_strExeName = QString::fromLatin1(c.exe);
        const QString key = kExamples + QStringLiteral("Tessaly");
        platform::RegDeleteTree(key);
        platform::RegKey seed;
        ASSERT_EQ(seed.Create(key + QStringLiteral("\\Settings\\Bars")), platform::kRegOk);
        ASSERT_EQ(seed.Create(key + QStringLiteral("\\Settings2\\WindowPlacement")), platform::kRegOk);
        // seed now stands on WindowPlacement, the key it created last, so ShowCmd is stored there
        // and not under Bars.
        ASSERT_EQ(seed.SetDword(QStringLiteral("ShowCmd"), 1), platform::kRegOk);
        // Set to 0 while keyTips below starts at 1, so the check passes only if the exit wrote the
        // value and the query read it.
        theApp.m_bShowKeyTips = 0;

        Exit();

        EXPECT_EQ(KeyExists(key), c.keyLeft) << c.exe;
        if (c.keyLeft) {
            EXPECT_TRUE(KeyExists(key + QStringLiteral("\\Settings\\Bars"))) << c.exe;
            platform::RegKey values;
            ASSERT_EQ(values.Open(key + QStringLiteral("\\Settings2\\WindowPlacement")), platform::kRegOk);
            quint32 showCmd = 0;
            EXPECT_EQ(values.QueryDword(QStringLiteral("ShowCmd"), &showCmd), platform::kRegOk);
            EXPECT_EQ(showCmd, 1u) << "left as it was";
            ASSERT_EQ(values.Open(key + QStringLiteral("\\Settings2")), platform::kRegOk);
            quint32 keyTips = 1;
            EXPECT_EQ(values.QueryDword(QStringLiteral("ShowKeyTips"), &keyTips), platform::kRegOk);
            EXPECT_EQ(keyTips, 0u) << "the workspace values are written all the same";
        }
    }
    theApp.m_bShowKeyTips = 1;
}

SHUTDOWN_TEST(TheBarsCustomPagesAreWrittenOnlyIntoAnExistingKey, ShutdownTest)
{
    // With the extension in capitals the exit misses the workspace key, as the test above shows.
    // The custom pages are still expected to reach their key under this name.
    theApp.m_strExeName = QStringLiteral("Tessaly.EXE");
    const QString bar = kExamples + QStringLiteral("tessaly\\Settings2\\BCGPOutlookBar-32975");
    platform::RegDeleteTree(kExamples + QStringLiteral("tessaly"));

    theApp.WriteOutlookCustomPages(3);
    EXPECT_FALSE(KeyExists(bar)) << "opened, never created";

    platform::RegKey key;
    ASSERT_EQ(key.Create(bar), platform::kRegOk);
    theApp.WriteOutlookCustomPages(0x105);
    QByteArray pages;
    ASSERT_EQ(key.QueryBinary(QStringLiteral("BCGPOutlookCustomPages"), &pages), platform::kRegOk);
    // Two little-endian 32-bit words, 0 and 5. Of 0x105 only the low byte, 05, is stored.
    EXPECT_EQ(pages, QByteArray::fromHex("0000000005000000"));
}

SHUTDOWN_TEST(AConfirmedExitThroughTheCommandSavesTheLocksAndLogsTheExit, ShutdownTest)
{
    SetMainWindow(m_frame.get());
    m_frame->m_strControllerDir = CMainFrame::ControllerDir(1);
    // Only the exit writes the table: no change is saved as it happens.
    theApp.m_LockWinTable.SetStorePath(QString());
    theApp.m_LockWinTable.Clear();
    theApp.m_LockWinTable.SetStatus(ScreenGroup::Numbered(0), 3, 1);
    theApp.m_LockWinTable.SetStatus(ScreenGroup::Numbered(2), 405, 1);
    theApp.m_LockWinTable.SetStatus(ScreenGroup::Numbered(2), 406, 0);

    // The fixture gives up ownership here, so it will not delete the frame after the run. The
    // plain pointer serves the timer below.
    CMainFrame* frame = m_frame.release();
    // A zero timer fires only once an event loop runs, so the command arrives inside Run and not
    // before it. With frame as the context object, the call is dropped if the frame is gone first.
    QTimer::singleShot(0, frame, [frame] { frame->GetCommandRouter()->SendCommand(33223); });
    QTimer guard;
    guard.setSingleShot(true);
    // If the exit never comes, this ends the loop with 99, so a hang shows up as a failed
    // comparison with 0.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(kHangGuardMs);
    EXPECT_EQ(theApp.Run(), 0);
    SetMainWindow(nullptr);

    EXPECT_EQ(m_prompts.Texts(), QStringList{QStringLiteral("退出应用程序?")});
    CLockWinTable restarted;
    // A fresh table read from the file, so the checks below see what the exit saved and not what
    // theApp still holds in memory.
    restarted.Load(theApp.LockWinStatusPath());
    LockPair pair;
    ASSERT_EQ(restarted.GetCount(ScreenGroup::Numbered(0)), 1);
    ASSERT_TRUE(restarted.GetAt(ScreenGroup::Numbered(0), 0, &pair));
    EXPECT_EQ(pair.nWindowKey, 3);
    ASSERT_EQ(restarted.GetCount(ScreenGroup::Numbered(2)), 1) << "only locked windows are kept";
    ASSERT_TRUE(restarted.GetAt(ScreenGroup::Numbered(2), 0, &pair));
    EXPECT_EQ(pair.nWindowKey, 405);
    EXPECT_TRUE(LogText().contains(QStringLiteral("用户退出软件\n*****")));
    theApp.m_LockWinTable.Clear();
}
