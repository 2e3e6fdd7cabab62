/*
 * Two constant tables drive the screen input menu. One lists the labels and command numbers of
 * each protocol's menu, the other holds the three numbers a command sends. Both functions scan
 * their table from the top, and protocol and command number together form the key of the second
 * one, because protocols share command numbers but not the numbers sent.
 */
#include "display/walls/ScreenInputMenu.h"

#include <iterator>

namespace display {

namespace {

// The label is for display only and does not identify a command: "AV2" is 33070 under protocol 1
// but 33052 under protocol 9.
struct MenuEntry {
    int nProtocol;
    const char* label;
    unsigned nCommand;
};

// In menu order within each protocol.
constexpr MenuEntry kMenu[] = {
    {1, "AV1", 33052},   {1, "AV2", 33070},     {1, "S-Video", 33081},  {1, "YPBPR", 33059},  {1, "VGA", 33054},
    {1, "DVI", 33055},   {2, "AV1", 33052},     {2, "S-Video", 33081},  {2, "RGB/VGA2", 33056},
    {2, "DVI", 33055},   {2, "VGA", 33054},     {3, "VIDEO", 33052},    {3, "VIDEO2", 33070}, {3, "S-VIDEO", 33081},
    {3, "RGB", 33056},   {3, "DVI", 33055},     {3, "VGA", 33054},      {3, "YPBPR", 33059},  {6, "BNC", 33082},
    {6, "VGA", 33054},   {6, "DVI", 33055},     {6, "VIDEO", 33052},    {6, "YPBPR", 33059},  {7, "VIDEO", 33052},
    {7, "S-VIDEO", 33081}, {7, "RGB/VGA2", 33056}, {7, "DVI", 33055},   {7, "VGA", 33054},    {8, "AV1", 33052},
    {8, "AV2", 33070},   {8, "S-VIDEO", 33081}, {8, "YPBPR", 33059},    {8, "VGA", 33054},    {8, "RGB", 33056},
    {8, "DVI", 33055},   {9, "VGA", 33054},     {9, "VGA2", 33083},     {9, "DVI", 33055},    {9, "AV2", 33052},
};

// Each pair of command and protocol stands here once. A second entry for the same pair would never
// be reached, since the search stops at the first match.
struct CommandEntry {
    unsigned nCommand;
    int nProtocol;
    int a;
    int b;
    int value;
};

// Items a protocol's menu shows without an entry here send nothing.
constexpr CommandEntry kCommands[] = {
    {33052, 1, 32, 1, 0},  {33052, 2, 1, 12, 0},  {33052, 3, 48, 0, 0},   {33052, 6, 73, 78, 52},
    {33052, 7, 32, 0, 0},  {33052, 8, 48, 0, 0},  {33052, 9, 161, 1, 4},  {33070, 1, 33, 1, 0},
    {33070, 3, 48, 1, 0},  {33070, 8, 48, 1, 0},  {33081, 1, 34, 1, 0},   {33081, 2, 1, 4, 0},
    {33081, 3, 48, 9, 0},  {33081, 7, 32, 1, 0},  {33081, 8, 48, 9, 0},   {33059, 1, 35, 1, 0},
    {33059, 3, 48, 11, 0}, {33059, 6, 73, 78, 53}, {33059, 8, 48, 11, 0}, {33054, 1, 36, 1, 0},
    {33054, 3, 48, 12, 0}, {33054, 6, 73, 78, 50}, {33054, 7, 32, 2, 0},  {33054, 8, 48, 12, 0},
    {33054, 9, 161, 1, 1}, {33055, 1, 37, 1, 0},  {33055, 2, 1, 24, 0},   {33055, 3, 48, 14, 0},
    {33055, 6, 73, 78, 51}, {33055, 7, 32, 3, 0}, {33055, 8, 48, 14, 0},  {33055, 9, 161, 1, 2},
    {33056, 7, 32, 4, 0},  {33056, 8, 48, 13, 0}, {33082, 6, 73, 78, 49}, {33083, 9, 161, 1, 3},
};

}  // namespace

// Rows come out in table order, so moving a row within its protocol moves the menu item.
std::vector<tagScreenMenuItem> ScreenInputMenuItems(int protocol)
{
    std::vector<tagScreenMenuItem> items;
    for (const MenuEntry& entry : kMenu) {
        if (entry.nProtocol == protocol)
            items.push_back({QString::fromLatin1(entry.label), entry.nCommand});
    }
    return items;
}

// Command 33055 gives 73, 78, 51 under protocol 6 but 32, 3, 0 under protocol 7.
bool ScreenInputCommand(unsigned command, int protocol, int* a, int* b, int* value)
{
    for (const CommandEntry& entry : kCommands) {
        if (entry.nCommand == command && entry.nProtocol == protocol) {
            *a = entry.a;
            *b = entry.b;
            *value = entry.value;
            return true;
        }
    }
    // The three outputs are left untouched here, so a caller must test the result before using
    // them.
    return false;
}

}  // namespace display
