// Start-up: what the application object's construction reads, and the facts of InitInstance that
// depend on the order of its steps (what each step finds already done), the login gate and the
// main frame that follows it.
#include "LanguageFixture.h"
#include "LoginFixture.h"

#include "app/DeviceList.h"
#include "app/DialogResult.h"
#include "app/FirstAdminDialog.h"
#include "app/InputTable.h"
#include "app/ModuleConfig.h"
#include "devices/contrl/Contrl.h"
#include "devices/deviceex/DeviceEx.h"
#include "frame/MainFrame.h"
#include "frame/TessalyDoc.h"
#include "platform/DeviceWait.h"
#include "platform/Profile.h"
#include "support/ModalScript.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>

using testsupport::TempFolder;

namespace {

// The selected controller is the second entry, so a start-up that simply took the first one would
// be noticed.
const char kTwoControllers[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
    "<device_list selected=\"2\">\r\n"
    "    <device id=\"1\" enable=\"1\" name=\"A\" type=\"4\" NetModeType=\"1\" ip=\"10.0.0.1\" port=\"5000\" "
    "com=\"COM1\" baudrate=\"9600\" />\r\n"
    "    <device id=\"2\" enable=\"1\" name=\"B\" type=\"4\" NetModeType=\"1\" ip=\"10.0.0.2\" port=\"5000\" "
    "com=\"COM1\" baudrate=\"9600\" />\r\n"
    "</device_list>\r\n";

// Goes through the top-level widgets by type, so it also finds a frame that is still hidden or was
// never registered as the main window.
bool AnyMainFrame()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<CMainFrame*>(widget))
            return true;
    }
    return false;
}

// Copies the names out of the shared list, so a caller can keep what the list held at one moment
// while start-up goes on changing it.
QStringList UserNames()
{
    QStringList names;
    for (const tagUserInfo& user : theApp.m_arrUsers)
        names << FixedText(user.szName);
    return names;
}

// Each name gets id 0 and the password "pw", and an empty list of names stores an empty user list.
// A failed save ends only this helper; the test that called it runs on with the failure recorded.
void StoreUsers(const QStringList& names)
{
    std::vector<tagUserInfo> users;
    for (const QString& name : names)
        users.push_back(logintest::User(0, name, QStringLiteral("pw")));
    std::vector<tagUserInfo> none;
    ASSERT_TRUE(CUserStore::Save(users, none));
}

// A scratch program folder, registry and log; the login answered by the test, the application's
// users, switches and language put back afterwards.
class startup : public logintest::LoginTest {
protected:
    // The base class has already made the scratch folder here, and the three switches are saved
    // before a test can change them. SetStartupLogin hands back the login that was set before. The
    // new one captures this object, so it must be taken out again before the fixture dies.
    startup()
        : m_i2c(g_bDecoderUseI2C), m_decoderScene(g_bCallDecoderScene), m_matrixScene(g_bCallMatrixScene),
          m_previousLogin(CBCGPTessalyApp::SetStartupLogin([this] { return OnLogin(); }))
    {
        // As in a process that has not set its log folder yet.
        *GetLogDir() = QString();
        platform::DropProfileCache();
        // Loading a file that is not there clears the module switches an earlier test turned on;
        // the test of the module switches relies on MatrixControl being 0 at the first step.
        CModuleConfig::GetInstance().Load(m_folder.File("absent.ini"));
    }
    // The observer goes first because the tests' lambdas refer to local variables that no longer
    // exist by now. The body runs before the base class is destroyed, so the scratch folder's path
    // can still be used for the last load.
    ~startup() override
    {
        CBCGPTessalyApp::SetStartupObserver({});
        CBCGPTessalyApp::SetStartupLogin(m_previousLogin);
        // Usually null, for which delete does nothing. It matters when an assertion leaves the
        // main frame test before its own delete.
        delete GetMainWindow();
        g_bDecoderUseI2C = m_i2c;
        g_bCallDecoderScene = m_decoderScene;
        g_bCallMatrixScene = m_matrixScene;
        CModuleConfig::GetInstance().Load(m_folder.File("absent.ini"));
    }

    // Takes the place of the login dialog: it notes what start-up has done up to this moment and
    // answers with m_nLoginResult. The checks are made later by the test, from the noted members.
    int OnLogin()
    {
        ++m_nLogins;
        // Asks both ways, since a frame could exist without being the main window, or the main
        // window could be something other than a CMainFrame.
        m_bFrameAtLogin = AnyMainFrame() || GetMainWindow();
        m_bWaitsPaintAtLogin = platform::DeviceWaitTakesTurns();
        m_usersAtLogin = UserNames();
        return m_nLoginResult;
    }

