// User management over a scratch registry: names refused case-blind against saved and pending
// users, record numbers, the protected "ADMIN", what an operator who is no administrator may
// touch, the list's texts by type and language, and passwords that are never shown; the advanced
// password dialog.
#include "LanguageFixture.h"
#include "LoginFixture.h"

#include "app/AdvPassword.h"
#include "app/Language.h"
#include "app/PasswordHash.h"
#include "app/UserManagement.h"
#include "platform/Files.h"
#include "platform/Profile.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

using logintest::User;

namespace {

// Names of the keys under the user list, in the order the registry gives them. A list that cannot
// be opened reads as empty, the same as one without users.
QStringList UserKeys()
{
    platform::RegKey list;
    QStringList names;
    if (list.Open(kUserListKey) != platform::kRegOk)
        return names;
    QString name;
    for (int i = 0; list.EnumKey(i, &name) == platform::kRegOk; ++i)
        names << name;
    return names;
}

// Finds a row by the text of its first column, or gives null. The match heeds case, so "admin"
// does not find a row named "ADMIN".
QTreeWidgetItem* Row(CUserManagement& dialog, const QString& name)
{
    const auto found = dialog.UserList()->findItems(name, Qt::MatchExactly, 0);
    return found.isEmpty() ? nullptr : found.first();
}

// A click on the row, as the operator makes it.
void ClickRow(CUserManagement& dialog, const QString& name)
{
    QTreeWidgetItem* item = Row(dialog, name);
    // A failure here leaves only this helper; the calling test goes on without the click.
    ASSERT_NE(item, nullptr) << name.toStdString();
    QTreeWidget* list = dialog.UserList();
    // The row's rectangle is known only once the list is laid out, so a dialog not yet on screen
    // is shown and its events are handled first.
    if (!dialog.isVisible()) {
        dialog.show();
        QCoreApplication::processEvents();
    }
    // visualItemRect is in the viewport's coordinates, so the click goes to the viewport and not
    // to the tree widget itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Sets the texts directly and not by key presses, so it also fills disabled fields; the operator
// test relies on that.
void Type(CUserManagement& dialog, const QString& name, const QString& password, const QString& repeat)
{
    dialog.NameEdit()->setText(name);
    dialog.PasswordEdit()->setText(password);
    dialog.RepeatEdit()->setText(repeat);
}

QStringList ComboTexts(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

class UserManagementTest : public logintest::LoginTest {
protected:
    // The member initializers below have saved the old processor type and wall count by the time
    // this body runs, so the destructor can put both back.
    UserManagementTest() { g_nProcessorType = 4; }
    ~UserManagementTest() override
    {
        g_nProcessorType = m_processorType;
        g_nWallCount = m_wallCount;
    }

    // Stores the users in the registry and loads them as start-up does, so that their record
    // numbers are the registry's, then logs in as the one named.
    void SaveAndLoad(std::vector<tagUserInfo> users, const QString& login)
    {
        std::vector<tagUserInfo> deleted;
        ASSERT_TRUE(CUserStore::Save(users, deleted));
        // Without this LoadUsers could be answered from the cache instead of from what Save wrote.
        platform::DropRegistryCache();
        theApp.m_arrUsers.clear();
        theApp.LoadUsers();
        for (const tagUserInfo& user : theApp.m_arrUsers)
            if (FixedText(user.szName) == login)
                theApp.SetLoginUser(user);
    }

    int m_processorType = g_nProcessorType;
    int m_wallCount = g_nWallCount;
    languagetest::ScopedLanguageState m_language;
};

using usermgmt = UserManagementTest;

TEST_F(usermgmt, NamesAreRefusedWhateverTheirCaseAndNothingIsWrittenBeforeApply)
{
    SaveAndLoad({User(0, "Admin", "pw")}, "Admin");
    CUserManagement dialog;
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("用户管理-Admin"));

    struct Case {
        const char* name;
        const char* password;
        const char* repeat;
        const char* caption;
        int added;  // pending users afterwards
    };
    // The rows run in order on one dialog and build on each other. "admin" is refused because of
    // the saved "Admin"; the third row adds "bob", and the next two are refused because of that
    // pending user. The count is a running total, so it stays 1 through the refusals that follow.
    const Case cases[] = {
        {"admin", "x", "x", "相同的用户名存在", 0},
        {"bob", "x", "y", "2次密码不相同", 0},
        {"bob", "x", "x", "用户名增加成功", 1},
        {"bob", "x", "x", "相同的用户名存在", 1},
        {"Bob", "x", "x", "相同的用户名存在", 1},  // one registry key for both
        {"", "x", "x", "用户名称不能为空，也不能含有\\", 1},
        {"a\\b", "x", "x", "用户名称不能为空，也不能含有\\", 1},
    };
    for (const Case& c : cases) {
        Type(dialog, QString::fromUtf8(c.name), c.password, c.repeat);
        dialog.AddButton()->click();
        // The dialog reports each outcome in its window title, so the title is what tells one
        // refusal from another.
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.caption)) << c.name;
        EXPECT_EQ(theApp.m_arrAddedUsers.size(), static_cast<size_t>(c.added)) << c.name;
    }
    EXPECT_NE(Row(dialog, "bob"), nullptr);
    EXPECT_EQ(UserKeys(), QStringList{"Admin"}) << "nothing reaches the registry before apply";

