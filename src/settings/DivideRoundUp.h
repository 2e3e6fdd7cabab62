#pragma once

// a / b, plus one when a remainder is left: the screens needed to cover a length of a pixels
// with screens b pixels wide. A b of 0 or less covers nothing (0).
inline int DivideRoundUp(int a, int b)
{
    if (b <= 0)
        return 0;
    return a / b + (a % b > 0 ? 1 : 0);
}
