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
