#pragma once
// "拓展平台-工具列表": the list of up to ten outside programs the ribbon offers, each with a name
// and the program's path. The opener fills m_vecTools before the run and, after OK, reads it back
// numbered 1..n in row order.

#include "app/StartupRecords.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPushButton;
class QTreeWidget;

namespace Ui {
class CExPlatformToolBox;
}

class CExPlatformToolBox : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 524 };
    static constexpr int kMaxTools = 10;

    explicit CExPlatformToolBox(QWidget* parent = nullptr);
    ~CExPlatformToolBox() override;

    std::vector<tagExtPlatform> m_vecTools;

    // The columns and one row per tool; Add disabled at ten rows. Runs when the dialog is first
    // shown; tests call it directly.
    void OnInitDialog();
    // "增加": a program chosen in the file dialog appended as a row (its file name without the
    // extension as the name); nothing when the choice is cancelled.
    void OnAdd();
    // "删除": the selected row removed and the rows after it numbered again.
    void OnDelete();
    // "向上" and "向下": names and paths of the selected row and its neighbour exchanged, the
    // neighbour selected; nothing at the ends or without a selection.
    void OnUp();
    void OnDown();
    // A double-click: the selected row's name edited; the row after it is selected afterwards.
    void OnRename();
    // OK: m_vecTools rebuilt from the rows and handed to the taker, if any; the dialog closes,
    // or, when the taker could not keep them, stays open with its answer shown.
    void OnOK();
    // Who keeps the list at OK: empty when kept, else what the operator is told.
    using Taker = std::function<QString(const std::vector<tagExtPlatform>& tools)>;
    void SetTaker(Taker taker) { m_taker = std::move(taker); }

    QTreeWidget* List() const;
    QPushButton* AddButton() const;

    // How the program is chosen (a file dialog starting in the folder given) and how a name is
    // edited (the name dialog); tests give their own.
    using FilePicker = std::function<QString(QWidget* parent, const QString& folder)>;
    void SetFilePicker(FilePicker picker) { m_picker = std::move(picker); }
    using NameEditor = std::function<bool(int index, QString* name, QWidget* parent)>;
    void SetNameEditor(NameEditor editor) { m_nameEditor = std::move(editor); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AppendRow(const QString& name, const QString& path);
    void SelectRow(int row);
    void SwapWithRow(int row, int other);
    void UpdateAddButton();
    int SelectedRow() const;

    std::unique_ptr<Ui::CExPlatformToolBox> m_ui;
    FilePicker m_picker;
    NameEditor m_nameEditor;
    Taker m_taker;
    bool m_bInitialised = false;
};
