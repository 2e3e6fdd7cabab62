// The frame's members for audio: the glue between the frame and the audio management window
// (CPCAudioMngDlg), and the audio that follows the video into windows.
#include "frame/MainFrame.h"

#include "app/Globals.h"
#include "app/TessalyApp.h"
#include "matrix/audio/AudioFollow.h"
#include "matrix/audio/AudioNameLists.h"
#include "matrix/audio/AudioVideoSyncMap.h"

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

int CMainFrame::SwitchFollowAudio(int input, int channel, int window)
{
    return FollowWindowAudio(*CAudioVideoSyncMap::GetInstance(), input, channel, window);
}

// The map's scene sync as the scene bar calls it: the frame's sources name the audio cards.
int CAudioVideoSyncMap::SyncScene(int save, int sceneId)
{
    const CMainFrame* frame = GetMainFrame();
    const std::vector<tagSourceRecord> sources = frame ? frame->m_vecSources[0] : std::vector<tagSourceRecord>{};
    return SyncScene(save, sceneId, sources, m_nControllerId, g_nPanel);
}
