#pragma once
// The colours the bars paint with. One palette is current for the whole program; a look
// replaces it, gives the ordinary widgets matching colours and repaints the bars.

#include <QColor>
#include <QPalette>
#include <QRect>

class QPainter;

// The looks the operator chooses from, numbered as the program's look table gives their styles.
enum class UiLook { Blue = 0, Black = 1, Aqua = 2, Silver = 3 };

class CUiPalette {
public:
    // The default look: light blue bars with a white ribbon body (the blue look).
    CUiPalette();

    static const CUiPalette& Current();
    static void SetCurrent(const CUiPalette& palette);
    // The bars' backgrounds: a gradient from top to bottom colour.
    static void FillVertical(QPainter& painter, const QRect& rect, const QColor& top, const QColor& bottom);

    // The palette of a look; an unknown value gives the blue look.
    static CUiPalette ForLook(UiLook look);
    // Makes the look current for the whole program: the bars' palette, the colours of every
    // ordinary widget (trees, lists, dialogs, the panes' title bars) and a repaint of every
    // window, so nothing keeps the colours of the look before.
    static void ApplyLook(UiLook look);
    // The look applied last (blue until one is).
    static UiLook CurrentLook();

    // The colours this palette gives ordinary widgets.
    QPalette ToQPalette() const;

    QColor clrBarTop;          // tab row gradient
    QColor clrBarBottom;
    QColor clrTabText;
    QColor clrTabActiveFill;
    QColor clrTabBorder;
    QColor clrBodyTop;         // body of the active category
    QColor clrBodyBottom;
    QColor clrPanelBorder;
    QColor clrPanelFill;       // over the body, may be see-through
    QColor clrPanelCaption;
    QColor clrPanelCaptionText;
    QColor clrText;
    QColor clrTextDisabled;
    QColor clrHotFill;         // element under the mouse
    QColor clrHotBorder;
    QColor clrPressedFill;
    QColor clrCheckedFill;
    QColor clrCheckedBorder;
    QColor clrAppButtonTop;
    QColor clrAppButtonBottom;
    QColor clrAppButtonText;
    QColor clrStatusTop;
    QColor clrStatusBottom;
    QColor clrStatusText;
    QColor clrStatusSeparator;
    QColor clrProgressFrame;
    QColor clrProgressBack;
    QColor clrProgressChunk;
    QColor clrCaptionTop;      // caption bars
    QColor clrCaptionBottom;
    QColor clrCaptionText;
    QColor clrCaptionBorder;
    QColor clrMessageTop;      // caption bars in message-bar mode
    QColor clrMessageBottom;
    QColor clrMessageText;
    QColor clrMessageBorder;
    QColor clrPaneBack;        // panes and tab windows behind their pages
    QColor clrPaneBorder;
    QColor clrNavHeaderTop;    // navigation bar: the active page's title
    QColor clrNavHeaderBottom;
    QColor clrNavHeaderText;
    QColor clrNavButtonTop;    // navigation bar: the page buttons
    QColor clrNavButtonBottom;
    QColor clrNavButtonText;
    QColor clrWindow;          // ordinary widgets (ToQPalette)
    QColor clrWindowText;
    QColor clrBase;
    QColor clrBaseText;
    QColor clrButton;
    QColor clrButtonText;
    QColor clrHighlight;
    QColor clrHighlightText;
};
