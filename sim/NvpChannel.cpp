/*
 * Keeps two sets of numbers for one input, the scenario's and the current ones, and lets a new set
 * in only when all of it is in range. Read fills the defaults and Reset copies them over the
 * current values, which Set then changes and Write reports.
 */
#include "NvpChannel.h"

#include <QJsonArray>

#include <algorithm>

namespace {

constexpr int kNvpMaxLevel = 255;
constexpr int kNvpMaxCrop = 128;
constexpr int kNvpMaxSize = 8192;

bool NvpAcceptable(const int (&v)[NvpChannel::kFields])
{
    auto within = [](int value, int max) { return value >= 0 && value <= max; };
    // The loops walk the enum, so the order of the fields in Field decides which limit applies to
    // which.
    for (int f = NvpChannel::Contrast; f <= NvpChannel::Grey; ++f)
        if (!within(v[f], kNvpMaxLevel))
            return false;
    for (int f = NvpChannel::CropLeft; f <= NvpChannel::CropBottom; ++f)
        if (!within(v[f], kNvpMaxCrop))
            return false;
    return within(v[NvpChannel::Width], kNvpMaxSize) && within(v[NvpChannel::Height], kNvpMaxSize);
}

}  // namespace

bool NvpChannel::Read(ScenarioReader& in)
{
    in.Ints("nvp", defaults, kFields);
    if (in.Ok() && !NvpAcceptable(defaults))
        return in.Fail(in.Path("nvp"), QStringLiteral("picture values 0..255, crops 0..128"));
    Reset();
    return in.Ok();
}

void NvpChannel::Write(QJsonObject* card) const
{
    QJsonArray a;
    for (int v : values)
        a.append(v);
    card->insert(QStringLiteral("nvp"), a);
}

bool NvpChannel::Set(int contrast, int brightness, int saturation, int grey, const int* crops)
{
    int next[kFields];
    // Starting from the current values keeps the measured size, and the crops when none are given;
    // a refused set leaves values untouched.
    std::copy(values, values + kFields, next);
    next[Contrast] = contrast;
    next[Brightness] = brightness;
    next[Saturation] = saturation;
    next[Grey] = grey;
    if (crops)
        std::copy(crops, crops + 4, next + CropLeft);
    if (!NvpAcceptable(next))
        return false;
    std::copy(next, next + kFields, values);
    return true;
}

void NvpChannel::Reset()
{
    std::copy(defaults, defaults + kFields, values);
}
