// Measuring and drawing the owner-drawn menu's items in the classic and the XP look.
#include "controls/BCMenu.h"

#include "ui/BarFonts.h"
#include "ui/SystemMetrics.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

namespace {

// A COLORREF keeps red in its lowest byte, then green, then blue, the reverse of a QRgb, so the
// channels are picked out one by one: 0x0000FF becomes pure red, not blue.
QColor OwnerDrawColour(COLORREF colour)
{
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

// A rectangle given by its edges, right and bottom outside it.
QRect OwnerDrawEdges(int left, int top, int right, int bottom)
{
    // QRect stores a size, so the edges left 10 and right 30 give a width of 20 and cover the
    // columns 10 to 29. Crossed edges give a width or height below 1, which the fill and frame
    // helpers skip.
    return QRect(left, top, right - left, bottom - top);
}

void OwnerDrawFill(QPainter* dc, const QRect& rect, COLORREF colour)
{
    if (rect.width() > 0 && rect.height() > 0)
        dc->fillRect(rect, OwnerDrawColour(colour));
}

// A one-pixel border just inside the rectangle.
void OwnerDrawFrame(QPainter* dc, const QRect& rect, COLORREF colour)
{
    if (rect.width() < 1 || rect.height() < 1)
        return;
    const QColor c = OwnerDrawColour(colour);
    // QRect::bottom() and right() name the last row and column inside the rectangle, so all four
    // strips stay within it. The corners are painted twice in the same colour.
    dc->fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), c);
    dc->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), c);
    dc->fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), c);
    dc->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), c);
}

