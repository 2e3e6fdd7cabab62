/*
 * Builds, recolours, draws and saves a bitmap held as one block of bytes. Allocate lays out
 * header, palette and pixels and sets the size fields from which the other methods take their
 * offsets and bounds. Pixel and palette writes change only the block; Render copies the pixels
 * into a separate QImage before drawing, while SaveToFile puts a file header before the block's
 * own bytes. Without an image the methods do nothing or return zero or null.
 */
#include "controls/CeXDib.h"

#include "platform/Files.h"

#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

void PutLe16(std::uint8_t* at, std::uint16_t value)
{
    qToLittleEndian(value, at);
}

void PutLe32(std::uint8_t* at, std::uint32_t value)
{
    qToLittleEndian(value, at);
}

}  // namespace

std::uint8_t* CCeXDib::Allocate(int width, int height, int bitsPerPixel)
{
    // Dropping the old image first means that a refused size leaves no image, and that the next
    // Render makes a picture of the new size and palette.
    Release();
    if (width <= 0 || height <= 0)
        return nullptr;
    int colours = 0;
    switch (bitsPerPixel) {
    case 1: colours = 2; break;
    case 4: colours = 16; break;
    case 8: colours = 256; break;
    case 16:
    case 24:
    case 32: break;
    default: return nullptr;
    }
    // Bits are rounded up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 =
    // 3 units, so 12 bytes. The 64-bit cast keeps a large width from overflowing int.
    const qint64 rowBytes = (static_cast<qint64>(width) * bitsPerPixel + 31) / 32 * 4;
    // Checked before multiplying: width x height x depth may pass what 64 bits hold.
    if (rowBytes > (kMaxBlockBytes - kHeaderBytes - colours * 4) / height)
        return nullptr;
    const qint64 pixelBytes = rowBytes * height;
    // The check above holds this to 268435456 bytes, so the narrower casts below lose nothing.
    const qint64 total = kHeaderBytes + colours * 4 + pixelBytes;

    m_block.assign(static_cast<size_t>(total), 0);
    m_nWidth = width;
    m_nHeight = height;
    m_nBitsPerPixel = bitsPerPixel;
    m_nRowBytes = static_cast<int>(rowBytes);
    m_nColors = colours;
    // The information header, field by field: size, width, height (positive: the bottom row
    // first), planes, bits per pixel, no compression, image size; the rest stays 0.
    std::uint8_t* header = m_block.data();
    PutLe32(header + 0, kHeaderBytes);
    PutLe32(header + 4, static_cast<std::uint32_t>(width));
    PutLe32(header + 8, static_cast<std::uint32_t>(height));
    PutLe16(header + 12, 1);
    PutLe16(header + 14, static_cast<std::uint16_t>(bitsPerPixel));
    PutLe32(header + 16, 0);
    PutLe32(header + 20, static_cast<std::uint32_t>(pixelBytes));
    return m_block.data();
}

void CCeXDib::PutIndex(int x, int y, std::uint8_t index)
{
    // One byte per pixel is only right for 8 bits: on 1- and 4-bit rows it would land past the
    // row, and on the top row past the block.
    if (m_block.empty() || m_nBitsPerPixel != 8 || m_nColors == 0)
        return;
    if (x < 0 || x >= m_nWidth || y < 0 || y >= m_nHeight)
        return;
    // Rows are stored bottom up: with a height of 10, y = 0 goes to stored row 9 and y = 9 to row
    // 0.
    PixelData()[static_cast<size_t>(m_nHeight - y - 1) * m_nRowBytes + x] = index;
}

void CCeXDib::PutPaletteEntry(int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    if (m_block.empty() || index < 0 || index >= m_nColors)
        return;
    std::uint8_t* entry = PaletteData() + index * 4;
    entry[0] = blue;
    entry[1] = green;
    entry[2] = red;
    entry[3] = 0;
}

QRgb CCeXDib::GetPaletteEntry(int index) const
{
    // This 0 has alpha 0, which tells it from a black entry, returned by qRgb with alpha 255.
    if (m_block.empty() || index < 0 || index >= m_nColors)
        return 0;
    const std::uint8_t* entry = m_block.data() + kHeaderBytes + index * 4;
    return qRgb(entry[2], entry[1], entry[0]);
}

void CCeXDib::TintPalette(QRgb colour, int percent)
{
    const int p = std::clamp(percent, 0, 100);
    // Same order as the stored entry, so one index serves both. Each byte moves by p percent of
    // its distance: 200 toward 100 at 50 percent gives 200 + (-100 * 50 / 100) = 150. The result
    // stays between the two values and fits a byte.
    const int target[3] = {qBlue(colour), qGreen(colour), qRed(colour)};
    for (int i = 0; i < m_nColors; ++i) {
        std::uint8_t* entry = PaletteData() + i * 4;
        for (int c = 0; c < 3; ++c)
            entry[c] = static_cast<std::uint8_t>(entry[c] + (target[c] - entry[c]) * p / 100);
    }
}

