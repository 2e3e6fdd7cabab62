// The calls of the Korvath 500 mixed matrix and of the SDI matrix. A processor whose scenario
// has no section for the family refuses its calls, as a processor of another line would.
#include "processor/ProcessorRole.h"

#include <vector>

using contrl::wire::Call;
using contrl::wire::Reader;
using contrl::wire::Writer;

namespace {

// SDI ports lie in rows of eight; a block is its first number, columns and rows.
constexpr int kSdiRowLength = 8;

// True when the block lies inside the grid of count ports without running over a row's end.
bool BlockFits(int first, int columns, int rows, int count)
{
    if (first < 1 || columns < 1 || rows < 1 || columns > kSdiRowLength)
        return false;
    const int column = (first - 1) % kSdiRowLength;
    const long long last = first + static_cast<long long>(kSdiRowLength) * (rows - 1) + (columns - 1);
    return column + columns <= kSdiRowLength && last <= count;
}

}  // namespace

const ProcessorRole::KorvathOutput* ProcessorRole::FindKorvathOutput(int output) const
{
    if (!m_world.korvath.present)
        return nullptr;
    for (const KorvathOutput& o : m_world.korvath.outputs)
        if (o.output == output)
            return &o;
    return nullptr;
}

void ProcessorRole::RegisterMatrixCalls()
{
    On(Call::Korvath500GetScreenWallResolution, [this](Reader& in, Writer& out) {
        tagOUTPUT_CHANNL_RESOLUTION asked;
        if (!in.Record(asked) || !in.Done())
            return false;
        const KorvathOutput* o = FindKorvathOutput(asked.nChannel);
        if (!o || !o->hasResolution)
            return false;
        out.Record(o->timing);
        out.Int(o->mode);
        return true;
    });

    On(Call::Korvath500QueryInputOutputMap, [this](Reader& in, Writer& out) {
        tagSWITCH_CHANNEL channel;
        if (!in.Record(channel) || !in.Done())
            return false;
        const auto source = m_world.outputSources.find(channel.nOutput);
        if (!FindKorvathOutput(channel.nOutput) || source == m_world.outputSources.end())
            return false;
        channel.nInput = source->second.card;
        out.Record(channel);
        return true;
    });

    On(Call::Korvath500SwithChannel, [this](Reader& in, Writer&) {
        tagSWITCH_CHANNEL channel;
        if (!in.Record(channel) || !in.Done() || !FindKorvathOutput(channel.nOutput) || channel.nInput < 1)
            return false;
        // A matrix switch shows the whole input picture.
        m_world.outputSources[channel.nOutput] = OutputSource{channel.nInput, {0, 0, 0, 0}};
        return true;
    });

    On(Call::Korvath500GetLogPhyMapChanList, [this](Reader& in, Writer& out) {
        if (!in.Done() || !m_world.korvath.present)
            return false;
        const QList<tagLOGPHY_MAP_CHANNEL>& map = m_world.korvath.logPhyMap;
        out.List(map.constData(), static_cast<int>(map.size()));
        return true;
    });

    On(Call::SdiMatrixGetInputOutputCount, [this](Reader& in, Writer& out) {
        if (!in.Done() || !m_world.sdi.present)
            return false;
        out.Int(m_world.sdi.inputs).Int(m_world.sdi.outputs);
        return true;
    });

    On(Call::SdiMatrixGetInputOutputMap, [this](Reader& in, Writer& out) {
        if (!in.Done() || !m_world.sdi.present)
            return false;
        std::vector<_SDI_MATRIX_ITEM> items;
        for (const auto& [output, input] : m_world.sdi.routes)
            items.push_back({input, output});
        out.List(items.data(), static_cast<int>(items.size()));
        return true;
    });

    On(Call::SdiMatrixSwitch, [this](Reader& in, Writer&) {
        int32_t input = 0, output = 0, columns = 0, rows = 0;
        if (!in.Int(input) || !in.Int(output) || !in.Int(columns) || !in.Int(rows) || !in.Done() ||
            !m_world.sdi.present)
            return false;
        SdiMatrix& sdi = m_world.sdi;
        if (output == 0) {
            // One input onto every output.
            if (columns != 1 || rows != 1 || input < 1 || input > sdi.inputs)
                return false;
            for (int o = 1; o <= sdi.outputs; ++o)
                sdi.routes[o] = input;
            return true;
        }
        // Input 0 disconnects the output block; otherwise both blocks must fit their grids.
        if (!BlockFits(output, columns, rows, sdi.outputs) || (input != 0 && !BlockFits(input, columns, rows, sdi.inputs)))
            return false;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const int offset = kSdiRowLength * r + c;
                if (input == 0)
                    sdi.routes.erase(output + offset);
                else
                    sdi.routes[output + offset] = input + offset;
            }
        }
        return true;
    });

    On(Call::SdiMatrixOne2One, [this](Reader& in, Writer&) {
        if (!in.Done() || !m_world.sdi.present)
            return false;
        SdiMatrix& sdi = m_world.sdi;
        sdi.routes.clear();
        for (int n = 1; n <= sdi.inputs && n <= sdi.outputs; ++n)
            sdi.routes[n] = n;
        return true;
    });
}
