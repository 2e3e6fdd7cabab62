/*
 * Supplies the group control with the frame's first panel, copies of the application's users, the
 * login type and a colour picker.
 */
#include "frame/settings/FrameCombGroupContext.h"

#include "app/TessalyApp.h"
#include "controls/MYColorDialog.h"
#include "frame/MainFrame.h"

tagPanelConfig CFrameCombGroupContext::FirstPanel() const
{
    return m_frame.m_PanelConfig[0];
}

std::vector<tagUserInfo> CFrameCombGroupContext::Users() const
{
    return theApp.m_arrUsers;
}

int CFrameCombGroupContext::LoginUserType() const
{
    return theApp.g_nLoginUserType;
}

// On cancel it returns false and leaves *pChosen untouched, so the caller's colour survives.
bool CFrameCombGroupContext::ChooseColor(COLORREF crInitial, COLORREF* pChosen)
{
    CMYColorDialog dialog(crInitial, CMYColorDialog::CC_RGBINIT | CMYColorDialog::CC_FULLOPEN, &m_frame);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *pChosen = dialog.GetColor();
    return true;
}
