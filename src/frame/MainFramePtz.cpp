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
    // Showing the upper platform's tree reads it again from the camera index.
    m_wndNavigationBar.ShowCameraTreeOfPlatform();
    if (login.nEnable == 1)
        return;
    if (login.n3PartyPlatformEnable) {
        if (login.n3PartyPlatformKind == 2) {
            // A refused login keeps the groups of the tree the last login brought.
            CMingSoftPlatform* mingSoft = CMingSoftPlatform::GetInstance();
            if (mingSoft->LoginWith(login)) {
                m_listOutsideGroups = MingSoftCameraGroups(mingSoft->Resources.RootGroup);
                m_wndNavigationBar.m_wndMingSoftTree.BuildTree();
            }
            return;
        }
        // MEbell cameras carry no stream address and there is no platform of kind 1: no groups.
        m_listOutsideGroups.clear();
        if (login.n3PartyPlatformKind == 3)
            FetchMebellLists();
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
    // The camera is picked in the tree of the platform in use; the upper platform's pick names
    // the camera by its resource id (the list's GUID column).
    const tagPlatformLogin& login = theApp.g_PlatformLogin;
    if (login.nEnable == 1) {
        m_wndNavigationBar.m_wndUpperTree.LocateCamera(WideToAnsi(pick->strCode));
        return;
    }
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
