/*
 * Lists labelled pictures in a palette, either in rows or with the label under the picture. Labels
 * and pictures sit in two lists joined only by index, and the base palette is told the number of
 * labels. Adding a group or clearing resets sizeMaxText to (0, 0); the next opening of the
 * drop-down measures again, and GetIconSize builds the cell size from that result. DrawPaletteItem
 * then divides the cell with the same gaps.
 */
#include "controls/RibbonListButton.h"

#include "controls/RibbonGallery.h"
#include "ui/VisualManager.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>

CRibbonListButton::CRibbonListButton() = default;

CRibbonListButton::CRibbonListButton(uint id, const QString& text, int nSmallImageIndex, int nLargeImageIndex,
                                     bool bMenuLook)
    : CRibbonPaletteButton(id, text, nSmallImageIndex, nLargeImageIndex, QSize(0, 0), 0, true)
{
    SetButtonMode(true);
    SetItemMenuLook(bMenuLook);
}

CRibbonListButton::CRibbonListButton(uint id, const QString& text, int nSmallImageIndex, int nLargeImageIndex,
                                     bool bMenuLook, uint bitmapId, int pictureWidth, const QStringList& labels)
    : CRibbonListButton(id, text, nSmallImageIndex, nLargeImageIndex, bMenuLook)
{
    LoadPictures(bitmapId, pictureWidth, labels);
}

// Turning the look on forces one item per row; turning it off leaves the row setting as it is.
void CRibbonListButton::SetItemMenuLook(bool bLook)
{
    if (bLook == bMenuLook)
        return;
    bMenuLook = bLook;
    if (bMenuLook)
        SetIconsInRow(1);
}

// Appends, so a second call continues the numbering of the first. The labels are added even if the
// bitmap does not load. Since picture and label share an index, a strip needs one picture per
// label for the groups after it to line up.
void CRibbonListButton::LoadPictures(uint bitmapId, int pictureWidth, const QStringList& labels)
{
    // A gallery without pictures still lists its labels.
    if (bitmapId != 0)
        ribbongallery::LoadPictures(imagesList, *this, bitmapId, pictureWidth);
    arrLabels += labels;
    SetItemCount(static_cast<int>(arrLabels.size()));
}

void CRibbonListButton::AddGroup(const QString& title, uint bitmapId, int pictureWidth, const QStringList& labels)
{
    CRibbonPaletteButton::AddGroup(title, static_cast<int>(labels.size()));
    LoadPictures(bitmapId, pictureWidth, labels);
    RemoveAll();
    // The new labels may be wider than the measured ones, so the size is dropped and
    // OnShowPopupMenu works it out again.
    sizeMaxText = QSize(0, 0);
}

void CRibbonListButton::Clear()
{
    CRibbonPaletteButton::Clear();
    arrLabels.clear();
    sizeMaxText = QSize(0, 0);
}

void CRibbonListButton::CopyFrom(const CRibbonPaletteButton& src)
{
    // The base part is copied for every kind of source; the cast then picks out list galleries,
    // and a copy onto itself stops there.
    CRibbonPaletteButton::CopyFrom(src);
    const auto* list = dynamic_cast<const CRibbonListButton*>(&src);
    if (!list || list == this)
        return;
    imagesList = list->imagesList;
    SetIconSize(imagesList.GetImageSize());
    arrLabels = list->arrLabels;
    sizeMargin = list->sizeMargin;
    bMenuLook = list->bMenuLook;
    // Taken along with the labels it was measured from, so the copy need not measure again.
    sizeMaxText = list->sizeMaxText;
}

