// An empty user list: the first administrator is asked for (after the operator hears of a
// damaged store), stored hashed, and is the one who logs in; no built-in account appears.
#include "LoginFixture.h"

#include "app/DialogResult.h"
#include "app/FirstAdminDialog.h"
#include "app/LoadOnDialog.h"
#include "app/LoginController.h"
#include "platform/Paths.h"
#include "support/ModalScript.h"
#include "support/PromptRecorder.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using testsupport::ModalScript;

namespace {

// Sets the fields without pressing OK, so a caller decides when the entries are checked.
void Fill(CFirstAdminDialog* dialog, const QString& name, const QString& password, const QString& again)
{
    dialog->NameEdit()->setText(name);
    dialog->PasswordEdit()->setText(password);
    dialog->AgainEdit()->setText(again);
}

// Reads the users back from the store, not from theApp, as "name/type": "Chief/0" is Chief with
// type 0, an administrator.
QStringList StoredUsers()
{
    // Otherwise Load could return what this process still holds in memory, and a user never
    // written to disk would seem stored.
    platform::DropRegistryCache();
    std::vector<tagUserInfo> users;
    CUserStore::Load(users);
    QStringList names;
    for (const tagUserInfo& user : users)
        names << FixedText(user.szName) + QLatin1Char('/') + QString::number(user.nType);
    return names;
}

}  // namespace

using loginFirstAdmin = logintest::LoginTest;

TEST_F(loginFirstAdmin, EmptyStoreAsksForTheAdministratorWhoThenLogsIn)
{
    // Nothing is stored in the scratch registry, so the list stays empty. That is the condition
    // under which LoginAtStartup asks for an administrator first.
    theApp.LoadUsers();
    ASSERT_TRUE(theApp.m_arrUsers.empty());
    testsupport::PromptRecorder prompts;
    // LoginAtStartup does not return while its dialogs are open, so the steps that operate them
    // must be queued before it is called.
    ModalScript script;
    script
        .Then<CFirstAdminDialog>([](CFirstAdminDialog* d) {
            Fill(d, QStringLiteral("Chief"), QStringLiteral("Ab1!口令"), QStringLiteral("Ab1!口令"));
            d->OkButton()->click();
        })
        .Then<LoadOnDialog>([](LoadOnDialog* d) {
            EXPECT_EQ(d->UserCombo()->currentText(), QStringLiteral("Chief"));
            // The name as stored, letter case included, is the one that logs in.
            d->UserCombo()->setEditText(QStringLiteral("chief"));
            d->PasswordEdit()->setText(QStringLiteral("Ab1!口令"));
            d->OnBnClickedOk();
            // The refused login leaves the window open, and the third step works in that window
            // again.
            EXPECT_NE(d->result(), QDialog::Accepted);
        })
        .Then<LoadOnDialog>([](LoadOnDialog* d) {
            // After the wait that follows the failure.
            d->SetClock([] { return std::chrono::steady_clock::now() + std::chrono::minutes(1); });
            d->UserCombo()->setEditText(QStringLiteral("Chief"));
            d->PasswordEdit()->setText(QStringLiteral("Ab1!口令"));
            d->OnBnClickedOk();
        });
    EXPECT_EQ(LoginAtStartup(), IDOK);
    // Counts the steps that ran. Checks inside a step that was never reached would otherwise be
    // missed without a failure.
    EXPECT_EQ(script.Done(), 3);
    EXPECT_TRUE(prompts.Texts().isEmpty()) << "a new installation has nothing to report";
    EXPECT_EQ(FixedText(theApp.g_szLoginUserName), QStringLiteral("Chief"));
    EXPECT_EQ(theApp.g_nLoginUserType, kUserTypeAdmin);

    // Stored for the next start, hashed.
    EXPECT_EQ(StoredUsers(), QStringList{QStringLiteral("Chief/0")});
    platform::RegKey key;
    QByteArray stored;
    // Opens the user's own key and reads the raw value, going round CUserStore, to see what is
    // really kept for the password.
    ASSERT_EQ(key.Open(kUserListKey + QStringLiteral("Chief")), platform::kRegOk);
    ASSERT_EQ(key.QueryBinary(QStringLiteral("password"), &stored), platform::kRegOk);
    // This prefix opens the encoded form of an Argon2id hash. The search below uses the plain
    // ASCII part of the password, whose bytes are the same in whichever encoding it might have
    // been stored.
    EXPECT_TRUE(stored.startsWith("$argon2id$"));
    EXPECT_FALSE(stored.contains("Ab1!"));
    EXPECT_TRUE(LogText().contains(QStringLiteral("Chief")));
}