    // Apply writes the pending users and empties the pending list, while the registry held only
    // "Admin" until here.
    dialog.ApplyButton()->click();
    EXPECT_EQ(UserKeys(), (QStringList{"Admin", "bob"}));
    EXPECT_TRUE(theApp.m_arrAddedUsers.empty());
}

TEST_F(usermgmt, RecordNumbersAndTheProtectedAdmin)
{
    // The first user of an empty list is number 1.
    CUserManagement empty;
    Type(empty, "first", "pw", "pw");
    empty.AddButton()->click();
    ASSERT_EQ(theApp.m_arrAddedUsers.size(), 1u);
    EXPECT_EQ(theApp.m_arrAddedUsers[0].nIndex, 1);

    // Only the name "ADMIN" exactly is kept; registry keys ignore case, so each name has a list of its own.
    for (const char* name : {"ADMIN", "admin"}) {
        // SaveAndLoad replaces the saved users but not the pending ones, so "first" from above
        // would otherwise be written along with this pass's users.
        theApp.m_arrAddedUsers.clear();
        SaveAndLoad({User(0, name, "pw"), User(0, "zed", "pw")}, "zed");
        CUserManagement dialog;
        ClickRow(dialog, name);
        dialog.DeleteButton()->click();
        // This comparison heeds case, so it is true for "ADMIN" alone. For "admin" the row goes at
        // once and one deleted user is pending, but its key leaves the registry only at OK.
        const bool kept = QLatin1String(name) == QLatin1String("ADMIN");
        EXPECT_EQ(Row(dialog, name) != nullptr, kept) << name;
        EXPECT_EQ(theApp.m_arrDeletedUsers.size(), kept ? 0u : 1u) << name;
        if (kept)
            EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("不能删除，ADMIN 用户"));
        dialog.OkButton()->click();
        EXPECT_EQ(UserKeys().contains(name, Qt::CaseSensitive), kept) << name;
        // The cache and the file both have to go: a key "ADMIN" left from the first pass would be
        // the same key as the "admin" saved in the second.
        platform::DropRegistryCache();
        QFile::remove(platform::RegistryFilePath());
    }
}