    // As with StoreUsers, a failed write ends only this helper and not the test.
    void Write(const QString& relative, const QByteArray& text) { ASSERT_TRUE(m_folder.Write(relative, text)); }

    // Declared first, so it is destroyed last among the members, after the destructor's body has
    // run.
    languagetest::ScopedLanguageState m_language;
    int m_i2c;
    int m_decoderScene;
    int m_matrixScene;
    CBCGPTessalyApp::StartupLogin m_previousLogin;
    // Cancelling is the default, so InitInstance returns false in every test that does not set
    // IDOK; there, false says nothing about the stores it read.
    int m_nLoginResult = IDCANCEL;
    int m_nLogins = 0;
    bool m_bFrameAtLogin = false;
    // A wait of the login (for the platform) keeps the windows painting.
    bool m_bWaitsPaintAtLogin = false;
    QStringList m_usersAtLogin;
};

}  // namespace

// Frame times from 1000 to 10000 are taken as they stand. Anything outside falls back to 3000, as
// do a missing file and a missing key: 999 and 10001 both give 3000, while 1000 and 10000 are
// kept.
TEST(startupObject, ConstructionReadsThePreviewFrameTimeOut)
{
    struct Case {
        const char* version;  // null: no version.txt
        int timeout;
    };
    const Case cases[] = {
        {"[Version]\nframe=999\n", 3000},   {"[Version]\nframe=1000\n", 1000}, {"[Version]\nframe=10000\n", 10000},
        {"[Version]\nframe=10001\n", 3000}, {nullptr, 3000},                 {"[Version]\nframe=-5000\n", 3000},
        {"[Version]\nVersion=2.1\n", 3000},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        if (c.version)
            ASSERT_TRUE(folder.Write("version.txt", c.version));
        testsupport::ScopedAppDir dir(folder.Path());
        // No case expects 0, so a passing check proves that construction set the value.
        g_nPreviewFrameTimeout = 0;
        // The scratch folder must already be the program folder here, because version.txt is read
        // while the object is being constructed.
        CBCGPTessalyApp::Destroy();
        CBCGPTessalyApp::Create();
        EXPECT_EQ(c.timeout, g_nPreviewFrameTimeout) << (c.version ? c.version : "(no file)");
        EXPECT_EQ(folder.Path() + "version.txt", theApp.m_strVersionFile);
        EXPECT_EQ(folder.Path(), theApp.g_strAppDir);
    }
    // What construction leaves for the start-up to replace.
    EXPECT_EQ(QFileInfo(QCoreApplication::applicationFilePath()).fileName(), theApp.m_strExeName);
    // These checks look at the object left by the last case, which has not been through
    // InitInstance.
    EXPECT_EQ(1, theApp.m_nConfigMode);
    EXPECT_EQ(32969, theApp.m_nApplicationLook);
    EXPECT_EQ(0, theApp.m_LoginLayout.nEnable);
    for (const auto& module : theApp.m_hLangModule)
        EXPECT_EQ(nullptr, module);

    // The object of the last case still holds the paths of a scratch folder whose scope has ended,
    // so later tests must not inherit it.
    CBCGPTessalyApp::Destroy();
    CBCGPTessalyApp::Create();  // back on the test program's own folder
}

TEST_F(startup, WhatTheFirstStoresFindWrongReachesTheLog)
{
    // The controller list is read before the log folder's own step; its complaint must not be lost.
    Write("Controllers/Config/MultiDevice.xml", "<device_list selected=\"1\"><device id=\"1\" \n");
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_EQ(m_folder.File("Log"), *GetLogDir());
    EXPECT_TRUE(QFileInfo(m_folder.File("Log")).isDir());
    EXPECT_TRUE(LogText().contains("MultiDevice.xml")) << LogText().toStdString();
}

TEST_F(startup, TheModuleSwitchesAreInBeforeAnyOtherStoreIsRead)
{
    Write("Controllers/Config/AppModule.ini", "[Moduls]\nMatrixControl=1\n");
    std::vector<std::pair<StartupStep, int>> seen;
    // The observer is called before a step does its work: the step that loads the switches still
    // sees 0, and each later one sees 1.
    CBCGPTessalyApp::SetStartupObserver(
        [&](StartupStep step) { seen.emplace_back(step, CModuleConfig::GetInstance().GetMatrixControl()); });
    EXPECT_FALSE(theApp.InitInstance());
    // Guards the checks below: front() needs an entry, and the loop would pass without checking
    // anything if few steps were reported.
    ASSERT_GT(seen.size(), 10u);
    EXPECT_EQ(StartupStep::ModuleSwitches, seen.front().first);
    EXPECT_EQ(0, seen.front().second);
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_EQ(1, seen[i].second) << "step " << static_cast<int>(seen[i].first);
}

