/*
 * Builds the byte frames and text commands of several screen protocols and posts them. The
 * builders only turn their arguments into bytes, and an empty result means that there is nothing
 * to send; SendRawScreenFrame relies on this and drops empty frames. Block addresses are made
 * beforehand, as two bytes by BlockAddress or as four letters by AddressLetters, and then passed
 * to a builder. A Corvane session needs the same target for its select and release frames, because
 * both go through the same screen list with the same limits.
 */
#include "display/adjust/RawScreenFrames.h"

#include "app/Globals.h"
#include "app/Language.h"
#include "app/Prompt.h"


#include <cstdio>

namespace display {

namespace {

// Keeps the lowest eight bits, so 300 becomes 44 without notice. Where a larger number would
// matter, the range has to be checked before the call.
std::uint8_t Low(int value)
{
    return static_cast<std::uint8_t>(value & 0xFF);
}

// Rows and columns count from 1, so 0 is refused. The upper limit has to fit in four bits, because
// BlockAddress packs two of these numbers into one byte.
bool InNibble(int n)
{
    return n >= 1 && n <= kMaxBlockIndex;
}

// The input codes the screens of protocols 29 and 37 tell apart.
constexpr int kInputDvi = 2;
constexpr int kInputHdmi = 4;
constexpr int kInputVga = 7;
constexpr int kInputAv1 = 8;
constexpr int kInputVga2 = 11;

// A Corvane control's command in each model; an empty frame sends nothing in that model.
struct CorvaneCommand {
    int control;
    ScreenFrame plain;        // protocol 21
    ScreenFrame temperature;  // protocols 23 and 47
};

// Fills the unused bytes with 0xFF: Short(0x45, 3) gives 94 45 03 FF.
ScreenFrame Short(std::uint8_t a, std::uint8_t b = 0xFF)
{
    return {0x94, a, b, 0xFF};
}

// The eight-byte form, also filled up with 0xFF: Long(0x74, 0x19, 3) gives 80 74 19 03 FF FF FF
// FF.
ScreenFrame Long(std::uint8_t v, std::uint8_t a, std::uint8_t b = 0xFF, std::uint8_t c = 0xFF)
{
    return {0x80, v, a, b, c, 0xFF, 0xFF, 0xFF};
}

// The frame length follows the table entry and not the model: 1176 has a short frame in both
// columns and 1808 a long one in both. The table is built at the first call and stays, so the
// returned reference remains valid.
const std::vector<CorvaneCommand>& CorvaneCommands()
{
    static const std::vector<CorvaneCommand> table = {
        {1781, Short(0x10), Long(0x74, 0x10)},
        {1782, Short(0x11), Long(0x74, 0x11)},
        {1783, Short(0x12), Long(0x74, 0x12)},
        {1784, Short(0x13), Long(0x74, 0x13)},
        {1807, {}, Long(0x74, 0x48)},
        {1815, {}, Long(0x74, 0x49)},
        {1764, Short(0x20), Long(0x74, 0x20)},
        {1765, Short(0x21), Long(0x74, 0x21)},
        {1766, Short(0x26), {}},
        {1767, Short(0x27), {}},
        {1768, Short(0x28), {}},
        {1769, Short(0x29), {}},
        {1770, Short(0x2A), {}},
        {1771, Short(0x2B), {}},
        {1772, Short(0x2D), {}},
        {1773, Short(0x2E), {}},
        {1774, Short(0x2F), {}},
        {1775, Short(0x30), {}},
        {1776, Short(0x31), {}},
        {1777, Short(0x32), {}},
        {1778, Short(0x61), Long(0x74, 0x61)},
        {1779, Short(0x60), Long(0x74, 0x60)},
        {1780, Short(0x63), Long(0x74, 0x63)},
        {1786, Short(0x62), Long(0x74, 0x62)},
        {1175, Short(0x65, 0x01), {}},
        {1176, Short(0x65, 0x00), Short(0x65, 0x00)},
        {1177, Short(0x65, 0x02), Short(0x65, 0x02)},
        {1179, Short(0x65, 0x03), Short(0x65, 0x03)},
        {1180, Short(0x65, 0x04), Short(0x65, 0x04)},
        {1184, Short(0x66, 0x00), Short(0x66, 0x00)},
        {1182, Short(0x66, 0x01), Short(0x66, 0x01)},
        {1181, Short(0x66, 0x02), Short(0x66, 0x02)},
        {1183, Short(0x66, 0x03), Short(0x66, 0x03)},
        {1808, Long(0x74, 0x76), Long(0x74, 0x76)},
        {1809, Long(0x74, 0x77), Long(0x74, 0x77)},
        {1811, Long(0x74, 0x75), Long(0x74, 0x75)},
        {1477, Long(0x94, 0x06), Long(0x94, 0x06)},
        {1478, Long(0x94, 0x07), Long(0x94, 0x07)},
        {1816, {}, Long(0x74, 0x3F)},
        {1817, {}, Long(0x74, 0x40)},
        {1806, Long(0x89, 0x63, 0x33, 0x01), Long(0x89, 0x63, 0x33, 0x01)},
        {1474, Long(0x89, 0x83, 0x13, 0x01), Long(0x89, 0x83, 0x13, 0x01)},
        {1472, Long(0x89, 0x72, 0x24, 0x01), Long(0x89, 0x72, 0x24, 0x01)},
        {1473, Long(0x89, 0x74, 0x22, 0x01), Long(0x89, 0x74, 0x22, 0x01)},
        {1475, Long(0x89, 0x96, 0x33, 0x01), Long(0x89, 0x96, 0x33, 0x01)},
        {1476, Long(0x89, 0xB8, 0x33, 0x01), Long(0x89, 0xB8, 0x33, 0x01)},
        {1199, Long(0x89, 0x73, 0x23, 0x01), Long(0x89, 0x73, 0x23, 0x01)},
        {1200, Long(0x89, 0x75, 0x21, 0x01), Long(0x89, 0x75, 0x21, 0x01)},
    };
    return table;
}

// Not in the table, because its frame carries the chosen strength and has to be built for each
// call.
constexpr int kCorvaneStrengthCombo = 1785;

}  // namespace

// Packs the first and last corner of a block into one byte each. Rows 2 to 4 and columns 3 to 5
// give 0x23 and 0x45, or 0x32 and 0x54 with the column first. When a number is out of range the
// result is false and both outputs stay untouched; whether first comes before last is not checked.
bool BlockAddress(int firstRow, int lastRow, int firstCol, int lastCol, bool columnFirst, std::uint8_t* s,
                  std::uint8_t* e)
{
    if (!InNibble(firstRow) || !InNibble(lastRow) || !InNibble(firstCol) || !InNibble(lastCol))
        return false;
    *s = static_cast<std::uint8_t>(columnFirst ? (firstCol << 4) | firstRow : (firstRow << 4) | firstCol);
    *e = static_cast<std::uint8_t>(columnFirst ? (lastCol << 4) | lastRow : (lastRow << 4) | lastCol);
    return true;
}

void PromptBlockTooLarge()
{
    const int language = GetLanguageIndex();
    ShowPrompt(language == 0   ? QStringLiteral("所选屏幕超出第15行或第15列，命令没有发送。")
               : language == 1 ? QStringLiteral("所選屏幕超出第15行或第15列，命令沒有發送。")
                               : QStringLiteral("The chosen screens reach beyond row or column 15; the command was not sent."));
}

ScreenFrame OpenScreenParaFrame(int protocol, int button, std::uint8_t s, std::uint8_t e, int strength)
{
    if (protocol == 17) {
        // Neither s nor e enters this frame, so under protocol 17 the block set by the caller has
        // no effect.
        const auto frame = [](std::uint8_t cmd, std::uint8_t v) {
            return ScreenFrame{0xF5, 0xB0, 0x11, 0xFF, cmd, v, 0xAE};
        };
        switch (button) {
        case 1991: return frame(0x5A, 0x01);
        case 1667: return frame(0xC0, 0x01);
        case 1989: return frame(0xB4, 0x01);
        case 1990: return frame(0xB4, 0x00);
        default: return {};
        }
    }
    if (protocol != 5)
        return {};
    // The values differ from protocol 17 as well as the command bytes: 1990 sends 0x02 here and
    // 0x00 there.
    const auto frame = [s, e](std::uint8_t cmd, std::uint8_t v) { return ScreenFrame{0xD5, s, e, cmd, v, 0xAA}; };
    switch (button) {
    case 1991: return frame(0x4E, 0x01);
    case 1667: return frame(0x82, 0x01);
    case 1989: return frame(0x76, 0x01);
    case 1990: return frame(0x76, 0x02);
    // The screens keep their settings all at once: this frame names no block.
    case 1666: return {0xD5, 0x11, 0xAA, 0x70, 0x01, 0xAA};
    case 1992: return frame(0xF5, 0x01);
    case 1993: return frame(0xF5, 0x00);
    case 1994: return frame(0xF4, Low(strength));
    default: return {};
    }
}

// Finds a key byte k and a value v for the button and wraps them in an eleven-byte frame. Button
// pairs share a key and differ in the value: for input 7, 1734 sends 0x41 with 1 and 1739 sends
// 0x41 with 0.
ScreenFrame ParamAdjustFrame(int button, std::uint8_t s, std::uint8_t e, int input)
{
    const bool av = input == kInputAv1 || input == kInputVga2;
    const bool digital = input == kInputDvi || input == kInputHdmi;
    // Stays -1 when the button depends on the input and the input has no key for it; the check
    // after the switch then returns an empty frame.
    int k = -1;
    int v = 1;
    switch (button) {
    case 1734:
    case 1739:
        k = av ? 0x31 : input == kInputVga ? 0x41 : digital ? 0x65 : -1;
        v = button == 1734 ? 1 : 0;
        break;
    case 1735:
    case 1738:
        k = av ? 0x30 : input == kInputVga ? 0x40 : digital ? 0x66 : -1;
        v = button == 1735 ? 1 : 0;
        break;
    case 1736: k = 0x90; break;
    case 1737: k = 0x90; v = 0; break;
    case 1740: k = 0x70; break;
    case 1741: k = 0xDB; break;
    case 1742: k = 0x4E; break;
    case 1743:
        k = 0x20;
        // Unlike the pairs above, this button has a frame for every input: one that is not listed
        // sends 0.
        v = input == kInputVga ? 1 : input == kInputDvi ? 2 : input == kInputHdmi ? 3 : 0;
        break;
    default:
        return {};
    }
    if (k < 0)
        return {};
    return {0xE8, s, e, Low(k), Low(v), 0x00, 0x00, 0x00, 0x00, 0x00, 0xEE};
}

// Writes 1 as "a", 2 as "b" and so on, one corner after the other, although the parameters come as
// a column pair and a row pair. Columns 2 to 3 and rows 1 to 4 give "bacd". Numbers outside 1 to
// 26 would not give letters, and nothing here checks for them.
std::string AddressLetters(int firstCol, int lastCol, int firstRow, int lastRow)
{
    const auto letter = [](int n) { return static_cast<char>(0x60 + n); };
    return {letter(firstCol), letter(firstRow), letter(lastCol), letter(lastRow)};
}

// Only 2041 and 2042 depend on the input. An unlisted button gives an empty text, from which
// ParamAdjust2Frame makes an empty frame.
std::string ParamAdjust2Command(int button, int input)
{
    const bool picture = input == kInputDvi || input == kInputHdmi || input == kInputVga;
    switch (button) {
    case 2043: return "cmcsup";
    case 2044: return "cmcsdw";
    case 2041: return picture ? "cmbtup" : "vdbtup";
    case 2042: return picture ? "cmbtdw" : "vdbtdw";
    case 2045: return "ajrgup";
    case 2046: return "ajrgdw";
    case 2047: return "ajggup";
    case 2048: return "ajggdw";
    case 2049: return "ajbgup";
    case 2050: return "ajbgdw";
    case 2051: return "ajroup";
    case 2052: return "ajrodw";
    case 2053: return "ajgoup";
    case 2054: return "ajgodw";
    case 2055: return "ajboup";
    case 2056: return "ajbodw";
    case 2057: return "ajauto";
    default: return {};
    }
}

std::string BacklightCommand(int level)
{
    // Keeps the number at three digits, so that the six characters and the closing null fit the
    // buffer. Level 7 becomes "syl007".
    if (level < 0 || level > 100)
        return {};
    char text[8];
    std::snprintf(text, sizeof text, "syl%03d", level);
    return text;
}

ScreenFrame ParamAdjust2Frame(const std::string& letters, const std::string& command)
{
    if (command.empty())
        return {};
    // Letters "aabb" with "syl050" become the twelve characters <aabbsyl050>, sent without a
    // closing null.
    const std::string text = "<" + letters + command + ">";
    return ScreenFrame(text.begin(), text.end());
}

ScreenFrame ScrModifyPropFrame(int button)
{
    switch (button) {
    case 4: return {0xE8, 0x11, 0xFF, 0xC3, 0x01, 0x00, 0xEE};
    case 5: return {0xE8, 0x11, 0xFF, 0xC4, 0x01, 0x00, 0xEE};
    default: return {};
    }
}

std::vector<ScreenFrame> CorvaneSelectFrames(const CorvaneTarget& target, std::vector<int>* skipped)
{
    // One frame covers the whole wall, so the screen list is not read and skipped gets no entries.
    if (target.bWholeWall)
        return {target.bTemperature ? Long(0x74, 0x1B) : Short(0x47)};
    std::vector<ScreenFrame> frames;
    for (const int screen : target.screens) {
        // The number travels in one byte, and a larger one would be cut by Low to that of another
        // screen. Such screens are added to skipped, which may be null and is not emptied first.
        if (screen < 0 || screen > kMaxScreenNumber) {
            if (skipped)
                skipped->push_back(screen);
            continue;
        }
        frames.push_back(target.bTemperature ? Long(0x74, 0x19, Low(screen)) : Short(0x45, Low(screen)));
    }
    return frames;
}

std::vector<ScreenFrame> CorvaneReleaseFrames(const CorvaneTarget& target)
{
    if (target.bWholeWall)
        return {target.bTemperature ? Long(0x74, 0x1C) : Short(0x46)};
    std::vector<ScreenFrame> frames;
    for (const int screen : target.screens) {
        // The same limits as in CorvaneSelectFrames, so a screen that was never selected adds no
        // release frame.
        if (screen < 0 || screen > kMaxScreenNumber)
            continue;
        // The plain models' release names no screen: each selected screen that hears it lets go.
        frames.push_back(target.bTemperature ? Long(0x74, 0x1A, Low(screen)) : Short(0x48));
    }
    return frames;
}

ScreenFrame CorvaneCommandFrame(bool temperature, int control, int strength)
{
    // Handled before the table search. Strength 50 gives 94 64 32 FF for the plain models and 80
    // 74 64 32 FF FF FF FF for the others.
    if (control == kCorvaneStrengthCombo)
        return temperature ? Long(0x74, 0x64, Low(strength)) : Short(0x64, Low(strength));
    for (const CorvaneCommand& command : CorvaneCommands())
        if (command.control == control)
            return temperature ? command.temperature : command.plain;
    return {};
}

CScreenFrameSender& RawFrameSender()
{
    // Created at the first call and shared from then on, so frames from different dialogs go
    // through the same sender.
    static CScreenFrameSender sender;
    return sender;
}

void SendRawScreenFrame(int protocol, const ScreenFrame& frame)
{
    if (frame.empty())
        return;
    // The group is read at the moment of sending, and its index is raised by one for Post.
    RawFrameSender().Post(g_nPanel + 1, protocol, {frame}, false);
}

}  // namespace display
