/*
 * Joins the fields of a camera stream into one tab-separated line and takes such a line apart
 * again. Both directions share one set of rules: the builder only concatenates, then hands its
 * text to the parser and keeps it only if the same fields come back. The parser splits at tabs,
 * checks each part, and fills the output after the last check has passed.
 */
#include "cameras/MingSoftStreamLine.h"

#include <charconv>
#include <cstdint>
#include <vector>

namespace {

// The parts are views into line, so they are valid only as long as its characters. N tabs give N +
// 1 parts, empty ones included: "a\t\tb" gives "a", "" and "b", and an empty line gives one empty
// part.
std::vector<std::string_view> SplitAtTabs(std::string_view line)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        parts.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos)
            return parts;
        start = tab + 1;
    }
}

// A field the card reads as one word: not empty, no blank or control character, within max.
bool IsWord(std::string_view text, size_t max)
{
    if (text.empty() || text.size() > max)
        return false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

// Decimal digits with an optional minus sign, within [low, high].
bool ReadNumber(std::string_view text, long long low, long long high, long long* value)
{
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    // At most ten digits fit easily in a long long, so the conversion below cannot overflow and
    // its result code needs no check.
    if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    long long v = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), v);
    v = negative ? -v : v;
    if (v < low || v > high)
        return false;
    *value = v;
    return true;
}

bool IsDottedAddress(std::string_view text)
{
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const size_t dot = text.find('.', start);
        // The first three rounds need a dot and the fourth must find none, so both "1.2.3" and
        // "1.2.3.4.5" fail.
        if ((i < 3) != (dot != std::string_view::npos))
            return false;
        const std::string_view part = text.substr(start, i < 3 ? dot - start : std::string_view::npos);
        long long value = 0;
        // ReadNumber would take "-0" as 0, so a minus sign is refused here.
        if (part.size() > 3 || part.find('-') != std::string_view::npos || !ReadNumber(part, 0, 255, &value))
            return false;
        start = dot + 1;
    }
    return true;
}

}  // namespace

bool BuildMingSoftStream(const tagMingSoftStream& fields, std::string* line)
{
    std::string text = kMingSoftStreamHead;
    for (const std::string& field :
         {fields.strAddress, std::to_string(fields.nPort), fields.strUser, fields.strPassword, fields.strText1,
          std::to_string(fields.nNumber), fields.strText2}) {
        text += '\t';
        text += field;
    }
    tagMingSoftStream back;
    // A tab inside a field makes a ninth part, and port 70000 is outside the parser's range;
    // either way line stays as it was.
    if (!ParseMingSoftStream(text, &back) || !(back == fields))
        return false;
    *line = std::move(text);
    return true;
}

bool ParseMingSoftStream(std::string_view line, tagMingSoftStream* out)
{
    if (line.size() > kMingSoftStreamMax)
        return false;
    const std::vector<std::string_view> parts = SplitAtTabs(line);
    long long port = 0, number = 0;
    // The order matters: the count is checked before any part is indexed, and ReadNumber refuses
    // an empty port before front() looks at it.
    if (parts.size() != 8 || parts[0] != kMingSoftStreamHead || !IsDottedAddress(parts[1]) ||
        !ReadNumber(parts[2], 0, 65535, &port) || parts[2].front() == '-' ||
        !IsWord(parts[3], kMingSoftStreamTextMax) || !IsWord(parts[4], kMingSoftStreamTextMax) ||
        !IsWord(parts[5], kMingSoftStreamTextMax) || !ReadNumber(parts[6], INT32_MIN, INT32_MAX, &number) ||
        !IsWord(parts[7], kMingSoftStreamText2Max))
        return false;
    out->strAddress = std::string(parts[1]);
    out->nPort = static_cast<int>(port);
    out->strUser = std::string(parts[3]);
    out->strPassword = std::string(parts[4]);
    out->strText1 = std::string(parts[5]);
    out->nNumber = static_cast<int>(number);
    out->strText2 = std::string(parts[7]);
    return true;
}
