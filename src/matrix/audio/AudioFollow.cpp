#include "matrix/audio/AudioFollow.h"

#include "app/Globals.h"
#include "app/ModuleConfig.h"
#include "matrix/audio/AudioVideoSyncMap.h"

int FollowWindowAudio(CAudioVideoSyncMap& map, int input, int channel, int window)
{
    if (!CModuleConfig::GetInstance().GetAudioVideoSync())
        return 0;
    map.CloseSyncedAudio(input, channel, window);
    switch (g_nProcessorType) {
    case 2:
    case 4:
        // These processors split an input into four quarters at most; a larger picture number
        // is a cut mode, whose audio is the whole input's.
        if (channel > 4)
            channel = 0;
        break;
    case 5:
        break;
    default:
        return 0;
    }
    return map.SwitchSyncedAudio(input, channel, window);
}
