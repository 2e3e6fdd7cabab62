/*
 * Converts overlay settings between the dialog's record and their outside forms: keys of a profile
 * file, the processor's fixed-size record and a text file holding a bitmap. One profile section
 * serves all channels and quarters, told apart by a key prefix, and loading and saving walk the
 * same key tables so that each finds what the other wrote. OverlayRefusal is the length check that
 * packing relies on before it copies into fixed fields. The functions keep no state between calls.
 */
#include "settings/FontOverlapSettings.h"

#include "app/Language.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

const QString kSection = QStringLiteral("FONTOVERLAP");
// Faces outside these lengths are names no font dialog ever gave: the file was edited or damaged.
constexpr int kMinFaceChars = 1;
constexpr int kMaxFaceChars = 20;
// The text is read into a buffer of this many characters, as the file has always been read.
constexpr int kTextBufferChars = 260;

// A UTF-8 text fits a field when its terminator does too.
bool FitsField(const QString& text, size_t fieldSize)
{
    // Bytes count here, not characters. With three bytes to a common Chinese character, a 128-byte
    // field takes 42 of them (126 bytes) but not 43 (129 bytes).
    return static_cast<size_t>(text.toUtf8().size()) < fieldSize;
}

void CopyField(const QString& text, char* field, size_t fieldSize)
{
    const QByteArray bytes = text.toUtf8();
    // Clearing the whole field first supplies the terminator and leaves no stray bytes behind the
    // text. The copy stops at fieldSize - 1, so fieldSize must be at least 1.
    std::memset(field, 0, fieldSize);
    std::memcpy(field, bytes.constData(), std::min(static_cast<size_t>(bytes.size()), fieldSize - 1));
}

void SplitColour(COLORREF colour, uint8_t (&rgb)[3])
{
    // A COLORREF holds red in its lowest byte: 0x00336699 splits into 0x99, 0x66, 0x33.
    rgb[0] = static_cast<uint8_t>(colour & 0xFF);
    rgb[1] = static_cast<uint8_t>((colour >> 8) & 0xFF);
    rgb[2] = static_cast<uint8_t>((colour >> 16) & 0xFF);
}

QString Key(int nChannel, int nQuadrant, const char* name)
{
    // Channel 3, quarter 2 and "text" give "3_2_text".
    return QStringLiteral("%1_%2_").arg(nChannel).arg(nQuadrant) + QLatin1String(name);
}

// The number keys in the order the file has always been written, after text, font_height and font.
struct NumberKey {
    const char* name;
    // A pointer to member lets one loop read or write any of the fields, so an entry added to a
    // table is both loaded and saved.
    int tagOverlaySettings::*field;
};
const NumberKey kPositionAndModeKeys[] = {
    {"pos_x", &tagOverlaySettings::nPosX},
    {"pos_y", &tagOverlaySettings::nPosY},
    {"mode", &tagOverlaySettings::nMode},
    {"mode_index", &tagOverlaySettings::nModeIndex},
};
const NumberKey kStyleAndOffsetKeys[] = {
    {"IsBold", &tagOverlaySettings::bBold},
    {"Italic", &tagOverlaySettings::bItalic},
    {"IsStrikeOut", &tagOverlaySettings::bStrikeOut},
    {"xOffset", &tagOverlaySettings::nXOffset},
    {"yOffset", &tagOverlaySettings::nYOffset},
};

}  // namespace

QString OverlayRefusal(const tagOverlaySettings& settings)
{
    // An empty result means that the settings fit. The text is tested first, so its message is the
    // one given when both are too long.
    if (!FitsField(settings.strText, sizeof(tagOVERLAPCONTEXT::szText)))
        return LanguageText("输入字符过长：UTF-8 编码后最多 127 个字节。",
                            "輸入字符過長：UTF-8 編碼後最多 127 個字節。",
                            "The text is too long: at most 127 bytes in UTF-8.");
    if (!FitsField(settings.strFaceName, sizeof(tagOVERLAPCONTEXT::szFaceName)))
        return LanguageText("字体名称过长：UTF-8 编码后最多 47 个字节。", "字體名稱過長：UTF-8 編碼後最多 47 個字節。",
                            "The font name is too long: at most 47 bytes in UTF-8.");
    return QString();
}

