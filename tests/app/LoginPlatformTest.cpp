// The platform login of the login window against the simulator's platform: the session and its
// snapshot, the fields stored in Config\TopPlant.ini, and failures that never pass for a session.
#include "LoginFixture.h"

#include "app/FirstAdminDialog.h"
#include "app/LoadOnDialog.h"
#include "app/PlatformLogin.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "support/ModalScript.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using logintest::User;
using namespace ClientSDK;

namespace {

// The prompt text shared by a refused login, an unusable port and a server that does not answer.
// Tests compare it with the whole list of recorded prompts, so a second prompt fails them as
// surely as a missing one.
const QString kFailed = QStringLiteral("用户登录失败 \n 是否进入软件主界面");

QString TopPlantValue(const char* key)
{
    return platform::GetPrivateProfileString(QStringLiteral("TOPPLANT"), QLatin1String(key), QStringLiteral("<none>"),
                                             TopPlantIniPath(), 256);
}

}  // namespace

// Gives each test a simulator of its own and a platform block that points to it. A dialog has to
// be built after SetUp, because its fields are prefilled from that block.
class loginPlatform : public logintest::LoginTest {
protected:
    void SetUp() override
    {
        // One second each for connecting and for a reply, so the silent server case ends well
        // within the 20 seconds PressOk waits.
        clientsdk::Timeouts t;
        t.nConnectMs = 1000;
        t.nReplyMs = 1000;
        clientsdk::SetTimeouts(t);
        client_init();
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("platform-basic.json"))));
        // User "op" with password "secret" is the pair the simulator's scenario accepts; the
        // failure tests depart from it one field at a time or swap both.
        tagPlatformLogin& login = theApp.g_PlatformLogin;
        login.nEnable = 1;
        login.nRedaduzuControlIID = 1;
        SetFixedText(login.szIP, m_sim.Host());
        login.nPort = m_sim.Port();
        SetFixedText(login.szUserName, QStringLiteral("op"));
        SetFixedText(login.szPassword, QStringLiteral("secret"));
    }
    void TearDown() override
    {
        // The session is closed while the client library is still up, then the library is shut
        // down. The default timeouts come back last, so the one-second limits do not reach tests
        // that run later.
        theApp.LogoutClientSdk();
        client_uninit();
        clientsdk::SetTimeouts(clientsdk::Timeouts());
    }

    // Presses OK and waits for the platform's answer.
    static void PressOk(LoadOnDialog& dialog)
    {
        dialog.OkButton()->click();
        // Straight after the click the login is still running, has been accepted, or has turned
        // the window into the direct login. A failure reported inside the click with the window
        // still in platform mode would fail here, so it has to arrive later through the event
        // loop.
        EXPECT_TRUE(dialog.IsBusy() || dialog.result() == QDialog::Accepted || !dialog.IsPlatformMode());
        // Cancel must be disabled for as long as a login is running.
        EXPECT_FALSE(dialog.CancelButton()->isEnabled() && dialog.IsBusy());
        // qWaitFor keeps processing events, which lets the answer reach the dialog while the test
        // waits.
        EXPECT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.IsBusy(); }, 20000));
    }

    // GoogleTest builds a new fixture object per test, so a simulator killed or silenced in one
    // test is not met by the next.
    testsupport::SimProcess m_sim;
};

