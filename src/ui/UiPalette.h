#pragma once
// The colours the bars paint with. One palette is current for the whole program; a look
// replaces it and repaints the bars.

#include <QColor>
#include <QRect>

class QPainter;

class CUiPalette {
public:
    // The default look: light blue bars with a white ribbon body.
    CUiPalette();

    static const CUiPalette& Current();
    static void SetCurrent(const CUiPalette& palette);
    // The bars' backgrounds: a gradient from top to bottom colour.
    static void FillVertical(QPainter& painter, const QRect& rect, const QColor& top, const QColor& bottom);

    QColor clrBarTop;          // tab row gradient
    QColor clrBarBottom;
    QColor clrTabText;
    QColor clrTabActiveFill;
    QColor clrTabBorder;
    QColor clrBodyTop;         // body of the active category
    QColor clrBodyBottom;
    QColor clrPanelBorder;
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
};
