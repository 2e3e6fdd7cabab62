/*
 * Colour indexes are answered from a table that pairs each with a palette group and role, and the
 * menu height is measured by asking the application's style. Nothing is cached: the palette, font
 * and style are fetched at each call, so a changed look shows at the next one.
 */
#include "ui/SystemMetrics.h"

#include "ui/BarFonts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionMenuItem>

namespace {

// The group is needed beside the role because grey text and menu text share WindowText and differ
// only in Disabled against Active.
struct SysColourRole {
    int index;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Each system colour taken from the palette role that plays its part in Qt: the 3D colours from
// the button shades, menu and window colours from the window and base roles.
constexpr SysColourRole kSysColourRoles[] = {
    {COLOR_MENU, QPalette::Active, QPalette::Window},
    {COLOR_WINDOW, QPalette::Active, QPalette::Base},
    {COLOR_MENUTEXT, QPalette::Active, QPalette::WindowText},
    {COLOR_HIGHLIGHT, QPalette::Active, QPalette::Highlight},
    {COLOR_HIGHLIGHTTEXT, QPalette::Active, QPalette::HighlightedText},
    {COLOR_3DFACE, QPalette::Active, QPalette::Button},
    {COLOR_3DSHADOW, QPalette::Active, QPalette::Dark},
    {COLOR_GRAYTEXT, QPalette::Disabled, QPalette::WindowText},
    {COLOR_BTNTEXT, QPalette::Active, QPalette::ButtonText},
    {COLOR_3DHILIGHT, QPalette::Active, QPalette::Light},
    {COLOR_3DDKSHADOW, QPalette::Active, QPalette::Shadow},
    {COLOR_3DLIGHT, QPalette::Active, QPalette::Midlight},
};

}  // namespace

QColor SysColor(int index)
{
    for (const SysColourRole& entry : kSysColourRoles)
        if (entry.index == index)
            return QGuiApplication::palette().color(entry.group, entry.role).toRgb();
    return QColor(0, 0, 0);
}

COLORREF GetSysColor(int index)
{
    const QColor colour = SysColor(index);
    // Packs red lowest and drops alpha: red 0x11, green 0x22, blue 0x33 become 0x00332211.
    return static_cast<COLORREF>(colour.red()) | (static_cast<COLORREF>(colour.green()) << 8) |
           (static_cast<COLORREF>(colour.blue()) << 16);
}

int GetSystemMetrics(int index)
{
    if (index != SM_CYMENU)
        return 0;
    QStyleOptionMenuItem option;
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.font = GetMenuFont();
    option.fontMetrics = QFontMetrics(option.font);
    option.text = QStringLiteral("M");
    option.palette = QGuiApplication::palette();
    // This is the bare text size; the style adds its own margins around it. Only the height is
    // returned, so one letter is enough as the text.
    const QSize content(option.fontMetrics.horizontalAdvance(option.text), option.fontMetrics.height());
    return QApplication::style()->sizeFromContents(QStyle::CT_MenuItem, &option, content, nullptr).height();
}