// Input 7 is of kind 2 in the folder of controller 1 and of kind 3 in that of controller 2.
// Reading 3 therefore shows that the table was loaded after the list had named controller 2.
TEST_F(startup, StoresOfTheCurrentControllerFollowTheList)
{
    Write("Controllers/Config/MultiDevice.xml", kTwoControllers);
    Write("Controllers/1/Config/InputCardMap.txt", "[input_table]\n7=2\n");
    Write("Controllers/2/Config/InputCardMap.txt", "[input_table]\n7=3\n");
    // Set to a value other than the expected 2, so the path must have been set by InitInstance.
    DeviceExSetDevPath(0);
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_EQ(2, CDeviceList::GetInstance().GetCurrentIndex());
    EXPECT_EQ(2, DeviceExGetDevPath());
    int kind = 0;
    CInputTable::GetInstance().GetValue(7, &kind);
    EXPECT_EQ(3, kind);
}

TEST_F(startup, TheLanguageIsInPlaceBeforeTheInterfaceTextsAreRead)
{
    Write("Controllers/Config/setting.ini", "[SoftWare]\nLanguage=English\n");
    Write("Languages/strings/English.txt", "1103=Connect\n");
    Write("Languages/Interface.ini", "[1]\n2_2_1=North\n");
    struct Seen {
        // Stays -1 if the InterfaceTexts step is never reported, which makes the language check
        // fail.
        int language = -1;
        QString face;
        QString label;
        QString wall;
    } seen;
    CBCGPTessalyApp::SetStartupObserver([&](StartupStep step) {
        if (step != StartupStep::InterfaceTexts)
            return;
        // Taken as the step begins: language, font face and string table must be ready, while the
        // wall's text must still be empty. The text is checked once more after InitInstance, when
        // it is "North".
        seen = {GetLanguageIndex(), g_lfInterface.lfFaceName, LoadResourceString(1103),
                FixedText(theApp.m_szInterfaceTexts[0][0])};
    });
    // The application object outlives a single test, so a text read earlier could otherwise pass
    // for one read too soon.
    SetFixedText(theApp.m_szInterfaceTexts[0][0], QString());
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_EQ(2, seen.language);
    EXPECT_EQ("Times New Roman", seen.face);
    EXPECT_EQ("Connect", seen.label);
    EXPECT_EQ("", seen.wall) << "the texts come after the language";
    EXPECT_EQ("North", FixedText(theApp.m_szInterfaceTexts[0][0]));
    EXPECT_EQ(CStringTable::Program(), theApp.m_hLangModule[0]);
}

TEST_F(startup, NoFrameExistsBeforeTheLoginAndACancelledLoginEndsStartUp)
{
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_EQ(1, m_nLogins);
    EXPECT_FALSE(m_bFrameAtLogin);
    EXPECT_TRUE(m_bWaitsPaintAtLogin);
    EXPECT_FALSE(platform::DeviceWaitTakesTurns()) << "the frame whose status it writes never came";
    EXPECT_FALSE(AnyMainFrame());
    EXPECT_EQ(nullptr, GetMainWindow());

    // The login of the program itself: an empty user list first asks for an administrator, and
    // cancelling that ends the start-up too.
    CBCGPTessalyApp::SetStartupLogin({});
    // With a user left in the list, the first administrator would not be asked for.
    theApp.m_arrUsers.clear();
    testsupport::ModalScript script;
    // Starts as true, so the check below also fails if the dialog never opens.
    bool frameWhileAsked = true;
    script.Then<CFirstAdminDialog>([&](CFirstAdminDialog* dialog) {
        frameWhileAsked = AnyMainFrame();
        dialog->reject();
    });
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_EQ(1, script.Done());
    EXPECT_FALSE(frameWhileAsked);
    EXPECT_FALSE(AnyMainFrame());
}

