// The output settings of the screen groups (enable state, grid, window count and output timing)
// and of the Korvath 500's outputs. What a call sets is what the reads (HT_GetScreenWallEnableStatus,
// HT_GetCombMode, HT_GetScreenWallResolution, KORVATHS_500_GetScreenWallResolution) answer afterwards.
#include "processor/ProcessorRole.h"

#include <QString>

using contrl::wire::Call;
using contrl::wire::Reader;
using contrl::wire::Writer;

namespace {

// A processor cannot drive an output without its active size, totals and refresh rate.
template <class Timing>
bool Drivable(const Timing& t)
{
    return t.nDeLength > 0 && t.nDeHeight > 0 && t.nPixelRate > 0 && t.nLineRate > 0 && t.nRefreshRate > 0;
}

// What the processor names a timing it took by.
std::string TimingText(int width, int height, int refresh)
{
    return QStringLiteral("<%1x%2@%3>").arg(width).arg(height).arg(refresh).toStdString();
}

}  // namespace

bool ProcessorRole::SetGroupTiming(const tagSCREEN_RESOLUTIONEX& timing)
{
    Group* g = FindGroup(timing.nGroup);
    if (!g || !Drivable(timing))
        return false;
    g->timing = timing;
    g->hasResolution = true;
    return true;
}

bool ProcessorRole::SetKorvathTiming(const tagOUTPUT_CHANNL_RESOLUTION& timing)
{
    if (!m_world.korvath.present || !Drivable(timing))
        return false;
    bool set = false;
    for (KorvathOutput& o : m_world.korvath.outputs) {
        // Channel 0 is every output.
        if (timing.nChannel != 0 && o.output != timing.nChannel)
            continue;
        o.timing = timing;
        o.timing.nChannel = o.output;
        o.hasResolution = true;
        set = true;
    }
    return set;
}

void ProcessorRole::RegisterOutputCalls()
{
    On(Call::SetScreenWallEnableStatus, [this](Reader& in, Writer&) {
        int32_t group = 0, enable = 0;
        if (!in.Int(group) || !in.Int(enable) || !in.Done())
            return false;
        Group* g = FindGroup(group);
        if (!g || (enable != 0 && enable != 1))
            return false;
        g->enabled = enable;
        return true;
    });

    On(Call::SetCombMode, [this](Reader& in, Writer&) {
        tagSCREEN_COMB_MODE mode;
        int32_t windows = 0;
        if (!in.Record(mode) || !in.Int(windows) || !in.Done())
            return false;
        Group* g = FindGroup(mode.nGroup);
        if (!g || mode.nCols < 1 || mode.nRows < 1 || windows < -1)
            return false;
        g->cols = mode.nCols;
        g->rows = mode.nRows;
        g->gapH = mode.nGapH;
        g->gapV = mode.nGapV;
        // The window count travels back as the mode value of the group's resolution.
        if (windows >= 0)
            g->mode = windows;
        return true;
    });

    On(Call::SetScreenWallResolution2, [this](Reader& in, Writer& out) {
        tagSCREEN_RESOLUTIONEX timing;
        if (!in.Record(timing) || !in.Done() || !SetGroupTiming(timing))
            return false;
        out.Text(TimingText(timing.nDeLength, timing.nDeHeight, timing.nRefreshRate));
        return true;
    });

    On(Call::SetScreenWallResolution3Sdi, [this](Reader& in, Writer&) {
        tagSCREEN_RESOLUTIONEX timing;
        return in.Record(timing) && in.Done() && SetGroupTiming(timing);
    });

    On(Call::SetScreenWallResolution, [this](Reader& in, Writer&) {
        tagSCREEN_RESOLUTIONEX timing;
        return in.Record(timing) && in.Done() && SetGroupTiming(timing);
    });

    On(Call::Korvath500SetScreenWallResolution, [this](Reader& in, Writer&) {
        tagOUTPUT_CHANNL_RESOLUTION timing;
        return in.Record(timing) && in.Done() && SetKorvathTiming(timing);
    });

    On(Call::Korvath500SetScreenWallResolution2, [this](Reader& in, Writer& out) {
        tagOUTPUT_CHANNL_RESOLUTION timing;
        if (!in.Record(timing) || !in.Done() || !SetKorvathTiming(timing))
            return false;
        out.Text(TimingText(timing.nDeLength, timing.nDeHeight, timing.nRefreshRate));
        return true;
    });
}