void CRibbonListButton::OnShowPopupMenu()
{
    // Must come before the base call opens the drop-down, because GetIconSize reads sizeMaxText.
    // Width and height are maximised separately, so they may come from different labels.
    if (sizeMaxText == QSize(0, 0)) {
        const QFontMetrics metrics(ribbongallery::LabelFont(*this));
        QSize widest(0, 0);
        for (const QString& label : std::as_const(arrLabels))
            widest = widest.expandedTo(QSize(metrics.horizontalAdvance(label), metrics.height()));
        // A menu item below the pictures is as wide as its text less the picture's width.
        if (const QMenu* menu = GetMenu()) {
            // With a picture 16 wide, a menu text of 100 asks for a label width of only 84.
            const int pictureWidth = imagesList.GetImageSize().width();
            for (const QAction* action : menu->actions()) {
                if (!action->isSeparator())
                    widest.setWidth(std::max(widest.width(), metrics.horizontalAdvance(action->text()) - pictureWidth));
            }
        }
        sizeMaxText = widest;
    }
    CRibbonPaletteButton::OnShowPopupMenu();
}

// The base size is the bare picture; this adds room for the label. With the label below, a 32x32
// picture and text 13 high give 32x47.
QSize CRibbonListButton::GetIconSize() const
{
    QSize size = CRibbonPaletteButton::GetIconSize();
    if (!bMenuLook)
        return QSize(size.width(), size.height() + sizeMaxText.height() + 2);
    // The 11 is the gap PictureBeside leaves before the text. A 16x16 picture with text 80 wide
    // and margin 2 gives 16 + 80 + 4 + 11 = 111 by 16. Without a picture the text alone sets the
    // height: 13 + 4 = 17.
    const int cx = size.width() > 0 ? size.width() + sizeMaxText.width() + 2 * sizeMargin.width() + 11
                                    : sizeMaxText.width() + 2 * sizeMargin.height() + 26;
    const int cy = size.height() > 0 ? size.height() + 2 * sizeMargin.height() - 4
                                     : sizeMaxText.height() + 2 * sizeMargin.height();
    return QSize(cx, cy);
}

void CRibbonListButton::DrawPaletteItem(QPainter* dc, const QRect& rect, int index, const CRibbonPaletteIcon& item,
                                        const QColor& clrText)
{
    if (!dc)
        return;
    const QSize picture = imagesList.GetImageSize();
    QRect text;
    if (bMenuLook) {
        const ribbongallery::BesideRects rects =
            ribbongallery::PictureBeside(rect, IsDrawingInRibbon(), picture.width(), sizeMargin);
        // The frame goes first so that the picture is painted over it.
        if (item.IsChecked())
            CUiVisualManager::OnDrawRibbonMenuCheckFrame(dc, this, rects.picture);
        // DrawPicture runs for every item; its false result, no picture at this index, lets a
        // checked item show a mark instead.
        if (!ribbongallery::DrawPicture(dc, imagesList, index, rects.picture) && item.IsChecked())
            CUiVisualManager::OnDrawMenuCheck(dc, rects.picture, item.IsHighlighted(), false);
        text = rects.text;
    } else {
        const QRect inside = IsDrawingInRibbon() ? rect : rect.adjusted(4, 4, -4, -4);
        const QRect pictureRect(inside.left(), inside.top(), inside.width(), picture.height());
        ribbongallery::DrawPicture(dc, imagesList, index, pictureRect, true);
        // The label gets what is left under the picture. A 40x55 cell outside the ribbon with a
        // picture 32 high leaves 47 inside, and 47 - 32 - 2 = 13 for the text.
        const int top = pictureRect.top() + pictureRect.height() + 2;
        text = QRect(inside.left(), top, inside.width(), inside.top() + inside.height() - top);
    }
    if (text.isEmpty())
        return;
    const ribbongallery::TextColour colour(dc, clrText);
    const QString label = index >= 0 && index < arrLabels.size() ? arrLabels[index] : QString();
    if (bMenuLook) {
        dc->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
        return;
    }
    // Here the cell is only as wide as the picture, so a long label is cut with an ellipsis. In
    // menu look the widest label is already part of the width.
    const QString shown = dc->fontMetrics().elidedText(label, Qt::ElideRight, text.width());
    dc->drawText(text, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}