// "Late" is stored after the first reading of the users and before the login. With nothing stored
// at first, the second reading finds it; with "Early" already in memory, the login still sees only
// "Early".
TEST_F(startup, TheUsersAreReadAgainWhenTheListWasEmpty)
{
    struct Case {
        QStringList atStart;  // in the registry when start-up begins
        QStringList atLogin;
    };
    const Case cases[] = {
        {{}, {"Late"}},
        {{"Early"}, {"Early"}},  // a list that was not empty is not read twice
    };
    for (const Case& c : cases) {
        platform::RegDeleteTree(QStringLiteral("Software\\Tessaly\\USERLIST"));
        StoreUsers(c.atStart);
        theApp.m_arrUsers.clear();
        // Another client stores a user while this one starts.
        CBCGPTessalyApp::SetStartupObserver([](StartupStep step) {
            if (step == StartupStep::InterfaceTexts)
                StoreUsers({"Late"});
        });
        EXPECT_FALSE(theApp.InitInstance());
        EXPECT_EQ(c.atLogin, m_usersAtLogin) << c.atStart.join(',').toStdString();
    }
}

// Without a file the switches end as 0, 1 and 0. For the two scene switches a value of 2 counts as
// off, and the I2C switch ends at 0 in each case, even with Enale=1.
TEST_F(startup, SwitchesOfTheSettingsFile)
{
    struct Case {
        const char* setting;  // null: no setting.ini
        int i2c;
        int decoderScene;
        int matrixScene;
    };
    const Case cases[] = {
        {nullptr, 0, 1, 0},
        {"[DECODER_USE_I2C]\nEnale=1\n[CALL_DECODER_SCENE]\nEnale=0\n[CallMatrixScene]\nEnable=1\n", 0, 0, 1},
        {"[DECODER_USE_I2C]\nEnale=0\n[CALL_DECODER_SCENE]\nEnale=1\n", 0, 1, 0},
        {"[CALL_DECODER_SCENE]\nEnale=2\n[CallMatrixScene]\nEnable=2\n", 0, 0, 0},
        // The key is read as spelt in the files; the usual spelling is not it.
        {"[CALL_DECODER_SCENE]\nEnable=0\n[CallMatrixScene]\nEnale=1\n", 0, 1, 0},
    };
    for (const Case& c : cases) {
        if (c.setting)
            Write("Controllers/Config/setting.ini", c.setting);
        else
            QFile::remove(m_folder.File("Controllers/Config/setting.ini"));
        // Each of these differs from what any case expects, so a switch that start-up left alone
        // would fail its check.
        g_bDecoderUseI2C = 1;
        g_bCallDecoderScene = 7;
        g_bCallMatrixScene = 7;
        theApp.m_arrUsers.clear();
        EXPECT_FALSE(theApp.InitInstance());
        const char* name = c.setting ? c.setting : "(no file)";
        EXPECT_EQ(c.i2c, g_bDecoderUseI2C) << name;
        EXPECT_EQ(c.decoderScene, g_bCallDecoderScene) << name;
        EXPECT_EQ(c.matrixScene, g_bCallMatrixScene) << name;
    }
}

// Runs start-up past the login twice. TopPlant's Enable decides whether the frame has timer 1000
// set, and a look of 3 stored in the workspace still ends as 2.
TEST_F(startup, ALoginOpensTheMainFrame)
{
    struct Case {
        bool platform;
        int storedLook;  // -1: none in the workspace
        int look;
    };
    // The frame applies the look of the settings' Skin (2 when absent), whatever the workspace
    // stored.
    const Case cases[] = {{false, -1, 2}, {true, 3, 2}};
    for (const Case& c : cases) {
        Write("Config/TopPlant.ini", c.platform ? "[TOPPLANT]\nEnable=1\n" : "[TOPPLANT]\nEnable=0\n");
        // Removes what the case before left in the workspace, so that the only look stored is the
        // one this case writes.
        platform::RegDeleteTree(theApp.WorkspaceKey());
        if (c.storedLook >= 0) {
            platform::RegKey key;
            ASSERT_EQ(platform::kRegOk, key.Create(theApp.WorkspaceKey() + "\\Settings2"));
            ASSERT_EQ(platform::kRegOk, key.SetDword("ApplicationLook", static_cast<quint32>(c.storedLook)));
        }
        theApp.m_arrUsers.clear();
        m_nLoginResult = IDOK;
        ASSERT_TRUE(theApp.InitInstance());
        EXPECT_FALSE(m_bFrameAtLogin);
        CMainFrame* frame = GetMainFrame();
        ASSERT_NE(nullptr, frame);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_NE(nullptr, frame->GetActiveDocument());
        EXPECT_EQ(c.platform, frame->IsTimerSet(1000)) << c.platform;
        EXPECT_EQ(c.look, theApp.m_nApplicationLook) << c.platform;
        // The next round expects no frame at its login, so this one has to be gone before
        // InitInstance runs again.
        delete frame;
        // The program's frame ends the processor library with it.
        HT_Initialize();
    }
}
