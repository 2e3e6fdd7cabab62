#pragma once
// The processor-matrix cascade dialog, which binds each processor input (and sub-input) to the
// matrix output that feeds it. So far the dialog is only the host of its source bar: it keeps
// what the bar tells it of the operator's pick, which its binding controls will show.

#include <QDialog>

class CContrlMatrixMapSetDlg : public QDialog {
    Q_OBJECT
public:
    explicit CContrlMatrixMapSetDlg(QWidget* parent = nullptr);

    // The matrix list, the output spin and "应用" take input (nonzero) or not.
    virtual void EnableBindingControls(int bEnable);
    // The input picked in the source bar and the matrix output bound to it (0, 0: none).
    virtual void SelectControllerInput(int input, int subInput, int matrixId, int output);

    int IsBindingEnabled() const { return m_bBindingEnabled; }
    int GetInput() const { return m_nInput; }
    int GetSubInput() const { return m_nSubInput; }
    int GetMatrixId() const { return m_nMatrixId; }
    int GetOutput() const { return m_nOutput; }

private:
    int m_bBindingEnabled = 0;
    int m_nInput = 0;
    int m_nSubInput = 0;
    int m_nMatrixId = 0;
    int m_nOutput = 0;
};
