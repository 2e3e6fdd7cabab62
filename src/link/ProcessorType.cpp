#include "link/ProcessorType.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

struct MachineText {
    const char* pszText;
    tagHardwareKind kind;
};

// In the order the texts are looked for: a reply naming two machines is taken as the first.
constexpr MachineText kMachines[] = {
    {"<this machine is two_mode>", {4, 4}},
    {"<this machine is dual_mode>", {4, 2}},
    {"<this machine is quad_mode>", {4, 4}},
    {"<this machine is mix_matrix>", {5, 4}},
    {"<this machine is sim_matrix>", {2, 4}},
    {"<this machine is sdi_matrix>", {4, 1}},
    {"<this machine is fiber_matrix>", {4, 1}},
};

struct ModelKey {
    const char* pszKey;
    int nSkip;  // characters between the key and the number
};

constexpr ModelKey kModels[5] = {
    {"quorlin380 is", 0}, {"velmora is", 0}, {"quorlin980 is", 1}, {"ostrel is", 1}, {"vessa_ctrl is", 0},
};

// A decimal as atoi reads it (blanks, a sign, digits; none gives 0), held to the int range.
int DecimalAt(const char* p)
{
    const long value = std::strtol(p, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// Matches the literal part of a scanf form at *pp: a blank of the form takes any run of blanks
// (also none), every other character must be there as it is.
bool MatchLiteral(const char** pp, const char* literal)
{
    const char* p = *pp;
    for (; *literal; ++literal) {
        if (std::isspace(static_cast<unsigned char>(*literal))) {
            while (std::isspace(static_cast<unsigned char>(*p)))
                ++p;
            continue;
        }
        if (*p != *literal)
            return false;
        ++p;
    }
    *pp = p;
    return true;
}

// A hexadecimal number as %x reads it (blanks, an optional 0x, digits), within 32 bits.
bool MatchHex(const char** pp, unsigned* value)
{
    const char* p = *pp;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    if (*p == '+' || *p == '-')
        return false;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(p, &end, 16);
    if (end == p || v > UINT_MAX)
        return false;
    *value = static_cast<unsigned>(v);
    *pp = end;
    return true;
}

}  // namespace

bool ParseVersionText(const char* pszText, unsigned* pVersion, unsigned* pDate)
{
    if (!pszText)
        return false;
    const char* p = pszText;
    unsigned version = 0, date = 0;
    if (!MatchLiteral(&p, "<The Software Version is ") || !MatchHex(&p, &version) ||
        !MatchLiteral(&p, ",DATE is ") || !MatchHex(&p, &date))
        return false;
    *pVersion = version;
    *pDate = date;
    return true;
}

tagHardwareKind ClassifyHardwareType(const char* pszText)
{
    if (pszText) {
        for (const MachineText& machine : kMachines)
            if (std::strstr(pszText, machine.pszText))
                return machine.kind;
    }
    return {};
}

int ParseModelCounts(const char* pszText, int counts[5])
{
    if (!pszText || !counts)
        return 0;
    for (int i = 0; i < 5; ++i) {
        const char* found = std::strstr(pszText, kModels[i].pszKey);
        if (!found)
            continue;
        const char* p = found + std::strlen(kModels[i].pszKey);
        // A key at the very end of the text has no character to skip.
        for (int skip = 0; skip < kModels[i].nSkip && *p; ++skip)
            ++p;
        counts[i] = DecimalAt(p);
    }
    return 0;
}
