#pragma once
// A device-independent bitmap kept in one memory block, laid out as a BMP file holds it after its
// 14-byte file header: the 40-byte information header (little-endian), the palette (2, 16 or 256
// entries of blue, green, red, 0 for 1, 4 and 8 bits per pixel, none above), then the pixel rows
// from the bottom row up, each padded to a multiple of 4 bytes. Faces of shaded buttons are
// built in it and drawn through a painter.
//
// User-interface thread only (drawing).

#include <QImage>
#include <QRgb>
#include <QString>

#include <cstdint>
#include <vector>

class QPainter;

class CCeXDib {
public:
    static constexpr int kHeaderBytes = 40;
    static constexpr int kFileHeaderBytes = 14;
    // No image the program builds comes near this; a larger block is refused.
    static constexpr qint64 kMaxBlockBytes = 256 * 1024 * 1024;

    CCeXDib() = default;
    ~CCeXDib() = default;
    CCeXDib(const CCeXDib&) = delete;
    CCeXDib& operator=(const CCeXDib&) = delete;

    // A new block for an image of width x height at 1, 4, 8, 16, 24 or 32 bits per pixel, its
    // palette and pixels zero; the block, or null (and no image) for a size of 0 or less, another
    // depth, or a block that would pass kMaxBlockBytes.
    std::uint8_t* Allocate(int width, int height, int bitsPerPixel);
    // Writes one palette index of an 8-bit image at (x, y), y counted from the top; ignored for
    // other depths and outside the image.
    void PutIndex(int x, int y, std::uint8_t index);
    // Ignored for an index at or beyond the colour count.
    void PutPaletteEntry(int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    QRgb GetPaletteEntry(int index) const;
    // Moves every palette entry toward the colour by the percent (above 100 counts as 100).
    void TintPalette(QRgb colour, int percent);
    // Every pixel byte (the row padding included).
    void FillBytes(std::uint8_t value);
    // Becomes a copy of the other image: same size and depth, the whole block.
    void CopyFrom(const CCeXDib& other);
    // Entry i of n goes from black to white in equal steps: (i, i, i) for 256 entries.
    void MakeGreyRamp();
    // Draws the image at its size with its top left corner at (x, y). The picture drawn from is
    // made on the first call with the palette of that moment; later palette changes do not reach
    // it, later pixel changes do.
    void Render(QPainter* dc, int x, int y);
    // Writes a BMP file (the 14-byte file header, then the block), replacing the file only once
    // the whole of it is written. 0 for an empty path, no image or a failed write, else 1.
    int SaveToFile(const QString& path) const;
    // Forgets the image, the block and the drawing picture.
    void Release();

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    int RowBytes() const { return m_nRowBytes; }
    int BitsPerPixel() const { return m_nBitsPerPixel; }
    int ColorCount() const { return m_nColors; }
    // 40 + palette bytes + pixel bytes.
    int TotalSize() const { return static_cast<int>(m_block.size()); }
    int PaletteBytes() const { return m_nColors * 4; }
    std::uint8_t* PixelData() { return m_block.empty() ? nullptr : m_block.data() + kHeaderBytes + PaletteBytes(); }
    const std::uint8_t* PixelData() const
    {
        return m_block.empty() ? nullptr : m_block.data() + kHeaderBytes + PaletteBytes();
    }
    const std::uint8_t* Block() const { return m_block.empty() ? nullptr : m_block.data(); }

private:
    std::uint8_t* PaletteData() { return m_block.data() + kHeaderBytes; }
    // The pixels, top row first, into the drawing picture made at the first Render.
    void CopyPixelsToSection();

    std::vector<std::uint8_t> m_block;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nBitsPerPixel = 0;
    int m_nRowBytes = 0;
    int m_nColors = 0;
    QImage m_section;
};
