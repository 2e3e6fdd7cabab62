#pragma once
// A list of images of one size that grows as images are added, each image with its mask (kept as
// the image's alpha: a masked pixel is transparent). Images come from bitmaps with a mask colour,
// several at once from a strip, or from icons (pictures whose alpha is their mask); they can be
// replaced, drawn and taken out again as icons. User-interface thread only.

#include <QImage>
#include <QList>
#include <QSize>

#include <cstdint>

class QPainter;

// Creation flags: only ILC_MASK changes anything (without it, images are opaque); the colour
// depth flags are accepted and ignored, every image keeps 32-bit colour.
constexpr unsigned ILC_MASK = 0x0001;
constexpr unsigned ILC_COLOR = 0x0000;
constexpr unsigned ILC_COLORDDB = 0x00FE;
constexpr unsigned ILC_COLOR32 = 0x0020;
// Drawing styles: both draw the image over what is there, through its mask.
constexpr unsigned ILD_NORMAL = 0x0000;
constexpr unsigned ILD_TRANSPARENT = 0x0001;

class CImageList {
public:
    CImageList() = default;

    // Makes an empty list of cx x cy images (any earlier images are dropped); false for a size
    // below 1. The initial size and the growth step only reserve room.
    bool Create(int cx, int cy, unsigned flags, int initial, int grow);
    // Drops the images; the list then has no handle (IsCreated false) until created again.
    bool DeleteImageList();
    bool IsCreated() const { return m_created; }

    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    QSize GetImageSize() const { return m_size; }
    bool GetIconSize(int* cx, int* cy) const;

    // Adds every image of the bitmap, read left to right in steps of the image width (a bitmap
    // narrower than one image gives one image, the rest transparent); pixels of the mask colour
    // (0x00BBGGRR) become transparent. Rows below the image height are not read. The index of the
    // first image added, -1 when the list is not created or the bitmap is null.
    int Add(const QImage& bitmap, std::uint32_t maskColour);
    // Adds an icon, scaled to the image size when it differs; its alpha is its mask.
    int Add(const QImage& icon);
    // Puts the icon in place of image index; false for an index outside the list.
    bool Replace(int index, const QImage& icon);

    // Draws image index with its top-left corner at the point; false for an index outside the
    // list or no painter.
    bool Draw(QPainter* dc, int index, const QPoint& point, unsigned style = ILD_NORMAL) const;
    // Image index as an icon (premultiplied ARGB, transparent where masked); a null image for an
    // index outside the list.
    QImage ExtractIcon(int index) const;

private:
    QImage Fitted(const QImage& picture) const;

    bool m_created = false;
    unsigned m_flags = 0;
    QSize m_size;
    QList<QImage> m_images;
};