bool PackOverlayRecord(const tagOverlaySettings& settings, const tagOverlayTarget& target,
                       const tagOverlayChannelReport& report, tagOVERLAPCONTEXT* record)
{
    if (!record || !OverlayRefusal(settings).isEmpty())
        return false;
    // Filled in a local record and copied out at the end, so the caller's record stays untouched
    // on failure.
    tagOVERLAPCONTEXT r;
    r.nWholeChannel = 1;
    // A smaller height is raised only in what is sent; the settings keep the typed number.
    r.nFontHeight = std::max(settings.nFontHeight, kMinOverlayHeight);
    r.bBold = settings.bBold;
    r.bItalic = settings.bItalic;
    CopyField(settings.strFaceName, r.szFaceName, sizeof(r.szFaceName));
    CopyField(settings.strText, r.szText, sizeof(r.szText));
    r.nMode = settings.nMode;
    SplitColour(settings.crFront, r.byFront);
    SplitColour(settings.crBack, r.byBack);
    r.nChannel = target.nChannel;
    r.nStartX = settings.nPosX;
    r.nStartY = settings.nPosY;

    if (target.nChannelType == kFourPictureChannel) {
        const int w = report.picture.nWidth;
        const int h = report.picture.nHeight;
        r.nWholeChannel = 0;
        // Each quarter is half the picture in both directions, and the start is moved from the
        // quarter's corner to picture coordinates. For 1920 x 1080 and quarter 4 the area is 960 x
        // 540 at (960, 540), and position (10, 20) becomes start (970, 560). The halves are
        // rounded down, so an odd size leaves its last column or row outside the quarters.
        if (target.nQuadrant >= 1 && target.nQuadrant <= 4) {
            const bool right = target.nQuadrant == 2 || target.nQuadrant == 4;
            const bool lower = target.nQuadrant >= 3;
            r.nAreaX = right ? w / 2 : 0;
            r.nAreaY = lower ? h / 2 : 0;
            r.nAreaWidth = w / 2;
            r.nAreaHeight = h / 2;
            r.nStartX = r.nAreaX + settings.nPosX;
            r.nStartY = r.nAreaY + settings.nPosY;
        } else {
            // A quarter outside 1 to 4 gets the whole picture as its area, and the start goes to
            // 0, 0 whatever position is set.
            r.nAreaWidth = w;
            r.nAreaHeight = h;
            r.nStartX = 0;
            r.nStartY = 0;
        }
    } else if (target.nChannelType == kVgaChannel) {
        // The end positions are inclusive, hence the plus one: 0 to 1023 is 1024 wide.
        r.nAreaWidth = report.vga.nHEnd - report.vga.nHStart + 1;
        r.nAreaHeight = report.vga.nVEnd - report.vga.nVStart + 1;
    } else {
        r.nAreaWidth = report.picture.nWidth;
        r.nAreaHeight = report.picture.nHeight;
    }
    *record = r;
    return true;
}

QString OverlaySettingsFile(const QString& controllerDir)
{
    return controllerDir + QStringLiteral("FontOverlap\\font_list.txt");
}

void LoadOverlaySettings(const QString& file, int nChannel, int nQuadrant, const QString& interfaceFace,
                         tagOverlaySettings* settings)
{
    const platform::ProfileReader in(file);
    const tagOverlaySettings defaults;
    const auto number = [&](const char* name, int defaultValue) {
        return in.GetInt(kSection, Key(nChannel, nQuadrant, name), defaultValue);
    };
    const QString text = in.GetString(kSection, Key(nChannel, nQuadrant, "text"), QString(), kTextBufferChars);
    // Without a stored text the caller's strText stays, so a record used before must be reset
    // first, as SetOverlayTarget does.
    if (!text.isEmpty())
        settings->strText = text;
    settings->nFontHeight = number("font_height", defaults.nFontHeight);
    settings->strFaceName = in.GetString(kSection, Key(nChannel, nQuadrant, "font"), defaults.strFaceName);
    // An empty name or one of more than 20 characters is replaced by the interface's face.
    if (settings->strFaceName.size() < kMinFaceChars || settings->strFaceName.size() > kMaxFaceChars)
        settings->strFaceName = interfaceFace;
    // A missing key of these tables reads as 0, while height, font and colours fall back to the
    // defaults of tagOverlaySettings.
    for (const NumberKey& k : kPositionAndModeKeys)
        settings->*k.field = number(k.name, 0);
    // Colours are kept as signed decimal numbers, 16711680 for 0x00FF0000; the casts here and in
    // SaveOverlaySettings mirror each other.
    settings->crFront = static_cast<COLORREF>(number("front_clr", static_cast<int>(defaults.crFront)));
    settings->crBack = static_cast<COLORREF>(number("back_clr", static_cast<int>(defaults.crBack)));
    for (const NumberKey& k : kStyleAndOffsetKeys)
        settings->*k.field = number(k.name, 0);
}

