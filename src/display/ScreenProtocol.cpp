/*
 * Turns one protocol's ini section into a tagScreenProtocol and back, and maps input codes to
 * panel texts and matrix kinds. Reading and writing go through callbacks, so the caller chooses
 * the file and handles any batch. Both directions share kScreenInputKeys, which ties each ini key
 * to an input code. Damaged power commands and inputs are logged and dropped one by one, while the
 * rest of the section is still read.
 */
#include "display/ScreenProtocol.h"

#include "app/FixedText.h"
#include "app/Log.h"
#include "platform/Profile.h"
#include "wall/view/WallHelpers.h"

#include <climits>
#include <iterator>

// The order here is the order of vecInputs after reading, so AV1 comes before BNC although BNC has
// code 0. Codes must be unique, because writing stops at the first match, and each also indexes
// the texts in ScreenInputPanelText: key DVI has code 2 and shows as "DVI1".
const tagScreenInputKey kScreenInputKeys[kScreenInputKeyCount] = {
    {"AV1", 8},   {"AV2", 9},   {"BNC", 0},   {"Component", 1}, {"DVI", 2},   {"DVI2", 3},
    {"HDMI", 4},  {"HDMI2", 21}, {"S-VIDEO", 6}, {"YPBPR", 10},  {"VGA", 7},   {"VGA2", 11},
    {"CVBS", 12}, {"CVBS2", 13}, {"DVI3", 14},  {"DVI4", 15},   {"RGB", 5},   {"CV1", 16},
    {"CV2", 17},  {"SV", 18},   {"SC", 19},    {"PC", 20},
};

QString ScreenInputPanelText(int code)
{
    // Indexed by input code; the spellings are the ones operators know from the screens' menus.
    static const char* const kTexts[] = {"BNC",  "Componet", "DVI1", "DVI2",  "HDMI", "RGB",  "S-Video", "VGA",
                                         "AV1",  "AV2",      "YPBPR", "VGA2", "CVBS", "CVBS2", "DVI3",   "DVI4",
                                         "CV1",  "CV2",      "SV",    "SC",   "PC",   "HDMI2"};
    if (code < 0 || code >= static_cast<int>(std::size(kTexts)))
        return QString();
    return QString::fromLatin1(kTexts[code]);
}

int ScreenInputMatrixKind(int code)
{
    // Kind 0 means no matrix kind. It covers known codes not listed here, such as 1 and 11, as
    // well as codes outside the table.
    switch (code) {
    case 2:
    case 3:
    case 4:
    case 21:
        return 1;  // digital
    case 7:
        return 2;  // VGA
    case 0:
    case 6:
    case 8:
    case 9:
    case 10:
        return 3;  // composite
    case 5:
        return 4;  // RGB
    default:
        return 0;
    }
}

void tagScreenProtocol::SetName(const QString& name)
{
    // One name goes into all language slots, so an own name reads the same in each language. An
    // empty name clears them all, which LoadProtocolNames uses as its reset.
    for (auto& slot : szName)
        SetFixedText(slot, name);
    SetFixedText(szScreenName, name);
}

QString tagScreenProtocol::Name(int slot) const
{
    return slot >= 0 && slot < kScreenNameSlots ? FixedText(szName[slot]) : QString();
}

QString tagScreenProtocol::ScreenName() const
{
    return FixedText(szScreenName);
}

namespace {

// Values are quoted in the log only this far: a damaged file may hold kilobytes in one key.
constexpr qsizetype kLoggedValueChars = 32;

QByteArray Logged(const QString& value)
{
    // A value of 40 characters is logged as its first 32 and three dots. The cut comes before the
    // UTF-8 conversion, so it cannot split an encoded character.
    return (value.size() > kLoggedValueChars ? value.left(kLoggedValueChars) + QStringLiteral("...") : value).toUtf8();
}

bool IsHexByteToken(const QString& token)
{
    // One or two digits pass, so "A" and "0f" are bytes, while "0x1F" and "100" are not.
    if (token.isEmpty() || token.size() > 2)
        return false;
    for (const QChar c : token) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
            return false;
    }
    return true;
}

// A power command goes to the screens whole or not at all: one bad token, or more bytes than the
// buffer holds, leaves the command empty.
int ReadPowerBytes(const QString& text, std::uint8_t* out, int id, const char* key)
{
    // This first pass only checks and counts, and out is not filled until the whole text has
    // passed. Double blanks give empty pieces that do not count: "A5  01" holds two bytes. A tab
    // between two bytes does not split them, so that token is refused.
    int tokens = 0;
    for (const QString& raw : text.split(QLatin1Char(' '))) {
        const QString token = raw.trimmed();
        if (token.isEmpty())
            continue;
        if (!IsHexByteToken(token)) {
            WriteLog(GetLogDir(), 0, "Screen protocol %d: %s holds \"%s\", which is no hexadecimal byte; no power command kept",
                     id, key, Logged(token).constData());
            return 0;
        }
        ++tokens;
    }
    if (tokens > kScreenPowerBytes) {
        WriteLog(GetLogDir(), 0, "Screen protocol %d: %s holds %d bytes, more than %d; no power command kept", id, key,
                 tokens, kScreenPowerBytes);
        return 0;
    }
    return ParseHexBytes(text, out, kScreenPowerBytes);
}

