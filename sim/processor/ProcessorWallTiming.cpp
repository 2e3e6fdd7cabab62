// A screen group's wall timing in the form a scene file keeps it: twelve values after the group,
// "<sset,group,v1,...,v12>". HT_GetScreenWallResolutionPassby reads them; the same text sent back
// as raw data (HT_SendRawData) sets the group's timing, which the next read returns.
//
// The twelve values are, in order, the scenario keys lineRate, pixelRate, vFrontPorch, height,
// hFrontPorch, width, hSyncWidth, vSyncWidth, refreshRate, mode, hPolarity and vPolarity of the
// group's "resolution" (docs/processor-protocol.md).
#include "processor/ProcessorRole.h"

#include <QRegularExpression>

using contrl::wire::Call;
using contrl::wire::Reader;
using contrl::wire::Writer;

namespace {

constexpr int tagSCREEN_RESOLUTIONEX::*kPassbyFields[] = {
    &tagSCREEN_RESOLUTIONEX::nLineRate,    &tagSCREEN_RESOLUTIONEX::nPixelRate,  &tagSCREEN_RESOLUTIONEX::nVFrontPorch,
    &tagSCREEN_RESOLUTIONEX::nDeHeight,    &tagSCREEN_RESOLUTIONEX::nHFrontPorch, &tagSCREEN_RESOLUTIONEX::nDeLength,
    &tagSCREEN_RESOLUTIONEX::nHSyncWidth,  &tagSCREEN_RESOLUTIONEX::nVSyncWidth,  &tagSCREEN_RESOLUTIONEX::nRefreshRate,
    nullptr,  // the group's mode
    &tagSCREEN_RESOLUTIONEX::nHPolarity,   &tagSCREEN_RESOLUTIONEX::nVPolarity,
};
static_assert(std::size(kPassbyFields) == 12);

}  // namespace

void ProcessorRole::RegisterWallTimingCalls()
{
    On(Call::GetScreenWallResolutionPassby, [this](Reader& in, Writer& out) {
        tagSCREEN_RESOLUTION_PASSBY record;
        if (!in.Record(record) || !in.Done())
            return false;
        const Group* g = FindGroup(record.nGroup);
        if (!g || !g->hasResolution)
            return false;
        for (size_t i = 0; i < std::size(kPassbyFields); ++i)
            record.nValues[i] = kPassbyFields[i] ? g->timing.*kPassbyFields[i] : g->mode;
        out.Record(record);
        return true;
    });
}

void ProcessorRole::TakeRawTiming(const QByteArray& block)
{
    static const QRegularExpression sset(QStringLiteral("^<sset((?:,-?\\d{1,10}){13})>$"));
    const QRegularExpressionMatch match = sset.match(QString::fromLatin1(block));
    if (!match.hasMatch())
        return;
    const QStringList numbers = match.captured(1).mid(1).split(QLatin1Char(','));
    int values[13];
    for (int i = 0; i < 13; ++i) {
        bool ok = false;
        values[i] = numbers[i].toInt(&ok);
        if (!ok)
            return;
    }
    Group* g = FindGroup(values[0]);
    if (!g)
        return;
    for (size_t i = 0; i < std::size(kPassbyFields); ++i) {
        if (kPassbyFields[i])
            g->timing.*kPassbyFields[i] = values[i + 1];
        else
            g->mode = values[i + 1];
    }
    g->timing.nGroup = values[0];
    g->hasResolution = true;
}