TEST_F(usermgmt, AnOperatorChangesOnlyHisOwnPassword)
{
    SaveAndLoad({User(0, "Admin", "pw"), User(0, "op", "old", kUserTypeUsers, -1)}, "op");
    CUserManagement dialog;
    dialog.show();
    // On opening even the password field is off; it takes a click on his own row to turn it on.
    for (QWidget* w : std::initializer_list<QWidget*>{dialog.AddButton(), dialog.DeleteButton(), dialog.ModifyButton(),
                                                      dialog.NameEdit(), dialog.PasswordEdit(), dialog.TypeCombo()})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    // Another user's row turns off OK as well, so nothing can be confirmed from there.
    ClickRow(dialog, "Admin");
    for (QWidget* w : std::initializer_list<QWidget*>{dialog.PasswordEdit(), dialog.RepeatEdit(),
                                                      dialog.ModifyButton(), dialog.OkButton()})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    // Clicking his own row after Admin's shows that the fields switched off for another user come
    // back on.
    ClickRow(dialog, "op");
    for (QWidget* w : std::initializer_list<QWidget*>{dialog.PasswordEdit(), dialog.RepeatEdit(),
                                                      dialog.ModifyButton(), dialog.OkButton()})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(dialog.NameEdit()->isEnabled());
    EXPECT_EQ(dialog.NameEdit()->text(), "op");

    // Even a name put into the disabled field changes no one else.
    Type(dialog, "Admin", "new", "new");
    // The row clicked last is still "op" while the name field says "Admin". Admin, the first of
    // the loaded users, must keep the old password.
    dialog.ModifyButton()->click();
    EXPECT_TRUE(VerifyPasswordHash(theApp.m_arrUsers[0].szPassword, "pw"));

    Type(dialog, "op", "new", "new");
    dialog.ModifyButton()->click();
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("更改成功"));
    const tagUserInfo& op = theApp.m_arrUsers[1];
    EXPECT_TRUE(VerifyPasswordHash(op.szPassword, "new"));
    // Type and wall are checked along with the password, because a change made from this dialog
    // could also overwrite them from the disabled combo boxes.
    EXPECT_EQ(op.nType, kUserTypeUsers) << "his own type stays";
    EXPECT_EQ(op.nScrCtrl, -1);
}

TEST_F(usermgmt, PasswordsAreNeverShownAndEmptyFieldsKeepTheStoredOne)
{
    SaveAndLoad({User(0, "Admin", "admin-pw"), User(0, "op", "op-pw", kUserTypeUsers, -1)}, "Admin");
    CUserManagement dialog;
    dialog.show();
    // Masked echo alone would still give away how long a password is, so the fields must hold no
    // text at all.
    const auto expectHidden = [&dialog](const char* when) {
        for (QLineEdit* edit : {dialog.PasswordEdit(), dialog.RepeatEdit()}) {
            EXPECT_EQ(edit->echoMode(), QLineEdit::Password) << when;
            EXPECT_TRUE(edit->text().isEmpty()) << when;
        }
    };
    expectHidden("opened");
    EXPECT_EQ(dialog.NameEdit()->text(), "Admin");
    ClickRow(dialog, "op");
    expectHidden("row clicked");
    EXPECT_EQ(dialog.NameEdit()->text(), "op");

    // Two empty fields agree with each other, so without a rule of their own they would pass as a
    // new, empty password. They mean that the stored one stays.
    dialog.ModifyButton()->click();  // both fields empty
    EXPECT_TRUE(VerifyPasswordHash(theApp.m_arrUsers[1].szPassword, "op-pw"));

    Type(dialog, "op", "fresh", "fresh");
    dialog.ModifyButton()->click();
    EXPECT_TRUE(VerifyPasswordHash(theApp.m_arrUsers[1].szPassword, "fresh"));
    expectHidden("changed");

    // A new user's typed password does not linger in the fields of the user shown afterwards.
    Type(dialog, "new", "secret", "secret");
    dialog.AddButton()->click();
    expectHidden("added");
    // The password is a hash already while the user is pending, before anything is applied. at()
    // throws if the add failed and the list is empty, where an index would read past its end.
    EXPECT_TRUE(IsPasswordHash(theApp.m_arrAddedUsers.at(0).szPassword));
}

