#pragma once
// The matrix switch of one screen: the operator picks an input of a matrix of the screen's
// kind and switches it onto the matrix output that feeds the screen. The callers preset the
// kind and the output (the screen's); the list offers the inputs, with their names, of the
// first matrix in use of that kind, which is the one switched.

#include <QDialog>

#include <memory>

class CMatrixManager;
class QComboBox;
class QTreeWidget;

namespace Ui {
class CMatrixToContrl;
}

class CMatrixToContrl : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 433 };
    static constexpr int kMaxOutput = 1024;
    static constexpr int kDefaultKind = 3;
    static constexpr unsigned kNumberHeaderString = 1064;
    static constexpr unsigned kInputHeaderString = 1085;

    // The program's matrix manager.
    explicit CMatrixToContrl(QWidget* parent = nullptr);
    // The manager switched; it must outlive the dialog.
    explicit CMatrixToContrl(CMatrixManager& manager, QWidget* parent = nullptr);
    ~CMatrixToContrl() override;

    // The matrix kind (1 DVI, 2 VGA, 3 composite, 4 RGB) and the matrix output of the screen;
    // the output is then fixed. Without it the kind is 3 and the operator types the output.
    void SetParams(int kind, int output);

    // The kind box changed: its entry's kind, and the list of that kind's matrix.
    void OnKindChanged(int entry);
    // "应用": the selected input onto the output.
    void OnApply();
    // "确定": the same, then closes.
    void accept() override;

    // ---- The input list ----
    enum { ID_RENAME_INPUT = 33113 };
    // A right click at a point of the list: an administrator's menu (one entry, "更改名称").
    // Returns 0.
    int OnListRightClick(const QPoint& point);
    // The first selected row's name through the rename dialog; only the row changes.
    void OnRenameInput();
    // As "确定". Returns 0.
    int OnListDoubleClick();
    int OnListItemChanged() { return 0; }

    int GetKind() const { return m_nKind; }
    // The matrix the list shows and the switch goes to; 0 when no matrix in use has the kind.
    int GetMatrixId() const { return m_nMatrixId; }
    int ChosenOutput() const;
    void SetChosenOutput(int output);
    QTreeWidget* List() const;
    QComboBox* KindCombo() const;
    QWidget* GetDlgItem(int id) const;

private:
    void FillList();

    std::unique_ptr<Ui::CMatrixToContrl> ui;
    CMatrixManager& m_manager;
    int m_nKind = kDefaultKind;
    int m_nMatrixId = 0;
};
