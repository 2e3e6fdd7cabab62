/*
 * Holds the counts, the display option and the selected input of the SDI matrix view, and
 * schedules a repaint when a count or the option changes.
 */
#include "matrix/SDIMatrixFormView.h"

CSDIMatrixFormView::CSDIMatrixFormView(QWidget* parent) : QWidget(parent)
{
}

void CSDIMatrixFormView::SetCounts(int nInputs, int nOutputs)
{
    m_nInputs = nInputs;
    m_nOutputs = nOutputs;
    update();
}

void CSDIMatrixFormView::SetOutputCount(int nOutputs)
{
    m_nOutputs = nOutputs;
    update();
}

void CSDIMatrixFormView::RefreshOutputs()
{
    update();
}

void CSDIMatrixFormView::SetPanelsOption(int bFlag)
{
    m_bPanelsOption = bFlag;
    update();
}

int GetFirstSelectedSdiInput(const CSDIMatrixFormView& view, int* input, int* last, int* banks)
{
    // A selection is one cell: input 3 gives 3, 3 and 1.
    const int selected = view.GetSelectedInput();
    if (selected <= 0)
        return 0;
    *input = selected;
    *last = selected;
    *banks = 1;
    return 1;
}
