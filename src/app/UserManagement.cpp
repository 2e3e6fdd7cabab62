/*
 * Runs the user-management dialog: it shows the saved and pending users as rows, copies a clicked
 * row into the input fields, and turns the buttons into CUserListEditor calls. Each row carries
 * its record number, which is how a click or a deletion finds the user again. After a successful
 * edit the list is rebuilt from the application's vectors, and outcomes are mostly told in the
 * window title. Edits stay in memory until ApplyChanges stores them, through the apply button or
 * OK. The login user's type decides which fields and buttons can be used.
 */
#include "app/UserManagement.h"

#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/Prompt.h"
#include "app/StoreValueRefusal.h"
#include "app/TessalyApp.h"
#include "app/WholeCharacterFields.h"

#include "ui_UserManagement.h"

#include <QHeaderView>
#include <QTreeWidgetItem>

namespace {

constexpr int kColumnWidth = 100;

// The second and third cells of a user's row.
struct RowTexts {
    QString type;
    QString screens;
};

RowTexts SavedUserTexts(const tagUserInfo& user)
{
    switch (user.nType) {
    case kUserTypeAdmin:
        return {QStringLiteral("Admin"), QStringLiteral("ALL")};
    case kUserTypeUsers:
        return {QStringLiteral("Users"), QStringLiteral("--")};
    case kUserTypeAdvanced:
        return {QStringLiteral("Adv Users"), QString::number(user.nScrCtrl)};
    case kUserTypeSystem:
        // At any other language index, both cells of such a user stay blank.
        if (GetLanguageIndex() == 0)
            return {QStringLiteral("System Users"), QStringLiteral("ALL")};
        return {};
    case kUserTypeDebugger:
        return {QStringLiteral("Debugger"), QString()};
    default:
        return {};
    }
}

// Pending users get their own wording for two types ("Advanced Users" where a saved row says "Adv
// Users") and share the saved wording for the rest.
RowTexts AddedUserTexts(const tagUserInfo& user)
{
    switch (user.nType) {
    case kUserTypeAdvanced:
        return {QStringLiteral("Advanced Users"), QString::number(user.nScrCtrl)};
    case kUserTypeSystem:
        return {QStringLiteral("System Users"), QStringLiteral("All")};
    default:
        return SavedUserTexts(user);
    }
}

}  // namespace

CUserManagement::CUserManagement(const RightsWalls& walls, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CUserManagement>()), m_walls(walls)
{
    ui->setupUi(this);
    WholeCharacterFields::Apply(this);
    connect(ui->list1220, &QTreeWidget::itemClicked, this, [this] { OnClickUserList(); });
    connect(ui->button1290, &QPushButton::clicked, this, &CUserManagement::OnBnClickedAdd);
    connect(ui->button4, &QPushButton::clicked, this, &CUserManagement::OnBnClickedModify);
    connect(ui->button5, &QPushButton::clicked, this, &CUserManagement::OnBnClickedDelete);
    // activated fires only when the operator picks an entry, so SelectType can set the combo from
    // code without running OnSelchangeUserType.
    connect(ui->combo1178, &QComboBox::activated, this, [this] { OnSelchangeUserType(); });
    connect(ui->button1291, &QPushButton::clicked, this, &CUserManagement::OnBnClickedScreenRights);
    connect(ui->button1733, &QPushButton::clicked, this, [this] { ApplyChanges(); });
    connect(ui->okButton, &QPushButton::clicked, this, &CUserManagement::accept);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CUserManagement::reject);
    // Comes after setupUi, since it fills the widgets created there.
    OnInitDialog();
}

// Defined here, where the generated Ui class is complete, because unique_ptr needs the full type
// to delete it.
CUserManagement::~CUserManagement() = default;

QTreeWidget* CUserManagement::UserList() const { return ui->list1220; }
QLineEdit* CUserManagement::NameEdit() const { return ui->edit1200; }
QLineEdit* CUserManagement::PasswordEdit() const { return ui->edit1201; }
QLineEdit* CUserManagement::RepeatEdit() const { return ui->edit1202; }
QComboBox* CUserManagement::TypeCombo() const { return ui->combo1178; }
QComboBox* CUserManagement::WallCombo() const { return ui->combo1179; }
QPushButton* CUserManagement::AddButton() const { return ui->button1290; }
QPushButton* CUserManagement::ModifyButton() const { return ui->button4; }
QPushButton* CUserManagement::DeleteButton() const { return ui->button5; }
QPushButton* CUserManagement::RightsButton() const { return ui->button1291; }
QPushButton* CUserManagement::ApplyButton() const { return ui->button1733; }
QPushButton* CUserManagement::OkButton() const { return ui->okButton; }

