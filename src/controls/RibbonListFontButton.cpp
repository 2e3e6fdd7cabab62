/*
 * Shows font entries as rows of a picture, a label and two sample lines. Each entry's LOGFONT
 * records become QFonts through ToFont, both when measuring and when painting, so the two agree on
 * line heights. Opening the drop-down stores every entry's total height in nHeight and the largest
 * extents in sizeMaxText; GetIconSize and DrawPaletteItem depend on these. Adding a group or
 * clearing resets sizeMaxText, which makes the next opening measure all entries again.
 */
#include "controls/RibbonListFontButton.h"

#include "controls/RibbonGallery.h"
#include "ui/BarFonts.h"

#include <QFontMetrics>
#include <QPainter>

#include <cstdlib>

// Starts from the bars' font and replaces the family, size and weight only where the record gives
// them. Italic, underline and strike-out are set in either case, so a zero switches them off. The
// remaining fields are not read.
QFont CRibbonListFontButton::LOGFONT::ToFont() const
{
    QFont font = GetBarsRegularFont();
    if (!lfFaceName.isEmpty())
        font.setFamily(lfFaceName);
    // The sign is dropped: -14 and 14 both give 14 pixels, since a QFont pixel size cannot be
    // negative.
    if (lfHeight != 0)
        font.setPixelSize(std::abs(lfHeight));
    // QFont takes weights from 1 to 1000, hence the clamp.
    if (lfWeight > 0)
        font.setWeight(static_cast<QFont::Weight>(std::clamp(lfWeight, 1, 1000)));
    font.setItalic(lfItalic != 0);
    font.setUnderline(lfUnderline != 0);
    font.setStrikeOut(lfStrikeOut != 0);
    return font;
}

CRibbonListFontButton::XItem::XItem()
{
    lf[0].lfHeight = -14;
    lf[0].lfWeight = 700;
    lf[0].lfCharSet = 1;
    lf[1].lfHeight = -12;
    lf[1].lfWeight = 400;
    lf[1].lfCharSet = 1;
}

CRibbonListFontButton::CRibbonListFontButton() = default;

CRibbonListFontButton::CRibbonListFontButton(uint id, const QString& text, int nSmallImageIndex, int nLargeImageIndex)
    : CRibbonPaletteButton(id, text, nSmallImageIndex, nLargeImageIndex, QSize(0, 0), 0, true)
{
    SetButtonMode(true);
    SetIconsInRow(1);
}

CRibbonListFontButton::CRibbonListFontButton(uint id, const QString& text, int nSmallImageIndex, int nLargeImageIndex,
                                             uint bitmapId, int pictureWidth, const std::vector<XItem>& items)
    : CRibbonListFontButton(id, text, nSmallImageIndex, nLargeImageIndex)
{
    LoadPictures(bitmapId, pictureWidth, items);
}

// Entries are appended even when the bitmap does not load; they are then listed without a picture.
// Entry and picture are matched by index.
void CRibbonListFontButton::LoadPictures(uint bitmapId, int pictureWidth, const std::vector<XItem>& items)
{
    ribbongallery::LoadPictures(imagesList, *this, bitmapId, pictureWidth);
    arrItems.insert(arrItems.end(), items.begin(), items.end());
    SetItemCount(static_cast<int>(arrItems.size()));
}

void CRibbonListFontButton::AddGroup(const QString& title, uint bitmapId, int pictureWidth,
                                     const std::vector<XItem>& items)
{
    CRibbonPaletteButton::AddGroup(title, static_cast<int>(items.size()));
    LoadPictures(bitmapId, pictureWidth, items);
    RemoveAll();
    sizeMaxText = QSize(0, 0);
}

void CRibbonListFontButton::Clear()
{
    CRibbonPaletteButton::Clear();
    arrItems.clear();
    sizeMaxText = QSize(0, 0);
}

void CRibbonListFontButton::CopyFrom(const CRibbonPaletteButton& src)
{
    CRibbonPaletteButton::CopyFrom(src);
    const auto* fonts = dynamic_cast<const CRibbonListFontButton*>(&src);
    if (!fonts || fonts == this)
        return;
    imagesList = fonts->imagesList;
    SetIconSize(imagesList.GetImageSize());
    // The entries bring their nHeight with them, so it stays in step with the copied sizeMaxText.
    arrItems = fonts->arrItems;
    sizeMargin = fonts->sizeMargin;
    sizeMaxText = fonts->sizeMaxText;
}

void CRibbonListFontButton::OnShowPopupMenu()
{
    if (sizeMaxText == QSize(0, 0)) {
        const QFontMetrics regular(GetBarsRegularFont());
        QSize widest(0, 0);
        for (XItem& item : arrItems) {
            int width = regular.horizontalAdvance(item.strText);
            int height = regular.height();
            // Each sample in its own font, its face name as its text.
            for (const LOGFONT& sample : item.lf) {
                const QFontMetrics metrics(sample.ToFont());
                width = std::max(width, metrics.horizontalAdvance(sample.lfFaceName));
                height += metrics.height();
            }
            item.nHeight = height;
            widest = widest.expandedTo(QSize(width, height));
        }
        sizeMaxText = widest;
    }
    CRibbonPaletteButton::OnShowPopupMenu();
}

// A 48x48 picture with text 120 wide and margin 2 gives 48 + 120 + 4 + 11 = 183 by 48. The row
// height follows the picture; the measured text height does not enter it.
QSize CRibbonListFontButton::GetIconSize() const
{
    const QSize size = CRibbonPaletteButton::GetIconSize();
    return QSize(size.width() + sizeMaxText.width() + 2 * sizeMargin.width() + 11,
                 size.height() + 2 * sizeMargin.height() - 4);
}

void CRibbonListFontButton::DrawPaletteItem(QPainter* dc, const QRect& rect, int index, const CRibbonPaletteIcon&,
                                            const QColor& clrText)
{
    if (!dc)
        return;
    const ribbongallery::BesideRects rects =
        ribbongallery::PictureBeside(rect, IsDrawingInRibbon(), imagesList.GetImageSize().width(), sizeMargin);
    ribbongallery::DrawPicture(dc, imagesList, index, rects.picture);
    QRect text = rects.text;
    if (text.isEmpty() || index < 0 || index >= static_cast<int>(arrItems.size()))
        return;
    const XItem& entry = arrItems[static_cast<size_t>(index)];
    const ribbongallery::TextColour colour(dc, clrText);
    const QFont before = dc->font();
    // Centres the three lines as one block: 47 pixels of text in a height of 60 start 6 down. This
    // relies on nHeight from OnShowPopupMenu.
    text.translate(0, (text.height() - entry.nHeight) / 2);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    dc->setFont(GetBarsRegularFont());
    dc->drawText(text, flags, entry.strText);
    // Moves only the top edge, by the same line height that was added into nHeight, so the next
    // line starts right below.
    text.setTop(text.top() + QFontMetrics(dc->font()).height());
    for (const LOGFONT& sample : entry.lf) {
        dc->setFont(sample.ToFont());
        dc->drawText(text, flags, sample.lfFaceName);
        text.setTop(text.top() + QFontMetrics(dc->font()).height());
    }
    // Needed because TextColour saves the painter, font included, only when the colour is valid.
    dc->setFont(before);
}
