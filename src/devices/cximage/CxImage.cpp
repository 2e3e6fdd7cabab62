#include "devices/cximage/CxImage.h"

#include <QPainter>

#include <turbojpeg.h>

#include <memory>

namespace {

struct HandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using DecompressHandle = std::unique_ptr<void, HandleCloser>;

// The smallest of the decoder's scales whose picture still covers the drawing size.
tjscalingfactor ScaleFor(int width, int height, int drawWidth, int drawHeight)
{
    tjscalingfactor best{1, 1};
    if (drawWidth <= 0 || drawHeight <= 0)
        return best;
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    long long bestArea = static_cast<long long>(width) * height;
    for (int i = 0; factors && i < count; ++i) {
        const int w = TJSCALED(width, factors[i]);
        const int h = TJSCALED(height, factors[i]);
        const long long area = static_cast<long long>(w) * h;
        if (w >= drawWidth && h >= drawHeight && area < bestArea) {
            best = factors[i];
            bestArea = area;
        }
    }
    return best;
}

}  // namespace

CxImage::CxImage(uint32_t /*imagetype*/) {}

bool CxImage::Decode(const uint8_t* buffer, uint32_t size, uint32_t imagetype)
{
    return Decode(buffer, size, imagetype, 0, 0);
}

bool CxImage::Decode(const uint8_t* buffer, uint32_t size, uint32_t imagetype, int drawWidth, int drawHeight)
{
    Destroy();
    if (imagetype != CXIMAGE_FORMAT_JPG || !buffer || size == 0)
        return false;
    const DecompressHandle handle(tjInitDecompress());
    if (!handle)
        return false;
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(handle.get(), buffer, size, &width, &height, &subsampling, &colorspace) != 0)
        return false;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return false;
    const tjscalingfactor scale = ScaleFor(width, height, drawWidth, drawHeight);
    QImage image(TJSCALED(width, scale), TJSCALED(height, scale), QImage::Format_RGB32);
    if (image.isNull())
        return false;
    // Straight into the picture's rows: Format_RGB32 holds B, G, R, 0xFF in memory, which is BGRX
    // with the pad byte the decoder sets to 0xFF.
    if (tjDecompress2(handle.get(), buffer, size, image.bits(), image.width(), static_cast<int>(image.bytesPerLine()),
                      image.height(), TJPF_BGRX, 0) != 0)
        return false;  // a warning too: a truncated picture is no picture
    m_image = std::move(image);
    return true;
}

long CxImage::Draw(QPainter* pDC, long x, long y, long cx, long cy) const
{
    if (!pDC || m_image.isNull() || cx <= 0 || cy <= 0)
        return 0;
    pDC->drawImage(QRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(cx), static_cast<int>(cy)), m_image);
    return 1;
}

long CxImage::Stretch(QPainter* pDC, long xoffset, long yoffset, long xsize, long ysize, long xsrc, long ysrc,
                      long wsrc, long hsrc, uint32_t dwRop) const
{
    if (!pDC || m_image.isNull() || dwRop != SRCCOPY || xsize <= 0 || ysize <= 0 || wsrc <= 0 || hsrc <= 0)
        return 0;
    // Rows counted from the bottom: the rectangle's top row in the picture lies below the last
    // row it reaches up to.
    const long top = m_image.height() - 1 - (ysrc + hsrc);
    const QRect source = QRect(static_cast<int>(xsrc), static_cast<int>(top), static_cast<int>(wsrc), static_cast<int>(hsrc))
                             .intersected(m_image.rect());
    if (source.isEmpty())
        return 0;
    pDC->drawImage(QRect(static_cast<int>(xoffset), static_cast<int>(yoffset), static_cast<int>(xsize),
                         static_cast<int>(ysize)),
                   m_image, source);
    return 1;
}

bool CxImage::Destroy()
{
    m_image = QImage();
    return true;
}
