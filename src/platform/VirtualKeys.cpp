/*
 * Translates Windows virtual-key codes to Qt keys and X keysyms, and back. Find answers the
 * forward direction, computing the regular runs of codes and taking the rest from a constant
 * table. The reverse functions have no table of their own: they try the forward translation on
 * codes 1 to 0xFE in rising order and return the first match, so the two directions cannot drift
 * apart. Zero means no key in both directions.
 */
#include "platform/VirtualKeys.h"

#include <X11/keysym.h>

#include <Qt>

#include <array>

namespace platform {

namespace {

// A qtKey of 0 marks a code that has a keysym but no Qt key of its own, as with the left and right
// modifiers 0xA0 to 0xA5.
struct VirtualKey {
    int vk;
    int qtKey;
    quint32 keysym;
};

// Keys of the multimedia keyboards, which <X11/XF86keysym.h> names.
constexpr quint32 kXF86AudioLowerVolume = 0x1008FF11;
constexpr quint32 kXF86AudioMute = 0x1008FF12;
constexpr quint32 kXF86AudioRaiseVolume = 0x1008FF13;
constexpr quint32 kXF86HomePage = 0x1008FF18;
constexpr quint32 kXF86Search = 0x1008FF1B;
constexpr quint32 kXF86Back = 0x1008FF26;
constexpr quint32 kXF86Forward = 0x1008FF27;
constexpr quint32 kXF86Stop = 0x1008FF28;
constexpr quint32 kXF86Refresh = 0x1008FF29;
constexpr quint32 kXF86Sleep = 0x1008FF2F;
constexpr quint32 kXF86Favorites = 0x1008FF30;

// Letters, digits, the keypad's digits and the function keys follow by range (see Find).
constexpr VirtualKey kVirtualKeys[] = {
    {0x03, Qt::Key_Cancel, XK_Cancel},
    {0x08, Qt::Key_Backspace, XK_BackSpace},
    {0x09, Qt::Key_Tab, XK_Tab},
    {0x0C, Qt::Key_Clear, XK_Clear},
    {0x0D, Qt::Key_Return, XK_Return},
    {0x10, Qt::Key_Shift, XK_Shift_L},
    {0x11, Qt::Key_Control, XK_Control_L},
    {0x12, Qt::Key_Alt, XK_Alt_L},
    {0x13, Qt::Key_Pause, XK_Pause},
    {0x14, Qt::Key_CapsLock, XK_Caps_Lock},
    {0x1B, Qt::Key_Escape, XK_Escape},
    {0x20, Qt::Key_Space, XK_space},
    {0x21, Qt::Key_PageUp, XK_Prior},
    {0x22, Qt::Key_PageDown, XK_Next},
    {0x23, Qt::Key_End, XK_End},
    {0x24, Qt::Key_Home, XK_Home},
    {0x25, Qt::Key_Left, XK_Left},
    {0x26, Qt::Key_Up, XK_Up},
    {0x27, Qt::Key_Right, XK_Right},
    {0x28, Qt::Key_Down, XK_Down},
    {0x29, Qt::Key_Select, XK_Select},
    {0x2A, Qt::Key_Printer, XK_Print},
    {0x2B, Qt::Key_Execute, XK_Execute},
    {0x2C, Qt::Key_Print, XK_Print},
    {0x2D, Qt::Key_Insert, XK_Insert},
    {0x2E, Qt::Key_Delete, XK_Delete},
    {0x2F, Qt::Key_Help, XK_Help},
    {0x5B, Qt::Key_Super_L, XK_Super_L},
    {0x5C, Qt::Key_Super_R, XK_Super_R},
    {0x5D, Qt::Key_Menu, XK_Menu},
    {0x5F, Qt::Key_Sleep, kXF86Sleep},
    {0x6A, Qt::Key_Asterisk, XK_KP_Multiply},
    {0x6B, Qt::Key_Plus, XK_KP_Add},
    {0x6C, Qt::Key_Comma, XK_KP_Separator},
    {0x6D, Qt::Key_Minus, XK_KP_Subtract},
    {0x6E, Qt::Key_Period, XK_KP_Decimal},
    {0x6F, Qt::Key_Slash, XK_KP_Divide},
    {0x90, Qt::Key_NumLock, XK_Num_Lock},
    {0x91, Qt::Key_ScrollLock, XK_Scroll_Lock},
    {0xA0, 0, XK_Shift_L},
    {0xA1, 0, XK_Shift_R},
    {0xA2, 0, XK_Control_L},
    {0xA3, 0, XK_Control_R},
    {0xA4, 0, XK_Alt_L},
    {0xA5, 0, XK_Alt_R},
    {0xA6, Qt::Key_Back, kXF86Back},
    {0xA7, Qt::Key_Forward, kXF86Forward},
    {0xA8, Qt::Key_Refresh, kXF86Refresh},
    {0xA9, Qt::Key_Stop, kXF86Stop},
    {0xAA, Qt::Key_Search, kXF86Search},
    {0xAB, Qt::Key_Favorites, kXF86Favorites},
    {0xAC, Qt::Key_HomePage, kXF86HomePage},
    {0xAD, Qt::Key_VolumeMute, kXF86AudioMute},
    {0xAE, Qt::Key_VolumeDown, kXF86AudioLowerVolume},
    {0xAF, Qt::Key_VolumeUp, kXF86AudioRaiseVolume},
    {0xBA, Qt::Key_Semicolon, XK_semicolon},
    {0xBB, Qt::Key_Equal, XK_equal},
    {0xBC, Qt::Key_Comma, XK_comma},
    {0xBD, Qt::Key_Minus, XK_minus},
    {0xBE, Qt::Key_Period, XK_period},
    {0xBF, Qt::Key_Slash, XK_slash},
    {0xC0, Qt::Key_QuoteLeft, XK_grave},
    {0xDB, Qt::Key_BracketLeft, XK_bracketleft},
    {0xDC, Qt::Key_Backslash, XK_backslash},
    {0xDD, Qt::Key_BracketRight, XK_bracketright},
    {0xDE, Qt::Key_Apostrophe, XK_apostrophe},
};

constexpr int kFunctionKeys = 24;  // VK_F1 .. VK_F24

// The key of the code, by range first and then from the table; false when there is none.
bool Find(int vk, VirtualKey* out)
{
    if (vk >= '0' && vk <= '9') {
        *out = {vk, Qt::Key_0 + (vk - '0'), static_cast<quint32>(XK_0 + (vk - '0'))};
        return true;
    }
    // Only capitals are letter codes: 0x61, the character 'a', is the keypad's 1. The keysym is
    // the lower-case one, so 'A' gives XK_a, and KeysymToVirtualKey relies on this.
    if (vk >= 'A' && vk <= 'Z') {
        *out = {vk, Qt::Key_A + (vk - 'A'), static_cast<quint32>(XK_a + (vk - 'A'))};
        return true;
    }
    // Keypad digits share their Qt key with the main digits but not their keysym: 0x65 gives Key_5
    // and XK_KP_5.
    if (vk >= 0x60 && vk <= 0x69) {
        *out = {vk, Qt::Key_0 + (vk - 0x60), static_cast<quint32>(XK_KP_0 + (vk - 0x60))};
        return true;
    }
    // The last code taken here is 0x87, for F24; 0x88 goes on to the table.
    if (vk >= 0x70 && vk < 0x70 + kFunctionKeys) {
        *out = {vk, Qt::Key_F1 + (vk - 0x70), static_cast<quint32>(XK_F1 + (vk - 0x70))};
        return true;
    }
    for (const VirtualKey& key : kVirtualKeys) {
        if (key.vk == vk) {
            *out = key;
            return true;
        }
    }
    return false;
}

}  // namespace

int VirtualKeyToQtKey(int vk)
{
    // Find fills this only when it returns true, so it must not be read otherwise.
    VirtualKey key;
    return Find(vk, &key) ? key.qtKey : 0;
}

bool IsKeypadVirtualKey(int vk)
{
    return vk >= 0x60 && vk <= 0x6F;
}

int QtKeyToVirtualKey(int qtKey, bool keypad)
{
    // Codes without a key also translate to 0, so a search for 0 would wrongly return code 1.
    if (qtKey == 0)
        return 0;
    // The keypad's twins first when the key came from the keypad, the main keyboard's otherwise.
    for (int vk = 1; vk <= 0xFE; ++vk) {
        // Key_Minus gives 0x6D from the keypad and 0xBD otherwise; without this test the lower
        // code, 0x6D, would win both times.
        if (IsKeypadVirtualKey(vk) == keypad && VirtualKeyToQtKey(vk) == qtKey)
            return vk;
    }
    // Some keys exist on one side only, so the second pass ignores the origin: Key_Asterisk gives
    // 0x6A even when keypad is false, and Key_Left gives 0x25 even when it is true.
    for (int vk = 1; vk <= 0xFE; ++vk) {
        if (VirtualKeyToQtKey(vk) == qtKey)
            return vk;
    }
    return 0;
}

quint32 VirtualKeyToKeysym(int vk)
{
    VirtualKey key;
    return Find(vk, &key) ? key.keysym : 0;
}

int KeysymToVirtualKey(quint32 keysym)
{
    // Find yields only lower-case letter keysyms, so XK_A is moved to XK_a first; both then give
    // 'A'.
    if (keysym >= XK_A && keysym <= XK_Z)
        keysym += XK_a - XK_A;
    if (keysym == 0)
        return 0;
    // Rising order makes the general modifier win over the sided one: XK_Shift_L gives 0x10, not
    // 0xA0. XK_Shift_R stands only at 0xA1 and gives that.
    for (int vk = 1; vk <= 0xFE; ++vk) {
        // VK_PRINT and VK_SNAPSHOT share X's Print key; a press of it is the screen-print key.
        if (vk != 0x2A && VirtualKeyToKeysym(vk) == keysym)
            return vk;
    }
    return 0;
}

}  // namespace platform
