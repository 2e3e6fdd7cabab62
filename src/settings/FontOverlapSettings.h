#pragma once
// The text overlay of one channel (or one quarter of a four-picture channel): what the operator
// sets, how it travels to the processor as one record, and how it is kept per channel and
// quarter in the controller's FontOverlap\font_list.txt.

#include "app/Colorref.h"
#include "devices/contrl/ContrlTypes.h"

#include <QString>

#include <cstdint>

struct tagOverlaySettings {
    QString strText;
    QString strFaceName = QStringLiteral("宋体");
    int nFontHeight = 28;  // points
    int bBold = 0;
    int bItalic = 0;
    int bStrikeOut = 0;  // kept in the file; the processor draws no strike-out
    COLORREF crFront = 255;
    COLORREF crBack = 0;
    int nMode = 0;  // 0 no overlay, 1 transparent background, 3 opaque background
    int nModeIndex = 0;  // the entry of the mode list
    int nPosX = 0;  // where the text starts inside the channel (or quarter), pixels
    int nPosY = 0;
    int nXOffset = 0;  // kept in the file only
    int nYOffset = 0;
};

// Which channel the overlay goes on.
struct tagOverlayTarget {
    int nChannel = 0;
    int nChannelType = 0;  // 9 four-picture channel, 1 VGA channel, other: any other kind
    int nQuadrant = 1;     // 1..4 left-top, right-top, left-bottom, right-bottom; 1 for other kinds
};
constexpr int kFourPictureChannel = 9;
constexpr int kVgaChannel = 1;

// What the processor told of the channel's size before the record is built: the picture size
// (four-picture and other channels) or the VGA ranges (VGA channels). A query that failed leaves
// its record zeroed.
struct tagOverlayChannelReport {
    tagNonVGAVisualRect picture;
    tagVGAChannelConfig vga;
};

// The processor takes no height below 5 points.
constexpr int kMinOverlayHeight = 5;

// Why the settings cannot travel: a text or face name too long for its field once in UTF-8, named
// in the interface language. Empty when they can.
QString OverlayRefusal(const tagOverlaySettings& settings);

// The record for the target: the whole channel, or the quarter of a four-picture channel, with
// the area and start the report gives (halves truncated). False, *record untouched, when
// OverlayRefusal refuses the settings.
bool PackOverlayRecord(const tagOverlaySettings& settings, const tagOverlayTarget& target,
                       const tagOverlayChannelReport& report, tagOVERLAPCONTEXT* record);

// ---- font_list.txt ---------------------------------------------------------------------------

// controllerDir + "FontOverlap\font_list.txt".
QString OverlaySettingsFile(const QString& controllerDir);

// Reads the keys of (channel, quadrant) into *settings; a missing file or key gives the defaults
// of tagOverlaySettings, a number that does not parse 0, and an empty text leaves strText as it
// was. A face name of fewer than 1 or more than 20 characters becomes interfaceFace.
void LoadOverlaySettings(const QString& file, int nChannel, int nQuadrant, const QString& interfaceFace,
                         tagOverlaySettings* settings);
// Writes every key of (channel, quadrant) in one rewrite of the file; false when it failed (the
// file is then as it was).
bool SaveOverlaySettings(const QString& file, int nChannel, int nQuadrant, const tagOverlaySettings& settings);

// ---- Font-data files -------------------------------------------------------------------------
// A processor can also take an overlay as a drawn bitmap in a text file; the program builds no
// bitmap today, so nothing calls these.

constexpr int kFontDataBytes = 2048;

// folder + "<channel>.fontdata" (quadrant 0 or 1) or folder + "<channel>_<quadrant>.fontdata"
// (quadrant 2..4), created or truncated: every bitmap byte as "0x%02x,", then the start, mode,
// colours and channel as "\nkey=value" lines. Nothing is written for mode 0; false when it was
// not written.
bool WriteFontDataFile(const QString& folder, int nChannel, int nQuadrant, const tagOverlaySettings& settings,
                       const uint8_t (&bitmap)[kFontDataBytes]);
// The value of two hexadecimal digits of either case ("3F", "a0"); -1 for anything else.
int HexPairValue(const char* pair);
