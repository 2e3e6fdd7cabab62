#pragma once
// Small helpers every subsystem uses: text conversions between interface strings and the
// narrow texts of files, devices and the network SDK; hexadecimal byte texts; the packed ids
// of tree items; output timing records; resolution tests; the time of day.

#include "app/ResolutionTiming.h"
#include "devices/contrl/ContrlTypes.h"

#include <QString>
#include <cstdint>
#include <string>

class QImage;

// ---- Text ------------------------------------------------------------------------------
// Narrow texts of files, devices and the SDK are in the ANSI code page (see platform/CodePage.h).
// The conversions hold at most 1023 bytes or characters, as the fixed buffers of the device
// records do; a longer text is cut at a character boundary.
constexpr int kConvertBufferSize = 1024;

std::string WideToAnsi(const QString& text);
QString AnsiToWide(const char* text);
QString AnsiToWide2(const char* text);
QString Utf8ToWide(const char* text);
std::string WideToUtf8(const QString& text);

bool CStringLessOrEqual(const QString& a, const QString& b);
bool CStringGreaterOrEqual(const QString& a, const QString& b);

// Two upper-case hexadecimal digits, high nibble first.
QString ByteToHexText(uint8_t value);
// The text is trimmed and read as two hexadecimal digits, high nibble first. A one-character
// text is the low nibble alone; a character that is no hexadecimal digit counts as 0.
int HexTextToByte(const QString& text);
// Reads blanks, an optional sign and decimal digits up to the first other character, as "%d" of
// the scanf family does, and moves p past them. False, with p and *value untouched, when no digit
// follows or the number lies outside int.
bool ScanDecimalInt(const char*& p, int* value);
// The text's leading decimal number as ScanDecimalInt reads it, or 0 when it has none.
int DecimalTextToInt(const QString& text);

QString GetEmptyText();
// Outside-screen power commands have no HTTP peer: nothing is sent, the result is -1.
int SendHttpRequestStub(const QString& request);

// ---- Packed ids of tree items ------------------------------------------------------------
// Source id: bit 31 a flag, bits 16..23 the device, bits 10..15 the source type, bits 0..9 the
// channel; processors of kinds 2 and 4 read the same id byte-wise.
inline uint32_t SourceIdFlag(uint32_t id) { return id >> 31; }
inline uint32_t SourceIdDevice(uint32_t id) { return (id >> 16) & 0xFF; }
inline uint32_t SourceIdByte2(uint32_t id) { return (id >> 16) & 0xFF; }
inline uint32_t SourceIdType(uint32_t id) { return (id >> 10) & 0x3F; }
inline uint32_t SourceIdChannel(uint32_t id) { return id & 0x3FF; }
inline uint32_t SourceIdByte1(uint32_t id) { return (id >> 8) & 0xFF; }
inline uint32_t SourceIdByte0(uint32_t id) { return id & 0xFF; }
inline uint32_t MakeSourceId(uint32_t type, uint32_t device, uint32_t channel)
{
    return channel + device * 0x10000u + (type & 0xFFFFFFu) * 1024u;
}
inline uint32_t MakeSourceId8(uint32_t device, uint32_t a, uint32_t b)
{
    return b + device * 0x10000u + (a & 0xFFFFFFu) * 256u;
}
inline bool IsSubItemId(uint32_t id) { return (id & 0xFFFF) > 255 && SourceIdByte0(id) != 0; }
inline bool IsChannelOnlyId(uint32_t id) { return id >= 256 && id <= 0xFFFF && SourceIdByte0(id) == 0; }

// Matrix tree id: bits 31 and 29 set, then three levels in bytes 2, 1 and 0.
inline bool IsMatrixTreeId(uint32_t id) { return (id & 0xA0000000u) == 0xA0000000u; }
inline uint32_t MatrixTreeIdByte2(uint32_t id) { return (id >> 16) & 0xFF; }
inline uint32_t MatrixTreeIdByte1(uint32_t id) { return (id >> 8) & 0xFF; }
inline uint32_t MatrixTreeIdByte0(uint32_t id) { return id & 0xFF; }
inline bool IsMatrixTreeLevel1(uint32_t id)
{
    return IsMatrixTreeId(id) && MatrixTreeIdByte2(id) != 0 && MatrixTreeIdByte1(id) == 0 && MatrixTreeIdByte0(id) == 0;
}
inline bool IsMatrixTreeLevel2(uint32_t id)
{
    return IsMatrixTreeId(id) && MatrixTreeIdByte1(id) != 0 && MatrixTreeIdByte0(id) == 0;
}
inline bool IsMatrixTreeLevel2b(uint32_t id) { return IsMatrixTreeLevel2(id); }
inline uint32_t MakeMatrixTreeId(uint32_t a, uint32_t b, uint32_t c)
{
    return 0xA0000000u | ((a & 0xFF) << 16) | ((b & 0xFF) << 8) | (c & 0xFF);
}

// Group tree id: bits 31 and 30 set.
inline bool IsGroupTreeId(uint32_t id) { return (id & 0xC0000000u) == 0xC0000000u; }
inline bool IsGroupTreeIdLevel1(uint32_t id) { return IsGroupTreeId(id) && (id & 0xFF) == 0; }
inline uint32_t MakeGroupTreeId(uint32_t a, uint32_t b, uint32_t c)
{
    return (a & 0xFF) * 0x10000u + (b & 0xFF) * 256u + (c & 0xFFFF) + 0xC0000000u;  // modulo 2^32
}

// ---- Output timing records ---------------------------------------------------------------
// Builds the table record from the wall timing a processor reports; the id holds the wall.
tagRESOLUTION_TIMING MakeTimingRecord(const tagSCREEN_RESOLUTIONEX& s);
// The wall timing to send for a table record.
tagSCREEN_RESOLUTIONEX MakeTimingRecordShort(int wall, const tagRESOLUTION_TIMING& t);
// The output-channel timing to send for a table record; 1080-line 25 Hz timings use a
// horizontal total of 2640.
tagOUTPUT_CHANNL_RESOLUTION MakeTimingRecordEx(int channel, const tagRESOLUTION_TIMING& t);
// 1 when the table record matches the reported wall timing (the refresh rate is not compared).
int CompareTimingRecords(const tagRESOLUTION_TIMING& t, const tagSCREEN_RESOLUTIONEX& s);

bool Is4kResolution(int w, int h);
bool Is1080p(int w, int h);

// Milliseconds since midnight UTC.
int GetMillisecondsOfDay();

// ---- Images and controls -----------------------------------------------------------------
// Premultiplies each pixel's colour by its alpha with integer division (byte * A / 255), as the
// layered drawing expects; the image becomes ARGB32 premultiplied. Returns the width.
int PremultiplyAlpha(QImage& image);
