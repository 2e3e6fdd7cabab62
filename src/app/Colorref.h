#pragma once
// Colours as the configuration files store them: a decimal COLORREF, 0x00BBGGRR (red in the
// lowest byte), so 16776960 (0xFFFF00) is cyan, not yellow.

#include <QColor>

#include <cstdint>

using COLORREF = std::uint32_t;

inline QColor ColorrefToQColor(COLORREF cr)
{
    return QColor(static_cast<int>(cr & 0xFF), static_cast<int>((cr >> 8) & 0xFF), static_cast<int>((cr >> 16) & 0xFF));
}

inline COLORREF QColorToColorref(const QColor& color)
{
    return static_cast<COLORREF>(color.red()) | (static_cast<COLORREF>(color.green()) << 8) |
           (static_cast<COLORREF>(color.blue()) << 16);
}
