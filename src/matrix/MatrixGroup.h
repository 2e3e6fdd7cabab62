#pragma once
// "群组设置": groups of matrix channels, each a list of (input, output) members. The operator
// picks a group in the combo, edits its rows in the member list and keeps the edits with
// "保存当前组群"; picking another group first drops them. The caller hands the groups in and
// takes them back after OK; the dialog writes nothing itself.

#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

class QComboBox;
class QTableWidget;

struct tagMatrixGroupMember {
    int nInput = 0;
    int nOutput = 0;
    bool operator==(const tagMatrixGroupMember&) const = default;
};

struct tagMatrixChannelGroup {
    QString strName;
    std::vector<tagMatrixGroupMember> members;
};

namespace Ui {
class CMatrixGroup;
}

class CMatrixGroup : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 382 };
    static constexpr int kGroupCount = 10;

    // language: the interface language index, which names the columns.
    explicit CMatrixGroup(int language, QWidget* parent = nullptr);
    ~CMatrixGroup() override;

    // The groups edited; missing ones up to ten are added empty, named "群组%d".
    void SetGroups(std::vector<tagMatrixChannelGroup> groups);
    const std::vector<tagMatrixChannelGroup>& GetGroups() const { return m_groups; }

    // The member list's item-changed notification: nothing to do.
    int OnMemberListItemChanged() { return 0; }
    // Button 1528: the rows of the list become the chosen group's members, as far as it has
    // members; a cell that is not a number reads 0.
    void OnSaveCurrentGroup();

    QComboBox* GroupCombo() const;
    QTableWidget* MemberList() const;

private:
    void ShowGroup(int entry);

    std::unique_ptr<Ui::CMatrixGroup> ui;
    std::vector<tagMatrixChannelGroup> m_groups;
};