TEST_F(loginPlatform, SessionFillsTheSnapshotAndStoresTheFields)
{
    testsupport::PromptRecorder prompts;
    LoadOnDialog dialog;
    ASSERT_TRUE(dialog.IsPlatformMode());
    // Prefilled from the platform block; the password only as dots.
    EXPECT_EQ(dialog.IpEdit()->text(), m_sim.Host());
    EXPECT_EQ(dialog.PortEdit()->text(), QString::number(m_sim.Port()));
    EXPECT_EQ(dialog.UserCombo()->currentText(), QStringLiteral("op"));
    // The prefilled name is only the combo box's edit text; the list itself stays empty in
    // platform mode.
    EXPECT_EQ(dialog.UserCombo()->count(), 0);
    EXPECT_EQ(dialog.PasswordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(dialog.ConfigButton()->isEnabled());

    // "配置" shows the server fields below the window and hides them again.
    const QSize compact = dialog.size();
    dialog.ConfigButton()->click();
    // Opening the server fields adds exactly 60 pixels of height and leaves the width alone.
    EXPECT_EQ(dialog.size(), compact + QSize(0, 60));
    EXPECT_EQ(dialog.m_bExpanded, 1);
    dialog.ConfigButton()->click();
    EXPECT_EQ(dialog.size(), compact);

    PressOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(prompts.Texts().isEmpty()) << prompts.Texts().join('|').toStdString();
    EXPECT_GE(g_nClientSdkHandle, 0);
    // The no-right code is 403 in the failure cases further down, so "not negative" alone would
    // let a refusal pass for a session.
    EXPECT_NE(g_nClientSdkHandle, CLIENT_NO_RIGHT);
    // The snapshot has to be complete when the dialog closes: the device, its cards and its
    // windows are read here without another wait.
    EXPECT_EQ(theApp.m_CurClientDevice.strId, "P-001");
    EXPECT_FALSE(theApp.m_arrCardLists[0].empty());
    EXPECT_FALSE(theApp.m_arrWindowLists[0][0].empty());
    EXPECT_EQ(theApp.g_nLoginUserType, kUserTypeAdmin) << "the platform decides what the session may do";

    EXPECT_EQ(TopPlantValue("IP"), m_sim.Host());
    EXPECT_EQ(TopPlantValue("Port"), QString::number(m_sim.Port()));
    EXPECT_EQ(TopPlantValue("UserName"), QStringLiteral("op"));
    EXPECT_EQ(TopPlantValue("Password"), QStringLiteral("secret"));
    const QFileInfo file(platform::NativePath(TopPlantIniPath()));
    // The file holds the password, so group and others may neither read nor write it. The mask
    // leaves execute bits out of the comparison.
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                    QFileDevice::WriteOther),
              QFileDevice::Permissions());
    EXPECT_FALSE(LogText().contains(QStringLiteral("secret")));
}

TEST_F(loginPlatform, FailedLoginIsNeverASession)
{
    // A null port leaves the prefilled one in place, and a null storedPort skips the check of the
    // stored value. The cases without a port run first, before any port has been edited.
    struct Case {
        const char* what;
        const char* user;
        const char* password;
        const char* port;  // nullptr: the simulator's
        const char* storedPort;
    } const cases[] = {
        {"no right (403)", "guest", "guest", nullptr, nullptr},
        {"wrong password (-1)", "op", "wrong", nullptr, nullptr},
        {"empty port", "op", "secret", "", "0"},
        {"port text with a tail", "op", "secret", " 0x20", "0"},
    };
    for (const Case& c : cases) {
        testsupport::PromptRecorder prompts(false);  // "No": stay in the window
        LoadOnDialog dialog;
        dialog.UserCombo()->setEditText(QString::fromUtf8(c.user));
        dialog.PasswordEdit()->setText(QString::fromUtf8(c.password));
        if (c.port)
            dialog.PortEdit()->setText(QString::fromUtf8(c.port));
        PressOk(dialog);
        EXPECT_EQ(prompts.Texts(), QStringList{kFailed}) << c.what;
        // Whatever code the platform answered with, 403 included, the handle ends as -1, so later
        // code has one value to test for "no session".
        EXPECT_EQ(g_nClientSdkHandle, -1) << c.what;
        EXPECT_NE(dialog.result(), QDialog::Accepted) << c.what;
        EXPECT_TRUE(dialog.IsPlatformMode()) << c.what;
        EXPECT_TRUE(dialog.OkButton()->isEnabled()) << c.what << ": the operator may try again";
        EXPECT_TRUE(theApp.m_arrCardLists[0].empty()) << c.what;
        if (c.storedPort) {
            // Text that is no plain number is stored as 0. Reading " 0x20" as hexadecimal would
            // have stored 32 instead.
            EXPECT_EQ(TopPlantValue("Port"), QString::fromLatin1(c.storedPort)) << c.what;
        }
        // The typed name is stored although the login failed.
        EXPECT_EQ(TopPlantValue("UserName"), QString::fromUtf8(c.user)) << c.what;
    }
}

