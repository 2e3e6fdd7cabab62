#pragma once
// The system colours and the one system metric the owner-drawn controls paint with, taken from
// the application's palette and style so that a look applied to the program (CUiPalette) reaches
// them too. User-interface thread only.

#include <QColor>

#include <cstdint>

// 0x00BBGGRR, red in the lowest byte (the same type as app/Colorref.h gives the rooms above).
using COLORREF = std::uint32_t;

// The colour indexes, numbered as the controls' callers number them.
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_3DFACE = 15;
constexpr int COLOR_BTNFACE = COLOR_3DFACE;
constexpr int COLOR_3DSHADOW = 16;
constexpr int COLOR_BTNSHADOW = COLOR_3DSHADOW;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_3DHILIGHT = 20;
constexpr int COLOR_BTNHIGHLIGHT = COLOR_3DHILIGHT;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;

// The application palette's colour for the index (see the table in SystemMetrics.cpp); 0 (black)
// for an index not listed there.
COLORREF GetSysColor(int index);
// The same as a QColor, for painting.
QColor SysColor(int index);

// The metrics asked for: SM_CYMENU, the height of a one-line menu item in the application's style
// with the menu font. Any other index gives 0.
constexpr int SM_CYMENU = 15;
int GetSystemMetrics(int index);
