#pragma once
// Integer arithmetic of the panel layouts: products are taken in 64 bits and brought back to
// coordinates, so that a damaged configuration cannot overflow an int on the way.

#include "app/Rect.h"
#include "wall/view/WallHelpers.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace layoutmath {

// Half the int range leaves room for the sums made with a coordinate.
inline int ToInt(long long value)
{
    constexpr long long kLimit = INT_MAX / 2;
    return static_cast<int>(std::clamp(value, -kLimit, kLimit));
}

// A floating-point product truncated toward zero; no number gives 0.
inline int Trunc(double value)
{
    if (!std::isfinite(value))
        return 0;
    return ToInt(static_cast<long long>(std::clamp(value, -4e18, 4e18)));
}

inline CRect MakeRect(long long left, long long top, long long width, long long height)
{
    return {ToInt(left), ToInt(top), ToInt(left + width), ToInt(top + height)};
}

// Width of a monitor bank of that height: banks of one or two rows draw their monitors in two
// thirds of it.
inline int BankWidthForHeight(long long height, int cols, int rows)
{
    return BankWidth(ToInt(rows > 2 ? height : height * 2 / 3), cols, rows);
}

}  // namespace layoutmath