TEST_F(loginPlatform, DeadOrSilentServerEndsInTheFailurePath)
{
    struct Case {
        const char* what;
        // The silent case has to come first: a killed simulator is not started again, so it could
        // not be told to fall silent afterwards.
        bool kill;
    } const cases[] = {{"silent", false}, {"gone", true}};
    for (const Case& c : cases) {
        if (c.kill)
            m_sim.Kill();
        else
            ASSERT_TRUE(m_sim.Silence());
        testsupport::PromptRecorder prompts(false);
        LoadOnDialog dialog;
        PressOk(dialog);
        EXPECT_EQ(prompts.Texts(), QStringList{kFailed}) << c.what;
        EXPECT_EQ(g_nClientSdkHandle, -1) << c.what;
        EXPECT_NE(dialog.result(), QDialog::Accepted) << c.what;
    }
}

TEST_F(loginPlatform, EnteringAfterAFailureTakesADirectLogin)
{
    // The local "op" has another password than the platform's "op", so the acceptance at the end
    // can only come from this list.
    theApp.m_arrUsers = {User(0, "Admin", "pw"), User(1, "op", "local", kUserTypeUsers, -1)};
    testsupport::PromptRecorder prompts(true);  // "Yes": enter the program
    LoadOnDialog dialog;
    // The server fields are opened first, so that the later check of m_bExpanded shows the switch
    // to the direct login closing them.
    dialog.ConfigButton()->click();
    dialog.UserCombo()->setEditText("guest");
    dialog.PasswordEdit()->setText("guest");
    PressOk(dialog);
    EXPECT_EQ(prompts.Texts(), QStringList{kFailed});
    EXPECT_NE(dialog.result(), QDialog::Accepted) << "a refused platform login does not enter by itself";
    EXPECT_EQ(g_nClientSdkHandle, -1);

    // The window is now the direct login.
    EXPECT_FALSE(dialog.IsPlatformMode());
    EXPECT_FALSE(dialog.ConfigButton()->isEnabled());
    EXPECT_TRUE(dialog.IpEdit()->isHidden());
    EXPECT_EQ(dialog.m_bExpanded, 0);
    EXPECT_EQ(dialog.UserCombo()->count(), 2);
    // The password typed for the platform is not carried over into the direct login.
    EXPECT_EQ(dialog.PasswordEdit()->text(), QString());

    dialog.UserCombo()->setEditText("op");
    dialog.PasswordEdit()->setText("local");
    // The direct login is decided within the click, so nothing is waited for here.
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The rights now come from the local user entry; the platform session of the first test gave
    // "op" administrator rights.
    EXPECT_EQ(theApp.g_nLoginUserType, kUserTypeUsers);
    EXPECT_EQ(g_nClientSdkHandle, -1);
}

TEST_F(loginPlatform, EnteringAfterAFailureWithoutUsersSetsUpTheFirstAdministrator)
{
    // No local users are set up here, so entering the program after the failure leads to the
    // dialog for the first administrator.
    testsupport::PromptRecorder prompts(true);
    LoadOnDialog dialog;
    dialog.PasswordEdit()->setText("wrong");
    testsupport::ModalScript script;
    // The step is queued before OK is pressed, because the administrator dialog is modal and has
    // to be filled in while it is open.
    script.Then<CFirstAdminDialog>([](CFirstAdminDialog* admin) {
        admin->NameEdit()->setText("chief");
        admin->PasswordEdit()->setText("first-pw");
        admin->AgainEdit()->setText("first-pw");
        admin->OkButton()->click();
    });
    PressOk(dialog);
    // The dialog can stop being busy before the administrator step has run, so its completion is
    // awaited separately.
    EXPECT_TRUE(QTest::qWaitFor([&script] { return script.Done() == 1; }, 10000));
    ASSERT_FALSE(dialog.IsPlatformMode());
    EXPECT_EQ(dialog.UserCombo()->currentText(), QStringLiteral("chief"));
    dialog.PasswordEdit()->setText("first-pw");
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(loginPlatform, NoProcessorIsToldAndTheProgramStarts)
{
    // Only the card list call is refused; the login itself still succeeds, which is why the handle
    // is valid at the end.
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("client_get_cardlist"), 0));
    testsupport::PromptRecorder prompts;
    LoadOnDialog dialog;
    PressOk(dialog);
    EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("当前没有活动的处理器")});
    // A notice, not a question: the operator has no choice to make and the window is accepted.
    EXPECT_EQ(prompts.Kinds(), QList<PromptKind>{PromptKind::Notice});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_GE(g_nClientSdkHandle, 0);
}

