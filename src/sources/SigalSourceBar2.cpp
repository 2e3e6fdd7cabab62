#include "sources/SigalSourceBar2.h"

#include "sources/ContrlMatrixMapSetDlg.h"

void CSigalSourceBar2::OnLButtonDown(QMouseEvent* event)
{
    CSignalSourceTree::OnLButtonDown(event);
    if (!m_pDialog)
        return;
    // The channel is the input's byte alone: a grouped mode carries its group above it, and a
    // group node is no input to bind.
    int channel = 0;
    int mode = 0;
    if (!GetSelection(&channel, &mode)) {
        m_pDialog->EnableBindingControls(0);
        return;
    }
    m_pDialog->EnableBindingControls(1);
    int matrixId = 0;
    int output = 0;
    if (!Context().MatrixWiring(channel, mode, &matrixId, &output))
        matrixId = output = 0;
    m_pDialog->SelectControllerInput(channel, mode, matrixId, output);
}