TEST_F(usermgmt, TypeAndWallListsFollowTheProcessorType)
{
    g_nWallCount = 4;
    struct Case {
        int processorType;
        QStringList types;
        int walls;
        int scrCtrl;  // of a user added as typed
    };
    // Processor type 1 offers no walls, so a user added there gets -1. With four walls the first
    // entry, index 0, is stored as wall 1: the numbers count from 1, which is also why index 3
    // reads "4#".
    const Case cases[] = {
        {1, {"Admin", "Users"}, 0, -1},
        {4, {"Admin", "Advanced Users", "Users"}, 4, 1},
        {2, {"Admin", "Advanced Users", "Users"}, 4, 1},
    };
    for (const Case& c : cases) {
        g_nProcessorType = c.processorType;
        // Otherwise the second pass would be refused as a second "user", and the entry left from
        // the first pass would show -1 where 1 is expected.
        theApp.m_arrAddedUsers.clear();
        // Built anew in each pass, after the processor type is set, so that its type and wall
        // lists are filled for that type.
        CUserManagement dialog;
        EXPECT_EQ(ComboTexts(dialog.TypeCombo()), c.types) << c.processorType;
        EXPECT_EQ(dialog.WallCombo()->count(), c.walls) << c.processorType;
        if (c.walls)
            EXPECT_EQ(dialog.WallCombo()->itemText(3), QString::fromUtf8("屏幕墙 4#"));
        if (c.walls)
            dialog.WallCombo()->setCurrentIndex(0);
        Type(dialog, "user", "pw", "pw");
        dialog.AddButton()->click();
        ASSERT_EQ(theApp.m_arrAddedUsers.size(), 1u);
        EXPECT_EQ(theApp.m_arrAddedUsers[0].nScrCtrl, c.scrCtrl) << c.processorType;
    }
}

TEST_F(usermgmt, ListTextsByTypeAndLanguage)
{
    SaveAndLoad({User(0, "Admin", "pw"), User(0, "adv", "pw", kUserTypeAdvanced, 3),
                 User(0, "sys", "pw", kUserTypeSystem, 0), User(0, "op", "pw", kUserTypeUsers, -1)},
                "Admin");
    struct Case {
        const char* languageFile;
        QStringList system;  // the type-3 row
    };
    // Only Chinese.ini gives texts for the system user; under the other two the row is still
    // listed, with its type and wall columns empty.
    const Case cases[] = {
        {"Chinese.ini", {"sys", "System Users", "ALL"}},
        {"ChineseT.ini", {"sys", "", ""}},
        {"English.ini", {"sys", "", ""}},
    };
    const auto texts = [](QTreeWidgetItem* item) {
        // A missing row gives an empty list, so the comparison fails instead of a null item being
        // read.
        return item ? QStringList{item->text(0), item->text(1), item->text(2)} : QStringList();
    };
    for (const Case& c : cases) {
        g_strLanguageFile = theApp.g_strAppDir + "Languages/" + c.languageFile;
        CUserManagement dialog;
        EXPECT_EQ(texts(Row(dialog, "sys")), c.system) << c.languageFile;
        EXPECT_EQ(texts(Row(dialog, "Admin")), (QStringList{"Admin", "Admin", "ALL"}));
        // These rows read the same under each language file: an administrator has "ALL", wall 3
        // shows as its number and -1 as "--".
        EXPECT_EQ(texts(Row(dialog, "adv")), (QStringList{"adv", "Adv Users", "3"}));
        EXPECT_EQ(texts(Row(dialog, "op")), (QStringList{"op", "Users", "--"}));
    }
}

TEST_F(usermgmt, AFailedApplyKeepsTheDialogOpenAndSaysSo)
{
    SaveAndLoad({User(0, "Admin", "pw")}, "Admin");
    CUserManagement dialog;
    dialog.show();
    Type(dialog, "bob", "x", "x");
    dialog.AddButton()->click();
    // The hook makes the registry's write fail for this one click. It is cleared right after,
    // since the second OK below has to succeed and the hook would otherwise stay set for later
    // tests.
    platform::SetAtomicWriteHookForTests([](const QString&, const QString&) { return false; });
    dialog.OkButton()->click();
    platform::SetAtomicWriteHookForTests({});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("用户列表无法保存"));
    EXPECT_EQ(UserKeys(), QStringList{"Admin"});
    // Nothing is typed again: "bob" stayed pending through the failed save, so a second OK is
    // enough to write him and close the dialog.
    dialog.OkButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(UserKeys(), (QStringList{"Admin", "bob"}));
}