// A 3D frame: top and left edges in one colour, bottom and right in the other.
void OwnerDraw3dRect(QPainter* dc, const QRect& rect, COLORREF topLeft, COLORREF bottomRight)
{
    if (rect.width() < 1 || rect.height() < 1)
        return;
    // The top and left strips stop one pixel short, leaving the top right and bottom left corners
    // to the second colour. In a 10 x 10 rectangle the top strip covers the columns 0 to 8 and the
    // right strip all of column 9.
    OwnerDrawFill(dc, QRect(rect.left(), rect.top(), rect.width() - 1, 1), topLeft);
    OwnerDrawFill(dc, QRect(rect.left(), rect.top(), 1, rect.height() - 1), topLeft);
    OwnerDrawFill(dc, QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
    OwnerDrawFill(dc, QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
}

// The etched line along the top of the rectangle: a shadow row over a highlight row.
void OwnerDrawEtchedTop(QPainter* dc, const QRect& rect)
{
    if (rect.width() < 1 || rect.height() < 1)
        return;
    // The rest of the rectangle is left as it was, so callers fill the background first. A
    // rectangle one pixel high gets the shadow row alone.
    OwnerDrawFill(dc, QRect(rect.left(), rect.top(), rect.width(), 1), GetSysColor(COLOR_3DSHADOW));
    if (rect.height() > 1)
        OwnerDrawFill(dc, QRect(rect.left(), rect.top() + 1, rect.width(), 1), GetSysColor(COLOR_3DHILIGHT));
}

// What both looks read from an item to draw: its record (null: nothing to draw), its right and
// bottom edges and its state.
struct OwnerDrawnItem {
    const BCMenuData* record = nullptr;
    int right = 0;
    int bottom = 0;
    // The state as the draw request gives it; each look decides afterwards whether a grayed item
    // keeps its selection.
    bool selected = false;
    bool grayed = false;
    bool checked = false;
};

// Shared first step of DrawClassic and DrawXP. A missing request or painter leaves the record
// null, and both callers return on that before they touch the painter.
OwnerDrawnItem ReadOwnerDrawnItem(const DRAWITEMSTRUCT* draw)
{
    OwnerDrawnItem drawn;
    if (!draw || !draw->hDC)
        return drawn;
    drawn.record = reinterpret_cast<const BCMenuData*>(draw->itemData);
    // Left plus width is one past the last pixel, the form OwnerDrawEdges takes; QRect::right()
    // would come out one pixel short.
    drawn.right = draw->rcItem.left() + draw->rcItem.width();
    drawn.bottom = draw->rcItem.top() + draw->rcItem.height();
    drawn.selected = (draw->itemState & ODS_SELECTED) != 0;
    drawn.grayed = (draw->itemState & ODS_GRAYED) != 0;
    drawn.checked = (draw->itemState & ODS_CHECKED) != 0;
    return drawn;
}

// Rounds halves up and stops at 0: 3.5 gives 4, and -1.5 gives 0, so a picture larger than its
// item starts at the item's edge instead of outside it.
int OwnerDrawRound(double value)
{
    return qMax(0, static_cast<int>(value + 0.5));
}

// The pixels an emboss draws: for each pixel of the w x h picture whether it takes the brush.
template <typename IsInk>
QList<QPoint> OwnerDrawInkPixels(const QImage& bitmap, int width, int height, IsInk isInk)
{
    // One known format whatever the bitmap came in. The loops stop at the smaller of the picture
    // and the requested size, so no pixel outside the picture is read, and the forced opaque alpha
    // lets isInk compare with QColor::rgb() values directly.
    const QImage source = bitmap.convertToFormat(QImage::Format_RGB32);
    QList<QPoint> ink;
    for (int y = 0; y < qMin(height, source.height()); ++y)
        for (int x = 0; x < qMin(width, source.width()); ++x)
            if (isInk(source.pixel(x, y) | 0xFF000000u))
                ink.push_back(QPoint(x, y));
    return ink;
}

}  // namespace

// The target must not be null and must outlive this object with its painter still active, because
// the destructor draws onto it.
BCMenuMemDC::BCMenuMemDC(QPainter* target, const QRect& rect)
    : m_target(target), m_rect(rect),
      m_offscreen(!(target->device() && target->device()->devType() == QInternal::Printer))
{
    if (!m_offscreen)
        return;
    // The image is made in device pixels but drawn in logical ones: a 100 x 20 rectangle at a
    // ratio of 2 gets a 200 x 40 image, which keeps text sharp on such a screen.
    const qreal ratio = target->device() ? target->device()->devicePixelRatioF() : 1.0;
    m_image = QImage(rect.size() * ratio, QImage::Format_RGB32);
    m_image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels. Whatever the caller leaves unpainted reaches the target
    // black, so the whole rectangle has to be painted.
    m_image.fill(Qt::black);
    m_painter = std::make_unique<QPainter>(&m_image);
    // Moves the rectangle's top left corner to the image's origin, so callers go on using the
    // target's coordinates.
    m_painter->translate(-rect.topLeft());
    // A painter on a fresh image starts with a default font, not with the target's.
    m_painter->setFont(target->font());
}

BCMenuMemDC::~BCMenuMemDC()
{
    // On a printer dc() was the target itself, so there is nothing left to copy.
    if (!m_offscreen)
        return;
    // Drawing has to be finished before the image is read, and the painter must not outlast its
    // image.
    m_painter->end();
    m_target->drawImage(m_rect.topLeft(), m_image);
}

int BCMenu::MenuTextWidth(const QString& text) const
{
    // The accelerator is drawn right-aligned an image width short of the item's end: a tab
    // measures that much, so the whole text's extent leaves room between the two parts.
    const QFontMetrics metrics(GetMenuFont());
    // Each part is measured as plain text, so an ampersand that marks a mnemonic counts here
    // although it is not drawn.
    int width = 0;
    const QStringList parts = text.split(QLatin1Char('\t'));
    for (const QString& part : parts)
        width += metrics.horizontalAdvance(part);
    // The split gives at least one part, so text without a tab adds nothing here. With an image
    // width of 16, one tab adds 16 pixels and two add 32.
    return width + static_cast<int>(parts.size() - 1) * m_imageWidth;
}

void BCMenu::MeasureItem(MEASUREITEMSTRUCT* measure)
{
    if (!measure)
        return;
    const auto* record = reinterpret_cast<const BCMenuData*>(measure->itemData);
    // An item without a record takes no room, which matches DrawItem, where it draws nothing.
    if (!record) {
        measure->itemWidth = 0;
        measure->itemHeight = 0;
        return;
    }
    const bool xp = IsXPLookActive();
    // Must stay equal to the margin in DrawXP, or the image column and the text would no longer
    // fit the measured size.
    const int margin = xp && XPShadedImages ? 7 : 4;
    const int menuHeight = GetSystemMetrics(SM_CYMENU);
    // A separator asks for no width, so the other items decide it, and for about half a row: a
    // menu height of 20, an image height of 15 and a margin of 4 give the larger of 10 and 9.
    if (record->flags & MF_SEPARATOR) {
        measure->itemWidth = 0;
        measure->itemHeight = static_cast<unsigned>(qMax(menuHeight / 2, (m_imageHeight + margin) / 2));
        return;
    }
    // Measured with the menu font on every system, so the width suits the text drawn.
    const int textWidth = ShellClass != 0 ? MenuTextWidth(record->GetText()) : 0;
    // The XP sum mirrors DrawXP: image width 16, margin 7 and text 100 give 131, and as the text
    // starts at 16 + 7 + 8 = 31, exactly 100 pixels remain for it. The classic sum gives 133, with
    // the text starting at 25.
    const int width = xp ? m_imageWidth + margin + textWidth + 8 : textWidth + 2 * m_imageWidth + 1;
    measure->itemWidth = static_cast<unsigned>(qMax(0, width));
    measure->itemHeight = static_cast<unsigned>(qMax(menuHeight, m_imageHeight + margin));
}

void BCMenu::DrawItem(DRAWITEMSTRUCT* draw)
{
    if (!draw || draw->CtlType != ODT_MENU || !draw->hDC || !draw->itemData)
        return;
    QPainter* dc = draw->hDC;
    // The looks change the pen and the font; the matching restore gives the caller's painter back
    // as it was. The font set here is the one MenuTextWidth measures with.
    dc->save();
    dc->setFont(GetMenuFont());
    // A palette device cannot show the XP look's blends; Qt paints in true colour everywhere.
    const bool paletteDevice = dc->device() && dc->device()->depth() <= 8;
    if (paletteDevice || !IsXPLookActive())
        DrawClassic(draw);
    else
        DrawXP(draw);
    dc->restore();
}

void BCMenu::DrawItemText(QPainter* dc, const QRect& textRect, const QString& text, COLORREF colour)
{
    QRect rect = textRect;
    QString main = text;
    QString accelerator;
    // The main part ends at the first tab and the accelerator starts after the last one, so of
    // "A\tB\tC" only A and C are drawn.
    if (const qsizetype tab = text.indexOf(QLatin1Char('\t')); tab >= 0) {
        main = text.left(tab);
        accelerator = text.mid(text.lastIndexOf(QLatin1Char('\t')) + 1);
        // Only text with a tab gives up this strip at the right, the image width that
        // MenuTextWidth counted for the tab.
        rect.setRight(rect.right() - m_imageWidth);
    }
    dc->setPen(OwnerDrawColour(colour));
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    dc->drawText(rect, flags | Qt::AlignLeft, main);
    if (!accelerator.isEmpty())
        dc->drawText(rect, flags | Qt::AlignRight, accelerator);
}

void BCMenu::DrawClassic(DRAWITEMSTRUCT* draw)
{
    const OwnerDrawnItem drawn = ReadOwnerDrawnItem(draw);
    if (!drawn.record)
        return;
    const BCMenuData* record = drawn.record;
    QPainter* dc = draw->hDC;
    const QRect item = draw->rcItem;
    const int left = item.left();
    const int top = item.top();
    const int right = drawn.right;
    const int bottom = drawn.bottom;
    const COLORREF bg = IsXPLuna() ? GetSysColor(COLOR_3DFACE) : GetSysColor(COLOR_MENU);
    bool selected = drawn.selected;
    const bool grayed = drawn.grayed;
    const bool checked = drawn.checked;
    // A grayed item shows no selection unless ClassicSelectDisabled is set. From here on, selected
    // and grayed together mean that the setting is on.
    if (grayed && selected && !ClassicSelectDisabled)
        selected = false;

    if (record->flags & MF_SEPARATOR) {
        OwnerDrawFill(dc, item, bg);
        QRect edge = item;
        // setTop moves the top edge and keeps the bottom, so in an item 10 pixels high the etched
        // line takes the rows 5 and 6.
        edge.setTop(item.top() + item.height() / 2);
        OwnerDrawEtchedTop(dc, edge);
        return;
    }

    const ItemImage image = GetItemImage(record);
    // Either index above 0 selects the custom images, and the normal one is enough for a selected
    // item too. An item with its own image never uses them; its check shows in the box around the
    // image.
    const bool customCheck = checked && !image.shown &&
                             ((selected && m_checkImageSelected > 0) || m_checkImageNormal > 0);
    COLORREF textColour = GetSysColor(COLOR_MENUTEXT);
    if (selected) {
        // With an image or a mark the highlight stays clear of the box: at an image width of 16
        // the box takes the columns 0 to 19 and the highlight starts at 21. Otherwise it runs
        // across the whole item.
        const int from = image.shown || customCheck || checked ? left + m_imageWidth + 5 : left;
        OwnerDrawFill(dc, OwnerDrawEdges(from, top, right, bottom), GetSysColor(COLOR_HIGHLIGHT));
        textColour = GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else {
        OwnerDrawFill(dc, item, bg);
        OwnerDrawFrame(dc, item, bg);
    }

    // Centres the image with its 2-pixel surround, hence the 4: an item height of 22 and an image
    // height of 15 give (22 - 4 - 15) / 2 = 1. An image too tall for the item starts at the top.
    const int dy = qMax(0, (item.height() - 4 - m_imageHeight) / 2);
    if (image.shown || customCheck) {
        const QRect inner = OwnerDrawEdges(left + 1, top + dy + 1, left + m_imageWidth + 3, top + m_imageHeight + dy + 3);
        const QRect outer = OwnerDrawEdges(left, top + dy, left + m_imageWidth + 4, top + m_imageHeight + dy + 4);
        const QPoint at(left + 2, top + dy + 2);
        if (customCheck) {
            if (m_checkImages) {
                OwnerDrawFill(dc, inner, bg);
                OwnerDrawFrame(dc, outer, bg);
                // The two index members only decide whether custom checks are used; the entries
                // drawn are always 0 and 1.
                m_checkImages->Draw(dc, selected ? 1 : 0, at, ILD_TRANSPARENT);
            }
        } else if (selected && !grayed) {
            OwnerDrawFill(dc, inner, bg);
            if (HasNewShell()) {
                const COLORREF shadow = GetSysColor(COLOR_3DSHADOW);
                const COLORREF light = GetSysColor(COLOR_3DHILIGHT);
                // Light at the top left makes the box look raised; a checked item swaps the
                // colours and looks pressed in.
                OwnerDraw3dRect(dc, outer, checked ? shadow : light, checked ? light : shadow);
            }
            image.list->Draw(dc, image.index, at, ILD_TRANSPARENT);
        } else if (!grayed) {
            if (checked) {
                OwnerDrawFill(dc, inner, BlendTowardWhite(bg, 0.6));
                if (HasNewShell())
                    OwnerDraw3dRect(dc, outer, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT));
            } else {
                OwnerDrawFill(dc, inner, bg);
                OwnerDrawFrame(dc, outer, bg);
            }
            image.list->Draw(dc, image.index, at, ILD_TRANSPARENT);
        } else {
            // The emboss routines need a plain picture on the 3D face, not a list entry with
            // transparency, to tell the drawing from its background. They also paint that
            // background in bg themselves.
            const QImage bitmap = IconToBitmap(image.list, image.index);
            OwnerDrawFrame(dc, outer, bg);
            if (m_embossDib)
                EmbossDib(dc, at.x(), at.y(), m_imageWidth, m_imageHeight, bitmap, bg);
            else
                EmbossRop(dc, at.x(), at.y(), m_imageWidth, m_imageHeight, bitmap, bg);
        }
    } else if (checked) {
        const QRect box = OwnerDrawEdges(left + 1, top + dy + 2, left + m_imageWidth + 1, top + m_imageHeight + dy + 2);
        // The record holds no radio state, so the menu is asked, by command id, whether the mark
        // is a dot or a tick.
        PaintClassicCheck(dc, box, selected, IsMenuRadioItem(draw->hwndItem, draw->itemID, MF_BYCOMMAND));
    }

    const QRect textRect = OwnerDrawEdges(left + m_imageWidth + 9, top - 1, right, bottom - 1);
    const QString text = record->GetText();
    if (!grayed) {
        DrawItemText(dc, textRect, text, textColour);
    } else if (selected) {
        DrawItemText(dc, textRect, text, bg);
    } else {
        // The light copy goes first, one pixel down and right, so that the gray text covers it
        // where they overlap and only an engraved rim stays visible.
        DrawItemText(dc, textRect.translated(1, 1), text, GetSysColor(COLOR_3DHILIGHT));
        DrawItemText(dc, textRect, text, GetSysColor(COLOR_GRAYTEXT));
    }
}

void BCMenu::DrawXP(DRAWITEMSTRUCT* draw)
{
    const OwnerDrawnItem drawn = ReadOwnerDrawnItem(draw);
    if (!drawn.record)
        return;
    const BCMenuData* record = drawn.record;
    QPainter* dc = draw->hDC;
    const QRect item = draw->rcItem;
    const int left = item.left();
    const int top = item.top();
    const int right = drawn.right;
    const int bottom = drawn.bottom;
    const COLORREF body = GetSysColor(COLOR_WINDOW);
    const COLORREF column = IsXPLuna() ? GetSysColor(COLOR_3DFACE) : BlendTowardWhite(GetSysColor(COLOR_3DFACE), 0.25);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF selectionFill = BlendTowardWhite(highlight, IsXPLuna() ? 0.7 : 0.85);
    const int margin = XPShadedImages ? 7 : 4;
    const int columnWidth = m_imageWidth + margin;
    bool selected = drawn.selected;
    const bool grayed = drawn.grayed;
    const bool checked = drawn.checked;

    // A grayed item is drawn off-screen and copied in one step.
    std::unique_ptr<BCMenuMemDC> memory;
    // From here dc may be the off-screen painter, so everything below must draw through dc:
    // anything put straight on draw->hDC would be overwritten by the copy. The copy happens when
    // memory goes out of scope, on the separator's early return as well. With XPSelectDisabled
    // set, a grayed item keeps its selection and is drawn directly.
    if (grayed && !XPSelectDisabled) {
        selected = false;
        memory = std::make_unique<BCMenuMemDC>(dc, item);
        dc = memory->dc();
        dc->setFont(GetMenuFont());
    }

    const QRect col = OwnerDrawEdges(left, top, left + columnWidth, bottom);
    if (record->flags & MF_SEPARATOR) {
        OwnerDrawFill(dc, item, body);
        // The line starts one margin to the right of the image column: at an image width of 16 and
        // a margin of 7 that is 16 + 7 + 7 = 30.
        OwnerDrawEtchedTop(dc, OwnerDrawEdges(left + columnWidth + margin, top + item.height() / 2, right, bottom));
        OwnerDrawFill(dc, col, column);
        OwnerDrawFrame(dc, col, column);
        return;
    }

    if (selected) {
        OwnerDrawFill(dc, item, selectionFill);
        OwnerDrawFrame(dc, item, highlight);
    } else {
        OwnerDrawFill(dc, item, body);
        OwnerDrawFill(dc, col, column);
        // The item's frame runs over the outer edges of the image column in the body colour, so
        // the column's own frame has to come after it to restore them.
        OwnerDrawFrame(dc, item, body);
        OwnerDrawFrame(dc, col, column);
    }

    const ItemImage image = GetItemImage(record);
    const bool customCheck = checked && !image.shown &&
                             ((selected && m_checkImageSelected > 0) || m_checkImageNormal > 0);
    // Centres the picture in the item and in the column: an item height of 22 and an image height
    // of 15 give 3.5, rounded to 4.
    const int dy = OwnerDrawRound((item.height() - m_imageHeight) / 2.0);
    const int dx = OwnerDrawRound((columnWidth - m_imageWidth) / 2.0);
    // One pixel inside the column on each side, so filling it leaves the selection's frame around
    // the item intact.
    const QRect imageRect = OwnerDrawEdges(left + 1, top + 1, left + columnWidth - 1, bottom - 1);
    const QPoint at(left + dx, top + dy);
    const QPoint upLeft(1, 1);
    if (customCheck) {
        if (m_checkImages) {
            OwnerDrawFill(dc, imageRect, column);
            m_checkImages->Draw(dc, selected ? 1 : 0, at, ILD_TRANSPARENT);
        }
    } else if (image.shown && selected && !grayed) {
        OwnerDrawFill(dc, imageRect, selectionFill);
        QPoint point = at;
        if (checked) {
            OwnerDrawFrame(dc, imageRect, highlight);
            point -= upLeft;
        }
        // The lifted look needs the shadow copy, so an image without shaded copies is drawn flat,
        // and so is a checked one, which already has its frame.
        if (!image.shaded || checked) {
            image.list->Draw(dc, image.index, point, ILD_TRANSPARENT);
        } else {
            // The shadow is drawn first because the picture must lie over it. With the centred
            // point at (4, 4) the shadow goes to (5, 5) and the picture to (3, 3), two pixels
            // apart.
            image.list->Draw(dc, image.shadow, point + upLeft, ILD_TRANSPARENT);
            image.list->Draw(dc, image.index, point - upLeft, ILD_TRANSPARENT);
        }
    } else if (image.shown && !grayed) {
        if (checked) {
            OwnerDrawFill(dc, imageRect, BlendTowardWhite(highlight, 0.85));
            OwnerDrawFrame(dc, imageRect, highlight);
            image.list->Draw(dc, image.index, at - upLeft, ILD_TRANSPARENT);
        } else {
            OwnerDrawFill(dc, imageRect, column);
            OwnerDrawFrame(dc, imageRect, column);
            // An item at rest shows the faded copy when there is one; the full colours appear when
            // it is selected or checked.
            image.list->Draw(dc, image.shaded ? image.faded : image.index, at, ILD_TRANSPARENT);
        }
    } else if (image.shown) {
        const QImage bitmap = IconToBitmap(image.list, image.index);
        // A grayed item is still selected here only when XPSelectDisabled is set, and the emboss
        // must then blend with the selection instead of the column.
        const COLORREF embossBg = selected ? selectionFill : column;
        if (m_embossDib)
            EmbossDib(dc, at.x(), at.y(), m_imageWidth, m_imageHeight, bitmap, embossBg);
        else
            EmbossRop(dc, at.x(), at.y(), m_imageWidth, m_imageHeight, bitmap, embossBg);
        if (selected)
            OwnerDrawFrame(dc, item, highlight);
    } else if (checked) {
        // The box is 16 x 16 whatever the image size, because the marks have a fixed pixel size
        // and fixed offsets within it.
        const QRect box(left + OwnerDrawRound((columnWidth - 16) / 2.0), top + OwnerDrawRound((item.height() - 16) / 2.0),
                        16, 16);
        PaintXPCheck(dc, box, IsMenuRadioItem(draw->hwndItem, draw->itemID, MF_BYCOMMAND), highlight);
    }

    COLORREF textColour = GetSysColor(COLOR_MENUTEXT);
    if (grayed) {
        textColour = GetSysColor(COLOR_GRAYTEXT);
        if (!IsXPLuna() && !selected)
            textColour = BlendTowardWhite(textColour, 0.4);
    }
    DrawItemText(dc, OwnerDrawEdges(left + columnWidth + 8, top - 1, right, bottom - 1), record->GetText(), textColour);
}

void BCMenu::PaintRadioMark(QPainter* dc, int x, int y, COLORREF colour)
{
    dc->save();
    // Smoothing would blur a dot this small, so the pixels are set hard; save and restore keep the
    // change local.
    dc->setRenderHint(QPainter::Antialiasing, false);
    dc->setPen(OwnerDrawColour(colour));
    dc->setBrush(OwnerDrawColour(colour));
    // The outline of a 5 x 5 rectangle covers six pixels each way, as the dot's box does.
    dc->drawEllipse(QRect(x, y, 5, 5));
    dc->restore();
}

void BCMenu::PaintCheckMark(QPainter* dc, int x, int y, COLORREF colour)
{
    // The top row of each column of the tick, every column being 3 pixels high: it falls for three
    // columns to the rows 4 to 6, then climbs for four, filling a 7 x 7 area.
    static const int kTickRows[7] = {2, 3, 4, 3, 2, 1, 0};
    for (int k = 0; k < 7; ++k)
        OwnerDrawFill(dc, QRect(x + k, y + kTickRows[k], 1, 3), colour);
}

void BCMenu::PaintClassicCheck(QPainter* dc, const QRect& box, bool selected, bool radio)
{
    const COLORREF bg = IsXPLuna() ? GetSysColor(COLOR_3DFACE) : GetSysColor(COLOR_MENU);
    // An unselected item gets a lighter box, which sets it off from the menu background; a
    // selected one keeps the plain background against the highlight.
    OwnerDrawFill(dc, box, selected ? bg : BlendTowardWhite(bg, 0.6));
    if (HasNewShell())
        OwnerDraw3dRect(dc, box, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT));
    if (radio)
        PaintRadioMark(dc, box.left() + 5, box.top() + 4, GetSysColor(COLOR_MENUTEXT));
    else
        PaintCheckMark(dc, box.left() + 4, box.top() + 4, GetSysColor(COLOR_MENUTEXT));
}

