/*
 * Gives picture galleries one shared way to load, lay out and paint their items. Pictures go from
 * a bitmap resource into the caller's strip; at paint time PictureBeside splits the item's
 * rectangle, and DrawPicture fills the picture part. Nothing is kept between calls, so the caller
 * owns the strip and the painter.
 */
#include "controls/RibbonGallery.h"

#include "controls/ControlResources.h"
#include "ui/ImageStrip.h"
#include "ui/RibbonBar.h"
#include "ui/RibbonPaletteButton.h"

#include <QPainter>

namespace ribbongallery {

bool LoadPictures(CImageStrip& images, CRibbonPaletteButton& gallery, uint bitmapId, int pictureWidth)
{
    const QImage bitmap = LoadBitmapResource(bitmapId);
    if (bitmap.isNull())
        return false;
    // The first bitmap fixes the picture size; for later ones pictureWidth is not read.
    if (images.GetCount() > 0) {
        images.AddStrip(bitmap);
        return true;
    }
    const QSize size(pictureWidth, bitmap.height());
    images = CImageStrip();
    images.SetImageSize(size);
    images.AddStrip(bitmap);
    gallery.SetIconSize(size);
    gallery.Images().SetImageSize(size);
    return true;
}

BesideRects PictureBeside(const QRect& rect, bool bInRibbon, int pictureWidth, QSize margin)
{
    BesideRects rects;
    rects.item = bInRibbon ? rect : rect.adjusted(2, 2, -4, -2);
    rects.picture = QRect(rects.item.left(), rects.item.top(), pictureWidth + 2 * margin.width(), rects.item.height());
    // Uses left plus width because QRect::right() is one pixel less. A 100x24 rectangle at 0, 0
    // outside the ribbon, picture 16 and margin 2, gives text from 2 + 20 + 11 = 33 to 96.
    const int textLeft = rects.picture.left() + rects.picture.width() + 11;
    const int itemRight = rects.item.left() + rects.item.width();
    rects.text = QRect(textLeft, rects.picture.top(), itemRight - textLeft, rects.picture.height());
    return rects;
}

bool DrawPicture(QPainter* dc, const CImageStrip& images, int index, const QRect& rect, bool bTopAligned)
{
    if (index < 0 || index >= images.GetCount())
        return false;
    const QPixmap picture = images.GetImage(index);
    const QSize size = images.GetImageSize();
    const int x = rect.left() + (rect.width() - size.width()) / 2;
    const int y = bTopAligned ? rect.top() : rect.top() + (rect.height() - size.height()) / 2;
    dc->save();
    dc->setOpacity(1.0);
    dc->drawPixmap(x, y, picture);
    dc->restore();
    return true;
}

QFont LabelFont(const QWidget& gallery)
{
    for (const QWidget* w = gallery.parentWidget(); w; w = w->parentWidget()) {
        if (const auto* bar = qobject_cast<const CRibbonBar*>(w))
            return bar->font();
    }
    return gallery.font();
}

// Remembers whether it saved, so that save and restore stay paired.
TextColour::TextColour(QPainter* dc, const QColor& colour) : m_dc(dc), m_bSet(colour.isValid())
{
    if (!m_bSet)
        return;
    m_dc->save();
    m_dc->setPen(colour);
}

TextColour::~TextColour()
{
    if (m_bSet)
        m_dc->restore();
}

}  // namespace ribbongallery
