#pragma once
// A strip of equally sized images side by side, as the ribbon's categories take them (16x16
// and 32x32); elements name their image by its index in the strip.

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QSize>

class CImageStrip {
public:
    CImageStrip() = default;
    CImageStrip(const QImage& strip, QSize imageSize);

    bool IsEmpty() const { return GetCount() == 0; }
    int GetCount() const;
    QSize GetImageSize() const { return m_size; }
    // Image i of the strip, greyed when disabled; a null pixmap for an index outside the strip.
    QPixmap GetImage(int index, bool bDisabled = false) const;
    // The images are cut at this size from now on.
    void SetImageSize(QSize imageSize);
    // Appends a strip of images of the same size at the right (the first strip when empty).
    void AddStrip(const QImage& strip);

    // Draws a strip of count simple, distinct icons (a coloured tile with a white figure), for
    // bars whose owner has no drawn images of its own yet and for tests.
    static QImage DrawStrip(int count, int size);

private:
    QImage m_strip;
    QSize m_size;
    mutable QHash<int, QPixmap> m_normal;
    mutable QHash<int, QPixmap> m_disabled;
};