void BCMenu::PaintXPCheck(QPainter* dc, const QRect& box, bool radio, COLORREF highlight)
{
    OwnerDrawFill(dc, box, BlendTowardWhite(highlight, 0.85));
    OwnerDrawFrame(dc, box, highlight);
    if (radio)
        PaintRadioMark(dc, box.left() + 5, box.top() + 4, GetSysColor(COLOR_MENUTEXT));
    else
        PaintCheckMark(dc, box.left() + 5, box.top() + 4, GetSysColor(COLOR_MENUTEXT));
}

void BCMenu::EmbossDib(QPainter* dc, int x, int y, int width, int height, const QImage& bitmap, COLORREF bg)
{
    // The one-bit copy keeps the pixels nearer black than white.
    const QList<QPoint> ink = OwnerDrawInkPixels(bitmap, width, height, [](QRgb pixel) {
        // Compares the channel sum with half of white's 765: a gray of 127 gives 762 and is ink, a
        // gray of 128 gives 768 and is not.
        return 2 * (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) < 3 * 255;
    });
    OwnerDrawFill(dc, QRect(x, y, width, height), bg);
    const QColor light = OwnerDrawColour(GetSysColor(COLOR_3DHILIGHT));
    const QColor shadow = OwnerDrawColour(GetSysColor(COLOR_3DSHADOW));
    // The light copy is offset by one pixel, so it can reach one column and one row beyond the
    // filled rectangle. The shadow follows and wins wherever the two overlap.
    for (const QPoint& p : ink)
        dc->fillRect(QRect(x + 1 + p.x(), y + 1 + p.y(), 1, 1), light);
    for (const QPoint& p : ink)
        dc->fillRect(QRect(x + p.x(), y + p.y(), 1, 1), shadow);
}

