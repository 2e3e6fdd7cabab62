/*
 * Integer arithmetic without shared state: gap conversion, bank sizes, hexadecimal byte lists and
 * the check of a custom timing. Degenerate divisors are caught before each division, and the
 * fallback is the unchanged coordinate or 0.
 */
#include "wall/view/WallHelpers.h"

#include <QStringList>

#include <climits>
#include <cmath>
#include <cstdio>

int AddGapsToCoord(int unit, int gap, int coord)
{
    if (gap <= 0 || unit == 0)
        return coord;
    // With unit 100 and gap 10, coordinate 250 lies 50 into the third screen: 50 + 2 * 110 = 270.
    return coord % unit + coord / unit * (unit + gap);
}

int RemoveGapsFromCoord(int unit, int gap, int coord)
{
    if (gap < 0 || unit + gap == 0)
        return coord;
    // Single precision, like the other wall-pixel conversions, so both sides round alike.
    const float cells = std::floor(static_cast<float>(coord) / static_cast<float>(unit + gap));
    // The way back: 270 / 110 floors to 2 whole screens, so two gaps go and 250 remains.
    return coord - gap * static_cast<int>(cells);
}

int BankLabelWidth(int size, int count)
{
    if (count < 1)
        return 0;
    // In quarters of a monitor, n monitors and n - 1 gaps make 5n - 1: 900 pixels for 3 monitors
    // give 3600 / 14 = 257.
    return size * 4 / (count * 5 - 1);
}

int BankWidth(int size, int cols, int count)
{
    return cols * ((BankLabelWidth(size, count) * 5 / 4) * 5 / 4);
}

int ScaleBankSize(int a, int b, int c, int d, int e)
{
    if (c * e == 0)
        return 0;
    return b * d * a / (c * e);
}

int ParseHexBytes(const QString& text, std::uint8_t* out, int capacity)
{
    int count = 0;
    const QStringList tokens = text.split(QLatin1Char(' '));
    for (const QString& raw : tokens) {
        if (count >= capacity)
            break;
        const QByteArray token = raw.trimmed().toLatin1();
        if (token.isEmpty())
            continue;
        // Starting from 0 means a token that is not hexadecimal still stores a 0 byte and keeps
        // its place in the table.
        unsigned int value = 0;
        std::sscanf(token.constData(), "%02x", &value);
        out[count++] = static_cast<std::uint8_t>(value & 0xFF);
    }
    return count;
}

bool CheckTimingClock(int hTotal, int vTotal, int refresh, int hActive, int vActive, int hOther, int vOther,
                      int& hRest, int& vRest, int& clockMHz, int& clockFraction)
{
    hRest = hTotal - hActive - hOther;
    vRest = vTotal - vActive - vOther;
    // 64 bits: large totals at high refresh rates pass 2^31 before the halving, and a wrapped
    // product could pass for a valid clock.
    long long clock = 0;
    // The builtin answers true when a product does not fit; both rests are already set by then.
    if (__builtin_mul_overflow(static_cast<long long>(hTotal), static_cast<long long>(vTotal), &clock)
        || __builtin_mul_overflow(clock, static_cast<long long>(refresh), &clock)) {
        clockMHz = INT_MAX;
        clockFraction = 0;
        return false;
    }
    if (hActive > 2559)
        clock /= 2;
    const long long mhz = clock / 1000000;
    clockMHz = mhz > INT_MAX ? INT_MAX : mhz < INT_MIN ? INT_MIN : static_cast<int>(mhz);
    // 2200 x 1125 at 60 Hz is 148500000: 148 MHz and a fraction of 32768.
    clockFraction = static_cast<int>(static_cast<double>(clock % 1000000) / 1000000.0 * 65536);
    return hRest >= 0 && vRest >= 0 && clockMHz >= 1 && clockMHz <= 165;
}
