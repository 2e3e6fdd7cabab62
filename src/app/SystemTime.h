#pragma once
// A calendar date and clock time in the layout the configuration records were designed with
// (the Windows SYSTEMTIME): eight 16-bit fields. Records such as the timed screen power keep only
// the hour and minute of it; the other fields stay 0.

#include <cstdint>

struct SYSTEMTIME {
    std::uint16_t wYear = 0;
    std::uint16_t wMonth = 0;
    std::uint16_t wDayOfWeek = 0;
    std::uint16_t wDay = 0;
    std::uint16_t wHour = 0;
    std::uint16_t wMinute = 0;
    std::uint16_t wSecond = 0;
    std::uint16_t wMilliseconds = 0;
};