// ---- The advanced password -----------------------------------------------------------------

class advpassword : public logintest::LoginTest {
protected:
    // The mode belongs to theApp and outlives the test, so the value taken when the fixture was
    // built is put back.
    ~advpassword() override { theApp.m_nConfigMode = m_configMode; }

    // Stores the keyword as plain text. Writing the file is not enough: theApp checks against what
    // it has loaded, so the texts are loaded again.
    void UseKeyword(const QString& keyword)
    {
        ASSERT_TRUE(m_folder.Write("Languages/Interface.ini", ("[ADVPASSWORD]\r\nKEYWORD=" + keyword + "\r\n").toUtf8()));
        theApp.LoadInterfaceTexts();
    }
    // Reads the file itself and not theApp, so it shows what was really stored.
    QString StoredKeyword() const
    {
        return platform::GetPrivateProfileString("ADVPASSWORD", "KEYWORD", QString(),
                                                 theApp.g_strAppDir + "Languages/Interface.ini");
    }

    int m_configMode = theApp.m_nConfigMode;
};

TEST_F(advpassword, TheRightPasswordEntersTheConfigurationModeAWrongOneChangesNothing)
{
    UseKeyword("Secret7");
    // Mode 1 is outside the configuration mode and 2 is in it; the dialog hides its exit button in
    // the first and its password entry in the second.
    theApp.m_nConfigMode = 1;
    CAdvPassword dialog;
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("密码设置"));
    EXPECT_EQ(dialog.PasswordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(dialog.ExitButton()->isHidden());
    QSignalSpy finished(&dialog, &QDialog::finished);

    // Differs from the keyword only in case. The refusal leaves the dialog open for another try,
    // so finished has not been emitted.
    dialog.PasswordEdit()->setText("secret7");
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("密码不正确"));
    EXPECT_EQ(theApp.m_nConfigMode, 1);
    EXPECT_EQ(finished.count(), 0);

    // A keyword kept as typed becomes a hash at its first right entry.
    dialog.PasswordEdit()->setText("Secret7");
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("密码正确,进入配置预案"));
    // wait() sees only signals emitted while it runs, so this also requires the dialog to close
    // after the click has returned, with the success title already set.
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(finished.at(0).at(0).toInt(), QDialog::Accepted);
    EXPECT_EQ(theApp.m_nConfigMode, 2);
    const QString stored = StoredKeyword();
    EXPECT_TRUE(IsPasswordHash(stored.toLatin1().constData())) << stored.toStdString();
    EXPECT_FALSE(stored.contains("Secret7"));

    // The hash is what the next entry is checked against.
    theApp.LoadInterfaceTexts();
    EXPECT_TRUE(theApp.CheckAdvPassword("Secret7"));
    // The beginning of the right password is not enough.
    EXPECT_FALSE(theApp.CheckAdvPassword("Secret"));
}

TEST_F(advpassword, CancelChangesNothingAndExitLeavesTheMode)
{
    UseKeyword("Secret7");
    for (int mode : {1, 2}) {
        theApp.m_nConfigMode = mode;
        CAdvPassword dialog;
        // The right password is typed before the cancel, so an unchanged mode is owed to the
        // cancel and not to a wrong entry.
        dialog.PasswordEdit()->setText("Secret7");
        dialog.CancelButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(theApp.m_nConfigMode, mode);
    }
    // Still plain text: the keyword becomes a hash only when a right entry is confirmed.
    EXPECT_EQ(StoredKeyword(), "Secret7");

    theApp.m_nConfigMode = 2;
    CAdvPassword dialog;
    EXPECT_TRUE(dialog.OkButton()->isHidden());
    EXPECT_TRUE(dialog.PasswordEdit()->isHidden());
    EXPECT_TRUE(dialog.PromptLabel()->isHidden());
    // Leaving asks for no password; the dialog ends as accepted and the mode goes from 2 to 1.
    dialog.ExitButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(theApp.m_nConfigMode, 1);
}

}  // namespace
