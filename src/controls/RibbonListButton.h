#pragma once
// A ribbon gallery of pictures with labels: in menu look one item per row with its label to the
// right of its picture (the checked item framed, or marked when it has no picture), otherwise the
// label centred below the picture. Pictures come from bitmap resources cut at a given width; the
// labels are measured once when the drop-down first opens after a change.
//
// No window of the program builds one: it is there for ribbons that want such a gallery.
// User-interface thread only.

#include "ui/ImageStrip.h"
#include "ui/RibbonPaletteButton.h"

#include <QStringList>

class CRibbonListButton : public CRibbonPaletteButton {
    Q_OBJECT
public:
    CRibbonListButton();
    CRibbonListButton(uint id, const QString& text, int nSmallImageIndex, int nLargeImageIndex, bool bMenuLook);
    // The pictures of bitmap resource bitmapId, pictureWidth wide each, and their labels.
    CRibbonListButton(uint id, const QString& text, int nSmallImageIndex, int nLargeImageIndex, bool bMenuLook,
                      uint bitmapId, int pictureWidth, const QStringList& labels);

    // On: one item per row.
    void SetItemMenuLook(bool bMenuLook);
    // A group of the labels, with the pictures of bitmap resource bitmapId (none for 0).
    void AddGroup(const QString& title, uint bitmapId, int pictureWidth, const QStringList& labels);

    void Clear() override;
    // From another list gallery also its pictures, labels, margin, look and measured text size;
    // from any other gallery only the gallery's own part.
    void CopyFrom(const CRibbonPaletteButton& src) override;
    // Measures the labels (and the sub-items) when they are not measured yet, then opens.
    void OnShowPopupMenu() override;
    QSize GetIconSize() const override;
    bool IsItemMenuLook() const override { return bMenuLook; }
    void DrawPaletteItem(QPainter* dc, const QRect& rect, int index, const CRibbonPaletteIcon& item,
                         const QColor& clrText) override;

    CImageStrip imagesList;
    QStringList arrLabels;
    QSize sizeMargin{2, 2};
    bool bMenuLook = false;
    // The widest and highest label; (0, 0): not measured.
    QSize sizeMaxText{0, 0};

private:
    void LoadPictures(uint bitmapId, int pictureWidth, const QStringList& labels);
};
