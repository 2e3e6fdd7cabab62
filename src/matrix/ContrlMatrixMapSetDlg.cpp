/*
 * Keeps what callers pass in: the binding switch normalised to 0 or 1, and the last selected
 * input, sub-input, matrix and output.
 */
#include "matrix/ContrlMatrixMapSetDlg.h"

CContrlMatrixMapSetDlg::CContrlMatrixMapSetDlg(QWidget* parent) : QDialog(parent) {}

void CContrlMatrixMapSetDlg::EnableBindingControls(int bEnable)
{
    m_bBindingEnabled = bEnable ? 1 : 0;
}

void CContrlMatrixMapSetDlg::SelectControllerInput(int input, int subInput, int matrixId, int output)
{
    m_nInput = input;
    m_nSubInput = subInput;
    m_nMatrixId = matrixId;
    m_nOutput = output;
}
