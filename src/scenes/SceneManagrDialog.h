#pragma once
// The scheme manager: every stored scene with its id, the name of its screen group 0 and its
// hot key; the operator edits the selected row's name and hot key with "应用" and stores all rows
// with OK (the names into the scene store, the keys into the hot-key table). The opener writes
// the files and registers the keys again.

#include <QDialog>

#include <memory>

namespace Ui {
class CSceneManagrDialog;
}

class CHotkeyManager;
class CHotKeyCtrl;
class CSceneStore;
class QLineEdit;
class QTableWidget;

class CSceneManagrDialog : public QDialog {
    Q_OBJECT
public:
    // The columns of list 2040.
    enum Column { kNumber, kSceneId, kName, kHotkey };

    CSceneManagrDialog(CSceneStore* store, CHotkeyManager* keys, QWidget* parent = nullptr);
    explicit CSceneManagrDialog(QWidget* parent = nullptr);
    ~CSceneManagrDialog() override;

    int DoModal();

    QTableWidget* List() const;
    QLineEdit* NameEdit() const;
    CHotKeyCtrl* HotkeyControl() const;
    // The row's hot key value: the virtual key in bits 0-7, the modifiers in bits 8-15.
    quint32 RowHotkey(int row) const;
    // A click on the row: the edits show its name and hot key.
    void SelectRow(int row);
    // "应用": the selected row takes the edits' name and hot key; nothing is stored yet.
    void OnApply();

    // OK: each row whose scene is still stored gives the scene its hot key and group 0's name.
    void accept() override;

private:
    void FillList();

    std::unique_ptr<Ui::CSceneManagrDialog> m_ui;
    CSceneStore* m_pStore;
    CHotkeyManager* m_pKeys;
};
