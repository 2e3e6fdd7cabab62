/*
 * Holds the colour tables of the four looks and the one palette the bars paint from. ForLook turns
 * a table into a CUiPalette through Fill; ApplyLook makes that palette current, remembers the
 * look, then passes matching colours to the application palette and repaints the widgets. The
 * current palette and the current look are two separate values, and only ApplyLook changes both
 * together.
 */
#include "ui/UiPalette.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

namespace {

// Every look names each colour of the palette, so a colour forgotten in one look cannot keep the
// colour of another.
struct LookColours {
    // The tables below fill these fields by position, so the order here and there must stay the
    // same: two neighbouring uint fields swapped here would still compile and exchange their
    // colours in every look. In a pair, the first colour is the top of a gradient and the second
    // the bottom.
    uint bar[2], tabText, tabActiveFill, tabBorder;
    // panelFill is the one value with an alpha byte in front (0xAARRGGBB); the others are plain
    // 0xRRGGBB.
    uint body[2], panelBorder, panelFill, panelCaption, panelCaptionText, text, textDisabled;
    uint hotFill, hotBorder, pressedFill, checkedFill, checkedBorder;
    uint appButton[2], appButtonText;
    uint status[2], statusText, statusSeparator;
    uint progressFrame, progressBack, progressChunk;
    uint caption[2], captionText, captionBorder;
    uint message[2], messageText, messageBorder;
    uint paneBack, paneBorder;
    uint navHeader[2], navHeaderText;
    uint navButton[2], navButtonText;
    uint window, windowText, base, baseText, button, buttonText, highlight, highlightText;
};

// Also the starting point of every CUiPalette, since the constructor fills from this table.
constexpr LookColours kBlue = {
    {0xdfe9f5, 0xc8d9ee}, 0x15428b, 0xf7fafe, 0x8db2e3,
    {0xf7fafe, 0xdbe7f5}, 0xa9c4e6, 0x46ffffff, 0xc2d8f1, 0x3e6aaa, 0x1e2a3c, 0x8d939c,
    0xffe7a2, 0xdbb958, 0xfbc06a, 0xfdd488, 0xc2943c,
    {0x3a7bd5, 0x1d52a6}, 0xffffff,
    {0xd5e3f4, 0xb9cfea}, 0x152d52, 0x8db2e3,
    0x6f8fba, 0xf4f7fb, 0x3cb34a,
    {0xe3edf8, 0xc9dbf0}, 0x15428b, 0x8db2e3,
    {0xfffbe6, 0xfcefb9}, 0x3b3000, 0xd6bf6f,
    0xdfe9f5, 0x8db2e3,
    {0xc6daf3, 0xa9c5ec}, 0x15428b,
    {0xeaf1fb, 0xc9dbf1}, 0x15428b,
    0xdbe6f4, 0x1e2a3c, 0xffffff, 0x1e2a3c, 0xe4edf8, 0x15428b, 0x2f6fc9, 0xffffff,
};

// Dark bars and bodies with light text, for rooms kept dim.
constexpr LookColours kBlack = {
    {0x4b4b4b, 0x353535}, 0xf2f2f2, 0x5c5c5c, 0x1f1f1f,
    {0x5c5c5c, 0x454545}, 0x2a2a2a, 0x12ffffff, 0x303030, 0xe0e0e0, 0xf2f2f2, 0x9b9b9b,
    0x6f5420, 0xdba545, 0x8c6412, 0x7a5818, 0xe3b255,
    {0xd9731c, 0x9e4a08}, 0xffffff,
    {0x3f3f3f, 0x2b2b2b}, 0xececec, 0x707070,
    0x1c1c1c, 0x2a2a2a, 0x3cb34a,
    {0x505050, 0x3a3a3a}, 0xf0f0f0, 0x1f1f1f,
    {0x5a5235, 0x4a4328}, 0xfff4c8, 0x8f7f3f,
    0x3c3c3c, 0x1f1f1f,
    {0x2f2f2f, 0x222222}, 0xf2f2f2,
    {0x555555, 0x3d3d3d}, 0xf2f2f2,
    0x3a3a3a, 0xeeeeee, 0x2a2a2a, 0xeeeeee, 0x4a4a4a, 0xf2f2f2, 0xd08a1e, 0x151515,
};

// The hot, pressed, checked and message colours are the same values as in kBlue and kAqua; to keep
// the three looks alike, change them in all three tables.
constexpr LookColours kSilver = {
    {0xf1f2f4, 0xdadde3}, 0x3c3f45, 0xfafbfc, 0xa7adb7,
    {0xfafbfc, 0xe3e6ea}, 0xb9bec6, 0x46ffffff, 0xd5d9df, 0x4a4f58, 0x25282d, 0x979ba2,
    0xffe7a2, 0xdbb958, 0xfbc06a, 0xfdd488, 0xc2943c,
    {0x7b8796, 0x4d5866}, 0xffffff,
    {0xe9ebee, 0xd3d7dd}, 0x2d3036, 0xa7adb7,
    0x8a909a, 0xf7f8f9, 0x3cb34a,
    {0xeef0f3, 0xd8dce2}, 0x33363c, 0xa7adb7,
    {0xfffbe6, 0xfcefb9}, 0x3b3000, 0xd6bf6f,
    0xe4e7eb, 0xa7adb7,
    {0xd9dde3, 0xc3c8d0}, 0x2d3036,
    {0xf3f4f6, 0xd7dbe1}, 0x2d3036,
    0xe4e7eb, 0x25282d, 0xffffff, 0x25282d, 0xeceef1, 0x25282d, 0x5f7da6, 0xffffff,
};

// Blue-green bars.
constexpr LookColours kAqua = {
    {0xdff1f2, 0xbfe1e4}, 0x0f4f57, 0xf6fcfc, 0x7fbcc3,
    {0xf6fcfc, 0xd6eef0}, 0x9ccdd2, 0x46ffffff, 0xbfe3e6, 0x2b6870, 0x16323a, 0x8a9a9d,
    0xffe7a2, 0xdbb958, 0xfbc06a, 0xfdd488, 0xc2943c,
    {0x1f8e9c, 0x0f6570}, 0xffffff,
    {0xd3ecee, 0xb6dde1}, 0x113c43, 0x7fbcc3,
    0x5f9ca3, 0xf3fafa, 0x3cb34a,
    {0xe1f2f3, 0xc5e5e8}, 0x0f4f57, 0x7fbcc3,
    {0xfffbe6, 0xfcefb9}, 0x3b3000, 0xd6bf6f,
    0xd9eef0, 0x7fbcc3,
    {0xbde2e6, 0x9fd2d8}, 0x0f4f57,
    {0xe8f6f7, 0xc5e5e8}, 0x0f4f57,
    0xd9eef0, 0x16323a, 0xffffff, 0x16323a, 0xe1f2f3, 0x0f4f57, 0x1f8e9c, 0xffffff,
};

// Copies a table into the palette, member by member. A new palette colour needs a field in
// LookColours, a value in all four tables and a line here; without the line it stays an invalid
// QColor.
void Fill(CUiPalette& p, const LookColours& c)
{
    // fromRgb ignores the top byte and gives an opaque colour, so the six-digit table values need
    // no alpha.
    auto rgb = [](uint value) { return QColor::fromRgb(static_cast<QRgb>(value)); };
    p.clrBarTop = rgb(c.bar[0]);
    p.clrBarBottom = rgb(c.bar[1]);
    p.clrTabText = rgb(c.tabText);
    p.clrTabActiveFill = rgb(c.tabActiveFill);
    p.clrTabBorder = rgb(c.tabBorder);
    p.clrBodyTop = rgb(c.body[0]);
    p.clrBodyBottom = rgb(c.body[1]);
    p.clrPanelBorder = rgb(c.panelBorder);
    // fromRgba keeps the alpha: 0x46ffffff is white at 70 of 255, which lets the body's gradient
    // show through. A six-digit value here would have alpha 0 and be invisible.
    p.clrPanelFill = QColor::fromRgba(static_cast<QRgb>(c.panelFill));
    p.clrPanelCaption = rgb(c.panelCaption);
    p.clrPanelCaptionText = rgb(c.panelCaptionText);
    p.clrText = rgb(c.text);
    p.clrTextDisabled = rgb(c.textDisabled);
    p.clrHotFill = rgb(c.hotFill);
    p.clrHotBorder = rgb(c.hotBorder);
    p.clrPressedFill = rgb(c.pressedFill);
    p.clrCheckedFill = rgb(c.checkedFill);
    p.clrCheckedBorder = rgb(c.checkedBorder);
    p.clrAppButtonTop = rgb(c.appButton[0]);
    p.clrAppButtonBottom = rgb(c.appButton[1]);
    p.clrAppButtonText = rgb(c.appButtonText);
    p.clrStatusTop = rgb(c.status[0]);
    p.clrStatusBottom = rgb(c.status[1]);
    p.clrStatusText = rgb(c.statusText);
    p.clrStatusSeparator = rgb(c.statusSeparator);
    p.clrProgressFrame = rgb(c.progressFrame);
    p.clrProgressBack = rgb(c.progressBack);
    p.clrProgressChunk = rgb(c.progressChunk);
    p.clrCaptionTop = rgb(c.caption[0]);
    p.clrCaptionBottom = rgb(c.caption[1]);
    p.clrCaptionText = rgb(c.captionText);
    p.clrCaptionBorder = rgb(c.captionBorder);
    // Besides message bars, these colour the tooltips that follow the current look, and the
    // tooltip roles in ToQPalette.
    p.clrMessageTop = rgb(c.message[0]);
    p.clrMessageBottom = rgb(c.message[1]);
    p.clrMessageText = rgb(c.messageText);
    p.clrMessageBorder = rgb(c.messageBorder);
    p.clrPaneBack = rgb(c.paneBack);
    p.clrPaneBorder = rgb(c.paneBorder);
    p.clrNavHeaderTop = rgb(c.navHeader[0]);
    p.clrNavHeaderBottom = rgb(c.navHeader[1]);
    p.clrNavHeaderText = rgb(c.navHeaderText);
    p.clrNavButtonTop = rgb(c.navButton[0]);
    p.clrNavButtonBottom = rgb(c.navButton[1]);
    p.clrNavButtonText = rgb(c.navButtonText);
    p.clrWindow = rgb(c.window);
    p.clrWindowText = rgb(c.windowText);
    p.clrBase = rgb(c.base);
    p.clrBaseText = rgb(c.baseText);
    p.clrButton = rgb(c.button);
    p.clrButtonText = rgb(c.buttonText);
    p.clrHighlight = rgb(c.highlight);
    p.clrHighlightText = rgb(c.highlightText);
}

CUiPalette& CurrentPalette()
{
    // Created on first use and blue from its constructor, so painting works before any look is
    // applied.
    static CUiPalette palette;
    return palette;
}

UiLook& CurrentLookValue()
{
    // Kept apart from the palette: SetCurrent alone installs other colours and leaves this value
    // as it was.
    static UiLook look = UiLook::Blue;
    return look;
}

}  // namespace