TEST_F(loginFirstAdmin, DamagedStoreIsToldBeforeTheStepAndCancelEndsTheLogin)
{
    ASSERT_TRUE(m_folder.Write("Tessaly/registry.reg", QByteArray("this is not a registry export\n")));
    // Makes sure the damaged file is the one the registry reads; with another path the test would
    // run on an empty store and prove nothing about damage.
    ASSERT_EQ(platform::RegistryFilePath(), QDir::cleanPath(m_folder.File("Tessaly/registry.reg")));
    theApp.LoadUsers();
    ASSERT_TRUE(theApp.m_arrUsers.empty());

    testsupport::PromptRecorder prompts;
    QStringList toldBefore;
    ModalScript script;
    script.Then<CFirstAdminDialog>([&](CFirstAdminDialog* d) {
        // Copies the messages given up to the moment the dialog is open. Looking after
        // LoginAtStartup returned could not show which came first.
        toldBefore = prompts.Texts();
        d->reject();
    });
    EXPECT_EQ(LoginAtStartup(), IDCANCEL);
    EXPECT_EQ(script.Done(), 1);
    // Has to stop the test when it fails, because the next lines use the first element.
    ASSERT_EQ(toldBefore.size(), 1);
    EXPECT_TRUE(toldBefore[0].contains(QStringLiteral("已损坏"))) << toldBefore[0].toStdString();
    EXPECT_TRUE(toldBefore[0].contains(QStringLiteral("registry.reg.damaged-")));
    EXPECT_TRUE(theApp.m_arrUsers.empty());
    // Cancelling stores nobody, so the next start finds the list empty again and has to ask once
    // more.
    EXPECT_EQ(StoredUsers(), QStringList());
    EXPECT_EQ(FixedText(theApp.g_szLoginUserName), QString());
}

// Each row breaks one rule and expects that rule's message alone. The lengths are one over the
// limits, 64 for 63 and 128 for 127, and the last pair of passwords differs just in the case of
// its final letter.
TEST_F(loginFirstAdmin, UnusableEntriesAreRefusedWithAMessage)
{
    struct Case {
        QString name;
        QString password;
        QString again;
        const char* message;
    } const cases[] = {
        {QString(), "pw", "pw", "请输入用户名"},
        {QString(64, QLatin1Char('n')), "pw", "pw", "用户名过长，最多 63 个字符"},
        {"ops\\night", "pw", "pw", "用户名不能含有 \\ 或换行"},
        {"ops\nnight", "pw", "pw", "用户名不能含有 \\ 或换行"},
        {"Chief", QString(), QString(), "请输入口令"},
        {"Chief", QString(128, QLatin1Char('p')), QString(128, QLatin1Char('p')), "口令过长，最多 127 个字符"},
        {"Chief", "first-pw", "first-pW", "两次输入的口令不一致"},
    };
    for (const Case& c : cases) {
        // Created anew for each row, so that Texts() holds the message of this row and none from
        // earlier ones.
        testsupport::PromptRecorder prompts;
        CFirstAdminDialog dialog;
        Fill(&dialog, c.name, c.password, c.again);
        dialog.OkButton()->click();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << c.message;
        EXPECT_EQ(prompts.Texts(), QStringList{QString::fromUtf8(c.message)});
        // A refusal empties both password fields, so the operator has to type the password twice
        // again.
        EXPECT_EQ(dialog.PasswordEdit()->text(), QString());
        EXPECT_EQ(dialog.AgainEdit()->text(), QString());
        EXPECT_TRUE(theApp.m_arrUsers.empty());
    }
    EXPECT_EQ(StoredUsers(), QStringList());
}

TEST_F(loginFirstAdmin, OnlyAnEmptyListGetsAnAdministratorThisWay)
{
    // This user is put into the list in memory and not stored. The empty store below therefore
    // proves that the refused call wrote nothing.
    theApp.m_arrUsers = {logintest::User(0, "op", "pw", kUserTypeUsers, -1)};
    EXPECT_FALSE(CLoginController::CreateFirstAdmin("mallory", "pw", "pw"));
    EXPECT_EQ(theApp.m_arrUsers.size(), 1u);
    EXPECT_EQ(StoredUsers(), QStringList());

    // With users, start-up goes straight to the login window.
    ModalScript script;
    // The script expects the login window as the first dialog. Had the step for the administrator
    // come up, the one step would not have been done by it.
    script.Then<LoadOnDialog>([](LoadOnDialog* d) { d->CancelButton()->click(); });
    EXPECT_EQ(LoginAtStartup(), IDCANCEL);
    EXPECT_EQ(script.Done(), 1);
}

TEST_F(loginFirstAdmin, StoreThatCannotBeWrittenKeepsTheStepOpen)
{
    // A file where the registry's folder belongs: nothing can be written below it.
    ASSERT_TRUE(m_folder.Write("Tessaly", QByteArray("in the way")));
    // With a file named Tessaly in place of the folder there is no registry to read either, so the
    // list is empty.
    theApp.LoadUsers();
    ASSERT_TRUE(theApp.m_arrUsers.empty());
    testsupport::PromptRecorder prompts;
    CFirstAdminDialog dialog;
    Fill(&dialog, "Chief", "pw", "pw");
    dialog.OkButton()->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // Exactly one message, and a failure stops here, since the next line reads the first element.
    ASSERT_EQ(prompts.Texts().size(), 1);
    EXPECT_TRUE(prompts.Texts()[0].startsWith(QStringLiteral("无法保存用户列表"))) << prompts.Texts()[0].toStdString();
    EXPECT_TRUE(theApp.m_arrUsers.empty()) << "the list holds only what was stored";
    EXPECT_EQ(dialog.NameEdit()->text(), QStringLiteral("Chief")) << "the operator may try again";
}
