/*
 * Turns a received block into a channel or a scene call, and formats the log line and the notice
 * datagram that go with it. CommandText cuts the block at its first zero byte, and ParseAlarmText
 * then reads the text by protocol number. EscapeLogText makes the same kind of text fit for one
 * log line, which LogLine puts behind a time stamp. No state is kept between calls, and a number
 * that cannot be read leaves its field at 0.
 */
#include "scenes/AlarmCommand.h"

#include "platform/CodePage.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

namespace alarmcmd {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The leading decimal number of the text (optional sign, then digits), held to the int range:
// a peer's "99999999999" must not wrap to another channel.
int LeadingInt(std::string_view text)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    std::int64_t value = 0;
    // One above the largest int, since the smallest int has that magnitude. Clamping after each
    // digit keeps the product far inside 64 bits: "99999999999" reaches 2147483648 at its tenth
    // digit, stays there at the next, and returns 2147483647.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<int>::max()} + 1;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kLimit)
            value = kLimit;
    }
    if (negative)
        return static_cast<int>(-value);  // -2^31 at most, which fits
    return static_cast<int>(value >= kLimit ? kLimit - 1 : value);
}

// One number of a scene call: an optional minus sign and 1 to 10 digits, read while it fits an
// int. *pos moves past it; false when there is none or it does not fit.
bool CallNumber(std::string_view text, size_t* pos, std::int64_t* out)
{
    size_t i = *pos;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative)
        ++i;
    const size_t first = i;
    std::int64_t value = 0;
    while (i < text.size() && IsDigit(text[i])) {
        // Ten digits cannot overflow 64 bits. Leading zeros count too, so "00000000001" is
        // refused.
        if (i - first >= 10)
            return false;
        value = value * 10 + (text[i] - '0');
        ++i;
    }
    if (i == first)
        return false;
    if (negative)
        value = -value;
    // 2147483648 is refused here, not clamped as in LeadingInt; *pos and *out then stay untouched.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return false;
    *pos = i;
    *out = value;
    return true;
}

bool StartsWithCall(std::string_view text)
{
    static constexpr std::string_view kCall = "<CALL,";
    if (text.size() < kCall.size())
        return false;
    for (size_t i = 0; i < kCall.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != kCall[i])
            return false;
    }
    return true;
}

// Fills the fields as far as the text can be read, and an early return leaves bValidCall false.
// "<CALL,4,2>" gives scene 5 on group 2 and is valid; "<CALL,320,0>" still stores scene 321 but is
// not valid.
void ReadCall(std::string_view text, tagAlarmText* out)
{
    // Set before any number is read, so a malformed call is still known as a call.
    out->kind = kSceneCallKind;
    size_t pos = 6;  // after "<CALL,"
    std::int64_t a = 0, b = 0;
    if (!CallNumber(text, &pos, &a))
        return;
    // Added in 64 bits, because a may be the largest int; scene then stays 0.
    const std::int64_t scene = a + 1;
    if (scene >= std::numeric_limits<int>::min() && scene <= std::numeric_limits<int>::max())
        out->scene = static_cast<int>(scene);
    if (pos >= text.size() || text[pos] != ',')
        return;
    ++pos;
    if (!CallNumber(text, &pos, &b))
        return;
    out->group = static_cast<int>(b);
    if (pos >= text.size() || text[pos] != '>')
        return;
    ++pos;
    const std::string_view rest = text.substr(pos);
    // A lone line feed or a second call after the ">" also makes the call invalid.
    if (!rest.empty() && rest != "\r\n")
        return;
    out->bValidCall = b >= 0 && b <= kMaxGroup && scene >= 1 && scene <= kMaxSceneId;
}

}  // namespace

// The result is a view into the block, so it lives no longer than the block's bytes.
std::string_view CommandText(std::string_view block)
{
    const size_t zero = block.find('\0');
    return zero == std::string_view::npos ? block : block.substr(0, zero);
}

tagAlarmText ParseAlarmText(int protocol, std::string_view text)
{
    tagAlarmText out;
    switch (protocol) {
    case 1: {
        const size_t at = text.find('@');
        // " 12 @Gate" gives channel 12, and "@Gate" gives 0.
        if (at != std::string_view::npos)
            out.channel = LeadingInt(Trim(text.substr(0, at)));
        break;
    }
    case 2: {
        const size_t cmd = text.find("cmd");
        // "cmd 305" gives channel 5. The remainder keeps the sign, so "cmd-107" gives -7.
        if (cmd != std::string_view::npos)
            out.channel = LeadingInt(Trim(text.substr(cmd + 3))) % 100;
        break;
    }
    case 3:
        if (StartsWithCall(text))
            ReadCall(text, &out);
        break;
    default:
        break;
    }
    return out;
}

std::string EscapeLogText(std::string_view text, std::size_t maxChars)
{
    // The cut comes before escaping, so maxChars limits the bytes taken from the text; the result
    // can be longer.
    const std::string_view kept = platform::CutAnsi(text, maxChars);
    std::string out;
    out.reserve(kept.size() + 8);
    for (const char c : kept) {
        // As a signed char, a byte from 0x80 up would be negative and pass for a control byte
        // below.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                char hex[8];
                std::snprintf(hex, sizeof(hex), "\\x%02X", byte);
                out += hex;
            } else {
                out += c;
            }
        }
    }
    if (kept.size() < text.size())
        out += " [...]";
    return out;
}

std::string LogLine(int year, int month, int day, int hour, int minute, int second, std::string_view text)
{
    char stamp[64];
    std::snprintf(stamp, sizeof(stamp), "\n%04d-%02d-%02d  %02d:%02d:%02d  :  ", year, month, day, hour, minute,
                  second);
    // The text is appended rather than formatted into stamp, so its length is not bound by that
    // buffer.
    return stamp + EscapeLogText(text);
}

std::array<char, kNoticeBytes> NoticeDatagram(int channel)
{
    // Zeroed first, because snprintf writes no padding after its terminator. The longest notice,
    // "<-2147483648,1,1>", takes 17 characters.
    std::array<char, kNoticeBytes> datagram{};
    std::snprintf(datagram.data(), datagram.size(), "<%d,%d,%d>", channel, 1, 1);
    return datagram;
}

}  // namespace alarmcmd
