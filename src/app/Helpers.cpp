/*
 * Stateless conversions and tests shared by the rest of the program. The text functions bring
 * strings to and from narrow encodings and cap them at one common length, and the timing functions
 * copy fields between the table record and the two device records. Number reading rests on
 * ScanDecimalInt, which DecimalTextToInt wraps with a default of 0.
 */
#include "app/Helpers.h"

#include "platform/CodePage.h"

#include <QImage>

#include <chrono>
#include <climits>
#include <cstring>

namespace {

// One less than the buffer size, 1023, which leaves room for a terminating zero.
constexpr size_t kMaxBytes = kConvertBufferSize - 1;

QString CutWide(QString text)
{
    if (text.size() > static_cast<qsizetype>(kMaxBytes)) {
        qsizetype n = static_cast<qsizetype>(kMaxBytes);
        // The last unit kept must not be the first half of a surrogate pair; if it is, the text
        // ends one unit earlier, at 1022.
        if (text.at(n - 1).isHighSurrogate())
            --n;
        text.truncate(n);
    }
    return text;
}

}  // namespace

std::string WideToAnsi(const QString& text)
{
    // Converted first and cut afterwards, because the limit counts bytes and not characters: in
    // GBK, 600 Chinese characters make 1200 bytes and are cut to 511 characters, 1022 bytes.
    const std::string ansi = platform::ToAnsi(text);
    return std::string(platform::CutAnsi(ansi, kMaxBytes));
}

QString AnsiToWide(const char* text)
{
    // A null pointer gives an empty string; strlen below must not see it.
    if (!text)
        return QString();
    return CutWide(platform::FromAnsi(std::string_view(text, std::strlen(text))));
}

QString AnsiToWide2(const char* text)
{
    return AnsiToWide(text);
}

QString Utf8ToWide(const char* text)
{
    if (!text)
        return QString();
    return CutWide(QString::fromUtf8(text));
}

std::string WideToUtf8(const QString& text)
{
    const QByteArray u8 = text.toUtf8();
    return std::string(platform::CutUtf8(std::string_view(u8.constData(), static_cast<size_t>(u8.size())), kMaxBytes));
}

bool CStringLessOrEqual(const QString& a, const QString& b)
{
    // Compares by UTF-16 code units, so case matters and the locale does not: "B" sorts before
    // "a".
    return a.compare(b) <= 0;
}

bool CStringGreaterOrEqual(const QString& a, const QString& b)
{
    return a.compare(b) >= 0;
}

QString ByteToHexText(uint8_t value)
{
    static const char kDigits[] = "0123456789ABCDEF";
    // For 0xA7 the high nibble 10 gives "A" and the low nibble 7 gives "7"; the third element ends
    // the string.
    const char text[3] = {kDigits[value >> 4], kDigits[value & 0x0F], 0};
    return QString::fromLatin1(text);
}

int HexTextToByte(const QString& text)
{
    // Lower-cased here, so the nibble lookup needs to know only a to f.
    const QString t = text.toLower().trimmed();
    auto nibble = [](QChar c) -> int {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return c.unicode() - '0';
        if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            return c.unicode() - 'a' + 10;
        return 0;
    };
    if (t.isEmpty())
        return 0;
    if (t.size() == 1)
        return nibble(t.at(0));
    // "1F" gives 1 * 16 + 15 = 31. Characters after the second are ignored, so "123" reads as
    // 0x12, which is 18.
    return nibble(t.at(0)) * 16 + nibble(t.at(1));
}

QString GetEmptyText()
{
    return QString();
}

int SendHttpRequestStub(const QString&)
{
    return -1;
}

// The interlace fields are not set here, since nothing is read for them from the wall timing.
tagRESOLUTION_TIMING MakeTimingRecord(const tagSCREEN_RESOLUTIONEX& s)
{
    tagRESOLUTION_TIMING t;
    t.nId = s.nGroup;
    t.nHFrontPorch = s.nHFrontPorch;
    t.nVFrontPorch = s.nVFrontPorch;
    t.nDeLength = s.nDeLength;
    t.nDeHeight = s.nDeHeight;
    t.nPixelRate = s.nPixelRate;
    t.nLineRate = s.nLineRate;
    t.nVSyncWidth = s.nVSyncWidth;
    t.nHSyncWidth = s.nHSyncWidth;
    t.nHPolarity = s.nHPolarity;
    t.nVPolarity = s.nVPolarity;
    t.nRefreshRate = s.nRefreshRate;
    return t;
}

