// The frame's PTZ pad.
#include "frame/MainFrame.h"

CPTZDialog* CMainFrame::GetPtzPad()
{
    // The navigation bar's camera page shows it.
    return &m_wndNavigationBar.m_wndPtzPad;
}
