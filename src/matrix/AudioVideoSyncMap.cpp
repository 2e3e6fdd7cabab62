#include "matrix/AudioVideoSyncMap.h"

CAudioVideoSyncMap* CAudioVideoSyncMap::GetInstance()
{
    static CAudioVideoSyncMap map;
    return &map;
}

int CAudioVideoSyncMap::Load(int controllerId, QString path)
{
    // The file is kept for the saves; no audio is switched yet, so there are no entries to read.
    m_strPath = path;
    m_nControllerId = controllerId;
    return 0;
}

int CAudioVideoSyncMap::GetDeviceOutputOfWindow(int windowId, int* out) const
{
    const auto it = m_mapWindowOutputs.find(windowId);
    if (it == m_mapWindowOutputs.end())
        return 0;
    if (out)
        *out = it->second;
    return 1;
}

int CAudioVideoSyncMap::CloseSyncedAudio(int inputId, int mainChannel, int output)
{
    (void)inputId;
    (void)mainChannel;
    (void)output;
    return 0;
}