tagSCREEN_RESOLUTIONEX MakeTimingRecordShort(int wall, const tagRESOLUTION_TIMING& t)
{
    tagSCREEN_RESOLUTIONEX s;
    s.nGroup = wall;
    s.nLineRate = t.nLineRate;
    s.nPixelRate = t.nPixelRate;
    s.nRefreshRate = t.nRefreshRate;
    s.nHFrontPorch = t.nHFrontPorch;
    s.nVFrontPorch = t.nVFrontPorch;
    s.nDeHeight = t.nDeHeight;
    s.nDeLength = t.nDeLength;
    s.nHSyncWidth = t.nHSyncWidth;
    s.nVSyncWidth = t.nVSyncWidth;
    s.nHPolarity = t.nHPolarity;
    s.nVPolarity = t.nVPolarity;
    return s;
}

tagOUTPUT_CHANNL_RESOLUTION MakeTimingRecordEx(int channel, const tagRESOLUTION_TIMING& t)
{
    tagOUTPUT_CHANNL_RESOLUTION r;
    r.nChannel = channel;
    r.nLineRate = t.nLineRate;
    // 1080-line 25 Hz outputs run with the longer 2640-pixel line.
    r.nPixelRate = (t.nDeHeight == 1080 && t.nRefreshRate == 25) ? 2640 : t.nPixelRate;
    r.nRefreshRate = t.nRefreshRate;
    r.nHFrontPorch = t.nHFrontPorch;
    r.nVFrontPorch = t.nVFrontPorch;
    r.nDeHeight = t.nDeHeight;
    r.nDeLength = t.nDeLength;
    r.nHSyncWidth = t.nHSyncWidth;
    r.nVSyncWidth = t.nVSyncWidth;
    r.nHPolarity = t.nHPolarity;
    r.nVPolarity = t.nVPolarity;
    // Unlike the wall timing, the channel record also takes the interlace fields.
    r.nInterlaceV = t.nInterlaceV;
    r.nInterlaceH = t.nInterlaceH;
    return r;
}

int CompareTimingRecords(const tagRESOLUTION_TIMING& t, const tagSCREEN_RESOLUTIONEX& s)
{
    return (t.nHFrontPorch == s.nHFrontPorch && t.nVFrontPorch == s.nVFrontPorch && t.nDeLength == s.nDeLength
            && t.nDeHeight == s.nDeHeight && t.nPixelRate == s.nPixelRate && t.nLineRate == s.nLineRate
            && t.nVSyncWidth == s.nVSyncWidth && t.nHSyncWidth == s.nHSyncWidth && t.nHPolarity == s.nHPolarity
            && t.nVPolarity == s.nVPolarity)
        ? 1 : 0;
}

bool Is4kResolution(int w, int h)
{
    // Besides full 3840x2160, the half-width 1920x2160 and the taller 3840x2400 count as 4K.
    return (w == 3840 && h == 2160) || (w == 1920 && h == 2160) || (w == 3840 && h == 2400);
}

bool Is1080p(int w, int h)
{
    return w == 1920 && h == 1080;
}

int GetMillisecondsOfDay()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    // The clock's epoch is a UTC midnight, so taking off the whole days leaves the time of day:
    // 01:00:00.250 gives 3600250.
    const auto sinceMidnight = now - floor<days>(now);
    return static_cast<int>(duration_cast<milliseconds>(sinceMidnight).count());
}

int PremultiplyAlpha(QImage& image)
{
    if (image.isNull())
        return 0;
    // The loop reads each pixel as a 32-bit QRgb with straight alpha, so other formats are
    // converted first.
    if (image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            // Integer division rounds down: red 200 at alpha 128 gives 25600 / 255 = 100.
            line[x] = qRgba(qRed(p) * a / 255, qGreen(p) * a / 255, qBlue(p) * a / 255, a);
        }
    }
    // Only relabels the pixels; convertToFormat would multiply by alpha a second time.
    image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    return image.width();
}

int DecimalTextToInt(const QString& text)
{
    const std::string bytes = text.toUtf8().toStdString();
    const char* p = bytes.c_str();
    int value = 0;
    // The scan moves only the local pointer, and the string's terminating zero ends it.
    return ScanDecimalInt(p, &value) ? value : 0;
}

bool ScanDecimalInt(const char*& p, int* value)
{
    // Works on a copy of p, so a failed read leaves the caller's pointer where it was.
    const char* q = p;
    while (*q == ' ' || *q == '\t' || *q == '\n' || *q == '\r' || *q == '\f' || *q == '\v')
        ++q;
    bool negative = false;
    if (*q == '+' || *q == '-')
        negative = *q++ == '-';
    if (*q < '0' || *q > '9')
        return false;
    long long number = 0;
    for (; *q >= '0' && *q <= '9'; ++q) {
        number = number * 10 + (*q - '0');
        // Checked after each digit, so a long run of digits cannot overflow the long long. One
        // above INT_MAX is let through because "-2147483648" is a valid int; without the minus
        // sign, the range test below rejects it.
        if (number > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    if (negative)
        number = -number;
    if (number > INT_MAX || number < INT_MIN)
        return false;
    *value = static_cast<int>(number);
    p = q;
    return true;
}
