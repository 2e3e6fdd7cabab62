/*
 * Translates a button press on an adjustment page into the commands to send, purely by table
 * lookup. The page id picks a table, the button id a row in it and the protocol a column of codes;
 * the direction of the button becomes the second value of the command. The power and remote-key
 * pages have rules of their own and return before the column lookup. The same tables also supply
 * the rows and captions, so a button and its codes are maintained in one place.
 */
#include "display/adjust/AdjustCommands.h"

#include <array>

namespace display {

namespace {

constexpr int kVideoPage = 425;
constexpr int kVgaPage = 424;
constexpr int kCommonPage = 426;
constexpr int kWhiteBalancePage = 427;
constexpr int kRemoteKeyPage = 428;
constexpr int kPowerPage = 429;

// The codes a row's buttons send under protocols 1, 7, 3 and 8, in that order; two codes go one
// after the other, 0 means nothing.
struct AdjustRowCodes {
    // Not read by the lookup, which pairs a row with its codes by position: rows and codes of a
    // page must have the same length and order.
    int nLabelId;
    // Places left out of an initializer become 0 and so send nothing.
    std::array<std::array<int, 2>, 4> codes;
    // 0 reverses nothing, as no supported protocol has that number.
    int nReversedProtocol;  // under it the left button increases and the right one decreases
};
// The position in this array is the column index into every set of four codes below; reordering it
// means reordering them all.
constexpr std::array<int, 4> kAdjustProtocols = {1, 7, 3, 8};

struct AdjustPageRows {
    int idd;
    std::vector<AdjustRow> rows;
    std::vector<AdjustRowCodes> codes;
};

const std::vector<AdjustPageRows>& AdjustTables()
{
    // Button ids are unique only within a page: 1650 is a right button on page 425 and a left one
    // on page 424. The page must therefore be matched before the button.
    static const std::vector<AdjustPageRows> tables = {
        {kVideoPage,
         {{1533, 1644, 1643, {"亮度", "亮度", "Brightness"}},
          {1534, 1645, 1646, {"对比度", "對比度", "Constrast"}},
          {1642, 1647, 1648, {"饱和度", "飽和度", "Saturation"}},
          {1199, 1649, 1650, {"清晰度", "清晰度", "Sharp"}},
          {1200, 1651, 1652, {"降噪", "降噪", "3DNR"}},
          {1201, 1653, 1654, {"色调", "色調", "Hue"}}},
         {{1533, {{{0x31}, {0x31}, {0x41}, {0x41}}}, 0},
          {1534, {{{0x30}, {0x30}, {0x40}, {0x40}}}, 0},
          {1642, {{{0x32}, {0x32}, {0x42}, {0x42}}}, 0},
          {1199, {{{0x33}, {0x33}, {0x44}, {0x44}}}, 0},
          {1200, {{{0}, {0}, {0x45}, {0x45}}}, 8},
          {1201, {{{0x34}, {0x34}, {0x43}, {0}}}, 0}}},
        {kVgaPage,
         {{1644, 1650, 1651, {"亮度", "亮度", "Brightness"}},
          {1645, 1652, 1653, {"对比度", "對比度", "Contrase"}},
          {1646, 1655, 1656, {"时钟", "時鐘", "Clock"}},
          {1647, 1657, 1658, {"相位", "相位", "Phase"}}},
         {{1644, {{{0}, {0x41}, {0x51}, {0}}}, 0},
          {1645, {{{0}, {0x40}, {0x50}, {0x50}}}, 0},
          {1646, {{{0x52}, {0x52}, {0x52}, {0x52}}}, 0},
          {1647, {{{0x53}, {0x53}, {0x53}, {0x53}}}, 0}}},
        {kCommonPage,
         {{1650, 1657, 1658, {"水平", "水平", "Hor Pos"}},
          {1651, 1659, 1660, {"垂直", "垂直", "Ver Pos"}},
          {1652, 1661, 1662, {"水平框架", "水平框架", "Hor Scale"}},
          {1653, 1663, 1664, {"垂直框架", "垂直框架", "Ver Scale"}},
          {1654, 1665, 1666, {"框架结构", "框架結構", "Frame"}},
          {1655, 1668, 1669, {"背光亮度", "背光亮度", "BackLight"}}},
         {{1650, {{{0x4F}, {0x38, 0x4F}, {0x65}, {0}}}, 0},
          {1651, {{{0x50}, {0}, {0x66}, {0x66}}}, 0},
          {1652, {{{0}, {0}, {0x9B}, {0}}}, 0},
          {1653, {{{0}, {0}, {0x9C}, {0}}}, 0},
          {1654, {{{0}, {0}, {0x9A}, {0}}}, 0},
          {1655, {{{0}, {0}, {0xB3}, {0}}}, 0}}},
        {kWhiteBalancePage,
         {{1658, 1664, 1665, {"红亮平衡", "紅亮平衡", "Red Bright+"}},
          {1659, 1666, 1667, {"绿亮平衡", "綠亮平衡", "Green Bright+"}},
          {1660, 1668, 1669, {"蓝亮平衡", "藍亮平衡", "Blue Bright+"}},
          {1661, 1670, 1671, {"红暗平衡", "紅暗平衡", "Red Bright-"}},
          {1662, 1672, 1673, {"绿暗平衡", "綠暗平衡", "Green Bright-"}},
          {1663, 1674, 1675, {"蓝暗平衡", "藍暗平衡", "Blue Bright-"}}},
         {{1658, {{{0x35, 0x4B}, {0x4B}, {0x57}, {0x57}}}, 0},
          {1659, {{{0x36, 0x4C}, {0x4C}, {0x58}, {0x58}}}, 0},
          {1660, {{{0x37, 0x4D}, {0x4D}, {0x59}, {0x59}}}, 0},
          {1661, {{{0x48}, {0x48}, {0x54}, {0x54}}}, 0},
          {1662, {{{0x49}, {0x49}, {0x55}, {0x55}}}, 0},
          {1663, {{{0x4A}, {0x4A}, {0x56}, {0x56}}}, 0}}},
    };
    return tables;
}

// The remote-key page: a = 20 and the key in b, under protocols 3 and 8.
constexpr int kRemoteKeyCommand = 0x20;
struct RemoteKey {
    int nButtonId;
    int nKey3;
    int nKey8;
    const char* captions[3];
};
// A zero code means the key sends nothing under that protocol. Such keys are still listed and
// captioned.
const RemoteKey kRemoteKeys[] = {
    {1199, 0x4A, 0x13, {"菜单", "菜單", "Menu"}},
    {1197, 0x9E, 0x44, {"^", "^", "^"}},
    {1198, 0x9F, 0x1D, {"V", "V", "V"}},
    {1472, 0x9D, 0x1C, {"<-", "<-", "<-"}},
    {1473, 0x9C, 0x48, {"->", "->", "->"}},
    {1200, 0x9B, 0x5C, {"图像预案", "圖像預案", "Picture Preset"}},
    {1201, 0x9B, 0, {"通道选择", "通道選擇", "Channel"}},
    {1202, 0x48, 0, {"电源控制", "電源控制", "Power"}},
    {1203, 0x7B, 0, {"图像冻结", "圖像凍結", "Freeze"}},
    {1204, 0, 0, {"系统复位", "系統復位", "System Reset"}},
    {1205, 0, 0, {"温度显示", "溫度顯示", "Temperature"}},
};

// The wide buttons of the VGA/DVI page send b = 1: codes under protocols 1, 7, 3, 8.
struct WideButton {
    int nButtonId;
    std::array<int, 4> codes;
};
const WideButton kWideButtons[] = {{1648, {0x4E, 0x4E, 0x5A, 0x5A}}, {1649, {0x51, 0x51, 0x5B, 0}}};

constexpr int kSaveButton = 1666;
constexpr int kCallButton = 1667;

int ProtocolColumn(int protocol)
{
    for (size_t i = 0; i < kAdjustProtocols.size(); ++i)
        if (kAdjustProtocols[i] == protocol)
            return static_cast<int>(i);
    return -1;
}

}  // namespace

// The scene number matters only for the call button of the power page. An unknown page, button or
// protocol gives an empty list.
std::vector<AdjustCommand> AdjustButtonCommands(int idd, int buttonId, int protocol, int scene)
{
    std::vector<AdjustCommand> out;
    if (idd == kPowerPage) {
        if (buttonId == kSaveButton && protocol == 7)
            out.push_back({0xA0, 0});
        else if (buttonId == kSaveButton && protocol == 8)
            out.push_back({0xC9, 0});
        else if (buttonId == kCallButton && (protocol == 3 || protocol == 8))
            out.push_back({0xCA, scene});
        else if (buttonId == kCallButton && protocol == 7)
            out.push_back({0xA1, scene});
        return out;
    }
    if (idd == kRemoteKeyPage) {
        for (const RemoteKey& key : kRemoteKeys) {
            // Yields 0 for every key but the pressed one and for protocols other than 3 and 8.
            // Button 1197 under protocol 8 gives the pair 0x20, 0x44.
            const int code = key.nButtonId != buttonId ? 0 : protocol == 3 ? key.nKey3 : protocol == 8 ? key.nKey8 : 0;
            if (code)
                out.push_back({kRemoteKeyCommand, code});
        }
        return out;
    }
    const int column = ProtocolColumn(protocol);
    // The -1 must be caught here, before the column is cast to an unsigned index.
    if (column < 0)
        return out;
    // The wide buttons are not in the page's rows, so the row search below adds nothing to them.
    if (idd == kVgaPage) {
        for (const WideButton& wide : kWideButtons)
            if (wide.nButtonId == buttonId && wide.codes[static_cast<size_t>(column)])
                out.push_back({wide.codes[static_cast<size_t>(column)], 1});
    }
    for (const AdjustPageRows& page : AdjustTables()) {
        if (page.idd != idd)
            continue;
        for (size_t r = 0; r < page.rows.size(); ++r) {
            const AdjustRow& row = page.rows[r];
            if (buttonId != row.nLeftId && buttonId != row.nRightId)
                continue;
            const AdjustRowCodes& codes = page.codes[r];
            int b = buttonId == row.nRightId ? 1 : 0;
            // Only row 1200 of the video page uses this: its left button 1651 sends 0x45 with 0
            // under protocol 3, but with 1 under protocol 8.
            if (codes.nReversedProtocol == protocol)
                b = 1 - b;
            // Under protocol 7 the right button 1658 of page 426 sends 0x38 and then 0x4F, both
            // with 1.
            for (const int a : codes.codes[static_cast<size_t>(column)])
                if (a)
                    out.push_back({a, b});
        }
    }
    return out;
}

// Pages without adjustment rows, such as the power and remote-key pages, give an empty list.
std::vector<AdjustRow> AdjustRows(int idd)
{
    for (const AdjustPageRows& page : AdjustTables())
        if (page.idd == idd)
            return page.rows;
    return {};
}

QString AdjustRowCaption(const AdjustRow& row, int language)
{
    // The range check guards the array of three captions; any other language gives an empty
    // string.
    return language >= 0 && language <= 2 ? QString::fromUtf8(row.captions[language]) : QString();
}

std::vector<int> RemoteKeyButtons()
{
    std::vector<int> ids;
    for (const RemoteKey& key : kRemoteKeys)
        ids.push_back(key.nButtonId);
    return ids;
}

// Unlike the row captions, a language outside 0 and 1 falls back to the third caption. An unknown
// button gives an empty string.
QString RemoteKeyCaption(int buttonId, int language)
{
    for (const RemoteKey& key : kRemoteKeys)
        if (key.nButtonId == buttonId)
            return QString::fromUtf8(key.captions[language == 0 ? 0 : language == 1 ? 1 : 2]);
    return {};
}

}  // namespace display