// Fills the combos before the user list, because FillUserList picks the login user's type and wall
// from entries that must already exist.
void CUserManagement::OnInitDialog()
{
    ui->label1575->hide();
    ui->list1220->setHeaderLabels({LoadResourceString(1065), LoadResourceString(1066), LoadResourceString(1067)});
    for (int column = 0; column < 3; ++column)
        ui->list1220->setColumnWidth(column, kColumnWidth);
    ui->list1220->setSelectionMode(QAbstractItemView::SingleSelection);

    const bool advancedWalls = g_nProcessorType == 2 || g_nProcessorType == 4;
    // Each entry carries its type number as data, so code finds a type by value and not by
    // position. System and Debugger users have no entry here.
    ui->combo1178->addItem(QStringLiteral("Admin"), kUserTypeAdmin);
    if (advancedWalls)
        ui->combo1178->addItem(QStringLiteral("Advanced Users"), kUserTypeAdvanced);
    ui->combo1178->addItem(QStringLiteral("Users"), kUserTypeUsers);
    ui->combo1178->setCurrentIndex(0);

    if (advancedWalls) {
        ui->combo1179->show();
        const QString wallText = LoadResourceString(1068);
        // Walls count from 1 and combo positions from 0: wall 3 sits at index 2 with 3 as its
        // data. That is why a stored wall is selected with nScrCtrl - 1.
        for (int wall = 1; wall <= g_nWallCount; ++wall)
            ui->combo1179->addItem(QStringLiteral("%1 %2#").arg(wallText).arg(wall), wall);
        // No wall is chosen until a user's row or the operator chooses one.
        ui->combo1179->setCurrentIndex(-1);
        const int type = theApp.g_nLoginUserType;
        // For these login types the wall combo starts hidden, though filled. It appears once an
        // advanced user's row is clicked or that type is picked.
        if (type == kUserTypeAdmin || type == kUserTypeUsers || type == kUserTypeDebugger) {
            ui->combo1179->hide();
            ui->label1575->hide();
        }
    } else {
        ui->combo1179->hide();
    }

    FillUserList(true);
    // For anyone but an administrator the inputs start disabled; clicking their own row then
    // enables the password fields and the modify button.
    EnableEditing(theApp.g_nLoginUserType == kUserTypeAdmin);
    SelectType(theApp.g_nLoginUserType);
    ui->button1291->hide();
    setWindowTitle(tr("用户管理") + QLatin1Char('-') + FixedText(theApp.g_szLoginUserName));
}

void CUserManagement::EnableEditing(bool enable)
{
    for (QWidget* w : std::initializer_list<QWidget*>{ui->button1290, ui->button5, ui->button4, ui->combo1178,
                                                      ui->edit1200, ui->edit1201, ui->edit1202, ui->combo1179})
        w->setEnabled(enable);
}

void CUserManagement::ClearPasswords()
{
    ui->edit1201->clear();
    ui->edit1202->clear();
}

// A type without an entry, such as System, leaves the combo on its previous choice.
void CUserManagement::SelectType(int type)
{
    const int index = ui->combo1178->findData(type);
    if (index >= 0)
        ui->combo1178->setCurrentIndex(index);
}

// An index outside the list clears the choice. A user with wall 0 gives index -1 and so shows no
// wall; with four walls, index 4 is refused as well.
void CUserManagement::SelectWall(int index)
{
    ui->combo1179->setCurrentIndex(index >= 0 && index < ui->combo1179->count() ? index : -1);
}

// Rebuilds the rows, saved users first, which also drops the selection. With showLoginUser the
// input fields are reset to the login user's own data; without it they keep what they hold.
void CUserManagement::FillUserList(bool showLoginUser)
{
    ui->list1220->clear();
    const auto addRow = [this](const tagUserInfo& user, const RowTexts& texts) {
        auto* item = new QTreeWidgetItem(ui->list1220, {FixedText(user.szName), texts.type, texts.screens});
        // SelectedRecord reads this number back from column 0 under the same role.
        item->setData(0, Qt::UserRole, user.nIndex);
    };
    for (const tagUserInfo& user : theApp.m_arrUsers) {
        addRow(user, SavedUserTexts(user));
        if (showLoginUser && user.nIndex == theApp.g_nLoginUserId) {
            ui->edit1200->setText(FixedText(user.szName));
            ClearPasswords();
            SelectType(user.nType);
            if (user.nType == kUserTypeAdvanced)
                SelectWall(user.nScrCtrl - 1);
        }
    }
    for (const tagUserInfo& user : theApp.m_arrAddedUsers)
        addRow(user, AddedUserTexts(user));
}

