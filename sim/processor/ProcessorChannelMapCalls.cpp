// The output channel maps of the screen groups (which output channel drives each screen) and
// the Korvath 500's logical/physical input map as the channel-map dialogs change them. What a
// call sets is what HT_GetOutputChannelMapList and KORVATHS_500_GetLogPhyMapChanList answer
// afterwards.
#include "processor/ProcessorRole.h"

#include <vector>

using contrl::wire::Call;
using contrl::wire::Reader;
using contrl::wire::Writer;

void ProcessorRole::RegisterChannelMapCalls()
{
    On(Call::GetOutputChannelMapList, [this](Reader& in, Writer& out) {
        int32_t wall = 0;
        if (!in.Int(wall) || !in.Done())
            return false;
        const Group* g = FindGroup(wall);
        if (!g)
            return false;
        std::vector<tagOUTPUT_CHANNEL_MAP> items;
        for (const auto& [screen, channel] : g->outputMap)
            items.push_back({wall, screen, channel});
        out.List(items.data(), static_cast<int>(items.size()));
        return true;
    });

    On(Call::SetOutputChannelMap, [this](Reader& in, Writer&) {
        tagOUTPUT_CHANNEL_MAP map;
        if (!in.Record(map) || !in.Done())
            return false;
        Group* g = FindGroup(map.nWall);
        if (!g || map.nScreen < 0 || map.nScreen >= g->cols * g->rows || map.nChannel < 1)
            return false;
        g->outputMap[map.nScreen] = map.nChannel;
        return true;
    });

    On(Call::Korvath500SetLogPhyChanMap, [this](Reader& in, Writer&) {
        tagLOG_PHY_MAP map;
        if (!in.Record(map) || !in.Done() || !m_world.korvath.present || map.nLogical < 1 || map.nPhysical < 1)
            return false;
        QList<tagLOGPHY_MAP_CHANNEL>& list = m_world.korvath.logPhyMap;
        for (tagLOGPHY_MAP_CHANNEL& entry : list) {
            if (entry.nLogical == map.nLogical) {
                entry = map;
                return true;
            }
        }
        list.append(map);
        return true;
    });

    On(Call::Korvath500ResetLogPhyChanMapList, [this](Reader& in, Writer&) {
        if (!in.Done() || !m_world.korvath.present)
            return false;
        // The processor's own map: each input card under its slot number.
        QList<tagLOGPHY_MAP_CHANNEL>& list = m_world.korvath.logPhyMap;
        list.clear();
        for (const InputCard& card : std::as_const(m_world.inputs))
            list.append({card.slot, card.slot, 0});
        return true;
    });
}