CUiPalette::CUiPalette()
{
    Fill(*this, kBlue);
}

const CUiPalette& CUiPalette::Current()
{
    // The reference is to the live palette, so its colours change with the next SetCurrent; copy
    // it to keep a look's colours.
    return CurrentPalette();
}

void CUiPalette::SetCurrent(const CUiPalette& palette)
{
    // Replaces the colours only. Nothing is repainted here; ApplyLook does that.
    CurrentPalette() = palette;
}

void CUiPalette::FillVertical(QPainter& painter, const QRect& rect, const QColor& top, const QColor& bottom)
{
    // Both x values are equal, so the colour changes only downwards. bottom() is the last row
    // inside: a rectangle 30 high from 0 runs from 0 to 29.
    QLinearGradient fill(0, rect.top(), 0, rect.bottom());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter.fillRect(rect, fill);
}

CUiPalette CUiPalette::ForLook(UiLook look)
{
    // Already blue from the constructor, which is why the blue and default cases below have
    // nothing to fill.
    CUiPalette palette;
    switch (look) {
    case UiLook::Black:
        Fill(palette, kBlack);
        break;
    case UiLook::Silver:
        Fill(palette, kSilver);
        break;
    case UiLook::Aqua:
        Fill(palette, kAqua);
        break;
    case UiLook::Blue:
    default:
        break;
    }
    return palette;
}

