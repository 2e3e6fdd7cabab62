// The frame's camera page: the PTZ pad, the camera search and the platform refresh.
#include "frame/MainFrame.h"

#include "app/DialogResult.h"
#include "app/Helpers.h"
#include "app/TessalyApp.h"
#include "cameras/MingSoftPlatform.h"
#include "frame/FrameDialogs.h"

CPTZDialog* CMainFrame::GetPtzPad()
{
    // The navigation bar's camera page shows it.
    return &m_wndNavigationBar.m_wndPtzPad;
}

void CMainFrame::RefreshCameraPlatform()
{
    const tagPlatformLogin& login = theApp.g_PlatformLogin;
    m_wndNavigationBar.ShowCameraTreeOfPlatform();
    if (login.n3PartyPlatformEnable) {
        if (login.n3PartyPlatformKind == 3)
            FetchMebellLists();
        else if (login.n3PartyPlatformKind == 2 && CMingSoftPlatform::GetInstance()->LoginWith(login))
            m_wndNavigationBar.m_wndMingSoftTree.BuildTree();
        return;
    }
    RebuildCameraPlatformTree();
}

void CMainFrame::OnFindCamera()
{
    tagFrameDialogIo io;
    if (RunFrameDialog(QStringLiteral("CRedaduzuFindCameraDlg"), this, &io) != IDOK)
        return;
    const auto* pick = std::any_cast<tagFindCameraPick>(&io.output);
    if (!pick)
        return;
    // The camera is picked in the tree of the platform in use.
    const tagPlatformLogin& login = theApp.g_PlatformLogin;
    if (login.n3PartyPlatformEnable) {
        if (login.n3PartyPlatformKind == 3)
            m_wndNavigationBar.m_wndMebellTree.LocateCamera(WideToAnsi(pick->strCode));
        else if (login.n3PartyPlatformKind == 2)
            m_wndNavigationBar.m_wndMingSoftTree.LocateCamera(WideToAnsi(pick->strName));
        return;
    }
    if (m_pCameraTree)
        m_pCameraTree->LocateCamera(pick->nCameraId);
}
