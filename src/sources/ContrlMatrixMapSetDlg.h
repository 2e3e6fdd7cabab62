#pragma once
// The processor-matrix cascade dialog: binds each processor input (and sub-input) to the matrix
// output that feeds it. These bindings are the matrix manager's wiring; putting a matrix input
// on a window later switches the matrix onto the output bound here. A matrix output feeds one
// processor input only: a second binding of it is refused with a prompt naming both inputs.
//
// The operator picks the input in the source bar on the left (its clicks reach
// EnableBindingControls and SelectControllerInput), the matrix and its output on the right.

#include <QDialog>

#include <memory>

class CMatrixManager;
class CSigalSourceBar2;
class ISourceTreeContext;
class QComboBox;

namespace Ui {
class CContrlMatrixMapSetDlg;
}

class CContrlMatrixMapSetDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 546 };
    static constexpr int kSourceBarId = 1992;
    static constexpr int kMaxOutput = 1024;

    // The manager edited and what the source bar lists (the frame's inputs, or a test's); both
    // must outlive the dialog.
    CContrlMatrixMapSetDlg(CMatrixManager& manager, ISourceTreeContext* context, QWidget* parent = nullptr);
    ~CContrlMatrixMapSetDlg() override;

    // The matrix list, the output spin and box, and "应用" take input (nonzero) or not.
    virtual void EnableBindingControls(int bEnable);
    // The input picked in the source bar and the matrix output bound to it (0, 0: none).
    virtual void SelectControllerInput(int input, int subInput, int matrixId, int output);

    // "应用": binds the picked input to the chosen matrix output, or unbinds it for
    // "Don't Connect Matrix".
    void OnApply();
    // Button 3: forgets every binding.
    void OnReset();

    int IsBindingEnabled() const { return m_bBindingEnabled; }
    int GetInput() const { return m_nInput; }
    int GetSubInput() const { return m_nSubInput; }
    int GetMatrixId() const { return m_nMatrixId; }
    int GetOutput() const { return m_nOutput; }

    CSigalSourceBar2* SourceBar() const { return m_pSourceBar; }
    QComboBox* MatrixCombo() const;
    QWidget* GetDlgItem(int id) const;
    // The output the spin's box holds, within 1..1024.
    int ChosenOutput() const;
    void SetChosenOutput(int output);

private:
    void FillMatrixCombo();
    // The prompt for a matrix output another input already takes.
    QString DuplicateText(int otherInput, int otherSub) const;
    QString SourceName(int input) const;

    std::unique_ptr<Ui::CContrlMatrixMapSetDlg> ui;
    CMatrixManager& m_manager;
    CSigalSourceBar2* m_pSourceBar = nullptr;
    int m_bBindingEnabled = 0;
    int m_nInput = 0;
    int m_nSubInput = 0;
    int m_nSourceType = 0;
    int m_nMatrixId = 0;
    int m_nOutput = 0;
};