UiLook CUiPalette::CurrentLook()
{
    return CurrentLookValue();
}

void CUiPalette::ApplyLook(UiLook look)
{
    // An unknown value, such as a number cast from stored settings, becomes blue here. ForLook
    // would give the blue palette anyway, but CurrentLook would then report a look that does not
    // exist.
    switch (look) {
    case UiLook::Blue:
    case UiLook::Black:
    case UiLook::Aqua:
    case UiLook::Silver:
        break;
    default:
        look = UiLook::Blue;
    }
    // This has to come before the steps below, as both ToQPalette and the repainted bars read the
    // current palette.
    SetCurrent(ForLook(look));
    CurrentLookValue() = look;
    // Without a QApplication there are no widgets to recolour; the look is still recorded and is
    // used by whatever paints later.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // Widgets that follow the application palette repaint by themselves; the bars paint from
    // the current palette and have no palette change to notice, so every widget is repainted.
    QApplication::setPalette(Current().ToQPalette());
    const QWidgetList widgets = QApplication::allWidgets();
    // update() only schedules a paint, so the widgets redraw once control is back in the event
    // loop.
    for (QWidget* widget : widgets)
        widget->update();
}

QPalette CUiPalette::ToQPalette() const
{
    // This constructor derives the roles not set below, such as the light and dark shades of
    // frames, from the button and window colours.
    QPalette palette(clrButton, clrWindow);
    // Active and inactive windows get the same colours, so a window keeps its look when it loses
    // the focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, clrWindow);
        palette.setColor(group, QPalette::WindowText, clrWindowText);
        palette.setColor(group, QPalette::Base, clrBase);
        // Alternate rows are slightly darker than the base: darker(104) divides the brightness by
        // 1.04, turning 255 into about 245.
        palette.setColor(group, QPalette::AlternateBase, clrBase.darker(104));
        palette.setColor(group, QPalette::Text, clrBaseText);
        palette.setColor(group, QPalette::Button, clrButton);
        palette.setColor(group, QPalette::ButtonText, clrButtonText);
        palette.setColor(group, QPalette::Highlight, clrHighlight);
        palette.setColor(group, QPalette::HighlightedText, clrHighlightText);
        palette.setColor(group, QPalette::ToolTipBase, clrMessageTop);
        palette.setColor(group, QPalette::ToolTipText, clrMessageText);
        palette.setColor(group, QPalette::PlaceholderText, clrTextDisabled);
    }
    palette.setColor(QPalette::Disabled, QPalette::Window, clrWindow);
    // Disabled fields take the window colour in place of the base, so they blend into their
    // surroundings.
    palette.setColor(QPalette::Disabled, QPalette::Base, clrWindow);
    palette.setColor(QPalette::Disabled, QPalette::Button, clrButton);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, clrTextDisabled);
    // lighter(130) raises the brightness by 30 percent, which sets a disabled selection apart from
    // an active one.
    palette.setColor(QPalette::Disabled, QPalette::Highlight, clrHighlight.lighter(130));
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, clrHighlightText);
    return palette;
}