void CCeXDib::FillBytes(std::uint8_t value)
{
    if (std::uint8_t* pixels = PixelData())
        std::memset(pixels, value, static_cast<size_t>(m_nRowBytes) * m_nHeight);
}

void CCeXDib::CopyFrom(const CCeXDib& other)
{
    // Allocate releases this object's block first, so a copy from itself would lose the image.
    if (&other == this)
        return;
    if (other.m_block.empty()) {
        Release();
        return;
    }
    // Allocate sets the size fields and drops the old picture; the assignment then brings over
    // header, palette and pixels together.
    if (Allocate(other.m_nWidth, other.m_nHeight, other.m_nBitsPerPixel))
        m_block = other.m_block;
}

void CCeXDib::MakeGreyRamp()
{
    // Images without a palette have 0 colours and are left alone; otherwise the divisor below is
    // at least 1. With 16 colours the step is 255 / 15 = 17, so entry 15 reaches 255.
    if (m_nColors < 2)
        return;
    for (int i = 0; i < m_nColors; ++i) {
        const auto grey = static_cast<std::uint8_t>(i * 255 / (m_nColors - 1));
        PutPaletteEntry(i, grey, grey, grey);
    }
}

// Needs the picture Render has made: one byte per pixel for palette images, 32 bits for the
// others. The line pointers below depend on that format.
void CCeXDib::CopyPixelsToSection()
{
    const std::uint8_t* pixels = PixelData();
    for (int y = 0; y < m_nHeight; ++y) {
        const std::uint8_t* row = pixels + static_cast<size_t>(m_nHeight - y - 1) * m_nRowBytes;
        if (m_nColors > 0) {
            uchar* line = m_section.scanLine(y);
            for (int x = 0; x < m_nWidth; ++x) {
                // The leftmost pixel sits in the highest bits: x = 10 on a 1-bit row is byte 1
                // shifted right by 5, and x = 3 on a 4-bit row is the low half of byte 1.
                switch (m_nBitsPerPixel) {
                case 1: line[x] = (row[x / 8] >> (7 - x % 8)) & 1; break;
                case 4: line[x] = (row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F; break;
                default: line[x] = row[x]; break;
                }
            }
            continue;
        }
        auto* line = reinterpret_cast<QRgb*>(m_section.scanLine(y));
        for (int x = 0; x < m_nWidth; ++x) {
            switch (m_nBitsPerPixel) {
            case 16: {
                // Five bits each of red, green and blue, widened as BMP readers widen them.
                const std::uint16_t v = qFromLittleEndian<std::uint16_t>(row + x * 2);
                line[x] = qRgb(((v >> 10) & 31) << 3, ((v >> 5) & 31) << 3, (v & 31) << 3);
                break;
            }
            case 24: line[x] = qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]); break;
            default: line[x] = qRgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]); break;
            }
        }
    }
}

void CCeXDib::Render(QPainter* dc, int x, int y)
{
    if (!dc || m_block.empty())
        return;
    if (m_section.isNull()) {
        if (m_nColors > 0) {
            m_section = QImage(m_nWidth, m_nHeight, QImage::Format_Indexed8);
            QList<QRgb> table;
            for (int i = 0; i < m_nColors; ++i)
                table.push_back(GetPaletteEntry(i));
            m_section.setColorTable(table);
        } else {
            m_section = QImage(m_nWidth, m_nHeight, QImage::Format_RGB32);
        }
        // A QImage that cannot get its memory is null and has no lines to copy into.
        if (m_section.isNull())
            return;
    }
    CopyPixelsToSection();
    dc->drawImage(x, y, m_section);
}

int CCeXDib::SaveToFile(const QString& path) const
{
    if (path.isEmpty() || m_block.empty())
        return 0;
    QByteArray file(kFileHeaderBytes, '\0');
    auto* header = reinterpret_cast<std::uint8_t*>(file.data());
    header[0] = 'B';
    header[1] = 'M';
    PutLe32(header + 2, static_cast<std::uint32_t>(m_block.size() + kFileHeaderBytes));
    // Where the pixels start in the file: 14 + 40 + 1024 = 1078 for 8 bits, 54 without a palette.
    PutLe32(header + 10, static_cast<std::uint32_t>(kFileHeaderBytes + kHeaderBytes + PaletteBytes()));
    // Appending may move the array's bytes, so the header pointer must not be used after this.
    file.append(reinterpret_cast<const char*>(m_block.data()), static_cast<qsizetype>(m_block.size()));
    return platform::WriteFileAtomic(path, file) ? 1 : 0;
}

void CCeXDib::Release()
{
    m_block.clear();
    // Clearing alone keeps the capacity; this asks the vector to give the memory back.
    m_block.shrink_to_fit();
    m_section = QImage();
    m_nWidth = m_nHeight = m_nBitsPerPixel = m_nRowBytes = m_nColors = 0;
}