// "%d" as the C library reads it: blanks, a sign, digits; false without digits or past int.
bool ReadInt(const QString& text, qsizetype& i, int& value)
{
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    // The wider type leaves room for one more than INT_MAX, which only a negative number may use:
    // "-2147483648" is read and "2147483648" is refused. Checking after each digit stops a long
    // run of digits before magnitude itself can overflow.
    long long magnitude = 0;
    const qsizetype first = i;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        magnitude = magnitude * 10 + (text.at(i).unicode() - '0');
        if (magnitude > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    if (i == first || (!negative && magnitude > INT_MAX))
        return false;
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

// "%d,%d": what follows the second number does not count, as it never did.
bool ReadIntPair(const QString& text, int& first, int& second)
{
    qsizetype i = 0;
    // The comma must follow the first number directly, while blanks after it are skipped by
    // ReadInt: "1, 0" passes and "1 ,0" fails. On failure first may already be set, so the caller
    // must discard both.
    if (!ReadInt(text, i, first) || i >= text.size() || text.at(i) != QLatin1Char(','))
        return false;
    ++i;
    return ReadInt(text, i, second);
}

}  // namespace

void ReadScreenProtocolSection(const ScreenProfileRead& read, int id, tagScreenProtocol& entry)
{
    const QString section = QString::number(id);
    const auto readInt = [&](const char* key, int defaultValue) {
        return platform::ProfileTextToInt(read(section, QLatin1String(key), QString()), defaultValue);
    };
    entry.Select = readInt("Select", -1);
    entry.AdjustScr = readInt("AdjustScr", 0);
    entry.PowerOnOffPerScrID = readInt("PowerOnOffPerScrID", 0);
    entry.AddressMode = readInt("AddressMode", 1);
    entry.InterMerge = readInt("InterMerge", 0);

    struct PowerKey {
        const char* key;
        std::uint8_t* bytes;
        int* count;
    };
    // Bytes and count are cleared first, so a missing or refused command leaves no rest of an
    // earlier one in a reused entry. Text of two characters or fewer counts as no command.
    for (const PowerKey& p : {PowerKey{"CostomeredOn", entry.byPowerOn, &entry.nPowerOnCount},
                              PowerKey{"CostomeredOff", entry.byPowerOff, &entry.nPowerOffCount}}) {
        std::fill(p.bytes, p.bytes + kScreenPowerBytes, 0);
        *p.count = 0;
        const QString text = read(section, QLatin1String(p.key), QString());
        if (text.size() > 2)
            *p.count = ReadPowerBytes(text, p.bytes, id, p.key);
    }

    entry.vecInputs.clear();
    for (const tagScreenInputKey& k : kScreenInputKeys) {
        // A missing key reads as "0", which is too short for a pair, so the input is left out
        // without a log line. "1,0" gives a switchable input without a matrix link.
        const QString value = read(section, QLatin1String(k.szKey), QStringLiteral("0"));
        if (value.size() < 2)
            continue;
        tagScreenInput input;
        input.nInput = k.nInput;
        if (!ReadIntPair(value, input.bSwitchable, input.bMatrixLinked)) {
            WriteLog(GetLogDir(), 0, "Screen protocol %d: input %s = \"%s\" is not two numbers; the input is left out", id,
                     k.szKey, Logged(value).constData());
            continue;
        }
        entry.vecInputs.push_back(input);
    }
}

bool WriteScreenProtocolSection(const ScreenProfileWrite& write, int id, const tagScreenProtocol& entry)
{
    const QString section = QString::number(id);
    // Only these four settings and the inputs are written. Select and the power commands are not,
    // so an edit of them in memory does not reach the file this way.
    bool ok = write(section, QStringLiteral("AdjustScr"), QString::number(entry.AdjustScr));
    ok = write(section, QStringLiteral("AddressMode"), QString::number(entry.AddressMode)) && ok;
    ok = write(section, QStringLiteral("PowerOnOffPerScrID"), QString::number(entry.PowerOnOffPerScrID)) && ok;
    ok = write(section, QStringLiteral("InterMerge"), QString::number(entry.InterMerge)) && ok;
    for (const tagScreenInput& input : entry.vecInputs) {
        // An input whose code has no key in the table is passed over and does not turn ok false.
        for (const tagScreenInputKey& k : kScreenInputKeys) {
            if (k.nInput == input.nInput) {
                ok = write(section, QLatin1String(k.szKey),
                           QStringLiteral("%1,%2").arg(input.bSwitchable).arg(input.bMatrixLinked))
                    && ok;
                break;
            }
        }
    }
    return ok;
}