void BCMenu::EmbossRop(QPainter* dc, int x, int y, int width, int height, const QImage& bitmap, COLORREF bg)
{
    // An image without width or height would be null and could not be painted or have pixels set.
    if (width < 1 || height < 1)
        return;
    const QRgb face = OwnerDrawColour(GetSysColor(COLOR_3DFACE)).rgb();
    const QRgb hilight = OwnerDrawColour(GetSysColor(COLOR_3DHILIGHT)).rgb();
    const QRgb shadow = OwnerDrawColour(GetSysColor(COLOR_3DSHADOW)).rgb();
    // Unlike EmbossDib, this goes by colour and not by brightness: the 3D face is the picture's
    // background and the highlight colour counts as empty too, so pale pixels of other colours are
    // still embossed.
    const QList<QPoint> ink =
        OwnerDrawInkPixels(bitmap, width, height, [&](QRgb pixel) { return pixel != face && pixel != hilight; });
    // The picture's own scratch copy: bg with the highlight where the mask says, copied one pixel
    // down and right; then the highlight again one pixel down and right inside it, the shadow on
    // the mask, and the whole copied in place.
    QImage scratch(width, height, QImage::Format_RGB32);
    scratch.fill(OwnerDrawColour(bg));
    for (const QPoint& p : ink)
        scratch.setPixel(p, hilight);
    // The second copy covers all of this one but its last column and row, so what remains of it is
    // the light rim just outside the picture.
    dc->drawImage(x + 1, y + 1, scratch);
    // Ink in the last column or row has no neighbour inside the scratch image, and setPixel must
    // not be given a point outside it.
    for (const QPoint& p : ink)
        if (p.x() + 1 < width && p.y() + 1 < height)
            scratch.setPixel(p + QPoint(1, 1), hilight);
    // Runs after the highlight loops, so each ink pixel ends as shadow, and light remains only on
    // the pixels down and right of ink that are not ink themselves.
    for (const QPoint& p : ink)
        scratch.setPixel(p, shadow);
    dc->drawImage(x, y, scratch);
}
