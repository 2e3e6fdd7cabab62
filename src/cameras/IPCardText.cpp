/*
 * Converts URLs and network addresses between typed and held forms and checks them on the way. The
 * parsers work on local values and write their output only once the whole text is accepted, so a
 * failure leaves the caller's value as it was. A URL goes through CleanUrl first and, once
 * encoded, through CheckUrl. DottedText and MacText undo the byte orders that ParseDotted and
 * ParseMac set up, so the two sides must change together.
 */
#include "cameras/IPCardText.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

namespace ipcardtext {

namespace {

bool IsLineEnd(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

bool ParseHexPair(const QString& text, uint8_t* value)
{
    if (text.size() != 2)
        return false;
    bool ok = false;
    // Two hexadecimal digits give at most 255, so the cast below loses nothing.
    const uint v = text.toUInt(&ok, 16);
    if (!ok)
        return false;
    *value = static_cast<uint8_t>(v);
    return true;
}

}  // namespace

QString CleanUrl(QString text)
{
    qsizetype begin = 0;
    while (begin < text.size() && IsLineEnd(text[begin]))
        ++begin;
    qsizetype end = text.size();
    while (end > begin && IsLineEnd(text[end - 1]))
        --end;
    // CR LF pairs go until none is left: "\r\r\n\n" holds a second pair once the first has gone.
    // Each LF that meets a CR kept just before it takes that CR away, which is the same in one
    // pass.
    QString cleaned;
    cleaned.reserve(end - begin);
    for (qsizetype i = begin; i < end; ++i) {
        // In "a\r\r\n\nb" the first LF removes the second CR and the second LF the first, which
        // leaves "ab".
        if (text[i] == QLatin1Char('\n') && !cleaned.isEmpty() && cleaned.back() == QLatin1Char('\r'))
            cleaned.chop(1);
        else
            cleaned.append(text[i]);
    }
    return cleaned;
}

UrlProblem CheckUrl(std::string_view ansi, size_t maxBytes)
{
    // The order of the checks decides which problem is named when a text has several.
    if (ansi.find('\0') != std::string_view::npos)
        return UrlProblem::Nul;
    if (ansi.find_first_of("<>") != std::string_view::npos)
        return UrlProblem::Markup;
    if (ansi.find_first_of("\r\n") != std::string_view::npos)
        return UrlProblem::LineBreak;
    // The limit leaves out the terminator, so a text of exactly maxBytes passes.
    if (ansi.size() > maxBytes)
        return UrlProblem::TooLong;
    return UrlProblem::None;
}

std::string UrlOfReply(std::string_view reply)
{
    // The reply's own picture number and separator sit between "(url" and the URL.
    constexpr size_t kSkip = 6;
    const size_t at = reply.find("(url");
    // Without the length check substr would throw for a start past the end.
    if (at == std::string_view::npos || reply.size() < at + kSkip)
        return {};
    // "(url1,rtsp:s" gives "rtsp:s".
    return std::string(reply.substr(at + kSkip));
}

bool ParseDotted(const QString& text, uint32_t* held)
{
    // Empty parts are kept, so "1..2.3" also has four and is refused by the length check below.
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    uint32_t value = 0;
    for (const QString& part : parts) {
        if (part.isEmpty() || part.size() > 3)
            return false;
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        // One to three digits are left here, so the conversion cannot overflow; 999 is the most
        // that reaches the range check.
        const uint number = part.toUInt();
        if (number > 255)
            return false;
        value = (value << 8) | number;
    }
    *held = value;
    return true;
}

bool ParseMac(const QString& text, uint8_t (&held)[6])
{
    const QString trimmed = text.trimmed();
    // A single '-' makes it the separator for the whole text, so mixed separators are refused.
    const QChar separator = trimmed.contains(QLatin1Char('-')) ? QLatin1Char('-') : QLatin1Char(':');
    const QStringList parts = trimmed.split(separator);
    if (parts.size() != 6)
        return false;
    uint8_t bytes[6];
    // The first pair goes last: "01:02:03:04:05:06" is held as 06 05 04 03 02 01.
    for (int i = 0; i < 6; ++i)
        if (!ParseHexPair(parts[i], &bytes[5 - i]))
            return false;
    std::copy(std::begin(bytes), std::end(bytes), std::begin(held));
    return true;
}

bool ParseAddress(int channel, const QString& ip, const QString& mask, const QString& gateway, const QString& mac,
                  tagIPSLOTCARD_IP* card)
{
    tagIPSLOTCARD_IP parsed;
    parsed.nChannel = channel;
    if (!ParseDotted(ip, &parsed.dwIP) || !ParseDotted(mask, &parsed.dwMask) ||
        !ParseDotted(gateway, &parsed.dwGateway) || !ParseMac(mac, parsed.byMAC))
        return false;
    *card = parsed;
    return true;
}

QString DottedText(uint32_t held)
{
    return QString::asprintf("%d.%d.%d.%d", (held >> 24) & 0xFF, (held >> 16) & 0xFF, (held >> 8) & 0xFF, held & 0xFF);
}

QString MacText(const uint8_t (&held)[6])
{
    return QString::asprintf("%02X:%02X:%02X:%02X:%02X:%02X", held[5], held[4], held[3], held[2], held[1], held[0]);
}

}  // namespace ipcardtext
