#pragma once
// The user-management dialog: an administrator adds, changes and removes operators and gives an
// Advanced User its wall; any other operator only changes his own password. Changes collect in
// the application's lists and reach the registry with "应用" or OK. The outcome of each action
// shows in the caption. Passwords are never shown: the password fields start empty, and a change
// with both left empty keeps the stored password.

#include "app/PlantformUserManagement.h"
#include "app/UserListEditor.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace Ui {
class CUserManagement;
}

class CUserManagement : public QDialog {
    Q_OBJECT

public:
    enum { IDD = 171 };

    // walls: the panel configurations the screen-rights dialog (">>") lays its grids out by.
    explicit CUserManagement(const RightsWalls& walls = {}, QWidget* parent = nullptr);
    ~CUserManagement() override;

    QTreeWidget* UserList() const;
    QLineEdit* NameEdit() const;
    QLineEdit* PasswordEdit() const;
    QLineEdit* RepeatEdit() const;
    QComboBox* TypeCombo() const;
    QComboBox* WallCombo() const;
    QPushButton* AddButton() const;
    QPushButton* ModifyButton() const;
    QPushButton* DeleteButton() const;
    QPushButton* RightsButton() const;
    QPushButton* ApplyButton() const;
    QPushButton* OkButton() const;

    // Rows of the saved, then the pending users; with showLoginUser the logged-in user's name,
    // type and wall go into the fields.
    void FillUserList(bool showLoginUser);
    // The first selected row into the fields (an operator who is not an administrator may take
    // only his own).
    void OnClickUserList();
    void OnBnClickedAdd();
    void OnBnClickedModify();
    void OnBnClickedDelete();
    void OnSelchangeUserType();
    void OnBnClickedScreenRights();
    // Applies the pending changes to the registry; false (and a caption saying so) when the
    // registry could not be written.
    bool ApplyChanges();

    // OK: applies, then closes; a failed apply keeps the dialog open.
    void accept() override;

private:
    void OnInitDialog();
    void EnableEditing(bool enable);
    void ClearPasswords();
    void SelectType(int type);
    void SelectWall(int index);
    int SelectedRecord() const;
    void ShowOutcome(UserEdit outcome, const char* doneZh, const char* doneTw, const char* doneEn);
    void SetCaption(const char* zh, const char* tw, const char* en);

    std::unique_ptr<Ui::CUserManagement> ui;
    RightsWalls m_walls;
};
