/*
 * Stores pictures of one size as 32-bit premultiplied images, bringing each to that size on the
 * way in. Create has to come first: before it both Add methods return -1, and the index checks of
 * the other methods fail because the list is empty. The masked Add cuts a bitmap into cells
 * itself, while icons pass through Fitted in the other Add and in Replace. An index is a position
 * in m_images, and adding only appends, so earlier indexes stay valid until the list is created
 * anew or deleted.
 */
#include "ui/ImageList.h"

#include <QPainter>

bool CImageList::Create(int cx, int cy, unsigned flags, int initial, int grow)
{
    m_images.clear();
    m_created = false;
    // The earlier images are already gone here, so a refused size leaves an empty list that is not
    // created.
    if (cx < 1 || cy < 1)
        return false;
    m_size = QSize(cx, cy);
    m_flags = flags;
    m_images.reserve(qMax(initial, 0) + qMax(grow, 0));
    m_created = true;
    return true;
}

bool CImageList::DeleteImageList()
{
    const bool had = m_created;
    m_images.clear();
    m_created = false;
    m_size = QSize();
    return had;
}

bool CImageList::GetIconSize(int* cx, int* cy) const
{
    if (!m_created)
        return false;
    if (cx)
        *cx = m_size.width();
    if (cy)
        *cy = m_size.height();
    return true;
}

QImage CImageList::Fitted(const QImage& picture) const
{
    QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.size() != m_size)
        image = image.scaled(m_size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!(m_flags & ILC_MASK)) {
        // A list without masks keeps opaque images: what was transparent shows black, as an icon
        // drawn into such a list does.
        QImage opaque(m_size, QImage::Format_ARGB32_Premultiplied);
        opaque.fill(Qt::black);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
        painter.end();
        image = opaque;
    }
    return image;
}

int CImageList::Add(const QImage& bitmap, std::uint32_t maskColour)
{
    if (!m_created || bitmap.isNull())
        return -1;
    // RGB32 has no alpha, so transparency in the result comes from the mask colour and from
    // unfilled cells, not from the bitmap's own alpha.
    const QImage source = bitmap.convertToFormat(QImage::Format_RGB32);
    // The mask has red in its lowest byte where QRgb has blue, so the bytes are taken apart:
    // 0x000000FF becomes qRgb(255, 0, 0).
    const QRgb mask = qRgb(static_cast<int>(maskColour & 0xFF), static_cast<int>((maskColour >> 8) & 0xFF),
                           static_cast<int>((maskColour >> 16) & 0xFF));
    const bool masked = (m_flags & ILC_MASK) != 0;
    // With 16-pixel images a 40-pixel bitmap gives 40 / 16 = 2 and its last 8 columns are not
    // read; a 10-pixel one gives 0, raised to 1, and fills 10 columns.
    const int count = qMax(1, source.width() / m_size.width());
    const int first = GetImageCount();
    for (int n = 0; n < count; ++n) {
        QImage image(m_size, QImage::Format_ARGB32_Premultiplied);
        image.fill(masked ? Qt::transparent : Qt::black);
        const int x0 = n * m_size.width();
        const int width = qMin(m_size.width(), source.width() - x0);
        const int height = qMin(m_size.height(), source.height());
        for (int y = 0; y < height; ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(source.constScanLine(y)) + x0;
            QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const QRgb pixel = in[x] | 0xFF000000u;
                // A premultiplied pixel with alpha 0 must have zero colour too, hence 0. Opaque
                // pixels are the same with or without premultiplying and are stored as they are.
                out[x] = masked && pixel == (mask | 0xFF000000u) ? 0u : pixel;
            }
        }
        m_images.push_back(image);
    }
    return first;
}

int CImageList::Add(const QImage& icon)
{
    if (!m_created || icon.isNull())
        return -1;
    m_images.push_back(Fitted(icon));
    return GetImageCount() - 1;
}

bool CImageList::Replace(int index, const QImage& icon)
{
    if (index < 0 || index >= GetImageCount() || icon.isNull())
        return false;
    m_images[index] = Fitted(icon);
    return true;
}

bool CImageList::Draw(QPainter* dc, int index, const QPoint& point, unsigned style) const
{
    Q_UNUSED(style);
    if (!dc || index < 0 || index >= GetImageCount())
        return false;
    dc->drawImage(point, m_images[index]);
    return true;
}

QImage CImageList::ExtractIcon(int index) const
{
    if (index < 0 || index >= GetImageCount())
        return QImage();
    return m_images[index];
}
