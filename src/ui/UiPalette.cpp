#include "ui/UiPalette.h"

#include <QLinearGradient>
#include <QPainter>

CUiPalette::CUiPalette()
    : clrBarTop(0xdf, 0xe9, 0xf5)
    , clrBarBottom(0xc8, 0xd9, 0xee)
    , clrTabText(0x15, 0x42, 0x8b)
    , clrTabActiveFill(0xf7, 0xfa, 0xfe)
    , clrTabBorder(0x8d, 0xb2, 0xe3)
    , clrBodyTop(0xf7, 0xfa, 0xfe)
    , clrBodyBottom(0xdb, 0xe7, 0xf5)
    , clrPanelBorder(0xa9, 0xc4, 0xe6)
    , clrPanelCaption(0xc2, 0xd8, 0xf1)
    , clrPanelCaptionText(0x3e, 0x6a, 0xaa)
    , clrText(0x1e, 0x2a, 0x3c)
    , clrTextDisabled(0x8d, 0x93, 0x9c)
    , clrHotFill(0xff, 0xe7, 0xa2)
    , clrHotBorder(0xdb, 0xb9, 0x58)
    , clrPressedFill(0xfb, 0xc0, 0x6a)
    , clrCheckedFill(0xfd, 0xd4, 0x88)
    , clrCheckedBorder(0xc2, 0x94, 0x3c)
    , clrAppButtonTop(0x3a, 0x7b, 0xd5)
    , clrAppButtonBottom(0x1d, 0x52, 0xa6)
    , clrAppButtonText(0xff, 0xff, 0xff)
    , clrStatusTop(0xd5, 0xe3, 0xf4)
    , clrStatusBottom(0xb9, 0xcf, 0xea)
    , clrStatusText(0x15, 0x2d, 0x52)
    , clrStatusSeparator(0x8d, 0xb2, 0xe3)
    , clrProgressFrame(0x6f, 0x8f, 0xba)
    , clrProgressBack(0xf4, 0xf7, 0xfb)
    , clrProgressChunk(0x3c, 0xb3, 0x4a)
{
}

namespace {
CUiPalette& CurrentPalette()
{
    static CUiPalette palette;
    return palette;
}
}  // namespace

const CUiPalette& CUiPalette::Current()
{
    return CurrentPalette();
}

void CUiPalette::SetCurrent(const CUiPalette& palette)
{
    CurrentPalette() = palette;
}

void CUiPalette::FillVertical(QPainter& painter, const QRect& rect, const QColor& top, const QColor& bottom)
{
    QLinearGradient fill(0, rect.top(), 0, rect.bottom());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter.fillRect(rect, fill);
}
