// The frame's members for the audio management window: the glue between the frame and
// CPCAudioMngDlg.
#include "frame/MainFrame.h"

#include "app/Globals.h"
#include "app/TessalyApp.h"
#include "matrix/audio/AudioNameLists.h"

#include <QCursor>

void CMainFrame::ShowAudioManagement()
{
    CAudioNameLists::GetInstance().ClearAll(g_nClientSdkHandle, theApp.g_strControlIID);
    m_dlgAudio.show();
    m_dlgAudio.raise();
    m_dlgAudio.activateWindow();
}

int CMainFrame::DropCameraOnAudioDialog(int cameraId)
{
    if (!m_dlgAudio.isVisible())
        return 0;
    m_dlgAudio.DropCameraOnChannel(cameraId, m_dlgAudio.mapFromGlobal(QCursor::pos()));
    return 1;
}
