/*
 * Holds the sampling of a VGA input as one array of eight numbers, in the order of the Field enum.
 * Read fills the defaults from the scenario and Reset copies them to the current values; Set then
 * replaces those as a whole, and Write reports them.
 */
#include "VgaChannel.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// What the cards sample at most: 4096 pixels, lines and frequency steps, 32 phase steps.
constexpr int kMaxPosition = 4096;
constexpr int kMaxLevel = 256;
// The phase counts in eighths of a step, so 32 steps give 256.
constexpr int kMaxPhase = 32 * 8;

QJsonArray Ints(const int* values, int count)
{
    QJsonArray a;
    for (int i = 0; i < count; ++i)
        a.append(values[i]);
    return a;
}

// Both ends of a range are allowed, and first may equal last, which is an area one pixel wide or
// one line high.
bool Acceptable(const int (&v)[VgaChannel::kFields])
{
    auto within = [](int value, int max) { return value >= 0 && value <= max; };
    return within(v[VgaChannel::Contrast], kMaxLevel) && within(v[VgaChannel::Brightness], kMaxLevel) &&
           within(v[VgaChannel::Frequency], kMaxPosition) && within(v[VgaChannel::Phase], kMaxPhase) &&
           within(v[VgaChannel::Left], kMaxPosition) && within(v[VgaChannel::Right], kMaxPosition) &&
           within(v[VgaChannel::Top], kMaxPosition) && within(v[VgaChannel::Bottom], kMaxPosition) &&
           v[VgaChannel::Left] <= v[VgaChannel::Right] && v[VgaChannel::Top] <= v[VgaChannel::Bottom];
}

}  // namespace

bool VgaChannel::Read(ScenarioReader& in)
{
    present = in.Has("vga");
    in.Ints("vgaSampling", defaults, 4);
    // Fills elements 4 to 7, so Left, Right, Top and Bottom must stay together and last in the
    // enum.
    in.Ints("vga", defaults + Left, 4);
    in.Int("vgaMode", &mode);
    if (in.Ok() && mode != 0 && mode != 2)
        return in.Fail(in.Path("vgaMode"), QStringLiteral("expected 0 (VGA) or 2 (YPbPr)"));
    // Without "vga" the sampling goes unchecked, as Set and Write then do nothing.
    if (in.Ok() && present && !Acceptable(defaults))
        return in.Fail(in.Path("vga"), QStringLiteral("not a sampling the card can do"));
    Reset();
    return in.Ok();
}

void VgaChannel::Write(QJsonObject* card) const
{
    if (!present)
        return;
    card->insert(QStringLiteral("vga"), Ints(values + Left, 4));
    card->insert(QStringLiteral("vgaSampling"), Ints(values, 4));
    card->insert(QStringLiteral("vgaMode"), mode);
}

bool VgaChannel::Set(const int (&next)[kFields])
{
    // A refused set leaves the current values as they were.
    if (!present || !Acceptable(next))
        return false;
    std::copy(next, next + kFields, values);
    return true;
}

void VgaChannel::Reset()
{
    std::copy(defaults, defaults + kFields, values);
}

bool VgaChannel::SetMode(int next)
{
    if (!present || (next != 0 && next != 2))
        return false;
    mode = next;
    return true;
}
