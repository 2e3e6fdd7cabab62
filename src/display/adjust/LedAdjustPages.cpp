#include "display/adjust/LedAdjustPages.h"

#include "app/ControlId.h"

CLedAdjustPage::CLedAdjustPage(int idd, QWidget* parent) : QWidget(parent), m_nIDD(idd)
{
    SetDlgCtrlID(this, idd);
}
