#include "settings/ChannelMapNumbering.h"

std::vector<std::vector<int>> NumberOutputChannels(const std::vector<tagWallNumbering>& walls, int processorType)
{
    std::vector<std::vector<int>> channels(walls.size());
    int next = 1;
    for (size_t w = 0; w < walls.size(); ++w) {
        // On the splicing processors every wall after the first starts on an odd channel.
        if (processorType == 4 && w > 0 && next % 2 == 0)
            ++next;
        if (!walls[w].bEnabled)
            continue;
        for (int k = 0; k < walls[w].nScreens; ++k)
            channels[w].push_back(next++);
    }
    return channels;
}
