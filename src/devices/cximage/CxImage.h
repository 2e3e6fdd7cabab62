#pragma once
// The picture library: a JPEG held in memory decoded into a picture, which is drawn whole or
// stretched onto a painter. Source rectangles count their rows from the bottom of the picture
// (row 0 is the lowest), the way the callers' rectangles have always been given.
//
// Decoding is libjpeg-turbo's (TurboJPEG); its errors come back as a false Decode, never as the
// end of the process. A picture is drawn on the user-interface thread only.

#include <QImage>

#include <cstdint>

class QPainter;

constexpr uint32_t CXIMAGE_FORMAT_UNKNOWN = 0;
constexpr uint32_t CXIMAGE_FORMAT_JPG = 3;
// The raster operation of Stretch: the source replaces the destination.
constexpr uint32_t SRCCOPY = 0x00CC0020;

class CxImage {
public:
    // Pictures larger than this on either side are refused before anything is allocated for them.
    static constexpr int kMaxSide = 8192;

    explicit CxImage(uint32_t imagetype = CXIMAGE_FORMAT_UNKNOWN);
    CxImage(const CxImage&) = delete;
    CxImage& operator=(const CxImage&) = delete;

    // Decodes the JPEG (imagetype CXIMAGE_FORMAT_JPG) in the buffer; true when decoded. Anything
    // else (another type, data that is not a whole JPEG, a picture beyond kMaxSide) leaves the
    // picture empty and gives false.
    bool Decode(const uint8_t* buffer, uint32_t size, uint32_t imagetype);
    // The same for a picture that will be drawn no larger than drawWidth x drawHeight: decoded at
    // the smallest of the decoder's scales whose result still covers that size, full size when
    // none is smaller or the size is not given (0).
    bool Decode(const uint8_t* buffer, uint32_t size, uint32_t imagetype, int drawWidth, int drawHeight);

    uint32_t GetWidth() const { return static_cast<uint32_t>(m_image.width()); }
    uint32_t GetHeight() const { return static_cast<uint32_t>(m_image.height()); }
    bool IsValid() const { return !m_image.isNull(); }

    // The whole picture into the rectangle at (x, y); 1 when drawn, 0 without a picture or painter.
    long Draw(QPainter* pDC, long x, long y, long cx, long cy) const;
    // The source rectangle (x and width from the left, y and height from the bottom row up) into
    // the destination rectangle; only SRCCOPY is done. 1 when drawn, 0 otherwise.
    long Stretch(QPainter* pDC, long xoffset, long yoffset, long xsize, long ysize, long xsrc, long ysrc, long wsrc,
                 long hsrc, uint32_t dwRop = SRCCOPY) const;
    // Frees the picture; true.
    bool Destroy();

    const QImage& GetImage() const { return m_image; }

private:
    QImage m_image;
};