// Returns the record number stored in the selected row, not its position, or -1 when no row is
// selected.
int CUserManagement::SelectedRecord() const
{
    for (int row = 0; row < ui->list1220->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = ui->list1220->topLevelItem(row);
        if (item->isSelected())
            return item->data(0, Qt::UserRole).toInt();
    }
    return -1;
}

// Loads the clicked user into the fields. An administrator may then edit any row; other operators
// can work only with their own.
void CUserManagement::OnClickUserList()
{
    const int record = SelectedRecord();
    if (record < 0)
        return;
    const tagUserInfo* user = CUserListEditor::FindRecord(record);
    if (theApp.g_nLoginUserType != kUserTypeAdmin) {
        const bool own = record == theApp.g_nLoginUserId;
        // The name is filled in but locked, because Modify finds the user by that name and a
        // changed one would not match.
        if (own && user) {
            ui->edit1200->setText(FixedText(user->szName));
            ClearPasswords();
            ui->edit1200->setEnabled(false);
            ui->button5->setEnabled(false);
            ui->button1290->setEnabled(false);
        }
        // A click on someone else's row disables these, OK included, until the operator clicks
        // their own row again.
        for (QWidget* w : std::initializer_list<QWidget*>{ui->edit1201, ui->edit1202, ui->button4, ui->okButton})
            w->setEnabled(own);
        return;
    }
    if (!user)
        return;
    ui->edit1200->setText(FixedText(user->szName));
    ClearPasswords();
    // Enables the fields again for an administrator, whatever state they were in.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->edit1201, ui->edit1202, ui->edit1200, ui->button5,
                                                      ui->button4, ui->button1290})
        w->setEnabled(true);
    SelectType(user->nType);
    // Only an advanced user has a wall to choose and only a system user gets the rights button.
    // For a debugger the wall combo keeps its current visibility.
    switch (user->nType) {
    case kUserTypeAdmin:
    case kUserTypeUsers:
        ui->combo1179->hide();
        ui->button1291->hide();
        break;
    case kUserTypeAdvanced:
        SelectWall(user->nScrCtrl - 1);
        ui->combo1179->show();
        ui->button1291->hide();
        break;
    case kUserTypeSystem:
        ui->combo1179->hide();
        ui->button1291->show();
        break;
    case kUserTypeDebugger:
        ui->button1291->hide();
        break;
    default:
        break;
    }
}

// The message replaces the whole window title, including the login name set at the start, and
// stays until the next one.
void CUserManagement::SetCaption(const char* zh, const char* tw, const char* en)
{
    setWindowTitle(LanguageText(zh, tw, en));
}

// Tells the result of an edit: success with the caller's three texts, refusals from the table
// below. An outcome missing from the table, such as NotFound, leaves the title as it is.
void CUserManagement::ShowOutcome(UserEdit outcome, const char* doneZh, const char* doneTw, const char* doneEn)
{
    struct Caption {
        UserEdit outcome;
        const char* zh;
        const char* tw;
        const char* en;
    };
    static const Caption kRefusals[] = {
        {UserEdit::PasswordsDiffer, "2次密码不相同", "2次密碼不相同", "differnt password, try again"},
        {UserEdit::NameInvalid, "用户名称不能为空，也不能含有\\", "用戶名稱不能爲空，也不能含有\\",
         "A user name may not be empty or hold a backslash"},
        {UserEdit::NameSaved, "相同的用户名存在", "相同的用戶名存在", "Use other Name ,Err"},
        {UserEdit::NameAdded, "相同的用户名存在", "相同的用戶名存在", "Use other Name ,Error"},
        {UserEdit::NoSuchName, "用户名称不可以改变", "用戶名稱不可以改變", "You cant modify user name"},
        {UserEdit::AdminKept, "不能删除，ADMIN 用户", "不能刪除，ADMIN 用戶", "Cant delete Admin User"},
        {UserEdit::NotAllowed, "只有管理员可以更改其他用户", "只有管理員可以更改其他用戶",
         "Only an administrator may change other users"},
        {UserEdit::HashFailed, "密码无法保存", "密碼無法保存", "The password could not be stored"},
    };
    if (outcome == UserEdit::Done) {
        SetCaption(doneZh, doneTw, doneEn);
        return;
    }
    // Refused as every store refuses a name it cannot keep whole, where it was typed.
    if (outcome == UserEdit::NameHoldsNul) {
        // This refusal opens a prompt instead of changing the title, then puts the cursor back in
        // the name field.
        ShowPrompt(StoreValueRefusalText(XmlStoreValueFault::HoldsNul));
        ui->edit1200->setFocus();
        return;
    }
    for (const Caption& c : kRefusals) {
        if (c.outcome == outcome)
            SetCaption(c.zh, c.tw, c.en);
    }
}

