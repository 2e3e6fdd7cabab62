/*
 * Builds the two request texts for the camera list and picks the fields out of the replies. Both
 * parsers cut the reply at its first NUL, then move one Reader over it from left to right, each
 * step starting where the last one ended. The first step that fails ends the parse, and the
 * caller's output is written only after the last one succeeds.
 */
#include "cameras/CameraListReply.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace camera_list {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Reads the reply the way a formatted scan does: blanks before a number or a word are skipped.
class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    void SkipSpace()
    {
        while (m_pos < m_text.size() && IsSpace(m_text[m_pos]))
            ++m_pos;
    }
    // An exact match at the current position, with no blanks skipped. Near the end the substring
    // comes out shorter and so differs. The position must not pass the end of the text, since
    // substr would throw.
    bool Literal(std::string_view literal)
    {
        if (m_text.substr(m_pos, literal.size()) != literal)
            return false;
        m_pos += literal.size();
        return true;
    }
    // Blanks, then the character.
    bool Separator(char c)
    {
        SkipSpace();
        return Literal(std::string_view(&c, 1));
    }
    bool Number(int* out)
    {
        SkipSpace();
        std::size_t end = m_pos;
        if (end < m_text.size() && (m_text[end] == '-' || m_text[end] == '+'))
            ++end;
        const std::size_t digits = end;
        // At most 12 digits are taken, more than the ten of the largest int, so the string handed
        // to strtol stays short.
        while (end < m_text.size() && m_text[end] >= '0' && m_text[end] <= '9' && end - digits < 12)
            ++end;
        if (end == digits)
            return false;
        const std::string number(m_text.substr(m_pos, end - m_pos));
        errno = 0;
        const long value = std::strtol(number.c_str(), nullptr, 10);
        // Where long has 64 bits, 2147483648 converts and the range test refuses it; where it has
        // 32, strtol reports ERANGE.
        if (errno == ERANGE || value < INT_MIN || value > INT_MAX)
            return false;
        // A number longer than any int stops here and is refused.
        if (end < m_text.size() && m_text[end] >= '0' && m_text[end] <= '9')
            return false;
        *out = static_cast<int>(value);
        m_pos = end;
        return true;
    }
    bool Word(std::size_t limit, std::string* out)
    {
        SkipSpace();
        std::size_t end = m_pos;
        // A comma does not end a word: "gate ,rtsp" gives gate, while "gate,rtsp" would be read as
        // one word.
        while (end < m_text.size() && !IsSpace(m_text[end]) && m_text[end] != '\0')
            ++end;
        if (end == m_pos || end - m_pos > limit)
            return false;
        out->assign(m_text.substr(m_pos, end - m_pos));
        m_pos = end;
        return true;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

std::string_view UpToNul(std::string_view text)
{
    const std::size_t nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}

}  // namespace

std::string CountRequest()
{
    return "<camera count?>";
}

std::string ItemRequest(int item)
{
    return "<camera item=" + std::to_string(item) + "?>";
}

bool ParseCountReply(std::string_view reply, int* count)
{
    Reader in(UpToNul(reply));
    int value = 0;
    if (!in.Literal("<camera count=") || !in.Number(&value))
        return false;
    *count = value;
    return true;
}

bool ParseItemReply(std::string_view reply, tagForwardedCamera* camera)
{
    Reader in(UpToNul(reply));
    tagForwardedCamera read;
    // The item number is closed by a semicolon directly after it, the later fields by a comma that
    // blanks may precede.
    if (!in.Literal("<camera item=") || !in.Number(&read.nItem) || !in.Literal(";"))
        return false;
    if (!in.Word(kWordChars, &read.strName) || !in.Separator(',') || !in.Word(kUrlChars, &read.strUrl) ||
        !in.Separator(',') || !in.Word(kWordChars, &read.strWord3) || !in.Separator(',') ||
        !in.Number(&read.nNumber) || !in.Separator(',') || !in.Word(kWordChars, &read.strWord4) ||
        !in.Separator(',') || !in.Word(kWordChars, &read.strWord5))
        return false;
    *camera = std::move(read);
    return true;
}

}  // namespace camera_list
