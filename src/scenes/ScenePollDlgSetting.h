#pragma once
// The scene polling settings of one screen group: the operator checks the group's scenes to step
// through, orders them and sets the interval. "开始" ends the dialog with the checked scenes in
// list order (1), "停止" stops the group's polling (7); the polling command applies the result.

#include "scenes/SceneStore.h"

#include <QDialog>

#include <memory>
#include <vector>

namespace Ui {
class CScenePollDlgSetting;
}

class CSpinButtonCtrl;
class QLineEdit;
class QTableWidget;

// What the polling command hands the dialog and takes back from it.
struct tagScenePollDialogIo {
    int group = 0;
    std::vector<tagScenePollItem> list;
    int interval = 0;  // seconds
};

class CScenePollDlgSetting : public QDialog {
    Q_OBJECT
public:
    // The columns of list 1388.
    enum Column { kNumber, kSceneId, kName };
    // DoModal's results.
    static constexpr int kStart = 1;
    static constexpr int kStop = 7;
    static constexpr int kClosed = 2;

    CScenePollDlgSetting(CSceneStore* store, int group, QWidget* parent = nullptr);
    ~CScenePollDlgSetting() override;

    // The group's poll list and interval, shown at once: the scenes of the list that still exist
    // in the group checked in list order, then the group's other device scenes unchecked.
    void SetPollData(const std::vector<tagScenePollItem>& list, int interval);
    int DoModal();
    // After Start: the checked scenes top to bottom, and the interval in seconds.
    const std::vector<tagScenePollItem>& GetPollList() const { return m_vecList; }
    int GetInterval() const { return m_nInterval; }

    QTableWidget* List() const;
    QLineEdit* MinutesEdit() const;
    QLineEdit* SecondsEdit() const;
    CSpinButtonCtrl* MinutesSpin() const;
    CSpinButtonCtrl* SecondsSpin() const;
    // The row's scene id (its item data) and check mark.
    int RowSceneId(int row) const;
    bool IsRowChecked(int row) const;
    void SetRowChecked(int row, bool checked);
    void SelectRow(int row);

    void OnUp();
    void OnDown();
    void OnSelectAll();
    void OnSelectNone();
    // Closes with 1 when the interval is above 5 s; otherwise tells the operator and stays open.
    void OnStart();
    void OnStop();

private:
    void FillSceneList();
    void AddRow(const tagSceneGroup& header, bool checked);
    void SwapRows(int row, int other);
    void CheckAll(bool checked);
    static void LimitTypedValue(QLineEdit* edit);

    std::unique_ptr<Ui::CScenePollDlgSetting> m_ui;
    CSceneStore* m_pStore;
    int m_nGroup;
    std::vector<tagScenePollItem> m_vecList;
    int m_nInterval = 0;
};

// The polling command's Start: the group's stored list emptied, then the dialog's list stored
// with the flag on its first scene when it holds two scenes or more. 1 when polling now runs.
int StoreScenePollList(CSceneStore& store, int group, const std::vector<tagScenePollItem>& list, int interval);