void CUserManagement::OnBnClickedAdd()
{
    // With no entry chosen, type and wall are passed on as -1.
    const int type = ui->combo1178->currentData().isValid() ? ui->combo1178->currentData().toInt() : -1;
    const int wall = ui->combo1179->currentIndex() >= 0 ? ui->combo1179->currentData().toInt() : -1;
    const UserEdit outcome =
        CUserListEditor::Add(ui->edit1200->text(), ui->edit1201->text(), ui->edit1202->text(), type, wall);
    // The refill puts the login user's data back into the fields, replacing what was typed for the
    // new user. It runs before ShowOutcome, while a refusal skips it and keeps the input for
    // correction.
    if (outcome == UserEdit::Done)
        FillUserList(true);
    ShowOutcome(outcome, "用户名增加成功", "用戶名增加成功", "Add new user name, ok");
}

void CUserManagement::OnBnClickedModify()
{
    const int type = ui->combo1178->currentData().isValid() ? ui->combo1178->currentData().toInt() : -1;
    const int wall = ui->combo1179->currentIndex() >= 0 ? ui->combo1179->currentData().toInt() : -1;
    const UserEdit outcome =
        CUserListEditor::Modify(ui->edit1200->text(), ui->edit1201->text(), ui->edit1202->text(), type, wall);
    // The name stays in its field for further changes, but the passwords are cleared so that the
    // next click on modify does not set them again.
    if (outcome == UserEdit::Done) {
        FillUserList(false);
        ClearPasswords();
    }
    ShowOutcome(outcome, "更改成功", "更改成功", "Modfiy the User info ,ok");
}

void CUserManagement::OnBnClickedDelete()
{
    const int record = SelectedRecord();
    if (record < 0)
        return;
    const UserEdit outcome = CUserListEditor::Remove(record);
    if (outcome == UserEdit::Done)
        FillUserList(false);
    else
        ShowOutcome(outcome, "", "", "");
}

// Shows the control that belongs to the type the operator picked: the wall combo for an advanced
// user, the rights button for a system user, neither for the others.
void CUserManagement::OnSelchangeUserType()
{
    switch (ui->combo1178->currentData().toInt()) {
    case kUserTypeAdvanced:
        ui->combo1179->show();
        ui->button1291->hide();
        // A choice among the first four walls is kept; with none, or one beyond them, wall 1 is
        // preset.
        if (ui->combo1179->currentIndex() < 0 || ui->combo1179->currentIndex() > 3)
            SelectWall(0);
        break;
    case kUserTypeSystem:
        ui->button1291->show();
        ui->combo1179->hide();
        break;
    default:
        ui->combo1179->hide();
        ui->button1291->hide();
        break;
    }
}

void CUserManagement::OnBnClickedScreenRights()
{
    // exec() blocks until the rights dialog closes, so the local object lives long enough.
    CPlantformUserManagement dialog(m_walls);
    dialog.exec();
}

// Stores the pending changes and returns whether that worked. The apply button ignores the result
// and relies on the title, while accept depends on it.
bool CUserManagement::ApplyChanges()
{
    if (theApp.ApplyUserChanges())
        return true;
    SetCaption("用户列表无法保存", "用戶列表無法保存", "The user list could not be stored");
    return false;
}

// Closes the dialog only once the changes are stored. On failure it stays open with the message in
// its title, so the operator can try again.
void CUserManagement::accept()
{
    if (ApplyChanges())
        QDialog::accept();
}