TEST_F(loginPlatform, OverLongFieldsAreRefusedBeforeAnythingIsStored)
{
    // Each length is the first one too long: 32 against a limit of 31, 128 against 127. The member
    // pointer lets one loop fill a different field each time.
    struct Case {
        QLineEdit* (LoadOnDialog::*field)() const;
        int length;
        const char* message;
    } const cases[] = {
        {&LoadOnDialog::IpEdit, 32, "服务器IP过长，最多 31 个字符"},
        {&LoadOnDialog::PortEdit, 32, "服务器端口过长，最多 31 个字符"},
        {&LoadOnDialog::PasswordEdit, 128, "口令过长，最多 127 个字符"},
    };
    for (const Case& c : cases) {
        testsupport::PromptRecorder prompts;
        LoadOnDialog dialog;
        (dialog.*c.field)()->setText(QString(c.length, QLatin1Char('1')));
        dialog.OkButton()->click();
        EXPECT_FALSE(dialog.IsBusy());
        EXPECT_EQ(prompts.Texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(TopPlantValue("IP"), QStringLiteral("<none>"));
        EXPECT_EQ(m_sim.CallCount(QStringLiteral("client_login")), 0);
    }
    // The user name sits in a combo box, not a QLineEdit, so it does not fit the table and is
    // tried on its own.
    testsupport::PromptRecorder prompts;
    LoadOnDialog dialog;
    dialog.UserCombo()->setEditText(QString(128, QLatin1Char('u')));
    dialog.OkButton()->click();
    EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("用户名过长，最多 127 个字符")});
}

// The platform file that does not take the typed login: told while the login window is open,
// with the file's path; the login goes on with what was typed, and the file keeps the login saved
// before, which the next start shows.
TEST_F(loginPlatform, AFileThatDoesNotTakeTheTypedLoginIsToldAndTheLoginGoesOn)
{
    // These values differ from what is typed below, so even a partial write would show in the
    // final comparison.
    const QByteArray before = "[TOPPLANT]\r\nIP=10.1.1.1\r\nPort=20\r\nUserName=before\r\n";
    ASSERT_TRUE(platform::WriteFileAtomic(platform::NativePath(TopPlantIniPath()), before));
    // Fails only writes whose target is TopPlant.ini, and removes the temporary file itself before
    // reporting failure. Other files are still written normally.
    platform::SetAtomicWriteHookForTests([](const QString& temporary, const QString& target) {
        if (QFileInfo(target).fileName().compare(QLatin1String("TopPlant.ini"), Qt::CaseInsensitive) != 0)
            return true;
        QFile::remove(temporary);
        return false;
    });
    // Clears the hook even when a failed ASSERT leaves the test early; otherwise it would stay set
    // for later tests.
    struct HookOff {
        ~HookOff() { platform::SetAtomicWriteHookForTests({}); }
    } hookOff;
    testsupport::PromptRecorder prompts;
    LoadOnDialog dialog;
    dialog.IpEdit()->setText(m_sim.Host());
    dialog.PortEdit()->setText(QString::number(m_sim.Port()));
    dialog.UserCombo()->setEditText(QStringLiteral("op"));
    dialog.PasswordEdit()->setText(QStringLiteral("secret"));
    dialog.OkButton()->click();
    // The prompts are copied before the wait for the answer, which proves that the operator is
    // told during the click and not after the login has finished.
    const QStringList told = prompts.Texts();
    ASSERT_EQ(told.size(), 1) << told.join('|').toStdString();
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("平台登录信息无法写入"))) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("TopPlant.ini"))) << told[0].toStdString();
    EXPECT_FALSE(told[0].contains(QStringLiteral("secret")));
    EXPECT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.IsBusy(); }, 20000));
    platform::SetAtomicWriteHookForTests({});
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << "the login goes on with what was typed";
    EXPECT_GE(g_nClientSdkHandle, 0);
    QFile file(platform::NativePath(TopPlantIniPath()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before) << "the file keeps the login saved before";
    EXPECT_FALSE(LogText().contains(QStringLiteral("secret")));
}
