#pragma once
// A ribbon gallery of fonts: one item per row, a picture beside a label and two sample lines, each
// line drawn in its own font with the font's face name as its text. The items are measured once
// when the drop-down first opens after a change.
//
// No window of the program builds one: it is there for ribbons that want such a gallery.
// User-interface thread only.

#include "ui/ImageStrip.h"
#include "ui/RibbonPaletteButton.h"

#include <QFont>

#include <vector>

class CRibbonListFontButton : public CRibbonPaletteButton {
    Q_OBJECT
public:
    // A font as the samples name it: the height in pixels (negative: of the characters,
    // positive: of the cell), the weight (400 normal, 700 bold, 0 the default) and the face.
    struct LOGFONT {
        int lfHeight = 0;
        int lfWidth = 0;
        int lfEscapement = 0;
        int lfOrientation = 0;
        int lfWeight = 0;
        quint8 lfItalic = 0;
        quint8 lfUnderline = 0;
        quint8 lfStrikeOut = 0;
        quint8 lfCharSet = 0;
        quint8 lfOutPrecision = 0;
        quint8 lfClipPrecision = 0;
        quint8 lfQuality = 0;
        quint8 lfPitchAndFamily = 0;
        QString lfFaceName;
        // The font it names, on the bars' regular font where it names nothing.
        QFont ToFont() const;
    };
    // One font entry: its label and two sample fonts (a bold 14-pixel and a normal 12-pixel one
    // until set), and the height of the three lines once measured.
    struct XItem {
        XItem();
        QString strText;
        LOGFONT lf[2];
        int nHeight = 0;
    };

    CRibbonListFontButton();
    CRibbonListFontButton(uint id, const QString& text, int nSmallImageIndex, int nLargeImageIndex);
    CRibbonListFontButton(uint id, const QString& text, int nSmallImageIndex, int nLargeImageIndex, uint bitmapId,
                          int pictureWidth, const std::vector<XItem>& items);

    // A group of the items, with the pictures of bitmap resource bitmapId.
    void AddGroup(const QString& title, uint bitmapId, int pictureWidth, const std::vector<XItem>& items);

    void Clear() override;
    // From another font gallery also its pictures, items, margin and measured size; from any other
    // gallery only the gallery's own part.
    void CopyFrom(const CRibbonPaletteButton& src) override;
    // Measures the items when they are not measured yet, then opens.
    void OnShowPopupMenu() override;
    QSize GetIconSize() const override;
    void DrawPaletteItem(QPainter* dc, const QRect& rect, int index, const CRibbonPaletteIcon& item,
                         const QColor& clrText) override;

    CImageStrip imagesList;
    std::vector<XItem> arrItems;
    QSize sizeMargin{2, 2};
    // The widest and highest item; (0, 0): not measured.
    QSize sizeMaxText{0, 0};

private:
    void LoadPictures(uint bitmapId, int pictureWidth, const std::vector<XItem>& items);
};