bool SaveOverlaySettings(const QString& file, int nChannel, int nQuadrant, const tagOverlaySettings& settings)
{
    platform::ProfileBatch batch(file);
    bool written = true;
    const auto write = [&](const char* name, const QString& value) {
        // The call stands to the left of &&, so the remaining keys are still written after one
        // fails, and a single failure makes the total false.
        written = platform::WritePrivateProfileString(kSection, Key(nChannel, nQuadrant, name), value, file) && written;
    };
    write("text", settings.strText);
    write("font_height", QString::number(settings.nFontHeight));
    write("font", settings.strFaceName);
    for (const NumberKey& k : kPositionAndModeKeys)
        write(k.name, QString::number(settings.*k.field));
    write("front_clr", QString::number(static_cast<int>(settings.crFront)));
    write("back_clr", QString::number(static_cast<int>(settings.crBack)));
    for (const NumberKey& k : kStyleAndOffsetKeys)
        write(k.name, QString::number(settings.*k.field));
    // Commit stands first so that it runs whatever the single writes returned; success needs both.
    return batch.Commit() && written;
}

bool WriteFontDataFile(const QString& folder, int nChannel, int nQuadrant, const tagOverlaySettings& settings,
                       const uint8_t (&bitmap)[kFontDataBytes])
{
    // With mode 0, the entry that removes the overlay, there is nothing to write: no file is made
    // and the result is false.
    if (settings.nMode == 0)
        return false;
    // Channel 5 gives "5_2.fontdata" for quarter 2, but plain "5.fontdata" for quarter 1 and for
    // numbers outside 1 to 4.
    const QString name = nQuadrant >= 2 && nQuadrant <= 4 ? QStringLiteral("%1_%2.fontdata").arg(nChannel).arg(nQuadrant)
                                                          : QStringLiteral("%1.fontdata").arg(nChannel);
    QByteArray text;
    // Each bitmap byte becomes five characters, such as "0x1f,"; the extra 256 are for the
    // settings lines, so the text need not grow step by step.
    text.reserve(kFontDataBytes * 5 + 256);
    char hex[8];
    for (uint8_t b : bitmap) {
        std::snprintf(hex, sizeof(hex), "0x%02x,", b);
        text += hex;
    }
    uint8_t front[3];
    uint8_t back[3];
    SplitColour(settings.crFront, front);
    SplitColour(settings.crBack, back);
    const std::pair<const char*, int> lines[] = {
        {"hstart", settings.nPosX},      {"vstart", settings.nPosY},       {"mode", settings.nMode},
        {"front_color_R", front[0]},     {"front_color_G", front[1]},      {"front_color_B", front[2]},
        {"back_color_R", back[0]},       {"back_color_G", back[1]},        {"back_color_B", back[2]},
        {"sourcechl", nChannel},
    };
    // The line break comes before each entry because the bitmap bytes end in a comma without one;
    // the file's last line therefore has no line break.
    for (const auto& [key, value] : lines)
        text += '\n' + QByteArray(key) + '=' + QByteArray::number(value);
    QFile out(platform::NativePath(folder + name));
    // Permission is asked before opening, since Truncate empties an existing file at once. Success
    // also requires that the full length was accepted.
    return platform::FileWriteAllowed(folder + name) && out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(text) == text.size();
}

int HexPairValue(const char* pair)
{
    if (!pair)
        return -1;
    int value = 0;
    for (int i = 0; i < 2; ++i) {
        // std::tolower is defined only for unsigned char values and EOF, so a negative char must
        // be cast first.
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(pair[i])));
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        // Returning at the first character that is no hex digit also ends the read at the
        // terminator of a string shorter than two characters.
        if (digit < 0)
            return -1;
        // The first digit is the high one: "1F" gives 1, then 1 * 16 + 15 = 31.
        value = value * 16 + digit;
    }
    return value;
}
